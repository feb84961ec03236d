// Fuzzes the driver channel and its typed requests against a device whose replies come from
// the input: how the reply is cut into pages, each page's status, failed calls and byte
// counts out of range.
//
// Input: one byte of options (bits 0-1 the request: a fetch into a byte buffer standing in for
// the reply record, a fetch into the reply record, a store, a store whose reply is dropped;
// bit 2 remote mode; bit 3 the device does not open; bit 4 the reply is left as it stands,
// else its type hash, length and checksum are patched in), one byte whose low two bits are
// the number of pages less one, seven bytes per page (u16 payload bytes, u32 page status,
// u8 flags: bit 0 the call fails, bit 1 the call reports a byte count out of range), then
// the reply record. Every page but the last fills its window, as the driver's pages do, and
// names a continuation, which the channel must ask for next: it carries the given number
// of reply bytes, then an unknown entry the reader skips. The last page takes the rest of
// the reply. Calls beyond the pages fail.
//
// The device checks each call (control code, window, the request and the continuation it
// names); the request's status is checked against the channel's status rules, and the
// reply record against the same bytes read directly.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "harness.h"
#include "zt/driver/main_driver.h"
#include "zt/records/control/paging.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/type_registry.h"
#include "zt/serializer/registry/wire.h"

namespace zt::fuzz {

using internal::Load32LE;
using internal::Store32LE;

namespace {

constexpr uint32_t kWindow = TZtMainDriver::kReplyWindow;
constexpr uint32_t kTrailer = TZtMainDriver::kTrailerSize;
constexpr size_t kPageControl = 7;
constexpr uint32_t kFullPayload = TZtMainDriver::kContinuationGrowth;
constexpr uint32_t kUnknownTag = 0xFFFFFFFF;

enum Options : uint8_t {
  kRequestMask = 0x03,
  kRemote = 0x04,
  kOpenFails = 0x08,
  kRawReply = 0x10,
};
enum PageFlags : uint8_t { kCallFails = 0x01, kBadCount = 0x02 };

struct Page {
  uint16_t payload = 0;
  uint32_t status = 0;
  uint8_t flags = 0;
};

uint32_t Continuation(size_t page) { return 0x100 + static_cast<uint32_t>(page); }

// The status the channel must report for these pages, from its rules: a failed call or a
// byte count out of range is 0xC000000D; a failed status on a later page ends the exchange
// with it; a failed first page stays failed; else the last page's status when it is not 0.
Status ExpectedExchange(const std::vector<Page>& pages) {
  Status first;
  Status last;
  for (size_t i = 0; i < pages.size(); ++i) {
    if ((pages[i].flags & (kCallFails | kBadCount)) != 0) return kStatusInvalidParameter;
    last = Status(pages[i].status);
    if (i == 0) {
      first = last;
    } else if (last.failed()) {
      return last;
    }
  }
  if (first.failed()) return first;
  return last.code() != kStatusOk ? last : first;
}

// The device: answers the planned pages in order and checks every call it receives.
class PagedDevice final : public platform::DeviceProvider {
 public:
  PagedDevice(std::vector<Page> pages, Bytes reply, bool open_fails, uint32_t code,
              uint32_t request_hash)
      : pages_(std::move(pages)),
        reply_(std::move(reply)),
        open_fails_(open_fails),
        code_(code),
        request_hash_(request_hash) {}

  platform::HANDLE Open(const char16_t*, uint32_t, uint32_t, uint32_t, uint32_t) override {
    return open_fails_ ? platform::kInvalidHandle : kHandle;
  }
  bool Close(platform::HANDLE device) override { return device == kHandle; }

  bool IoControl(platform::HANDLE device, uint32_t code, const void* in, uint32_t in_length,
                 void* out, uint32_t out_length, uint32_t* returned) override {
    ZT_FUZZ_CHECK(!open_fails_ && device == kHandle);
    ZT_FUZZ_CHECK(out_length == kWindow);
    ZT_FUZZ_CHECK(in_length >= internal::kRecordHeaderSize);
    *returned = 0;
    const uint32_t hash = Load32LE(static_cast<const uint8_t*>(in));
    if (hash == FindTypeOf<CTL_GET_NEXT_SERIALIZE_DATA>()->hash()) {
      // A continuation: the one the previous page named, sent with the same code.
      ZT_FUZZ_CHECK(code == code_ && next_ > 0 && next_ < pages_.size());
      CTL_GET_NEXT_SERIALIZE_DATA next;
      Bytes sent(static_cast<const uint8_t*>(in), static_cast<const uint8_t*>(in) + in_length);
      Stream stream(sent);
      ZT_FUZZ_CHECK(Deserialize(&next, stream.get()).ok());
      ZT_FUZZ_CHECK(next.TransactionID == Continuation(next_ - 1));
    } else if (!requested_) {
      // The typed request.
      ZT_FUZZ_CHECK(code == code_ && hash == request_hash_);
      requested_ = true;
    } else {
      // The stop a channel in remote mode sends as it closes, always with the local code.
      ZT_FUZZ_CHECK(code == TZtMainDriver::kControlCode);
      ZT_FUZZ_CHECK(hash == FindTypeOf<CTLS_STOP_REMOTE_ADMIN>()->hash());
      return false;
    }
    if (next_ >= pages_.size()) return false;
    const Page& page = pages_[next_];
    const bool last = ++next_ == pages_.size();
    if ((page.flags & kCallFails) != 0) return false;

    const size_t take = last ? reply_.size() - taken_ : kFullPayload;
    auto* p = static_cast<uint8_t*>(out);
    if (take != 0) std::memcpy(p, reply_.data() + taken_, take);
    taken_ += take;
    Store32LE(p + take, last ? 0 : Continuation(next_ - 1));
    Store32LE(p + take + 4, page.status);
    *returned = static_cast<uint32_t>(take + kTrailer);
    if ((page.flags & kBadCount) != 0) {
      // Too short for a trailer, or longer than the window.
      *returned = (page.status & 1) != 0 ? page.status % kTrailer : kWindow + 1 + page.payload;
    }
    return true;
  }

