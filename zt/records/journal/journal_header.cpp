// The common header of journal records.
#include "zt/records/journal/journal_header.h"

#include "zt/serializer/members/builder.h"

// Describes the header's six members in declaration order; the reference count of the
// ZtJournalRecord around it is never sent, so it has no entry.
ZT_DESCRIBE(zt::TZTJournalCmnSerial) {
  ZT_MEMBER(recID, "__int64");
  ZT_MEMBER(dateTime, "TZtLockDateTime");
  ZT_MEMBER(mandatLevel, "DWORD");
  ZT_MEMBER(mandatMark, "DWORD");
  ZT_MEMBER(result, "NTSTATUS");
  ZT_MEMBER(clientName, "ZTUString");
}

namespace zt {

void RegisterJournalHeaderRecords(TypeRegistry& registry) {
  RegisterRecords<TZTJournalCmnSerial>(registry);
}

}  // namespace zt
