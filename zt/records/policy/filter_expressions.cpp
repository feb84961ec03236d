// Protocol filter expressions of filter rules, network adapters and vCenter firewall rules.
#include "zt/records/policy/filter_expressions.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

// Compares, assigns and describes protocol filter expressions, and describes the adapter and
// vCenter rule records. An expression nests four deep: ZtMultiProtocolsRule holds protocols, these
// hold field conditions, and these hold value patterns. Each equality above the patterns checks
// its own scalars, if it has any, and then the array of the level below, so what a lower level
// ignores does not count further up either.
bool ZtRuleData::operator==(const ZtRuleData& other) const noexcept {
  return MaskForInterval == other.MaskForInterval && MaskForCompare == other.MaskForCompare &&
         std::memcmp(Data, other.Data, sizeof(Data)) == 0 &&
         std::memcmp(DataMask, other.DataMask, sizeof(DataMask)) == 0;
}

ZtProtocolsFieldRule& ZtProtocolsFieldRule::operator=(const ZtProtocolsFieldRule& other) noexcept {
  // Needed for more than speed: without it a self-assignment would reach the Clear below and empty
  // the rule's own RuntimeStrings.
  if (&other == this) return *this;
  FieldID = other.FieldID;
  DataSize = other.DataSize;
  Equal = other.Equal;
  Enable = other.Enable;
  EnumsData = other.EnumsData;
  ParseStr.Assign(&other.ParseStr).Ignore();  // left empty when memory runs out
  RuntimeStrings.Clear();
  return *this;
}

// Rules with equal scalars and patterns are equal even when their ParseStr texts differ, so
// equality cannot be used to detect an edit of the text alone.
bool ZtProtocolsFieldRule::operator==(const ZtProtocolsFieldRule& other) const noexcept {
  return FieldID == other.FieldID && DataSize == other.DataSize && Equal == other.Equal &&
         Enable == other.Enable && EnumsData == other.EnumsData;
}

bool ZtProtocolsRule::operator==(const ZtProtocolsRule& other) const noexcept {
  return ProtocolID == other.ProtocolID && FieldData == other.FieldData;
}

bool ZtMultiProtocolsRule::operator==(const ZtMultiProtocolsRule& other) const noexcept {
  return Filter == other.Filter;
}

}  // namespace zt

ZT_ARRAY_INSTANCE(zt::ZtRuleData);
ZT_ARRAY_INSTANCE(zt::ZtProtocolsFieldRule);
ZT_ARRAY_INSTANCE(zt::ZtProtocolsRule);
ZT_ARRAY_INSTANCE(zt::ZtMultiProtocolsRule);
ZT_ARRAY_INSTANCE(zt::ZtNetAdapter);
ZT_POINTER_LIST_INSTANCE(zt::VCSimpleFwRule, kDestroy, kMembers);
ZT_SHARED_POINTER_INSTANCE(TPtr<zt::VCFwRules>);

ZT_DESCRIBE(zt::ZtRuleData) {
  ZT_MEMBER(MaskForInterval, "bool");
  ZT_MEMBER(MaskForCompare, "bool");
  ZT_MEMBER(Enums, "bool");
  ZT_MEMBER(Data, "unsigned char");
  ZT_MEMBER(DataMask, "unsigned char");
}

// `RuntimeStrings` is not registered.
ZT_DESCRIBE(zt::ZtProtocolsFieldRule) {
  // The registered default is -1, no field, but the constructor leaves 0. Code that builds a rule
  // itself has to set FieldID; the same holds for ProtocolID below.
  ZT_MEMBER(FieldID, "int", -1);
  ZT_MEMBER(DataSize, "int");
  // Also differs by road: 1 after a reset by type name, 0 after construction.
  ZT_MEMBER(Equal, "bool", 1);
  ZT_MEMBER(Enable, "bool");
  ZT_MEMBER(EnumsData, "ZtArray<ZtRuleData>");
  ZT_MEMBER(ParseStr, "ZTUString");
}

ZT_DESCRIBE(zt::ZtProtocolsRule) {
  ZT_MEMBER(ProtocolID, "int", -1);
  ZT_MEMBER(FieldData, "ZtArray<ZtProtocolsFieldRule>");
}

ZT_DESCRIBE(zt::ZtMultiProtocolsRule) { ZT_MEMBER(Filter, "ZtArray<ZtProtocolsRule>"); }

ZT_DESCRIBE(zt::ZtNetAdapter) {
  ZT_MEMBER(Name, "ZTUString");
  ZT_MEMBER(GUID, "ZTUString");
  ZT_MEMBER(AdapterName, "ZTUString");
}

ZT_DESCRIBE(zt::VCSimpleFwRule) {
  ZT_MEMBER(description, "ZTUString");
  ZT_MEMBER(portRangeList, "ZtArray<DWORD>");
  ZT_MEMBER(ruleEnabled, "bool");
}

// The reference-counted base is neither registered nor carried.
ZT_DESCRIBE(zt::VCFwRules) {
  ZT_MEMBER(trustedIpList, "ZtArray<DWORD>");
  ZT_MEMBER(simpleRuleList, "ZtListZtNew<VCSimpleFwRule>");
}

namespace zt {

// The order runs from the innermost record outwards, patterns first and whole expressions after
// them, then the adapter, and VCSimpleFwRule ahead of the rule set that lists it.
void RegisterFilterExpressionRecords(TypeRegistry& registry) {
  RegisterRecords<ZtRuleData, ZtProtocolsFieldRule, ZtProtocolsRule, ZtMultiProtocolsRule,
                  ZtNetAdapter, VCSimpleFwRule, VCFwRules>(registry);
}

}  // namespace zt
