// Raw disk access, disk zones, geometry, wiping and disk information; the volume serial
// number. Read, write and wipe requests are only carried here: nothing opens a device.
#pragma once

#include "zt/records/control/message.h"

namespace zt {

#pragma pack(push, 1)

// The 64-bit serial number of a disk volume as two halves. Registered, so a member of this
// type travels as a nested record, never as its 8 bytes.
struct TZtSerialNumber {
  DWORD serialLow = 0;
  DWORD serialHigh = 0;
};

// Reads `requiredSize` bytes of a disk from a byte offset.
struct CTL_READ_DISK {
  LARGE_INTEGER offset{};
  DWORD requiredSize = 0;
};

// The parameter block of one disk zone: 44 bytes nothing here looks into; it travels as its
// bytes.
struct _TZtDiskZonePrms {
  uint8_t bytes[44] = {};
};
using TZtDiskZonePrms = _TZtDiskZonePrms;

// A disk's 16-byte identifier, carried as its bytes.
struct INST_DISK_ID {
  uint8_t bytes[16] = {};
};

// A disk zone: CTL_ADD_DISK_ZONE adds it, CTL_MODIFY_DISK_ZONE changes it,
// CTL_CRYPT_DECRYPT_DISK_ZONE encrypts or decrypts it.
struct ZtDiskZoneRequest {
  TZtDiskZonePrms diskZone;
};
struct CTL_ADD_DISK_ZONE : ZtDiskZoneRequest {};
struct CTL_MODIFY_DISK_ZONE : ZtDiskZoneRequest {};
struct CTL_CRYPT_DECRYPT_DISK_ZONE : ZtDiskZoneRequest {};

// Geometry and placement of one disk.
struct ZtGeomDiskInfo {
  INST_DISK_ID driveID;
  DWORD int13Num = 0;
  DWORD hddNum = 0;
  DWORD start = 0;
  DWORD secsize = 0;
  DWORD size = 0;
  DWORD syssize = 0;
  DWORD sysstart = 0;
  DWORD driveType = 0;
  DWORD fileSystem = 0;
  DWORD status = 0;
};

// The geometry of up to 26 disks.
struct ZtGeomDisksInfo {
  static constexpr uint32_t kDisks = 26;
  ZtGeomDiskInfo disk[kDisks];
};

// Asks for the geometry of the disks, of the hard disks only when `getOnlyHDDs` is set.
struct CTL_GET_DISK_GEOM {
  WireBool getOnlyHDDs = 0;
};

// What to overwrite and with which byte. Constructed, every byte is zero, the fill byte
// included; read without a fill byte or reset by its type name, the fill byte is 0xAA.
struct TZtWipeInfo {
  WCHAR wcDiskLtr = 0;
  DWORD dwBlockNumber = 0;
  DWORD dwWriteOnlySuchBytes = 0;
  DWORD state = 0;
  WireBool bBufferingON = 0;
  BYTE btFillByte = 0;
};

// Overwrites one block of a disk.
struct CTL_WIPE_BLOCK {
  TZtWipeInfo wipeInfo;
};

// Information on one disk.
struct TZtDiskInfo {
  TZtSerialNumber driveID;
  DWORD driveType = 0;
  WireBool transformedPwdProtected = 0;
};

// Information on up to 26 disks.
struct ZtDisksInfo {
  static constexpr uint32_t kDisks = 26;
  TZtDiskInfo disk[kDisks];
};

// Asks for information on the disks, on every disk when `allDisksInfo` is set.
struct CTL_GET_DISKS_INFO {
  WireBool allDisksInfo = 0;
};

// Asks for the drive letter of the disk with a serial number.
struct CTL_GET_DISKS_LETTER {
  TZtSerialNumber serialNum;
};

// The drive letter asked for.
struct CTL_OUT_DISKS_LETTER {
  WCHAR diskLetter = 0;
};

// Asks for the rights on a disk identified by a number, for one operation.
struct CTL_GET_DISK_UID_RIGHTS {
  ULONG DiskUID = 0;
  UCHAR Operation = 0;
  ULONG DeviceType = 0;
  WireBool DeviceRemovable = 0;
};

// The outcome of formatting a device, as an error code.
struct CTL_OUT_DISK_FORMAT_DEVICE {
  DWORD error = 0;
};

#pragma pack(pop)

// The bytes a disk read returned.
struct CTL_OUT_READ_DISK {
  ZtBinaryArray binArray;
};

// Writes bytes to a disk at a byte offset.
struct CTL_WRITE_DISK {
  LARGE_INTEGER offset{};
  ZtBinaryArray dataToWrite;
};

// The disk zones. The parameter blocks are not registered: the list travels untyped, each
// block as its 44 bytes.
struct CTL_OUT_DISK_ZONES {
  ZtListZtNew<TZtDiskZonePrms> diskZones;
};

// Asks for the disk zones.
ZT_MEMBERLESS_RECORD(CTL_GET_DISK_ZONES);

// Formats a device under a volume label.
struct CTL_DISK_FORMAT_DEVICE {
  ZTUString devicename;
  ZTUString volumelabel;
};

static_assert(sizeof(TZtSerialNumber) == 8 && offsetof(TZtSerialNumber, serialHigh) == 4);
static_assert(sizeof(CTL_READ_DISK) == 12 && offsetof(CTL_READ_DISK, requiredSize) == 8);
static_assert(sizeof(TZtDiskZonePrms) == 44 && sizeof(CTL_ADD_DISK_ZONE) == 44 &&
              sizeof(CTL_MODIFY_DISK_ZONE) == 44 && sizeof(CTL_CRYPT_DECRYPT_DISK_ZONE) == 44);
static_assert(sizeof(INST_DISK_ID) == 16);
static_assert(sizeof(ZtGeomDiskInfo) == 56 && offsetof(ZtGeomDiskInfo, int13Num) == 16 &&
              offsetof(ZtGeomDiskInfo, status) == 52);
static_assert(sizeof(ZtGeomDisksInfo) == 1456);
static_assert(sizeof(CTL_GET_DISK_GEOM) == 1);
static_assert(sizeof(TZtWipeInfo) == 16 && offsetof(TZtWipeInfo, dwBlockNumber) == 2 &&
              offsetof(TZtWipeInfo, dwWriteOnlySuchBytes) == 6 &&
              offsetof(TZtWipeInfo, state) == 10 && offsetof(TZtWipeInfo, bBufferingON) == 14 &&
              offsetof(TZtWipeInfo, btFillByte) == 15);
static_assert(sizeof(CTL_WIPE_BLOCK) == 16);
static_assert(sizeof(TZtDiskInfo) == 13 && offsetof(TZtDiskInfo, driveType) == 8 &&
              offsetof(TZtDiskInfo, transformedPwdProtected) == 12);
static_assert(sizeof(ZtDisksInfo) == 338);
static_assert(sizeof(CTL_GET_DISKS_INFO) == 1 && sizeof(CTL_GET_DISKS_LETTER) == 8 &&
              sizeof(CTL_OUT_DISKS_LETTER) == 2 && sizeof(CTL_OUT_DISK_FORMAT_DEVICE) == 4);
static_assert(sizeof(CTL_GET_DISK_UID_RIGHTS) == 10 &&
              offsetof(CTL_GET_DISK_UID_RIGHTS, Operation) == 4 &&
              offsetof(CTL_GET_DISK_UID_RIGHTS, DeviceType) == 5 &&
              offsetof(CTL_GET_DISK_UID_RIGHTS, DeviceRemovable) == 9);

ZT_RECORD_TYPE(TZtSerialNumber);
ZT_RECORD_TYPE(CTL_OUT_READ_DISK);
ZT_RECORD_TYPE(CTL_OUT_DISK_ZONES);
ZT_RECORD_TYPE(ZtGeomDiskInfo);
ZT_RECORD_TYPE(ZtGeomDisksInfo);
ZT_RECORD_TYPE(TZtWipeInfo);
ZT_RECORD_TYPE(TZtDiskInfo);
ZT_RECORD_TYPE(ZtDisksInfo);
ZT_RECORD_TYPE(CTL_OUT_DISKS_LETTER);
ZT_RECORD_TYPE(CTL_WRITE_DISK);
ZT_RECORD_TYPE(CTL_READ_DISK);
ZT_RECORD_TYPE(CTL_GET_DISK_GEOM);
ZT_RECORD_TYPE(CTL_ADD_DISK_ZONE);
ZT_RECORD_TYPE(CTL_MODIFY_DISK_ZONE);
ZT_RECORD_TYPE(CTL_CRYPT_DECRYPT_DISK_ZONE);
ZT_RECORD_TYPE(CTL_WIPE_BLOCK);
ZT_RECORD_TYPE(CTL_GET_DISKS_LETTER);
ZT_RECORD_TYPE(CTL_GET_DISKS_INFO);
ZT_RECORD_TYPE(CTL_GET_DISK_UID_RIGHTS);
ZT_RECORD_TYPE(CTL_DISK_FORMAT_DEVICE);
ZT_RECORD_TYPE(CTL_OUT_DISK_FORMAT_DEVICE);

// Registers this file's record types in declaration order.
void RegisterDiskRecords(TypeRegistry& registry);

}  // namespace zt
