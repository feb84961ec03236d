// IDS network-traffic rules, their values and contents, the network-rule list and its messages.
#include "zt/records/ipsids/ids_net_rules.h"

#include <cstring>
#include <utility>

#include "zt/core/guarded.h"
#include "zt/serializer/members/builder.h"

namespace zt {

using internal::GuardedFree;

// Defines how a content match is copied, moved, released and compared, how a rule starts out and
// is compared, and which members of both, and of the rule messages, are serialized. A content
// holds registered members, which are copied, compared and described, and working storage, which
// is copied but neither compared nor described. The owned runtime block is never shared: a copy
// gets none and a move hands it over. A new registered member therefore needs a line in a copy
// helper, in operator== and in the ZT_DESCRIBE block. RegisterIdsNetRuleRecords finally enters the
// described types in a registry.
ZtUnifiedStorageContent::ZtUnifiedStorageContent(const ZtUnifiedStorageContent& other) noexcept
    : Referenceable(other),
      m_ContentDeployed(other.m_ContentDeployed),
      m_arrRuntime(other.m_arrRuntime) {
  // The initializer list leaves both texts and the scalars at their defaults, so they are filled
  // here. m_pRuntimeBlock keeps its null initializer, because two contents holding one pointer
  // would both free it.
  CopyValues(other);
}

// Assignment from a temporary lands here too, as the class declares no move assignment: the source
// then keeps its block and frees it itself. The reference-counted base is not assigned, so the
// target's count is untouched.
ZtUnifiedStorageContent& ZtUnifiedStorageContent::operator=(
    const ZtUnifiedStorageContent& other) noexcept {
  // Without this test, assigning a content to itself would free its own runtime block and lose it.
  if (&other == this) return *this;
  CopyValues(other);
  m_ContentDeployed = other.m_ContentDeployed;
  m_arrRuntime = other.m_arrRuntime;
  // The old block goes and the source's is not taken. The pointer must be cleared after the
  // release, or the destructor would free the same block again.
  GuardedFree(m_pRuntimeBlock);
  m_pRuntimeBlock = nullptr;
  return *this;
}

// Moves the texts, the arrays and the block. Exchanging the source's pointer for null leaves one
// owner, so the source's destructor does not free what the new content now holds.
ZtUnifiedStorageContent::ZtUnifiedStorageContent(ZtUnifiedStorageContent&& other) noexcept
    : Referenceable(other),
      m_content(std::move(other.m_content)),
      m_uriLen(std::move(other.m_uriLen)),
      m_ContentDeployed(std::move(other.m_ContentDeployed)),
      m_arrRuntime(std::move(other.m_arrRuntime)),
      m_pRuntimeBlock(std::exchange(other.m_pRuntimeBlock, nullptr)) {
  // CopyValues must not be used here: the two texts have already been moved out of the source, and
  // copying them again would overwrite the moved values with whatever the source has left.
  CopyScalars(other);
}

ZtUnifiedStorageContent::~ZtUnifiedStorageContent() { GuardedFree(m_pRuntimeBlock); }

// Everything but the two working arrays and the runtime block.
void ZtUnifiedStorageContent::CopyValues(const ZtUnifiedStorageContent& other) noexcept {
  m_content = other.m_content;
  m_uriLen = other.m_uriLen;
  CopyScalars(other);
}

// Everything but the two texts, the two working arrays and the runtime block.
void ZtUnifiedStorageContent::CopyScalars(const ZtUnifiedStorageContent& other) noexcept {
  m_bNegative = other.m_bNegative;
  m_Length = other.m_Length;
  m_hashType = other.m_hashType;
  m_bNoCase = other.m_bNoCase;
  m_bRawBytes = other.m_bRawBytes;
  m_depth = other.m_depth;
  m_offset = other.m_offset;
  m_distance = other.m_distance;
  m_within = other.m_within;
  m_httpModifier = other.m_httpModifier;
  m_bUricontent = other.m_bUricontent;
  m_IdDataAt = other.m_IdDataAt;
  m_bNegIsDataAt = other.m_bNegIsDataAt;
  m_bRelIsDataAt = other.m_bRelIsDataAt;
  m_pkt_data = other.m_pkt_data;
  m_file_data = other.m_file_data;
  m_base64decode = other.m_base64decode;
  m_base64bytes = other.m_base64bytes;
  m_base64offset = other.m_base64offset;
  m_base64relate = other.m_base64relate;
  m_base64data = other.m_base64data;
  m_bFastPattern = other.m_bFastPattern;
  // The member is an array, so sizeof gives its full 11 bytes. This working state follows the
  // content into copies and moves, although operator== ignores it.
  std::memcpy(m_runtimeScalars, other.m_runtimeScalars, sizeof(m_runtimeScalars));
  m_dwRuntime1 = other.m_dwRuntime1;
  m_dwRuntime2 = other.m_dwRuntime2;
}

// Compares the 24 registered members and nothing else. Two contents that differ only in
// m_dwRuntime1 are equal, while a depth of 10 against 20 makes them differ.
bool ZtUnifiedStorageContent::operator==(const ZtUnifiedStorageContent& other) const noexcept {
  return m_content == other.m_content && m_bNegative == other.m_bNegative &&
         m_Length == other.m_Length && m_hashType == other.m_hashType &&
         m_bNoCase == other.m_bNoCase && m_bRawBytes == other.m_bRawBytes &&
         m_depth == other.m_depth && m_offset == other.m_offset && m_distance == other.m_distance &&
         m_within == other.m_within && m_httpModifier == other.m_httpModifier &&
         m_bUricontent == other.m_bUricontent && m_uriLen == other.m_uriLen &&
         m_IdDataAt == other.m_IdDataAt && m_bNegIsDataAt == other.m_bNegIsDataAt &&
         m_bRelIsDataAt == other.m_bRelIsDataAt && m_pkt_data == other.m_pkt_data &&
         m_file_data == other.m_file_data && m_base64decode == other.m_base64decode &&
         m_base64bytes == other.m_base64bytes && m_base64offset == other.m_base64offset &&
         m_base64relate == other.m_base64relate && m_base64data == other.m_base64data &&
         m_bFastPattern == other.m_bFastPattern;
}

// Only the texts are set; the negation flags keep 0, so each field starts as a plain, not a
// negated, "any". A constructor has no status to return, which is why the result of each Assign is
// dropped.
CIDSNetTrafficRule::CIDSNetTrafficRule() noexcept {
  m_SrcIpAddr.m_Str.Assign(u"any").Ignore();
  m_SrcPort.m_Str.Assign(u"any").Ignore();
  m_TgtIpAddr.m_Str.Assign(u"any").Ignore();
  m_TgtPort.m_Str.Assign(u"any").Ignore();
}

// The base comparison covers the common fields. The range arrays, m_dwRuntime and m_bRuntime are
// left out, so filling them does not make a rule differ from its stored form.
bool CIDSNetTrafficRule::operator==(const CIDSNetTrafficRule& other) const noexcept {
  return ZtIDSUnidfiedRuleFields::operator==(other) && m_action == other.m_action &&
         m_protocol == other.m_protocol && m_SrcIpAddr == other.m_SrcIpAddr &&
         m_SrcPort == other.m_SrcPort && m_bbidirect == other.m_bbidirect &&
         m_TgtIpAddr == other.m_TgtIpAddr && m_TgtPort == other.m_TgtPort &&
         m_reference == other.m_reference && m_metadata == other.m_metadata &&
         m_rev == other.m_rev && m_flow == other.m_flow && m_attackType == other.m_attackType &&
         m_ContentList == other.m_ContentList && m_bFlowBits == other.m_bFlowBits;
}

}  // namespace zt

