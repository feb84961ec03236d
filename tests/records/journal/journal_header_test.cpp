/*
 * Checks the common journal header: the size of a default record, the round trip of its values,
 * the defaults for members absent from the stream, and the conversion of a client name to UTF-8.
 * Records pass through test::Write and test::Read under their type name, or are built by hand when
 * members must be missing.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/journal/journal_header.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::Member;
using test::Struct;
using test::TopLevel;

TEST(JournalHeader, DefaultHeaderIsAn85ByteStructRecord) {
  const TZTJournalCmnSerial header;
  const Bytes record = test::DefaultJournalHeader(0);
  EXPECT_EQ(record.size(), 85u);
  EXPECT_EQ(test::Write(&header, "TZTJournalCmnSerial"), TopLevel("TZTJournalCmnSerial", record));
}

TEST(JournalHeader, ValuesTravelAndMissingOnesAreZero) {
  TZTJournalCmnSerial header;
  // The negative id and the values with the top bit set would come back changed if a number were
  // narrowed or widened on the way.
  header.recID = -2;
  header.dateTime.bytes[0] = 0x7E;
  header.dateTime.bytes[6] = 0x81;
  header.mandatLevel = 3;
  header.mandatMark = 0x80000001u;
  header.result = static_cast<NTSTATUS>(0xC0000022u);
  ASSERT_EQ(header.clientName.Assign(u"WS-01"), Status(kStatusOk));
  TZTJournalCmnSerial back;
  ASSERT_EQ(test::Read(test::Write(&header, "TZTJournalCmnSerial"), &back, "TZTJournalCmnSerial"),
            Status(kStatusOk));
  EXPECT_EQ(back.recID, -2);
  EXPECT_EQ(back.dateTime, header.dateTime);
  EXPECT_EQ(back.mandatMark, 0x80000001u);
  EXPECT_EQ(back.result, header.result);
  EXPECT_EQ(back.clientName, header.clientName);

  // A stream holding only the name: every number and the date go back to zero.
  ASSERT_EQ(test::Read(TopLevel("TZTJournalCmnSerial",
                                Struct({Member("clientName", "ZTUString", Bytes{'A', 0, 0, 0})})),
                       &back, "TZTJournalCmnSerial"),
            Status(kStatusOk));
  // The target still holds the values of the first read, so these zeros come from the second read
  // and not from construction.
  EXPECT_EQ(back.recID, 0);
  EXPECT_EQ(back.dateTime, TZtLockDateTime{});
  EXPECT_EQ(back.mandatLevel, 0u);
  EXPECT_EQ(back.result, 0);
  EXPECT_EQ(back.clientName, ZTUString(8, u"A"));
}

TEST(JournalHeader, ClientNameReadComesOutInUtf8) {
  std::u16string name = u"Zürich-Ост ";
  name += static_cast<char16_t>(0xD800);  // unpaired: U+FFFD in UTF-8
  TZTJournalCmnSerial back;
  ASSERT_EQ(test::Read(TopLevel("TZTJournalCmnSerial",
                                Struct({Member("clientName", "ZTUString", test::Utf16z(name))})),
                       &back, "TZTJournalCmnSerial"),
            Status(kStatusOk));
  EXPECT_EQ(back.clientName.ToUtf8(), "Zürich-Ост \xEF\xBF\xBD");
}

}  // namespace
}  // namespace zt
