// The channel to the filter driver: serialized requests in, paged serialized replies out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "zt/core/binary_array.h"
#include "zt/core/heap.h"
#include "zt/core/status.h"
#include "zt/platform/device.h"
#include "zt/platform/lock.h"
#include "zt/records/control/remote_admin.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

struct CIDSHeuristics;
struct CIDSUpdateSettings;
struct FwWebRules;
struct TZtIdsRuleList;
struct ZT_IDS_Settings;
struct ZtFWExceptionsArray;
struct ZtFWFiltersArray;
struct ZtFwFiltrationSetup;

namespace internal {
// Whether an object of class `Object` may be passed where a record of type `Record` is
// expected: the record's own type, or a class of the library's with its registered layout.
template <class Object, class Record>
inline constexpr bool kStandsInFor = std::is_same_v<Object, Record>;
// The blob of a fetched CTL_ZT_SERIALIZED_DATA lands straight in a caller's byte buffer.
template <>
inline constexpr bool kStandsInFor<ZtBinaryArray, CTL_ZT_SERIALIZED_DATA> = true;
}  // namespace internal

class ZtAppIPSRegStorageKeysCtrl;
class ZtAppRules;
struct ZtAppIpsNotifications;

// One open channel to the driver's device. Every command travels with one control code; the
// type hash at the head of the serialized request names it. The channel lock serializes the
// requests of all threads that share a channel: a request holds it from the writing of the
// request to the reading of the reply, and so do the settings and mode calls and a program's
// own Exchange and IoControl. The lock is recursive: a call made under it enters it again. It
// does not guard the caller's records and holders, which a load changes after the request,
// outside the lock. Not copyable.
class TZtMainDriver : public HeapAllocated {
 public:
  static constexpr const char16_t* kDevicePath = u"\\\\.\\zoror";
  static constexpr uint32_t kControlCode = 0x223FFC;
  // Cleared from the control code in remote mode (giving 0x221FFC).
  static constexpr uint32_t kLocalCodeBit = 0x2000;
  // Output buffer of every device call; each page ends in an 8-byte trailer
  // {u32 continuation, 0 on the last page; u32 page status}.
  static constexpr uint32_t kReplyWindow = 0x1F000;
  static constexpr uint32_t kTrailerSize = 8;
  // Each further page is placed over the previous trailer.
  static constexpr uint32_t kContinuationGrowth = kReplyWindow - kTrailerSize;
  // The most a message may take in either direction, unless the channel is given another
  // limit: 512 MiB, far above the largest settings blobs and rule lists. A request past the
  // limit is not sent, so that whatever a channel stores it can fetch back; a device that
  // names a continuation on every page is stopped at it instead of at the 32-bit size.
  static constexpr uint32_t kDefaultMessageLimit = uint32_t{512} << 20;
  // A reply may pass the limit by the envelope of a fetched blob (CTL_ZT_SERIALIZED_DATA
  // around its bytes: record header, inner header, entry head and length), so that a record
  // sent at the limit comes back inside a blob.
  static constexpr uint32_t kBlobEnvelope = 28;
  // The largest limit a channel takes: the response buffer of a reply at the limit, with the
  // window of the page that passes it, stays within what a byte buffer holds.
  static constexpr uint32_t kMaxMessageLimit = uint32_t{0xF} << 28;
  static_assert(kMaxMessageLimit <= ZtBinaryArray::kMaxCapacity - kBlobEnvelope - kReplyWindow);
  // A buffer whose capacity exceeds this gives its memory back when it is reset.
  static constexpr uint32_t kReleaseThreshold = 0x3E000;
  // Open status of a channel whose device did not open.
  static constexpr uint32_t kStatusOpenFailed = 0xC0000001;

  // Opens the device; never fails. On a channel whose device did not open, every device call
  // fails, so an exchange that gets as far as its first call gives kStatusInvalidParameter
  // (0xC000000D). The channel talks to the provider that opened its device for its whole life
  // (see ScopedDeviceProvider); once that has gone, an exchange that gets as far as a device
  // call gives kStatusNoSuchDevice (0xC000000E). What fails before the call still gives its own
  // status: a request past the limit kStatusOverflow (0xC0000095), a response that cannot grow
  // kStatusNoMemory (0xC0000017), a typed request that cannot be written the failure of its
  // write.
  TZtMainDriver() noexcept;
  // In remote mode, first tells the service to stop remote administration.
  virtual ~TZtMainDriver();
  TZtMainDriver(const TZtMainDriver&) = delete;
  TZtMainDriver& operator=(const TZtMainDriver&) = delete;

