// Fresh GUIDs from libuuid, or from the generator a test installed.
#include "zt/platform/guid.h"

#include <uuid/uuid.h>

namespace zt::platform {
namespace {

// The 16 bytes of a UUID are its text form in order; a GUID holds its first three fields
// as native integers, so they are read big-endian to keep the same text form.
void UuidGenerate(GUID* out, void*) {
  uuid_t id;
  uuid_generate(id);
  out->Data1 = uint32_t{id[0]} << 24 | uint32_t{id[1]} << 16 | uint32_t{id[2]} << 8 | id[3];
  out->Data2 = static_cast<uint16_t>(id[4] << 8 | id[5]);
  out->Data3 = static_cast<uint16_t>(id[6] << 8 | id[7]);
  for (int i = 0; i < 8; ++i) out->Data4[i] = id[8 + i];
}

GuidSource& Current() {
  static GuidSource source = SystemGuidSource();
  return source;
}

}  // namespace

GuidSource SystemGuidSource() noexcept { return GuidSource{&UuidGenerate, nullptr}; }

GuidSource SetGuidSource(const GuidSource& source) noexcept {
  const GuidSource previous = Current();
  Current() = source;
  return previous;
}

GUID CreateGuid() noexcept {
  const GuidSource& source = Current();
  GUID id{};
  source.generate(&id, source.context);
  return id;
}

}  // namespace zt::platform
