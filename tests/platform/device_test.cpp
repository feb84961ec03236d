#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

#include "zt/platform/device.h"
#include "zt/platform/lock.h"

namespace zt::platform {

using internal::CloseHandle;
using internal::CreateFileW;
using internal::CriticalSection;
using internal::DeviceGone;
using internal::DeviceIoControl;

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

// A provider that opens one device and counts the calls that reach it.
class Counting : public DeviceProvider {
 public:
  HANDLE Open(const char16_t*, uint32_t, uint32_t, uint32_t, uint32_t) override {
    ++opens;
    return kDevice;
  }
  bool IoControl(HANDLE device, uint32_t, const void*, uint32_t, void*, uint32_t,
                 uint32_t* returned) override {
    *returned = 0;
    ++calls;
    return device == kDevice;
  }
  bool Close(HANDLE device) override {
    ++closes;
    return device == kDevice;
  }

  static constexpr HANDLE kDevice = 0x51;
  std::atomic<int> opens{0};
  std::atomic<int> calls{0};
  std::atomic<int> closes{0};
};

HANDLE OpenDevice() { return CreateFileW(u"d", 0, 0, kOpenExisting, 0); }

bool Call(HANDLE device) {
  uint32_t returned = 0;
  return DeviceIoControl(device, 0x1234, nullptr, 0, nullptr, 0, &returned);
}

TEST(DeviceSeam, AHandleReachesOnlyTheProviderThatOpenedIt) {
  Echo outer(1);
  Echo inner(2);
  {
    ScopedDeviceProvider a(outer);
    const HANDLE first = CreateFileW(u"d", 0, 0, kOpenExisting, 0);
    ASSERT_NE(first, kInvalidHandle);
    {
      ScopedDeviceProvider b(inner);
      const HANDLE second = CreateFileW(u"d", 0, 0, kOpenExisting, 0);
      ASSERT_NE(second, kInvalidHandle);
      EXPECT_NE(second, first);
      // Each provider is handed its own handle value, whatever stands last.
      uint32_t returned = 0;
      EXPECT_TRUE(DeviceIoControl(first, 0x1234, nullptr, 0, nullptr, 0, &returned));
      EXPECT_EQ(returned, 0x1234u);
      EXPECT_TRUE(DeviceIoControl(second, 0x5678, nullptr, 0, nullptr, 0, &returned));
      EXPECT_EQ(returned, 0x5678u);
      EXPECT_TRUE(CloseHandle(second));
      EXPECT_FALSE(CloseHandle(second));  // let go already
      EXPECT_FALSE(Call(second));
    }
    EXPECT_TRUE(Call(first));
    EXPECT_TRUE(CloseHandle(first));
  }
  EXPECT_EQ(CreateFileW(u"d", 0, 0, kOpenExisting, 0), kInvalidHandle);
}

// Three providers stand and go in every order. After each goes, an open reaches the one made
// last of those still standing, every handle of a standing one reaches it alone, and no call
// on a handle of a gone one reaches anything.
TEST(DeviceSeam, ProvidersGoInAnyOrderAndNoCallReachesOneGone) {
  for (const int count : {2, 3}) {
    std::vector<int> order(static_cast<size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    do {
      SCOPED_TRACE(testing::PrintToString(order));
      std::vector<std::unique_ptr<Counting>> providers;
      std::vector<std::optional<ScopedDeviceProvider>> stands(static_cast<size_t>(count));
      std::vector<HANDLE> handles;
      for (int i = 0; i < count; ++i) {
        providers.push_back(std::make_unique<Counting>());
        stands[static_cast<size_t>(i)].emplace(*providers.back());
        handles.push_back(OpenDevice());
        ASSERT_NE(handles.back(), kInvalidHandle);
      }
      std::vector<bool> standing(static_cast<size_t>(count), true);
      for (const int going : order) {
        stands[static_cast<size_t>(going)].reset();
        standing[static_cast<size_t>(going)] = false;
        for (int i = 0; i < count; ++i) {
          const Counting& p = *providers[static_cast<size_t>(i)];
          const int before = p.calls;
          EXPECT_EQ(Call(handles[static_cast<size_t>(i)]), standing[static_cast<size_t>(i)]);
          EXPECT_EQ(DeviceGone(handles[static_cast<size_t>(i)]), !standing[static_cast<size_t>(i)]);
          EXPECT_EQ(p.calls - before, standing[static_cast<size_t>(i)] ? 1 : 0);
        }
        int newest = -1;
        for (int i = 0; i < count; ++i) {
          if (standing[static_cast<size_t>(i)]) newest = i;
        }
        std::vector<int> opens_before;
        for (const auto& p : providers) opens_before.push_back(p->opens);
        const HANDLE opened = OpenDevice();
        EXPECT_EQ(opened == kInvalidHandle, newest < 0);
        for (int i = 0; i < count; ++i) {
          EXPECT_EQ(providers[static_cast<size_t>(i)]->opens - opens_before[static_cast<size_t>(i)],
                    i == newest ? 1 : 0);
        }
        if (opened != kInvalidHandle) {
          EXPECT_TRUE(CloseHandle(opened));
        }
      }
      // A handle of a gone provider is let go without reaching it.
      for (int i = 0; i < count; ++i) {
        EXPECT_FALSE(CloseHandle(handles[static_cast<size_t>(i)]));
        EXPECT_FALSE(DeviceGone(handles[static_cast<size_t>(i)]));
      }
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

// A provider whose first open or first call, as the test chooses, waits until the test lets
// it go on; everything else returns at once. It counts what reaches it.
class Blocking : public DeviceProvider {
 public:
  enum class Waits { kOpen, kCall };
  explicit Blocking(Waits waits) : waits_(waits) {}

  HANDLE Open(const char16_t*, uint32_t, uint32_t, uint32_t, uint32_t) override {
    ++opens;
    if (waits_ == Waits::kOpen) Hold();
    return 9;
  }
  bool IoControl(HANDLE, uint32_t, const void*, uint32_t, void*, uint32_t,
                 uint32_t* returned) override {
    ++calls;
    if (waits_ == Waits::kCall) Hold();
    *returned = 0;
    return true;
  }
  bool Close(HANDLE) override {
    ++closes;
    return true;
  }

  // Returns once the waiting open or call has reached the provider.
  void AwaitHeld() {
    std::unique_lock hold(mutex_);
    changed_.wait(hold, [&] { return holding_; });
  }
  void Release() {
    const std::lock_guard hold(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  bool Holding() {
    const std::lock_guard hold(mutex_);
    return holding_;
  }

  std::atomic<int> opens{0};
  std::atomic<int> calls{0};
  std::atomic<int> closes{0};

 private:
  void Hold() {
    std::unique_lock hold(mutex_);
    if (held_) return;
    held_ = holding_ = true;
    changed_.notify_all();
    changed_.wait(hold, [&] { return released_; });
    holding_ = false;
  }

  Waits waits_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool holding_ = false;
  bool released_ = false;
};

// Destroys the stand on a thread of its own; `gone` is set once that returns.
std::thread GoAway(std::optional<ScopedDeviceProvider>& stand, std::atomic<bool>& gone) {
  return std::thread([&] {
    stand.reset();
    gone = true;
  });
}

TEST(DeviceSeam, AStandThatGoesCutsItsHandlesOffAndWaitsForTheCallInProgress) {
  Blocking provider(Blocking::Waits::kCall);
  std::optional<ScopedDeviceProvider> stand(std::in_place, provider);
  const HANDLE device = OpenDevice();
  ASSERT_NE(device, kInvalidHandle);
  bool call_result = false;
  std::thread caller([&] { call_result = Call(device); });
  provider.AwaitHeld();
  std::atomic<bool> gone{false};
  std::thread going = GoAway(stand, gone);
  // The stand waits while the call is in the provider; meanwhile no new call or open starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(gone);
  EXPECT_TRUE(provider.Holding());
  EXPECT_FALSE(Call(device));
  EXPECT_TRUE(DeviceGone(device));
  EXPECT_EQ(OpenDevice(), kInvalidHandle);
  EXPECT_EQ(provider.calls, 1);
  EXPECT_EQ(provider.opens, 1);
  provider.Release();
  going.join();
  caller.join();
  EXPECT_TRUE(gone);
  EXPECT_TRUE(call_result);
  EXPECT_FALSE(Call(device));
  EXPECT_FALSE(CloseHandle(device));
  EXPECT_EQ(provider.calls, 1);
  EXPECT_EQ(provider.closes, 0);
}

// An open in progress when its provider's stand goes gives no handle: the provider closes
// what it opened before the stand is gone.
TEST(DeviceSeam, AnOpenInProgressWhenItsStandGoesGivesNoHandle) {
  Blocking provider(Blocking::Waits::kOpen);
  std::optional<ScopedDeviceProvider> stand(std::in_place, provider);
  HANDLE opened = 0;
  std::thread opener([&] { opened = OpenDevice(); });
  provider.AwaitHeld();
  std::atomic<bool> gone{false};
  std::thread going = GoAway(stand, gone);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_FALSE(gone);
  provider.Release();
  going.join();
  opener.join();
  EXPECT_EQ(opened, kInvalidHandle);
  EXPECT_EQ(provider.opens, 1);
  EXPECT_EQ(provider.closes, 1);
  EXPECT_EQ(provider.calls, 0);
}

// An open reaches the provider its own thread stood last, else the one stood last by any.
TEST(DeviceSeam, AnOpenPrefersTheProviderItsThreadStood) {
  Counting mine;
  Counting theirs;
  ScopedDeviceProvider my_stand(mine);
  std::optional<ScopedDeviceProvider> their_stand;
  std::thread([&] { their_stand.emplace(theirs); }).join();

  const HANDLE here = OpenDevice();
  EXPECT_EQ(mine.opens, 1);
  EXPECT_EQ(theirs.opens, 0);
  HANDLE elsewhere = kInvalidHandle;
  std::thread([&] { elsewhere = OpenDevice(); }).join();
  EXPECT_EQ(theirs.opens, 1);  // a thread that stood none opens the one stood last
  EXPECT_TRUE(CloseHandle(here));
  EXPECT_TRUE(CloseHandle(elsewhere));
  their_stand.reset();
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
