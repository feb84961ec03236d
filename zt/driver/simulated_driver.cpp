// A simulated filter driver: blob store, pager and fault knobs.
#include "zt/driver/simulated_driver.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>

#include "zt/core/binary_array.h"
#include "zt/core/endian.h"
#include "zt/driver/main_driver.h"
#include "zt/records/control/paging.h"
#include "zt/records/control/remote_admin.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/serializer/registry/name_hash.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

using internal::Load32LE;
using internal::Store32LE;

namespace {

// Answers device calls from memory. IoControl checks the handle, logs the call and applies the
// fault knobs, then resumes a pending reply or has Answer build a new one, and WritePage cuts it
// to the caller's window. Requests are told apart by their first four bytes, the name hash of the
// record type. A set request can change what a later get is answered with, through the converters
// in kFeeds. One mutex guards the shared state; IoControl holds it while Answer, StoreBlob,
// FetchBlob and WritePage run, so these must not lock it again.
template <class R>
constexpr uint32_t kCommand = NameHash(RecordTraits<R>::kName);

// Reads the request record of type R from the request bytes.
template <class R>
Status ReadRequest(const std::vector<uint8_t>& request, R* record) {
  ZtBinaryArray in;
  // Attach takes a mutable pointer, hence the cast; the array serves here only as the input of
  // Deserialize.
  in.Attach(const_cast<uint8_t*>(request.data()), static_cast<uint32_t>(request.size()));
  return Deserialize(record, &in);
}

// The serialized reply record of type R.
template <class R>
Status WriteReply(const R& record, std::vector<uint8_t>* bytes) {
  ZtBinaryArray out;
  // The caller's bytes are replaced only after serialization succeeded, so a failure leaves them
  // as they were.
  ZT_TRY(Serialize(record, &out));
  bytes->assign(out.data(), out.data() + out.size());
  return kStatusOk;
}

// A set record that the driver keeps as its answer to a get: the record itself, for a get
// answered with the type it sets.
Status SameRecord(const std::vector<uint8_t>& request, std::vector<uint8_t>* reply) {
  *reply = request;
  return kStatusOk;
}

// The set record as the blob of a CTL_ZT_SERIALIZED_DATA.
Status AsBlob(const std::vector<uint8_t>& request, std::vector<uint8_t>* reply) {
  // The get is paired with CTL_ZT_SERIALIZED_DATA, so the whole serialized request, its type hash
  // included, becomes the payload.
  CTL_ZT_SERIALIZED_DATA data;
  ZT_TRY(data.m_BinaryData.AssignBytes(request.data(), static_cast<uint32_t>(request.size())));
  return WriteReply(data, reply);
}

// The set record read back and written as a Reply record: the whole record, or its member
// `Member`, whose layout Reply has.
template <class Set, class Reply, auto Member = nullptr>
Status Rewrap(const std::vector<uint8_t>& request, std::vector<uint8_t>* reply) {
  Set set;
  ZT_TRY(ReadRequest(request, &set));
  const void* value = &set;
  // The type of Member picks the branch at compile time: the default nullptr means the whole
  // record, a pointer to member means that part of it.
  if constexpr (!std::is_null_pointer_v<decltype(Member)>) {
    // Equal size is all the compiler checks before the address is passed on as a Reply. Field
    // order and types must be kept in step by hand.
    static_assert(sizeof(set.*Member) == sizeof(Reply));
    value = &(set.*Member);
  } else {
    static_assert(sizeof(Set) == sizeof(Reply));
  }
  ZtBinaryArray out;
  // The value is written under Reply's type entry, although the object in memory is a Set or a
  // part of one.
  ZT_TRY(TypeRegistry::SerializeType(FindTypeOf<Reply>(), value, &out));
  reply->assign(out.data(), out.data() + out.size());
  return kStatusOk;
}

// A set request whose record becomes the driver's current answer to a get request.
struct Feed {
  uint32_t set;
  uint32_t get;
  // Turns the raw set request into the serialized get reply. When it fails, Answer reports its
  // status and leaves the get's earlier answer in place.
  Status (*answer)(const std::vector<uint8_t>& request, std::vector<uint8_t>* reply);
};

template <class Set, class Get>
constexpr Feed FeedOf(Status (*answer)(const std::vector<uint8_t>&, std::vector<uint8_t>*)) {
  // IsSetRequest accepts only requests paired with CTL_OUT_EMPTY, so a row for another request
  // would never be reached.
  static_assert(std::is_same_v<ReplyOf<Set>, CTL_OUT_EMPTY>, "a set request is answered empty");
  return Feed{kCommand<Set>, kCommand<Get>, answer};
}

// The get's reply type decides the converter: SameRecord when it is the set record itself, AsBlob
// when it is a blob, Rewrap when it is a different record. A set request without a row would still
// be stored and answered empty, but no get would change.
const Feed kFeeds[] = {
    FeedOf<TZtNetRuleList, CTL_GET_IdsNetRuleList>(&SameRecord),
    FeedOf<TZtIdsRuleList, CTL_GET_IdsRuleList>(&AsBlob),
    FeedOf<CTL_IDS_VARIABLES_LIST, CTL_GET_IDS_VARIABLES_LIST>(&SameRecord),
    FeedOf<CIDSWhiteAddressList, CTL_GET_IDS_WHITE_IP_ADDRESS_LIST>(&SameRecord),
    FeedOf<CTL_IPS_SET_GLOBAL_SETTINGS, CTL_IPS_GET_GLOBAL_SETTINGS>(
        &Rewrap<CTL_IPS_SET_GLOBAL_SETTINGS, ZT_IDS_Settings,
                &CTL_IPS_SET_GLOBAL_SETTINGS::m_IDS_Settings>),
    FeedOf<CTL_IPS_SET_UPDATE_SETTINGS, CTL_IPS_GET_UPDATE_SETTINGS>(
        &Rewrap<CTL_IPS_SET_UPDATE_SETTINGS, CIDSUpdateSettings,
                &CTL_IPS_SET_UPDATE_SETTINGS::m_Update>),
    FeedOf<CTL_IN_IPS_SET_ACTIVATE, CTL_IN_IPS_GET_ACTIVATE>(
        &Rewrap<CTL_IN_IPS_SET_ACTIVATE, CTL_OUT_IPS_GET_ACTIVATE>),
    FeedOf<CTL_SET_IPS_APPL_CONTOL_FULL, CTL_GET_IPS_APPL_CONTOL_FULL>(
        &Rewrap<CTL_SET_IPS_APPL_CONTOL_FULL, CTL_OUT_GET_IPS_APPL_CONTOL_FULL>),
    FeedOf<CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL, CTL_APP_IPS_IN_GET_REG_STORAGE_KEYS_CTRL>(
        &Rewrap<CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL,
                CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL>),
    FeedOf<CTL_IPS_SET_APP_NOTIFICATION_SETTINGS, CTL_IPS_GET_APP_NOTIFICATION_SETTINGS>(
        &Rewrap<CTL_IPS_SET_APP_NOTIFICATION_SETTINGS, ZtAppIpsNotifications,
                &CTL_IPS_SET_APP_NOTIFICATION_SETTINGS::Notifacations>),
    FeedOf<CTL_SET_IDS_HEURISTICS, CTL_GET_IDS_HEURISTICS>(
        &Rewrap<CTL_SET_IDS_HEURISTICS, CTL_OUT_GET_IDS_HEURISTICS,
                &CTL_SET_IDS_HEURISTICS::m_IPSHeuristics>),
};

// A typed request answered with CTL_OUT_EMPTY: it sets what it carries.
bool IsSetRequest(uint32_t command) {
  // CTL_SET_ZT_SERIALIZED_DATA and CTLS_STOP_REMOTE_ADMIN have an empty reply too and would match
  // here. Answer must therefore deal with both before it asks.
  return std::any_of(std::begin(kDriverRequests), std::end(kDriverRequests),
                     [command](const DriverRequestNames& pair) {
                       return NameHash(pair.request) == command &&
                              std::string_view(pair.reply) == RecordTraits<CTL_OUT_EMPTY>::kName;
                     });
}

}  // namespace

