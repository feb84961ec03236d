// Mandatory access levels and marks, and the policy for clearing residual data.
#include "zt/records/policy/mandatory.h"

#include "zt/serializer/elements/instances.h"
#include "zt/serializer/members/builder.h"

// Sets up the pointer list of marks and describes the level, mark and clearing records for
// registration.
ZT_POINTER_LIST_INSTANCE(zt::TZtMandatMark, kDestroy, kMembers);

ZT_DESCRIBE(zt::TZtMandatLevelPlc) { ZT_MEMBER(name, "WCHAR"); }

// One entry covers all eight levels: 8 names of 64 two-byte characters, 1024 bytes.
ZT_DESCRIBE(zt::TZtMandatLevelsPolicy) { ZT_MEMBER(level, "TZtMandatLevelPlc"); }

ZT_DESCRIBE(zt::TZtMandatMark) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(name, "ZTUString");
}

ZT_DESCRIBE(zt::TZtMandatMarkSet) {
  ZT_MEMBER(marks, "ZtListZtNew<TZtMandatMark>");
  ZT_MEMBER(maxId, "DWORD");
}

ZT_DESCRIBE(zt::TZtClearingPolicy) {
  ZT_MEMBER(clSwap, "bool");
  ZT_MEMBER(clFiles, "bool");
  ZT_MEMBER(clOnlyConf, "bool");
  ZT_MEMBER(clTesting, "bool");
  // This default of 1 belongs to the registered description; a TZtClearingPolicy that is merely
  // constructed has a count of 0.
  ZT_MEMBER(clCount, "DWORD", 1);
  ZT_MEMBER(clEraseSequence, "DWORD", 0xFFC639AAu);
  ZT_MEMBER(bIsDelta, "bool");
}

namespace zt {

// The level comes before the policy that holds eight of them, and the mark before its set.
void RegisterMandatoryRecords(TypeRegistry& registry) {
  RegisterRecords<TZtMandatLevelPlc, TZtMandatLevelsPolicy, TZtMandatMark, TZtMandatMarkSet,
                  TZtClearingPolicy>(registry);
}

}  // namespace zt
