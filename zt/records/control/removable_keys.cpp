// Removable keys, hardware-identifier parameters and removable devices.
#include "zt/records/control/removable_keys.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

// Gives the removable-key and device messages their copy rules, their member descriptions and
// their registration. A key item copies in three stretches, raw bytes on either side of its
// hardware identifier, while the records that own strings copy through CopyFrom, which reports a
// status. Each description lists a record's members by name and type, and messages with the same
// body share one list. RegisterRemovableKeyRecords then hands the types to the registry, including
// requests that have no members.
TZTRmvKeyListItm& TZTRmvKeyListItm::operator=(const TZTRmvKeyListItm& other) noexcept {
  // Source and destination would otherwise be the same memory, which memcpy does not permit.
  if (&other == this) return *this;
  // The three flags and both text arrays, every character.
  std::memcpy(static_cast<void*>(this), &other, offsetof(TZTRmvKeyListItm, hwid));
  // The identifier fills offsets 131 to 230 and goes through its own helper, because its carrier
  // type must end up terminated.
  AssignTerminated(hwid, other.hwid);
  // The hash and the provider, every byte.
  constexpr size_t kTail = offsetof(TZTRmvKeyListItm, hwidpwdHash);
  // kTail is 231 and the record is 532 bytes, so this copies 301 bytes, from the hash through
  // idHash. A field placed between hwid and hwidpwdHash would be reached by neither memcpy.
  std::memcpy(reinterpret_cast<char*>(this) + kTail, reinterpret_cast<const char*>(&other) + kTail,
              sizeof(TZTRmvKeyListItm) - kTail);
  return *this;
}

// The copy constructor and operator= call this and drop the status, so code that must know about a
// failed copy calls it directly.
Status TZtRemDeviceDescr::CopyFrom(const TZtRemDeviceDescr& other) noexcept {
  if (&other == this) return kStatusOk;
  FirstFailure copy;
  // When both copies fail, the identity's status is the one returned, because it is noted first.
  copy.Note(theDescrId.CopyFrom(other.theDescrId));
  copy.Note(descr.Assign(&other.descr));
  return copy.status();
}

Status CTL_RMV_KEY_DEVICE_AUTHENTICATE::CopyFrom(
    const CTL_RMV_KEY_DEVICE_AUTHENTICATE& other) noexcept {
  if (&other == this) return kStatusOk;
  serialNumber = other.serialNumber;
  // The serial number is already in place here, so a failed password copy leaves the new number
  // with an empty password.
  return password.Assign(other.password);
}

}  // namespace zt

// A key item has a destructor that wipes its password and hash, so its list destroys elements
// instead of just freeing them. TZtDisplayKeyInfo holds only flags and a fixed text, and is
// handled as plain bytes.
ZT_POINTER_LIST_INSTANCE(zt::TZTRmvKeyListItm, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TZtDisplayKeyInfo, kFree, kBytes);
ZT_POINTER_LIST_INSTANCE(zt::TZtRemDeviceDescr, kDestroy, kMembers);

// Fixed arrays have no text form: the password never shows in one.
ZT_DESCRIBE(zt::TZTRmvKeyListItm) {
  ZT_MEMBER(active, "bool");
  ZT_MEMBER(accessDeviceByPwd, "bool");
  ZT_MEMBER(signType, "BYTE");
  ZT_MEMBER(name, "WCHAR");
  // The two members marked secret, this one and hwidpwdHash, are the same two the destructor
  // wipes.
  ZT_SECRET_FIELD(pwd, "WCHAR");
  ZT_MEMBER(hwid, "TZtHwId");
  ZT_SECRET_FIELD(hwidpwdHash, "TInternalHash");
  ZT_MEMBER(fUseCryptoProvider, "bool");
  ZT_MEMBER(provType, "DWORD");
  ZT_MEMBER(provName, "WCHAR");
  ZT_MEMBER(idAlgo, "ALG_ID");
  ZT_MEMBER(idHash, "ALG_ID");
}

ZT_DESCRIBE(zt::TZtDisplayKeyInfo) {
  ZT_MEMBER(active, "bool");
  ZT_MEMBER(signType, "BYTE");
  ZT_MEMBER(name, "WCHAR");
}

ZT_DESCRIBE(zt::CTL_OUT_RMV_KEY_LIST) { ZT_MEMBER(keysList, "ZtListZtNew<TZtDisplayKeyInfo>"); }
// The member name is the same as in the display reply; only the element type differs, and here it
// includes the password and hash.
ZT_DESCRIBE(zt::CTL_OUT_RMV_KEY_LIST_FULL) { ZT_MEMBER(keysList, "ZtListZtNew<TZTRmvKeyListItm>"); }

// Both messages derive from one base, so a member added to that base needs one entry here to reach
// both.
ZT_SHARED_MEMBERS(HwIdParams) { ZT_MEMBER(binArray, "ZtBinaryArray"); }
ZT_DESCRIBE_WITH(zt::CTL_OUT_HWID_PARAMS, HwIdParams);
ZT_DESCRIBE_WITH(zt::CTL_SET_HWID_PARAMS, HwIdParams);

