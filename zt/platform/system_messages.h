// The system's message texts for status codes and Windows errors, behind a replaceable source.
#pragma once

#include <cstdint>
#include <string_view>

namespace zt::internal {

// A source of system message texts. Each lookup returns the text exactly as the system words it
// (system messages end with a line break), or an empty view when the system has none. A text
// stays readable while its source is installed.
struct MessageSource {
  // Message of a status code: the NT layer's message table first, then the system's.
  std::u16string_view (*status_message)(uint32_t status, void* context);
  // Message of a Windows error code from the system's message table.
  std::u16string_view (*error_message)(uint32_t error, void* context);
  void* context;
};

// The source of this platform: it knows no messages.
MessageSource DefaultMessageSource() noexcept;

// Installs a source and returns the one it replaces. Tests use it to supply system texts;
// nothing else changes it.
MessageSource SetMessageSource(const MessageSource& source) noexcept;

std::u16string_view SystemStatusMessage(uint32_t status) noexcept;
std::u16string_view SystemErrorMessage(uint32_t error) noexcept;

}  // namespace zt::internal
