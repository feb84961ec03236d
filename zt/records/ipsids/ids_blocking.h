// IDS blocked hosts and white-list addresses, their lists and the single-entry messages.
#pragma once

#include <cstdint>
#include <utility>

#include "zt/core/array.h"
#include "zt/core/linked_list.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/ipsids/settings_holder.h"
#include "zt/records/policy/time_values.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// A rule's protocol; only its number travels.
enum class ZtRuleProts : uint16_t;

// An address value with the layout of SOCKADDR_INET.
using ADDR_INET = SOCKADDR_INET;

#pragma pack(push, 1)
// A network address of 27 bytes, stored, copied and carried whole.
struct ZtNetAddr {
  uint8_t bytes[27] = {};
  friend bool operator==(const ZtNetAddr&, const ZtNetAddr&) = default;
};
#pragma pack(pop)
static_assert(sizeof(ZtNetAddr) == 27 && sizeof(ADDR_INET) == 28);

// One blocked host, with its addresses, lock and unlock times and texts. A constructed entry
// has `m_sidTraffic` 0xFFFFFFF9 where the registered default is 0. `m_btTrailer` is made 1,
// copied with the entry and compared, never carried. Shared through TPtr; the count is not
// part of the value.
struct CIDSBlocking : Referenceable {
  DWORD m_id = 0;
  TZtLockDateTime m_dtLock;
  ADDR_INET m_siBlockAddress{.Ipv6 = {}};
  DWORD m_dwNetworkMask = 0;
  ZTUString m_DNSName;
  DWORD m_sidTraffic = 0xFFFFFFF9u;
  ZTUString m_msg;
  ADDR_INET m_siLocalAddress{.Ipv6 = {}};
  ADDR_INET m_siRemoteAddress{.Ipv6 = {}};
  TZtLockDateTime m_dtUnLock;
  WireBool m_IsMacAdr = 0;
  WireBool m_bIsExcludedFromBlocking = 0;
  BYTE m_btDetectorLevel = 0;
  ZTUString m_Comment;
  ZtRuleProts m_Protocol{};
  uint8_t m_btTrailer = 1;

  // The registered members (addresses by their bytes, texts with case respected) and
  // `m_btTrailer`.
  bool operator==(const CIDSBlocking& other) const noexcept;
};

ZT_ARRAY_ELEMENT(CIDSBlocking, ZtNodeElement);

// The hosts the IDS blocks: a record and its holder (id 4). The driver keeps the list; it is
// read, never written back.
struct CIDSBlockingList : Referenceable, TSecSrvSettings<CIDSBlockingList, 4> {
  ZtArray<CIDSBlocking> m_List;

  CIDSBlockingList() noexcept = default;
  CIDSBlockingList(const CIDSBlockingList& other) noexcept
      : Referenceable(other), TSecSrvSettings(other), m_List(other.m_List) {}
  CIDSBlockingList& operator=(const CIDSBlockingList& other) noexcept {
    m_List = other.m_List;
    return *this;
  }
  // Takes the other's hosts without copying them.
  CIDSBlockingList& operator=(CIDSBlockingList&& other) noexcept {
    m_List.Swap(other.m_List);
    return *this;
  }

  // The driver's list, taken whole only when its reply reads.
  Status LoadFromDriver(TZtMainDriver& driver) override;
  // Sends nothing: 0.
  Status SaveToDriver(TZtMainDriver& driver) override;
  // Whatever the entries, empties the list.
  Status ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) override;
  // One entry per blocked host, in order, numbered by its `m_id`.
  Status CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) override;
  // No hosts.
  Status ResetToDefaults() override;
};

// Change, add and remove one blocked host.
struct CTL_SET_IDS_BLOCKING {
  CIDSBlocking m_IDSBlocking;
};
struct CTL_ADD_IDS_BLOCKING {
  CIDSBlocking m_IDSBlocking;
};
struct CTL_DEL_IDS_BLOCKING {
  CIDSBlocking m_IDSBlocking;
};

