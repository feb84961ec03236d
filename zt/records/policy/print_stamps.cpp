// Print stamps: one stamp and the stamp settings of the audit policy.
#include "zt/records/policy/print_stamps.h"

#include <cstddef>
#include <cstring>

#include "zt/serializer/elements/instances.h"
#include "zt/serializer/members/builder.h"

namespace zt {

namespace {

// The registered default of a wide-character field of a stamp: every character U+0020, no
// terminating zero. Written as bytes: a stamp may lie at any address.
template <size_t Offset, size_t Chars>
void FillBlanks(TZtStamp& s) {
  const char16_t blank = u' ';
  char* const field = reinterpret_cast<char*>(&s) + Offset;
  for (size_t i = 0; i < Chars; ++i) std::memcpy(field + 2 * i, &blank, 2);
}

void BlankFontName(TZtStamp& s) { FillBlanks<offsetof(TZtStamp, fontName), 32>(s); }
void BlankText(TZtStamp& s) { FillBlanks<offsetof(TZtStamp, stamp), 972>(s); }

}  // namespace

TZtStampInfo& TZtStampInfo::operator=(const TZtStampInfo& other) noexcept {
  if (&other == this) return *this;
  albumListOrient = other.albumListOrient;
  gostStamp = other.gostStamp;
  stampUseDescrAsUName = other.stampUseDescrAsUName;
  stampBackPageShtamp = other.stampBackPageShtamp;
  stampElements.CopyFrom(other.stampElements).Ignore();
  stampBackPage = other.stampBackPage;
  return *this;
}

}  // namespace zt

ZT_POINTER_LIST_INSTANCE(zt::TZtStamp, kFree, kBytes);

ZT_DESCRIBE(zt::TZtStamp) {
  ZT_MEMBER(flag, "DWORD");
  ZT_MEMBER(fontColor, "DWORD");
  ZT_MEMBER(fontHeight, "DWORD");
  ZT_MEMBER(fontStyle, "DWORD");
  ZT_MEMBER(fontName, "WCHAR", &zt::BlankFontName);
  ZT_MEMBER(stamp, "WCHAR", &zt::BlankText);
  ZT_MEMBER(rectLeft, "LONG");
  ZT_MEMBER(rectRight, "LONG");
  ZT_MEMBER(rectTop, "LONG");
  ZT_MEMBER(rectBottom, "LONG");
  ZT_MEMBER(angle, "INT");
}

ZT_DESCRIBE(zt::TZtStampInfo) {
  ZT_MEMBER(albumListOrient, "bool");
  ZT_MEMBER(gostStamp, "bool");
  ZT_MEMBER(stampUseDescrAsUName, "bool");
  ZT_MEMBER(stampBackPageShtamp, "bool");
  ZT_MEMBER(stampElements, "ZtListZtNew<TZtStamp>");
  ZT_MEMBER(stampBackPage, "TZtStamp");
}

namespace zt {

void RegisterPrintStampRecords(TypeRegistry& registry) {
  RegisterRecords<TZtStamp, TZtStampInfo>(registry);
}

}  // namespace zt
