// Reads and resets of a const record, free and on the registry, and reads of a const or a
// volatile value on its own: none of them compiles, and the compiler names the reason. Not part of
// the test program: the const_record_message test compiles it and reads what the compiler says.
#include "zt/records/policy.h"
#include "zt/zt.h"

namespace zt {

Status ReadAndResetConst(const TZtAccessSubject& record, ZtBinaryArray* in) {
  const TypeRegistry& registry = Registry();
  Status s = Deserialize(&record, in);
  if (s.ok()) s = ResetToDefaults(&record);
  if (s.ok()) s = registry.Deserialize(&record, in);
  if (s.ok()) s = registry.ResetToDefaults(&record);
  return s;
}

Status ReadConstValues(const uint32_t& number, const TZtAccessSubject& record,
                       volatile uint32_t& shared, ZtBinaryArray* in) {
  Status s = ReadValue(in, number);
  if (s.ok()) s = ReadValue(Registry(), in, record);
  if (s.ok()) s = ReadValue(in, shared);
  return s;
}

}  // namespace zt
