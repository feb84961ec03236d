// Access subjects, account identities, hardware and session identifiers.
#include "zt/records/policy/identity.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "zt/platform/text.h"
#include "zt/serializer/members/builder.h"

namespace zt {

bool TZtAccessSubject::operator==(const TZtAccessSubject& other) const noexcept {
  if (subjPref.type != other.subjPref.type || subjPref.size != other.subjPref.size) return false;
  // A size beyond the buffer reads no further than the buffer.
  const uint32_t size = std::min<uint32_t>(subjPref.size, kBufferSize);
  if (size == 0) return true;
  switch (subjPref.type) {
    case 1: {
      // The buffer lies at an odd offset: compare aligned copies of the texts.
      char16_t a[kBufferSize / 2];
      char16_t b[kBufferSize / 2];
      const uint32_t units = size / 2;
      std::memcpy(a, buffer, units * 2);
      std::memcpy(b, other.buffer, units * 2);
      return internal::CompareIgnoreCase(a, units, b, units) == 0;
    }
    case 2:
    case 3:
      return std::memcmp(buffer, other.buffer, size) == 0;
    default:
      return false;
  }
}

TZtHwId& TZtHwId::operator=(const TZtHwId& other) noexcept {
  std::memcpy(theBinaryHwId, other.theBinaryHwId, sizeof(theBinaryHwId));
  // Up to and including the first zero within 31 characters; zeros after it; the 32nd
  // character is never written. Characters move as bytes: the fields lie unaligned.
  uint32_t i = 0;
  for (; i < kCarrierChars - 1; ++i) {
    char16_t c;
    std::memcpy(&c, &other.theCarrierType[i], 2);
    std::memcpy(&theCarrierType[i], &c, 2);
    if (c == 0) break;
  }
  for (; i < kCarrierChars - 1; ++i) std::memset(&theCarrierType[i], 0, 2);
  dwHwIdLen = other.dwHwIdLen;
  return *this;
}

void AssignTerminated(TZtHwId& target, const TZtHwId& source) noexcept {
  target = source;
  // As bytes: the identifier lies unaligned inside packed records.
  constexpr size_t kLast = offsetof(TZtHwId, theCarrierType) + 2 * (TZtHwId::kCarrierChars - 1);
  std::memset(reinterpret_cast<uint8_t*>(&target) + kLast, 0, 2);
}

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::TZtAccessSubject);
ZT_POINTER_LIST_INSTANCE(zt::TZtAccessSubject, kFree, kBytes);

ZT_DESCRIBE(zt::TZtAccessSubjPref) {
  ZT_MEMBER(type, "BYTE");
  ZT_MEMBER(priority, "BYTE", 4);
  ZT_MEMBER(size, "BYTE");
}

ZT_DESCRIBE(zt::TZtAccessSubject) {
  ZT_MEMBER(subjPref, "TZtAccessSubjPref");
  ZT_MEMBER(buffer, "BYTE");
}

ZT_DESCRIBE(zt::TZtDefaultLuidInfo) {
  ZT_MEMBER(luid, "LUID");
  ZT_MEMBER(name, "ZTUString");
}

ZT_DESCRIBE(zt::TZtAccountIdentificator) {
  ZT_MEMBER(name, "WCHAR");
  ZT_MEMBER(domain, "WCHAR");
}

ZT_DESCRIBE(zt::ZtAccountInfoFlag) {
  ZT_MEMBER(locked, "bool");
  ZT_MEMBER(allowSkipIntegrity, "bool");
  ZT_MEMBER(superAdm, "bool");
  ZT_MEMBER(secServer, "bool");
  ZT_MEMBER(anonymous, "bool");
  ZT_MEMBER(domainUser, "bool");
  ZT_MEMBER(maskUser, "bool");
  ZT_MEMBER(pwdValid, "bool");
  ZT_MEMBER(loopBackUser, "bool");
  ZT_MEMBER(serviceUser, "bool");
  ZT_MEMBER(mustChangePw, "bool");
  ZT_MEMBER(cantChangePw, "bool");
  ZT_MEMBER(unlimitedPw, "bool");
  ZT_MEMBER(exclusion, "bool");
  ZT_MEMBER(noSync, "bool");
  ZT_MEMBER(bIsDelta, "bool");
}

ZT_DESCRIBE(zt::TZtHwId) {
  ZT_MEMBER(theBinaryHwId, "BYTE");
  ZT_MEMBER(theCarrierType, "wchar_t");
  ZT_MEMBER(dwHwIdLen, "DWORD");
}

// The identifier's default goes through the bounded copy: the 32nd carrier-type character
// keeps its value.
ZT_DESCRIBE(zt::TZtHwUserId) { ZT_MEMBER(hwid, "TZtHwId"); }

ZT_DESCRIBE(zt::TZtSessionID) {
  ZT_MEMBER(luid1, "LUID");
  ZT_MEMBER(luid2, "LUID");
}

namespace zt {

void RegisterIdentityRecords(TypeRegistry& registry) {
  RegisterRecords<TZtAccessSubjPref, TZtAccessSubject, TZtDefaultLuidInfo, TZtAccountIdentificator,
                  ZtAccountInfoFlag, TZtHwId, TZtHwUserId, TZtSessionID>(registry);
}

}  // namespace zt
