// A scripted device for the channel tests.
#include "support/scripted_device.h"

#include <algorithm>
#include <cstring>

#include "zt/core/endian.h"
#include "zt/driver/main_driver.h"

namespace zt::test {

using internal::Store32LE;

Bytes Page(const Bytes& payload, uint32_t continuation, uint32_t status) {
  Bytes page(payload);
  // The eight new bytes hold the trailer, so a 20-byte payload gives a 28-byte page with
  // continuation at offset 20 and status at 24.
  page.resize(payload.size() + 8);
  Store32LE(page.data() + payload.size(), continuation);
  Store32LE(page.data() + payload.size() + 4, status);
  return page;
}

Bytes FullPage(uint8_t fill, uint32_t continuation, uint32_t status) {
  return Page(Bytes(TZtMainDriver::kContinuationGrowth, fill), continuation, status);
}

ScriptedDevice::ScriptedDevice() = default;
ScriptedDevice::~ScriptedDevice() = default;

ScriptedDevice& ScriptedDevice::Then(ScriptedReply reply) {
  script_.push_back(std::move(reply));
  return *this;
}

platform::HANDLE ScriptedDevice::Open(const char16_t* path, uint32_t access, uint32_t share_mode,
                                      uint32_t creation, uint32_t flags) {
  // Recorded before the failure check, whereas opens_ counts successes alone; path must not be
  // null, as a string is built from it.
  open_calls_.push_back(OpenCall{path, access, share_mode, creation, flags});
  if (open_fails_) return platform::kInvalidHandle;
  ++opens_;
  return kHandle;
}

bool ScriptedDevice::IoControl(platform::HANDLE device, uint32_t code, const void* in,
                               uint32_t in_length, void* out, uint32_t out_length,
                               uint32_t* returned) {
  // A foreign handle is neither recorded nor answered, so the script keeps its place.
  if (device != kHandle) return false;
  const auto* first = static_cast<const uint8_t*>(in);
  calls_.push_back(Call{code, Bytes(first, first + in_length), out_length});
  *returned = 0;
  if (script_.empty()) return false;
  const ScriptedReply reply = std::move(script_.front());
  script_.pop_front();
  // A reply longer than the output buffer is cut, but its full length is still reported unless
  // overridden: 40 bytes into 32 copies 32 and reports 40.
  const std::size_t count = std::min<std::size_t>(reply.bytes.size(), out_length);
  if (count != 0) std::memcpy(out, reply.bytes.data(), count);
  *returned = reply.reported.value_or(static_cast<uint32_t>(reply.bytes.size()));
  // A failing reply has still delivered its bytes and count by now.
  return reply.ok;
}

bool ScriptedDevice::Close(platform::HANDLE device) {
  if (device != kHandle) return false;
  // Repeated closes of the handle each count.
  ++closes_;
  return true;
}

}  // namespace zt::test
