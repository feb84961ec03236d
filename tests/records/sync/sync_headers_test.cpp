/*
 * Checks how the computer's header and the server's header, which derives from it, travel and take
 * defaults. Segment fills a slot from a seed and SegmentMembers builds the bytes expected for the
 * same seed, so the two must change together. The fixture fills a server header with such seeds,
 * and BaseMembers repeats them for the expected stream. The tests then compare whole streams, read
 * them back, and leave parts out to see which defaults appear.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/sync/sync_headers.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;
using internal::Store64LE;

namespace {

using test::Bytes;
using test::Entry;
using test::Member;
using test::operator+;
using test::Read;
using test::ResetOrRead;
using test::Stream;
using test::TopLevel;
using test::U32;
using test::Words;
using test::Write;

// The names must stand in the order of ZT_SYNC_SLOTS. The fixture and BaseMembers both count seeds
// up from 100, so accounts gets 100, groups 101 and versionInfo, the last of the 26, gets 125. A
// name out of place fails the byte comparison.
constexpr const char* kSlots[] = {
    "accounts",       "groups",          "userRights", "policies",      "blockedExt",
    "globalDescr",    "mandatPol",       "groupsMem",  "compWithoutZT", "hwCtrl",
    "rmvKeys",        "deactivatedMode", "hwReaders",  "rmvDescr",      "rmvDevDescription",
    "integrityDescr", "recalcCRC",       "properties", "sysTime",       "ssSchedules",
    "fwRules",        "fwFilters",       "fwWebRules", "fwExceptions",  "fwPolicy",
    "versionInfo"};

// The numbers differ from field to field, so two swapped fields show up: seed 100 gives offset
// 100, size 101, status 102, crc32 103 and priority 104.
ZtSegmentHeader Segment(uint32_t seed) {
  ZtSegmentHeader s;
  s.syncOn = 1;
  s.offset = seed;
  s.size = seed + 1;
  s.status = seed + 2;
  s.crc32 = seed + 3;
  s.timeStamp.timeStamp.QuadPart = 0x0102030405060708 + seed;
  s.timeStamp.priority = seed + 4;
  return s;
}

// The member records of a slot filled by Segment(seed), as they travel.
Bytes SegmentMembers(uint32_t seed) {
  Bytes stamp(8);
  // The time travels as eight bytes, lowest first. For seed 100 the lowest byte is 0x08 + 0x64 =
  // 0x6C, so the bytes are 6C 07 06 05 04 03 02 01.
  Store64LE(stamp.data(), 0x0102030405060708 + seed);
  return Member("syncOn", "BOOL", U32(1)) + Member("offset", "DWORD", U32(seed)) +
         Member("size", "DWORD", U32(seed + 1)) + Member("status", "DWORD", U32(seed + 2)) +
         Member("crc32", "DWORD", U32(seed + 3)) +
         Entry(MemberKey("timeStamp", "TZtSSVTimeStamp"),
               Member("timeStamp", "LARGE_INTEGER", stamp) +
                   Member("priority", "DWORD", U32(seed + 4)));
}

// The key is made from the slot's name and its type, so slots of the same type are told apart by
// name alone.
Bytes Slot(std::string_view name, uint32_t seed) {
  return Entry(MemberKey(name, "ZtSegmentHeader"), SegmentMembers(seed));
}

// A computer's header with every slot told apart and one IDS/IPS slot.
struct FilledHeaders : ::testing::Test {
  void SetUp() override {
    // The inherited part is filled through a reference to the base, so the base fields and the
    // server's own fields below belong to one object.
    ZtSyncHeader& base = server;
    ASSERT_EQ(base.compName.Assign(u"PC-7"), Status(kStatusOk));
    base.dataCrc32 = 0xCAFEF00D;
    base.result = 3;
    uint32_t seed = 100;
// ZT_SYNC_SLOTS applies this macro to each slot in turn, and the seed grows by one each time. A
// slot added to that list is filled here by itself, but needs its name in kSlots too.
#define ZT_FILL_SLOT(slot) base.slot = Segment(seed++);
    ZT_SYNC_SLOTS(ZT_FILL_SLOT)
#undef ZT_FILL_SLOT
    ASSERT_EQ(base.ipsSettings.Append(Segment(500)), Status(kStatusOk));

    server.syncJumpMaxCount = 9;
    server.clnList = Segment(600);
    server.ssIps = Segment(700);
    const ZtSegmentHeader client = Segment(800);
    // Only clnParams gets an element; grpParams stays empty, so the stream shows both a filled and
    // an empty list.
    ASSERT_EQ(test::AddCopy(server.clnParams, client), Status(kStatusOk));
  }

  // The struct content of the computer's header as it travels.
  static Bytes BaseMembers() {
    Bytes out = Member("compName", "ZTUString", test::Utf16z(u"PC-7")) +
                Member("dataCrc32", "DWORD", U32(0xCAFEF00D)) + Member("result", "DWORD", U32(3));
    uint32_t seed = 100;
    for (const char* slot : kSlots) out = out + Slot(slot, seed++);
    // A ZtArray header has three words and starts with the count, while the ZtListZtNew header
    // further down has four, with the count second.
    return out + Member("ipsSettings", "ZtArray<ZtSegmentHeader>",
                        Words({1, NameHash("ZtSegmentHeader"), 1}) + Entry(0, SegmentMembers(500)));
  }

  ZtSSSyncHeader server;
};

TEST_F(FilledHeaders, ServerHeaderTravelsOwnMembersThenTheComputersHeaderAsItsBase) {
  // Slots that were never filled are not left out of the stream: they travel with all their
  // fields, set to zero.
  const Bytes zero_slot = Member("syncOn", "BOOL", U32(0)) + Member("offset", "DWORD", U32(0)) +
                          Member("size", "DWORD", U32(0)) + Member("status", "DWORD", U32(0)) +
                          Member("crc32", "DWORD", U32(0)) +
                          Entry(MemberKey("timeStamp", "TZtSSVTimeStamp"),
                                Member("timeStamp", "LARGE_INTEGER", Bytes(8, 0)) +
                                    Member("priority", "DWORD", U32(0)));
  auto zero = [&](const char* name) {
    return Entry(MemberKey(name, "ZtSegmentHeader"), zero_slot);
  };
  const uint32_t element = NameHash("ZtSegmentHeader");
  // The server's own members in the order they are written. The base part must follow them, tagged
  // with the hash of the base's name.
  const Bytes own = Member("syncJumpMaxCount", "DWORD", U32(9)) + Slot("clnList", 600) +
                    zero("grpList") + zero("ssParams") + zero("ssDBParams") + zero("eventsList") +
                    zero("ssFirewall") + Slot("ssIps", 700) +
                    Member("clnParams", "ZtListZtNew<ZtSegmentHeader>",
                           Words({0, 1, element, 1}) + Entry(0, SegmentMembers(800))) +
                    Member("grpParams", "ZtListZtNew<ZtSegmentHeader>", Words({0, 0, element, 1}));
  const Bytes written = Write(server);
  EXPECT_EQ(written, TopLevel("ZtSSSyncHeader",
                              Entry(0, own + Entry(NameHash("ZtSyncHeader"), BaseMembers()))));

  // On its own the computer's header is the same struct content under tag 0.
  EXPECT_EQ(Write(static_cast<const ZtSyncHeader&>(server)),
            TopLevel("ZtSyncHeader", Entry(0, BaseMembers())));

  ZtSSSyncHeader back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  // Writing the record that was read compares all travelling members at once, base part included.
  EXPECT_EQ(Write(back), written);
}

TEST_F(FilledHeaders, ServerMembersTakeTheirDefaultsWhenOnlyTheBaseTravels) {
  // Both cases expect the same defaults in the server's own members; they differ in comp_name,
  // which is empty after a reset and comes from the base part after the read.
  struct Case {
    const char* what;
    bool reset;
    Bytes entries;
    const char16_t* comp_name;
  };
  const Case cases[] = {
      {"reset by name", true, {}, u""},
      {"only the base part", false, Entry(NameHash("ZtSyncHeader"), BaseMembers()), u"PC-7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZtSSSyncHeader target;
    ASSERT_EQ(target.compName.Assign(u"old"), Status(kStatusOk));
    target.syncJumpMaxCount = 1;
    target.ssDBParams = Segment(1);
    ASSERT_EQ(test::AddCopy(target.grpParams, Segment(2)), Status(kStatusOk));
    ASSERT_EQ(ResetOrRead(target, c.reset, c.entries), Status(kStatusOk));
    // The default here is all ones, not zero, so clearing the memory would not be enough to reset
    // the record.
    EXPECT_EQ(target.syncJumpMaxCount, 0xFFFFFFFFu);
    // Covers the seven slots from clnList to ssIps in one check, which relies on them lying next
    // to each other in the record. A slot added among them changes the number.
    EXPECT_TRUE(test::IsZero(&target.clnList, 7 * sizeof(ZtSegmentHeader)));
    EXPECT_EQ(target.clnParams.count(), 0u);
    EXPECT_EQ(target.grpParams.count(), 0u);
    EXPECT_TRUE(std::u16string_view(target.compName.c_str()) == c.comp_name);
  }
}

TEST(SyncHeader, MissingSlotsAreZeroAndUnknownSlotsAreSkipped) {
  // The name otherSlot belongs to no member. It comes first, so the entries after it are found
  // only if the reader steps over its whole content.
  const Bytes entries = Slot("otherSlot", 40) + Slot("groups", 20) + Slot("fwPolicy", 30) +
                        Member("ipsSettings", "ZtArray<ZtSegmentHeader>",
                               Words({2, NameHash("ZtSegmentHeader"), 1}) +
                                   Entry(0, SegmentMembers(50)) + Entry(0, SegmentMembers(60)));
  ZtSyncHeader header;
  // Filled beforehand, because the stream lacks this slot and the read must clear it, not leave
  // the old values.
  header.accounts = Segment(1);
  ASSERT_EQ(Read(Stream<ZtSyncHeader>(entries), header), Status(kStatusOk));
  EXPECT_TRUE(test::IsZero(&header.accounts, sizeof(ZtSegmentHeader)));
  EXPECT_EQ(header.groups.offset, 20u);
  // The slot's seed is 30 and the priority is seed + 4. In the same way the crc32 of 63 below is
  // 60 + 3, from the second array element.
  EXPECT_EQ(header.fwPolicy.timeStamp.priority, 34u);
  EXPECT_TRUE(test::IsZero(&header.userRights, sizeof(ZtSegmentHeader)));
  ASSERT_EQ(header.ipsSettings.count(), 2);
  EXPECT_EQ(header.ipsSettings[1].crc32, 63u);
}

}  // namespace
}  // namespace zt
