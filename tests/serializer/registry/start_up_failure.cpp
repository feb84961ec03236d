// A start-up that an allocation failure stops leaves nothing behind: the next Registry() call
// starts up again and gives the whole registry. A program of its own, run by the tests, since
// the process registry it breaks is shared by every test of a test process.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "zt/serializer/registry/type_registry.h"

namespace {

// The throwing operator new refuses request number kRefused after Arm(); the nothrow forms do
// not count, as they never throw.
constexpr long kRefused = 2000;
std::atomic<bool> armed{false};
std::atomic<long> requests{0};

void Arm() {
  requests = 0;
  armed = true;
}

void* Take(std::size_t n) noexcept { return std::malloc(n != 0 ? n : 1); }

}  // namespace

void* operator new(std::size_t n) {
  if (armed && ++requests == kRefused) throw std::bad_alloc();
  if (void* p = Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

int main() {
  Arm();
  bool refused = false;
  try {
    static_cast<void>(zt::Registry());
  } catch (const std::bad_alloc&) {
    refused = true;
  }
  armed = false;
  if (!refused) {
    std::printf("FAIL: start-up made fewer than %ld allocations\n", kRefused);
    return 1;
  }

  const zt::TypeRegistry& registry = zt::Registry();
  zt::TypeRegistry whole;
  zt::RegisterRecordGroups(whole);
  const size_t types = registry.types().size();
  const bool found = registry.FindType("TZtAccessSubject") != nullptr;
  std::printf("after a failed start-up: %zu types of %zu, TZtAccessSubject %s\n", types,
              whole.types().size(), found ? "found" : "missing");
  return types == whole.types().size() && found ? 0 : 1;
}
