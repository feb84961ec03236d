// The channel to the filter driver: the exchange with its paging, and typed requests.
#include "zt/driver/main_driver.h"

#include <cassert>

#include "zt/core/endian.h"
#include "zt/core/guarded.h"
#include "zt/records/control/paging.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

using internal::CapacityAfterGrow;
using internal::kGuardedHeaderSize;
using internal::Load32LE;
using internal::SetBufferSize;
using internal::WipeBytes;

namespace {

// Zeroes every byte a buffer holds (a request or a reply may carry a secret) and empties it.
// An attached buffer's bytes are the caller's memory: they are zeroed too, and the memory
// stays attached.
void WipeBuffer(ZtBinaryArray& buffer, bool release) noexcept {
  if (buffer.data() != nullptr) WipeBytes(buffer.data(), buffer.capacity());
  buffer.Reset(release);
}

// Whether the memory one buffer may write, wipe or free overlaps the other's. The response
// wipes all it covers, and an owned one frees its block as it grows. An owned request's whole
// block is wiped before a continuation request takes its place (and freed past the release
// threshold); an attached request is only read, its bytes sent.
bool BuffersOverlap(const ZtBinaryArray& request, const ZtBinaryArray& response) noexcept {
  if (response.data() == nullptr) return false;
  const auto at = [](const uint8_t* p) { return reinterpret_cast<uintptr_t>(p); };
  const uintptr_t request_at = at(request.data());
  const uintptr_t response_at = at(response.data());
  const uint32_t request_covers = request.IsAttached() ? request.size() : request.capacity();
  return request_at < response_at + response.capacity() &&
         response_at < request_at + request_covers;
}

// Wipes and empties a buffer; one that grew past the threshold gives its memory back.
void ResetBuffer(ZtBinaryArray& buffer) noexcept {
  WipeBuffer(buffer, buffer.capacity() > TZtMainDriver::kReleaseThreshold);
}

// How a reply buffer grows under a message limit. It never passes what a reply at the limit
// needs: the limit, a blob's envelope and the window of the page that passes them. It grows
// geometrically while its capacity stays far enough under the limit; the growth past that
// reserves the most at once. The block a growth leaves is thus a geometric one of at most the
// limit less kRoomBeside, or the one of at most kReleaseThreshold that the buffer held before
// the exchange. At a limit past kRoomBeside either, with the new one, stays within twice the
// limit; at a smaller limit every growth reserves the most.
class ReplyGrowth {
 public:
  // Room left within twice the limit beside the two blocks of a reply's growth: the envelope
  // and the window by which the new block passes the limit, a request buffer kept under the
  // release threshold, and the blocks' headers.
  static constexpr uint32_t kRoomBeside = 2 * TZtMainDriver::kReleaseThreshold;
  static_assert(TZtMainDriver::kBlobEnvelope + TZtMainDriver::kReplyWindow +
                    TZtMainDriver::kReleaseThreshold + 3 * kGuardedHeaderSize <=
                kRoomBeside);

  explicit ReplyGrowth(uint32_t limit) noexcept
      : most_(limit + TZtMainDriver::kBlobEnvelope + TZtMainDriver::kReplyWindow),
        geometric_most_(limit > kRoomBeside ? limit - kRoomBeside : 0) {}

  // Adds n bytes to the reply buffer; the caller keeps its size and n within the most.
  Status Grow(ZtBinaryArray& response, uint32_t n) const noexcept {
    assert(uint64_t{response.size()} + n <= most_);
    if (n > response.capacity() - response.size()) {
      // An empty buffer lets its block go before it takes a larger one.
      if (response.size() == 0) response.Reset(true);
      if (CapacityAfterGrow(response, n) > geometric_most_) ZT_TRY(response.Reserve(most_));
    }
    return response.Grow(n);
  }

 private:
  uint32_t most_;
  uint32_t geometric_most_;
};

// Wipes and empties both buffers of a typed request when it ends, whichever way it ends.
class WipedOnExit {
 public:
  WipedOnExit(ZtBinaryArray& request, ZtBinaryArray& response) noexcept
      : request_(request), response_(response) {}
  ~WipedOnExit() {
    ResetBuffer(request_);
    ResetBuffer(response_);
  }
  WipedOnExit(const WipedOnExit&) = delete;
  WipedOnExit& operator=(const WipedOnExit&) = delete;

