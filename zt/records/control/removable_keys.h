// Removable keys, hardware-identifier parameters and removable devices.
#pragma once

#include "zt/records/control/descriptors.h"
#include "zt/records/control/disks.h"
#include "zt/records/control/message.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/server_config.h"

namespace zt {

#pragma pack(push, 1)

// One removable key: its name and password (32 characters each, no terminator when full),
// the hardware identifier of its carrier, a hash over identifier and password, and the
// cryptographic provider it may name. Copies take every character of the text fields and
// bound the carrier type to 31 characters; the password is wiped when the key is released.
struct TZTRmvKeyListItm {
  WireBool active = 0;
  WireBool accessDeviceByPwd = 0;
  BYTE signType = 0;
  WCHAR name[32] = {};
  WCHAR pwd[32] = {};
  TZtHwId hwid;
  TInternalHash hwidpwdHash;
  WireBool fUseCryptoProvider = 0;
  DWORD provType = 0;
  WCHAR provName[128] = {};
  ALG_ID idAlgo = 0;
  ALG_ID idHash = 0;

  TZTRmvKeyListItm() = default;
  TZTRmvKeyListItm(const TZTRmvKeyListItm& other) noexcept { *this = other; }
  TZTRmvKeyListItm& operator=(const TZTRmvKeyListItm& other) noexcept;
  ~TZTRmvKeyListItm() {
    internal::WipeBytes(pwd, sizeof(pwd));
    internal::WipeBytes(&hwidpwdHash, sizeof(hwidpwdHash));
  }
};

// The display form of one key: no password, hardware identifier or provider.
struct TZtDisplayKeyInfo {
  WireBool active = 0;
  BYTE signType = 0;
  WCHAR name[32] = {};
};

// Adds a key.
struct CTL_RMV_ADD_KEY {
  TZTRmvKeyListItm keyItem;
};

// Takes a removable disk out of the mode tied to a key.
struct CTL_RMV_RESET_DISK_MODE {
  WCHAR diskName[4] = {};
};

// The Windows error code a service request ended with: formatting a removable disk,
// resetting or disabling a device.
struct CTLS_OUT_RMV_DISK_FORMAT : ZtWinErrorReply {};
struct CTLS_OUT_DEVICE_RESET : ZtWinErrorReply {};
struct CTLS_OUT_DEVICE_DISABLE : ZtWinErrorReply {};

#pragma pack(pop)

// Pointer-free, with an assignment of its own: its bytes travel as they are.
template <>
inline constexpr bool kTravelsRaw<TZTRmvKeyListItm> = true;

// A list of keys.
struct ZtRmvKeys {
  ZtListZtNew<TZTRmvKeyListItm> list;
};

// The keys in display form.
struct CTL_OUT_RMV_KEY_LIST {
  ZtListZtNew<TZtDisplayKeyInfo> keysList;
};

// The keys in full.
struct CTL_OUT_RMV_KEY_LIST_FULL {
  ZtListZtNew<TZTRmvKeyListItm> keysList;
};

// Hardware-identifier parameters as one opaque block: CTL_SET_HWID_PARAMS sets them,
// CTL_OUT_HWID_PARAMS answers CTL_GET_HWID_PARAMS.
struct ZtHwIdParams {
  ZtBinaryArray binArray;
};
struct CTL_SET_HWID_PARAMS : ZtHwIdParams {};
struct CTL_OUT_HWID_PARAMS : ZtHwIdParams {};

// The description of one removable device under its descriptor id. Copies are deep.
struct TZtRemDeviceDescr {
  TZtDescrId theDescrId;
  ZTUPath descr;

  TZtRemDeviceDescr() = default;
  TZtRemDeviceDescr(const TZtRemDeviceDescr& other) noexcept { CopyFrom(other).Ignore(); }
  TZtRemDeviceDescr& operator=(const TZtRemDeviceDescr& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }
  ~TZtRemDeviceDescr() = default;  // descr, then the identity's two paths

  // A string that cannot be copied is left empty, the copy goes on, and the first such
  // failure is returned.
  [[nodiscard]] Status CopyFrom(const TZtRemDeviceDescr& other) noexcept;
};

// One key by name: CTL_RMV_DEL_KEY deletes it, CTL_RMV_GET_KEY asks for it.
struct ZtKeyNameRequest {
  ZTUString keyName;
};
struct CTL_RMV_DEL_KEY : ZtKeyNameRequest {};
struct CTL_RMV_GET_KEY : ZtKeyNameRequest {};

// Gives the key named `keyName` the values of `keyItem`.
struct CTL_RMV_EDIT_KEY {
  TZTRmvKeyListItm keyItem;
  ZTUString keyName;
};

// Asks for the keys in display form.
ZT_MEMBERLESS_RECORD(CTL_RMV_GET_KEY_LIST);
// Asks for the keys in full.
ZT_MEMBERLESS_RECORD(CTL_RMV_GET_KEY_LIST_FULL);
// Empties the key list.
ZT_MEMBERLESS_RECORD(CTL_RMV_KEY_LIST_CLEAR);

// Authenticates the key device with a serial number by a password, a secret string.
struct CTL_RMV_KEY_DEVICE_AUTHENTICATE {
  TZtSerialNumber serialNumber;
  ZtSecretString password;

  CTL_RMV_KEY_DEVICE_AUTHENTICATE() = default;
  CTL_RMV_KEY_DEVICE_AUTHENTICATE(const CTL_RMV_KEY_DEVICE_AUTHENTICATE& other) noexcept {
    CopyFrom(other).Ignore();
  }
  CTL_RMV_KEY_DEVICE_AUTHENTICATE& operator=(
      const CTL_RMV_KEY_DEVICE_AUTHENTICATE& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }

