// Message texts of status codes, in Russian for the product's own codes.
#pragma once

#include <cstdint>

#include "zt/core/wide_string.h"

namespace zt {

// The message of a status code: the table's text, the system's message for a code the table
// lacks, or "Неизвестная ошибка Zemtar (XXXXXXXX)". Never fails; when memory runs out the text
// comes back shorter or empty.
ZTUString StatusText(uint32_t code) noexcept;

// The system's message for a Windows error without its closing line break, or
// "Неизвестная ошибка Windows (XXXXXXXX)" when the system has none.
ZTUString WindowsErrorText(uint32_t error) noexcept;

// Name of an item of the software and hardware environment; "Ошибка типа" for an index that
// names none.
ZTUString IntegrityItemName(uint32_t index) noexcept;

}  // namespace zt
