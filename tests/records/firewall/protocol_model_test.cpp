// The protocol catalogue: its wire form, its deep copies, protocols as list nodes, defaults.
#include "zt/records/firewall/protocol_model.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/record_io.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::Words;

// Every heap block goes back by the end of each test.
class ProtocolModel : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

// A protocol with something in every member, nested three deep.
ZtPacketFilterProtocol* NewProtocol(int32_t id, const char16_t* name) {
  // The caller owns the result and must either push it into a list, which then deletes it, or
  // delete it itself.
  auto* p = new (std::nothrow) ZtPacketFilterProtocol;
  // The checks are EXPECT throughout because ASSERT needs a function that returns void.
  EXPECT_EQ(p->ProtocolName.Assign(name), kStatusOk);
  p->ProtocolID = id;
  p->IdHeaderOffset = -2;
  p->Next = NextProtocolType{3};

  // The records are built from the innermost outwards. Append stores a copy, so each element has
  // to be complete before it is appended; later changes to the local would not reach the array.
  ZtProtocolRule rule;
  rule.ProtocolID = static_cast<uint32_t>(id);
  rule.DataSize = 1;
  rule.PacketDirect = PacketDir{1};
  rule.Data[0] = 0x45;
  rule.DataMask[15] = 0xF0;
  // The -1 lands in IndexRightRules, which the round-trip test looks up again.
  const ZtRuleOperation op{1, RuleOperation{2}, 0, -1};

  ZtDynamicOffset offset;
  offset.Offset = 14;
  offset.Mul = -4;
  offset.ProtocolID = static_cast<uint32_t>(id);
  offset.OffsetType = OffsetTypes{1};
  EXPECT_EQ(offset.RulesData.Rules.Append(rule), kStatusOk);

  ZtFieldEnum value;
  EXPECT_EQ(value.Name.Assign(u"http"), kStatusOk);
  value.DataSize = 2;
  value.Data[1] = 80;

  ZtProtocolField field;
  // Derived from the id so that tests can predict it: protocol 9 gets field 90.
  field.FieldID = id * 10;
  field.ProtocolID = id;
  EXPECT_EQ(field.Name.Assign(u"port"), kStatusOk);
  field.Type = FieldType{2};
  field.FieldSize = 16;
  field.FieldMask[0] = 0xFF;
  EXPECT_EQ(field.FieldOffset.Append(offset), kStatusOk);
  EXPECT_EQ(field.Enums.Append(value), kStatusOk);

  EXPECT_EQ(p->Fields.Append(field), kStatusOk);
  // The same offset also went into the field above. Each array holds its own copy, and the local
  // one is gone when the function returns.
  EXPECT_EQ(p->HeaderSizes.Append(offset), kStatusOk);
  EXPECT_EQ(p->RulesData.Rules.Append(rule), kStatusOk);
  EXPECT_EQ(p->RulesData.RuleOp.Append(op), kStatusOk);
  EXPECT_EQ(p->NotCompatibleProts.Append(7), kStatusOk);
  // Also derived from the id: protocol 9 is paired with 10.
  EXPECT_EQ(p->PairProts.Append(id + 1), kStatusOk);
  return p;
}

// The catalogue the tests share: three lists, the middle one empty.
void FillCatalogue(ZtAllProtocols& all) {
  ASSERT_EQ(all.Protocols.Resize(3, all.Protocols.Position(0)), kStatusOk);
  // PushBack hands the protocol over to the list, so nothing here deletes it.
  all.Protocols[0].PushBack(NewProtocol(1, u"ip"));
  all.Protocols[0].PushBack(NewProtocol(2, u"tcp"));
  all.Protocols[2].PushBack(NewProtocol(3, u"udp"));
}

