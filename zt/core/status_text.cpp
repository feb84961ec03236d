// Message texts of status codes, built from the status table and the system's messages.
#include "zt/core/status_text.h"

#include <cassert>
#include <cstddef>
#include <string_view>

#include "zt/core/status_table.h"
#include "zt/platform/system_messages.h"
#include "zt/platform/text.h"

namespace zt {

using internal::FindStatusRow;
using internal::IntegrityItemText;
using internal::StatusRow;
using internal::StatusRowKind;

namespace {

constexpr std::u16string_view kUnknownProductError = u"Неизвестная ошибка Zemtar (";
constexpr std::u16string_view kUnknownWindowsError = u"Неизвестная ошибка Windows (";
constexpr std::u16string_view kLineBreak = u"\r\n";

uint32_t ByteLength(std::u16string_view text) { return static_cast<uint32_t>(text.size() * 2); }

// Assigns or appends `text`, true when done; a failed step leaves `out` empty.
bool Assign(ZTUString& out, std::u16string_view text) {
  return out.Assign(text.data(), ByteLength(text)).ok();
}
bool Append(ZTUString& out, std::u16string_view text) {
  return out.Append(text.data(), ByteLength(text)).ok();
}

// The longest start of a system message that a text holds, short of a surrogate pair the
// limit would split. Messages past the limit are cut rather than dropped: the start of a
// message says more than none.
std::u16string_view Fitting(std::u16string_view message) {
  constexpr size_t kMostUnits = ZTUString::kMaxAssignBytes / 2;
  if (message.size() <= kMostUnits) return message;
  size_t keep = kMostUnits;
  const auto high = [](char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; };
  const auto low = [](char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; };
  if (high(message[keep - 1]) && low(message[keep])) --keep;
  return message.substr(0, keep);
}

// Empties a text built in steps when a step failed: it is whole or empty, never a fragment
// that could read as a whole message (a prefix without its code, a closing parenthesis).
void WholeOrEmpty(ZTUString& text, bool whole) {
  if (!whole) text.Free();
}

ZTUString Unknown(std::u16string_view prefix, uint32_t code) {
  ZTUString text;
  WholeOrEmpty(text, Assign(text, prefix) && text.AppendHex(code).ok() && Append(text, u")"));
  return text;
}

}  // namespace

ZTUString StatusText(uint32_t code) noexcept {
  ZTUString text;
  if (const StatusRow* row = FindStatusRow(code)) {
    switch (row->kind) {
      case StatusRowKind::kText:
        Assign(text, row->text);
        return text;
      case StatusRowKind::kIntegrity:
        WholeOrEmpty(text, Assign(text, row->text) && Append(text, u" (") &&
                               Append(text, IntegrityItemText(row->arg)) && Append(text, u")"));
        return text;
      case StatusRowKind::kWindowsError:
        return WindowsErrorText(row->arg);
    }
  }
  // The system's text is taken as it comes, closing line break and insert markers included.
  const std::u16string_view system = internal::SystemStatusMessage(code);
  if (!system.empty()) {
    Assign(text, Fitting(system));
    return text;
  }
  return Unknown(kUnknownProductError, code);
}

Status ToString(Status status, std::string* out) noexcept {
  if (out == nullptr) return kStatusInvalidParameter;
  const ZTUString message = StatusText(status.code());
  std::u16string_view text(message.c_str(), message.size());
  while (text.ends_with(u'\n') || text.ends_with(u'\r')) text.remove_suffix(1);
  const auto units = static_cast<int32_t>(text.size());
  const int32_t bytes = internal::Utf16ToUtf8(text.data(), units, nullptr, 0);
  assert(bytes >= 0);           // no message is too long for the converter
  constexpr size_t kCode = 10;  // "0x" and 8 digits
  constexpr size_t kSeparator = 2;
  try {
    out->resize(units == 0 ? kCode : kCode + kSeparator + static_cast<size_t>(bytes));
  } catch (...) {
    return kStatusNoMemory;
  }
  char* p = out->data();
  *p++ = '0';
  *p++ = 'x';
  for (int shift = 28; shift >= 0; shift -= 4)
    *p++ = "0123456789ABCDEF"[(status.code() >> shift) & 0xF];
  if (units != 0) {
    *p++ = ':';
    *p++ = ' ';
    internal::Utf16ToUtf8(text.data(), units, p, bytes);
  }
  return kStatusOk;
}

std::string ToString(Status status) noexcept {
  std::string text;
  ToString(status, &text).Ignore();  // a failure leaves it empty
  return text;
}

ZTUString WindowsErrorText(uint32_t error) noexcept {
  std::u16string_view system = internal::SystemErrorMessage(error);
  if (system.ends_with(kLineBreak)) system.remove_suffix(kLineBreak.size());
  if (system.empty()) return Unknown(kUnknownWindowsError, error);
  ZTUString text;
  Assign(text, Fitting(system));
  return text;
}

ZTUString IntegrityItemName(uint32_t index) noexcept {
  ZTUString text;
  Assign(text, IntegrityItemText(index));
  return text;
}

}  // namespace zt
