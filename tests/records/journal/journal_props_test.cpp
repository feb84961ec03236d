/*
 * Pins the byte layout and the read rules of the journal property records. Expected streams are
 * assembled by hand with the wire builder and are either compared with what test::Write produces
 * or fed to test::Read. The tests of absent members start from records that already hold other
 * values, so a member left alone cannot pass for one that was reset. Malformed list headers have
 * to end in kStatusBadData.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/journal/journal_props.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::operator+;
using test::Member;
using test::Struct;
using test::TopLevel;

// The low word goes first: 70 becomes the words 70 and 0, and -1 becomes two words of 0xFFFFFFFF.
Bytes I64(int64_t v) {
  return test::Words({static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)});
}

TEST(JournalProps, DefaultUserFlagsAre35BytesOfZeroFlags) {
  const ZtRegUserFlg flags;
  const Bytes written = test::Write(&flags, "ZtRegUserFlg");
  // Record header, then the struct record: 8 + three 9-byte entries.
  const Bytes expected = TopLevel("ZtRegUserFlg", Struct({Member("fromProtectedComp", "bool", {0}),
                                                          Member("netAuthProtocol", "bool", {0}),
                                                          Member("liveIdUser", "bool", {0})}));
  EXPECT_EQ(written, expected);
  EXPECT_EQ(written.size() - 8, 35u);
}

TEST(JournalProps, TwoJournalsMakeA100ByteListEntry) {
  TZTJournalAllProps props;
  ASSERT_EQ(props.list.Append({7, 70}), Status(kStatusOk));
  ASSERT_EQ(props.list.Append({-1, 3}), Status(kStatusOk));
  const Bytes written = test::Write(&props, "TZTJournalAllProps");
  auto element = [](int64_t next, int64_t count) {
    return test::Entry(0, Member("nextID", "__int64", I64(next)) +
                              Member("curJrnRecsCount", "__int64", I64(count)));
  };
  // The list content opens with three words: the element count, the hash of the element type name
  // and a flag that is 1 for typed elements.
  const Bytes list =
      Member("list", "ZtArray<TZTJournalProp>",
             test::Words({2, NameHash("TZTJournalProp"), 1}) + element(7, 70) + element(-1, 3));
  // An element is 8 + 2 * 16 = 40 bytes, so the entry is 8 for its own header, 12 for the list
  // header and 2 * 40 for the elements.
  EXPECT_EQ(list.size(), 100u);
  EXPECT_EQ(written, TopLevel("TZTJournalAllProps", test::Entry(0, list)));

  TZTJournalAllProps back;
  ASSERT_EQ(test::Read(written, &back, "TZTJournalAllProps"), Status(kStatusOk));
  ASSERT_EQ(back.list.count(), 2);
  EXPECT_EQ(back.list[1].nextID, -1);
  EXPECT_EQ(back.list[1].curJrnRecsCount, 3);
}

TEST(JournalProps, AStreamWithoutTheListEmptiesItAndKeepsItsStorage) {
  TZTJournalAllProps props;
  ASSERT_EQ(props.list.Append({1, 1}), Status(kStatusOk));
  // Taken after the append, so it is the size of a buffer in use before the read.
  const int32_t storage = props.list.capacityBytes();
  ASSERT_EQ(test::Read(TopLevel("TZTJournalAllProps", Struct({})), &props, "TZTJournalAllProps"),
            Status(kStatusOk));
  EXPECT_EQ(props.list.count(), 0);
  EXPECT_EQ(props.list.capacityBytes(), storage);
}

TEST(JournalProps, ListHeadersThatDisagreeWithTheRegistrationAreRefused) {
  // The element is acceptable with one member left out, so a refusal below comes from the list
  // header or from its count.
  const Bytes element = test::Entry(0, Member("nextID", "__int64", I64(5)));
  struct Case {
    const char* what;
    Bytes list;
  };
  const Case cases[] = {
      {"short header", {1, 0, 0, 0}},
      {"untyped elements", test::Words({1, 0, 0}) + element},
      {"another element type", test::Words({1, NameHash("TZTJournalProps"), 1}) + element},
      {"fewer elements than announced", test::Words({2, NameHash("TZTJournalProp"), 1}) + element},
  };
  for (const Case& c : cases) {
    TZTJournalAllProps props;
    const Bytes stream =
        TopLevel("TZTJournalAllProps", Struct({Member("list", "ZtArray<TZTJournalProp>", c.list)}));
    EXPECT_EQ(test::Read(stream, &props, "TZTJournalAllProps").code(), kStatusBadData) << c.what;
  }
}

TEST(JournalProps, SyncFlagsMissingFromTheStreamAreCleared) {
  TSSSyncFlagSerial flags;
  // Each byte starts as 1, so a flag the stream omits is 0 below only if the read cleared it.
  std::memset(static_cast<void*>(&flags), 1, sizeof(flags));
  const Bytes stream =
      TopLevel("TSSSyncFlagSerial",
               Struct({Member("syncJrn", "bool", {1}), Member("m_syncIPSHeuristic", "bool", {1})}));
  ASSERT_EQ(test::Read(stream, &flags, "TSSSyncFlagSerial"), Status(kStatusOk));
  EXPECT_EQ(flags.syncJrn, 1);
  EXPECT_EQ(flags.m_syncIPSHeuristic, 1);
  EXPECT_EQ(flags.syncPolicies, 0);
  EXPECT_EQ(flags.syncSsEvents, 0);
  EXPECT_EQ(flags.syncSSIps, 0);
  EXPECT_EQ(flags.m_syncIPSRegistry, 0);
}

}  // namespace
}  // namespace zt
