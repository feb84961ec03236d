// Writes given a pointer to a record, free and on the registry: none of them compiles, and the
// compiler names the mistake. Not part of the test program: the record_pointer_write_message
// test compiles it and reads what the compiler says.
#include "zt/records/policy.h"
#include "zt/zt.h"

namespace zt {

Status WritePointers(const TZtAccessSubject& record, TZtAccessSubject* changeable,
                     ZtBinaryArray* out) {
  Status s = Serialize(&record, out);
  if (s.ok()) s = Serialize(changeable, out);
  if (s.ok()) s = Registry().Serialize(&record, out);
  return s;
}

}  // namespace zt
