// SIEM settings of the security domain's nodes, the objects under inspection, the server's
// SIEM view settings and the group-view list.
#pragma once

#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/time_values.h"
#include "zt/serializer/codecs/value_codec.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The SIEM priority of an event; the values are not named.
enum class NsdEventSiemPriority : int32_t {};
// A period of the SIEM view; the values are not named.
enum class TSSOperationPeriod : uint32_t {};

// The SIEM priority of one event code. A constructed item has priority -1, the registered
// default is 2.
struct ZtNsdSiemPriorityDmnNodeDataItem {
  ZTUString nsdCode;
  NsdEventSiemPriority priority = NsdEventSiemPriority{-1};
};

// The in-memory lookup of a node's priority items by event code. Nothing here fills it: it
// is made empty with the node data, never copied, never carried, and goes with the record.
struct ZtSiemPriorityIndex {
  const ZtNsdSiemPriorityDmnNodeDataItem* head = nullptr;
  uint32_t count = 0;
};

// A node's event priorities and whether it inherits them. The flag byte and the index after
// the list are never carried; every copy into the record sets the flag to 0 and leaves the
// index as it is.
struct ZtNsdSiemPriorityDmnNodeData {
  WireBool inherit = 1;
  ZtListZtNew<ZtNsdSiemPriorityDmnNodeDataItem> list;
  uint8_t indexFlag = 0;      // not registered
  ZtSiemPriorityIndex index;  // not registered

  ZtNsdSiemPriorityDmnNodeData() noexcept = default;
  ZtNsdSiemPriorityDmnNodeData(const ZtNsdSiemPriorityDmnNodeData& other) noexcept {
    *this = other;
  }
  // `inherit` and the items (a failing item copy ends the list there, unreported).
  ZtNsdSiemPriorityDmnNodeData& operator=(const ZtNsdSiemPriorityDmnNodeData& other) noexcept;
  ~ZtNsdSiemPriorityDmnNodeData() = default;
};

// A node's SIEM settings: its priorities and whether its objects are inspected.
struct ZtNsdSiemDmnNodeData {
  ZtNsdSiemPriorityDmnNodeData priority;
  WireBool inspectObject = 0;
};

// The SIEM settings of one node of the security domain.
struct ZtCommonDmnNodeData {
  ZtNsdSiemDmnNodeData siemParams;
};

// The same settings of a Windows, a Linux and an Sdz node: no members of their own, the
// settings travel as the base part.
struct ZtCommonDmnWinNodeData : ZtCommonDmnNodeData {};
struct ZtCommonDmnLinNodeData : ZtCommonDmnNodeData {};
struct ZtCommonDmnSdzNodeData : ZtCommonDmnNodeData {};

// One object under inspection: its kind and its name.
struct ZtSiemInspectObjData {
  BYTE type = 2;
  ZTUString name;
};

// The objects under inspection.
struct ZtServerSiemInspectObjList {
  ZtListZtNew<ZtSiemInspectObjData> list;
};

// The colour of one event code.
struct TSSSiemColorNode {
  ZTUString nsdCode;
  DWORD color = 0;
};

// A colour per event code.
struct TSSSiemColorParams {
  ZtListZtNew<TSSSiemColorNode> params;
};

// The server's SIEM view: two switches, the colours, a period and a date range.
struct ZtServerSiemParams {
  WireBool unreadOnly = 0;
  WireBool clientGroup = 0;
  TSSSiemColorParams colors;
  TSSOperationPeriod period{};
  TZtLockDateTime dtFrom;
  TZtLockDateTime dtTo;

  // Empty colours and dates, then the registered defaults of the type.
  ZtServerSiemParams() noexcept;
};

// One group identifier.
struct ZtGroupViewListElement {
  DWORD uid = 0;
};

// A list of group identifiers.
struct ZtGroupViewList {
  ZtListZtNew<ZtGroupViewListElement> listUid;
};

ZT_RECORD_TYPE(ZtNsdSiemPriorityDmnNodeDataItem);
ZT_RECORD_TYPE(ZtNsdSiemPriorityDmnNodeData);
ZT_RECORD_TYPE(ZtNsdSiemDmnNodeData);
ZT_RECORD_TYPE(ZtCommonDmnNodeData);
ZT_RECORD_TYPE(ZtCommonDmnWinNodeData);
ZT_RECORD_TYPE(ZtCommonDmnLinNodeData);
ZT_RECORD_TYPE(ZtCommonDmnSdzNodeData);
ZT_RECORD_TYPE(ZtSiemInspectObjData);
ZT_RECORD_TYPE(ZtServerSiemInspectObjList);
ZT_RECORD_TYPE(TSSSiemColorNode);
ZT_RECORD_TYPE(TSSSiemColorParams);
ZT_RECORD_TYPE(ZtServerSiemParams);
ZT_RECORD_TYPE(ZtGroupViewListElement);
ZT_RECORD_TYPE(ZtGroupViewList);

// Registers this file's record types in declaration order.
void RegisterSiemRecords(TypeRegistry& registry);

}  // namespace zt
