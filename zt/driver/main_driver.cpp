// The channel to the filter driver: the exchange with its paging, and typed requests.
#include "zt/driver/main_driver.h"

#include "zt/core/endian.h"
#include "zt/records/control/paging.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {
namespace {

// Zeroes every byte a buffer holds (a request or a reply may carry a secret) and empties it.
void WipeBuffer(ZtBinaryArray& buffer, bool release) noexcept {
  if (!buffer.IsAttached() && buffer.data() != nullptr) {
    WipeBytes(buffer.data(), buffer.capacity());
  }
  buffer.Reset(release);
}

// Wipes and empties a buffer; one that grew past the threshold gives its memory back.
void ResetBuffer(ZtBinaryArray& buffer) noexcept {
  WipeBuffer(buffer, buffer.capacity() > TZtMainDriver::kReleaseThreshold);
}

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
  m_hDevice = platform::CreateFileW(kDevicePath, platform::kGenericRead | platform::kGenericWrite,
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
    platform::CloseHandle(m_hDevice);
    m_hDevice = platform::kInvalidHandle;
  }
}

bool TZtMainDriver::IoControl(uint32_t code, const void* in, uint32_t in_length, void* out,
                              uint32_t out_length, uint32_t* returned) {
  if (m_hDevice == platform::kInvalidHandle) return false;
  if (m_bRemoteMode) code &= ~kLocalCodeBit;
  return platform::DeviceIoControl(m_hDevice, code, in, in_length, out, out_length, returned);
}

Status TZtMainDriver::Exchange(uint32_t code, ZtBinaryArray& request, ZtBinaryArray& response) {
  if (request.size() == 0) return kStatusInvalidParameter;
  // Whatever is sent must be able to come back, so a request is held to the reply's limit.
  if (request.size() > m_MessageLimit) return kStatusOverflow;
  const uint32_t reply_limit = m_MessageLimit + kBlobEnvelope;
  ResetBuffer(response);
  ZT_TRY(response.Grow(kReplyWindow));

  uint32_t n = 0;
  if (!IoControl(code, request.data(), request.size(), response.data(), kReplyWindow, &n)) {
    return kStatusInvalidParameter;
  }
  if (n < kTrailerSize || n > kReplyWindow) return kStatusInvalidParameter;
  const uint8_t* trailer = response.data() + n - kTrailerSize;
  uint32_t continuation = Load32LE(trailer);
  // A continued page fills its window: the next one is placed over its trailer.
  if (continuation != 0 && n != kReplyWindow) return kStatusBadData;
  // A failed first page does not stop the paging: the driver still hands out the rest.
  const Status first(Load32LE(trailer + 4));
  Status last = first;
  uint32_t reply_end = n - kTrailerSize;  // the end of the payloads joined so far

  while (true) {
    // Past the limit the reply is dropped, whether it ends here or names more pages.
    if (reply_end > reply_limit) {
      response.Reset(true);
      return kStatusOverflow;
    }
    if (continuation == 0) break;
    WipeBuffer(request, false);  // the first request may carry a secret
    CTL_GET_NEXT_SERIALIZE_DATA next;
    next.TransactionID = continuation;
    ZT_TRY(SerializeByName(&next, &request, RecordTraits<CTL_GET_NEXT_SERIALIZE_DATA>::kName));

    // The next window starts over the previous trailer, so the payloads join without a gap.
    // The buffer stays within 32 bits: reply_end is at most the limit and the envelope, and
    // the limit leaves room for one more window (kMaxMessageLimit).
    const uint32_t size = response.size();
    response.SetCursor(size < kTrailerSize ? size : size - kTrailerSize);
    ZT_TRY(response.Grow(kContinuationGrowth));
    uint8_t* window = response.data() + response.cursor();
    const uint32_t window_length = response.size() - response.cursor();

    if (!IoControl(code, request.data(), request.size(), window, window_length, &n)) {
      return kStatusInvalidParameter;
    }
    if (n < kTrailerSize || n > window_length) return kStatusInvalidParameter;
    trailer = window + n - kTrailerSize;
    reply_end = response.cursor() + n - kTrailerSize;
    continuation = Load32LE(trailer);
    last = Status(Load32LE(trailer + 4));
    if (last.failed()) return last;
    if (continuation != 0 && n != window_length) return kStatusBadData;
  }

  response.SetSize(reply_end);
  response.SetCursor(0);
  // A failed first page stays failed whatever the last page says.
  if (first.failed()) return first;
  return last.code() != kStatusOk ? last : first;
}

Status TZtMainDriver::Execute(bool force_local) {
  platform::CriticalSection::Scoped hold(m_ChannelLock);
  const bool remote = m_bRemoteMode;
  if (force_local) m_bRemoteMode = false;
  const Status result = Exchange(kControlCode, m_RequestBuffer, m_ResponseBuffer);
  m_bRemoteMode = remote;
  return result;
}

bool TZtMainDriver::RemoteMode() noexcept {
  platform::CriticalSection::Scoped hold(m_ChannelLock);
  return m_bRemoteMode;
}

void TZtMainDriver::SetRemoteMode(bool on) noexcept {
  platform::CriticalSection::Scoped hold(m_ChannelLock);
  m_bRemoteMode = on;
}

uint32_t TZtMainDriver::MessageLimit() noexcept {
  platform::CriticalSection::Scoped hold(m_ChannelLock);
  return m_MessageLimit;
}

void TZtMainDriver::SetMessageLimit(uint32_t bytes) noexcept {
  platform::CriticalSection::Scoped hold(m_ChannelLock);
  m_MessageLimit = bytes < kMaxMessageLimit ? bytes : kMaxMessageLimit;
}

Status TZtMainDriver::GetSerializedData(const ZTUString& name, CTL_ZT_SERIALIZED_DATA* reply) {
  CTL_GET_ZT_SERIALIZED_DATA request;
  ZT_TRY(request.m_path.Assign(&name));
  request.m_type = kSettingsIpsPolicy;
  return Request<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(request, reply);
}

Status TZtMainDriver::RequestByName(const void* in, const char* in_name, void* out,
                                    const char* out_name, bool force_local) {
  platform::CriticalSection::Scoped hold(m_ChannelLock);
  const WipedOnExit wiped(m_RequestBuffer, m_ResponseBuffer);
  ResetBuffer(m_RequestBuffer);
  ZT_TRY(SerializeByName(in, &m_RequestBuffer, in_name));

  const Status exchanged = Execute(force_local);
  if (out == nullptr) return exchanged;
  // A failed exchange leaves no reply worth reading: the reply record stays as it was.
  if (exchanged.failed()) return exchanged;
  // A reply that cannot be read fails the request, even under an informational status.
  ZT_TRY(DeserializeByName(out, &m_ResponseBuffer, out_name));
  return exchanged;
}

}  // namespace zt
