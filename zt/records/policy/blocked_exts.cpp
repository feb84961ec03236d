// Blocked file extensions and the switches of the deactivated mode.
#include "zt/records/policy/blocked_exts.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

// Empties the blocked-extension table and describes it, its entries, the per-group table and the
// deactivated-mode switches to the registry. Clear is also the whole body of the table's
// constructor, so a new table and a cleared one hold the same bytes.
void TZtBlockedExts::Clear() noexcept {
  count = 0;
  // Zeroes all 40 entries, 40 * 144 = 5760 bytes, and not only those in use: the table travels as
  // raw bytes, so old texts past the count would travel too.
  std::memset(static_cast<void*>(exts), 0, sizeof(exts));
}

}  // namespace zt

ZT_DESCRIBE(zt::TZtBlockExtRec) {
  ZT_MEMBER(ext, "WCHAR");
  ZT_MEMBER(descr, "WCHAR");
}

ZT_DESCRIBE(zt::TZtBlockedExts) {
  ZT_MEMBER(count, "DWORD");
  ZT_MEMBER(exts, "TZtBlockExtRec");
}

ZT_DESCRIBE(zt::ZtSyncGrpBlockedExt) {
  ZT_MEMBER(grpName, "ZTUString");
  ZT_MEMBER(blockedExt, "TZtBlockedExts");
  ZT_MEMBER(blockedextRedefined, "DWORD");
}

ZT_DESCRIBE(zt::TZtDeactivatedModeInfo) {
  ZT_MEMBER(deactivedModeOn, "bool");
  ZT_MEMBER(logonCtrlDisabled, "bool");
  ZT_MEMBER(fsControlDisabled, "bool");
  ZT_MEMBER(fsAuditOff, "bool");
  ZT_MEMBER(deviceCtrlDisabled, "bool");
  ZT_MEMBER(printCtrlDisabled, "bool");
  ZT_MEMBER(syncDisabled, "bool");
  ZT_MEMBER(clearingDisabled, "bool");
  ZT_MEMBER(crcCtrlDisabled, "bool");
  ZT_MEMBER(cpbCtrlDisabled, "bool");
  ZT_MEMBER(userRightsDisabled, "bool");
  ZT_MEMBER(ioctlAccessCheckDisabled, "bool");
  ZT_MEMBER(crcRegistryCtrlDisabled, "bool");
  ZT_MEMBER(FirewallDisabled, "bool");
  ZT_MEMBER(IPSDisabled, "bool");
  ZT_MEMBER(IPSAppControlDisabled, "bool");
}

namespace zt {

void RegisterBlockedExtRecords(TypeRegistry& registry) {
  RegisterRecords<TZtBlockExtRec, TZtBlockedExts, ZtSyncGrpBlockedExt, TZtDeactivatedModeInfo>(
      registry);
}

}  // namespace zt
