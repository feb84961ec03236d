// Virtual disks: the header of a disk and the mount, unmount and query messages.
#pragma once

#include "zt/records/control/message.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/server_config.h"

namespace zt {

#pragma pack(push, 1)

// The credential block of a virtual disk: the password (32 characters, no terminator when
// full), the hardware identifier and two hashes. Copies take every password character and
// bound the carrier type to 31 characters; the password is wiped when the block is released.
// Nothing here stores the block: the password travels only inside the messages it is given.
struct ZtVirtualDiskPwdHwID {
  WCHAR pwd[32] = {};
  TZtHwId hwid;
  TInternalHash pwdHash;
  TInternalHash hwidpwdHash;

  ZtVirtualDiskPwdHwID() = default;
  ZtVirtualDiskPwdHwID(const ZtVirtualDiskPwdHwID& other) noexcept { *this = other; }
  ZtVirtualDiskPwdHwID& operator=(const ZtVirtualDiskPwdHwID& other) noexcept;
  ~ZtVirtualDiskPwdHwID() {  // the password and both hashes
    internal::WipeBytes(pwd, sizeof(pwd));
    internal::WipeBytes(&pwdHash, sizeof(pwdHash));
    internal::WipeBytes(&hwidpwdHash, sizeof(hwidpwdHash));
  }
};

// The parameter block of a virtual disk.
struct ZtVirtualDiskRandom {
  BYTE randomArray[32] = {};
  TInternalHash randomHash;
  uint64_t virtualDiskSize = 0;
  WCHAR virtualDiskName[128] = {};
  DWORD cryptoAlgorithm = 0;
  WCHAR cryptoProviderName[128] = {};
  DWORD cryptoProviderAlgo = 0;
  DWORD cryptoProviderHash = 0;
  DWORD cryptoProviderType = 0;
  WORD version = 0;
  GUID diskGuid{};
};

// The header of a virtual disk: credential and parameter blocks back to back.
struct ZtVirtualDiskHeader {
  ZtVirtualDiskPwdHwID hash;
  ZtVirtualDiskRandom random;
};

// Unmounts the virtual disk under a drive letter, forced when the ordinary unmount fails and
// `unmountforceiferror` is set.
struct CTL_UNMOUNT_DISK {
  WCHAR diskletter = 0;
  WireBool unmountforceiferror = 0;
};

// The mounted virtual disks.
struct CTL_OUT_MOUNT_DISKS {
  DWORD mounteddisks = 0;
};

// Whether the file asked about is mounted as a virtual disk.
struct CTL_OUT_IS_FILE_MOUNTED {
  WireBool isMounted = 0;
};

#pragma pack(pop)

// Pointer-free, with an assignment of its own: its bytes travel as they are.
template <>
inline constexpr bool kTravelsRaw<ZtVirtualDiskPwdHwID> = true;

// Mounts a virtual disk backed by a file, with what creating one takes, and whether to mount
// it once created (by default it is). The password is a secret string.
struct CTL_MOUNT_DISK {
  ZTUString filepath;
  ZTUString diskname;
  WCHAR diskletter = 0;
  ULONGLONG disksize = 0;
  DWORD algorithm = 0;
  ZtSecretString pwd;
  TZtHwId hwid;
  ZTUString cryptoprovidername;
  ALG_ID cryptoprovideralgo = 0;
  ALG_ID cryptoproviderhash = 0;
  DWORD cryptoprovidertype = 0;
  WireBool mountdiskaftercreate = 1;

  CTL_MOUNT_DISK() = default;
  CTL_MOUNT_DISK(const CTL_MOUNT_DISK& other) noexcept { CopyFrom(other).Ignore(); }
  CTL_MOUNT_DISK& operator=(const CTL_MOUNT_DISK& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }

  // Copies in member order; a string that cannot be copied is left empty, the copy goes on,
  // and the first such failure is returned.
  [[nodiscard]] Status CopyFrom(const CTL_MOUNT_DISK& other) noexcept;
};

// The device a mounted disk got.
struct CTL_OUT_MOUNT_DISK {
  ZTUString devicename;
};

// Asks for the mounted virtual disks.
ZT_MEMBERLESS_RECORD(CTL_GET_MOUNT_DISKS);

// Asks whether a file is mounted as a virtual disk.
struct CTL_IS_FILE_MOUNTED {
  ZTUString filepath;
};

static_assert(sizeof(ZtVirtualDiskPwdHwID) == 228 && offsetof(ZtVirtualDiskPwdHwID, hwid) == 64 &&
              offsetof(ZtVirtualDiskPwdHwID, pwdHash) == 164 &&
              offsetof(ZtVirtualDiskPwdHwID, hwidpwdHash) == 196);
static_assert(sizeof(ZtVirtualDiskRandom) == 618 &&
              offsetof(ZtVirtualDiskRandom, randomHash) == 32 &&
              offsetof(ZtVirtualDiskRandom, virtualDiskSize) == 64 &&
              offsetof(ZtVirtualDiskRandom, virtualDiskName) == 72 &&
              offsetof(ZtVirtualDiskRandom, cryptoAlgorithm) == 328 &&
              offsetof(ZtVirtualDiskRandom, cryptoProviderName) == 332 &&
              offsetof(ZtVirtualDiskRandom, cryptoProviderAlgo) == 588 &&
              offsetof(ZtVirtualDiskRandom, version) == 600 &&
              offsetof(ZtVirtualDiskRandom, diskGuid) == 602);
static_assert(sizeof(ZtVirtualDiskHeader) == 846 && offsetof(ZtVirtualDiskHeader, random) == 228);
static_assert(sizeof(CTL_UNMOUNT_DISK) == 3 && sizeof(CTL_OUT_MOUNT_DISKS) == 4 &&
              sizeof(CTL_OUT_IS_FILE_MOUNTED) == 1);

ZT_RECORD_TYPE(ZtVirtualDiskPwdHwID);
ZT_RECORD_TYPE(ZtVirtualDiskRandom);
ZT_RECORD_TYPE(ZtVirtualDiskHeader);
ZT_RECORD_TYPE(CTL_MOUNT_DISK);
ZT_RECORD_TYPE(CTL_OUT_MOUNT_DISK);
ZT_RECORD_TYPE(CTL_UNMOUNT_DISK);
ZT_RECORD_TYPE(CTL_OUT_MOUNT_DISKS);
ZT_RECORD_TYPE(CTL_IS_FILE_MOUNTED);
ZT_RECORD_TYPE(CTL_OUT_IS_FILE_MOUNTED);

// Registers this file's record types in declaration order.
void RegisterVirtualDiskRecords(TypeRegistry& registry);

}  // namespace zt
