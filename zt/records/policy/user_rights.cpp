// Computed user rights and the mandatory marks of an account.
#include "zt/records/policy/user_rights.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies a user's computed rights and describes them, and an account's marks, to the serializer.
// The assignment takes the leading switches as one block, then the access level and the mark list,
// then the trailing switches one by one. The copy constructor runs through it as well, so a member
// added to the struct needs a line here as well as in the description.
TZtComputedUserParams& TZtComputedUserParams::operator=(const TZtComputedUserParams& other) {
  // Also keeps memcpy from getting the same range as source and target, which it does not permit.
  if (&other == this) return *this;
  // The sixteen switches are consecutive single bytes from `computed` on.
  std::memcpy(&computed, &other.computed, 16);
  maxAccessLevel = other.maxAccessLevel;
  // A failed copy of the list is not reported, and the remaining switches are still taken from the
  // source.
  mandatMarks.CopyFrom(other.mandatMarks).Ignore();
  // These switches lie behind the access level and the mark list, outside the 16-byte block, so
  // each is assigned by itself.
  userCanPrint = other.userCanPrint;
  canSeePrintCopy = other.canSeePrintCopy;
  canSeeShadowFileCopy = other.canSeeShadowFileCopy;
  viewFWSettings = other.viewFWSettings;
  editFWSettings = other.editFWSettings;
  forcedShutdown = other.forcedShutdown;
  viewIPSSettings = other.viewIPSSettings;
  editIPSSettings = other.editIPSSettings;
  return *this;
}

}  // namespace zt

ZT_DESCRIBE(zt::TZtComputedUserParams) {
  ZT_MEMBER(computed, "bool");
  ZT_MEMBER(viewJournals, "bool");
  ZT_MEMBER(auditControl, "bool");
  ZT_MEMBER(editAccount, "bool");
  ZT_MEMBER(needTwoFactorAuth, "bool");
  ZT_MEMBER(discrControl, "bool");
  ZT_MEMBER(integrityControl, "bool");
  ZT_MEMBER(editPolices, "bool");
  ZT_MEMBER(viewParametrs, "bool");
  ZT_MEMBER(localLogon, "bool");
  ZT_MEMBER(remoteLogon, "bool");
  ZT_MEMBER(allowUninstall, "bool");
  ZT_MEMBER(noNeedLogonAudit, "bool");
  ZT_MEMBER(noNeedAccessAudit, "bool");
  ZT_MEMBER(thisIsAdmin, "bool");
  ZT_MEMBER(mandatControl, "bool");
  ZT_MEMBER(maxAccessLevel, "DWORD");
  ZT_MEMBER(mandatMarks, "ZtListZtNew<DWORD>");
  // The constructor sets this switch to 1, but no default is given here, so a reset by type name
  // leaves it off.
  ZT_MEMBER(userCanPrint, "bool");
  ZT_MEMBER(canSeePrintCopy, "bool");
  ZT_MEMBER(canSeeShadowFileCopy, "bool");
  ZT_MEMBER(viewFWSettings, "bool");
  ZT_MEMBER(editFWSettings, "bool");
  ZT_MEMBER(forcedShutdown, "bool");
  ZT_MEMBER(viewIPSSettings, "bool");
  ZT_MEMBER(editIPSSettings, "bool");
}

ZT_DESCRIBE(zt::ZtAccountMandatMarks) { ZT_MEMBER(marks, "ZtListZtNew<DWORD>"); }

namespace zt {

void RegisterUserRightsRecords(TypeRegistry& registry) {
  RegisterRecords<TZtComputedUserParams, ZtAccountMandatMarks>(registry);
}

}  // namespace zt
