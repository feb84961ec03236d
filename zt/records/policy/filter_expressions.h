// Packet directions, protocol filter expressions of filter rules, network adapters and vCenter
// firewall rules.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One-byte enumeration of packet directions, of filter rules and of the protocol model. Only
// its numbers travel; the packet filter gives them their meaning.
enum class PacketDir : uint8_t {};

#pragma pack(push, 1)

// One value pattern of a field condition: 16 bytes of data with their mask.
struct ZtRuleData {
  WireBool MaskForInterval = 0;
  WireBool MaskForCompare = 0;
  WireBool Enums = 0;
  uint8_t Data[16] = {};
  uint8_t DataMask[16] = {};

  // Both switches, then the data and the mask; `Enums` takes no part.
  bool operator==(const ZtRuleData& other) const noexcept;
};

#pragma pack(pop)

static_assert(sizeof(ZtRuleData) == 35 && offsetof(ZtRuleData, Data) == 3 &&
              offsetof(ZtRuleData, DataMask) == 19);

// Copied as bytes, new elements zeroed, compared by its own equality.
ZT_ARRAY_ELEMENT(ZtRuleData, ZtBytesElement, ZtConstructZeroed, ZtEqualOperator);

// The condition on one field of a protocol (`FieldID` -1 names none).
struct ZtProtocolsFieldRule {
  int32_t FieldID = 0;
  int32_t DataSize = 0;
  WireBool Equal = 0;
  WireBool Enable = 0;
  ZtArray<ZtRuleData> EnumsData;
  ZTUString ParseStr;
  // Working texts of whoever evaluates the rule: never carried, never compared. A copy and
  // a move keep them; an assignment leaves the target's empty.
  ZtArray<ZTUString> RuntimeStrings;

  ZtProtocolsFieldRule() noexcept = default;
  ZtProtocolsFieldRule(const ZtProtocolsFieldRule&) noexcept = default;
  ZtProtocolsFieldRule(ZtProtocolsFieldRule&&) noexcept = default;
  ZtProtocolsFieldRule& operator=(const ZtProtocolsFieldRule& other) noexcept;
  ~ZtProtocolsFieldRule() = default;

  // The four scalars, then the value patterns; `ParseStr` takes no part.
  bool operator==(const ZtProtocolsFieldRule& other) const noexcept;
};

// The conditions on one protocol (`ProtocolID` -1 names none).
struct ZtProtocolsRule {
  int32_t ProtocolID = 0;
  ZtArray<ZtProtocolsFieldRule> FieldData;

  bool operator==(const ZtProtocolsRule& other) const noexcept;
};

// One protocol expression of a filter rule.
struct ZtMultiProtocolsRule {
  ZtArray<ZtProtocolsRule> Filter;

  bool operator==(const ZtMultiProtocolsRule& other) const noexcept;
};

// A network adapter as rules and profiles name it.
struct ZtNetAdapter {
  ZTUString Name;
  ZTUString GUID;
  ZTUString AdapterName;

  // By `Name` alone, numbers by value (10 equals 010), other texts exactly.
  bool operator==(const ZtNetAdapter& other) const noexcept { return Name == other.Name; }
};

// One firewall rule received for a vCenter environment.
struct VCSimpleFwRule {
  ZTUString description;
  ZtArray<uint32_t> portRangeList;
  WireBool ruleEnabled = 0;
};

// The vCenter rule set, shared through TPtr. The rule list owns its rules; a copy or an
// assignment holds copies of the source's.
struct VCFwRules : Referenceable {
  ZtArray<uint32_t> trustedIpList;
  ZtListZtNew<VCSimpleFwRule> simpleRuleList;
};

ZT_RECORD_TYPE(ZtRuleData);
ZT_RECORD_TYPE(ZtProtocolsFieldRule);
ZT_RECORD_TYPE(ZtProtocolsRule);
ZT_RECORD_TYPE(ZtMultiProtocolsRule);
ZT_RECORD_TYPE(ZtNetAdapter);
ZT_RECORD_TYPE(VCSimpleFwRule);
ZT_RECORD_TYPE(VCFwRules);

// Registers this file's record types in declaration order.
void RegisterFilterExpressionRecords(TypeRegistry& registry);

}  // namespace zt