SimulatedDriver::SimulatedDriver() = default;
SimulatedDriver::~SimulatedDriver() = default;

// Concerns later opens only; handles already given out keep working.
void SimulatedDriver::SetOpenFails(bool fails) {
  std::lock_guard hold(mutex_);
  open_fails_ = fails;
}

void SimulatedDriver::FailCall(uint32_t k) {
  std::lock_guard hold(mutex_);
  // The relative number becomes an absolute one: after 5 calls, FailCall(2) stores 7, and the call
  // that raises the count to 7 fails. The calls after it go through again.
  fail_at_ = k == 0 ? 0 : call_count_ + k;
}

void SimulatedDriver::ForceByteCount(std::optional<uint32_t> count) {
  std::lock_guard hold(mutex_);
  forced_count_ = count;
}

void SimulatedDriver::ForcePageStatus(std::optional<uint32_t> status) {
  std::lock_guard hold(mutex_);
  forced_status_ = status;
}

void SimulatedDriver::GarbleReplies(bool on) {
  std::lock_guard hold(mutex_);
  garble_ = on;
}

std::vector<SimulatedDriver::Call> SimulatedDriver::Calls() const {
  std::lock_guard hold(mutex_);
  return calls_;
}

void SimulatedDriver::ClearCalls() {
  std::lock_guard hold(mutex_);
  // Only the log is emptied. call_count_ runs on, so a failure set with FailCall still hits the
  // call it was meant for.
  calls_.clear();
}

