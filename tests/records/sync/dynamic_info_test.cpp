/*
 * Checks the rules by which dynamic-info items get their kind number and their GUID, and the
 * defaults of the commands that carry unit items. The kind belongs to the C++ type: construction
 * sets it and copying leaves it alone, but reading a stream may change it. A GUID member has no
 * fixed default, so each defaulting draws another identifier, and only a stream that carries one
 * preserves it. The tests put a wrong or old value in place first, then copy, reset or read, so
 * that the expected result cannot be a leftover.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/guid_sources.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/sync/dynamic_info.h"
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
using test::U32;
using test::Words;
using test::Write;

// The view points into the string and ends at its first null character, so it must not be kept
// after the string changes or goes.
std::u16string_view Text(const ZTUString& s) { return s.c_str(); }

// One kind of dynamic-info item: its number from construction, 4 from a stream without
// `type`, and the target's own number kept through an assignment.
template <class T>
void CheckKind(const char* name, TSSDynamicItemType kind) {
  SCOPED_TRACE(name);
  T item;
  EXPECT_EQ(item.type, kind);
  item.action = TZtSSActionForClnListItem{6};
  // The stream has no `type`, so the kind falls back to kUnknownItem and not to the number the
  // constructor gave. This differs from a default-constructed item and leaves `item` with a kind
  // other than its own for the assignment below.
  ASSERT_EQ(Read(Stream<T>(Member("action", "TZtSSActionForClnListItem", U32(2))), item),
            Status(kStatusOk));
  EXPECT_EQ(item.type, kUnknownItem);
  EXPECT_EQ(item.action, TZtSSActionForClnListItem{2});

  T target;
  target = item;
  // The source's kind is kUnknownItem by now, yet the target keeps its own; the action beside it
  // is copied as usual.
  EXPECT_EQ(target.type, kind);
  EXPECT_EQ(target.action, TZtSSActionForClnListItem{2});
  // A number outside the four kinds tested here shows that the copy constructor sets the kind
  // itself and does not take it from the source.
  item.type = TSSDynamicItemType{9};
  const T copy(item);
  EXPECT_EQ(copy.type, kind);
  EXPECT_EQ(Read(Write(item), target), Status(kStatusOk));
  EXPECT_EQ(target.type, TSSDynamicItemType{9});  // a stream sets it like any member
}

TEST(DynamicInfo, EveryKindNumbersItselfAndNeverCopiesItsKind) {
  CheckKind<TSSClientDynamicInfoAccount>("TSSClientDynamicInfoAccount", kAccountItem);
  CheckKind<TSSClientDynamicInfoRmvKey>("TSSClientDynamicInfoRmvKey", kRmvKeyItem);
  CheckKind<TSSClientDynamicInfoRmvDescr>("TSSClientDynamicInfoRmvDescr", kRmvDescrItem);
  CheckKind<TSSClientDynamicInfoUnitID>("TSSClientDynamicInfoUnitID", kUnitItem);
}

TEST(DynamicInfo, CopiedListsCarryTheirKindsNumber) {
  ZtSyncClientInfoAccount source;
  for (uint32_t i = 0; i < 3; ++i) {
    TSSClientDynamicInfoAccount item;
    ASSERT_EQ(item.name.Assign(i == 1 ? u"second" : u"user"), Status(kStatusOk));
    // The actions are 10, 11 and 12, so a lost or swapped item shows up by its number.
    item.action = TZtSSActionForClnListItem{i + 10};
    ASSERT_EQ(test::AddCopy(source.accounts, item), Status(kStatusOk));
    // Changed after the item was added, because adding makes a copy, and a copy has its type's own
    // kind again. The list now holds wrong kinds, which the assignment below must not carry over.
    source.accounts.GetAt(i)->type = kUnknownItem;
  }
  ZtSyncClientInfoAccount target;
  target = source;
  ASSERT_EQ(target.accounts.count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(target.accounts.GetAt(i)->type, kAccountItem);
    EXPECT_EQ(target.accounts.GetAt(i)->action, TZtSSActionForClnListItem{i + 10});
  }
  EXPECT_EQ(Text(target.accounts.GetAt(1)->name), u"second");

  // A descriptor item's identity travels through the copy too.
  TSSClientDynamicInfoRmvDescr descr;
  ASSERT_EQ(descr.descrId.path.Assign(u"E:\\"), Status(kStatusOk));
  descr.descrId.ltr = u'E';
  // Here the kind is changed before the add, so the list's own copying step has to restore it.
  descr.type = kUnknownItem;
  ZtSyncClientInfoRmvDescr descriptors;
  ASSERT_EQ(test::AddCopy(descriptors.dsList, descr), Status(kStatusOk));
  ASSERT_EQ(descriptors.dsList.count(), 1u);
  EXPECT_EQ(descriptors.dsList.GetAt(0)->type, kRmvDescrItem);
  EXPECT_EQ(Text(descriptors.dsList.GetAt(0)->descrId.path), u"E:\\");
  EXPECT_EQ(descriptors.dsList.GetAt(0)->descrId.ltr, u'E');
}

// Every defaulting of a GUID member draws a new identifier: construction, reset by name and
// a stream that lacks it alike.
TEST(DynamicInfo, EveryGuidDefaultIsANewIdentifier) {
  // While this object lives, new identifiers are numbered in Data1, starting at 1. It has to exist
  // before the first record is built.
  test::GuidSequence guids;
  TSSGroupUnitStatus status;
  EXPECT_EQ(status.unitID.Data1, 1u);
  ASSERT_EQ(Reset(status), Status(kStatusOk));
  // One defaulting takes exactly one identifier: construction took 1, the first reset takes 2 and
  // the second takes 3. A reset that drew twice would skip a number.
  EXPECT_EQ(status.unitID.Data1, 2u);
  ASSERT_EQ(Reset(status), Status(kStatusOk));
  EXPECT_EQ(status.unitID.Data1, 3u);

  // Two replies whose unit items lack `unitID`: every item has an identifier of its own.
  const uint32_t hash = NameHash("TSSClientDynamicInfoUnitID");
  const Bytes item = Entry(0, Member("action", "TZtSSActionForClnListItem", U32(1)));
  // The list's second word is its item count, 2, matching the two item entries that follow; the
  // third is the hash of the item type's name.
  const Bytes reply = Stream<SS_OUT_GET_CLIENT_UNITS>(Member(
      "units", "ZtListZtNew<TSSClientDynamicInfoUnitID>", Words({0, 2, hash, 1}) + item + item));
  SS_OUT_GET_CLIENT_UNITS first;
  SS_OUT_GET_CLIENT_UNITS second;
  // The same bytes are read twice, so identifiers derived from the stream's content would repeat
  // between the two replies.
  ASSERT_EQ(Read(reply, first), Status(kStatusOk));
  ASSERT_EQ(Read(reply, second), Status(kStatusOk));
  ASSERT_EQ(first.units.count(), 2u);
  ASSERT_EQ(second.units.count(), 2u);
  const GUID ids[] = {first.units.GetAt(0)->unitID, first.units.GetAt(1)->unitID,
                      second.units.GetAt(0)->unitID, second.units.GetAt(1)->unitID};
  // Compares each pair once, six in all, over the whole GUID and not just Data1.
  for (size_t i = 0; i < 4; ++i) {
    for (size_t j = i + 1; j < 4; ++j) EXPECT_NE(std::memcmp(&ids[i], &ids[j], sizeof(GUID)), 0);
  }

  // A stream that carries the identifier keeps it.
  SS_OUT_GET_CLIENT_UNITS back;
  // Written out, the drawn identifiers are ordinary data: reading them back must not draw new
  // ones.
  ASSERT_EQ(Read(Write(first), back), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&back.units.GetAt(1)->unitID, &ids[1], sizeof(GUID)), 0);
}

TEST(UnitCommands, DefaultsOfActionAndDelta) {
  SS_CMD_ADDREMOVE_ALLCLIENTS_UNITS all;
  // 0 differs from the default of -1, so the reset has to write the member; the constructor must
  // give the same -1.
  all.action = 0;
  ASSERT_EQ(Reset(all), Status(kStatusOk));
  EXPECT_EQ(all.action, -1);
  EXPECT_EQ(SS_CMD_ADDREMOVE_ALLCLIENTS_UNITS{}.action, -1);

  SS_CMD_SET_CLIENT_UNITS set;
  set.bIsDelta = 1;
  ASSERT_EQ(Read(test::EmptyRecord("SS_CMD_SET_CLIENT_UNITS"), set), Status(kStatusOk));
  EXPECT_EQ(set.bIsDelta, 0);
  // An empty list is still written as an entry: its count word is 0, and the item type's hash is
  // there even without items.
  EXPECT_EQ(
      test::EntryOf(Write(set), MemberKey("units", "ZtListZtNew<TSSClientDynamicInfoUnitID>")),
      Member("units", "ZtListZtNew<TSSClientDynamicInfoUnitID>",
             Words({0, 0, NameHash("TSSClientDynamicInfoUnitID"), 1})));
}

}  // namespace
}  // namespace zt