  // One device call under the channel lock; false without a device. In remote mode the code
  // loses kLocalCodeBit.
  virtual bool IoControl(uint32_t code, const void* in, uint32_t in_length, void* out,
                         uint32_t out_length, uint32_t* returned);
  // Sends the whole request buffer and joins the reply pages in the response buffer, cursor 0.
  // The whole exchange holds the channel lock, so no device call of another thread falls
  // between its pages.
  // When the exchange ends with the last page, the buffer holds exactly the payloads the
  // device returned (the trailers and the rest of the last window are cut off), so that the
  // reply is read over them and never past them.
  // An empty request, or two buffers that share memory one of them may write, wipe or free
  // (the same buffer; a request whose bytes lie in the memory the response covers; a response
  // in the block of a request that is not attached, see below), gives kStatusInvalidParameter
  // (0xC000000D), and a request longer than the limit kStatusOverflow (0xC0000095), before
  // anything is sent or touched. Each page is then taken in this order, and the first that applies
  // ends the exchange:
  // - a failed device call or a bad byte count gives kStatusInvalidParameter (a call that
  //   failed because the device's provider has gone kStatusNoSuchDevice);
  // - a reply longer than the message limit (and the blob envelope) gives kStatusOverflow,
  //   whatever status the page carries;
  // - a negative status in a later page's trailer is returned with the payloads joined
  //   through that page, the cursor at its window;
  // - a page that names a continuation without filling its window gives kStatusBadData
  //   (0xC000003F).
  // No page past the one that ends the exchange is asked for. A first page's negative status
  // does not stop the paging: it is returned, cursor 0, when the last page ends the exchange;
  // any other ending, by an outcome above or a failure of the channel's own below, is the
  // result instead. Otherwise the result is the last page's status when it is not 0, else the
  // first page's. A failure of the channel's own (device call, byte count, the limit, a short
  // continued page, a continuation request that cannot be written, growth) leaves the response
  // empty and wiped, its own block released.
  // Every byte the response covers is wiped first: its own block, or the caller's memory when
  // it is attached there. An attached response keeps that memory attached on every ending; its
  // pages land in it and it never grows past it (growth fails with kStatusBadData).
  // A request in a block of its own is wiped before a continuation request takes its place (a
  // request past kReleaseThreshold gives its memory back then). An attached request is the
  // caller's memory: it is sent and never written or wiped, and the continuation requests go
  // to a buffer of the exchange's own.
  // The response never takes more than a reply at the limit needs: the limit, the blob envelope
  // and one window. At a limit up to 2 * kReleaseThreshold it takes that in its first growth;
  // at a larger one, while it grows, its old block and the new one together stay within twice
  // the limit.
  virtual Status Exchange(uint32_t code, ZtBinaryArray& request, ZtBinaryArray& response);
  // Exchange of the channel's own buffers under the channel lock; with `force_local` the
  // local control code is used even in remote mode.
  virtual Status Execute(bool force_local);

  // One typed request under the channel lock: `in` is sent as an In record, and when the
  // exchange succeeded the reply is read into `out` as an Out record. Result: the failure to
  // write the request (nothing sent, `out` untouched); else a failed exchange's status (`out`
  // untouched); else a failed read's status; else the exchange's status when it is not 0,
  // else 0. In and Out are written and read through descriptions built from them
  // (FindTypeOf): where another type holds either name first, the request gives
  // kStatusBadData (0xC000003F), as the typed calls do, before anything is sent.
  template <RegisteredRecord In, RegisteredRecord Out, class InObject, class OutObject>
  [[nodiscard]] Status Request(const InObject& in, OutObject* out) {
    static_assert(internal::kStandsInFor<InObject, In> && internal::kStandsInFor<OutObject, Out>,
                  "the objects passed do not have the layout of the request or reply record");
    const TypeRegistry& registry = Registry();
    return RequestTyped(&in, registry.FindTypeOf<In>(), out, registry.FindTypeOf<Out>(),
                        std::is_same_v<In, CTLS_STOP_REMOTE_ADMIN>);
  }
  // The same without a reply record: the reply is dropped unread.
  template <RegisteredRecord In, RegisteredRecord Out, class InObject>
  [[nodiscard]] Status Request(const InObject& in, std::nullptr_t) {
    static_assert(internal::kStandsInFor<InObject, In>, "the request object is not an In record");
    return RequestTyped(&in, Registry().FindTypeOf<In>(), nullptr, nullptr,
                        std::is_same_v<In, CTLS_STOP_REMOTE_ADMIN>);
  }