uint32_t SimulatedDriver::opens() const {
  std::lock_guard hold(mutex_);
  return opens_;
}

uint32_t SimulatedDriver::closes() const {
  std::lock_guard hold(mutex_);
  return closes_;
}

Status SimulatedDriver::SetAnswerRecord(uint32_t command, const void* record,
                                        const ZtStructRegBase* type) {
  ZtBinaryArray out;
  // Serialized before the lock is taken; on failure the earlier answer stays.
  ZT_TRY(TypeRegistry::SerializeType(type, record, &out));
  std::lock_guard hold(mutex_);
  answers_[command] = Reply{Bytes(out.data(), out.data() + out.size()), kStatusOk};
  return kStatusOk;
}

void SimulatedDriver::SetAnswerStatus(uint32_t command, uint32_t status) {
  std::lock_guard hold(mutex_);
  // The reply has no bytes, so its page is the trailer alone, carrying this status.
  answers_[command] = Reply{Bytes(), status};
}

void SimulatedDriver::SetGarbled(uint32_t command, bool on) {
  std::lock_guard hold(mutex_);
  // Independent of garble_: IoControl damages a reply when either applies, so switching this off
  // has no effect while GarbleReplies is on.
  if (on) {
    garbled_.insert(command);
  } else {
    garbled_.erase(command);
  }
}

Status SimulatedDriver::StoredRecord(uint32_t command, void* record,
                                     const ZtStructRegBase* type) const {
  Bytes bytes;
  {
    std::lock_guard hold(mutex_);
    const auto found = stored_.find(command);
    if (found == stored_.end()) return kStatusNoSuchBlob;
    // The copy outlives the lock, after which a new set request may overwrite the stored entry.
    bytes = found->second;
  }
  // Read outside the lock: a record's defaults may open a channel to this driver.
  ZtBinaryArray in;
  in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return TypeRegistry::DeserializeType(type, record, &in);
}

uint32_t SimulatedDriver::Requests(uint32_t command) const {
  std::lock_guard hold(mutex_);
  // Counted from the log, so ClearCalls restarts it, and calls that were logged but then failed
  // count too.
  return static_cast<uint32_t>(
      std::count_if(calls_.begin(), calls_.end(),
                    [command](const Call& call) { return call.command == command; }));
}

std::optional<std::vector<uint8_t>> SimulatedDriver::Blob(const std::u16string& path,
                                                          uint32_t type) const {
  std::lock_guard hold(mutex_);
  const auto found = blobs_.find({path, type});
  if (found == blobs_.end()) return std::nullopt;
  return found->second;
}

