// Printer access and remote-desktop device options: member descriptions.
#include "zt/records/journal/printers.h"

#include "zt/serializer/members/builder.h"

// Describes printer access lists, mandatory-access states, audit switches and remote-desktop
// switches to the serializer, together with the requests and replies that carry them, and
// registers them all. The stored data is nested: a list of printers holds items, and an access
// item holds its own list of access entries. The two item types that form such lists get their
// list support in the lines below.
ZT_POINTER_LIST_INSTANCE(zt::DescrPrinterAccessItem, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::MandatPrinterItem, kDestroy, kMembers);

ZT_DESCRIBE(zt::ZtHwRdpOptions) {
  ZT_MEMBER(global, "ZtHwAccessInfo");
  ZT_MEMBER(remoteDrives, "ZtHwAccessInfo");
  ZT_MEMBER(remoteCom, "ZtHwAccessInfo");
  ZT_MEMBER(remoteLpt, "ZtHwAccessInfo");
  ZT_MEMBER(remotePnp, "ZtHwAccessInfo");
  ZT_MEMBER(remotePrinters, "ZtHwAccessInfo");
  ZT_MEMBER(remoteClip, "ZtHwAccessInfo");
}

ZT_DESCRIBE(zt::DescrPrinterAccessItem) {
  // A fixed array described by its element type: 250 code units, 500 bytes. Requests carry the
  // name as a ZTUString instead, so code that copies a name into this field must keep it within
  // 250 units.
  ZT_MEMBER(m_printerName, "WCHAR");
  ZT_MEMBER(m_descrPrintersSubj, "ZtListZtNew<ZtHwACLAccessEntry>");
}

ZT_DESCRIBE(zt::DescrPrintersData) { ZT_MEMBER(list, "ZtListZtNew<DescrPrinterAccessItem>"); }

ZT_DESCRIBE(zt::CTLS_OUT_PRINTERS_LIST) { ZT_MEMBER(printersList, "ZtListZtNew<ZTUString>"); }

// The reply does not name the printer, so the receiver has to know which request it answers.
ZT_DESCRIBE(zt::CTL_OUT_PRINTERS_ACCESS) {
  ZT_MEMBER(accessList, "ZtListZtNew<ZtHwACLAccessEntry>");
}

// Joins two settings that are changed separately: CTL_SET_PRINTERS_MANDAT carries only the state
// and CTL_SET_PRINTERS_AUDIT only the audit switches.
ZT_DESCRIBE(zt::MandatPrinterItem) {
  ZT_MEMBER(m_printerName, "WCHAR");
  ZT_MEMBER(m_mandatSt, "ZtHwMandatState");
  ZT_MEMBER(m_auditSt, "ZtHwAuditInfo");
}

ZT_DESCRIBE(zt::MandatPrintersData) { ZT_MEMBER(list, "ZtListZtNew<MandatPrinterItem>"); }

// No members to describe; the cast only marks the parameter as used.
ZT_DESCRIBE(zt::CTLS_GET_PRINTERS_LIST) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_SET_PRINTERS_ACCESS) {
  ZT_MEMBER(printerName, "ZTUString");
  ZT_MEMBER(accessList, "ZtListZtNew<ZtHwACLAccessEntry>");
}

ZT_DESCRIBE(zt::CTL_GET_PRINTERS_ACCESS) { ZT_MEMBER(printerName, "ZTUString"); }

ZT_DESCRIBE(zt::CTL_SET_PRINTERS_MANDAT) {
  ZT_MEMBER(printerName, "ZTUString");
  ZT_MEMBER(mandatState, "ZtHwMandatState");
}

ZT_DESCRIBE(zt::CTL_GET_PRINTERS_MANDAT) { ZT_MEMBER(printerName, "ZTUString"); }

ZT_DESCRIBE(zt::CTL_SET_PRINTERS_AUDIT) {
  ZT_MEMBER(printerName, "ZTUString");
  ZT_MEMBER(audit, "ZtHwAuditInfo");
}

ZT_DESCRIBE(zt::CTL_GET_PRINTERS_AUDIT) { ZT_MEMBER(printerName, "ZTUString"); }

ZT_DESCRIBE(zt::CTL_GET_HW_RDP_OPTIONS) { (void)zt_record; }

// Replaces no single switch: all seven travel together, 7 times 4 bytes, 28 in all. A sender that
// means to change one must fill in the others too, or use the single-option request below.
ZT_DESCRIBE(zt::CTL_SET_HW_RDP_OPTIONS) { ZT_MEMBER(options, "ZtHwRdpOptions"); }

ZT_DESCRIBE(zt::CTL_SET_HW_RDP_SINGLE_OPTION) {
  ZT_MEMBER(deviceType, "ZtHwRdpDeviceType");
  ZT_MEMBER(access, "ZtHwAccessInfo");
}

namespace zt {

void RegisterPrinterRecords(TypeRegistry& registry) {
  RegisterRecords<ZtHwRdpOptions, DescrPrinterAccessItem, DescrPrintersData, CTLS_OUT_PRINTERS_LIST,
                  CTL_OUT_PRINTERS_ACCESS, MandatPrinterItem, MandatPrintersData,
                  CTLS_GET_PRINTERS_LIST, CTL_SET_PRINTERS_ACCESS, CTL_GET_PRINTERS_ACCESS,
                  CTL_SET_PRINTERS_MANDAT, CTL_GET_PRINTERS_MANDAT, CTL_SET_PRINTERS_AUDIT,
                  CTL_GET_PRINTERS_AUDIT, CTL_GET_HW_RDP_OPTIONS, CTL_SET_HW_RDP_OPTIONS,
                  CTL_SET_HW_RDP_SINGLE_OPTION>(registry);
}

}  // namespace zt
