// Journal database parameters: the connection's copy and member descriptions.
#include "zt/records/journal/journal_database.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies the connection parameters and describes and registers the two database records. The copy
// constructor also comes through here, onto default-initialised members, so both kinds of copy
// follow one path. Results of the string copies are dropped, so IsDB and Port can be set while a
// string is empty.
TSSJournalDBConnectParams& TSSJournalDBConnectParams::operator=(
    const TSSJournalDBConnectParams& other) noexcept {
  if (&other == this) return *this;
  IsDB = other.IsDB;
  Server.Assign(&other.Server).Ignore();
  Port = other.Port;
  DBName.Assign(&other.DBName).Ignore();
  User.Assign(&other.User).Ignore();
  Password.Assign(other.Password).Ignore();
  return *this;
}

}  // namespace zt

ZT_DESCRIBE(zt::TSSJournalDBConnectParams) {
  ZT_MEMBER(IsDB, "BOOL");
  ZT_MEMBER(Server, "ZTUString");
  ZT_MEMBER(Port, "DWORD");
  ZT_MEMBER(DBName, "ZTUString");
  ZT_MEMBER(User, "ZTUString");
  // Described under the plain string's type name although the field is a ZtSecretString.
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
