#!/usr/bin/env bash
# Uses the library as another project would, everything under build/consumer/: installs it
# from the default build, then builds and runs examples/consumer against the installed package
# (find_package, asking for version 1.0), against this source tree (add_subdirectory) and with a plain compiler
# command. The program has a "core/status.h" of its own on the include path before the
# library's headers, every way. Any failure to configure, build or run fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
out="$root/build/consumer"
warnings="-Wall -Wextra -Werror"

rm -rf "$out"
echo "== configured with no build type, the library is built as Release"
cmake -S . -B "$out/untyped" -G Ninja >/dev/null
grep '^CMAKE_BUILD_TYPE:' "$out/untyped/CMakeCache.txt"
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$out/untyped/CMakeCache.txt"

# The default build is there already; its build type, chosen by the preset, does not matter here.
cmake --preset default >/dev/null
cmake --build build/default --target zt
cmake --install build/default --prefix "$out/prefix"

echo "== installed, found with find_package(zt 1.0)"
cmake -S examples/consumer -B "$out/package" -G Ninja \
  -DCMAKE_PREFIX_PATH="$out/prefix" -DCMAKE_CXX_FLAGS="$warnings"
cmake --build "$out/package"
"$out/package/zt_consumer"

echo "== built along with it through add_subdirectory"
cmake -S examples/consumer -B "$out/subdirectory" -G Ninja \
  -DZT_SOURCE_DIR="$root" -DCMAKE_CXX_FLAGS="$warnings"
cmake --build "$out/subdirectory"
"$out/subdirectory/zt_consumer"

echo "== installed, built with a plain compiler command"
# The flags and what pkg-config prints are split into words on purpose.
g++ -std=c++20 $warnings -Iexamples/consumer -I"$out/prefix/include" examples/consumer/main.cpp \
  "$out/prefix/lib/libzt.a" $(pkg-config --libs libisal icu-uc icu-i18n) -pthread \
  -o "$out/zt_consumer_plain"
"$out/zt_consumer_plain"
