// The packet filter's protocol catalogue.
#include "zt/records/firewall/protocol_model.h"

#include "zt/serializer/members/builder.h"

// Describes the catalogue's records to the serializer member by member, with a name, a declared
// type text and sometimes a default, then hands the described types to a registry. The records
// nest: the catalogue holds lists of protocols, a protocol holds fields and header sizes, and
// these lead through dynamic offsets down to rule expressions. A member added to or retyped in one
// of the structs has to be matched in its description here.
ZT_ARRAY_INSTANCE(zt::ZtProtocolRule);
ZT_ARRAY_INSTANCE(zt::ZtRuleOperation);
ZT_ARRAY_INSTANCE(zt::ZtDynamicOffset);
ZT_ARRAY_INSTANCE(zt::ZtFieldEnum);
ZT_ARRAY_INSTANCE(zt::ZtProtocolField);
ZT_ARRAY_INSTANCE(zt::linked_list<zt::ZtPacketFilterProtocol>);

ZT_DESCRIBE(zt::ZtProtocolRule) {
  ZT_MEMBER(ProtocolID, "unsigned int");
  ZT_MEMBER(Offset, "unsigned short");
  ZT_MEMBER(DataSize, "unsigned short");
  ZT_MEMBER(MaskUsed, "bool");
  // The default 2 differs from the 0 a constructed rule holds, so a rule read from a stream
  // without this member does not equal a new one.
  ZT_MEMBER(PacketDirect, "PacketDir", 2);
  ZT_MEMBER(RulesType, "ProtocolRulesTypes");
  ZT_MEMBER(OffsetType, "OffsetTypes", 2);
  ZT_MEMBER(Data, "unsigned char");
  ZT_MEMBER(DataMask, "unsigned char");
}

ZT_DESCRIBE(zt::ZtRuleOperation) {
  ZT_MEMBER(braket, "bool");
  ZT_MEMBER(Operation, "RuleOperation");
  ZT_MEMBER(IndexLeftRules, "short");
  ZT_MEMBER(IndexRightRules, "short");
}

ZT_DESCRIBE(zt::ZtRules) {
  ZT_MEMBER(Rules, "ZtArray<ZtProtocolRule>");
  ZT_MEMBER(RuleOp, "ZtArray<ZtRuleOperation>");
}

ZT_DESCRIBE(zt::ZtDynamicOffset) {
  ZT_MEMBER(Fixed, "unsigned short");
  ZT_MEMBER(Offset, "unsigned short");
  ZT_MEMBER(Mask, "unsigned short");
  // A factor of 1 leaves the value read as it is: 5 stays 5 before ConstDelta is applied, where
  // the constructed 0 would turn it into 0.
  ZT_MEMBER(Mul, "short", 1);
  ZT_MEMBER(ConstDelta, "short");
  ZT_MEMBER(ProtocolID, "unsigned int");
  ZT_MEMBER(OffsetType, "OffsetTypes", 2);
  ZT_MEMBER(RulesData, "ZtRules");
}

ZT_DESCRIBE(zt::ZtFieldEnum) {
  ZT_MEMBER(Name, "ZTUString");
  ZT_MEMBER(DataSize, "unsigned short");
  ZT_MEMBER(MaskUsed, "bool");
  ZT_MEMBER(Data, "unsigned char");
  ZT_MEMBER(DataMask, "unsigned char");
}

ZT_DESCRIBE(zt::ZtProtocolField) {
  // Here -1 keeps an absent id apart from an id of 0, although a constructed field starts at 0.
  ZT_MEMBER(FieldID, "int", -1);
  ZT_MEMBER(ProtocolID, "int", -1);
  ZT_MEMBER(Name, "ZTUString");
  ZT_MEMBER(Type, "FieldType", 7);
  ZT_MEMBER(FieldSize, "unsigned short");
  ZT_MEMBER(FieldBitOffset, "unsigned char");
  ZT_MEMBER(FieldMaskUsed, "unsigned char");
  ZT_MEMBER(FieldMask, "unsigned char");
  ZT_MEMBER(FieldOffset, "ZtArray<ZtDynamicOffset>");
  ZT_MEMBER(Enums, "ZtArray<ZtFieldEnum>");
}

// The list node it derives from is neither registered nor carried.
ZT_DESCRIBE(zt::ZtPacketFilterProtocol) {
  ZT_MEMBER(ProtocolName, "ZTUString");
  ZT_MEMBER(ProtocolID, "int", -1);
  ZT_MEMBER(IdHeaderOffset, "short");
  ZT_MEMBER(Next, "NextProtocolType");
  ZT_MEMBER(Fields, "ZtArray<ZtProtocolField>");
  ZT_MEMBER(HeaderSizes, "ZtArray<ZtDynamicOffset>");
  ZT_MEMBER(RulesData, "ZtRules");
  ZT_MEMBER(NotCompatibleProts, "ZtArray<int>");
  ZT_MEMBER(PairProts, "ZtArray<int>");
}

// The declared type is hashed as written: blanks inside the outer brackets, the list named
// without its second argument.
ZT_DESCRIBE(zt::ZtAllProtocols) {
  ZT_MEMBER(Protocols, "ZtArray< linked_list<ZtPacketFilterProtocol> >");
}

namespace zt {

void RegisterProtocolModelRecords(TypeRegistry& registry) {
  // Element types come before the records that hold them, from ZtProtocolRule up to
  // ZtAllProtocols.
  RegisterRecords<ZtProtocolRule, ZtRuleOperation, ZtRules, ZtDynamicOffset, ZtFieldEnum,
                  ZtProtocolField, ZtPacketFilterProtocol, ZtAllProtocols>(registry);
}

}  // namespace zt
