// The device seam: stand-ins for opening, controlling and closing a device.
#pragma once

#include <cstdint>

namespace zt::internal {
class DeviceSeam;
}  // namespace zt::internal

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
// a test script, and the seam through which a program's tests give the driver channel a
// device that answers as they please. A provider may be called from several threads at once.
// The channel checks what a provider answers (a count of bytes past the room it gave is a
// failed call).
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

// Stands `provider` in the seam for its own lifetime. Several providers may stand at once, made
// and gone in any order and on any threads. An open goes to the provider that the opening
// thread stood last and that still stands, else to the one any thread stood last; with none
// standing no device opens. A handle belongs to the provider that opened it: every call on
// it goes there, and only there, whatever stands later. When a stand goes, the handles its
// provider opened fail every call from then on (DeviceGone tells so), and it waits for the
// calls already in progress on the provider; an open in progress there gives no handle, the
// provider closing again what it opened. So no call reaches a provider that has gone.
// The provider must outlive its stand: the stand is the last member of the most derived
// provider class, so that it stands once the provider is whole and goes before any of it
// does. A stand must not go inside a call on its own provider, which it would wait for.
class ScopedDeviceProvider {
 public:
  explicit ScopedDeviceProvider(DeviceProvider& provider) noexcept;
  ~ScopedDeviceProvider();
  ScopedDeviceProvider(const ScopedDeviceProvider&) = delete;
  ScopedDeviceProvider& operator=(const ScopedDeviceProvider&) = delete;

 private:
  friend class internal::DeviceSeam;
  DeviceProvider& provider_;
  uint64_t thread_;  // the number of the thread it stands on
  // Under the seam's lock: the calls in progress on the provider, whether the stand is going,
  // and the stand made before it that still stands.
  uint32_t calls_ = 0;
  bool going_ = false;
  ScopedDeviceProvider* previous_ = nullptr;
};

}  // namespace zt::platform

namespace zt::internal {

using platform::HANDLE;

// The device calls. A handle is the seam's own; each call goes to the provider that opened it.
HANDLE CreateFileW(const char16_t* path, uint32_t access, uint32_t share_mode, uint32_t creation,
                   uint32_t flags) noexcept;
bool DeviceIoControl(HANDLE device, uint32_t code, const void* in, uint32_t in_length, void* out,
                     uint32_t out_length, uint32_t* returned) noexcept;
// Lets the handle go; the provider's answer, false when it is gone or the handle unknown.
bool CloseHandle(HANDLE device) noexcept;
// Whether `device` was opened by a provider that has gone since: its calls fail for that
// reason, not the provider's.
bool DeviceGone(HANDLE device) noexcept;

}  // namespace zt::internal
