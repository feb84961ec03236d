/*
 * Checks how CRC records get their words and their ipsSettings entries from construction, reset,
 * streams and assignment. The entry count is the delicate part: a constructed record has eight
 * zero entries, while the registered default of the same record has none. A nested record that is
 * missing from the stream is therefore not equal to one that is present but lacks its entries. The
 * last test looks at raw bytes to fix the order of a derived record's own words and its base part.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/sync/crc_records.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;

namespace {

using test::Bytes;
using test::Member;
using test::operator+;
using test::Read;
using test::Reset;
using test::ResetOrRead;
using test::Stream;
using test::U32;
using test::Words;
using test::Write;

// The IDS/IPS words: eight zero entries from the constructor, none from the registered
// default, and what the stream carries otherwise.
TEST(ClientCrc32, IpsSettingsHaveTwoDefaults) {
  const ZtClientCrc32 constructed;
  ASSERT_EQ(constructed.ipsSettings.count(), 8);
  for (DWORD word : constructed.ipsSettings) EXPECT_EQ(word, 0u);

  const Bytes three = Member("ipsSettings", "ZtArray<DWORD>", Words({3, 0, 0, 7, 8, 9}));
  struct Case {
    const char* what;
    bool reset;
    Bytes entries;
    int32_t count;
  };
  // Each row starts from a constructed record with eight entries, so a count of 0 means they were
  // removed, and 3 means the stream's entries replaced them. `policies` is in no row's stream and
  // has to fall from 4 to 0 each time.
  const Case cases[] = {
      {"reset by name", true, {}, 0},
      {"stream without ipsSettings", false, Member("groups", "DWORD", U32(5)), 0},
      {"stream with three entries", false, three, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZtClientCrc32 crc;
    crc.policies = 4;
    ASSERT_EQ(ResetOrRead(crc, c.reset, c.entries), Status(kStatusOk));
    EXPECT_EQ(crc.ipsSettings.count(), c.count);
    EXPECT_EQ(crc.policies, 0u);
  }

  // A nested CRC record that the stream lacks is a constructed one.
  ZtClientCrc32Header header;
  // Emptied by hand, so the eight entries expected after the read must come from a newly
  // constructed nested record.
  header.crc32.ipsSettings.Resize(0, header.crc32.ipsSettings.Position(0)).Ignore();
  header.crc32.nodeParams = 6;
  header.buildNumber = 1;
  header.componentMap = 0xFF;
  // The stream carries updateNumber alone, as the little-endian bytes 2, 0. The other members are
  // absent and lose the values set above.
  ASSERT_EQ(Read(Stream<ZtClientCrc32Header>(Member("updateNumber", "WORD", {2, 0})), header),
            Status(kStatusOk));
  EXPECT_EQ(header.crc32.ipsSettings.count(), 8);
  EXPECT_EQ(header.crc32.nodeParams, 0u);
  EXPECT_EQ(header.buildNumber, 0);
  EXPECT_EQ(header.updateNumber, 2);
  EXPECT_EQ(header.componentMap, 0u);

  ZtClientCrc32Params params;
  params.crc32.clnCrcPrms = 3;
  // Resetting the outer record also gives the nested one its constructed state, so eight entries
  // return, unlike a reset of the CRC record itself.
  ASSERT_EQ(Reset(params), Status(kStatusOk));
  EXPECT_EQ(params.crc32.ipsSettings.count(), 8);
  EXPECT_EQ(params.crc32.clnCrcPrms, 0u);
  ZtGroupCrc32Params group;
  group.crc32.grpMainPrms = 3;
  ASSERT_EQ(Reset(group), Status(kStatusOk));
  EXPECT_EQ(group.crc32.ipsSettings.count(), 8);
  EXPECT_EQ(group.crc32.grpMainPrms, 0u);
}

TEST(ClientCrc32, AssignmentCopiesEveryWordAndTheEntriesAsTheSourceHasThem) {
  ZtClientCrc32 source;
  source.accounts = 1;
  source.versionInfo = 26;
  source.nodeParams = 28;
  // With no entries in the source, the target's own eight must go: assignment copies the count and
  // does not refill it.
  source.ipsSettings.Resize(0, source.ipsSettings.Position(0)).Ignore();
  ZtClientCrc32 target;
  target.fwRules = 5;
  target = source;
  EXPECT_EQ(target.accounts, 1u);
  EXPECT_EQ(target.fwRules, 0u);
  EXPECT_EQ(target.versionInfo, 26u);
  EXPECT_EQ(target.nodeParams, 28u);
  EXPECT_EQ(target.ipsSettings.count(), 0);

  ZtSSClientCrc32 client;
  client.clnMainPrms = 1;
  // Index 7 is the last of the eight entries, so a copy that stops short shows up.
  client.ipsSettings[7] = 70;
  ZtSSClientCrc32 copy;
  copy = client;
  const ZtSSClientCrc32& alias = copy;
  // Self-assignment through the alias must keep the entries.
  copy = alias;
  EXPECT_EQ(copy.clnMainPrms, 1u);
  ASSERT_EQ(copy.ipsSettings.count(), 8);
  EXPECT_EQ(copy.ipsSettings[7], 70u);
}

TEST(ClientCrc32, ServerRecordsCarryTheirWordsBeforeTheBasePart) {
  ZtSSGroupCrc32 group;
  group.grpMainPrms = 0x11;
  group.eventLogPolicy = 0x22;
  const Bytes written = Write(group);
  // Entries start after a 16-byte header and the key is the second word of an entry, at offset 16
  // + 4 = 20. Reading it needs 24 bytes.
  ASSERT_GE(written.size(), 24u);
  EXPECT_EQ(Load32LE(written.data() + 20), MemberKey("grpMainPrms", "DWORD"));
  const Bytes base = test::EntryOf(written, NameHash("ZtClientCrc32"));
  ASSERT_FALSE(base.empty());
  // Header, own word and base part add up to the whole record, so with its own word first, the
  // base part is last and nothing else is written.
  EXPECT_EQ(16 + test::EntryOf(written, MemberKey("grpMainPrms", "DWORD")).size() + base.size(),
            written.size());

  // A client record whose stream holds only its base part: its own words are 0.
  ZtSSClientCrc32 client;
  client.clnMainPrms = 5;
  client.clnCrcPrms = 6;
  // The base entry is keyed by ZtClientCrc32 alone, so the one written by a group record also fits
  // a client record.
  ASSERT_EQ(Read(Stream<ZtSSClientCrc32>(base), client), Status(kStatusOk));
  EXPECT_EQ(client.eventLogPolicy, 0x22u);
  EXPECT_EQ(client.clnMainPrms, 0u);
  EXPECT_EQ(client.clnCrcPrms, 0u);
  EXPECT_EQ(client.ipsSettings.count(), 8);
}

}  // namespace
}  // namespace zt