 private:
  static constexpr platform::HANDLE kHandle = 0x77;
  std::vector<Page> pages_;
  Bytes reply_;
  bool open_fails_;
  uint32_t code_;
  uint32_t request_hash_;
  bool requested_ = false;
  size_t next_ = 0;   // the page the next call gets
  size_t taken_ = 0;  // reply bytes handed out
};

// The reply as the pages carry it, joined: a page that is not the last fills its window with
// up to its number of reply bytes and an unknown entry after them.
Bytes JoinPages(const std::vector<Page>& pages, const Bytes& reply) {
  Bytes joined;
  size_t taken = 0;
  for (size_t i = 0; i + 1 < pages.size(); ++i) {
    const size_t take = std::min<size_t>(pages[i].payload, reply.size() - taken);
    const size_t start = joined.size();
    joined.resize(start + kFullPayload);  // zeros
    if (take != 0) std::memcpy(joined.data() + start, reply.data() + taken, take);
    taken += take;
    Store32LE(joined.data() + start + take, static_cast<uint32_t>(kFullPayload - take));
    Store32LE(joined.data() + start + take + 4, kUnknownTag);
  }
  joined.insert(joined.end(), reply.begin() + static_cast<std::ptrdiff_t>(taken), reply.end());
  return joined;
}

// Patches type hash, length and checksum of a top-level record of `hash` over all of `bytes`.
void PatchReply(Bytes& bytes, uint32_t hash) {
  if (bytes.size() < internal::kRecordHeaderSize + internal::kInnerHeaderSize) return;
  Store32LE(bytes.data(), hash);
  Store32LE(bytes.data() + 4, 0);
  Store32LE(bytes.data() + 8, static_cast<uint32_t>(bytes.size() - internal::kRecordHeaderSize));
  Store32LE(bytes.data() + 4, Crc32(bytes.data(), static_cast<uint32_t>(bytes.size())));
}

// A reply record that holds something before the request, to see that a failure keeps it.
constexpr uint8_t kOld[] = {9, 9};
void Prefill(ZtBinaryArray& out) { static_cast<void>(out.AssignBytes(kOld, sizeof(kOld))); }
void Prefill(CTL_ZT_SERIALIZED_DATA& out) { Prefill(out.m_BinaryData); }
void Prefill(CTL_OUT_EMPTY&) {}

template <class Record, class Object>
Bytes Serialized(const Object& object) {
  ZtBinaryArray out;
  ZT_FUZZ_CHECK(TypeRegistry::SerializeType(FindTypeOf<Record>(), &object, &out).ok());
  return Content(out);
}

// Sends one typed request over a channel to `device` and checks the result.
template <class In, class Out, class Object>
void Run(const std::vector<Page>& pages, const Bytes& reply, uint8_t options, const In& request) {
  const bool open_fails = (options & kOpenFails) != 0;
  const bool remote = (options & kRemote) != 0;
  const uint32_t code = remote ? TZtMainDriver::kControlCode & ~TZtMainDriver::kLocalCodeBit
                               : TZtMainDriver::kControlCode;
  PagedDevice device(pages, reply, open_fails, code, FindTypeOf<In>()->hash());
  platform::ScopedDeviceProvider installed(device);

  const Status expected = open_fails ? Status(kStatusInvalidParameter) : ExpectedExchange(pages);
  TZtMainDriver channel;
  channel.SetRemoteMode(remote);
  if constexpr (std::is_same_v<Object, std::nullptr_t>) {
    ZT_FUZZ_CHECK((channel.Request<In, Out>(request, nullptr)) == expected);
  } else {
    Object out;
    Prefill(out);
    const Bytes before = Serialized<Out>(out);
    const Status result = channel.Request<In, Out>(request, &out);
    if (expected.failed()) {
      // A failed exchange leaves the reply record as it was.
      ZT_FUZZ_CHECK(result == expected);
      ZT_FUZZ_CHECK(Serialized<Out>(out) == before);
      return;
    }
    // The reply is the pages joined: read it directly to know what the channel must give.
    // (The channel reads over the payloads returned and nothing past them.)
    Object direct;
    Stream joined(reply);
    const Status read = TypeRegistry::DeserializeType(FindTypeOf<Out>(), &direct, joined.get());
    if (read.ok()) {
      ZT_FUZZ_CHECK(result == expected);
      ZT_FUZZ_CHECK(Serialized<Out>(out) == Serialized<Out>(direct));
    } else if (reply.size() >= internal::kRecordHeaderSize + internal::kInnerHeaderSize &&
               Load32LE(reply.data() + 8) <= reply.size() - internal::kRecordHeaderSize) {
      ZT_FUZZ_CHECK(result == read);
    }
  }
}

}  // namespace
}  // namespace zt::fuzz

