/*
 * Checks the defaults, copies and stream layout of the SIEM settings records. Two sources of
 * initial values are kept apart: the constructor, and the registered defaults that a reset or a
 * read gives to members the stream lacks. They agree for most values tested here but differ for an
 * item's priority. The node tests compare written bytes with streams built by hand, so the order
 * of the entries counts; the others mainly fill a record, reset, read or copy it, and compare
 * members or written bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/sync/siem_records.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::Entry;
using test::Member;
using test::operator+;
using test::Read;
using test::Reset;
using test::Stream;
using test::TopLevel;
using test::U32;
using test::Words;
using test::Write;

std::u16string_view Text(const ZTUString& s) { return s.c_str(); }

// Uses EXPECT because the ASSERT macros return without a value, which a function with a result
// does not allow. A failed Assign is therefore reported while the test goes on.
ZtNsdSiemPriorityDmnNodeDataItem Item(const char16_t* code, int32_t priority) {
  ZtNsdSiemPriorityDmnNodeDataItem item;
  EXPECT_EQ(item.nsdCode.Assign(code), Status(kStatusOk));
  item.priority = NsdEventSiemPriority{priority};
  return item;
}

// The settings of one node as they travel with their registered defaults.
Bytes DefaultSiemParams() {
  const uint32_t item = NameHash("ZtNsdSiemPriorityDmnNodeDataItem");
  // The nesting follows the records: siemParams holds priority, with inherit 1 and a list, and
  // then inspectObject 0. The empty list still names its element type in its header, with a count
  // of 0.
  return Entry(MemberKey("siemParams", "ZtNsdSiemDmnNodeData"),
               Entry(MemberKey("priority", "ZtNsdSiemPriorityDmnNodeData"),
                     Member("inherit", "bool", {1}) +
                         Member("list", "ZtListZtNew<ZtNsdSiemPriorityDmnNodeDataItem>",
                                Words({0, 0, item, 1}))) +
                   Member("inspectObject", "bool", {0}));
}

// Takes a node type that adds no members to ZtCommonDmnNodeData and checks that reset, write and
// read all reach the base part. The name must be the one T is registered under, since the expected
// stream is built from it.
template <class T>
void CheckMemberlessNode(const char* name) {
  SCOPED_TRACE(name);
  T node;
  // All three values are moved off their defaults first; otherwise a reset that skipped the base
  // part would pass unnoticed.
  node.siemParams.priority.inherit = 0;
  node.siemParams.inspectObject = 1;
  ASSERT_EQ(test::AddCopy(node.siemParams.priority.list, Item(u"E", 1)), Status(kStatusOk));
  ASSERT_EQ(Reset(node), Status(kStatusOk));
  EXPECT_EQ(node.siemParams.priority.inherit, 1);
  EXPECT_EQ(node.siemParams.priority.list.count(), 0u);
  EXPECT_EQ(node.siemParams.inspectObject, 0);

  // No member records of its own, then the base part.
  const Bytes written = Write(node);
  // The base part is an entry tagged with the hash of the base's name, inside the record's own
  // entry with tag 0. Nothing precedes it there, as the derived type has no members to write.
  EXPECT_EQ(written,
            TopLevel(name, Entry(0, Entry(NameHash("ZtCommonDmnNodeData"), DefaultSiemParams()))));

  // A stream without the base part gives the base's defaults.
  node.siemParams.priority.inherit = 0;
  ASSERT_EQ(Read(test::EmptyRecord(name), node), Status(kStatusOk));
  EXPECT_EQ(node.siemParams.priority.inherit, 1);
}

TEST(NodeData, DerivedRecordsCarryOnlyTheirBasePart) {
  CheckMemberlessNode<ZtCommonDmnWinNodeData>("ZtCommonDmnWinNodeData");
  CheckMemberlessNode<ZtCommonDmnLinNodeData>("ZtCommonDmnLinNodeData");
  CheckMemberlessNode<ZtCommonDmnSdzNodeData>("ZtCommonDmnSdzNodeData");
}

// A new item has priority -1, but an item whose stream lacks the priority gets 2. Code that builds
// items itself and code that reads them therefore start from different values.
TEST(NodeData, ConstructedItemsHavePriorityMinusOneRegisteredDefaultsTwo) {
  EXPECT_EQ(ZtNsdSiemPriorityDmnNodeDataItem{}.priority, NsdEventSiemPriority{-1});
  EXPECT_EQ(ZtNsdSiemPriorityDmnNodeData{}.inherit, 1);

  ZtNsdSiemPriorityDmnNodeDataItem item = Item(u"E1", 7);
  ASSERT_EQ(Read(Stream<ZtNsdSiemPriorityDmnNodeDataItem>(
                     Member("nsdCode", "ZTUString", test::Utf16z(u"E9"))),
                 item),
            Status(kStatusOk));
  EXPECT_EQ(Text(item.nsdCode), u"E9");
  // Neither the 7 set before the read nor the constructor's -1 remains.
  EXPECT_EQ(item.priority, NsdEventSiemPriority{2});

  // Items of a list read from a stream: the one without priority gets 2, not -1.
  const uint32_t hash = NameHash("ZtNsdSiemPriorityDmnNodeDataItem");
  // Item A carries priority 5 and item B none. The inherit member is left out as well, so the read
  // below must turn the node's 0 back into 1.
  const Bytes list = Member("list", "ZtListZtNew<ZtNsdSiemPriorityDmnNodeDataItem>",
                            Words({0, 2, hash, 1}) +
                                Entry(0, Member("nsdCode", "ZTUString", test::Utf16z(u"A")) +
                                             Member("priority", "NsdEventSiemPriority", U32(5))) +
                                Entry(0, Member("nsdCode", "ZTUString", test::Utf16z(u"B"))));
  ZtNsdSiemPriorityDmnNodeData node;
  node.inherit = 0;
  ASSERT_EQ(Read(Stream<ZtNsdSiemPriorityDmnNodeData>(list), node), Status(kStatusOk));
  EXPECT_EQ(node.inherit, 1);
  ASSERT_EQ(node.list.count(), 2u);
  EXPECT_EQ(node.list.GetAt(0)->priority, NsdEventSiemPriority{5});
  EXPECT_EQ(Text(node.list.GetAt(1)->nsdCode), u"B");
  EXPECT_EQ(node.list.GetAt(1)->priority, NsdEventSiemPriority{2});
}

TEST(NodeData, CopiesTakeInheritAndItemsAndClearTheFlag) {
  ZtNsdSiemDmnNodeData source;
  source.priority.inherit = 0;
  source.inspectObject = 1;
  const ZtNsdSiemPriorityDmnNodeDataItem a = Item(u"A", 3);
  const ZtNsdSiemPriorityDmnNodeDataItem b = Item(u"B", -1);
  ASSERT_EQ(test::AddCopy(source.priority.list, a), Status(kStatusOk));
  ASSERT_EQ(test::AddCopy(source.priority.list, b), Status(kStatusOk));
  // Set in the source here and in the target below. Both the assignment and the copy constructor
  // must end with 0, so the flag is neither copied nor kept.
  source.priority.indexFlag = 1;

  ZtNsdSiemDmnNodeData target;
  const ZtNsdSiemPriorityDmnNodeDataItem old = Item(u"OLD", 1);
  // An item already in the target shows that assignment replaces the list: the count afterwards is
  // 2, not 3.
  ASSERT_EQ(test::AddCopy(target.priority.list, old), Status(kStatusOk));
  target.priority.indexFlag = 1;
  target = source;
  EXPECT_EQ(target.priority.inherit, 0);
  EXPECT_EQ(target.inspectObject, 1);
  EXPECT_EQ(target.priority.indexFlag, 0);
  ASSERT_EQ(target.priority.list.count(), 2u);
  EXPECT_EQ(Text(target.priority.list.GetAt(0)->nsdCode), u"A");
  // The -1 was set explicitly in the source, and a copy keeps it; the registered default of 2
  // plays no part in copying.
  EXPECT_EQ(target.priority.list.GetAt(1)->priority, NsdEventSiemPriority{-1});

  const ZtNsdSiemDmnNodeData copy(source);
  EXPECT_EQ(copy.priority.list.count(), 2u);
  EXPECT_EQ(copy.priority.indexFlag, 0);

  // Self-assignment: emptying the target's list before copying would empty the source too, and
  // both items would be lost.
  const ZtNsdSiemDmnNodeData& alias = target;
  target = alias;
  ASSERT_EQ(target.priority.list.count(), 2u);
  EXPECT_EQ(Text(target.priority.list.GetAt(1)->nsdCode), u"B");
}

// Unlike the item priority, this value is the same from both sources: 2 after construction, and 2
// again when a read finds no type, even over an earlier 9.
TEST(InspectedObjects, KindTwoByConstructionAndByDefault) {
  EXPECT_EQ(ZtSiemInspectObjData{}.type, 2);
  ZtSiemInspectObjData object;
  object.type = 9;
  ASSERT_EQ(
      Read(Stream<ZtSiemInspectObjData>(Member("name", "ZTUString", test::Utf16z(u"x"))), object),
      Status(kStatusOk));
  EXPECT_EQ(object.type, 2);
  EXPECT_EQ(Text(object.name), u"x");
}

// Records are compared through their written form, which covers the members that travel without
// naming them one by one. A member that is not registered would escape this comparison.
TEST(ServerSiemParams, ConstructedEqualsResetAndCopiesTakeEveryMember) {
  const ZtServerSiemParams constructed;
  ZtServerSiemParams reset;
  reset.unreadOnly = 1;
  reset.period = TSSOperationPeriod{4};
  // Changes a single byte inside the date, so the reset has to restore the whole byte array and
  // not just its start.
  reset.dtTo.bytes[6] = 9;
  ASSERT_EQ(Reset(reset), Status(kStatusOk));
  EXPECT_EQ(Write(reset), Write(constructed));
  EXPECT_EQ(constructed.colors.params.count(), 0u);

  ZtServerSiemParams source;
  source.clientGroup = 1;
  source.period = TSSOperationPeriod{3};
  source.dtFrom.bytes[0] = 1;
  // One colour entry makes the nested list part of the comparison; with an empty list, an
  // assignment that forgot the list would still pass.
  TSSSiemColorNode red;
  ASSERT_EQ(red.nsdCode.Assign(u"E1"), Status(kStatusOk));
  red.color = 0xFF0000;
  ASSERT_EQ(test::AddCopy(source.colors.params, red), Status(kStatusOk));
  ZtServerSiemParams target;
  target = source;
  EXPECT_EQ(Write(target), Write(source));
  const ZtServerSiemParams& alias = target;
  target = alias;
  EXPECT_EQ(Write(target), Write(source));
}

}  // namespace
}  // namespace zt
