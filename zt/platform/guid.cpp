// Fresh GUIDs from a per-thread block of system random bytes, or from the generator a test
// installed.
#include "zt/platform/guid.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace zt::platform {
namespace {

// `size` bytes from /dev/urandom, for a system whose getrandom call is refused (a kernel
// without it, or a sandbox that forbids it); false if the device cannot be read.
bool ReadDeviceRandom(uint8_t* out, size_t size) {
  int fd;
  do {
    fd = open("/dev/urandom", O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  while (size != 0) {
    const ssize_t got = read(fd, out, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    out += got;
    size -= static_cast<size_t>(got);
  }
  close(fd);
  return size == 0;
}

// Fills `out` with `size` random bytes. A signal may cut a call short or make it fail with
// EINTR: it goes on with what is left. getrandom never waits for the system's random pool to
// be ready, early in boot: /dev/urandom serves then, as it does where the call is refused.
// When neither getrandom nor /dev/urandom gives the
// bytes, no GUID that is sure to be new can be made, and CreateGuid has no way to say so:
// the process stops rather than hand out one that may repeat.
void RandomBytes(uint8_t* out, size_t size) {
  while (size != 0) {
    const ssize_t got = getrandom(out, size, GRND_NONBLOCK);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      if (ReadDeviceRandom(out, size)) return;
      static constexpr char kMessage[] =
          "zt: no random bytes from getrandom or /dev/urandom for a new GUID\n";
      (void)!write(STDERR_FILENO, kMessage, sizeof kMessage - 1);
      std::abort();
    }
    out += got;
    size -= static_cast<size_t>(got);
  }
}

// A thread's random bytes, one page of its own. `left` counts the bytes at the end of
// `bytes` not yet handed out; the block is good only in the process generation that filled
// it. The page is wiped in a child process where the system can (MADV_WIPEONFORK): a child
// then finds `left` at zero. A fork through fork() also moves the process generation on, so
// that a child drops the block even where the page is not wiped.
struct Block {
  uint32_t left;
  uint64_t generation;
  uint8_t bytes[4096 - 16];
};
static_assert(sizeof(Block) == 4096 && sizeof(Block::bytes) % sizeof(GUID) == 0);

// Moved on in every child process that fork() makes; a block filled before it is dropped.
std::atomic<uint64_t> process_generation{1};

thread_local Block* thread_block = nullptr;

void ReleaseBlock(void* block) {
  thread_block = nullptr;
  munmap(block, sizeof(Block));
}

// The key whose destructor unmaps a thread's block when the thread ends, if it could be made;
// the first call also registers the fork handler.
struct BlockKey {
  pthread_key_t key{};
  bool made = false;
};

const BlockKey& TheBlockKey() {
  static const BlockKey key = [] {
    pthread_atfork(nullptr, nullptr,
                   [] { process_generation.fetch_add(1, std::memory_order_relaxed); });
    BlockKey made;
    made.made = pthread_key_create(&made.key, &ReleaseBlock) == 0;
    return made;
  }();
  return key;
}

// The calling thread's block, mapped on its first GUID; null if it cannot be had. It is a
// mapping of its own rather than a request to the framework heap: the advice applies to whole
// pages, and no reader's heap cap should pay for a thread's first GUID.
Block* ThreadBlock() {
  if (thread_block != nullptr) return thread_block;
  const BlockKey& key = TheBlockKey();
  if (!key.made) return nullptr;
  void* page =
      mmap(nullptr, sizeof(Block), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) return nullptr;
  // A kernel before 4.14 refuses the advice; the fork handler still drops the block.
  (void)madvise(page, sizeof(Block), MADV_WIPEONFORK);
  if (pthread_setspecific(key.key, page) != 0) {
    munmap(page, sizeof(Block));
    return nullptr;
  }
  thread_block = static_cast<Block*>(page);
  return thread_block;
}

// A random GUID with the version-4 and RFC 4122 variant bits, its 16 bytes taken from the
// thread's block (refilled by one getrandom call when it runs out), or from a call of its
// own when the thread has no block.
void RandomGuid(GUID* out, void*) {
  Block* const block = ThreadBlock();
  if (block == nullptr) {
    RandomBytes(reinterpret_cast<uint8_t*>(out), sizeof(GUID));
  } else {
    const uint64_t generation = process_generation.load(std::memory_order_relaxed);
    if (block->left == 0 || block->generation != generation) {
      RandomBytes(block->bytes, sizeof(block->bytes));
      block->left = sizeof(block->bytes);
      block->generation = generation;
    }
    block->left -= sizeof(GUID);
    std::memcpy(out, block->bytes + block->left, sizeof(GUID));
  }
  out->Data3 = static_cast<uint16_t>((out->Data3 & 0x0FFF) | 0x4000);
  out->Data4[0] = static_cast<uint8_t>((out->Data4[0] & 0x3F) | 0x80);
}

GuidSource& Current() {
  static GuidSource source = SystemGuidSource();
  return source;
}

}  // namespace

GuidSource SystemGuidSource() noexcept { return GuidSource{&RandomGuid, nullptr}; }

GuidSource SetGuidSource(const GuidSource& source) noexcept {
  const GuidSource previous = Current();
  if (source.generate == nullptr) return previous;
  Current() = source;
  return previous;
}

GUID CreateGuid() noexcept {
  const GuidSource& source = Current();
  GUID id{};
  source.generate(&id, source.context);
  return id;
}

}  // namespace zt::platform
