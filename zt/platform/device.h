// The device seam: stand-ins for opening, controlling and closing a device.
#pragma once

#include <cstdint>

namespace zt::platform {

// An open device; kInvalidHandle when an open failed.
using HANDLE = std::uintptr_t;
inline constexpr HANDLE kInvalidHandle = ~HANDLE{0};

// Access, sharing and creation values of an open.
inline constexpr uint32_t kGenericRead = 0x80000000;
inline constexpr uint32_t kGenericWrite = 0x40000000;
inline constexpr uint32_t kFileShareRead = 0x00000001;
inline constexpr uint32_t kFileShareWrite = 0x00000002;
inline constexpr uint32_t kOpenExisting = 3;

// What stands behind the device calls of the process: the real device, a simulated driver or
// a test script. A provider may be called from several threads at once.
class DeviceProvider {
 public:
  virtual ~DeviceProvider() = default;

  // Opens the device at `path`; kInvalidHandle when it cannot be opened.
  virtual HANDLE Open(const char16_t* path, uint32_t access, uint32_t share_mode, uint32_t creation,
                      uint32_t flags) = 0;
  // One synchronous control call: `in_length` bytes in, at most `out_length` bytes written to
  // `out`, their count in `*returned`. False when the call failed.
  virtual bool IoControl(HANDLE device, uint32_t code, const void* in, uint32_t in_length,
                         void* out, uint32_t out_length, uint32_t* returned) = 0;
  virtual bool Close(HANDLE device) = 0;
};

// The provider of the process. Until another is installed it is one on which no device opens.
DeviceProvider& CurrentDeviceProvider() noexcept;

// Installs `provider` (null: the default one) and returns the one it replaces (null when that
// was the default). Install before opening devices: handles belong to the provider that made
// them, and calls always go to the one installed now.
DeviceProvider* SetDeviceProvider(DeviceProvider* provider) noexcept;

// Installs a provider for its own lifetime and then puts the previous one back.
class ScopedDeviceProvider {
 public:
  explicit ScopedDeviceProvider(DeviceProvider& provider) noexcept
      : previous_(SetDeviceProvider(&provider)) {}
  ~ScopedDeviceProvider() { SetDeviceProvider(previous_); }
  ScopedDeviceProvider(const ScopedDeviceProvider&) = delete;
  ScopedDeviceProvider& operator=(const ScopedDeviceProvider&) = delete;

 private:
  DeviceProvider* previous_;
};

// The device calls, through the installed provider.
HANDLE CreateFileW(const char16_t* path, uint32_t access, uint32_t share_mode, uint32_t creation,
                   uint32_t flags) noexcept;
bool DeviceIoControl(HANDLE device, uint32_t code, const void* in, uint32_t in_length, void* out,
                     uint32_t out_length, uint32_t* returned) noexcept;
bool CloseHandle(HANDLE device) noexcept;

}  // namespace zt::platform
