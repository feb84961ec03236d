// Raw disk access, disk zones, geometry, wiping and disk information.
#include "zt/records/control/disks.h"

#include "zt/serializer/members/builder.h"

// Describes the members of the disk requests and replies for the serializer and enters those
// record types in a type registry. Each description pairs a member with its type text, and
// RegisterDiskRecords passes the described types on. Zone blocks stay outside the registry: their
// list frees and carries them as plain bytes, with no member descriptions.
ZT_POINTER_LIST_INSTANCE(zt::TZtDiskZonePrms, kFree, kBytes);

ZT_DESCRIBE(zt::TZtSerialNumber) {
  ZT_MEMBER(serialLow, "DWORD");
  ZT_MEMBER(serialHigh, "DWORD");
}

ZT_DESCRIBE(zt::CTL_OUT_READ_DISK) { ZT_MEMBER(binArray, "ZtBinaryArray"); }

ZT_DESCRIBE(zt::CTL_OUT_DISK_ZONES) { ZT_MEMBER(diskZones, "ZtListZtNew<TZtDiskZonePrms>"); }

// The 16-byte identifier and ten DWORDs make 56 bytes, so the 26 entries of ZtGeomDisksInfo take
// 1456.
ZT_DESCRIBE(zt::ZtGeomDiskInfo) {
  ZT_MEMBER(driveID, "INST_DISK_ID");
  ZT_MEMBER(int13Num, "DWORD");
  ZT_MEMBER(hddNum, "DWORD");
  ZT_MEMBER(start, "DWORD");
  ZT_MEMBER(secsize, "DWORD");
  ZT_MEMBER(size, "DWORD");
  ZT_MEMBER(syssize, "DWORD");
  ZT_MEMBER(sysstart, "DWORD");
  ZT_MEMBER(driveType, "DWORD");
  ZT_MEMBER(fileSystem, "DWORD");
  ZT_MEMBER(status, "DWORD");
}

ZT_DESCRIBE(zt::ZtGeomDisksInfo) { ZT_MEMBER(disk, "ZtGeomDiskInfo"); }

ZT_DESCRIBE(zt::TZtWipeInfo) {
  ZT_MEMBER(wcDiskLtr, "WCHAR");
  ZT_MEMBER(dwBlockNumber, "DWORD");
  ZT_MEMBER(dwWriteOnlySuchBytes, "DWORD");
  ZT_MEMBER(state, "DWORD");
  ZT_MEMBER(bBufferingON, "bool");
  // The third argument supplies the 0xAA, while the struct's own initializer is 0. Check both
  // places when changing either.
  ZT_MEMBER(btFillByte, "BYTE", 0xAA);
}

ZT_DESCRIBE(zt::TZtDiskInfo) {
  // A nested serial number record, unlike driveID in ZtGeomDiskInfo, which is a 16-byte
  // identifier.
  ZT_MEMBER(driveID, "TZtSerialNumber");
  ZT_MEMBER(driveType, "DWORD");
  ZT_MEMBER(transformedPwdProtected, "bool");
}

ZT_DESCRIBE(zt::ZtDisksInfo) { ZT_MEMBER(disk, "TZtDiskInfo"); }

ZT_DESCRIBE(zt::CTL_OUT_DISKS_LETTER) { ZT_MEMBER(diskLetter, "WCHAR"); }

// No length member is needed, since dataToWrite carries its own size; CTL_READ_DISK has no buffer
// and must state requiredSize.
ZT_DESCRIBE(zt::CTL_WRITE_DISK) {
  ZT_MEMBER(offset, "LARGE_INTEGER");
  ZT_MEMBER(dataToWrite, "ZtBinaryArray");
}

ZT_DESCRIBE(zt::CTL_READ_DISK) {
  ZT_MEMBER(offset, "LARGE_INTEGER");
  ZT_MEMBER(requiredSize, "DWORD");
}

ZT_DESCRIBE(zt::CTL_GET_DISK_GEOM) { ZT_MEMBER(getOnlyHDDs, "bool"); }

// The three requests carry the same member, so only the record type tells adding, changing and
// encrypting or decrypting apart.
ZT_SHARED_MEMBERS(DiskZoneRequest) { ZT_MEMBER(diskZone, "TZtDiskZonePrms"); }
ZT_DESCRIBE_WITH(zt::CTL_ADD_DISK_ZONE, DiskZoneRequest);
ZT_DESCRIBE_WITH(zt::CTL_MODIFY_DISK_ZONE, DiskZoneRequest);
ZT_DESCRIBE_WITH(zt::CTL_CRYPT_DECRYPT_DISK_ZONE, DiskZoneRequest);

ZT_DESCRIBE(zt::CTL_WIPE_BLOCK) { ZT_MEMBER(wipeInfo, "TZtWipeInfo"); }

ZT_DESCRIBE(zt::CTL_GET_DISKS_LETTER) { ZT_MEMBER(serialNum, "TZtSerialNumber"); }

ZT_DESCRIBE(zt::CTL_GET_DISKS_INFO) { ZT_MEMBER(allDisksInfo, "bool"); }

ZT_DESCRIBE(zt::CTL_GET_DISK_UID_RIGHTS) {
  ZT_MEMBER(DiskUID, "ULONG");
  ZT_MEMBER(Operation, "UCHAR");
  ZT_MEMBER(DeviceType, "ULONG");
  ZT_MEMBER(DeviceRemovable, "bool");
}

ZT_DESCRIBE(zt::CTL_DISK_FORMAT_DEVICE) {
  ZT_MEMBER(devicename, "ZTUString");
  ZT_MEMBER(volumelabel, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_OUT_DISK_FORMAT_DEVICE) { ZT_MEMBER(error, "DWORD"); }

namespace zt {

// TZtDiskZonePrms and INST_DISK_ID are left out on purpose of form: registering them would make
// them travel as nested records instead of bytes. CTL_GET_DISK_ZONES is memberless, hence it has
// no description above.
void RegisterDiskRecords(TypeRegistry& registry) {
  RegisterRecords<TZtSerialNumber, CTL_OUT_READ_DISK, CTL_OUT_DISK_ZONES, ZtGeomDiskInfo,
                  ZtGeomDisksInfo, TZtWipeInfo, TZtDiskInfo, ZtDisksInfo, CTL_OUT_DISKS_LETTER,
                  CTL_WRITE_DISK, CTL_READ_DISK, CTL_GET_DISK_ZONES, CTL_GET_DISK_GEOM,
                  CTL_ADD_DISK_ZONE, CTL_MODIFY_DISK_ZONE, CTL_CRYPT_DECRYPT_DISK_ZONE,
                  CTL_WIPE_BLOCK, CTL_GET_DISKS_LETTER, CTL_GET_DISKS_INFO, CTL_GET_DISK_UID_RIGHTS,
                  CTL_DISK_FORMAT_DEVICE, CTL_OUT_DISK_FORMAT_DEVICE>(registry);
}

}  // namespace zt
