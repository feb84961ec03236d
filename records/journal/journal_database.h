// Journal database parameters: the connection to the database of the security server's
// journals and the database's filling.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/secret_string.h"
#include "core/wide_string.h"
#include "platform/types.h"
#include "registry/record.h"

namespace zt {

class TypeRegistry;

// The journal database connection. Copies and destroys member by member: the password is
// a secret string, so whatever replaces, empties or releases it wipes its old text, and it
// never shows in a record's text.
struct TSSJournalDBConnectParams {
  BOOL IsDB = 0;
  ZTUString Server;
  DWORD Port = 0;
  ZTUString DBName;
  ZTUString User;
  ZtSecretString Password;
};

// The filling of the journal database; the records fix no unit.
struct TSSJournalDBFilling {
  LONG Size = 0;
  LONG UnallocatedSpace = 0;
  LONG MaxSize = 0;
};

static_assert(sizeof(ZtSecretString) == sizeof(ZTUString));
static_assert(sizeof(TSSJournalDBFilling) == 12 && offsetof(TSSJournalDBFilling, MaxSize) == 8);

ZT_RECORD_TYPE(TSSJournalDBConnectParams);
ZT_RECORD_TYPE(TSSJournalDBFilling);

// Registers this file's record types in declaration order.
void RegisterJournalDatabaseRecords(TypeRegistry& registry);

}  // namespace zt
