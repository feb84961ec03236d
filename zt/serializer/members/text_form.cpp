// The member text form and the descriptors of the members that have one.
#include "zt/serializer/members/text_form.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <type_traits>
#include <utility>

#include "zt/core/wide_string.h"
#include "zt/serializer/codecs/all_codecs.h"
#include "zt/serializer/members/member_ops.h"

namespace zt {
namespace {

int CompareBytes(const void* a, const void* b, size_t n) {
  const int c = std::memcmp(a, b, n);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareText(const ZTUString& a, const ZTUString& b) {
  const char16_t* x = a.c_str();
  const char16_t* y = b.c_str();
  for (;; ++x, ++y) {
    if (*x != *y) return *x < *y ? -1 : 1;
    if (*x == 0) return 0;
  }
}

// The entry's name for the member `name`: "max_count" becomes "max-count"; a name is cut at
// 256 characters.
Status EntryName(const char* name, ZTUString* label) {
  char text[256];
  size_t n = 0;
  for (; name[n] != 0 && n < sizeof(text); ++n) text[n] = name[n] == '_' ? '-' : name[n];
  return label->AssignAnsi(text, static_cast<uint32_t>(n));
}

// The text of `value` for the inside of an entry's quotes: a backslash goes before every
// quote and backslash in it, so that no value ends its quotes early and reads as entries of
// its own. A value holding neither is its own text; any other is copied into `escaped`.
// kStatusStringTooLong (0xE0000303) when the text would be longer than any entry may be,
// kStatusNoMemory (0xC0000017) when the copy could not be made.
Status QuotedText(const ZTUString& value, ZTUString* escaped, std::u16string_view* quoted) {
  const std::u16string_view v(value.c_str());
  const auto special = [](char16_t c) { return c == u'"' || c == u'\\'; };
  const auto count = static_cast<uint32_t>(std::count_if(v.begin(), v.end(), special));
  if (count == 0) {
    *quoted = v;
    return kStatusOk;
  }
  if (2 * (v.size() + count) > ZTUString::kMaxAppendBytes) return kStatusStringTooLong;
  ZT_TRY(escaped->EnsureCapacity(static_cast<uint32_t>(v.size()) + count));
  size_t run = 0;  // where the text not yet copied starts
  for (size_t i = 0;; ++i) {
    if (i < v.size() && !special(v[i])) continue;
    const auto bytes = static_cast<uint32_t>(2 * (i - run));
    ZT_TRY(escaped->Append(v.data() + run, bytes));
    if (i == v.size()) break;
    ZT_TRY(escaped->Append(u"\\", 2));
    run = i;
  }
  *quoted = std::u16string_view(escaped->c_str(), escaped->size());
  return kStatusOk;
}

// Appends the entry "(:<name> <value>)" of the member `name` to `text`, a blank before it
// unless the text is empty or ends with "(", its value the `value` parts in order (which may
// lie in the text itself). All of it or nothing: a failure is returned with the text as it
// was, kStatusStringTooLong (0xE0000303) when the text would pass what an append may reach
// (ZTUString::kMaxAppendBytes), kStatusNoMemory (0xC0000017) without memory.
Status AppendEntry(ZTUString* text, const char* name,
                   std::initializer_list<std::u16string_view> value) {
  ZTUString label;
  ZT_TRY(EntryName(name, &label));
  const uint32_t n = text->size();
  const bool blank = n != 0 && text->c_str()[n - 1] != u'(';
  uint64_t units = 2 + label.size() + 1 + 1;  // "(:", the name, " " and ")"
  for (const std::u16string_view part : value) units += part.size();
  if (text->length() + 2 * (units + (blank ? 1 : 0)) > ZTUString::kMaxAppendBytes) {
    return kStatusStringTooLong;
  }
  // The entry is made apart, then copied into room made beforehand: with the room there and
  // the length within the limit, no append below can fail.
  const auto append = [](ZTUString* to, std::u16string_view part) {
    if (part.empty()) return;
    const Status appended = to->Append(part.data(), static_cast<uint32_t>(2 * part.size()));
    assert(appended.ok());
    static_cast<void>(appended);
  };
  ZTUString entry;
  ZT_TRY(entry.EnsureCapacity(static_cast<uint32_t>(units)));
  append(&entry, u"(:");
  append(&entry, std::u16string_view(label.c_str(), label.size()));
  append(&entry, u" ");
  for (const std::u16string_view part : value) append(&entry, part);
  append(&entry, u")");
  ZT_TRY(text->EnsureCapacity(static_cast<uint32_t>(units) + (blank ? 1 : 0)));
  if (blank) append(text, u" ");
  append(text, std::u16string_view(entry.c_str(), entry.size()));
  return kStatusOk;
}

// The decimal text of `value` in `digits`, a '-' before a negative one.
std::u16string_view DecimalText(int64_t value, char16_t (&digits)[21]) {
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  size_t at = sizeof(digits) / sizeof(digits[0]);
  do {
    digits[--at] = static_cast<char16_t>(u'0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (value < 0) digits[--at] = u'-';
  return std::u16string_view(digits + at, sizeof(digits) / sizeof(digits[0]) - at);
}

// The comparison of `value` with `reference` in `*result` (0 when equal or there is no value,
// else -1 or 1 by the first differing byte), and the entry of a differing value appended to
// `text`: kStatusInvalidParameter (0xC000000D) when there is no text, else AppendEntry's
// failures.
template <class T>
Status DiffScalar(ZTUString* text, const char* name, const T* reference, const T* value,
                  int* result) {
  *result = 0;
  if (value == nullptr) return kStatusOk;
  *result = reference == nullptr ? 1 : CompareBytes(reference, value, sizeof(T));
  if (*result == 0) return kStatusOk;
  if (text == nullptr) return kStatusInvalidParameter;
  // An unsigned long's entry shows its value as a signed one.
  int64_t shown;
  if constexpr (sizeof(T) == 4) {
    shown = static_cast<int32_t>(*value);
  } else {
    shown = static_cast<int64_t>(*value);
  }
  char16_t digits[21];
  return AppendEntry(text, name, {DecimalText(shown, digits)});
}

// The same for a string, its value between double quotes.
Status DiffText(ZTUString* text, const char* name, const ZTUString* reference,
                const ZTUString* value, int* result) {
  *result = 0;
  if (value == nullptr) return kStatusOk;
  *result = reference == nullptr ? 1 : CompareText(*reference, *value);
  if (*result == 0) return kStatusOk;
  if (text == nullptr) return kStatusInvalidParameter;
  ZTUString escaped;
  std::u16string_view quoted;
  ZT_TRY(QuotedText(*value, &escaped, &quoted));
  return AppendEntry(text, name, {u"\"", quoted, u"\""});
}

// Decimal text in the manner of the C library: blanks, a sign, digits; clamped to T.
template <class T>
T ParseDecimal(const char* text) {
  const long long v = std::strtoll(text, nullptr, 10);
  if constexpr (sizeof(T) == 4) {
    if (v > INT32_MAX) return static_cast<T>(INT32_MAX);
    if (v < INT32_MIN) return static_cast<T>(static_cast<uint32_t>(INT32_MIN));
    return static_cast<T>(static_cast<int32_t>(v));
  } else {
    return static_cast<T>(v);
  }
}

template <class T>
Status ScalarFromText(const ZtMemberInfo& m, void* record, const char* text,
                      const ZtStructRegBase** nested) {
  if (nested != nullptr) *nested = nullptr;
  const T value = ParseDecimal<T>(text);
  std::memcpy(static_cast<void*>(m.In<T>(record)), &value, sizeof(T));  // may lie unaligned
  return kStatusOk;
}

// The text is converted apart and the member takes it whole: a text past the string's limit
// (kStatusStringTooLong, 0xE0000303) or memory running out (kStatusNoMemory, 0xC0000017) is
// returned with the member as it was.
Status StringFromText(const ZtMemberInfo& m, void* record, const char* text,
                      const ZtStructRegBase** nested) {
  if (nested != nullptr) *nested = nullptr;
  ZTUString value;
  ZT_TRY(value.AssignUtf8(text));
  *m.In<ZTUString>(record) = std::move(value);
  return kStatusOk;
}

// A scalar member may lie unaligned: it is compared through a copy.
template <class T>
Status DiffMemberOf(const ZtMemberInfo& m, ZTUString* text, const void* a, const void* b,
                    const ZtStructRegBase** nested) {
  if (nested != nullptr) *nested = nullptr;
  int result;
  if constexpr (std::is_same_v<T, ZTUString>) {
    return DiffText(text, m.name(), a != nullptr ? m.In<T>(a) : nullptr,
                    b != nullptr ? m.In<T>(b) : nullptr, &result);
  } else {
    T reference{}, value{};
    if (a != nullptr) std::memcpy(&reference, m.In<T>(a), sizeof(T));
    if (b != nullptr) std::memcpy(&value, m.In<T>(b), sizeof(T));
    return DiffScalar(text, m.name(), a != nullptr ? &reference : nullptr,
                      b != nullptr ? &value : nullptr, &result);
  }
}

// A ZtArray<unsigned long> member accepts any text and leaves the member as it is.
Status AcceptText(const ZtMemberInfo&, void*, const char*, const ZtStructRegBase** nested) {
  if (nested != nullptr) *nested = nullptr;
  return kStatusOk;
}

}  // namespace

int DiffValue(ZTUString* text, const char* name, const uint32_t* reference, const uint32_t* value) {
  int result;
  DiffScalar(text, name, reference, value, &result).Ignore();  // the text keeps what it held
  return result;
}

int DiffValue(ZTUString* text, const char* name, const int64_t* reference, const int64_t* value) {
  int result;
  DiffScalar(text, name, reference, value, &result).Ignore();  // the text keeps what it held
  return result;
}

int DiffValue(ZTUString* text, const char* name, const ZTUString* reference,
              const ZTUString* value) {
  int result;
  DiffText(text, name, reference, value, &result).Ignore();  // the text keeps what it held
  return result;
}

namespace internal {

Status NoMemberFromText(const ZtMemberInfo&, void*, const char*, const ZtStructRegBase** nested) {
  if (nested != nullptr) *nested = nullptr;
  return kStatusNotSupported;
}

Status NoDiffMember(const ZtMemberInfo&, ZTUString*, const void*, const void*,
                    const ZtStructRegBase** nested) {
  if (nested != nullptr) *nested = nullptr;
  return kStatusOk;
}

Status UnsupportedDiffMember(const ZtMemberInfo&, ZTUString*, const void*, const void*,
                             const ZtStructRegBase** nested) {
  if (nested != nullptr) *nested = nullptr;
  return kStatusNotSupported;
}

const MemberOps kUnsignedLongMemberOps{&WriteMemberEntry<uint32_t>, &ReadMemberEntry<uint32_t>,
                                       &ScalarFromText<uint32_t>, &DiffMemberOf<uint32_t>,
                                       ReachedRecordInfo{}};
const MemberOps kInt64MemberOps{&WriteMemberEntry<int64_t>, &ReadMemberEntry<int64_t>,
                                &ScalarFromText<int64_t>, &DiffMemberOf<int64_t>,
                                ReachedRecordInfo{}};
const MemberOps kUnsignedLongArrayMemberOps{&WriteMemberEntry<ZtArray<uint32_t>>,
                                            &ReadMemberEntry<ZtArray<uint32_t>>, &AcceptText,
                                            &NoDiffMember, ReachedRecordInfo{}};
const MemberOps kStringMemberOps{&WriteMemberEntry<ZTUString>, &ReadMemberEntry<ZTUString>,
                                 &StringFromText, &DiffMemberOf<ZTUString>, ReachedRecordInfo{}};

}  // namespace internal

}  // namespace zt
