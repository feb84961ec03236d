// Virtual disks: the header of a disk and the mount, unmount and query messages.
#include "zt/records/control/virtual_disks.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

// Supplies the copying that the disk records cannot leave to the compiler, and describes and
// registers the virtual disk messages. The credential block is copied by a plain assignment that
// reports no status, while the mount request holds strings whose copy can fail and so goes through
// CopyFrom, which its copy constructor and assignment call too. The descriptions give defaults for
// the hardware identifier and for mounting after creation.
ZtVirtualDiskPwdHwID& ZtVirtualDiskPwdHwID::operator=(const ZtVirtualDiskPwdHwID& other) noexcept {
  if (&other == this) return *this;
  std::memcpy(pwd, other.pwd, sizeof(pwd));  // every character, also after a terminator
  AssignTerminated(hwid, other.hwid);
  pwdHash = other.pwdHash;
  hwidpwdHash = other.hwidpwdHash;
  return *this;
}

// The copy constructor and assignment drop this status, so a caller that must know whether every
// string arrived calls CopyFrom directly. If filepath and pwd both fail, the other members are
// still copied and the status of filepath is returned, because it was noted first.
Status CTL_MOUNT_DISK::CopyFrom(const CTL_MOUNT_DISK& other) noexcept {
  // Copying onto itself changes nothing and counts as success.
  if (&other == this) return kStatusOk;
  FirstFailure copy;
  copy.Note(filepath.Assign(&other.filepath));
  copy.Note(diskname.Assign(&other.diskname));
  diskletter = other.diskletter;
  disksize = other.disksize;
  algorithm = other.algorithm;
  copy.Note(pwd.Assign(other.pwd));
  hwid = other.hwid;
  copy.Note(cryptoprovidername.Assign(&other.cryptoprovidername));
  cryptoprovideralgo = other.cryptoprovideralgo;
  cryptoproviderhash = other.cryptoproviderhash;
  cryptoprovidertype = other.cryptoprovidertype;
  mountdiskaftercreate = other.mountdiskaftercreate;
  return copy.status();
}

namespace {

// The default of an identifier member: all zero, its 32nd carrier-type character included.
template <class R>
void ZeroHwId(R& record) {
  // A template because both records that use it name the member hwid; a record with another name
  // for it would not compile here.
  AssignTerminated(record.hwid, TZtHwId());
}

}  // namespace

}  // namespace zt

// Fixed arrays have no text form: the password never shows in one.
ZT_DESCRIBE(zt::ZtVirtualDiskPwdHwID) {
  // The password and both hashes are marked as secret fields, the same three that the destructor
  // wipes; hwid is an ordinary member with a default.
  ZT_SECRET_FIELD(pwd, "WCHAR");
  ZT_MEMBER(hwid, "TZtHwId", &zt::ZeroHwId<zt::ZtVirtualDiskPwdHwID>);
  ZT_SECRET_FIELD(pwdHash, "TInternalHash");
  ZT_SECRET_FIELD(hwidpwdHash, "TInternalHash");
}

ZT_DESCRIBE(zt::ZtVirtualDiskRandom) {
  ZT_MEMBER(randomArray, "BYTE");
  ZT_MEMBER(randomHash, "TInternalHash");
  ZT_MEMBER(virtualDiskSize, "unsigned __int64");
  ZT_MEMBER(virtualDiskName, "WCHAR");
  ZT_MEMBER(cryptoAlgorithm, "DWORD");
  ZT_MEMBER(cryptoProviderName, "WCHAR");
  ZT_MEMBER(cryptoProviderAlgo, "DWORD");
  ZT_MEMBER(cryptoProviderHash, "DWORD");
  ZT_MEMBER(cryptoProviderType, "DWORD");
  ZT_MEMBER(version, "WORD");
  ZT_MEMBER(diskGuid, "GUID");
}

// The two blocks lie back to back without padding: 228 bytes of credentials, then 618 of
// parameters, 846 in all. A field added to either block changes this layout and trips the size
// checks in the header.
ZT_DESCRIBE(zt::ZtVirtualDiskHeader) {
  ZT_MEMBER(hash, "ZtVirtualDiskPwdHwID");
  ZT_MEMBER(random, "ZtVirtualDiskRandom");
}

ZT_DESCRIBE(zt::CTL_MOUNT_DISK) {
  ZT_MEMBER(filepath, "ZTUString");
  ZT_MEMBER(diskname, "ZTUString");
  ZT_MEMBER(diskletter, "WCHAR");
  ZT_MEMBER(disksize, "ULONGLONG");
  ZT_MEMBER(algorithm, "DWORD");
  ZT_MEMBER(pwd, "ZTUString");
  ZT_MEMBER(hwid, "TZtHwId", &zt::ZeroHwId<zt::CTL_MOUNT_DISK>);
  ZT_MEMBER(cryptoprovidername, "ZTUString");
  ZT_MEMBER(cryptoprovideralgo, "ALG_ID");
  ZT_MEMBER(cryptoproviderhash, "ALG_ID");
  ZT_MEMBER(cryptoprovidertype, "DWORD");
  // The last argument is the default and repeats the initializer in the struct; change both
  // together, or a constructed record and a defaulted member would disagree.
  ZT_MEMBER(mountdiskaftercreate, "bool", 1);
}

ZT_DESCRIBE(zt::CTL_OUT_MOUNT_DISK) { ZT_MEMBER(devicename, "ZTUString"); }

ZT_DESCRIBE(zt::CTL_UNMOUNT_DISK) {
  ZT_MEMBER(diskletter, "WCHAR");
  ZT_MEMBER(unmountforceiferror, "bool");
}

ZT_DESCRIBE(zt::CTL_OUT_MOUNT_DISKS) { ZT_MEMBER(mounteddisks, "DWORD"); }
ZT_DESCRIBE(zt::CTL_IS_FILE_MOUNTED) { ZT_MEMBER(filepath, "ZTUString"); }
ZT_DESCRIBE(zt::CTL_OUT_IS_FILE_MOUNTED) { ZT_MEMBER(isMounted, "bool"); }

namespace zt {

void RegisterVirtualDiskRecords(TypeRegistry& registry) {
  RegisterRecords<ZtVirtualDiskPwdHwID, ZtVirtualDiskRandom, ZtVirtualDiskHeader, CTL_MOUNT_DISK,
                  CTL_OUT_MOUNT_DISK, CTL_UNMOUNT_DISK, CTL_GET_MOUNT_DISKS, CTL_OUT_MOUNT_DISKS,
                  CTL_IS_FILE_MOUNTED, CTL_OUT_IS_FILE_MOUNTED>(registry);
}

}  // namespace zt
