// Construction of records whose construction defaults are their registered defaults.
#pragma once

#include "zt/serializer/registry/type_registry.h"

namespace zt {

// Gives `record` the registered defaults of its type, base parts included, as
// ResetToDefaults does. Called from the record's constructor, once RecordTraits<T> is
// declared, e.g.
//   TSSEventListItem::TSSEventListItem() noexcept { ApplyRegisteredDefaults(this); }
// A registry that does not hold T, holds another C++ type under its name, or where T cannot
// travel whole (ZtStructRegBase::CheckCarried: a base placeholder, a reached type neither
// registered nor its bytes) leaves the record as its members' initialisers made it.
template <RegisteredRecord T>
void ApplyRegisteredDefaults(T* record, const TypeRegistry& registry = Registry()) noexcept {
  // A constructor cannot report: an array or a list building the record sees a refused
  // request itself.
  registry.ResetToDefaults(record).Ignore();
}

}  // namespace zt
