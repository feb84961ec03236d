// Construction of records whose construction defaults are their registered defaults.
#pragma once

#include "zt/serializer/registry/type_registry.h"

namespace zt {

// Gives `record` the registered defaults of the type named `type_name`: the type's members
// are read with no stream, base parts included. Called from the record's constructor, e.g.
//   TSSEventListItem() noexcept { ApplyRegisteredDefaults(this, "TSSEventListItem"); }
// No name, or a name the registry does not know, leaves the record as its members'
// initialisers made it.
void ApplyRegisteredDefaults(void* record, const char* type_name,
                             const TypeRegistry& registry = Registry()) noexcept;

}  // namespace zt