// The protocol names of each list.
std::vector<std::vector<std::u16string>> Names(const ZtAllProtocols& all) {
  std::vector<std::vector<std::u16string>> lists;
  for (const auto& list : all.Protocols) {
    // The inner vector is added before the nodes are walked, so an empty list still shows up as an
    // empty entry and the lists after it keep their index.
    lists.emplace_back();
    for (const ZtPacketFilterProtocol& p : list) lists.back().emplace_back(p.ProtocolName.c_str());
  }
  return lists;
}

using NameLists = std::vector<std::vector<std::u16string>>;

TEST_F(ProtocolModel, CatalogueWithAnEmptyMiddleListRoundTripsByteForByte) {
  ZtAllProtocols all;
  FillCatalogue(all);
  const Bytes written = test::Write(&all, "ZtAllProtocols");

  // The member holds an untyped array of three lists, each a typed list of protocols.
  const uint32_t key =
      NameHash("Protocols") ^ NameHash("ZtArray< linked_list<ZtPacketFilterProtocol> >");
  // Guards the slice below, whose end iterator would lie past the buffer if fewer than 48 bytes
  // were written.
  ASSERT_GT(written.size(), 48u);
  // Seven words of four bytes make up bytes 20 to 47. The 3 counts the lists and the 2 counts the
  // protocols of the first list, ip and tcp.
  EXPECT_EQ(Bytes(written.begin() + 20, written.begin() + 48),
            Words({key, 3, 0, 0, 2, NameHash("ZtPacketFilterProtocol"), 1}));

  // Read over a catalogue that holds other protocols: they are replaced.
  ZtAllProtocols back;
  ASSERT_EQ(back.Protocols.Resize(1, back.Protocols.Position(0)), kStatusOk);
  // This protocol must be gone after the read; the heap probe would also report it if it were
  // unlinked without being deleted.
  back.Protocols[0].PushBack(NewProtocol(9, u"stale"));
  ASSERT_EQ(test::Read(written, &back, "ZtAllProtocols"), kStatusOk);
  EXPECT_EQ(Names(back), (NameLists{{u"ip", u"tcp"}, {}, {u"udp"}}));
  const ZtPacketFilterProtocol& udp = *back.Protocols[2].begin();
  // The node must name the list inside this catalogue as its owner, not a temporary list used
  // during the read.
  EXPECT_EQ(udp.owner(), &back.Protocols[2]);
  EXPECT_EQ(udp.Fields[0].FieldOffset[0].Mul, -4);
  EXPECT_EQ(std::u16string(udp.Fields[0].Enums[0].Name.c_str()), u"http");
  EXPECT_EQ(udp.RulesData.RuleOp[0].IndexRightRules, -1);
  // Writing the result again and comparing all bytes covers the members that the checks above do
  // not name.
  EXPECT_EQ(test::Write(&back, "ZtAllProtocols"), written);
}

