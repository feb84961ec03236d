#!/usr/bin/env bash
# Uses the library as another project would, everything under build/consumer/: configures and
# builds it as the README's install command does (Release without a build type, tests off and
# their packages out of reach); installs it from the default build, then builds and runs
# examples/consumer against the installed package (find_package, asking for version 1.0),
# against this source tree (add_subdirectory, the program's tests on and the library's off) and
# with a plain compiler command. The program has a "core/status.h" of its own on the include
# path before the library's headers, every way. Any failure to configure, build or run fails
# the script.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
out="$root/build/consumer"
warnings="-Wall -Wextra -Werror"

rm -rf "$out"
echo "== configured as the README's install command: Release, tests off, test packages unreachable"
# No build type gives Release. With BUILD_TESTING off none of the packages of the tests and the
# benchmarks is looked for: here none can be found, protobuf asked for as well (CMake warns
# that the settings went unused: nothing looked for them).
cmake -S . -B "$out/install" -G Ninja -DBUILD_TESTING=OFF -DZT_BENCH_PROTOBUF=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_Protobuf=ON >/dev/null
grep '^CMAKE_BUILD_TYPE:' "$out/install/CMakeCache.txt"
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$out/install/CMakeCache.txt"
cmake --build "$out/install" --target zt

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
# The library's tests are off as a subdirectory, whatever the program's BUILD_TESTING says.
cmake -S examples/consumer -B "$out/subdirectory" -G Ninja \
  -DZT_SOURCE_DIR="$root" -DCMAKE_CXX_FLAGS="$warnings" -DBUILD_TESTING=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON --no-warn-unused-cli
cmake --build "$out/subdirectory"
"$out/subdirectory/zt_consumer"

echo "== installed, built with a plain compiler command"
# The flags and what pkg-config prints are split into words on purpose.
g++ -std=c++20 $warnings -Iexamples/consumer -I"$out/prefix/include" examples/consumer/main.cpp \
  "$out/prefix/lib/libzt.a" $(pkg-config --libs libisal icu-uc icu-i18n) -pthread \
  -o "$out/zt_consumer_plain"
"$out/zt_consumer_plain"
