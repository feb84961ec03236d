// Reads of raw values through a declared class's own assignment: what the caller gets when it
// throws, and that no copy of the peer's bytes is left on the stack either way.
#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "support/bytes.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::operator+;

constexpr uint8_t kRefused = 0xEE;
struct Refused {};

// A byte-packed PIN read through its own assignment, which throws for a PIN opening with
// kRefused before it takes anything.
#pragma pack(push, 1)
class ReadPin {
 public:
  ReadPin() = default;
  explicit ReadPin(uint8_t fill) { std::memset(digits_, fill, sizeof digits_); }
  ReadPin(const ReadPin&) = default;
  ReadPin& operator=(const ReadPin& other) {
    if (other.digits_[0] == kRefused) throw Refused();
    std::memcpy(digits_, other.digits_, sizeof digits_);
    return *this;
  }
  Bytes digits() const { return Bytes(digits_, digits_ + sizeof digits_); }

 private:
  uint8_t digits_[16] = {};
};
#pragma pack(pop)

}  // namespace
}  // namespace zt

template <>
inline constexpr bool zt::kTravelsRaw<zt::ReadPin> = true;

namespace zt {
namespace {

static_assert(internal::kRawDescription<ReadPin>.read == internal::RawRead::kAssign &&
              internal::kRawDescription<ReadPin[2]>.read == internal::RawRead::kAssign);

// Sixteen bytes, none of them zero or kRefused, different for every seed; a PIN to be refused
// opens with kRefused.
Bytes Secret(uint32_t seed, bool refused = false) {
  uint32_t x = seed * 2654435761u + 0x9E3779B9u;
  Bytes bytes(16);
  for (uint8_t& b : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(1 + x % 0xED);
  }
  if (refused) bytes[0] = kRefused;
  return bytes;
}

// Runs `call` below room kept for the frames of the thread's own start and end, which would
// overwrite what the call's frames left.
[[gnu::noinline]] void RunBelowRoom(const std::function<void()>& call) {
  volatile unsigned char room[16384];
  room[0] = 0;
  call();
  asm volatile("" : : "r"(room) : "memory");  // the room stays until the call is done
}

// Memory a call runs on as its stack, looked at once the call is done: what the frames of the
// call left there, a copy of a value's bytes among them.
class CallStack {
 public:
  CallStack() : memory_(static_cast<unsigned char*>(std::aligned_alloc(4096, kSize))) {
    std::memset(memory_, 0, kSize);
  }
  ~CallStack() { std::free(memory_); }
  CallStack(const CallStack&) = delete;
  CallStack& operator=(const CallStack&) = delete;

  // Runs `call` on a thread of its own whose stack is this memory, and waits for it.
  void Run(const std::function<void()>& call) {
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstack(&attr, memory_, kSize), 0);
    pthread_t thread;
    const int created = pthread_create(
        &thread, &attr,
        [](void* f) -> void* {
          RunBelowRoom(*static_cast<const std::function<void()>*>(f));
          return nullptr;
        },
        const_cast<std::function<void()>*>(&call));
    pthread_attr_destroy(&attr);
    ASSERT_EQ(created, 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
  }

  // Whether any eight bytes of `secret` in a row lie in it (a yes or no: a failure never shows
  // the secret).
  bool Holds(const Bytes& secret) const {
    for (size_t at = 0; at + 8 <= secret.size(); at += 4) {
      const auto piece = secret.begin() + static_cast<std::ptrdiff_t>(at);
      if (std::search(memory_, memory_ + kSize, piece, piece + 8) != memory_ + kSize) return true;
    }
    return false;
  }

 private:
  static constexpr size_t kSize = size_t{1} << 20;
  unsigned char* memory_;
};

// Leaves a copy of `secret` in its frame, as an image no one wiped is left.
[[gnu::noinline]] void LeaveCopy(const Bytes& secret) {
  unsigned char copy[16];
  std::memcpy(copy, secret.data(), sizeof copy);
  asm volatile("" : : "r"(copy) : "memory");
}

// What a read of two PINs through ReadValue, on a stack of its own, leaves: the PINs, and
// whether the class's assignment threw or else what the read returned.
struct PinsRead {
  ReadPin pins[2] = {ReadPin(0x11), ReadPin(0x22)};
  bool thrown = false;
  Status status = kStatusNotSupported;  // until the read returns
};
PinsRead ReadPins(const Bytes& sent, CallStack& stack) {
  ZtBinaryArray in;
  EXPECT_EQ(in.AssignBytes(sent.data(), static_cast<uint32_t>(sent.size())), Status(kStatusOk));
  PinsRead read;
  stack.Run([&] {
    try {
      read.status = ReadValue(&in, read.pins);
    } catch (const Refused&) {
      read.thrown = true;
    }
  });
  return read;
}

// A fixed array of two PINs whose second the class's assignment takes or refuses by throwing:
// the exception reaches the caller, the first PIN assigned and the second as it was; and
// whether the read returns or throws, no piece of either PIN sent is left where its frames lay.
TEST(RawReads, AReadThroughAnAssignmentLeavesNoCopyOfTheBytesWhetherItReturnsOrThrows) {
  static_assert(
      !noexcept(ReadValue(std::declval<ZtBinaryArray*>(), std::declval<ReadPin(&)[2]>())));
  {  // A copy left in a frame is found.
    CallStack stack;
    const Bytes secret = Secret(1);
    stack.Run([&] { LeaveCopy(secret); });
    ASSERT_TRUE(stack.Holds(secret));
  }
  for (const bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "throws" : "returns");
    // The first call through each of the dynamic linker's lazy stubs saves every vector
    // register in the frame, with any bytes the read left there: the same read runs once
    // before, with other PINs, on a stack not looked at.
    CallStack before;
    ReadPins(Secret(10) + Secret(11, throws), before);
    const Bytes first = Secret(2);
    const Bytes second = Secret(3, throws);
    CallStack stack;
    const PinsRead read = ReadPins(first + second, stack);
    EXPECT_EQ(read.thrown, throws);
    EXPECT_TRUE(read.pins[0].digits() == first);
    if (throws) {
      EXPECT_TRUE(read.pins[1].digits() == Bytes(16, 0x22));
    } else {
      EXPECT_EQ(read.status, Status(kStatusOk));
      EXPECT_TRUE(read.pins[1].digits() == second);
    }
    EXPECT_FALSE(stack.Holds(first));
    EXPECT_FALSE(stack.Holds(second));
  }
}

}  // namespace
}  // namespace zt