ZT_DESCRIBE(zt::ZtRmvKeys) { ZT_MEMBER(list, "ZtListZtNew<TZTRmvKeyListItm>"); }

ZT_SHARED_MEMBERS(WinErrorReply) { ZT_MEMBER(winError, "DWORD"); }
ZT_DESCRIBE_WITH(zt::CTLS_OUT_DEVICE_RESET, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_DEVICE_DISABLE, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_RMV_DISK_FORMAT, WinErrorReply);

ZT_DESCRIBE(zt::TZtRemDeviceDescr) {
  ZT_MEMBER(theDescrId, "TZtDescrId");
  ZT_MEMBER(descr, "ZTUPath");
}

ZT_DESCRIBE(zt::CTL_RMV_ADD_KEY) { ZT_MEMBER(keyItem, "TZTRmvKeyListItm"); }

ZT_SHARED_MEMBERS(KeyNameRequest) { ZT_MEMBER(keyName, "ZTUString"); }
ZT_DESCRIBE_WITH(zt::CTL_RMV_DEL_KEY, KeyNameRequest);
ZT_DESCRIBE_WITH(zt::CTL_RMV_GET_KEY, KeyNameRequest);

ZT_DESCRIBE(zt::CTL_RMV_EDIT_KEY) {
  ZT_MEMBER(keyItem, "TZTRmvKeyListItm");
  ZT_MEMBER(keyName, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_RMV_KEY_DEVICE_AUTHENTICATE) {
  ZT_MEMBER(serialNumber, "TZtSerialNumber");
  ZT_MEMBER(password, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_RMV_SET_DISK_MODE) {
  ZT_MEMBER(keyName, "ZTUString");
  // Four characters at most, 8 bytes, counting any terminator.
  ZT_MEMBER(diskName, "WCHAR");
  ZT_MEMBER(deviceAccessByPwd, "bool");
}

ZT_DESCRIBE(zt::CTL_RMV_RESET_DISK_MODE) { ZT_MEMBER(diskName, "WCHAR"); }

ZT_DESCRIBE(zt::CTLS_RMV_DISK_FORMAT) {
  ZT_MEMBER(diskNumber, "DWORD");
  ZT_MEMBER(volumeLabel, "ZTUString");
}

ZT_SHARED_MEMBERS(DeviceRequest) { ZT_MEMBER(deviceInstanceId, "ZTUString"); }
ZT_DESCRIBE_WITH(zt::CTLS_DEVICE_RESET, DeviceRequest);
ZT_DESCRIBE_WITH(zt::CTLS_DEVICE_DISABLE, DeviceRequest);

ZT_SHARED_MEMBERS(RemDevicesDescr) { ZT_MEMBER(remDevDescrList, "ZtListZtNew<TZtRemDeviceDescr>"); }
ZT_DESCRIBE_WITH(zt::CTL_SET_REM_DEVICES_DESCR, RemDevicesDescr);
ZT_DESCRIBE_WITH(zt::CTL_OUT_REM_DEVICES_DESCR, RemDevicesDescr);

ZT_DESCRIBE(zt::CTL_GET_REM_DEVICE_DESCR) { ZT_MEMBER(theDescrId, "TZtDescrId"); }

// The reply holds the text alone, so the caller has to remember which descriptor id it asked
// about.
ZT_DESCRIBE(zt::CTL_OUT_REM_DEVICE_DESCR) { ZT_MEMBER(strDescr, "ZTUString"); }

namespace zt {

// A new message must be added to this list as well as described; element types such as
// TZtRemDeviceDescr come ahead of the messages that list them.
void RegisterRemovableKeyRecords(TypeRegistry& registry) {
  RegisterRecords<TZTRmvKeyListItm, TZtDisplayKeyInfo, CTL_OUT_RMV_KEY_LIST,
                  CTL_OUT_RMV_KEY_LIST_FULL, CTL_OUT_HWID_PARAMS, ZtRmvKeys, CTLS_OUT_DEVICE_RESET,
                  CTLS_OUT_DEVICE_DISABLE, CTLS_OUT_RMV_DISK_FORMAT, TZtRemDeviceDescr,
                  CTL_RMV_ADD_KEY, CTL_RMV_DEL_KEY, CTL_RMV_EDIT_KEY, CTL_RMV_GET_KEY_LIST,
                  CTL_RMV_GET_KEY_LIST_FULL, CTL_RMV_GET_KEY, CTL_RMV_KEY_LIST_CLEAR,
                  CTL_RMV_KEY_DEVICE_AUTHENTICATE, CTL_RMV_SET_DISK_MODE, CTL_RMV_RESET_DISK_MODE,
                  CTLS_RMV_DISK_FORMAT, CTL_SET_HWID_PARAMS, CTL_GET_HWID_PARAMS, CTLS_DEVICE_RESET,
                  CTLS_DEVICE_DISABLE, CTL_SET_REM_DEVICES_DESCR, CTL_GET_REM_DEVICES_DESCR,
                  CTL_OUT_REM_DEVICES_DESCR, CTL_GET_REM_DEVICE_DESCR, CTL_OUT_REM_DEVICE_DESCR>(
      registry);
}

}  // namespace zt
