// The status-code table: the rows behind the message text of every status code.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zt::internal {

enum class StatusRowKind : uint8_t {
  kText,          // the message is `text`
  kIntegrity,     // `text` + " (" + name of item `arg` + ")"
  kWindowsError,  // the system's message for Windows error `arg`
};

struct StatusRow {
  uint32_t code;
  StatusRowKind kind;
  uint16_t arg;
  std::u16string_view text;
};

// All rows, strictly ascending by code.
std::span<const StatusRow> StatusRows() noexcept;

// The row of `code`, or null when the table has none.
const StatusRow* FindStatusRow(uint32_t code) noexcept;

// Name of an item of the software and hardware environment whose integrity a status reports;
// an index without a name (0 to 3, 19 and above) gives the type-error text.
std::u16string_view IntegrityItemText(uint32_t index) noexcept;

}  // namespace zt::internal
