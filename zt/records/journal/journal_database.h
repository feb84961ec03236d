// Journal database parameters: the connection to the database of the security server's
// journals and the database's filling.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/secret_string.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The journal database connection. The password is a secret: it shows in no text form and
// its old text is wiped whole whenever it is replaced, emptied or released.
struct TSSJournalDBConnectParams {
  BOOL IsDB = 0;
  ZTUString Server;
  DWORD Port = 0;
  ZTUString DBName;
  ZTUString User;
  ZtSecretString Password;

  TSSJournalDBConnectParams() = default;
  TSSJournalDBConnectParams(const TSSJournalDBConnectParams& other) noexcept { *this = other; }
  // Member by member in declaration order; a string that cannot be copied is left empty
  // and not reported.
  TSSJournalDBConnectParams& operator=(const TSSJournalDBConnectParams& other) noexcept;
};

// The filling of the journal database; the records fix no unit.
struct TSSJournalDBFilling {
  LONG Size = 0;
  LONG UnallocatedSpace = 0;
  LONG MaxSize = 0;
};

static_assert(sizeof(TSSJournalDBFilling) == 12 && offsetof(TSSJournalDBFilling, MaxSize) == 8);

ZT_RECORD_TYPE(TSSJournalDBConnectParams);
ZT_RECORD_TYPE(TSSJournalDBFilling);

// Registers this file's record types in declaration order.
void RegisterJournalDatabaseRecords(TypeRegistry& registry);

}  // namespace zt
