// The device seam: the installed provider and the default one, on which no device opens.
#include "zt/platform/device.h"

#include <atomic>

namespace zt::platform {
namespace {

class NoDevice final : public DeviceProvider {
 public:
  HANDLE Open(const char16_t*, uint32_t, uint32_t, uint32_t, uint32_t) override {
    return kInvalidHandle;
  }
  bool IoControl(HANDLE, uint32_t, const void*, uint32_t, void*, uint32_t,
                 uint32_t* returned) override {
    if (returned != nullptr) *returned = 0;
    return false;
  }
  bool Close(HANDLE) override { return false; }
};

NoDevice& DefaultProvider() {
  static NoDevice provider;
  return provider;
}

std::atomic<DeviceProvider*> g_provider{nullptr};

}  // namespace

DeviceProvider& CurrentDeviceProvider() noexcept {
  DeviceProvider* provider = g_provider.load(std::memory_order_acquire);
  return provider != nullptr ? *provider : DefaultProvider();
}

DeviceProvider* SetDeviceProvider(DeviceProvider* provider) noexcept {
  return g_provider.exchange(provider, std::memory_order_acq_rel);
}

HANDLE CreateFileW(const char16_t* path, uint32_t access, uint32_t share_mode, uint32_t creation,
                   uint32_t flags) noexcept {
  return CurrentDeviceProvider().Open(path, access, share_mode, creation, flags);
}

bool DeviceIoControl(HANDLE device, uint32_t code, const void* in, uint32_t in_length, void* out,
                     uint32_t out_length, uint32_t* returned) noexcept {
  return CurrentDeviceProvider().IoControl(device, code, in, in_length, out, out_length, returned);
}

bool CloseHandle(HANDLE device) noexcept { return CurrentDeviceProvider().Close(device); }

}  // namespace zt::platform
