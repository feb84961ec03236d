// Message texts of status codes, in Russian for the product's own codes, and the printable
// form of a status.
#pragma once

#include <cstdint>
#include <string>

#include "zt/core/status.h"
#include "zt/core/wide_string.h"

namespace zt {

// The message of a status code: the table's text, the system's message for a code the table
// lacks, or "Неизвестная ошибка Zemtar (XXXXXXXX)". Never fails. A system message longer than
// a text holds (ZTUString::kMaxAssignBytes / 2, 32,760 code units) keeps its first 32,760 units,
// or 32,759 where the last would split a surrogate pair. Any other text is whole: when memory
// runs out it comes back empty, never in part.
ZTUString StatusText(uint32_t code) noexcept;

// The printable form of a status, in UTF-8: "0x", the code in 8 upper-case hexadecimal
// digits, ": " and StatusText of the code without its closing line breaks. For instance
// "0x00000000: OK" or "0xC000000D: <the message>"; a code the table lacks shows the text
// StatusText gives it, a long system message in part as StatusText cuts it. When memory for
// the message runs out it comes back as the code alone ("0xC000000D"). Writes it into `out`;
// kStatusInvalidParameter (0xC000000D) for a null `out`, kStatusNoMemory (0xC0000017), `out`
// unchanged, when the std::string cannot grow (its allocation failure never leaves as an
// exception).
Status ToString(Status status, std::string* out) noexcept;
// The same form returned, for printing in one line; the empty text when the std::string
// cannot grow.
std::string ToString(Status status) noexcept;

// The system's message for a Windows error without its closing line break, or
// "Неизвестная ошибка Windows (XXXXXXXX)" when the system has none. A message longer than a
// text holds is cut as StatusText cuts it; when memory runs out the text comes back empty.
ZTUString WindowsErrorText(uint32_t error) noexcept;

// Name of an item of the software and hardware environment; "Ошибка типа" for an index that
// names none.
ZTUString IntegrityItemName(uint32_t index) noexcept;

}  // namespace zt