TEST_F(ProtocolModel, CopiesOfTheCatalogueShareNoNodes) {
  // Held by pointer so that the source can be destroyed in the middle of the test while the copies
  // live on.
  auto source = std::make_unique<ZtAllProtocols>();
  FillCatalogue(*source);
  const Bytes original = test::Write(&*source, "ZtAllProtocols");

  ZtAllProtocols copy(*source);
  ZtAllProtocols assigned;
  ASSERT_EQ(assigned.Protocols.Resize(1, assigned.Protocols.Position(0)), kStatusOk);
  // Gives the assignment something to replace: one list becomes three, and the old protocol has to
  // be freed.
  assigned.Protocols[0].PushBack(NewProtocol(9, u"old"));
  assigned = *source;
  ZtAllProtocols& alias = assigned;
  assigned = alias;  // the same catalogue: nothing changes
  for (const ZtAllProtocols* target : {&copy, &assigned}) {
    // For the assigned catalogue this also shows that the self-assignment did not clear its lists
    // before copying from them.
    EXPECT_EQ(test::Write(&*target, "ZtAllProtocols"), original);
    for (int32_t i = 0; i < 3; ++i) {
      for (const ZtPacketFilterProtocol& p : target->Protocols[i]) {
        // A node whose links were copied along with its members would still name the source's list
        // as owner.
        EXPECT_EQ(p.owner(), &target->Protocols[i]);
      }
    }
  }

  // Changing the copy leaves the source; changing the source leaves the copies.
  ASSERT_EQ(copy.Protocols[0].begin()->ProtocolName.Assign(u"ipv6"), kStatusOk);
  // Reaches an array three levels down, field, enum, then data byte, where a shallow copy would
  // still share storage with the source. The byte goes from 80 to 81.
  copy.Protocols[2].begin()->Fields[0].Enums[0].Data[1] = 81;
  EXPECT_EQ(test::Write(&*source, "ZtAllProtocols"), original);
  ASSERT_EQ(source->Protocols[0].begin()->Fields[0].Name.Assign(u"changed"), kStatusOk);
  // The node takes itself out of the list as it is deleted, which leaves the third list of the
  // source empty.
  delete &*source->Protocols[2].begin();
  EXPECT_EQ(test::Write(&assigned, "ZtAllProtocols"), original);

  // Destroying the source leaves both copies whole.
  source.reset();
  EXPECT_EQ(test::Write(&assigned, "ZtAllProtocols"), original);
  // The copy keeps its own edit, ipv6 in place of ip, and everything else it took from the source.
  EXPECT_EQ(Names(copy), (NameLists{{u"ipv6", u"tcp"}, {}, {u"udp"}}));
  EXPECT_EQ(copy.Protocols[2].begin()->Fields[0].Enums[0].Data[1], 81);
}

TEST_F(ProtocolModel, ProtocolsAreListNodes) {
  linked_list<ZtPacketFilterProtocol> list;
  linked_list<ZtPacketFilterProtocol> other;
  ZtPacketFilterProtocol* a = NewProtocol(1, u"a");
  ZtPacketFilterProtocol* b = NewProtocol(2, u"b");
  ZtPacketFilterProtocol* c = NewProtocol(3, u"c");
  ZtPacketFilterProtocol* x = NewProtocol(9, u"x");
  // The list order is a, b, c, so b has a neighbour on both sides and a disturbed link would show
  // on either.
  for (auto* p : {a, b, c}) list.PushBack(p);
  other.PushBack(x);

  // Assignment copies the members and leaves both nodes where they are.
  *b = *x;
  EXPECT_EQ(b->owner(), &list);
  EXPECT_EQ(a->next(), b);
  EXPECT_EQ(b->prev(), a);
  EXPECT_EQ(b->next(), c);
  EXPECT_EQ(x->owner(), &other);
  EXPECT_EQ(b->ProtocolID, 9);
  EXPECT_EQ(std::u16string(b->ProtocolName.c_str()), u"x");
  // The value came from x, whose id 9 gave it the pair 9 + 1 = 10.
  EXPECT_EQ(b->PairProts[0], 10);
  ZtPacketFilterProtocol& same = *b;
  *b = same;
  // Self-assignment must keep the links as well as the members; copying arrays onto themselves
  // after clearing them would lose the contents.
  EXPECT_EQ(b->next(), c);
  EXPECT_EQ(b->ProtocolID, 9);

  // A copy starts unlinked.
  const ZtPacketFilterProtocol copy(*b);
  EXPECT_EQ(copy.owner(), nullptr);
  EXPECT_EQ(copy.prev(), nullptr);
  EXPECT_EQ(copy.next(), nullptr);
  // Field id 9 * 10, so the arrays were copied although the links were not.
  EXPECT_EQ(copy.Fields[0].FieldID, 90);

  // Deleting a linked node takes it out of its list.
  delete b;
  EXPECT_EQ(a->next(), c);
  EXPECT_EQ(c->prev(), a);
  int count = 0;
  for (const ZtPacketFilterProtocol& p : list) count += p.ProtocolID;
  // Only a and c are left: 1 + 3 = 4. With b still linked the sum would be 13, since b took the id
  // 9 from x.
  EXPECT_EQ(count, 4);
}