namespace zt::fuzz {
namespace {

// The requests sent: a fetch and a store of one blob.
CTL_GET_ZT_SERIALIZED_DATA Fetch() {
  CTL_GET_ZT_SERIALIZED_DATA get;
  static_cast<void>(get.m_path.Assign(u"\\policy"));
  get.m_type = kSettingsIpsPolicy;
  return get;
}
CTL_SET_ZT_SERIALIZED_DATA Store() {
  CTL_SET_ZT_SERIALIZED_DATA set;
  static_cast<void>(set.m_path.Assign(u"\\policy"));
  set.m_type = kSettingsIpsPolicy;
  static_cast<void>(set.m_BinaryData.AssignBytes(kOld, sizeof(kOld)));
  return set;
}

// The reply record type of each request kind.
uint32_t ReplyHash(uint8_t options) {
  return (options & kRequestMask) < 2 ? FindTypeOf<CTL_ZT_SERIALIZED_DATA>()->hash()
                                      : FindTypeOf<CTL_OUT_EMPTY>()->hash();
}

Bytes Input(uint8_t options, const std::vector<Page>& pages, const Bytes& reply) {
  Bytes controls(pages.size() * kPageControl);
  for (size_t i = 0; i < pages.size(); ++i) {
    uint8_t* control = controls.data() + i * kPageControl;
    control[0] = static_cast<uint8_t>(pages[i].payload);
    control[1] = static_cast<uint8_t>(pages[i].payload >> 8);
    Store32LE(control + 2, pages[i].status);
    control[6] = pages[i].flags;
  }
  Bytes tail(controls.size() + reply.size());
  std::memcpy(tail.data(), controls.data(), controls.size());
  if (!reply.empty()) std::memcpy(tail.data() + controls.size(), reply.data(), reply.size());
  return Join({options, static_cast<uint8_t>(pages.size() - 1)}, tail);
}

}  // namespace

void Seeds(const SeedSink& sink) {
  // Each request with its proper reply, in one page and cut in two.
  for (uint8_t kind = 0; kind < 4; ++kind) {
    Bytes reply;
    if (kind < 2) {
      CTL_ZT_SERIALIZED_DATA data;
      Prefill(data);
      reply = Serialized<CTL_ZT_SERIALIZED_DATA>(data);
    } else {
      reply = Serialized<CTL_OUT_EMPTY>(CTL_OUT_EMPTY{});
    }
    const std::string name = "request-" + std::to_string(kind);
    sink(name, Input(kind, {Page{}}, reply));
    // The second page starts at the first member entry.
    sink(name + "-paged", Input(kind, {Page{16, 0, 0}, Page{}}, reply));
  }
}

}  // namespace zt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zt;
  using namespace zt::fuzz;
  if (size < 2) return 0;
  const uint8_t options = data[0];
  const size_t count = (data[1] & 3u) + 1;
  if (size < 2 + count * kPageControl) return 0;
  std::vector<Page> pages(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* c = data + 2 + i * kPageControl;
    pages[i] = Page{static_cast<uint16_t>(c[0] | c[1] << 8), Load32LE(c + 2), c[6]};
  }
  const size_t head = 2 + count * kPageControl;
  Bytes reply = JoinPages(pages, Bytes(data + head, data + size));
  if ((options & kRawReply) == 0) PatchReply(reply, ReplyHash(options));

  switch (options & kRequestMask) {
    case 0:
      Run<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA, ZtBinaryArray>(pages, reply, options,
                                                                             Fetch());
      break;
    case 1:
      Run<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(
          pages, reply, options, Fetch());
      break;
    case 2:
      Run<CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY, CTL_OUT_EMPTY>(pages, reply, options, Store());
      break;
    case 3:
      Run<CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY, std::nullptr_t>(pages, reply, options,
                                                                     Store());
      break;
  }
  return 0;
}
