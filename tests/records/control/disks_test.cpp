/*
 * Checks how disk tables, serial numbers, wipe settings and disk zones are read when the stream
 * lacks part of them. Targets are filled with recognisable leftovers first, so each zero or
 * default found afterwards is the work of Read or of a reset. ExpectPartialTable serves both table
 * types; the other tests build their entries from keys and members by hand, which fixes the wire
 * layout independently of Write.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/control/disks.h"
#include "zt/serializer/registry/serializer_access.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::Member;
using test::Read;
using test::ResetOrRead;
using test::Stream;
using test::U32;
using test::Write;

// A table of 26 disks read from an entry holding only three: those three as written, the
// other 23 zero.
template <class Table, class Fill>
void ExpectPartialTable(const char* member, const char* element, Fill fill) {
  // Names the element type in a failure message, since two table types run through the same lines.
  SCOPED_TRACE(element);
  Table written;
  // Counting from 1 gives each disk its own content and none that could pass for a cleared
  // element.
  for (uint32_t i = 0; i < Table::kDisks; ++i) fill(written.disk[i], i + 1);
  const Bytes entry = test::EntryOf(Write(written), MemberKey(member, element));
  ASSERT_FALSE(entry.empty());

  Table target;
  // Leftover bytes of 0x5C in the last 23 disks would fail the zero check if Read only stored the
  // three elements it was given.
  std::memset(static_cast<void*>(&target), 0x5C, sizeof(target));
  ASSERT_EQ(Read(Stream<Table>(test::FirstElements(entry, 3)), target), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&target.disk[0], &written.disk[0], 3 * sizeof(target.disk[0])), 0);
  EXPECT_TRUE(test::IsZero(&target.disk[3], 23 * sizeof(target.disk[0])));

  // All 26 travel whatever they hold: the entry of a zero table is as long as a full one.
  EXPECT_EQ(test::EntryOf(Write(Table{}), MemberKey(member, element)).size(), entry.size());
}

TEST(DiskTables, EntryWithFewerDisksLeavesTheRestZero) {
  ExpectPartialTable<ZtDisksInfo>("disk", "TZtDiskInfo", [](TZtDiskInfo& d, uint32_t i) {
    d.driveID.serialLow = i;
    d.driveID.serialHigh = 0x80000000u | i;
    d.driveType = 3;
    d.transformedPwdProtected = 1;
  });
  ExpectPartialTable<ZtGeomDisksInfo>("disk", "ZtGeomDiskInfo", [](ZtGeomDiskInfo& d, uint32_t i) {
    std::memset(d.driveID.bytes, static_cast<int>(i), sizeof(d.driveID.bytes));
    d.int13Num = 0x80 + i;
    d.secsize = 512;
    d.status = i;
  });
}

TEST(SerialNumber, TravelsAsNestedRecordAndLacksOnlyWhatTheStreamLacks) {
  CTL_GET_DISKS_LETTER request;
  request.serialNum.serialLow = 0x1234ABCD;
  request.serialNum.serialHigh = 0x00C0FFEE;
  EXPECT_EQ(Write(request), Stream<CTL_GET_DISKS_LETTER>(
                                Entry(MemberKey("serialNum", "TZtSerialNumber"),
                                      Member("serialLow", "DWORD", U32(0x1234ABCD)) +
                                          Member("serialHigh", "DWORD", U32(0x00C0FFEE)))));

  CTL_GET_DISKS_LETTER target;
  // Set so that the missing serialHigh can be noticed: Read must turn the 7 into 0, even though
  // the nested record itself is present and supplies serialLow.
  target.serialNum.serialHigh = 7;
  ASSERT_EQ(Read(Stream<CTL_GET_DISKS_LETTER>(Entry(MemberKey("serialNum", "TZtSerialNumber"),
                                                    Member("serialLow", "DWORD", U32(5)))),
                 target),
            Status(kStatusOk));
  EXPECT_EQ(target.serialNum.serialLow, 5u);
  EXPECT_EQ(target.serialNum.serialHigh, 0u);
}

TEST(WipeInfo, FillByteDependsOnWhetherTheNestedRecordIsPresent) {
  TZtWipeInfo lacking_fill;
  lacking_fill.wcDiskLtr = u'E';
  lacking_fill.dwBlockNumber = 9;
  Bytes nested;  // the members of lacking_fill up to, not including, btFillByte
  // Writes the members one at a time and joins their entries, leaving out the fill byte. Writing
  // the whole record would include it, so this is how a nested record lacking just that member is
  // obtained.
  for (const ZtMemberInfo& m : FindTypeOf<TZtWipeInfo>()->members()) {
    if (std::strcmp(m.name(), "btFillByte") == 0) continue;
    ZtBinaryArray out;
    ASSERT_EQ(internal::SerializerAccess::WriteMember(m, &lacking_fill, &out, nullptr),
              Status(kStatusOk));
    nested = nested + test::Content(out);
  }
  const uint32_t wipe_key = MemberKey("wipeInfo", "TZtWipeInfo");

  struct Case {
    const char* what;
    bool alone;  // a TZtWipeInfo of its own, else inside CTL_WIPE_BLOCK
    bool reset;
    Bytes entries;
    uint8_t fill;
  };
  // The value 0xAA appears when a TZtWipeInfo is itself reset or read and its fill byte is
  // missing. When the enclosing request is reset, or its stream has no wipeInfo entry, the nested
  // record is left as constructed, with 0. An empty stream therefore gives 0 for the request, but
  // an entry without btFillByte gives 0xAA.
  const Case cases[] = {
      {"wipe info reset by name", true, true, {}, 0xAA},
      {"wipe info without a fill byte", true, false, nested, 0xAA},
      {"wipe request reset by name", false, true, {}, 0},
      {"wipe request without wipe info", false, false, {}, 0},
      {"wipe info present without a fill byte", false, false, Entry(wipe_key, nested), 0xAA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTL_WIPE_BLOCK block;
    // Neither 0x11 nor the state 4 is an expected result, so a value that survives the read is
    // caught.
    block.wipeInfo.btFillByte = 0x11;
    block.wipeInfo.state = 4;
    // Refers to the record inside the block in both kinds of case, so the same checks serve
    // whether it is read alone or as part of the request.
    TZtWipeInfo& info = block.wipeInfo;
    Status status;
    if (c.alone) {
      status = ResetOrRead(info, c.reset, c.entries);
    } else {
      status = ResetOrRead(block, c.reset, c.entries);
    }
    ASSERT_EQ(status, Status(kStatusOk));
    EXPECT_EQ(info.btFillByte, c.fill);
    EXPECT_EQ(DWORD{info.state}, 0u);
    EXPECT_EQ(info.wcDiskLtr, c.entries.empty() ? 0 : u'E');
  }
  // Construction alone gives 0, so 0xAA comes from reading or resetting and not from the
  // constructor.
  EXPECT_EQ(TZtWipeInfo{}.btFillByte, 0);
}

TEST(DiskZones, TravelAsRawBlocksInAnUntypedList) {
  CTL_OUT_DISK_ZONES zones;
  for (uint8_t fill : {0x21, 0x42}) {
    TZtDiskZonePrms zone;
    std::memset(zone.bytes, fill, sizeof(zone.bytes));
    ASSERT_EQ(test::AddCopy(zones.diskZones, zone), Status(kStatusOk));
  }
  const uint32_t key = MemberKey("diskZones", "ZtListZtNew<TZtDiskZonePrms>");
  // The list header has four words, the second being the number of blocks. The two blocks of 44
  // bytes follow it directly, with no tag or length between them.
  const Bytes list = test::Words({0, 2, 0, 0}) + Bytes(44, 0x21) + Bytes(44, 0x42);
  EXPECT_EQ(Write(zones), Stream<CTL_OUT_DISK_ZONES>(Entry(key, list)));

  CTL_OUT_DISK_ZONES back;
  ASSERT_EQ(Read(Write(zones), back), Status(kStatusOk));
  ASSERT_EQ(back.diskZones.count(), 2u);
  EXPECT_EQ(back.diskZones.GetAt(1)->bytes[43], 0x42);

  // A header claiming three blocks over the data of two is refused.
  const Bytes short_list = test::Words({0, 3, 0, 0}) + Bytes(88, 0x21);
  CTL_OUT_DISK_ZONES target;
  EXPECT_EQ(Read(Stream<CTL_OUT_DISK_ZONES>(Entry(key, short_list)), target),
            Status(kStatusBadData));
  // A typed header is refused too: the blocks are not registered.
  const Bytes typed = test::Words({0, 1, NameHash("TZtDiskZonePrms"), 1}) + Bytes(44, 0x21);
  EXPECT_EQ(Read(Stream<CTL_OUT_DISK_ZONES>(Entry(key, typed)), target), Status(kStatusBadData));
}

}  // namespace
}  // namespace zt