 private:
  ZtBinaryArray& request_;
  ZtBinaryArray& response_;
};

}  // namespace

TZtMainDriver::TZtMainDriver() noexcept {
  m_hDevice = internal::CreateFileW(kDevicePath, platform::kGenericRead | platform::kGenericWrite,
                                    platform::kFileShareRead | platform::kFileShareWrite,
                                    platform::kOpenExisting, 0);
  if (m_hDevice == platform::kInvalidHandle) m_OpenStatus = kStatusOpenFailed;
}

TZtMainDriver::~TZtMainDriver() {
  if (m_bRemoteMode) {
    CTLS_STOP_REMOTE_ADMIN stop;
    CTL_OUT_EMPTY reply;
    Request<CTLS_STOP_REMOTE_ADMIN, CTL_OUT_EMPTY>(stop, &reply).Ignore();
  }
  if (m_hDevice != platform::kInvalidHandle) {
    internal::CloseHandle(m_hDevice);
    m_hDevice = platform::kInvalidHandle;
  }
}

bool TZtMainDriver::IoControl(uint32_t code, const void* in, uint32_t in_length, void* out,
                              uint32_t out_length, uint32_t* returned) {
  internal::CriticalSection::Scoped hold(m_ChannelLock);
  if (m_hDevice == platform::kInvalidHandle) return false;
  if (m_bRemoteMode) code &= ~kLocalCodeBit;
  return internal::DeviceIoControl(m_hDevice, code, in, in_length, out, out_length, returned);
}

Status TZtMainDriver::Exchange(uint32_t code, ZtBinaryArray& request, ZtBinaryArray& response) {
  // Held from the first check to the last page, so that no other thread's device call falls
  // between the pages and the limit cannot change halfway.
  internal::CriticalSection::Scoped hold(m_ChannelLock);
  if (request.size() == 0) return kStatusInvalidParameter;
  if (BuffersOverlap(request, response)) return kStatusInvalidParameter;
  // Whatever is sent must be able to come back, so a request is held to the reply's limit.
  if (request.size() > m_MessageLimit) return kStatusOverflow;
  Status page_status;
  const Status joined = JoinPages(code, request, response, &page_status);
  // A failure of the channel's own (see the header) leaves no reply to read, so none is kept.
  // A status the driver put in a page trailer keeps the payload, which may say why the driver
  // refused.
  if (joined.failed()) {
    WipeBuffer(response, true);
    return joined;
  }
  return page_status;
}

