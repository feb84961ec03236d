// Demonstration of the runtime layer.
#include <cstdio>

#include "core/guarded.h"

int main() {
  unsigned char* block = nullptr;
  if (zt::GuardedAlloc(16, &block).failed()) return 1;
  std::printf("guarded block of %u bytes allocated and released\n", zt::GuardedSize(block));
  zt::GuardedFree(block);
  return 0;
}
