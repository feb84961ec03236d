// A simulated filter driver behind the device seam, for builds without the real driver.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "zt/core/status.h"
#include "zt/driver/typed_requests.h"
#include "zt/platform/device.h"
#include "zt/serializer/registry/name_hash.h"
#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

// Answers the device calls of every channel that opened its device through it, from one
// shared state: a store of named blobs (CTL_SET_ZT_SERIALIZED_DATA, CTL_GET_ZT_SERIALIZED_DATA),
// the empty reply to CTLS_STOP_REMOTE_ADMIN, the typed requests (a get answered with the
// driver's current record: the one a test set, or what the set request that changes it
// carried last; a set request kept and answered with CTL_OUT_EMPTY; a get with no current
// record answered with kStatusUnknownCommand), and a pager that cuts a reply longer than the
// caller's window into pages and hands out their continuations (CTL_GET_NEXT_SERIALIZE_DATA).
// Faults can be switched on to exercise the channel's failure paths. It stands in the device
// seam for its lifetime (platform::ScopedDeviceProvider): several drivers may stand at once,
// and a channel opens the one its thread made last that still stands, else the one made last
// on any thread. When a driver goes, it waits for the device call in progress on it; the
// channels it opened then get kStatusNoSuchDevice (0xC000000E) from every exchange that
// reaches the device. Its own memory is the driver's, not the framework's: it does not go
// through the allocation hook.
class SimulatedDriver final : public platform::DeviceProvider {
 public:
  // Page status of a command the driver does not know.
  static constexpr uint32_t kStatusUnknownCommand = 0xC0000010;
  // Page status of a fetch under a path and type that hold no blob.
  static constexpr uint32_t kStatusNoSuchBlob = 0xC0000034;
  // Page status of a continuation that names no pending reply of the caller.
  static constexpr uint32_t kStatusNoSuchTransaction = 0xC000000D;

  // One device call as it reached the driver.
  struct Call {
    uint32_t code = 0;
    uint32_t command = 0;  // type hash of the request record, 0 when shorter than 4 bytes
    std::vector<uint8_t> request;
  };

  SimulatedDriver();
  ~SimulatedDriver() override;
  SimulatedDriver(const SimulatedDriver&) = delete;
  SimulatedDriver& operator=(const SimulatedDriver&) = delete;

  // Faults. Every device open fails.
  void SetOpenFails(bool fails);
  // Device call number k from now (1-based) fails; 0: none.
  void FailCall(uint32_t k);
  // Every reply page reports this byte count instead of its own; nullopt: off.
  void ForceByteCount(std::optional<uint32_t> count);
  // Every reply page carries this status in its trailer; nullopt: off.
  void ForcePageStatus(std::optional<uint32_t> status);
  // Every reply record is damaged (one byte of its checksum flipped).
  void GarbleReplies(bool on);

  // The driver's current record for request In: from now on In is answered with `reply`,
  // serialized as the reply record paired with In. Records are written and read here by
  // their C++ type (FindTypeOf): one that clashes gives kStatusBadData (0xC000003F).
  template <RegisteredRecord In>
  Status SetAnswer(const ReplyOf<In>& reply) {
    return SetAnswerRecord(NameHash(RecordTraits<In>::kName), &reply, FindTypeOf<ReplyOf<In>>());
  }
  // From now on request In is answered with `record`, of another type than its reply.
  template <RegisteredRecord In, RegisteredRecord R>
  Status SetForeignAnswer(const R& record) {
    return SetAnswerRecord(NameHash(RecordTraits<In>::kName), &record, FindTypeOf<R>());
  }
  // From now on request In is answered with `status` and no record.
  template <RegisteredRecord In>
  void FailRequest(uint32_t status) {
    SetAnswerStatus(NameHash(RecordTraits<In>::kName), status);
  }
  // From now on (or no longer) the reply record to request In is damaged as GarbleReplies
  // damages every reply.
  template <RegisteredRecord In>
  void GarbleReply(bool on = true) {
    SetGarbled(NameHash(RecordTraits<In>::kName), on);
  }
  // The record that the set request In stored last, read back; 0xC0000034 when none came.
  template <RegisteredRecord In>
  Status Stored(In* record) const {
    return StoredRecord(NameHash(RecordTraits<In>::kName), record, FindTypeOf<In>());
  }
  // Device calls that carried request In (the type hash `command`), continuations apart.
  template <RegisteredRecord In>
  uint32_t Requests() const {
    return Requests(NameHash(RecordTraits<In>::kName));
  }
  uint32_t Requests(uint32_t command) const;

  // Every device call that reached an open handle, in order.
  std::vector<Call> Calls() const;
  void ClearCalls();
  uint32_t opens() const;
  uint32_t closes() const;
  // The blob stored under `path` and `type`, if any.
  std::optional<std::vector<uint8_t>> Blob(const std::u16string& path, uint32_t type) const;

  // platform::DeviceProvider
  platform::HANDLE Open(const char16_t* path, uint32_t access, uint32_t share_mode,
                        uint32_t creation, uint32_t flags) override;
  bool IoControl(platform::HANDLE device, uint32_t code, const void* in, uint32_t in_length,
                 void* out, uint32_t out_length, uint32_t* returned) override;
  bool Close(platform::HANDLE device) override;

 private:
  using Bytes = std::vector<uint8_t>;
  // A reply whose pages are still being fetched.
  struct Pending {
    platform::HANDLE device = platform::kInvalidHandle;
    std::shared_ptr<const Bytes> reply;
    std::size_t offset = 0;
    uint32_t status = 0;
  };
  struct Reply {
    Bytes bytes;
    uint32_t status = 0;
  };

  Status SetAnswerRecord(uint32_t command, const void* record, const ZtStructRegBase* type);
  void SetAnswerStatus(uint32_t command, uint32_t status);
  void SetGarbled(uint32_t command, bool on);
  Status StoredRecord(uint32_t command, void* record, const ZtStructRegBase* type) const;

  Reply Answer(uint32_t command, const Bytes& request);
  Reply StoreBlob(const Bytes& request);
  Reply FetchBlob(const Bytes& request);
  // Writes the next page of `pending` into the window; false when the window has no room.
  bool WritePage(Pending pending, uint8_t* out, uint32_t out_length, uint32_t* returned);

  mutable std::mutex mutex_;
  std::map<std::pair<std::u16string, uint32_t>, Bytes> blobs_;
  std::map<uint32_t, Pending> pending_;
  std::map<uint32_t, Reply> answers_;  // by request command
  std::map<uint32_t, Bytes> stored_;   // the last record of each set request
  std::set<platform::HANDLE> handles_;
  platform::HANDLE next_handle_ = 1;
  uint32_t next_transaction_ = 1;
  std::vector<Call> calls_;
  uint32_t opens_ = 0;
  uint32_t closes_ = 0;

  bool open_fails_ = false;
  uint32_t fail_at_ = 0;  // call number that fails, 0: none
  uint32_t call_count_ = 0;
  std::optional<uint32_t> forced_count_;
  std::optional<uint32_t> forced_status_;
  bool garble_ = false;
  std::set<uint32_t> garbled_;  // commands whose replies are damaged

  // Last: stands once the rest is built, and goes, its calls done, before the rest does.
  platform::ScopedDeviceProvider installed_{*this};
};

}  // namespace zt
