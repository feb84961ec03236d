// The packet filter's protocol catalogue: protocols, their fields, header sizes and the
// byte-pattern rules that recognise them. Carried as data; nothing here evaluates it.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/filter_expressions.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One-byte enumerations of the model (PacketDir with the filter expressions). Only their
// numbers travel; the packet filter gives them their meaning.
enum class ProtocolRulesTypes : uint8_t {};
enum class OffsetTypes : uint8_t {};
enum class RuleOperation : uint8_t {};
enum class FieldType : uint8_t {};
enum class NextProtocolType : uint8_t {};

#pragma pack(push, 1)

// One byte-pattern rule: `DataSize` bytes of `Data` (masked by `DataMask` when `MaskUsed`)
// at `Offset` of protocol `ProtocolID`, for one packet direction.
struct ZtProtocolRule {
  uint32_t ProtocolID = 0;
  uint16_t Offset = 0;
  uint16_t DataSize = 0;
  WireBool MaskUsed = 0;
  PacketDir PacketDirect{};
  ProtocolRulesTypes RulesType{};
  OffsetTypes OffsetType{};
  uint8_t Data[16] = {};
  uint8_t DataMask[16] = {};
};

// One operation of a rule expression over the rules at two positions of the same `Rules`.
struct ZtRuleOperation {
  WireBool braket = 0;
  RuleOperation Operation{};
  int16_t IndexLeftRules = 0;
  int16_t IndexRightRules = 0;
};

#pragma pack(pop)

static_assert(sizeof(ZtProtocolRule) == 44 && offsetof(ZtProtocolRule, MaskUsed) == 8 &&
              offsetof(ZtProtocolRule, OffsetType) == 11 && offsetof(ZtProtocolRule, Data) == 12 &&
              offsetof(ZtProtocolRule, DataMask) == 28);
static_assert(sizeof(ZtRuleOperation) == 6 && offsetof(ZtRuleOperation, IndexLeftRules) == 2 &&
              offsetof(ZtRuleOperation, IndexRightRules) == 4);

// Copied as bytes; new elements start zeroed.
ZT_ARRAY_ELEMENT(ZtProtocolRule, ZtBytesElement, ZtConstructZeroed);
ZT_ARRAY_ELEMENT(ZtRuleOperation, ZtBytesElement, ZtConstructZeroed);

// A rule expression: the rules and the operations that combine them. Copies, assignments
// and destruction go member by member.
struct ZtRules {
  ZtArray<ZtProtocolRule> Rules;
  ZtArray<ZtRuleOperation> RuleOp;
};

// An offset or size in a packet: a fixed part, or a value read at `Offset` of protocol
// `ProtocolID`, masked, multiplied and shifted; `RulesData` says when the entry applies.
struct ZtDynamicOffset {
  uint16_t Fixed = 0;
  uint16_t Offset = 0;
  uint16_t Mask = 0;
  int16_t Mul = 0;
  int16_t ConstDelta = 0;
  uint32_t ProtocolID = 0;
  OffsetTypes OffsetType{};
  ZtRules RulesData;
};

// One named value of a field.
struct ZtFieldEnum {
  ZTUString Name;
  uint16_t DataSize = 0;
  WireBool MaskUsed = 0;
  uint8_t Data[16] = {};
  uint8_t DataMask[16] = {};
};

// One field of a protocol header: where it lies, how large it is, its named values.
struct ZtProtocolField {
  int32_t FieldID = 0;
  int32_t ProtocolID = 0;
  ZTUString Name;
  FieldType Type{};
  uint16_t FieldSize = 0;
  uint8_t FieldBitOffset = 0;
  uint8_t FieldMaskUsed = 0;
  uint8_t FieldMask[16] = {};
  ZtArray<ZtDynamicOffset> FieldOffset;
  ZtArray<ZtFieldEnum> Enums;
};

// One protocol of the catalogue, a node of one list at a time. A new node and a copy are
// unlinked; assignment copies the members and leaves the node where it is; destruction
// unlinks it from its list.
struct ZtPacketFilterProtocol : list_node<ZtPacketFilterProtocol, 0>, HeapAllocated {
  ZTUString ProtocolName;
  int32_t ProtocolID = 0;
  int16_t IdHeaderOffset = 0;
  NextProtocolType Next{};
  ZtArray<ZtProtocolField> Fields;
  ZtArray<ZtDynamicOffset> HeaderSizes;
  ZtRules RulesData;
  ZtArray<int32_t> NotCompatibleProts;
  ZtArray<int32_t> PairProts;

  ZtPacketFilterProtocol() noexcept = default;
  ZtPacketFilterProtocol(const ZtPacketFilterProtocol&) noexcept = default;
  ZtPacketFilterProtocol& operator=(const ZtPacketFilterProtocol&) noexcept = default;
  ~ZtPacketFilterProtocol() override = default;
};

// Arrays of protocol lists (the catalogue) copy every node; the source keeps its own.
ZT_LIST_ARRAY_DEEP_COPY(ZtPacketFilterProtocol);

// The catalogue: an array of protocol lists. Copying it copies every protocol; the status
// of that copy is internal::DeepCopy(target.Protocols, source.Protocols).
struct ZtAllProtocols {
  ZtArray<linked_list<ZtPacketFilterProtocol, 0>> Protocols;
};

ZT_RECORD_TYPE(ZtProtocolRule);
ZT_RECORD_TYPE(ZtRuleOperation);
ZT_RECORD_TYPE(ZtRules);
ZT_RECORD_TYPE(ZtDynamicOffset);
ZT_RECORD_TYPE(ZtFieldEnum);
ZT_RECORD_TYPE(ZtProtocolField);
ZT_RECORD_TYPE(ZtPacketFilterProtocol);
ZT_RECORD_TYPE(ZtAllProtocols);

// Registers this file's record types in declaration order.
void RegisterProtocolModelRecords(TypeRegistry& registry);

}  // namespace zt
