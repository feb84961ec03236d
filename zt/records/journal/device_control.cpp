// Hardware device access control: member descriptions.
#include "zt/records/journal/device_control.h"

#include "zt/serializer/members/builder.h"

// Describes the device-control records, giving each member a type name, and hands all the record
// types to the registry in one call. Nested values have descriptions of their own: a device's
// rules hold access entries, audit switches and a mandatory-access state, and the requests and
// replies reuse those types. Access entries are fixed 203-byte blocks, so their list frees and
// copies them as bytes.
ZT_POINTER_LIST_INSTANCE(zt::ZtHwACLAccessEntry, kFree, kBytes);
// Elements that hold strings or nested lists need a destructor call and a member-wise copy; a byte
// copy would leave two elements sharing one storage.
ZT_POINTER_LIST_INSTANCE(zt::SDeviceClass, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::SDevice, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZtHwACLInfo, kDestroy, kMembers);

// The trailing 1 matches the initialiser of m_Allow in the header; change the two together, or a
// constructed state and a described one would differ.
ZT_DESCRIBE(zt::ZtHwAccessInfo) { ZT_MEMBER(m_Allow, "ZtHwAccessState", 1); }

ZT_DESCRIBE(zt::ZtHwACLAccessEntry) {
  ZT_MEMBER(m_Access, "ZtHwAccessInfo");
  ZT_MEMBER(m_Subject, "TZtAccessSubject");
}

// Reset by name the mask is 0; the constructor's 0xFF reaches only members of this type.
ZT_DESCRIBE(zt::ZtHwMandatState) {
  ZT_MEMBER(m_AccessMask, "DWORD");
  ZT_MEMBER(m_marks, "ZtListZtNew<DWORD>");
  ZT_MEMBER(m_bUsed, "BOOL");
}

ZT_DESCRIBE(zt::ZtHwClassAdditionalInfo) {
  ZT_MEMBER(bGlobalAccessControl, "BOOL");
  ZT_MEMBER(hwIconState, "ZtHwIconState");
}

ZT_DESCRIBE(zt::SDeviceClass) {
  ZT_MEMBER(strGUID, "ZTUString");
  ZT_MEMBER(strClassName, "ZTUString");
  // Uses the constant because the name's fifth byte is 0xD1; a Latin C typed there would not match
  // the name the type is registered under.
  ZT_MEMBER(caInfo, zt::kHwClassAdditionalInfoName);
}

ZT_DESCRIBE(zt::CTL_OUT_HW_GETCLASSES) { ZT_MEMBER(classList, "ZtListZtNew<SDeviceClass>"); }

ZT_DESCRIBE(zt::ZtHwDeviceAdditionalInfo) {
  ZT_MEMBER(bDeviceAttached, "BOOL");
  ZT_MEMBER(hwIconState, "ZtHwIconState");
}

ZT_DESCRIBE(zt::SDevice) {
  ZT_MEMBER(daInfo, "ZtHwDeviceAdditionalInfo");
  ZT_MEMBER(strName, "ZTUString");
  ZT_MEMBER(strClass, "ZTUString");
  ZT_MEMBER(strManufacture, "ZTUString");
  ZT_MEMBER(strDescription, "ZTUString");
  ZT_MEMBER(strHwId, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_OUT_HW_GETDEVICES) { ZT_MEMBER(devicesList, "ZtListZtNew<SDevice>"); }

ZT_DESCRIBE(zt::ZtHwAuditInfo) {
  ZT_MEMBER(bAuditON, "BOOL");
  ZT_MEMBER(bAuditSuccessMount, "BOOL");
  ZT_MEMBER(bAuditUnsuccessMount, "BOOL");
}

ZT_DESCRIBE(zt::CTL_OUT_HW_GET_ACCESS) { ZT_MEMBER(accessList, "ZtListZtNew<ZtHwACLAccessEntry>"); }

ZT_DESCRIBE(zt::ZtHwACLInfo) {
  ZT_MEMBER(guid, "ZTUString");
  ZT_MEMBER(hwid, "ZTUString");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(accessList, "ZtListZtNew<ZtHwACLAccessEntry>");
  ZT_MEMBER(auditInfo, "ZtHwAuditInfo");
  // Rules that lack mandatState altogether get the constructed mask 0xFF, while a mandatState that
  // is present without m_AccessMask ends with mask 0.
  ZT_MEMBER(mandatState, "ZtHwMandatState");
}

ZT_DESCRIBE(zt::ZtHwData) { ZT_MEMBER(hwList, "ZtListZtNew<ZtHwACLInfo>"); }

// There are no members to describe; the cast only marks the parameter as used.
ZT_DESCRIBE(zt::CTL_HW_GETCLASSES) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_HW_GETDEVICES) { ZT_MEMBER(guid, "ZTUString"); }

ZT_DESCRIBE(zt::CTL_HW_SET_AUDIT) {
  ZT_MEMBER(guid, "ZTUString");
  ZT_MEMBER(hwid, "ZTUString");
  ZT_MEMBER(audit, "ZtHwAuditInfo");
}

ZT_DESCRIBE(zt::CTL_HW_GET_AUDIT) {
  ZT_MEMBER(guid, "ZTUString");
  ZT_MEMBER(hwid, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_HW_SET_MANDAT) {
  ZT_MEMBER(guid, "ZTUString");
  ZT_MEMBER(hwid, "ZTUString");
  ZT_MEMBER(mandat, "ZtHwMandatState");
}

ZT_DESCRIBE(zt::CTL_HW_GET_MANDAT) {
  ZT_MEMBER(guid, "ZTUString");
  ZT_MEMBER(hwid, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_HW_SET_ACCESS) {
  ZT_MEMBER(guid, "ZTUString");
  ZT_MEMBER(hwid, "ZTUString");
  ZT_MEMBER(accessList, "ZtListZtNew<ZtHwACLAccessEntry>");
}

ZT_DESCRIBE(zt::CTL_HW_GET_ACCESS) {
  ZT_MEMBER(guid, "ZTUString");
  ZT_MEMBER(hwid, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_SAVE_HW_ACLS) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_LOAD_HW_ACLS) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_SET_HW_DEACTIVATEMODE) { ZT_MEMBER(used, "bool"); }

ZT_DESCRIBE(zt::ZtSyncHwCtrl) { ZT_MEMBER(list, "ZtListZtNew<ZtHwACLInfo>"); }

namespace zt {

void RegisterDeviceControlRecords(TypeRegistry& registry) {
  // Nested types stand before the records that hold them, such as ZtHwAuditInfo before ZtHwACLInfo
  // and that before ZtHwData.
  RegisterRecords<ZtHwAccessInfo, ZtHwACLAccessEntry, ZtHwMandatState, ZtHwClassAdditionalInfo,
                  SDeviceClass, CTL_OUT_HW_GETCLASSES, ZtHwDeviceAdditionalInfo, SDevice,
                  CTL_OUT_HW_GETDEVICES, ZtHwAuditInfo, CTL_OUT_HW_GET_ACCESS, ZtHwACLInfo,
                  ZtHwData, CTL_HW_GETCLASSES, CTL_HW_GETDEVICES, CTL_HW_SET_AUDIT,
                  CTL_HW_GET_AUDIT, CTL_HW_SET_MANDAT, CTL_HW_GET_MANDAT, CTL_HW_SET_ACCESS,
                  CTL_HW_GET_ACCESS, CTL_SAVE_HW_ACLS, CTL_LOAD_HW_ACLS, CTL_SET_HW_DEACTIVATEMODE,
                  ZtSyncHwCtrl>(registry);
}

}  // namespace zt
