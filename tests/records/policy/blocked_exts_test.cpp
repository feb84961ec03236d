/*
 * Checks how the table of blocked extensions is read, cleared and carried inside a group table,
 * and how a record with missing switches is read. To get streams that the real types would not
 * write, small look-alike structs are written under the real type's name and then read into the
 * real type. Targets are filled with old values first, so that whatever the stream lacks must be
 * seen to be cleared. Tables are compared as raw bytes.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "zt/records/policy/blocked_exts.h"

namespace zt {
namespace {

using test::Bytes;

// The fields have a fixed width and may be completely full: 11 characters for ext and 61 for
// descr. That makes (11 + 61) * 2 = 144 bytes an entry, and 4 + 40 * 144 = 5764 for a table.
TZtBlockExtRec Ext(std::u16string_view ext, std::u16string_view descr) {
  TZtBlockExtRec rec;
  test::SetWideField(rec.ext, ext);
  test::SetWideField(rec.descr, descr);
  return rec;
}

// A table with room for three entries.
#pragma pack(push, 1)
struct ThreeExts {
  uint32_t count = 0;
  TZtBlockExtRec exts[3];
};
#pragma pack(pop)

TEST(BlockedExtensions, AStreamOfThreeFillsTheFirstThreeAndTheCountIsKeptAsSent) {
  // 41 is one more than the 40 entries a table has. The read keeps it as sent, so count can come
  // back larger than the table.
  for (uint32_t count : {3u, 41u}) {
    SCOPED_TRACE(count);
    ThreeExts sent;
    sent.count = count;
    sent.exts[0] = Ext(u"exe", u"Programs");
    sent.exts[1] = Ext(u"abcdefghijk", u"eleven characters, no terminating zero");
    sent.exts[2] = Ext(u"bat", std::u16string(61, u'd'));
    // The member names and types given here must match those of the real table, since the reader
    // knows the members by them.
    const Bytes wire = test::WriteLookAlike<ThreeExts, TZtBlockExtRec>(
        sent, "TZtBlockedExts", [](RecordBuilder<ThreeExts>& b) {
          b.Member(&ThreeExts::count, "count", "DWORD");
          b.Member(&ThreeExts::exts, "exts", "TZtBlockExtRec");
        });
    TZtBlockedExts received;
    for (auto& e : received.exts) e = Ext(u"old", u"stale");
    ASSERT_EQ(test::Read(wire, &received, "TZtBlockedExts"), Status(kStatusOk));
    EXPECT_EQ(received.count, count);
    EXPECT_EQ(std::memcmp(received.exts, sent.exts, sizeof(sent.exts)), 0);
    // The stream fills 3 of the 40 entries; the other 37 must lose their old text and become zero.
    EXPECT_TRUE(test::IsZero(&received.exts[3], 37 * sizeof(TZtBlockExtRec)));
  }
}

TEST(BlockedExtensions, ClearEmptiesAFullTable) {
  TZtBlockedExts table;
  table.count = 40;
  // Both fields are filled to their last character, so Clear has to zero the full width and not
  // stop at a terminator.
  for (auto& e : table.exts) e = Ext(u"abcdefghijk", std::u16string(61, u'x'));
  table.Clear();
  EXPECT_EQ(table.count, 0u);
  EXPECT_TRUE(test::IsZero(table.exts, sizeof(table.exts)));
  const TZtBlockedExts constructed;
  EXPECT_EQ(std::memcmp(&constructed, &table, sizeof(table)), 0);
}

TEST(BlockedExtensions, AGroupTableRoundTrips) {
  ZtSyncGrpBlockedExt sent;
  ASSERT_EQ(sent.grpName.Assign(u"Бухгалтерия"), Status(kStatusOk));
  sent.blockedExt.count = 1;
  sent.blockedExt.exts[0] = Ext(u"abcdefghijk", u"all eleven");
  sent.blockedextRedefined = 1;
  ZtSyncGrpBlockedExt received;
  ASSERT_EQ(test::Read(test::Write(&sent, "ZtSyncGrpBlockedExt"), &received, "ZtSyncGrpBlockedExt"),
            Status(kStatusOk));
  // The name is not ASCII, so it also shows that the characters survive the trip.
  EXPECT_EQ(received.grpName.SmartCompare(sent.grpName, false), 0);
  EXPECT_EQ(std::memcmp(&received.blockedExt, &sent.blockedExt, sizeof(TZtBlockedExts)), 0);
  EXPECT_EQ(received.blockedextRedefined, 1u);
}

// Where its type is not registered, a table travels as its 5764 bytes, written or read on its
// own or as a group table's member: it holds no pointer.
TEST(BlockedExtensions, AnUnregisteredTableTravelsAsItsBytes) {
  TZtBlockedExts table;
  table.count = 1;
  table.exts[0] = Ext(u"exe", u"Programs");
  const auto* image = reinterpret_cast<const uint8_t*>(&table);
  // With no type registered, the writer has no member list to follow and puts out the object's
  // bytes as they are.
  const TypeRegistry empty;
  ZtBinaryArray out;
  ASSERT_EQ(WriteValue(empty, &out, nullptr, table), Status(kStatusOk));
  EXPECT_EQ(test::Content(out), Bytes(image, image + sizeof(table)));
  TZtBlockedExts back;
  out.SetCursor(0);
  ASSERT_EQ(ReadValue(empty, &out, back), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&back, &table, sizeof(table)), 0);

  TypeRegistry groups;  // the group table alone
  // The group table is now written member by member, while the table inside it, unknown to this
  // registry, goes as raw bytes. The read has to use the same registry to expect that form.
  groups.Register<ZtSyncGrpBlockedExt>();
  ZtSyncGrpBlockedExt sent;
  sent.blockedExt = table;
  ZtSyncGrpBlockedExt received;
  ASSERT_EQ(test::Read(test::Write(&sent, "ZtSyncGrpBlockedExt", groups), &received,
                       "ZtSyncGrpBlockedExt", groups),
            Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&received.blockedExt, &table, sizeof(table)), 0);
}

// Stands in for the full record with a single switch, so that the stream lacks all the others.
struct FirewallSwitchOnly {
  WireBool FirewallDisabled = 0;
};

TEST(DeactivatedMode, ASwitchMissingFromTheStreamIsOff) {
  const FirewallSwitchOnly sent{1};
  const Bytes wire = test::WriteLookAlike(
      sent, "TZtDeactivatedModeInfo", [](RecordBuilder<FirewallSwitchOnly>& b) {
        b.Member(&FirewallSwitchOnly::FirewallDisabled, "FirewallDisabled", "bool");
      });
  TZtDeactivatedModeInfo received;
  // Turns every switch on, so those missing from the stream have to be switched off by the read.
  std::memset(static_cast<void*>(&received), 1, sizeof(received));
  ASSERT_EQ(test::Read(wire, &received, "TZtDeactivatedModeInfo"), Status(kStatusOk));
  TZtDeactivatedModeInfo expected;
  expected.FirewallDisabled = 1;
  // Compares every byte with a fresh record that has this one switch set, so a stray switch
  // anywhere fails.
  EXPECT_EQ(std::memcmp(&received, &expected, sizeof(expected)), 0);
}

}  // namespace
}  // namespace zt