// The first three element types are plain byte blocks of 5, 56 and 87 bytes that serve as working
// entries; they get array support but no description. Contents and rules have both.
ZT_ARRAY_INSTANCE(zt::ZTIPSContentDeployed);
ZT_ARRAY_INSTANCE(zt::ZTIPSPortsRange);
ZT_ARRAY_INSTANCE(zt::ZTIPSAddressRange);
ZT_ARRAY_INSTANCE(zt::ZtUnifiedStorageContent);
ZT_ARRAY_INSTANCE(zt::CIDSNetTrafficRule);

ZT_DESCRIBE(zt::ZtUnifiedStorageValue) {
  ZT_MEMBER(m_bNegative, "bool");
  ZT_MEMBER(m_Str, "ZTUString");
  ZT_MEMBER(m_bIsNormal, "bool");
}

ZT_DESCRIBE(zt::ZtUnifiedStorageAddress) {
  ZT_MEMBER(m_bNegative, "bool");
  ZT_MEMBER(m_Str, "ZTUString");
}

// The reference-counted base is neither registered nor carried.
ZT_DESCRIBE(zt::ZtUnifiedStorageContent) {
  ZT_MEMBER(m_content, "ZTUString");
  ZT_MEMBER(m_bNegative, "bool");
  ZT_MEMBER(m_Length, "DWORD");
  ZT_MEMBER(m_hashType, "ZtHashType");
  ZT_MEMBER(m_bNoCase, "bool");
  ZT_MEMBER(m_bRawBytes, "bool");
  ZT_MEMBER(m_depth, "DWORD");
  ZT_MEMBER(m_offset, "WORD");
  // Signed, unlike m_offset and m_within, so it can hold a negative distance: the range is -32768
  // to 32767.
  ZT_MEMBER(m_distance, "short");
  ZT_MEMBER(m_within, "unsigned short");
  ZT_MEMBER(m_httpModifier, "ZtHttpModifier");
  ZT_MEMBER(m_bUricontent, "bool");
  // A nested record with its own negation flag, which is separate from the m_bNegative of the
  // content.
  ZT_MEMBER(m_uriLen, "ZtUnifiedStorageValue");
  ZT_MEMBER(m_IdDataAt, "DWORD");
  ZT_MEMBER(m_bNegIsDataAt, "bool");
  ZT_MEMBER(m_bRelIsDataAt, "bool");
  ZT_MEMBER(m_pkt_data, "bool");
  ZT_MEMBER(m_file_data, "bool");
  ZT_MEMBER(m_base64decode, "bool");
  ZT_MEMBER(m_base64bytes, "DWORD");
  ZT_MEMBER(m_base64offset, "DWORD");
  ZT_MEMBER(m_base64relate, "bool");
  ZT_MEMBER(m_base64data, "bool");
  ZT_MEMBER(m_bFastPattern, "bool");
}

