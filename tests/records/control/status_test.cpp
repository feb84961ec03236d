/*
 * Pins the byte layout of the control messages and the way a read treats a stream that does not
 * match its target. Expected streams are built by hand and compared with what Write produces.
 * Where a read should reset a member, the target holds another value first, so that the member is
 * seen to be reset and not merely left alone. The cases go from a record without members to fixed
 * arrays, nested records and signed times.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/control/paging.h"
#include "zt/records/control/status.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::Read;
using test::Stream;
using test::U32;
using test::Utf16z;
using test::WideText;
using test::Words;
using test::Write;

TEST(ControlMessages, MemberlessRecordIsSixteenBytes) {
  const Bytes written = Write(CTL_GET_STATUS_INFO{});
  ASSERT_EQ(written.size(), 16u);
  EXPECT_EQ(written, Stream<CTL_GET_STATUS_INFO>({}));
  EXPECT_EQ(Load32LE(written.data()), NameHash("CTL_GET_STATUS_INFO"));
  // The closing eight bytes form an entry with nothing in it: length 8, which counts the entry's
  // own header, and key 0.
  EXPECT_EQ(Bytes(written.begin() + 8, written.end()), Words({8, 0}));

  // Another memberless type's record is refused.
  CTL_POP_MESSAGE pop;
  EXPECT_EQ(Read(written, pop), Status(kStatusBadData));
}

TEST(ControlMessages, PagingRequestCarriesOneTwelveByteEntry) {
  CTL_GET_NEXT_SERIALIZE_DATA next;
  next.TransactionID = 0xA1B2C3D4;
  const Bytes written = Write(next);
  // The length 12 is made up of 4 bytes each for the length itself, the key and the value.
  EXPECT_EQ(written, Stream<CTL_GET_NEXT_SERIALIZE_DATA>(
                         Words({12, MemberKey("TransactionID", "DWORD"), 0xA1B2C3D4})));
}

TEST(ControlMessages, MismatchedTypeLeavesTargetAndCursorUnchanged) {
  CTL_OUT_RTL_GET_VERSION_INFO version;
  version.m_dwMajorVersion = 10;
  Bytes input = Write(version);
  ZtBinaryArray in;
  in.Attach(input.data(), static_cast<uint32_t>(input.size()));
  CLT_OUT_LASTWINDOWSHOW shown;
  shown.lastWindowShow = 77;
  EXPECT_EQ(Deserialize(&shown, &in), Status(kStatusBadData));
  EXPECT_EQ(shown.lastWindowShow, 77);
  // A refused record leaves the cursor in front of it, so it has not been consumed.
  EXPECT_EQ(in.cursor(), 0u);
}

// A status record full of non-zero bytes, so that defaults show.
ZtStatusInfo Scribbled() {
  ZtStatusInfo s;
  // This overwrites the reserved bytes too, and PartialStreamDefaultsEveryMissingMember counts on
  // finding 0x5A there.
  std::memset(static_cast<void*>(&s), 0x5A, sizeof(s));
  return s;
}

TEST(StatusInfo, PartialStreamDefaultsEveryMissingMember) {
  ZtStatusInfo status = Scribbled();
  // The low byte comes first, so 07 02 reads as 0x0207.
  ASSERT_EQ(Read(Stream<ZtStatusInfo>(Entry(MemberKey("ztVers", "WORD"), {0x07, 0x02})), status),
            Status(kStatusOk));
  EXPECT_EQ(WORD{status.ztVers}, 0x0207);  // packed: read by value
  // Every registered member is zero; the reserved bytes are not members and keep their value.
  ZtStatusInfo expected;
  expected.ztVers = 0x0207;
  // memcmp covers the reserved bytes as well, so they must hold the 0x5A that Scribbled() left in
  // the target.
  expected.reserved11 = expected.reserved25 = 0x5A;
  EXPECT_EQ(std::memcmp(&status, &expected, sizeof(status)), 0);
}

TEST(StatusInfo, ComputerNameUnderAndOverItsLength) {
  const uint32_t name_key = MemberKey("compName", "WCHAR");
  const uint32_t domain_key = MemberKey("domainName", "WCHAR");
  const std::u16string long_name(70, u'N');
  struct Case {
    const char* what;
    Bytes value;
    std::u16string expected;  // the whole array, as text up to its first zero
  };
  const Case cases[] = {
      {"three characters, no terminator", Bytes{'P', 0, 'C', 0, '1', 0}, u"PC1"},
      {"terminated", Utf16z(u"HOST"), u"HOST"},
      {"70 characters fill 65", Utf16z(long_name), std::u16string(65, u'N')},
      {"empty entry", Bytes{}, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZtStatusInfo status = Scribbled();
    const Bytes stream =
        Stream<ZtStatusInfo>((Entry(name_key, c.value) + Entry(domain_key, Utf16z(u"DOM"))));
    ASSERT_EQ(Read(stream, status), Status(kStatusOk));
    // Padding to 65 brings the tail into the comparison: after "PC1" the other 62 characters must
    // be zero, with nothing left of the 0x5A fill. The 70-character name loses its last five
    // characters and its terminator, and fills the array without one.
    std::u16string whole = c.expected;
    whole.resize(65, u'\0');
    EXPECT_TRUE(test::WideField(status.compName) == whole);
    // The extra characters are skipped: the next entry is read in full.
    EXPECT_TRUE(WideText(status.domainName) == u"DOM");
  }
}

TEST(PushMessage, MissingTooltipIsValueConstructedAndPartialTooltipKeepsWhatItHolds) {
  CTL_PUSH_MESSAGE message;
  message.balloonTooltip.status = -5;
  message.balloonTooltip.connectedDriveLetter = u'E';
  ASSERT_EQ(message.balloonTooltip.message.Assign(u"old"), Status(kStatusOk));
  ASSERT_EQ(Read(Stream<CTL_PUSH_MESSAGE>(Entry(MemberKey("broadcast", "bool"), {1})), message),
            Status(kStatusOk));
  EXPECT_EQ(message.balloonTooltip.status, 0);
  EXPECT_EQ(message.balloonTooltip.connectedDriveLetter, 0);
  EXPECT_TRUE(message.balloonTooltip.message.empty());
  EXPECT_EQ(message.broadcast, 1);

  const Bytes tooltip = (Entry(MemberKey("status", "NTSTATUS"), U32(0xE0000303)) +
                         Entry(MemberKey("connectedDriveLetter", "WCHAR"), {'F', 0}));
  // The first read emptied the message, so it is filled again; otherwise the check that an absent
  // message is cleared would pass without proving anything.
  ASSERT_EQ(message.balloonTooltip.message.Assign(u"old"), Status(kStatusOk));
  ASSERT_EQ(Read(Stream<CTL_PUSH_MESSAGE>(
                     Entry(MemberKey("balloonTooltip", "ZtBalloonTooltip"), tooltip)),
                 message),
            Status(kStatusOk));
  // The top bit is set, which makes the signed status negative; the cast lets it be compared with
  // the unsigned constant.
  EXPECT_EQ(static_cast<uint32_t>(message.balloonTooltip.status), 0xE0000303u);
  EXPECT_EQ(message.balloonTooltip.connectedDriveLetter, u'F');
  EXPECT_TRUE(message.balloonTooltip.message.empty());
}

TEST(LastWindowShow, TwoNamesShareOneMemberListAndTheTimeKeepsItsSign) {
  const ZtStructRegBase* out = FindTypeOf<CLT_OUT_LASTWINDOWSHOW>();
  const ZtStructRegBase* set = FindTypeOf<CLT_SET_LASTWINDOWSHOW>();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(set, nullptr);
  ASSERT_EQ(out->member_count(), 1);
  ASSERT_EQ(set->member_count(), 1);
  EXPECT_EQ(out->members()[0].key(), MemberKey("lastWindowShow", "__time64_t"));
  EXPECT_EQ(set->members()[0].key(), out->members()[0].key());
  EXPECT_EQ(set->members()[0].offset(), 0);
  EXPECT_EQ(set->members()[0].size(), 8);

  CLT_SET_LASTWINDOWSHOW before_1970;
  // One day before 1970, in seconds. As 64 bits this is 0xFFFFFFFFFFFEAE80, written low word
  // first.
  before_1970.lastWindowShow = -86400;
  const Bytes written = Write(before_1970);
  EXPECT_EQ(written, Stream<CLT_SET_LASTWINDOWSHOW>(Entry(MemberKey("lastWindowShow", "__time64_t"),
                                                          Words({0xFFFEAE80, 0xFFFFFFFF}))));
  CLT_SET_LASTWINDOWSHOW back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  EXPECT_EQ(back.lastWindowShow, -86400);
}

}  // namespace
}  // namespace zt
