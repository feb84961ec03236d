// Construction of records whose construction defaults are their registered defaults.
#include "zt/serializer/elements/record_defaults.h"

namespace zt {

void ApplyRegisteredDefaults(void* record, const char* type_name,
                             const TypeRegistry& registry) noexcept {
  // Reading with no stream only applies defaults; it fails only for an unknown name.
  registry.DeserializeByName(record, nullptr, type_name).Ignore();
}

}  // namespace zt
