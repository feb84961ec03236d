// IDS blocked hosts and white-list addresses.
#include "zt/records/ipsids/ids_blocking.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

bool CIDSBlocking::operator==(const CIDSBlocking& other) const noexcept {
  // Every byte of the structure counts, also those that the stored address does not use. Two
  // entries with the same address but different leftover bytes are unequal.
  const auto same = [](const ADDR_INET& a, const ADDR_INET& b) {
    return std::memcmp(&a, &b, sizeof(ADDR_INET)) == 0;
  };
  // `m_btTrailer` takes part although it is not carried in a stream, so an entry that was written
  // and read back equals the original only if the trailer holds the same value in both.
  return m_id == other.m_id && m_dtLock == other.m_dtLock &&
         same(m_siBlockAddress, other.m_siBlockAddress) &&
         m_dwNetworkMask == other.m_dwNetworkMask && m_DNSName == other.m_DNSName &&
         m_sidTraffic == other.m_sidTraffic && m_msg == other.m_msg &&
         same(m_siLocalAddress, other.m_siLocalAddress) &&
         same(m_siRemoteAddress, other.m_siRemoteAddress) && m_dtUnLock == other.m_dtUnLock &&
         m_IsMacAdr == other.m_IsMacAdr &&
         m_bIsExcludedFromBlocking == other.m_bIsExcludedFromBlocking &&
         m_btDetectorLevel == other.m_btDetectorLevel && m_Comment == other.m_Comment &&
         m_Protocol == other.m_Protocol && m_btTrailer == other.m_btTrailer;
}

CIDSWhiteAddressList::CIDSWhiteAddressList(const CIDSWhiteAddressList& other) noexcept
    : Referenceable(other), TSecSrvSettings(other) {
  // The entries are copied, not shared, so later changes to one list do not show in the other. A
  // constructor cannot return a Status, so the result of the copy is dropped and the caller does
  // not learn of a failure.
  internal::DeepCopy(m_List, other.m_List).Ignore();
}

CIDSWhiteAddressList& CIDSWhiteAddressList::operator=(const CIDSWhiteAddressList& other) noexcept {
  // Only the list is assigned. The bases are left alone, so the reference count of the target
  // stays its own and existing references to it remain valid. As in the copy constructor, the
  // Status of the copy is dropped.
  internal::DeepCopy(m_List, other.m_List).Ignore();
  return *this;
}

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::CIDSBlocking);

// The reference-counted base and `m_btTrailer` are neither registered nor carried.
ZT_DESCRIBE(zt::CIDSBlocking) {
  ZT_MEMBER(m_id, "DWORD");
  ZT_MEMBER(m_dtLock, "TZtLockDateTime");
  ZT_MEMBER(m_siBlockAddress, "ADDR_INET");
  ZT_MEMBER(m_dwNetworkMask, "DWORD");
  ZT_MEMBER(m_DNSName, "ZTUString");
  // This default is for an entry that is present but lacks the member: it reads as 0. A
  // constructed entry holds 0xFFFFFFF9 instead, so the two cases give different values.
  ZT_MEMBER(m_sidTraffic, "DWORD", 0);
  ZT_MEMBER(m_msg, "ZTUString");
  ZT_MEMBER(m_siLocalAddress, "ADDR_INET");
  ZT_MEMBER(m_siRemoteAddress, "ADDR_INET");
  ZT_MEMBER(m_dtUnLock, "TZtLockDateTime");
  ZT_MEMBER(m_IsMacAdr, "bool");
  ZT_MEMBER(m_bIsExcludedFromBlocking, "bool");
  ZT_MEMBER(m_btDetectorLevel, "BYTE");
  ZT_MEMBER(m_Comment, "ZTUString");
  ZT_MEMBER(m_Protocol, "ZtRuleProts");
}

// The list travels as its entries alone, each written with the members described above and
// therefore without its trailer.
ZT_DESCRIBE(zt::CIDSBlockingList) { ZT_MEMBER(m_List, "ZtArray< CIDSBlocking >"); }
ZT_DESCRIBE(zt::CTL_GET_IDS_BLOCKING_LIST) { (void)zt_record; }

// A missing entry is a constructed one: `m_sidTraffic` 0xFFFFFFF9.
ZT_DESCRIBE(zt::CTL_SET_IDS_BLOCKING) { ZT_MEMBER(m_IDSBlocking, "CIDSBlocking"); }
ZT_DESCRIBE(zt::CTL_ADD_IDS_BLOCKING) { ZT_MEMBER(m_IDSBlocking, "CIDSBlocking"); }
// Deleting carries a whole entry, with the same layout as setting and adding, not just an
// identifier as CTL_APP_IPS_DEL_ZTFILTERRULE does.
ZT_DESCRIBE(zt::CTL_DEL_IDS_BLOCKING) { ZT_MEMBER(m_IDSBlocking, "CIDSBlocking"); }
// The request carries no data, so it cannot name a particular entry.
ZT_DESCRIBE(zt::CTL_DEL_IDS_BLOCKING_ON_TIMER) { (void)zt_record; }

// The list node and the reference-counted base are neither registered nor carried.
ZT_DESCRIBE(zt::CIDSWhiteIPAddress) {
  ZT_MEMBER(m_id, "DWORD");
  ZT_MEMBER(m_addr, "ZtNetAddr");
  ZT_MEMBER(m_Comment, "ZTUString");
  ZT_MEMBER(m_bSaveAttackInJournal, "bool");
}

// The default empties the list.
ZT_DESCRIBE(zt::CIDSWhiteAddressList) { ZT_MEMBER(m_List, "linked_list< CIDSWhiteIPAddress >"); }
ZT_DESCRIBE(zt::CTL_GET_IDS_WHITE_IP_ADDRESS_LIST) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_SET_IDS_WHITE_IP_ADDRESS) {
  ZT_MEMBER(m_IDSWhiteIPAddress, "CIDSWhiteIPAddress");
}
ZT_DESCRIBE(zt::CTL_ADD_IDS_WHITE_IP_ADDRESS) {
  ZT_MEMBER(m_IDSWhiteIPAddress, "CIDSWhiteIPAddress");
}
// As with blocked hosts, the set, add and delete requests share one layout and each carries a
// complete entry.
ZT_DESCRIBE(zt::CTL_DEL_IDS_WHITE_IP_ADDRESS) {
  ZT_MEMBER(m_IDSWhiteIPAddress, "CIDSWhiteIPAddress");
}

namespace zt {

void RegisterIdsBlockingRecords(TypeRegistry& registry) {
  // CIDSBlocking and CIDSWhiteIPAddress each come before the list and the messages that contain
  // them; a new message belongs after the entry type it carries.
  RegisterRecords<CIDSBlocking, CIDSBlockingList, CTL_GET_IDS_BLOCKING_LIST, CTL_SET_IDS_BLOCKING,
                  CTL_ADD_IDS_BLOCKING, CTL_DEL_IDS_BLOCKING, CTL_DEL_IDS_BLOCKING_ON_TIMER,
                  CIDSWhiteIPAddress, CIDSWhiteAddressList, CTL_GET_IDS_WHITE_IP_ADDRESS_LIST,
                  CTL_SET_IDS_WHITE_IP_ADDRESS, CTL_ADD_IDS_WHITE_IP_ADDRESS,
                  CTL_DEL_IDS_WHITE_IP_ADDRESS>(registry);
}

}  // namespace zt