// One white-list address: a node of one white list at a time, and shared through TPtr. A new
// entry and a copy are unlinked with a count of 0; assignment copies the four values and
// leaves links and count alone; destruction, from either base, unlinks the node. A list that
// lets its addresses go (reset, load, read, copy, destruction) deletes those no TPtr holds;
// one that a TPtr holds lives on, unlinked, until the last TPtr lets it go.
struct CIDSWhiteIPAddress : list_node<CIDSWhiteIPAddress, 0>, Referenceable {
  DWORD m_id = 0;
  ZtNetAddr m_addr;
  ZTUString m_Comment;
  WireBool m_bSaveAttackInJournal = 0;

  CIDSWhiteIPAddress() noexcept = default;
  CIDSWhiteIPAddress(const CIDSWhiteIPAddress&) noexcept = default;
  CIDSWhiteIPAddress& operator=(const CIDSWhiteIPAddress&) noexcept = default;
  ~CIDSWhiteIPAddress() override = default;
};

// The white list: a record and its holder (id 5). It holds its addresses (see
// CIDSWhiteIPAddress); a copy holds copies of them, in order.
struct CIDSWhiteAddressList : Referenceable, TSecSrvSettings<CIDSWhiteAddressList, 5> {
  linked_list<CIDSWhiteIPAddress, 0> m_List;

  CIDSWhiteAddressList() noexcept = default;
  // An address that cannot be allocated ends the copy: the copies before it stay.
  CIDSWhiteAddressList(const CIDSWhiteAddressList& other) noexcept;
  CIDSWhiteAddressList& operator=(const CIDSWhiteAddressList& other) noexcept;
  // Takes the other's addresses; links and count stay as they are.
  CIDSWhiteAddressList& operator=(CIDSWhiteAddressList&& other) noexcept {
    m_List = std::move(other.m_List);
    return *this;
  }
  ~CIDSWhiteAddressList() override = default;

  // The driver's white list, taken whole only when its reply reads; and back.
  Status LoadFromDriver(TZtMainDriver& driver) override;
  Status SaveToDriver(TZtMainDriver& driver) override;
  // Addresses carry no state: nothing changes.
  Status ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) override;
  // One entry per address, in order, numbered by its `m_id`.
  Status CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) override;
  // No addresses.
  Status ResetToDefaults() override;
};

// Change, add and remove one white-list address.
struct CTL_SET_IDS_WHITE_IP_ADDRESS {
  CIDSWhiteIPAddress m_IDSWhiteIPAddress;
};
struct CTL_ADD_IDS_WHITE_IP_ADDRESS {
  CIDSWhiteIPAddress m_IDSWhiteIPAddress;
};
struct CTL_DEL_IDS_WHITE_IP_ADDRESS {
  CIDSWhiteIPAddress m_IDSWhiteIPAddress;
};

// Requests without parameters.
struct CTL_GET_IDS_BLOCKING_LIST {};
struct CTL_DEL_IDS_BLOCKING_ON_TIMER {};
struct CTL_GET_IDS_WHITE_IP_ADDRESS_LIST {};

ZT_RECORD_TYPE(CIDSBlocking);
ZT_RECORD_TYPE(CIDSBlockingList);
ZT_RECORD_TYPE(CTL_GET_IDS_BLOCKING_LIST);
ZT_RECORD_TYPE(CTL_SET_IDS_BLOCKING);
ZT_RECORD_TYPE(CTL_ADD_IDS_BLOCKING);
ZT_RECORD_TYPE(CTL_DEL_IDS_BLOCKING);
ZT_RECORD_TYPE(CTL_DEL_IDS_BLOCKING_ON_TIMER);
ZT_RECORD_TYPE(CIDSWhiteIPAddress);
ZT_RECORD_TYPE(CIDSWhiteAddressList);
ZT_RECORD_TYPE(CTL_GET_IDS_WHITE_IP_ADDRESS_LIST);
ZT_RECORD_TYPE(CTL_SET_IDS_WHITE_IP_ADDRESS);
ZT_RECORD_TYPE(CTL_ADD_IDS_WHITE_IP_ADDRESS);
ZT_RECORD_TYPE(CTL_DEL_IDS_WHITE_IP_ADDRESS);

// Registers this file's record types in declaration order.
void RegisterIdsBlockingRecords(TypeRegistry& registry);

}  // namespace zt
