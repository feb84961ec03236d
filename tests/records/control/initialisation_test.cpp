/*
 * Checks the start-up records: the defaults of CTL_INITIALIZE, the raw form of the Windows version
 * inside ZtSystemInfo and that record's CopyFrom. The reading tests overwrite plain memory first,
 * so defaults cannot be mistaken for constructed values. The copy tests share a fixture with a
 * full source and a target holding a few old values, which show how far a copy got when an
 * allocation was refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/control/initialisation.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::Read;
using test::ResetOrRead;
using test::Stream;
using test::Write;

// The flag is 0 after construction but becomes 1 on a reset or when a stream lacks it. Only an
// explicit 0 in the stream makes it 0 after reading.
TEST(Initialize, MachineStateIsValidUnlessTheStreamSaysOtherwise) {
  EXPECT_EQ(CTL_INITIALIZE{}.machineStateIsValid, 0);  // constructed

  const uint32_t valid_key = MemberKey("machineStateIsValid", "bool");
  const uint32_t state_key = MemberKey("machineState", "ZtMachineState");
  // Two levels share the name machineState: the outer entry is the nested record, the inner one
  // its DWORD. Their types differ, and so do their keys.
  const Bytes state = Entry(state_key, Entry(MemberKey("machineState", "DWORD"), test::U32(3)));
  struct Case {
    const char* what;
    bool reset;  // no stream at all
    Bytes entries;
    uint8_t valid;
    uint32_t machine_state;
  };
  const Case cases[] = {
      {"reset", true, {}, 1, 0},
      {"only the machine state", false, state, 1, 3},
      {"flag 0 in the stream", false, (Entry(valid_key, {0}) + state), 0, 3},
      {"empty struct record", false, {}, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTL_INITIALIZE init;
    // The byte 0x77 is neither 0 nor 1, so a flag that Read or the reset left alone fails in each
    // case.
    std::memset(static_cast<void*>(&init), 0x77, sizeof(init));
    ASSERT_EQ(ResetOrRead(init, c.reset, c.entries), Status(kStatusOk));
    EXPECT_EQ(init.machineStateIsValid, c.valid);
    ZtMachineState expected;
    expected.machineState = c.machine_state;
    // Compares the nested record as a whole against a constructed one, so its other bytes must
    // have been cleared of 0x77 as well.
    EXPECT_EQ(std::memcmp(&init.machineState, &expected, sizeof(expected)), 0);
  }
}

TEST(SystemInfo, WindowsVersionTravelsAs284RawBytes) {
  ZtSystemInfo info;
  info.winVers.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXW);
  info.winVers.dwMajorVersion = 10;
  info.winVers.dwBuildNumber = 19045;
  info.winVers.szCSDVersion[0] = u'S';
  info.winVers.wProductType = 1;
  const Bytes written = Write(info);
  const Bytes entry = test::EntryOf(written, MemberKey("winVers", "OSVERSIONINFOEXW"));
  // The 284 bytes of the structure follow 8 bytes of key and length. The length word counts those
  // 8 too, so it reads 292 and not 284.
  ASSERT_EQ(entry.size(), 292u);
  EXPECT_EQ(Load32LE(entry.data()), 292u);
  EXPECT_EQ(std::memcmp(entry.data() + 8, &info.winVers, 284), 0);

  ZtSystemInfo back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&back.winVers, &info.winVers, 284), 0);
}

TEST(SystemInfo, MissingStatusIsValueConstructed) {
  ZtSystemInfo info;
  // Only this member is overwritten, because the strings of the record manage storage of their own
  // and would not survive it.
  std::memset(static_cast<void*>(&info.statusInfo), 0x5A, sizeof(info.statusInfo));
  ASSERT_EQ(Read(Stream<ZtSystemInfo>(Entry(MemberKey("valid", "bool"), {1})), info),
            Status(kStatusOk));
  EXPECT_EQ(info.valid, 1);
  const ZtStatusInfo zero;
  EXPECT_EQ(std::memcmp(&info.statusInfo, &zero, sizeof(zero)), 0);
}

// A source with every string set and a target whose later members show what they kept.
struct SystemInfoCopy : ::testing::Test {
  void SetUp() override {
    source.valid = 1;
    source.statusInfo.build = 7;
    source.reserved[19] = 4;
    ASSERT_EQ(source.compNameDNS.Assign(u"pc.example"), Status(kStatusOk));
    ASSERT_EQ(source.domainNameDNS.Assign(u"example"), Status(kStatusOk));
    ASSERT_EQ(source.productFullName.Assign(u"Product"), Status(kStatusOk));
    ASSERT_EQ(source.buildDate.Assign(u"01.02.2026"), Status(kStatusOk));
    source.winVers.dwMajorVersion = 10;
    ASSERT_EQ(source.winPath.Assign(u"C:\\Windows"), Status(kStatusOk));
    ASSERT_EQ(source.sysPath.Assign(u"C:\\Windows\\System32"), Status(kStatusOk));
    ASSERT_EQ(source.ztPath.Assign(u"C:\\Product"), Status(kStatusOk));
    source.terminalSesssionsCnt = 3;

    // These three differ from the source and are set after the strings in the copy order, so each
    // tells whether CopyFrom reached it.
    target.winVers.dwMajorVersion = 5;
    ASSERT_EQ(target.winPath.Assign(u"D:\\Old"), Status(kStatusOk));
    target.terminalSesssionsCnt = 9;
  }
  ZtSystemInfo source;
  ZtSystemInfo target;
};

TEST_F(SystemInfoCopy, CopiesEveryMember) {
  ASSERT_EQ(target.CopyFrom(source), Status(kStatusOk));
  EXPECT_EQ(target.valid, 1);
  EXPECT_EQ(DWORD{target.statusInfo.build}, 7u);  // packed: read by value
  EXPECT_EQ(target.reserved[19], 4);
  EXPECT_EQ(target.buildDate, source.buildDate);
  EXPECT_EQ(target.winVers.dwMajorVersion, 10u);
  EXPECT_EQ(target.winPath, source.winPath);
  EXPECT_EQ(target.ztPath, source.ztPath);
  EXPECT_EQ(target.terminalSesssionsCnt, 3u);
  // Copying a record onto itself must report success and leave its strings intact.
  EXPECT_EQ(target.CopyFrom(target), Status(kStatusOk));
  EXPECT_EQ(target.ztPath, source.ztPath);
}

TEST_F(SystemInfoCopy, StopsAtTheFirstStringThatCannotBeCopied) {
  // The probe is created after SetUp has run, so the strings assigned there do not count towards
  // the fourth request.
  test::HeapProbe heap;
  heap.FailRequest(4);  // the fourth string: buildDate
  EXPECT_EQ(target.CopyFrom(source), Status(kStatusNoMemory));
  // The three strings before the refused one have arrived. From buildDate on the target keeps what
  // it had: version 5, the old path, an empty sysPath and the count 9. The result is a mix of both
  // records, so a caller must not use the target after a failure as if it were a full copy.
  EXPECT_EQ(target.productFullName, source.productFullName);
  EXPECT_TRUE(target.buildDate.empty());
  EXPECT_EQ(target.winVers.dwMajorVersion, 5u);
  EXPECT_TRUE(std::u16string_view(target.winPath.c_str()) == u"D:\\Old");
  EXPECT_TRUE(target.sysPath.empty());
  EXPECT_EQ(target.terminalSesssionsCnt, 9u);
}

}  // namespace
}  // namespace zt
