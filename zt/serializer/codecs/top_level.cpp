// The registry's entry points by name and by type: a top-level record written or read.
#include <cassert>
#include <cstdint>

#include "zt/core/binary_array.h"
#include "zt/core/status.h"
#include "zt/serializer/registry/serializer_access.h"
#include "zt/serializer/registry/type_registry.h"
#include "zt/serializer/registry/wire.h"

namespace zt {

using internal::CheckWireSize;
using internal::SetBufferSize;

namespace {

// Appends one top-level record of `type` (null when the name found none) after the content
// of `out`. Inlined into every entry point: the call by name is the serializer's hot path.
[[gnu::always_inline]] inline Status WriteTopLevel(const ZtStructRegBase* type, const void* record,
                                                   ZtBinaryArray* out) {
  if (type == nullptr) return kStatusBadData;
  // No record, or a type that cannot travel whole, is refused by WriteRecord and WritePlanned
  // before they write anything.
  if (out == nullptr) return type->WriteRecord(record, nullptr, nullptr);

  // Measure, make room once, then write after the existing content. A failure leaves the
  // buffer holding what it held, its cursor where it stood: WritePlanned sees to it itself.
  if (internal::SerializerAccess::PlansInUse()) return type->WritePlanned(record, out);
  const uint32_t n = out->size();
  uint32_t total = n;
  ZT_TRY(type->WriteRecord(record, nullptr, &total));
  ZT_TRY(CheckWireSize(total));
  // Always room to make: the measure counted the record's header at least, and a sum that
  // passed the check did not stop at the overflow.
  assert(total > n);
  return internal::WriteWhole(out, nullptr, [&]() -> Status {
    ZT_TRY(out->Grow(total - n));
    SetBufferSize(*out, n);  // the room stays; the record goes after the content
    out->SetCursor(n);
    return type->WriteRecord(record, out, nullptr);
  });
}

}  // namespace

Status TypeRegistry::SerializeByCharacters(const void* record, ZtBinaryArray* out,
                                           const char* type_name) const {
  return WriteTopLevel(FindTypeByCharacters(type_name), record, out);
}

Status TypeRegistry::DeserializeByCharacters(void* record, ZtBinaryArray* in,
                                             const char* type_name) const {
  return DeserializeType(FindTypeByCharacters(type_name), record, in);
}

Status TypeRegistry::SerializeType(const ZtStructRegBase* type, const void* record,
                                   ZtBinaryArray* out) {
  return WriteTopLevel(type, record, out);
}

Status TypeRegistry::DeserializeType(const ZtStructRegBase* type, void* record, ZtBinaryArray* in) {
  if (type == nullptr) return kStatusBadData;
  // No record, or one that cannot travel whole, is refused there before any of it is read.
  return type->ReadRecord(record, in);
}

}  // namespace zt
