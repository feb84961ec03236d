// Installation data and the unit options of a virtualisation infrastructure.
#include "zt/records/policy/install_data.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies the unit options and describes both record types for registration, with the key fields
// marked by ZT_SECRET_FIELD. Assigning an object to itself returns at once.
ZtViUnitOptions& ZtViUnitOptions::operator=(const ZtViUnitOptions& source) noexcept {
  if (&source == this) return *this;
  // The result of this copy is dropped, so a target can end up with an empty name beside the
  // source's key and role; a caller that needs the name must check it.
  ssName.Assign(&source.ssName).Ignore();
  ssGeneratedKey = source.ssGeneratedKey;
  unitRole = source.unitRole;
  return *this;
}

}  // namespace zt

ZT_DESCRIBE(zt::ZtInstallData) {
  ZT_MEMBER(ztVersion, "DWORD");
  ZT_MEMBER(superAdminName, "WCHAR");
  ZT_MEMBER(secServer, "WCHAR");
  ZT_SECRET_FIELD(secServKey, "WCHAR");
  ZT_MEMBER(confFile, "WCHAR");
  ZT_MEMBER(ztDefaultCfgMode, "BYTE");
}

ZT_DESCRIBE(zt::ZtViUnitOptions) {
  ZT_MEMBER(unitRole, "DWORD");
  ZT_MEMBER(ssName, "ZTUString");
  ZT_SECRET_FIELD(ssGeneratedKey, "TZtKey");
}

namespace zt {

void RegisterInstallDataRecords(TypeRegistry& registry) {
  RegisterRecords<ZtInstallData, ZtViUnitOptions>(registry);
}

}  // namespace zt
