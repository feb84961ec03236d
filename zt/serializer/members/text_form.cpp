// The member text form and the descriptors of the members that have one.
#include "zt/serializer/members/text_form.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <type_traits>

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

// "max_count" becomes "max-count".
ZTUString EntryName(const char* name) {
  char label[256];
  size_t n = 0;
  for (; name[n] != 0 && n < sizeof(label); ++n) label[n] = name[n] == '_' ? '-' : name[n];
  ZTUString wide;
  wide.AssignAnsi(label, static_cast<uint32_t>(n)).Ignore();
  return wide;
}

// The text of `value` for the inside of an entry's quotes: a backslash goes before every
// quote and backslash in it, so that no value ends its quotes early and reads as entries of
// its own. A value holding neither is its own text; any other is copied into `escaped`.
// Null when the copy could not be made.
const char16_t* QuotedText(const ZTUString& value, ZTUString* escaped) {
  const std::u16string_view v(value.c_str());
  const auto special = [](char16_t c) { return c == u'"' || c == u'\\'; };
  const auto count = static_cast<uint32_t>(std::count_if(v.begin(), v.end(), special));
  if (count == 0) return value.c_str();
  if (escaped->EnsureCapacity(static_cast<uint32_t>(v.size()) + count).failed()) return nullptr;
  size_t run = 0;  // where the text not yet copied starts
  for (size_t i = 0;; ++i) {
    if (i < v.size() && !special(v[i])) continue;
    const auto bytes = static_cast<uint32_t>(2 * (i - run));
    if (escaped->Append(v.data() + run, bytes).failed()) return nullptr;
    if (i == v.size()) break;
    if (escaped->Append(u"\\", 2).failed()) return nullptr;
    run = i;
  }
  return escaped->c_str();
}

void AppendEntry(ZTUString* text, const ZTUString& entry) {
  const uint32_t n = text->size();
  if (n != 0 && text->c_str()[n - 1] != u'(' && text->EnsureCapacity(1).ok()) {
    text->Append(u" ", 2).Ignore();
  }
  text->Append(entry.c_str(), entry.length()).Ignore();
}

template <class T>
int DiffScalar(ZTUString* text, const char* name, const T* reference, const T* value,
               const char16_t* format) {
  if (value == nullptr) return 0;
  const int result = reference == nullptr ? 1 : CompareBytes(reference, value, sizeof(T));
  if (result == 0) return 0;
  const ZTUString label = EntryName(name);
  ZTUString entry;
  if constexpr (sizeof(T) == 4) {
    entry.Format(format, label.c_str(), static_cast<int32_t>(*value));
  } else {
    entry.Format(format, label.c_str(), static_cast<int64_t>(*value));
  }
  AppendEntry(text, entry);
  return result;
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

Status StringFromText(const ZtMemberInfo& m, void* record, const char* text,
                      const ZtStructRegBase** nested) {
  if (nested != nullptr) *nested = nullptr;
  m.In<ZTUString>(record)->AssignUtf8(text).Ignore();
  return kStatusOk;
}

// A scalar member may lie unaligned: it is compared through a copy.
template <class T>
Status DiffMemberOf(const ZtMemberInfo& m, ZTUString* text, const void* a, const void* b,
                    const ZtStructRegBase** nested) {
  if (nested != nullptr) *nested = nullptr;
  if constexpr (std::is_same_v<T, ZTUString>) {
    DiffValue(text, m.name(), a != nullptr ? m.In<T>(a) : nullptr,
              b != nullptr ? m.In<T>(b) : nullptr);
  } else {
    T reference{}, value{};
    if (a != nullptr) std::memcpy(&reference, m.In<T>(a), sizeof(T));
    if (b != nullptr) std::memcpy(&value, m.In<T>(b), sizeof(T));
    DiffValue(text, m.name(), a != nullptr ? &reference : nullptr, b != nullptr ? &value : nullptr);
  }
  return kStatusOk;
}

// A ZtArray<unsigned long> member accepts any text and leaves the member as it is.
Status AcceptText(const ZtMemberInfo&, void*, const char*, const ZtStructRegBase** nested) {
  if (nested != nullptr) *nested = nullptr;
  return kStatusOk;
}

}  // namespace

int DiffValue(ZTUString* text, const char* name, const uint32_t* reference, const uint32_t* value) {
  return DiffScalar(text, name, reference, value, u"(:%s %d)");
}

int DiffValue(ZTUString* text, const char* name, const int64_t* reference, const int64_t* value) {
  return DiffScalar(text, name, reference, value, u"(:%s %I64d)");
}

int DiffValue(ZTUString* text, const char* name, const ZTUString* reference,
              const ZTUString* value) {
  if (value == nullptr) return 0;
  const int result = reference == nullptr ? 1 : CompareText(*reference, *value);
  if (result == 0) return 0;
  const ZTUString label = EntryName(name);
  ZTUString escaped, entry;
  // Without memory for the escaped copy the entry stays empty, as when formatting fails.
  if (const char16_t* quoted = QuotedText(*value, &escaped)) {
    entry.Format(u"(:%s \"%s\")", label.c_str(), quoted);
  }
  AppendEntry(text, entry);
  return result;
}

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
                                       &ScalarFromText<uint32_t>, &DiffMemberOf<uint32_t>};
const MemberOps kInt64MemberOps{&WriteMemberEntry<int64_t>, &ReadMemberEntry<int64_t>,
                                &ScalarFromText<int64_t>, &DiffMemberOf<int64_t>};
const MemberOps kUnsignedLongArrayMemberOps{&WriteMemberEntry<ZtArray<uint32_t>>,
                                            &ReadMemberEntry<ZtArray<uint32_t>>, &AcceptText,
                                            &NoDiffMember};
const MemberOps kStringMemberOps{&WriteMemberEntry<ZTUString>, &ReadMemberEntry<ZTUString>,
                                 &StringFromText, &DiffMemberOf<ZTUString>};

}  // namespace zt
