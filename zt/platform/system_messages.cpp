// The system's message texts: none are known on this platform unless a source is installed.
#include "zt/platform/system_messages.h"

namespace zt::internal {
namespace {

std::u16string_view NoMessage(uint32_t, void*) { return {}; }

MessageSource& Current() {
  static MessageSource source = DefaultMessageSource();
  return source;
}

}  // namespace

MessageSource DefaultMessageSource() noexcept {
  return MessageSource{&NoMessage, &NoMessage, nullptr};
}

MessageSource SetMessageSource(const MessageSource& source) noexcept {
  MessageSource previous = Current();
  Current() = source;
  return previous;
}

std::u16string_view SystemStatusMessage(uint32_t status) noexcept {
  const MessageSource& source = Current();
  return source.status_message(status, source.context);
}

std::u16string_view SystemErrorMessage(uint32_t error) noexcept {
  const MessageSource& source = Current();
  return source.error_message(error, source.context);
}

}  // namespace zt::internal
