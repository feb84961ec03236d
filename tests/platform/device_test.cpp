#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "zt/platform/device.h"
#include "zt/platform/lock.h"

namespace zt::platform {
namespace {

// A provider whose every device opens under one handle value.
class Echo : public DeviceProvider {
 public:
  explicit Echo(HANDLE handle) : handle_(handle) {}
  HANDLE Open(const char16_t*, uint32_t, uint32_t, uint32_t, uint32_t) override { return handle_; }
  bool IoControl(HANDLE device, uint32_t code, const void*, uint32_t, void*, uint32_t,
                 uint32_t* returned) override {
    *returned = code;
    return device == handle_;
  }
  bool Close(HANDLE device) override { return device == handle_; }

 private:
  HANDLE handle_;
};

TEST(DeviceSeam, WithoutAProviderNoDeviceOpensAndEveryCallFails) {
  EXPECT_EQ(CreateFileW(u"\\\\.\\zoror", kGenericRead | kGenericWrite,
                        kFileShareRead | kFileShareWrite, kOpenExisting, 0),
            kInvalidHandle);
  uint32_t returned = 7;
  uint8_t out[8];
  EXPECT_FALSE(DeviceIoControl(1, 0x223FFC, "x", 1, out, sizeof out, &returned));
  EXPECT_EQ(returned, 0u);
  EXPECT_FALSE(CloseHandle(1));
}

TEST(DeviceSeam, ScopedProvidersNestAndRestoreTheirPredecessor) {
  Echo outer(1);
  Echo inner(2);
  {
    ScopedDeviceProvider a(outer);
    EXPECT_EQ(CreateFileW(u"d", 0, 0, kOpenExisting, 0), 1u);
    {
      ScopedDeviceProvider b(inner);
      EXPECT_EQ(&CurrentDeviceProvider(), &inner);
      uint32_t returned = 0;
      EXPECT_TRUE(DeviceIoControl(2, 0x1234, nullptr, 0, nullptr, 0, &returned));
      EXPECT_EQ(returned, 0x1234u);
      EXPECT_TRUE(CloseHandle(2));
    }
    EXPECT_EQ(&CurrentDeviceProvider(), &outer);
  }
  EXPECT_EQ(CreateFileW(u"d", 0, 0, kOpenExisting, 0), kInvalidHandle);
}

TEST(CriticalSection, IsReenteredByItsOwnerAndExcludesOthersUntilFullyLeft) {
  CriticalSection lock;
  std::atomic<bool> other_entered{false};
  lock.Enter();
  lock.Enter();  // the owner enters again without blocking
  std::thread other([&] {
    CriticalSection::Scoped hold(lock);
    other_entered = true;
  });
  lock.Leave();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(other_entered);  // still held once
  lock.Leave();
  other.join();
  EXPECT_TRUE(other_entered);
}

}  // namespace
}  // namespace zt::platform
