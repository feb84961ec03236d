// The member text form: entries "(:name value)" for members that differ from a reference.
#pragma once

#include <cstdint>

namespace zt {

class ZTUString;

// Appends the entry of one value to `text` when it differs from `reference`; returns 0 when
// equal (or when there is no value), else -1 or 1 by the first differing unit. A string's
// value stands between double quotes, a backslash before each quote and backslash in it.
// A string is compared and quoted up to its first zero code unit: "ab\0cd" and "ab\0XY" are
// equal here. The entry's name is `name` with '_' as '-', cut at 256 characters.
// An entry the text cannot take (it would pass ZTUString::kMaxAppendBytes, or memory runs
// out) is left out whole and the text keeps what it held, as with no text at all;
// ZtMemberInfo::DiffMember returns why.
int DiffValue(ZTUString* text, const char* name, const uint32_t* reference, const uint32_t* value);
int DiffValue(ZTUString* text, const char* name, const int64_t* reference, const int64_t* value);
int DiffValue(ZTUString* text, const char* name, const ZTUString* reference,
              const ZTUString* value);

}  // namespace zt