  // 0xC0000017 when the password finds no memory; it is then empty.
  [[nodiscard]] Status CopyFrom(const CTL_RMV_KEY_DEVICE_AUTHENTICATE& other) noexcept;
};

// Puts a removable disk into the mode tied to a key.
struct CTL_RMV_SET_DISK_MODE {
  ZTUString keyName;
  WCHAR diskName[4] = {};
  WireBool deviceAccessByPwd = 0;
};

// Formats the removable disk with a number under a volume label.
struct CTLS_RMV_DISK_FORMAT {
  DWORD diskNumber = 0;
  ZTUString volumeLabel;
};

// Asks for the hardware-identifier parameters.
ZT_MEMBERLESS_RECORD(CTL_GET_HWID_PARAMS);

// One device by its instance identifier: CTLS_DEVICE_RESET resets it, CTLS_DEVICE_DISABLE
// disables it.
struct ZtDeviceRequest {
  ZTUString deviceInstanceId;
};
struct CTLS_DEVICE_RESET : ZtDeviceRequest {};
struct CTLS_DEVICE_DISABLE : ZtDeviceRequest {};

// Every removable-device description: CTL_SET_REM_DEVICES_DESCR sets them,
// CTL_OUT_REM_DEVICES_DESCR answers CTL_GET_REM_DEVICES_DESCR.
struct ZtRemDevicesDescrBody {
  ZtListZtNew<TZtRemDeviceDescr> remDevDescrList;
};
struct CTL_SET_REM_DEVICES_DESCR : ZtRemDevicesDescrBody {};
struct CTL_OUT_REM_DEVICES_DESCR : ZtRemDevicesDescrBody {};

// Asks for the removable-device descriptions.
ZT_MEMBERLESS_RECORD(CTL_GET_REM_DEVICES_DESCR);

// Asks for the description of one device.
struct CTL_GET_REM_DEVICE_DESCR {
  TZtDescrId theDescrId;
};

// The description asked for.
struct CTL_OUT_REM_DEVICE_DESCR {
  ZTUString strDescr;
};

static_assert(sizeof(TZTRmvKeyListItm) == 532 && offsetof(TZTRmvKeyListItm, name) == 3 &&
              offsetof(TZTRmvKeyListItm, pwd) == 67 && offsetof(TZTRmvKeyListItm, hwid) == 131 &&
              offsetof(TZTRmvKeyListItm, hwidpwdHash) == 231 &&
              offsetof(TZTRmvKeyListItm, fUseCryptoProvider) == 263 &&
              offsetof(TZTRmvKeyListItm, provType) == 264 &&
              offsetof(TZTRmvKeyListItm, provName) == 268 &&
              offsetof(TZTRmvKeyListItm, idAlgo) == 524 &&
              offsetof(TZTRmvKeyListItm, idHash) == 528);
static_assert(sizeof(TZtDisplayKeyInfo) == 66 && offsetof(TZtDisplayKeyInfo, name) == 2);
static_assert(sizeof(CTL_RMV_ADD_KEY) == 532 && sizeof(CTL_RMV_RESET_DISK_MODE) == 8);
static_assert(sizeof(CTLS_OUT_RMV_DISK_FORMAT) == 4 && sizeof(CTLS_OUT_DEVICE_RESET) == 4 &&
              sizeof(CTLS_OUT_DEVICE_DISABLE) == 4);

ZT_RECORD_TYPE(TZTRmvKeyListItm);
ZT_RECORD_TYPE(TZtDisplayKeyInfo);
ZT_RECORD_TYPE(CTL_OUT_RMV_KEY_LIST);
ZT_RECORD_TYPE(CTL_OUT_RMV_KEY_LIST_FULL);
ZT_RECORD_TYPE(CTL_OUT_HWID_PARAMS);
ZT_RECORD_TYPE(ZtRmvKeys);
ZT_RECORD_TYPE(CTLS_OUT_DEVICE_RESET);
ZT_RECORD_TYPE(CTLS_OUT_DEVICE_DISABLE);
ZT_RECORD_TYPE(CTLS_OUT_RMV_DISK_FORMAT);
ZT_RECORD_TYPE(TZtRemDeviceDescr);
ZT_RECORD_TYPE(CTL_RMV_ADD_KEY);
ZT_RECORD_TYPE(CTL_RMV_DEL_KEY);
ZT_RECORD_TYPE(CTL_RMV_EDIT_KEY);
ZT_RECORD_TYPE(CTL_RMV_GET_KEY);
ZT_RECORD_TYPE(CTL_RMV_KEY_DEVICE_AUTHENTICATE);
ZT_RECORD_TYPE(CTL_RMV_SET_DISK_MODE);
ZT_RECORD_TYPE(CTL_RMV_RESET_DISK_MODE);
ZT_RECORD_TYPE(CTLS_RMV_DISK_FORMAT);
ZT_RECORD_TYPE(CTL_SET_HWID_PARAMS);
ZT_RECORD_TYPE(CTLS_DEVICE_RESET);
ZT_RECORD_TYPE(CTLS_DEVICE_DISABLE);
ZT_RECORD_TYPE(CTL_SET_REM_DEVICES_DESCR);
ZT_RECORD_TYPE(CTL_OUT_REM_DEVICES_DESCR);
ZT_RECORD_TYPE(CTL_GET_REM_DEVICE_DESCR);
ZT_RECORD_TYPE(CTL_OUT_REM_DEVICE_DESCR);

// Registers this file's record types in declaration order.
void RegisterRemovableKeyRecords(TypeRegistry& registry);

}  // namespace zt
