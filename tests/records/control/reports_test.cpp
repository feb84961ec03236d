/*
 * Checks the request and the reply for journal entries on the wire: the defaults they take and the
 * exact bytes they produce. Expected streams are put together by hand from Entry, MemberKey and
 * U32, then compared with what Write yields or passed to Read. Records are filled with other
 * values before a read or reset, so a value left over from earlier would show.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/control/reports.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::Read;
using test::Reset;
using test::ResetOrRead;
using test::Stream;
using test::U32;
using test::Write;

TEST(ProtocolEntries, JournalTypeDefaultsToThirtyThree) {
  EXPECT_EQ(static_cast<uint32_t>(CTL_GET_PROTOKOLLEINTRAG{}.m_JournalType), 33u);
  // Both ways to the default run on the same preset record. The stream carries m_StartIndex alone,
  // so that member becomes 120, or 0 after a reset, while the journal type returns to 33 either
  // way.
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "stream without m_JournalType");
    CTL_GET_PROTOKOLLEINTRAG request;
    request.m_JournalType = static_cast<TJournalType>(5);
    request.m_StartIndex = 9;
    ASSERT_EQ(ResetOrRead(request, reset, Entry(MemberKey("m_StartIndex", "DWORD"), U32(120))),
              Status(kStatusOk));
    EXPECT_EQ(static_cast<uint32_t>(request.m_JournalType), 33u);
    EXPECT_EQ(request.m_StartIndex, reset ? 0u : 120u);
  }
  // The journal type travels as its four bytes.
  CTL_GET_PROTOKOLLEINTRAG request;
  // Four different bytes, so a wrong order or a narrower type would show in the entry.
  request.m_JournalType = static_cast<TJournalType>(0x01020304);
  EXPECT_EQ(test::EntryOf(Write(request), MemberKey("m_JournalType", "TJournalType")),
            Entry(MemberKey("m_JournalType", "TJournalType"), U32(0x01020304)));
}

// Failures are reported with EXPECT because the ASSERT macros need a function that returns void.
ZtBinaryArray Buffer(const Bytes& bytes) {
  ZtBinaryArray buffer;
  EXPECT_EQ(buffer.AssignBytes(bytes.data(), static_cast<uint32_t>(bytes.size())),
            Status(kStatusOk));
  return buffer;
}

TEST(ProtocolEntries, EntriesTravelAsCountedBuffersAnEmptyOneIncluded) {
  const Bytes first = {1, 2, 3};
  const Bytes third = {0xFF};
  CTL_OUT_PROTOKOLLEINTRAG reply;
  ASSERT_EQ(reply.m_arrBinary.Append(Buffer(first)), Status(kStatusOk));
  ASSERT_EQ(reply.m_arrBinary.Append(ZtBinaryArray()), Status(kStatusOk));
  ASSERT_EQ(reply.m_arrBinary.Append(Buffer(third)), Status(kStatusOk));
  reply.m_isEOF = 1;

  const uint32_t key = MemberKey("m_arrBinary", "ZtArray< ZtBinaryArray >");
  // The key is computed from the type's spelling, blanks included, so tidying the blanks in the
  // name would make the entry unreadable for the other side.
  EXPECT_NE(key, MemberKey("m_arrBinary", "ZtArray<ZtBinaryArray>"));
  const Bytes written = Write(reply);
  // The value opens with the count 3 and two zero words, then a length and the bytes for each
  // buffer: 12 + (4 + 3) + 4 + (4 + 1) = 28 bytes. The empty buffer is a bare length of zero.
  EXPECT_EQ(written,
            Stream<CTL_OUT_PROTOKOLLEINTRAG>(
                Entry(key, U32(3) + U32(0) + U32(0) + U32(3) + first + U32(0) + U32(1) + third) +
                Entry(MemberKey("m_isEOF", "BOOL"), U32(1))));

  CTL_OUT_PROTOKOLLEINTRAG back;
  // One entry is already there; a reader that appended instead of replacing would end with four.
  ASSERT_EQ(back.m_arrBinary.Append(Buffer({9, 9})), Status(kStatusOk));
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  ASSERT_EQ(back.m_arrBinary.count(), 3);
  EXPECT_EQ(back.m_arrBinary[0].size(), 3u);
  EXPECT_EQ(back.m_arrBinary[1].size(), 0u);
  EXPECT_TRUE(back.m_arrBinary[2] == reply.m_arrBinary[2]);
  EXPECT_EQ(back.m_isEOF, 1);

  // A header that claims more entries than the data holds is malformed.
  CTL_OUT_PROTOKOLLEINTRAG bad;
  // The count says 2, but a single length word follows the header. It makes one empty entry, and
  // the second has no length to read.
  EXPECT_EQ(
      Read(Stream<CTL_OUT_PROTOKOLLEINTRAG>(Entry(key, U32(2) + U32(0) + U32(0) + U32(0))), bad),
      Status(kStatusBadData));

  // Missing members: no entries, not at the end.
  ASSERT_EQ(Reset(back), Status(kStatusOk));
  EXPECT_EQ(back.m_arrBinary.count(), 0);
  EXPECT_EQ(back.m_isEOF, 0);
}

}  // namespace
}  // namespace zt
