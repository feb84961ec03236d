// Small records of the security server's commands: events and event lists, client groups and
// their tree differences, a client's encrypted server-user password and access key, command
// targets and the removable-media synchronisation switches.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/records/journal/server_journals.h"
#include "zt/records/policy/time_values.h"
#include "zt/records/sync/firewall_statistics.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Four-byte enumerations. Only their numbers travel.
enum class CLIENT_TYPE_MASK : uint32_t {};
enum class ZtListHistItemState : uint32_t {};

// One event of the security server's events list. A new event holds the registered defaults:
// `source` 1, `evnt` 19, everything else zero or empty.
struct TSSEventListItem {
  TZtLockDateTime dateTime;
  TSSComponent source{};
  ZTUString compName;
  uint32_t evnt = 0;
  ZTUString comment;
  int32_t status = 0;
  bool readed = false;

  TSSEventListItem() noexcept;  // below, once the type is named
  TSSEventListItem(const TSSEventListItem&) noexcept = default;
  TSSEventListItem& operator=(const TSSEventListItem&) noexcept = default;
  ~TSSEventListItem() = default;
};

// An event with its history state and time stamp.
struct TSSEventListHistItem {
  TSSEventListItem evnt;
  ZtListHistItemState state{};
  TZtSSVTimeStamp timeStamp{};
};

// The events list as a record of its own.
struct TSSEventsList {
  ZtListZtNew<TSSEventListItem> events;
};

// The events list with history as a record of its own.
struct TSSEventsListHist {
  ZtListZtNew<TSSEventListHistItem> list;
};

// A client group's full name: the group, its parent, its identifier and client-type mask.
struct TSSClientFullGroupName {
  ZTUString thisGroup;
  ZTUString parentGroup;
  uint32_t uid = 0;
  CLIENT_TYPE_MASK clientTypeMask{};
};

// A group's entry in a tree difference.
struct TSSClientGroupState {
  TSSClientFullGroupName name;
  uint32_t status = 0;
  ZTUString rename;
  CLIENT_TYPE_MASK clientTypeMask{};
};

#pragma pack(push, 1)

// A client's encrypted server-user password with its CRC-32. The password bytes are wiped when
// the record is released.
struct TSSClientSSUserPwd {
  uint32_t crc32 = 0;
  uint8_t ssPassword[64] = {};

  TSSClientSSUserPwd() noexcept = default;
  TSSClientSSUserPwd(const TSSClientSSUserPwd&) noexcept = default;
  TSSClientSSUserPwd& operator=(const TSSClientSSUserPwd&) noexcept = default;
  ~TSSClientSSUserPwd() { internal::WipeBytes(ssPassword, sizeof(ssPassword)); }
};

// An access key of 32 characters with its CRC-32. The key is wiped when the record is released.
struct TSSClientSSAccessKey {
  uint32_t crc32 = 0;
  char accessKey[32] = {};

  TSSClientSSAccessKey() noexcept = default;
  TSSClientSSAccessKey(const TSSClientSSAccessKey&) noexcept = default;
  TSSClientSSAccessKey& operator=(const TSSClientSSAccessKey&) noexcept = default;
  ~TSSClientSSAccessKey() { internal::WipeBytes(accessKey, sizeof(accessKey)); }
};

// Removable-key synchronisation switches.
struct SyncRmvKeyPrms {
  uint8_t syncOn = 0;
  uint8_t delLocalKeys = 0;
};

// Removable-descriptor synchronisation switch.
struct SyncRmvDescrPrms {
  uint8_t syncOn = 0;
};

// All removable-media synchronisation switches.
struct SyncRmvPrms {
  uint8_t syncOn = 0;
  uint8_t delLocalKeys = 0;
  uint8_t syncDescrOn = 0;
};

#pragma pack(pop)

static_assert(sizeof(TSSClientSSUserPwd) == 68 && offsetof(TSSClientSSUserPwd, ssPassword) == 4);
static_assert(sizeof(TSSClientSSAccessKey) == 36 && offsetof(TSSClientSSAccessKey, accessKey) == 4);
static_assert(sizeof(SyncRmvKeyPrms) == 2 && sizeof(SyncRmvDescrPrms) == 1 &&
              sizeof(SyncRmvPrms) == 3);

// The object a command addresses: its type and name.
struct TSSOperationTo {
  TSSOperationObjectType type{};
  ZTUString name;
};

// The target of an events operation with its events.
struct TSSEventsOperationTo {
  uint32_t type = 0;
  uint32_t action = 0;
  ZTUString name;
  ZtListZtNew<TSSEventListItem> eventsList;
};

ZT_RECORD_TYPE(TSSEventListItem);
ZT_RECORD_TYPE(TSSEventListHistItem);
ZT_RECORD_TYPE(TSSEventsList);
ZT_RECORD_TYPE(TSSEventsListHist);
ZT_RECORD_TYPE(TSSClientFullGroupName);
ZT_RECORD_TYPE(TSSClientGroupState);
ZT_RECORD_TYPE(TSSClientSSUserPwd);
ZT_RECORD_TYPE(TSSClientSSAccessKey);
ZT_RECORD_TYPE(TSSOperationTo);
ZT_RECORD_TYPE(TSSEventsOperationTo);
ZT_RECORD_TYPE(SyncRmvKeyPrms);
ZT_RECORD_TYPE(SyncRmvDescrPrms);
ZT_RECORD_TYPE(SyncRmvPrms);

inline TSSEventListItem::TSSEventListItem() noexcept { ApplyRegisteredDefaults(this); }

// Registers the records above in declaration order.
void RegisterEventAndTargetRecords(TypeRegistry& registry);

}  // namespace zt
