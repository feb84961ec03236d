/*
 * Checks how the local journal records are written, read, copied, counted and destroyed. Layout
 * tests build the expected bytes by hand around a shared default header, while read tests feed
 * streams with members left out and look at what the record holds afterwards. Records are also
 * held through TPtr and through lists of TPtr, where the reference count must follow the holders
 * and stay out of assignment. The SharedJournals tests run under a heap probe, which checks that
 * no block stays allocated and lets a test search the released blocks for a password.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/journal/local_journals.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::EmptyText;
using test::Member;
using test::operator+;
using test::Struct;
using test::TopLevel;
using test::U32;
using test::Utf16z;

// std::search returns the end of the range when nothing matches, so that is the "not found" case.
// An empty needle matches at the start of non-empty data and would make the check meaningless, so
// pass a real pattern.
bool Contains(const uint8_t* data, size_t size, const Bytes& needle) {
  return std::search(data, data + size, needle.begin(), needle.end()) != data + size;
}

TEST(LocalJournals, DefaultLogonRecordIs168Bytes) {
  const TZTLogonJournalRecSerial logon;
  const Bytes header = test::DefaultJournalHeader();
  ASSERT_EQ(header.size(), 85u);
  const Bytes record = Struct(
      {header, Member("userName", "ZTUString", EmptyText()),
       Member("computerName", "ZTUString", EmptyText()),
       Member("wrongUserPW", "ZTUString", EmptyText()),
       Member("logonMode", "TZtlogonMode", {0xFF, 0xFF}),
       test::Entry(MemberKey("flg", "ZtRegUserFlg"), Member("fromProtectedComp", "bool", {0}) +
                                                         Member("netAuthProtocol", "bool", {0}) +
                                                         Member("liveIdUser", "bool", {0}))});
  // The sum is 8 for the struct record, 85 for the header, 3 * 10 for the empty strings, 10 for
  // the two-byte mode and 8 + 3 * 9 = 35 for the nested flags.
  EXPECT_EQ(record.size(), 168u);
  EXPECT_EQ(test::Write(&logon, "TZTLogonJournalRecSerial"),
            TopLevel("TZTLogonJournalRecSerial", record));
}

TEST(LocalJournals, ShadowCopyIs133BytesPlusItsFileData) {
  TZTPrintShadowCopy copy;
  EXPECT_EQ(copy.fileData.growBytes(), 128);
  const Bytes empty = test::Write(&copy, "TZTPrintShadowCopy");
  EXPECT_EQ(empty, TopLevel("TZTPrintShadowCopy",
                            Struct({test::DefaultJournalHeader(),
                                    Member("folderName", "ZTUPath", EmptyText()),
                                    Member("filePath", "ZTUPath", EmptyText()),
                                    Member("fileData", "ZtArray<BYTE>", test::Words({0, 0, 0}))})));
  // 133 is 8 for the struct record, 85 for the header, 2 * 10 for the empty paths and 8 + 12 for
  // an array entry that holds nothing but its three header words.
  EXPECT_EQ(empty.size() - 8, 133u);

  // The last byte is zero, so the growth by exactly 5 also shows that the data goes by its count
  // and does not end at a zero.
  for (uint8_t b : {0x25, 0x50, 0x44, 0x46, 0x00})
    ASSERT_EQ(copy.fileData.Append(b), Status(kStatusOk));
  const Bytes full = test::Write(&copy, "TZTPrintShadowCopy");
  EXPECT_EQ(full.size() - 8, 133u + 5);
  TZTPrintShadowCopy back;
  ASSERT_EQ(test::Read(full, &back, "TZTPrintShadowCopy"), Status(kStatusOk));
  EXPECT_TRUE(back.fileData == copy.fileData);

  // Assignment copies the data; a stream without it empties the array and keeps its storage.
  TZTPrintShadowCopy target;
  target = back;
  EXPECT_TRUE(target.fileData == copy.fileData);
  const int32_t storage = target.fileData.capacityBytes();
  ASSERT_EQ(test::Read(TopLevel("TZTPrintShadowCopy", Struct({test::DefaultJournalHeader()})),
                       &target, "TZTPrintShadowCopy"),
            Status(kStatusOk));
  EXPECT_EQ(target.fileData.count(), 0);
  EXPECT_EQ(target.fileData.capacityBytes(), storage);

  // The file data cut short, or announced as typed, is refused.
  for (const Bytes& data :
       {test::Words({4, 0, 0}) + Bytes{1, 2}, test::Words({1, 0, 1}) + Bytes{1}}) {
    // The first payload announces four bytes and carries two. The second has the right count, but
    // its third header word marks the elements as typed, which plain bytes are not.
    const Bytes stream =
        TopLevel("TZTPrintShadowCopy", Struct({Member("fileData", "ZtArray<BYTE>", data)}));
    EXPECT_EQ(test::Read(stream, &target, "TZTPrintShadowCopy").code(), kStatusBadData);
  }
}

TEST(LocalJournals, ConstructorValuesAndTheDefaultsOfAStreamHoldingOnlyTheHeader) {
  TZTLogonJournalRecSerial logon;
  TZTAccessJournalRecSerial access;
  TZTProcessJournalRecSerial process;
  TZTAccountJournalRecSerial account;
  // Two expected values are kept because the constructor and the reader need not agree: recordType
  // is constructed as 0 but becomes 0xFFFF when the stream lacks it.
  struct Case {
    void* record;
    const char* type;
    const char* member;
    uint16_t constructed;
    uint16_t read;
  };
  const Case cases[] = {
      {&logon, "TZTLogonJournalRecSerial", "logonMode", 0xFFFF, 0xFFFF},
      {&access, "TZTAccessJournalRecSerial", "action", 0xFFFF, 0xFFFF},
      {&access, "TZTAccessJournalRecSerial", "recordType", 0, 0xFFFF},
      {&process, "TZTProcessJournalRecSerial", "action", 0xFFFF, 0xFFFF},
      {&account, "TZTAccountJournalRecSerial", "action", 0xFFFF, 0xFFFF},
  };
  // The constructed values are checked in a pass of their own before anything is read. Two rows
  // share the access record, and the read for its first row already turns recordType from 0 into
  // 0xFFFF, so a single merged loop would fail on the second row.
  for (const Case& c : cases)
    EXPECT_EQ(test::U16Member(c.record, c.type, c.member), c.constructed)
        << c.type << "::" << c.member;
  for (const Case& c : cases) {
    ASSERT_EQ(
        test::Read(TopLevel(c.type, Struct({test::DefaultJournalHeader()})), c.record, c.type),
        Status(kStatusOk));
    EXPECT_EQ(test::U16Member(c.record, c.type, c.member), c.read) << c.type << "::" << c.member;
  }

  TZTPolicyJournalRecSerial policy;
  EXPECT_EQ(policy.action, 0u);
  TZTPrintJournalRecSerial print;
  // Set to the opposite of the default, so the 0 after the read can only come from the reader.
  print.isHaveShadowCopy = 1;
  ASSERT_EQ(test::Read(TopLevel("TZTPrintJournalRecSerial", Struct({})), &print,
                       "TZTPrintJournalRecSerial"),
            Status(kStatusOk));
  EXPECT_EQ(print.isHaveShadowCopy, 0);
  EXPECT_EQ(TZTPrintJournalRecSerial{}.isHaveShadowCopy, 0);
}

TEST(LocalJournals, AStreamWithoutTheHeaderClearsIt) {
  TZTPolicyJournalRecSerial policy;
  // Values are planted at several depths of the header: a plain number, a byte inside the date and
  // a string with its own buffer. Leaving the header out has to reset them too, not just the
  // members directly in the record.
  policy.cmnFld.recID = 9;
  policy.cmnFld.dateTime.bytes[2] = 1;
  ASSERT_EQ(policy.cmnFld.clientName.Assign(u"HOST"), Status(kStatusOk));
  policy.parameter = 4;
  ASSERT_EQ(test::Read(TopLevel("TZTPolicyJournalRecSerial",
                                Struct({Member("parameter", "DWORD", U32(5))})),
                       &policy, "TZTPolicyJournalRecSerial"),
            Status(kStatusOk));
  EXPECT_EQ(policy.parameter, 5u);
  EXPECT_EQ(policy.cmnFld.recID, 0);
  EXPECT_EQ(policy.cmnFld.dateTime, TZtLockDateTime{});
  EXPECT_TRUE(policy.cmnFld.clientName.empty());
}

TEST(LocalJournals, DataLengthsAreKeyedWithLongLong) {
  // The key is made from the member name together with the spelling of its type, so two names for
  // a 64-bit integer give different keys. Changing the spelling in a registration therefore
  // changes the wire format.
  EXPECT_NE(MemberKey("llInDataLen", "long long"), MemberKey("llInDataLen", "__int64"));
  TZTProcessJournalRecSerial process;
  // Non-zero starting values tell the three outcomes apart: 77 or 78 would mean untouched, 0
  // defaulted and 5 read.
  process.llInDataLen = 77;
  process.llOutDataLen = 78;
  const Bytes eight = test::Words({5, 0});
  ASSERT_EQ(test::Read(TopLevel("TZTProcessJournalRecSerial",
                                Struct({Member("llInDataLen", "__int64", eight),
                                        Member("llOutDataLen", "long long", eight)})),
                       &process, "TZTProcessJournalRecSerial"),
            Status(kStatusOk));
  EXPECT_EQ(process.llInDataLen, 0);  // not recognised: skipped, then defaulted
  EXPECT_EQ(process.llOutDataLen, 5);
}

TEST(LocalJournals, AssignmentCopiesTheValuesAndKeepsTheCount) {
  TPtr<TZTAccessJournalRecSerial> first;
  first = new (std::nothrow) TZTAccessJournalRecSerial;
  TPtr<TZTAccessJournalRecSerial> second = first;
  // The count lives in the record itself, and both smart pointers have added to it.
  ASSERT_EQ(internal::RefCount(*first), 2);

  TZTAccessJournalRecSerial source;
  source.cmnFld.recID = 41;
  ASSERT_EQ(source.cmnFld.clientName.Assign(u"CLIENT"), Status(kStatusOk));
  ASSERT_EQ(source.resource.Assign(u"C:\\data"), Status(kStatusOk));
  source.recordType = TZtAccountJrnRecordType{3};
  source.winError = 5;
  *first = source;
  // The count belongs to the object and not to its value. Had the assignment copied the 0 from
  // source, two pointers would still hold a record that claims to have no owner.
  EXPECT_EQ(internal::RefCount(*first), 2);
  EXPECT_EQ(internal::RefCount(source), 0);
  // Read through second, which points at the same record as first and so sees the new values.
  EXPECT_EQ(second->cmnFld.recID, 41);
  EXPECT_EQ(second->cmnFld.clientName, source.cmnFld.clientName);
  EXPECT_EQ(second->resource, source.resource);
  EXPECT_EQ(second->recordType, TZtAccountJrnRecordType{3});
  EXPECT_EQ(second->winError, 5u);

  // Assigning a record to itself changes nothing.
  TZTAccessJournalRecSerial& same = *first;
  *first = same;
  // The string is the member at risk: an assignment that emptied its target before copying would
  // have lost the text here.
  EXPECT_EQ(first->resource, source.resource);
  EXPECT_EQ(internal::RefCount(*first), 2);
}

// Runs a test with a heap probe in place and fails it if blocks are still live at the end.
// TearDown runs after the test body has returned, so records and lists held by the body's locals
// must have been released by then. The probe is a member, which makes it outlive those locals.
class SharedJournals : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

TEST_F(SharedJournals, ListsCountTheirReferencesAndReleaseEachOnce) {
  using Ptr = TPtr<TZTPolicyJournalRecSerial>;
  // This raw pointer owns nothing. The record stays alive through the holders in the list, so it
  // must not be used once the last of them is gone.
  auto* record = new (std::nothrow) TZTPolicyJournalRecSerial;
  record->parameter = 12;
  {
    ZtListZtNew<Ptr> list;
    Ptr* holder = New<Ptr>();
    *holder = record;
    // Append hands the holder itself to the list, while AppendCopy makes a second holder on the
    // same record. That gives a count of 2; it would be 3 if Append had copied the holder and left
    // the original outside.
    ASSERT_EQ(list.Append(holder), Status(kStatusOk));
    ASSERT_EQ(list.AppendCopy(holder), Status(kStatusOk));  // the same record twice
    EXPECT_EQ(internal::RefCount(*record), 2);
    {
      // Copying the list copies its holders and not the record, so two more references appear and
      // the count goes from 2 to 4. They are given back at the end of this block.
      ZtListZtNew<Ptr> copy = list;
      EXPECT_EQ(internal::RefCount(*record), 4);
      EXPECT_EQ(copy.GetAt(1)->get(), record);
    }
    EXPECT_EQ(internal::RefCount(*record), 2);

    // On the wire: read back as new records, one reference each.
    ZtBinaryArray out;
    ASSERT_EQ(WriteList(&out, nullptr, list), Status(kStatusOk));
    // Reading starts at the cursor, which has to be moved back to the beginning after the write.
    out.SetCursor(0);
    ZtListZtNew<Ptr> back;
    ASSERT_EQ(ReadList(&out, back), Status(kStatusOk));
    ASSERT_EQ(back.count(), 2u);
    EXPECT_NE(back.GetAt(0)->get(), record);
    EXPECT_EQ((*back.GetAt(1))->parameter, 12u);
    // The shared record was written twice and comes back as separate records. If both holders
    // pointed at one record, the count here would be 2.
    EXPECT_EQ(internal::RefCount(**back.GetAt(1)), 1);
  }
  // Both lists are gone and so is every record: the probe sees no live block.
}

TEST_F(SharedJournals, TheWrongPasswordTravelsButNeverLingersOrShows) {
  const Bytes secret = Utf16z(u"Pa55word!");
  // The terminator is cut off, so the searches below also find the password where other bytes
  // follow it.
  const Bytes secret_text(secret.begin(), secret.end() - 2);
  {
    // The records live in an inner block, so their buffers have already been released when the
    // loop at the end searches them.
    TZTLogonJournalRecSerial logon;
    ASSERT_EQ(logon.userName.Assign(u"ivanov"), Status(kStatusOk));
    // The second argument is a length in bytes: nine characters of two bytes, without the
    // terminator.
    ASSERT_EQ(logon.wrongUserPW.Assign(u"Pa55word!", 18), Status(kStatusOk));
    const Bytes written = test::Write(&logon, "TZTLogonJournalRecSerial");
    EXPECT_TRUE(
        Contains(written.data(), written.size(), Member("wrongUserPW", "ZTUString", secret)));

    // The text form shows the user, never the password.
    const TZTLogonJournalRecSerial reference;
    ZTUString text;
    // Comparing with a default record makes both the user name and the password differ, so the
    // password is kept out of the text by how its member is handled and not because there was
    // nothing to show.
    for (const ZtMemberInfo& m : FindTypeOf<TZTLogonJournalRecSerial>()->members()) {
      const ZtStructRegBase* nested = nullptr;
      m.DiffMember(&text, &reference, &logon, &nested).Ignore();
    }
    // length() serves as a byte count here, which gives the search the UTF-16 text as raw bytes.
    const Bytes shown(reinterpret_cast<const uint8_t*>(text.c_str()),
                      reinterpret_cast<const uint8_t*>(text.c_str()) + text.length());
    const Bytes user = Utf16z(u"ivanov");
    EXPECT_TRUE(Contains(shown.data(), shown.size(), Bytes(user.begin(), user.end() - 2)));
    EXPECT_FALSE(Contains(shown.data(), shown.size(), secret_text)) << "the password is shown";

    // Replaced by a shorter one read from a stream: a fresh buffer, the old one wiped.
    TZTLogonJournalRecSerial copy;
    copy = logon;
    ASSERT_EQ(test::Read(TopLevel("TZTLogonJournalRecSerial",
                                  Struct({Member("wrongUserPW", "ZTUString", Utf16z(u"x"))})),
                         &copy, "TZTLogonJournalRecSerial"),
              Status(kStatusOk));
    // Four bytes hold one character and its terminator. Had the old buffer been reused, the
    // capacity would be at least the 20 bytes that the password and its terminator take.
    EXPECT_EQ(copy.wrongUserPW.capacity(), 4u);
    EXPECT_TRUE(std::u16string_view(copy.wrongUserPW.c_str()) == u"x");
    // A stream without it empties it and lets the buffer go.
    ASSERT_EQ(test::Read(TopLevel("TZTLogonJournalRecSerial", Struct({})), &logon,
                         "TZTLogonJournalRecSerial"),
              Status(kStatusOk));
    EXPECT_TRUE(logon.wrongUserPW.empty());
    // Unlike the file data array, which keeps its storage when emptied, this string must give its
    // buffer up.
    EXPECT_EQ(logon.wrongUserPW.capacity(), 0u);
  }
  // The search covers buffers let go by replacement and by emptying, as well as those released
  // when the records were destroyed.
  for (const auto& block : heap_.released()) {
    EXPECT_FALSE(Contains(block.data(), block.size(), secret_text))
        << "a released block holds the password";
  }
}

}  // namespace
}  // namespace zt
