// Resource integrity, audit, mandatory-label and access messages.
#include "zt/records/control/resource_settings.h"

#include "zt/serializer/members/builder.h"

// Describes the messages that read, set, calculate and check the protection settings of a
// resource, and registers their types. Most of them name the resource by a TZtDescrId; the plain
// requests share one description, while the setters add the new settings and a list flag. Replies
// carry the settings, the computed signature or the access list.
ZT_DESCRIBE(zt::TZtCalcResourceParams) {
  ZT_MEMBER(success, "TZtDescrResAuditInfo");
  ZT_MEMBER(error, "TZtDescrResAuditInfo");
  ZT_MEMBER(allow, "TZtDescrResAccessInfo");
  ZT_MEMBER(deny, "TZtDescrResAccessInfo");
  // The audit pair fills bytes 0 to 15 and the access pair 16 to 31, so the level sits at 32 and
  // the three switches at 36, 37 and 38, 39 bytes in all.
  ZT_MEMBER(mandatLevel, "DWORD");
  ZT_MEMBER(mandatRestriction, "bool");
  ZT_MEMBER(shadowCopy, "bool");
  ZT_MEMBER(checkIntegrity, "bool");
}

ZT_DESCRIBE(zt::CTL_GET_CALCULATED_RESOURCE) {
  ZT_MEMBER(descrId, "TZtDescrId");
  ZT_MEMBER(luid, "LUID");
}

ZT_DESCRIBE(zt::CTL_OUT_CALC_RESOURCE_INTEGRITY) {
  ZT_MEMBER(integrityInfo, "TZtDescrIntegrityInfo");
  // The settings take the first 51 bytes of the packed reply and the signature the remaining 44.
  ZT_MEMBER(calcedSign, "TZtSignature");
}

ZT_DESCRIBE(zt::CTL_OUT_RESOURCE_ACCESS) {
  ZT_MEMBER(infoList, "ZtListZtNew<TZtDescrUserAccessInfo>");
}

ZT_DESCRIBE(zt::CTL_CHECK_FS_INTEGRITY) { ZT_MEMBER(callCheckFrom, "DWORD"); }

// These requests differ only in their type, which alone tells the receiver what to do with the
// identity.
ZT_SHARED_MEMBERS(ResourceRequest) { ZT_MEMBER(descrId, "TZtDescrId"); }
ZT_DESCRIBE_WITH(zt::CTL_CALC_RESOURCE_INTEGRITY, ResourceRequest);
ZT_DESCRIBE_WITH(zt::CTL_RESET_RESOURCE_INTEGRITY, ResourceRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_RESOURCE_INTEGRITY, ResourceRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_RESOURCE_AUDIT, ResourceRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_RESOURCE_MANDAT, ResourceRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_RESOURCE_ACCESS, ResourceRequest);

ZT_DESCRIBE(zt::CTL_SET_RESOURCE_INTEGRITY) {
  ZT_MEMBER(descrId, "TZtDescrId");
  ZT_MEMBER(integrityInfo, "TZtDescrIntegrityInfo");
  ZT_MEMBER(listFlag, "ZtDsListFlag");
  // Only the integrity setter has this switch; the audit, mandatory and access setters end with
  // the list flag.
  ZT_MEMBER(resetResCopy, "bool");
}

ZT_DESCRIBE(zt::CTL_SET_RESOURCE_AUDIT) {
  ZT_MEMBER(descrId, "TZtDescrId");
  ZT_MEMBER(auditInfo, "TZtDescrAuditInfo");
  ZT_MEMBER(listFlag, "ZtDsListFlag");
}

ZT_DESCRIBE(zt::CTL_SET_RESOURCE_MANDAT) {
  ZT_MEMBER(descrId, "TZtDescrId");
  ZT_MEMBER(mandatInfo, "ZtMandatInfo");
  ZT_MEMBER(listFlag, "ZtDsListFlag");
}

ZT_DESCRIBE(zt::CTL_CHECK_SET_MANDAT_MARK) {
  ZT_MEMBER(descrId, "TZtDescrId");
  ZT_MEMBER(mandatMark, "DWORD");
}

// The different member name keeps this reply from using the shared ResourceRequest list.
ZT_DESCRIBE(zt::CTL_OUT_CHECK_SET_MANDAT_MARK) { ZT_MEMBER(descr, "TZtDescrId"); }

ZT_DESCRIBE(zt::CTL_SET_RESOURCE_ACCESS) {
  ZT_MEMBER(descrId, "TZtDescrId");
  // The element type matches the list in CTL_OUT_RESOURCE_ACCESS, so subjects are read and set in
  // the same form.
  ZT_MEMBER(infoList, "ZtListZtNew<TZtDescrUserAccessInfo>");
  ZT_MEMBER(listFlag, "ZtDsListFlag");
}

namespace zt {

void RegisterResourceSettingRecords(TypeRegistry& registry) {
  RegisterRecords<TZtCalcResourceParams, CTL_GET_CALCULATED_RESOURCE,
                  CTL_OUT_CALC_RESOURCE_INTEGRITY, CTL_OUT_RESOURCE_ACCESS, CTL_CHECK_FS_INTEGRITY,
                  CTL_CALC_RESOURCE_INTEGRITY, CTL_SET_RESOURCE_INTEGRITY,
                  CTL_RESET_RESOURCE_INTEGRITY, CTL_GET_RESET_RESOURCE_INTEGRITY_LIST,
                  CTL_RESET_FW_CHECK_SUMM_INTEGRITY, CTL_GET_RESOURCE_INTEGRITY,
                  CTL_SET_RESOURCE_AUDIT, CTL_GET_RESOURCE_AUDIT, CTL_SET_RESOURCE_MANDAT,
                  CTL_GET_RESOURCE_MANDAT, CTL_CHECK_SET_MANDAT_MARK, CTL_OUT_CHECK_SET_MANDAT_MARK,
                  CTL_SET_RESOURCE_ACCESS, CTL_GET_RESOURCE_ACCESS>(registry);
}

}  // namespace zt