platform::HANDLE SimulatedDriver::Open(const char16_t* path, uint32_t, uint32_t, uint32_t,
                                       uint32_t) {
  std::lock_guard hold(mutex_);
  if (open_fails_ || path == nullptr ||
      std::u16string_view(path) != std::u16string_view(TZtMainDriver::kDevicePath)) {
    return platform::kInvalidHandle;
  }
  ++opens_;
  // Handles count up from 1 and a closed number is not handed out again, so a stale handle does
  // not reach a newer channel.
  const platform::HANDLE device = next_handle_++;
  handles_.insert(device);
  return device;
}

bool SimulatedDriver::Close(platform::HANDLE device) {
  std::lock_guard hold(mutex_);
  // An unknown or already closed handle is refused and does not add to closes_.
  if (handles_.erase(device) == 0) return false;
  ++closes_;
  // Replies the closed handle left unfetched are dropped.
  std::erase_if(pending_, [device](const auto& entry) { return entry.second.device == device; });
  return true;
}

bool SimulatedDriver::IoControl(platform::HANDLE device, uint32_t code, const void* in,
                                uint32_t in_length, void* out, uint32_t out_length,
                                uint32_t* returned) {
  std::lock_guard hold(mutex_);
  if (returned == nullptr) return false;
  *returned = 0;
  // Refused before the log and the counter, so such a call does not use up a number given to
  // FailCall.
  if (handles_.count(device) == 0) return false;
  const auto* first = static_cast<const uint8_t*>(in);
  // A null input makes an empty request whatever in_length says.
  Bytes request(first, first + (in == nullptr ? 0 : in_length));
  const uint32_t command = request.size() >= 4 ? Load32LE(request.data()) : 0;
  // Logged ahead of the fault and code checks, so calls that fail there still show up in Calls.
  calls_.push_back(Call{code, command, request});

  ++call_count_;
  if (fail_at_ != 0 && call_count_ == fail_at_) return false;
  const uint32_t local = TZtMainDriver::kControlCode;
  // The control code is accepted with or without kLocalCodeBit. Any other code fails the device
  // call itself instead of yielding a page with an error status.
  if (code != local && code != (local & ~TZtMainDriver::kLocalCodeBit)) return false;

  Pending page;
  page.device = device;
  if (command == kCommand<CTL_GET_NEXT_SERIALIZE_DATA>) {
    CTL_GET_NEXT_SERIALIZE_DATA next;
    const auto found =
        ReadRequest(request, &next).ok() ? pending_.find(next.TransactionID) : pending_.end();
    // A continuation belongs to the handle that received the page before it. Another handle gets
    // kStatusNoSuchTransaction, and the entry stays for its owner.
    if (found != pending_.end() && found->second.device == device) {
      page = found->second;
      // Each number works once; WritePage files what is left under a new one.
      pending_.erase(found);
    } else {
      // WritePage dereferences the reply, so an error page needs an empty buffer, not a null
      // pointer.
      page.reply = std::make_shared<const Bytes>();
      page.status = kStatusNoSuchTransaction;
    }
  } else {
    Reply reply = Answer(command, request);
    // Byte 4 is the first after the type hash, so the damaged record still shows its type. Shorter
    // replies, such as the empty one of a failed request, are left alone. Answer returned a copy,
    // so the kept answer stays intact.
    if ((garble_ || garbled_.count(command) != 0) && reply.bytes.size() > 4) {
      reply.bytes[4] ^= 0xFF;
    }
    // The pages of one reply share this buffer, so a later change to the answer does not alter a
    // reply that is half fetched.
    page.reply = std::make_shared<const Bytes>(std::move(reply.bytes));
    page.status = reply.status;
  }
  return WritePage(std::move(page), static_cast<uint8_t*>(out), out_length, returned);
}