TEST_F(ProtocolModel, ResetGivesTheRegisteredDefaults) {
  ZtPacketFilterProtocol* protocol = NewProtocol(5, u"icmp");
  ASSERT_EQ(ResetToDefaults(protocol), kStatusOk);
  EXPECT_EQ(protocol->ProtocolID, -1);
  EXPECT_EQ(protocol->IdHeaderOffset, 0);
  EXPECT_EQ(protocol->Next, NextProtocolType{0});
  EXPECT_TRUE(protocol->ProtocolName.empty());
  // Counts are not negative, so the sum is 0 only when each of the six arrays is empty.
  EXPECT_EQ(protocol->Fields.count() + protocol->HeaderSizes.count() +
                protocol->RulesData.Rules.count() + protocol->RulesData.RuleOp.count() +
                protocol->NotCompatibleProts.count() + protocol->PairProts.count(),
            0);

  // This protocol was never put into a list, so the test still owns it.
  delete protocol;

  ZtProtocolField field;
  field.FieldID = 4;
  field.ProtocolID = 5;
  field.Type = FieldType{1};
  field.FieldSize = 8;
  ASSERT_EQ(ResetToDefaults(&field), kStatusOk);
  EXPECT_EQ(field.FieldID, -1);
  EXPECT_EQ(field.ProtocolID, -1);
  EXPECT_EQ(field.Type, FieldType{7});
  EXPECT_EQ(field.FieldSize, 0);

  ZtDynamicOffset offset;
  offset.Mul = 9;
  offset.ConstDelta = 3;
  offset.OffsetType = OffsetTypes{0};
  // The reset has to empty the nested array too, not just set the plain members back.
  ASSERT_EQ(offset.RulesData.Rules.Append(ZtProtocolRule{}), kStatusOk);
  ASSERT_EQ(ResetToDefaults(&offset), kStatusOk);
  EXPECT_EQ(offset.Mul, 1);
  EXPECT_EQ(offset.ConstDelta, 0);
  EXPECT_EQ(offset.OffsetType, OffsetTypes{2});
  EXPECT_EQ(offset.RulesData.Rules.count(), 0);

  ZtProtocolRule rule;
  // Fills the whole object, including any padding, because the comparison below covers every byte
  // of it.
  std::memset(static_cast<void*>(&rule), 0x5A, sizeof(rule));
  ASSERT_EQ(ResetToDefaults(&rule), kStatusOk);
  ZtProtocolRule expected;
  // The expected rule is a constructed one with these two members set to their registered default,
  // 2 in both cases.
  expected.PacketDirect = PacketDir{2};
  expected.OffsetType = OffsetTypes{2};
  EXPECT_EQ(std::memcmp(&rule, &expected, sizeof(rule)), 0);
}

// New elements in storage that held other elements start zeroed, for every byte-copied
// element type of the model.
template <class T>
void ExpectRegrownElementZero() {
  ZtArray<T> array;
  ASSERT_EQ(array.Resize(1, array.Position(0)), kStatusOk);
  // Dirties the element while it is still live, so that its bytes are there to be found if the
  // storage is used again.
  std::memset(static_cast<void*>(&array[0]), 0xCC, sizeof(T));
  // Shrinking to 0 and growing back to 1 gives the array the chance to reuse the same storage; the
  // new element must not show the 0xCC bytes.
  ASSERT_EQ(array.Resize(0, array.Position(0)), kStatusOk);
  ASSERT_EQ(array.Resize(1, array.Position(0)), kStatusOk);
  // Compares sizeof(T) bytes, so padding has to be zero as well as the members.
  const std::vector<uint8_t> zero(sizeof(T), 0);
  EXPECT_EQ(std::memcmp(&array[0], zero.data(), sizeof(T)), 0);
}

TEST_F(ProtocolModel, NewRuleElementsStartZeroed) {
  ExpectRegrownElementZero<ZtProtocolRule>();
  ExpectRegrownElementZero<ZtRuleOperation>();
}

}  // namespace
}  // namespace zt