Status TZtMainDriver::JoinPages(uint32_t code, ZtBinaryArray& request, ZtBinaryArray& response,
                                Status* page_status) {
  const uint32_t reply_limit = m_MessageLimit + kBlobEnvelope;
  const ReplyGrowth growth(m_MessageLimit);
  ResetBuffer(response);
  ZT_TRY(growth.Grow(response, kReplyWindow));

  // Continuation requests take the first request's place, unless that is the caller's memory
  // (an attached request), which is sent and left as it is: they go to a buffer of their own.
  ZtBinaryArray own_request;
  ZtBinaryArray* sent = &request;

  // Each page lands in a window of the response: the first at its start, each further one over
  // the previous page's trailer, so that the payloads join without a gap.
  uint32_t window_at = 0;
  Status first;
  while (true) {
    const uint32_t window_length = response.size() - window_at;
    uint32_t n = 0;
    if (!IoControl(code, sent->data(), sent->size(), response.data() + window_at, window_length,
                   &n)) {
      return internal::DeviceGone(m_hDevice) ? kStatusNoSuchDevice : kStatusInvalidParameter;
    }
    if (n < kTrailerSize || n > window_length) return kStatusInvalidParameter;
    const uint32_t reply_end = window_at + n - kTrailerSize;  // the payloads joined so far
    // Past the limit the reply is dropped, whether it ends here or names more pages, and
    // whatever status its page carries.
    if (reply_end > reply_limit) return kStatusOverflow;
    const uint8_t* const trailer = response.data() + reply_end;
    const uint32_t continuation = Load32LE(trailer);
    const Status status(Load32LE(trailer + 4));
    const bool first_page = window_at == 0;
    if (first_page) {
      // A failed first page does not stop the paging: the driver still hands out the rest.
      first = status;
    } else if (status.failed()) {
      // The reply ends at this page's payload; the cursor stays at its window.
      SetBufferSize(response, reply_end);
      response.SetCursor(window_at);
      *page_status = status;
      return kStatusOk;
    }
    // A continued page fills its window: the next one is placed over its trailer.
    if (continuation != 0 && n != window_length) return kStatusBadData;
    if (continuation == 0) {
      SetBufferSize(response, reply_end);
      response.SetCursor(0);
      // A failed first page stays failed whatever the last page says.
      *page_status = first.failed() || status.code() == kStatusOk ? first : status;
      return kStatusOk;
    }

    // The first request may carry a secret; a large one gives its memory back, as the channel
    // holds the reply from now on.
    if (request.IsAttached()) sent = &own_request;
    ResetBuffer(*sent);
    CTL_GET_NEXT_SERIALIZE_DATA next;
    next.TransactionID = continuation;
    ZT_TRY(Serialize(next, sent));
    // reply_end is at most the limit and the envelope, so the buffer grows to a window past
    // them at most.
    window_at = reply_end;
    ZT_TRY(growth.Grow(response, kContinuationGrowth));
  }
}

Status TZtMainDriver::Execute(bool force_local) {
  internal::CriticalSection::Scoped hold(m_ChannelLock);
  const bool remote = m_bRemoteMode;
  if (force_local) m_bRemoteMode = false;
  const Status result = Exchange(kControlCode, m_RequestBuffer, m_ResponseBuffer);
  m_bRemoteMode = remote;
  return result;
}

bool TZtMainDriver::RemoteMode() noexcept {
  internal::CriticalSection::Scoped hold(m_ChannelLock);
  return m_bRemoteMode;
}

void TZtMainDriver::SetRemoteMode(bool on) noexcept {
  internal::CriticalSection::Scoped hold(m_ChannelLock);
  m_bRemoteMode = on;
}

uint32_t TZtMainDriver::MessageLimit() noexcept {
  internal::CriticalSection::Scoped hold(m_ChannelLock);
  return m_MessageLimit;
}

void TZtMainDriver::SetMessageLimit(uint32_t bytes) noexcept {
  internal::CriticalSection::Scoped hold(m_ChannelLock);
  m_MessageLimit = bytes < kMaxMessageLimit ? bytes : kMaxMessageLimit;
}

Status TZtMainDriver::GetSerializedData(const ZTUString& name, CTL_ZT_SERIALIZED_DATA* reply) {
  if (reply == nullptr) return kStatusInvalidParameter;
  CTL_GET_ZT_SERIALIZED_DATA request;
  ZT_TRY(request.m_path.Assign(&name));
  request.m_type = kSettingsIpsPolicy;
  return Request<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(request, reply);
}

Status TZtMainDriver::RequestTyped(const void* in, const ZtStructRegBase* in_type, void* out,
                                   const ZtStructRegBase* out_type, bool force_local) {
  internal::CriticalSection::Scoped hold(m_ChannelLock);
  const WipedOnExit wiped(m_RequestBuffer, m_ResponseBuffer);
  // A reply that could never be read is refused before the request reaches the driver.
  if (out != nullptr && out_type == nullptr) return kStatusBadData;
  ResetBuffer(m_RequestBuffer);
  ZT_TRY(TypeRegistry::SerializeType(in_type, in, &m_RequestBuffer));

  const Status exchanged = Execute(force_local);
  if (out == nullptr) return exchanged;
  // A failed exchange leaves no reply worth reading: the reply record stays as it was.
  if (exchanged.failed()) return exchanged;
  // A reply that cannot be read fails the request, even under an informational status.
  ZT_TRY(TypeRegistry::DeserializeType(out_type, out, &m_ResponseBuffer));
  return exchanged;
}

}  // namespace zt