bool SimulatedDriver::WritePage(Pending pending, uint8_t* out, uint32_t out_length,
                                uint32_t* returned) {
  constexpr uint32_t kTrailer = TZtMainDriver::kTrailerSize;
  if (out == nullptr || out_length < kTrailer) return false;
  // With room for 100 bytes, a reply of 250 goes out as 100, 100 and 50, from offsets 0, 100 and
  // 200. The first two pages carry a continuation number and the last carries 0.
  const std::size_t room = out_length - kTrailer;
  const std::size_t left = pending.reply->size() - pending.offset;
  const std::size_t count = std::min(left, room);
  if (count != 0) std::memcpy(out, pending.reply->data() + pending.offset, count);

  uint32_t continuation = 0;
  // A reply that fills the room exactly is complete and gets no continuation.
  if (left > room) {
    continuation = next_transaction_++;
    if (next_transaction_ == 0) next_transaction_ = 1;  // 0 ends a reply
    // The copy keeps device and status, so later pages answer to the same handle and report the
    // same status.
    Pending rest = pending;
    rest.offset += count;
    pending_[continuation] = std::move(rest);
  }
  // The trailer follows the data directly, not at the end of the window: first the continuation,
  // then the status.
  Store32LE(out + count, continuation);
  Store32LE(out + count + 4, forced_status_.value_or(pending.status));
  *returned = forced_count_.value_or(static_cast<uint32_t>(count + kTrailer));
  return true;
}

SimulatedDriver::Reply SimulatedDriver::Answer(uint32_t command, const Bytes& request) {
  // An answer set by a test comes first: it also stands in for the blob store.
  if (const auto found = answers_.find(command); found != answers_.end()) return found->second;
  if (command == kCommand<CTL_SET_ZT_SERIALIZED_DATA>) return StoreBlob(request);
  if (command == kCommand<CTL_GET_ZT_SERIALIZED_DATA>) return FetchBlob(request);
  Reply reply;
  if (command == kCommand<CTLS_STOP_REMOTE_ADMIN>) {
    reply.status = WriteReply(CTL_OUT_EMPTY{}, &reply.bytes).code();
  } else if (IsSetRequest(command)) {
    // Kept before the converters run, so Stored finds the request even when one of them fails.
    stored_[command] = request;
    for (const Feed& feed : kFeeds) {
      if (feed.set != command) continue;
      Reply current;
      reply.status = feed.answer(request, &current.bytes).code();
      if (Status(reply.status).failed()) return reply;
      // Replaces whatever the get was answered with before, including an answer from SetAnswer or
      // FailRequest.
      answers_[feed.get] = std::move(current);
    }
    reply.status = WriteReply(CTL_OUT_EMPTY{}, &reply.bytes).code();
  } else {
    // A get ends up here until it has a current record. CTL_GET_IDS_BLOCKING_LIST has no feed, so
    // only an answer set by a test gives it one.
    reply.status = kStatusUnknownCommand;
  }
  return reply;
}

SimulatedDriver::Reply SimulatedDriver::StoreBlob(const Bytes& request) {
  Reply reply;
  CTL_SET_ZT_SERIALIZED_DATA set;
  reply.status = ReadRequest(request, &set).code();
  if (Status(reply.status).failed()) return reply;
  const uint8_t* data = set.m_BinaryData.data();
  // Path and type together are the key: storing under the same pair replaces the blob, while
  // another type under the same path is a separate one.
  blobs_[{std::u16string(set.m_path.c_str(), set.m_path.size()), set.m_type}] =
      Bytes(data, data + set.m_BinaryData.size());
  reply.status = WriteReply(CTL_OUT_EMPTY{}, &reply.bytes).code();
  return reply;
}

SimulatedDriver::Reply SimulatedDriver::FetchBlob(const Bytes& request) {
  Reply reply;
  CTL_GET_ZT_SERIALIZED_DATA get;
  reply.status = ReadRequest(request, &get).code();
  if (Status(reply.status).failed()) return reply;
  const auto found =
      blobs_.find({std::u16string(get.m_path.c_str(), get.m_path.size()), get.m_type});
  if (found == blobs_.end()) {
    // Reported through the page status; the device call itself still succeeds if the window holds
    // the trailer.
    reply.status = kStatusNoSuchBlob;
    return reply;
  }
  CTL_ZT_SERIALIZED_DATA data;
  reply.status = data.m_BinaryData
                     .AssignBytes(found->second.data(), static_cast<uint32_t>(found->second.size()))
                     .code();
  if (Status(reply.status).ok()) reply.status = WriteReply(data, &reply.bytes).code();
  return reply;
}

}  // namespace zt