// The four address and port members default to empty texts, not to the constructor's "any".
// The common fields travel as the base part, after the rule's own members.
ZT_DESCRIBE(zt::CIDSNetTrafficRule) {
  ZT_MEMBER(m_action, "ZtRuleAction");
  ZT_MEMBER(m_protocol, "ZtRuleProts");
  ZT_MEMBER(m_SrcIpAddr, "ZtUnifiedStorageAddress");
  ZT_MEMBER(m_SrcPort, "ZtUnifiedStorageValue");
  ZT_MEMBER(m_bbidirect, "bool");
  ZT_MEMBER(m_TgtIpAddr, "ZtUnifiedStorageAddress");
  ZT_MEMBER(m_TgtPort, "ZtUnifiedStorageValue");
  ZT_MEMBER(m_reference, "ZTUString");
  ZT_MEMBER(m_metadata, "ZTUString");
  ZT_MEMBER(m_rev, "DWORD");
  ZT_MEMBER(m_flow, "DWORD");
  // The third argument is the registered default. It repeats the struct's initializer, so a
  // constructed rule and a record without this member agree; change both together.
  ZT_MEMBER(m_attackType, "ZtAttackType", 107);
  ZT_MEMBER(m_ContentList, "ZtArray<ZtUnifiedStorageContent>");
  ZT_MEMBER(m_bFlowBits, "bool");
  ZT_BASE(zt::ZtIDSUnidfiedRuleFields);
}

ZT_DESCRIBE(zt::TZtNetRuleList) { ZT_MEMBER(m_List, "ZtArray<CIDSNetTrafficRule>"); }
// The request has no members to describe; naming zt_record only keeps it from counting as unused.
ZT_DESCRIBE(zt::CTL_GET_IdsNetRuleList) { (void)zt_record; }

ZT_DESCRIBE(zt::CTL_IPS_ACTIVATE_NET_TRAFFIC_RULES) {
  // One switch applies to the whole id list, so turning rule 3 on and rule 5 off takes two
  // messages.
  ZT_MEMBER(m_bActivate, "bool");
  ZT_MEMBER(m_id, "ZtArray< DWORD >");
}

ZT_DESCRIBE(zt::CTL_GET_ID_IDS_NET_RULE) { ZT_MEMBER(m_Common, "CTL_ADD_IDS_COMMON_RULE"); }

// A missing rule is a constructed one: "any" in its address and port texts.
ZT_DESCRIBE(zt::CTL_ADD_IDS_NET_RULE) {
  ZT_MEMBER(m_Common, "CTL_ADD_IDS_COMMON_RULE");
  ZT_MEMBER(m_netRule, "CIDSNetTrafficRule");
}
// Has the same single member as CTL_SET_IDS_NET_RULE below; the two records differ by type, not by
// content.
ZT_DESCRIBE(zt::CTL_IDS_NET_RULE) { ZT_MEMBER(m_netRule, "CIDSNetTrafficRule"); }
ZT_DESCRIBE(zt::CTL_SET_IDS_NET_RULE) { ZT_MEMBER(m_netRule, "CIDSNetTrafficRule"); }

ZT_DESCRIBE(zt::CTL_DELETE_IDS_NET_RULE) {
  ZT_MEMBER(m_id, "ZtArray< DWORD >");
  ZT_MEMBER(m_Kludge, "bool");
}

namespace zt {

void RegisterIdsNetRuleRecords(TypeRegistry& registry) {
  // Values and addresses come before the contents and rules built from them, and the messages come
  // last.
  RegisterRecords<ZtUnifiedStorageValue, ZtUnifiedStorageAddress, ZtUnifiedStorageContent,
                  CIDSNetTrafficRule, TZtNetRuleList, CTL_GET_IdsNetRuleList,
                  CTL_IPS_ACTIVATE_NET_TRAFFIC_RULES, CTL_GET_ID_IDS_NET_RULE, CTL_ADD_IDS_NET_RULE,
                  CTL_IDS_NET_RULE, CTL_SET_IDS_NET_RULE, CTL_DELETE_IDS_NET_RULE>(registry);
}

}  // namespace zt
