// Synchronisation package headers: member descriptions.
#include "zt/records/sync/sync_headers.h"

#include "zt/serializer/members/builder.h"

// Describes a segment slot, a computer's header made of such slots, and the server's header that
// extends it. The slot type is instantiated for arrays, which ipsSettings uses, and for pointer
// lists, which clnParams and grpParams use.
ZT_ARRAY_INSTANCE(zt::ZtSegmentHeader);
ZT_POINTER_LIST_INSTANCE(zt::ZtSegmentHeader, kFree, kBytes);

ZT_DESCRIBE(zt::ZtSegmentHeader) {
  ZT_MEMBER(syncOn, "BOOL");
  ZT_MEMBER(offset, "DWORD");
  ZT_MEMBER(size, "DWORD");
  ZT_MEMBER(status, "DWORD");
  ZT_MEMBER(crc32, "DWORD");
  ZT_MEMBER(timeStamp, "TZtSSVTimeStamp");
}

ZT_DESCRIBE(zt::ZtSyncHeader) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(dataCrc32, "DWORD");
  ZT_MEMBER(result, "DWORD");
#define ZT_SLOT_MEMBER(slot) ZT_MEMBER(slot, "ZtSegmentHeader");
  // Expands to one member per slot from the same list that declares the struct's fields, so a slot
  // added or moved there changes both together.
  ZT_SYNC_SLOTS(ZT_SLOT_MEMBER)
#undef ZT_SLOT_MEMBER
  ZT_MEMBER(ipsSettings, "ZtArray<ZtSegmentHeader>");
}

// The computer's header travels as the base part, after the server's own members.
ZT_DESCRIBE(zt::ZtSSSyncHeader) {
  // The default equals the field's initializer.
  ZT_MEMBER(syncJumpMaxCount, "DWORD", 0xFFFFFFFFu);
  ZT_MEMBER(clnList, "ZtSegmentHeader");
  ZT_MEMBER(grpList, "ZtSegmentHeader");
  ZT_MEMBER(ssParams, "ZtSegmentHeader");
  ZT_MEMBER(ssDBParams, "ZtSegmentHeader");
  ZT_MEMBER(eventsList, "ZtSegmentHeader");
  ZT_MEMBER(ssFirewall, "ZtSegmentHeader");
  ZT_MEMBER(ssIps, "ZtSegmentHeader");
  ZT_MEMBER(clnParams, "ZtListZtNew<ZtSegmentHeader>");
  ZT_MEMBER(grpParams, "ZtListZtNew<ZtSegmentHeader>");
  ZT_BASE(zt::ZtSyncHeader);
}

namespace zt {

void RegisterSyncHeaderRecords(TypeRegistry& registry) {
  RegisterRecords<ZtSegmentHeader, ZtSyncHeader, ZtSSSyncHeader>(registry);
}

}  // namespace zt
