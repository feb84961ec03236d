// Events and event lists, client groups, server-user credentials, command targets and the
// removable-media synchronisation switches.
#include "zt/records/sync/events_and_targets.h"

#include "zt/serializer/members/builder.h"

// Describes events, client groups, credentials and command targets to the serializer. An event is
// the building block: the history item nests it, and the plain list and the events operation hold
// it through a pointer list. The event's constructor applies the defaults registered here, so this
// table also decides what a new event contains.
ZT_POINTER_LIST_INSTANCE(zt::TSSEventListItem, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TSSEventListHistItem, kDestroy, kMembers);

ZT_DESCRIBE(zt::TSSEventListItem) {
  ZT_MEMBER(dateTime, "TZtLockDateTime");
  ZT_MEMBER(source, "TSSComponent", 1);
  ZT_MEMBER(compName, "ZTUString");
  // 0x13 is 19. The header initialises the field to 0, but the constructor body then applies this
  // default, so a new event ends up with 19.
  ZT_MEMBER(evnt, "DWORD", 0x13);
  ZT_MEMBER(comment, "ZTUString");
  ZT_MEMBER(status, "NTSTATUS");
  ZT_MEMBER(readed, "bool");
}

ZT_DESCRIBE(zt::TSSEventListHistItem) {
  // Here `evnt` is a whole nested event, not the DWORD of the same name inside it.
  ZT_MEMBER(evnt, "TSSEventListItem");
  ZT_MEMBER(state, "ZtListHistItemState");
  ZT_MEMBER(timeStamp, "TZtSSVTimeStamp");
}

ZT_DESCRIBE(zt::TSSEventsList) { ZT_MEMBER(events, "ZtListZtNew<TSSEventListItem>"); }

ZT_DESCRIBE(zt::TSSEventsListHist) { ZT_MEMBER(list, "ZtListZtNew<TSSEventListHistItem>"); }

ZT_DESCRIBE(zt::TSSClientFullGroupName) {
  ZT_MEMBER(thisGroup, "ZTUString");
  ZT_MEMBER(parentGroup, "ZTUString");
  ZT_MEMBER(uid, "DWORD");
  ZT_MEMBER(clientTypeMask, "CLIENT_TYPE_MASK");
}

ZT_DESCRIBE(zt::TSSClientGroupState) {
  ZT_MEMBER(name, "TSSClientFullGroupName");
  ZT_MEMBER(status, "DWORD");
  ZT_MEMBER(rename, "ZTUString");
  // The nested `name` has a mask of its own; nothing here keeps the two equal.
  ZT_MEMBER(clientTypeMask, "CLIENT_TYPE_MASK");
}

ZT_DESCRIBE(zt::TSSClientSSUserPwd) {
  ZT_MEMBER(crc32, "DWORD");
  // The type name is that of one element; the length, 64 bytes here and 32 characters for the
  // access key, comes from the header, where static_asserts fix both record sizes.
  ZT_SECRET_FIELD(ssPassword, "BYTE");
}

ZT_DESCRIBE(zt::TSSClientSSAccessKey) {
  ZT_MEMBER(crc32, "DWORD");
  ZT_SECRET_FIELD(accessKey, "char");
}

ZT_DESCRIBE(zt::TSSOperationTo) {
  ZT_MEMBER(type, "TSSOperationObjectType");
  ZT_MEMBER(name, "ZTUString");
}

ZT_DESCRIBE(zt::TSSEventsOperationTo) {
  ZT_MEMBER(type, "DWORD");
  ZT_MEMBER(action, "DWORD");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(eventsList, "ZtListZtNew<TSSEventListItem>");
}

ZT_DESCRIBE(zt::SyncRmvKeyPrms) {
  ZT_MEMBER(syncOn, "BYTE");
  ZT_MEMBER(delLocalKeys, "BYTE");
}

ZT_DESCRIBE(zt::SyncRmvDescrPrms) { ZT_MEMBER(syncOn, "BYTE"); }

ZT_DESCRIBE(zt::SyncRmvPrms) {
  ZT_MEMBER(syncOn, "BYTE");
  ZT_MEMBER(delLocalKeys, "BYTE");
  ZT_MEMBER(syncDescrOn, "BYTE");
}

namespace zt {

void RegisterEventAndTargetRecords(TypeRegistry& registry) {
  RegisterRecords<TSSEventListItem, TSSEventListHistItem, TSSEventsList, TSSEventsListHist,
                  TSSClientFullGroupName, TSSClientGroupState, TSSClientSSUserPwd,
                  TSSClientSSAccessKey, TSSOperationTo, TSSEventsOperationTo, SyncRmvKeyPrms,
                  SyncRmvDescrPrms, SyncRmvPrms>(registry);
}

}  // namespace zt