  // Fetches the settings blob stored under `name` (kind kSettingsIpsPolicy) into `reply`,
  // whose buffer then holds the blob with its cursor at 0. The request's status; no reply
  // gives kStatusInvalidParameter (0xC000000D), and a name that cannot be copied its failure,
  // with nothing sent.
  [[nodiscard]] Status GetSerializedData(const ZTUString& name, CTL_ZT_SERIALIZED_DATA* reply);

  // 0, or kStatusOpenFailed when the device did not open.
  Status OpenStatus() const noexcept { return m_OpenStatus; }
  bool IsOpen() const noexcept { return m_hDevice != platform::kInvalidHandle; }
  // Remote mode: device calls use the control code without kLocalCodeBit. Off at first.
  bool RemoteMode() noexcept;
  void SetRemoteMode(bool on) noexcept;
  // The most a request or a reply of this channel may take, in bytes; kDefaultMessageLimit
  // at first. A larger limit than kMaxMessageLimit is taken as kMaxMessageLimit.
  uint32_t MessageLimit() noexcept;
  void SetMessageLimit(uint32_t bytes) noexcept;

  // Loads and stores of the application-control settings. A load changes the caller's object
  // only when the request succeeded (a non-negative status); a store sends the caller's
  // object itself, without a copy.
  [[nodiscard]] Status LoadAppRules(ZtAppRules& rules);
  [[nodiscard]] Status StoreAppRules(const ZtAppRules& rules);
  [[nodiscard]] Status LoadRegStorageKeysCtrl(ZtAppIPSRegStorageKeysCtrl& keys);
  [[nodiscard]] Status StoreRegStorageKeysCtrl(const ZtAppIPSRegStorageKeysCtrl& keys);
  // The loaded list is made exactly 28 entries long before it is taken; a failure to do so
  // is returned and the caller's object is left as it was.
  [[nodiscard]] Status LoadAppNotifications(ZtAppIpsNotifications& notifications);
  [[nodiscard]] Status StoreAppNotifications(const ZtAppIpsNotifications& notifications);

  // The channel's buffers, as the last exchange left them (for inspection). A typed request
  // wipes and empties both when it ends, whether it succeeded or failed. They are not guarded:
  // read them while no request of another thread runs on the channel.
  const ZtBinaryArray& RequestBuffer() const noexcept { return m_RequestBuffer; }
  const ZtBinaryArray& ResponseBuffer() const noexcept { return m_ResponseBuffer; }

  // Loads and stores of the firewall and IDS settings, one typed request each. A load
  // changes the caller's record only when the request succeeded (a non-negative status).
  [[nodiscard]] Status LoadFiltrationSetup(ZtFwFiltrationSetup& setup);
  [[nodiscard]] Status LoadFwFilters(ZtFWFiltersArray& filters);
  [[nodiscard]] Status LoadFwExceptions(ZtFWExceptionsArray& exceptions);
  [[nodiscard]] Status LoadFwWebRules(FwWebRules& rules);
  [[nodiscard]] Status StoreIdsSettings(const ZT_IDS_Settings& settings);
  // kStatusNoMemory (0xC0000017), with nothing sent, when the settings cannot be copied for
  // sending.
  [[nodiscard]] Status StoreUpdateSettings(const CIDSUpdateSettings& settings);
  // The driver's host rules, which it sends as a blob holding one TZtIdsRuleList record. The
  // holder takes them only when the request succeeded and the blob reads whole; else the
  // failure is returned and the holder keeps its rules.
  [[nodiscard]] Status LoadIdsRuleList(TZtIdsRuleList& list);
  [[nodiscard]] Status LoadIdsHeuristics(CIDSHeuristics& heuristics);
  [[nodiscard]] Status StoreIdsHeuristics(const CIDSHeuristics& heuristics);

 private:
  // The exchange after its request was taken: the pages asked for and joined in `response`.
  // Returns the channel's own failure; when the channel did its part, ok, with the status the
  // driver's pages give in `page_status`.
  Status JoinPages(uint32_t code, ZtBinaryArray& request, ZtBinaryArray& response,
                   Status* page_status);
  // Request once the types are found (null where the typed lookup found none).
  Status RequestTyped(const void* in, const ZtStructRegBase* in_type, void* out,
                      const ZtStructRegBase* out_type, bool force_local);

  platform::HANDLE m_hDevice = platform::kInvalidHandle;
  Status m_OpenStatus = kStatusOk;
  bool m_bRemoteMode = false;
  uint32_t m_MessageLimit = kDefaultMessageLimit;
  internal::CriticalSection m_ChannelLock;
  ZtBinaryArray m_RequestBuffer;
  ZtBinaryArray m_ResponseBuffer;
};

}  // namespace zt
