// Printer access and remote-desktop device options: printer access lists, mandatory-access
// states and audit switches, the requests on them, and the remote-desktop redirection switches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/records/journal/device_control.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Which remote-desktop switch a single-option request sets. Only the number travels.
enum class ZtHwRdpDeviceType : int32_t {};

// The remote-desktop redirection switches; each allows by default.
struct ZtHwRdpOptions {
  ZtHwAccessInfo global;
  ZtHwAccessInfo remoteDrives;
  ZtHwAccessInfo remoteCom;
  ZtHwAccessInfo remoteLpt;
  ZtHwAccessInfo remotePnp;
  ZtHwAccessInfo remotePrinters;
  ZtHwAccessInfo remoteClip;
};

// Printer names are fixed fields of 250 UTF-16 code units, zero-padded.
inline constexpr uint32_t kPrinterNameChars = 250;

// The access list of one printer.
struct DescrPrinterAccessItem {
  char16_t m_printerName[kPrinterNameChars] = {};
  ZtListZtNew<ZtHwACLAccessEntry> m_descrPrintersSubj;
};

// The access lists of all printers.
struct DescrPrintersData {
  ZtListZtNew<DescrPrinterAccessItem> list;
};

// Reply listing the printers by name.
struct CTLS_OUT_PRINTERS_LIST {
  ZtListZtNew<ZTUString> printersList;
};

// Reply carrying the access list of one printer.
struct CTL_OUT_PRINTERS_ACCESS {
  ZtListZtNew<ZtHwACLAccessEntry> accessList;
};

// The mandatory-access state and the audit switches of one printer.
struct MandatPrinterItem {
  char16_t m_printerName[kPrinterNameChars] = {};
  ZtHwMandatState m_mandatSt;
  ZtHwAuditInfo m_auditSt;
};

// The mandatory-access states and audit switches of all printers.
struct MandatPrintersData {
  ZtListZtNew<MandatPrinterItem> list;
};

// Requests on printers, addressed by name, and on the remote-desktop switches. Those without
// members are told apart by their type hash alone.
struct CTLS_GET_PRINTERS_LIST {};
struct CTL_SET_PRINTERS_ACCESS {
  ZTUString printerName;
  ZtListZtNew<ZtHwACLAccessEntry> accessList;
};
struct CTL_GET_PRINTERS_ACCESS {
  ZTUString printerName;
};
struct CTL_SET_PRINTERS_MANDAT {
  ZTUString printerName;
  ZtHwMandatState mandatState;
};
struct CTL_GET_PRINTERS_MANDAT {
  ZTUString printerName;
};
struct CTL_SET_PRINTERS_AUDIT {
  ZTUString printerName;
  ZtHwAuditInfo audit;
};
struct CTL_GET_PRINTERS_AUDIT {
  ZTUString printerName;
};
struct CTL_GET_HW_RDP_OPTIONS {};
struct CTL_SET_HW_RDP_OPTIONS {
  ZtHwRdpOptions options;
};
// Sets one remote-desktop switch.
struct CTL_SET_HW_RDP_SINGLE_OPTION {
  ZtHwRdpDeviceType deviceType{};
  ZtHwAccessInfo access;
};

static_assert(sizeof(ZtHwRdpOptions) == 28 && offsetof(ZtHwRdpOptions, remoteClip) == 24);
static_assert(sizeof(CTL_SET_HW_RDP_OPTIONS) == 28);
static_assert(sizeof(CTL_SET_HW_RDP_SINGLE_OPTION) == 8 &&
              offsetof(CTL_SET_HW_RDP_SINGLE_OPTION, access) == 4);

ZT_RECORD_TYPE(ZtHwRdpOptions);
ZT_RECORD_TYPE(DescrPrinterAccessItem);
ZT_RECORD_TYPE(DescrPrintersData);
ZT_RECORD_TYPE(CTLS_OUT_PRINTERS_LIST);
ZT_RECORD_TYPE(CTL_OUT_PRINTERS_ACCESS);
ZT_RECORD_TYPE(MandatPrinterItem);
ZT_RECORD_TYPE(MandatPrintersData);
ZT_RECORD_TYPE(CTLS_GET_PRINTERS_LIST);
ZT_RECORD_TYPE(CTL_SET_PRINTERS_ACCESS);
ZT_RECORD_TYPE(CTL_GET_PRINTERS_ACCESS);
ZT_RECORD_TYPE(CTL_SET_PRINTERS_MANDAT);
ZT_RECORD_TYPE(CTL_GET_PRINTERS_MANDAT);
ZT_RECORD_TYPE(CTL_SET_PRINTERS_AUDIT);
ZT_RECORD_TYPE(CTL_GET_PRINTERS_AUDIT);
ZT_RECORD_TYPE(CTL_GET_HW_RDP_OPTIONS);
ZT_RECORD_TYPE(CTL_SET_HW_RDP_OPTIONS);
ZT_RECORD_TYPE(CTL_SET_HW_RDP_SINGLE_OPTION);

// Registers this file's record types in declaration order.
void RegisterPrinterRecords(TypeRegistry& registry);

}  // namespace zt
