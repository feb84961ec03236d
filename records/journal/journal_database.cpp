// Journal database parameters: member descriptions.
#include "records/journal/journal_database.h"

#include "registry/builder.h"

// The password's default empties it through its own assignment, which wipes the old text.
ZT_DESCRIBE(zt::TSSJournalDBConnectParams) {
  ZT_MEMBER(IsDB, "BOOL");
  ZT_MEMBER(Server, "ZTUString");
  ZT_MEMBER(Port, "DWORD");
  ZT_MEMBER(DBName, "ZTUString");
  ZT_MEMBER(User, "ZTUString");
  ZT_MEMBER(Password, "ZTUString");
}

ZT_DESCRIBE(zt::TSSJournalDBFilling) {
  ZT_MEMBER(Size, "LONG");
  ZT_MEMBER(UnallocatedSpace, "LONG");
  ZT_MEMBER(MaxSize, "LONG");
}

namespace zt {

void RegisterJournalDatabaseRecords(TypeRegistry& registry) {
  RegisterRecords<TSSJournalDBConnectParams, TSSJournalDBFilling>(registry);
}

}  // namespace zt
