// Hardware device access control: device classes and devices, access lists, audit switches
// and mandatory-access states, and the device-control requests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/identity.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The access state of a device or printer switch; 1 allows (the default). Only the numbers
// travel; they carry no names here.
enum class ZtHwAccessState : int32_t {};
// The icon shown for a device class or device.
enum class ZtHwIconState : int32_t {};

// One access state.
struct ZtHwAccessInfo {
  ZtHwAccessState m_Allow = ZtHwAccessState{1};
};

#pragma pack(push, 1)

// One entry of an access list: the access state of one subject. Copied as its bytes.
struct ZtHwACLAccessEntry {
  ZtHwAccessInfo m_Access;
  TZtAccessSubject m_Subject;
};

#pragma pack(pop)

// The mandatory-access state of a device or printer. Constructed, it allows every access
// level (mask 0xFF); reset by its type name, or read from a record that lacks the mask, the
// mask is 0. A member of this type takes the constructed value as its default.
struct ZtHwMandatState {
  uint32_t m_AccessMask = 0xFF;
  ZtListZtNew<uint32_t> m_marks;
  BOOL m_bUsed = 0;
};

// Additional information on a device class. Registered under a name whose fifth byte is the
// Windows-1251 capital Es (0xD1), held as that single byte.
struct ZtHwClassAdditionalInfo {
  BOOL bGlobalAccessControl = 0;
  ZtHwIconState hwIconState{};
};
// The literal is split so that the escape ends at D1.
inline constexpr char kHwClassAdditionalInfoName[] =
    "ZtHw\xD1"
    "lassAdditionalInfo";

// One device class, known by its GUID text and its name.
struct SDeviceClass {
  ZTUString strGUID;
  ZTUString strClassName;
  ZtHwClassAdditionalInfo caInfo;
};

// Reply listing the device classes.
struct CTL_OUT_HW_GETCLASSES {
  ZtListZtNew<SDeviceClass> classList;
};

// Additional information on a device.
struct ZtHwDeviceAdditionalInfo {
  BOOL bDeviceAttached = 0;
  ZtHwIconState hwIconState{};
};

// One device of a class.
struct SDevice {
  ZtHwDeviceAdditionalInfo daInfo;
  ZTUString strName;
  ZTUString strClass;
  ZTUString strManufacture;
  ZTUString strDescription;
  ZTUString strHwId;
};

// Reply listing the devices of a class.
struct CTL_OUT_HW_GETDEVICES {
  ZtListZtNew<SDevice> devicesList;
};

// The audit switches of a device or printer.
struct ZtHwAuditInfo {
  BOOL bAuditON = 0;
  BOOL bAuditSuccessMount = 0;
  BOOL bAuditUnsuccessMount = 0;
};

// Reply carrying the access list of a device.
struct CTL_OUT_HW_GET_ACCESS {
  ZtListZtNew<ZtHwACLAccessEntry> accessList;
};

// The rules of one device, addressed by class GUID and hardware identifier.
struct ZtHwACLInfo {
  ZTUString guid;
  ZTUString hwid;
  ZTUString name;
  ZtListZtNew<ZtHwACLAccessEntry> accessList;
  ZtHwAuditInfo auditInfo;
  ZtHwMandatState mandatState;
};

// The rules of all devices.
struct ZtHwData {
  ZtListZtNew<ZtHwACLInfo> hwList;
};

// Requests of the device-control interface. Those without members are told apart by their
// type hash alone.
struct CTL_HW_GETCLASSES {};
struct CTL_HW_GETDEVICES {
  ZTUString guid;
};
struct CTL_HW_SET_AUDIT {
  ZTUString guid;
  ZTUString hwid;
  ZtHwAuditInfo audit;
};
struct CTL_HW_GET_AUDIT {
  ZTUString guid;
  ZTUString hwid;
};
struct CTL_HW_SET_MANDAT {
  ZTUString guid;
  ZTUString hwid;
  ZtHwMandatState mandat;
};
struct CTL_HW_GET_MANDAT {
  ZTUString guid;
  ZTUString hwid;
};
struct CTL_HW_SET_ACCESS {
  ZTUString guid;
  ZTUString hwid;
  ZtListZtNew<ZtHwACLAccessEntry> accessList;
};
struct CTL_HW_GET_ACCESS {
  ZTUString guid;
  ZTUString hwid;
};
struct CTL_SAVE_HW_ACLS {};
struct CTL_LOAD_HW_ACLS {};
struct CTL_SET_HW_DEACTIVATEMODE {
  WireBool used = 0;
};

// The rules of all devices as synchronised with the security server.
struct ZtSyncHwCtrl {
  ZtListZtNew<ZtHwACLInfo> list;
};

static_assert(sizeof(ZtHwAccessInfo) == 4);
static_assert(sizeof(ZtHwACLAccessEntry) == 203 && offsetof(ZtHwACLAccessEntry, m_Subject) == 4);
static_assert(sizeof(ZtHwClassAdditionalInfo) == 8 &&
              offsetof(ZtHwClassAdditionalInfo, hwIconState) == 4);
static_assert(sizeof(kHwClassAdditionalInfoName) == 24);  // 23 bytes and the terminator
static_assert(sizeof(ZtHwDeviceAdditionalInfo) == 8 &&
              offsetof(ZtHwDeviceAdditionalInfo, hwIconState) == 4);
static_assert(sizeof(ZtHwAuditInfo) == 12 && offsetof(ZtHwAuditInfo, bAuditUnsuccessMount) == 8);
static_assert(sizeof(CTL_SET_HW_DEACTIVATEMODE) == 1);

ZT_RECORD_TYPE(ZtHwAccessInfo);
ZT_RECORD_TYPE(ZtHwACLAccessEntry);
ZT_RECORD_TYPE(ZtHwMandatState);
ZT_RECORD_TYPE_NAMED(ZtHwClassAdditionalInfo, kHwClassAdditionalInfoName);
ZT_RECORD_TYPE(SDeviceClass);
ZT_RECORD_TYPE(CTL_OUT_HW_GETCLASSES);
ZT_RECORD_TYPE(ZtHwDeviceAdditionalInfo);
ZT_RECORD_TYPE(SDevice);
ZT_RECORD_TYPE(CTL_OUT_HW_GETDEVICES);
ZT_RECORD_TYPE(ZtHwAuditInfo);
ZT_RECORD_TYPE(CTL_OUT_HW_GET_ACCESS);
ZT_RECORD_TYPE(ZtHwACLInfo);
ZT_RECORD_TYPE(ZtHwData);
ZT_RECORD_TYPE(CTL_HW_GETCLASSES);
ZT_RECORD_TYPE(CTL_HW_GETDEVICES);
ZT_RECORD_TYPE(CTL_HW_SET_AUDIT);
ZT_RECORD_TYPE(CTL_HW_GET_AUDIT);
ZT_RECORD_TYPE(CTL_HW_SET_MANDAT);
ZT_RECORD_TYPE(CTL_HW_GET_MANDAT);
ZT_RECORD_TYPE(CTL_HW_SET_ACCESS);
ZT_RECORD_TYPE(CTL_HW_GET_ACCESS);
ZT_RECORD_TYPE(CTL_SAVE_HW_ACLS);
ZT_RECORD_TYPE(CTL_LOAD_HW_ACLS);
ZT_RECORD_TYPE(CTL_SET_HW_DEACTIVATEMODE);
ZT_RECORD_TYPE(ZtSyncHwCtrl);

// Registers this file's record types in declaration order.
void RegisterDeviceControlRecords(TypeRegistry& registry);

}  // namespace zt
