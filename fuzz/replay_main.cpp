// Runs a fuzz target without libFuzzer: over its seeds and stored inputs, or writes the seeds.
//   <target>_replay                    replays the seeds
//   <target>_replay PATH...            replays the seeds, then every file (directories: their
//                                      files) named
//   <target>_replay --seeds DIR        writes the seeds into DIR, one file each
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "harness.h"

namespace {

namespace fs = std::filesystem;

int Run(const zt::fuzz::Bytes& input) {
  // Through a block of exactly the input's size, as libFuzzer passes it.
  std::vector<uint8_t> copy(input);
  return LLVMFuzzerTestOneInput(copy.data(), copy.size());
}

bool ReplayFile(const fs::path& path, size_t* count) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "cannot read %s\n", path.c_str());
    return false;
  }
  const zt::fuzz::Bytes input((std::istreambuf_iterator<char>(file)),
                              std::istreambuf_iterator<char>());
  Run(input);
  ++*count;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--seeds") == 0) {
    const fs::path dir(argv[2]);
    std::error_code ec;
    fs::create_directories(dir, ec);
    bool ok = !ec;
    zt::fuzz::Seeds([&](const std::string& name, const zt::fuzz::Bytes& input) {
      std::ofstream file(dir / name, std::ios::binary | std::ios::trunc);
      file.write(reinterpret_cast<const char*>(input.data()),
                 static_cast<std::streamsize>(input.size()));
      ok = ok && static_cast<bool>(file);
    });
    if (!ok) std::fprintf(stderr, "cannot write the seeds into %s\n", dir.c_str());
    return ok ? 0 : 1;
  }

  size_t count = 0;
  zt::fuzz::Seeds([&](const std::string&, const zt::fuzz::Bytes& input) {
    Run(input);
    ++count;
  });
  bool ok = true;
  for (int i = 1; i < argc; ++i) {
    const fs::path path(argv[i]);
    if (fs::is_directory(path)) {
      for (const auto& entry : fs::directory_iterator(path)) {
        if (entry.is_regular_file()) ok = ReplayFile(entry.path(), &count) && ok;
      }
    } else {
      ok = ReplayFile(path, &count) && ok;
    }
  }
  std::printf("replayed %zu inputs\n", count);
  return ok ? 0 : 1;
}
