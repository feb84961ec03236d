// A program's own calls of the struct, member and value codec calls, and of a member kind's
// operations, that check nothing first: none of them compiles. On a record whose base is a
// placeholder, or that holds a type its registry lacks, they would write part of it, or read
// into it, where every call a program makes refuses it untouched. Not part of the test
// program: the unchecked_calls_message test compiles it and reads what the compiler says.
#include "zt/zt.h"

namespace zt {

Status CallUnchecked(const ZtStructRegBase& type, void* record, ZtArray<uint32_t>& words,
                     ZtBinaryArray* out) {
  const ZtMemberInfo& m = type.members()[0];
  Status s = type.WriteStruct(record, out, nullptr, 0);
  if (s.ok()) s = type.ReadStruct(record, out, 0);
  if (s.ok()) s = m.WriteMember(record, out, nullptr);
  if (s.ok()) s = m.ReadMember(record, out);
  if (s.ok()) s = ValueCodec<ZtArray<uint32_t>>::Write(type.registry(), out, nullptr, words);
  if (s.ok()) s = ValueCodec<ZtArray<uint32_t>>::Read(type.registry(), out, words);
  if (s.ok()) s = TZtMemberInfo<ZtArray<uint32_t>>::kOps.write(m, record, out, nullptr);
  return s;
}

}  // namespace zt
