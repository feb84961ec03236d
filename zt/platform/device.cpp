// The device seam: the providers standing in it, and the handles they opened.
#include "zt/platform/device.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <new>

namespace zt::internal {

using platform::DeviceProvider;
using platform::kInvalidHandle;
using platform::ScopedDeviceProvider;

namespace {

// The number of the calling thread, from 1 (0 is none).
uint64_t ThisThread() noexcept {
  static std::atomic<uint64_t> next{1};
  thread_local const uint64_t number = next.fetch_add(1, std::memory_order_relaxed);
  return number;
}

}  // namespace

// The stands in the order they were made, the open handles, and the lock over both. A call
// counts itself on its stand under the lock, and makes the provider's call outside it.
class DeviceSeam {
 public:
  static DeviceSeam& Get() noexcept {
    // Never destroyed, since a stand made by a static object may go after this file's
    // statics; in static storage, so that its first use cannot meet a refusal of the heap.
    alignas(DeviceSeam) static unsigned char storage[sizeof(DeviceSeam)];
    static DeviceSeam* const seam = new (storage) DeviceSeam;
    return *seam;
  }

  void Stand(ScopedDeviceProvider& stand) noexcept {
    const std::lock_guard hold(mutex_);
    stand.previous_ = last_;
    last_ = &stand;
  }

  void Go(ScopedDeviceProvider& stand) noexcept {
    std::unique_lock hold(mutex_);
    stand.going_ = true;
    for (ScopedDeviceProvider** link = &last_; *link != nullptr; link = &(*link)->previous_) {
      if (*link == &stand) {
        *link = stand.previous_;
        break;
      }
    }
    // Its handles stay known, so that their calls fail as gone, until they are closed.
    for (auto& [handle, opened] : handles_) {
      if (opened.stand == &stand) opened.stand = nullptr;
    }
    idle_.wait(hold, [&] { return stand.calls_ == 0; });
  }

  HANDLE Open(const char16_t* path, uint32_t access, uint32_t share_mode, uint32_t creation,
              uint32_t flags) noexcept {
    ScopedDeviceProvider* stand = nullptr;
    {
      const std::lock_guard hold(mutex_);
      stand = Chosen();
      if (stand == nullptr) return kInvalidHandle;
      ++stand->calls_;
    }
    const HANDLE inner = stand->provider_.Open(path, access, share_mode, creation, flags);
    HANDLE handle = kInvalidHandle;
    if (inner != kInvalidHandle) {
      const std::lock_guard hold(mutex_);
      if (!stand->going_) handle = Keep(stand, inner);
    }
    // A device the seam does not keep (its provider is going, or the table could not grow)
    // is closed again while this call still holds the provider.
    if (inner != kInvalidHandle && handle == kInvalidHandle) stand->provider_.Close(inner);
    const std::lock_guard hold(mutex_);
    Leave(*stand);
    return handle;
  }

  bool IoControl(HANDLE device, uint32_t code, const void* in, uint32_t in_length, void* out,
                 uint32_t out_length, uint32_t* returned) noexcept {
    Opened opened;
    if (!Enter(device, &opened)) {
      if (returned != nullptr) *returned = 0;
      return false;
    }
    const bool ok = opened.stand->provider_.IoControl(opened.inner, code, in, in_length, out,
                                                      out_length, returned);
    const std::lock_guard hold(mutex_);
    Leave(*opened.stand);
    return ok;
  }

  bool Close(HANDLE device) noexcept {
    Opened opened;
    {
      const std::lock_guard hold(mutex_);
      const auto found = handles_.find(device);
      if (found == handles_.end()) return false;
      opened = found->second;
      handles_.erase(found);
      if (opened.stand == nullptr) return false;
      ++opened.stand->calls_;
    }
    const bool ok = opened.stand->provider_.Close(opened.inner);
    const std::lock_guard hold(mutex_);
    Leave(*opened.stand);
    return ok;
  }

  bool Gone(HANDLE device) noexcept {
    const std::lock_guard hold(mutex_);
    const auto found = handles_.find(device);
    return found != handles_.end() && found->second.stand == nullptr;
  }

 private:
  // An open handle: the stand of the provider that opened it (null once that has gone) and
  // the provider's own handle.
  struct Opened {
    ScopedDeviceProvider* stand = nullptr;
    HANDLE inner = kInvalidHandle;
  };

  DeviceSeam() = default;

  // The stand an open goes to: the calling thread's last, else the last of all. Under the lock.
  ScopedDeviceProvider* Chosen() const noexcept {
    const uint64_t thread = ThisThread();
    for (ScopedDeviceProvider* stand = last_; stand != nullptr; stand = stand->previous_) {
      if (stand->thread_ == thread) return stand;
    }
    return last_;
  }

  // A new handle for the provider's `inner`; kInvalidHandle when the table cannot grow. Under
  // the lock.
  HANDLE Keep(ScopedDeviceProvider* stand, HANDLE inner) noexcept {
    try {
      handles_.emplace(next_handle_, Opened{stand, inner});
    } catch (const std::bad_alloc&) {
      return kInvalidHandle;
    }
    return next_handle_++;
  }

  // Counts a call on the handle's stand; false for an unknown handle or a gone provider.
  bool Enter(HANDLE device, Opened* opened) noexcept {
    const std::lock_guard hold(mutex_);
    const auto found = handles_.find(device);
    if (found == handles_.end() || found->second.stand == nullptr) return false;
    *opened = found->second;
    ++opened->stand->calls_;
    return true;
  }

  // Ends a call counted on `stand`, waking a stand that waits to go. Under the lock.
  void Leave(ScopedDeviceProvider& stand) noexcept {
    if (--stand.calls_ == 0) idle_.notify_all();
  }

  std::mutex mutex_;
  std::condition_variable idle_;
  ScopedDeviceProvider* last_ = nullptr;
  std::map<HANDLE, Opened> handles_;
  HANDLE next_handle_ = 1;
};

HANDLE CreateFileW(const char16_t* path, uint32_t access, uint32_t share_mode, uint32_t creation,
                   uint32_t flags) noexcept {
  return DeviceSeam::Get().Open(path, access, share_mode, creation, flags);
}

bool DeviceIoControl(HANDLE device, uint32_t code, const void* in, uint32_t in_length, void* out,
                     uint32_t out_length, uint32_t* returned) noexcept {
  return DeviceSeam::Get().IoControl(device, code, in, in_length, out, out_length, returned);
}

bool CloseHandle(HANDLE device) noexcept { return DeviceSeam::Get().Close(device); }

bool DeviceGone(HANDLE device) noexcept { return DeviceSeam::Get().Gone(device); }

}  // namespace zt::internal

namespace zt::platform {

ScopedDeviceProvider::ScopedDeviceProvider(DeviceProvider& provider) noexcept
    : provider_(provider), thread_(internal::ThisThread()) {
  internal::DeviceSeam::Get().Stand(*this);
}

ScopedDeviceProvider::~ScopedDeviceProvider() { internal::DeviceSeam::Get().Go(*this); }

}  // namespace zt::platform
