// A scripted device for the channel tests: replies given in order, calls recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/bytes.h"
#include "zt/platform/device.h"

namespace zt::test {

// One scripted answer to a device call.
struct ScriptedReply {
  Bytes bytes;                       // written at the start of the output buffer
  bool ok = true;                    // what the call returns
  std::optional<uint32_t> reported;  // byte count reported; the length of `bytes` unless set

  static ScriptedReply Of(Bytes bytes) { return {std::move(bytes), true, std::nullopt}; }
  // The call writes `bytes` but reports `count` bytes.
  static ScriptedReply Reporting(Bytes bytes, uint32_t count) {
    return {std::move(bytes), true, count};
  }
  static ScriptedReply Failure() { return {Bytes(), false, std::nullopt}; }
};

// A page: the payload followed by the trailer {continuation, status}.
Bytes Page(const Bytes& payload, uint32_t continuation, uint32_t status);
// A page that fills a whole reply window: payload of `fill` bytes, then the trailer.
Bytes FullPage(uint8_t fill, uint32_t continuation, uint32_t status);

// Installs itself as the device provider for its lifetime. Not for use from several threads.
class ScriptedDevice : public platform::DeviceProvider {
 public:
  struct Call {
    uint32_t code = 0;
    Bytes sent;
    uint32_t out_length = 0;
  };
  struct OpenCall {
    std::u16string path;
    uint32_t access = 0;
    uint32_t share_mode = 0;
    uint32_t creation = 0;
    uint32_t flags = 0;
  };

  ScriptedDevice();
  ~ScriptedDevice() override;

  // Queues the answer to the next unanswered call. A call with nothing queued fails.
  ScriptedDevice& Then(ScriptedReply reply);
  ScriptedDevice& ThenPage(const Bytes& payload, uint32_t continuation, uint32_t status) {
    return Then(ScriptedReply::Of(Page(payload, continuation, status)));
  }
  void SetOpenFails(bool fails) { open_fails_ = fails; }

  const std::vector<Call>& calls() const { return calls_; }
  // Every open asked for, the failed ones included.
  const std::vector<OpenCall>& open_calls() const { return open_calls_; }
  std::size_t unanswered() const { return script_.size(); }
  uint32_t opens() const { return opens_; }
  uint32_t closes() const { return closes_; }

  platform::HANDLE Open(const char16_t* path, uint32_t access, uint32_t share_mode,
                        uint32_t creation, uint32_t flags) override;
  bool IoControl(platform::HANDLE device, uint32_t code, const void* in, uint32_t in_length,
                 void* out, uint32_t out_length, uint32_t* returned) override;
  bool Close(platform::HANDLE device) override;

 private:
  static constexpr platform::HANDLE kHandle = 0x5C;

  std::deque<ScriptedReply> script_;
  std::vector<Call> calls_;
  std::vector<OpenCall> open_calls_;
  bool open_fails_ = false;
  uint32_t opens_ = 0;
  uint32_t closes_ = 0;
  platform::ScopedDeviceProvider installed_{*this};
};

}  // namespace zt::test
