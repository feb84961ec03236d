/*
 * Checks the bytes that journal records produce on the wire, the values they take when reset or
 * read, and how lists own them. Expected bytes are put together by hand with the wire builder and
 * compared with what the writer makes for a type name; reads go into records first set to other
 * values, so that a restored default can be told from one left alone. The list tests run in a
 * fixture whose heap probe must count no live blocks once a test body has ended.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/journal/server_journals.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::EmptyText;
using test::Member;
using test::operator+;
using test::Struct;
using test::TopLevel;
using test::U32;

TEST(ServerJournals, DefaultRecordsHaveTheirWireSizes) {
  const TZTLinuxRecSerial linux_record;
  EXPECT_EQ(test::Write(&linux_record, "TZTLinuxRecSerial"),
            TopLevel("TZTLinuxRecSerial", Struct({test::DefaultJournalHeader(),
                                                  Member("userName", "ZTUString", EmptyText()),
                                                  Member("journal_id", "eLinuxJournalType", U32(0)),
                                                  Member("type_id", "eLinuxEventType", U32(1)),
                                                  Member("info", "ZTUString", EmptyText()),
                                                  Member("object", "ZTUString", EmptyText()),
                                                  Member("printer", "ZTUString", EmptyText())})));

  const THVJrnRecSerial hv;
  EXPECT_EQ(test::Write(&hv, "THVJrnRecSerial"),
            TopLevel("THVJrnRecSerial", Struct({test::DefaultJournalHeader(),
                                                Member("client", "ZTUString", EmptyText()),
                                                Member("evnt", "TViCommonJrnEvent", U32(1001)),
                                                Member("comment", "ZTUString", EmptyText())})));

  const TZTVMAgentRecSerial vm;
  // The rows hold untyped pointers, so the name beside each record is all that tells the writer
  // which type it is walking. Name and object have to match in every row.
  struct Case {
    const char* type;
    const void* record;
    size_t size;
  };
  const Case cases[] = {
      {"TZTLinuxRecSerial", &linux_record, 157},
      {"THVJrnRecSerial", &hv, 125},
      {"TZTVMAgentRecSerial", &vm, 103},
  };
  // The sizes in the table leave out 8 of the bytes written: the 157 of the first row stands for
  // 165 bytes in all.
  for (const Case& c : cases) EXPECT_EQ(test::Write(c.record, c.type).size() - 8, c.size) << c.type;
}

TEST(ServerJournals, MemberlessAgentRecordsAreEmptyStructRecords) {
  for (const char* type : {"TVCAJrnRecSerial", "THVAJrnRecSerial"}) {
    // One object serves both names because neither type has a member to read from it or write into
    // it.
    TVCAJrnRecSerial record;
    const Bytes written = test::Write(&record, type);
    EXPECT_EQ(written, TopLevel(type, Struct({}))) << type;
    EXPECT_EQ(written.size(), 16u) << type;
    EXPECT_EQ(test::Read(written, &record, type), Status(kStatusOk)) << type;
  }
}

TEST(ServerJournals, RegisteredDefaultsOfResetAndReadRecords) {
  TSSJrnRecSerial ss;
  EXPECT_EQ(ss.source, TSSComponent{1});
  ss.source = TSSComponent{5};
  // Every flag byte is set, so any byte the read below fails to restore shows up in the comparison
  // with zeros.
  std::memset(static_cast<void*>(&ss.synchred), 0xFF, sizeof(ss.synchred));
  ASSERT_EQ(test::Read(TopLevel("TSSJrnRecSerial", Struct({test::DefaultJournalHeader()})), &ss,
                       "TSSJrnRecSerial"),
            Status(kStatusOk));
  EXPECT_EQ(ss.source, TSSComponent{1});
  EXPECT_EQ(std::memcmp(&ss.synchred, Bytes(40, 0).data(), 40), 0) << "all 40 flag bytes";

  TZTLinuxRecSerial linux_record;
  EXPECT_EQ(linux_record.type_id, eLinuxEventType{1});
  linux_record.type_id = eLinuxEventType{4};
  // Not even the journal header is present in this record. The read still succeeds, and type_id
  // goes from 4 back to its default of 1.
  ASSERT_EQ(
      test::Read(TopLevel("TZTLinuxRecSerial", Struct({})), &linux_record, "TZTLinuxRecSerial"),
      Status(kStatusOk));
  EXPECT_EQ(linux_record.type_id, eLinuxEventType{1});

  THVJrnRecSerial hv;
  hv.evnt = TViCommonJrnEvent{0};
  ASSERT_EQ(ResetToDefaults(&hv), Status(kStatusOk));
  EXPECT_EQ(hv.evnt, TViCommonJrnEvent{1001});
  TVCAgNotifJrnRecSerial vc;
  THVAgNotifJrnRecSerial hva;
  // Both categories are set to 0 first, so the 11 seen afterwards can only come from the reset.
  vc.evntCat = hva.evntCat = TViAgNotifEvntCategory{0};
  ASSERT_EQ(ResetToDefaults(&vc), Status(kStatusOk));
  ASSERT_EQ(ResetToDefaults(&hva), Status(kStatusOk));
  EXPECT_EQ(vc.evntCat, TViAgNotifEvntCategory{11});
  EXPECT_EQ(hva.evntCat, TViAgNotifEvntCategory{11});
}

TEST(ServerJournals, SynchronisedKindsTravelAsANestedRecord) {
  TSSJrnRecSerial ss;
  ss.synchred.syncJrn = 1;
  ss.synchred.m_syncIPSHeuristic = 1;
  ss.jrnCount = 250;
  TSSJrnRecSerial back;
  ASSERT_EQ(test::Read(test::Write(&ss, "TSSJrnRecSerial"), &back, "TSSJrnRecSerial"),
            Status(kStatusOk));
  // The whole block of flags is compared, not just the two that were set, so a flag that lands in
  // another one's place fails too.
  EXPECT_EQ(std::memcmp(&back.synchred, &ss.synchred, sizeof(ss.synchred)), 0);
  EXPECT_EQ(back.jrnCount, 250u);

  TSSJrnRecSerial copy;
  copy = ss;
  EXPECT_EQ(std::memcmp(&copy.synchred, &ss.synchred, sizeof(ss.synchred)), 0);
}

class LinuxLists : public ::testing::Test {
 protected:
  // Runs after the locals of the test body are destroyed, so lists and records must have released
  // everything by then.
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }

  // Returns a bare pointer with no owner. The caller hands it to a list or a TPtr, which then has
  // to free it, or TearDown finds a live block.
  static TZTLinuxRecSerial* Record(const char16_t* user) {
    auto* r = new (std::nothrow) TZTLinuxRecSerial;
    r->userName.Assign(user).Ignore();
    return r;
  }

  test::HeapProbe heap_;
};

TEST_F(LinuxLists, ByValueListsCopyRecordsAndSharedListsShareThem) {
  ZtListZtNew<TZTLinuxRecSerial> owned;
  ASSERT_EQ(owned.Append(Record(u"root")), Status(kStatusOk));
  ASSERT_EQ(owned.Append(Record(u"guest")), Status(kStatusOk));
  {
    // Copying a by-value list makes new records: the addresses differ while the names and type_id
    // agree.
    ZtListZtNew<TZTLinuxRecSerial> copy = owned;
    ASSERT_EQ(copy.count(), 2u);
    EXPECT_NE(copy.GetAt(0), owned.GetAt(0));
    EXPECT_EQ(copy.GetAt(1)->userName, owned.GetAt(1)->userName);
    EXPECT_EQ(copy.GetAt(1)->type_id, eLinuxEventType{1});
    // A by-value list owns its records outright and leaves their reference count at 0.
    EXPECT_EQ(internal::RefCount(*copy.GetAt(0)), 0);
  }

  // On the wire: a typed list, each record a struct record; read back as new records.
  ZtBinaryArray out;
  ASSERT_EQ(WriteList(&out, nullptr, owned), Status(kStatusOk));
  // The 16 bytes are four 32-bit words. The second is the number of records, here 2, and the third
  // the hash of the element type's name.
  EXPECT_EQ(Bytes(out.data(), out.data() + 16),
            test::Words({0, 2, NameHash("TZTLinuxRecSerial"), 1}));
  // Reading starts at the cursor, which writing has moved past the list, so it is set back first.
  out.SetCursor(0);
  ZtListZtNew<TZTLinuxRecSerial> back;
  ASSERT_EQ(ReadList(&out, back), Status(kStatusOk));
  ASSERT_EQ(back.count(), 2u);
  EXPECT_EQ(back.GetAt(1)->userName, owned.GetAt(1)->userName);

  // A list announced with another element type is refused.
  Bytes wrong = test::Words({0, 1, NameHash("TZTLinuxRecSerialX"), 1}) + Struct({});
  ZtBinaryArray in;
  in.Attach(wrong.data(), static_cast<uint32_t>(wrong.size()));
  // The list is otherwise well formed, with a count of 1 and one empty struct record behind it, so
  // the refusal comes from the name hash.
  EXPECT_EQ(ReadList(&in, back).code(), kStatusBadData);

  // The shared road: the same records, counted.
  ZtListZtNew<TPtr<TZTLinuxRecSerial>> shared;
  // The elements of this list are TPtr objects, themselves on the heap. The list owns the TPtr,
  // and the TPtr holds a counted reference to the record.
  TPtr<TZTLinuxRecSerial>* holder = New<TPtr<TZTLinuxRecSerial>>();
  *holder = Record(u"daemon");
  ASSERT_EQ(shared.Append(holder), Status(kStatusOk));
  ZtListZtNew<TPtr<TZTLinuxRecSerial>> shared_copy = shared;
  EXPECT_EQ(shared_copy.GetAt(0)->get(), holder->get());
  // The count is 1 after the assignment to *holder and 2 after the list copy, because each list
  // has its own TPtr to the one record.
  EXPECT_EQ(internal::RefCount(**holder), 2);
}

TEST_F(LinuxLists, ARecordThatCannotBeAllocatedEndsTheRead) {
  ZtListZtNew<TZTLinuxRecSerial> owned;
  for (const char16_t* user : {u"a", u"b"})
    ASSERT_EQ(owned.Append(Record(user)), Status(kStatusOk));
  ZtBinaryArray out;
  ASSERT_EQ(WriteList(&out, nullptr, owned), Status(kStatusOk));
  out.SetCursor(0);
  ZtListZtNew<TZTLinuxRecSerial> back;
  // Requests of sizeof(TZTLinuxRecSerial) bytes or more are refused, while smaller ones still
  // pass.
  heap_.FailAbove(sizeof(TZTLinuxRecSerial) - 1);  // the first record is the first request refused
  EXPECT_EQ(ReadList(&out, back).code(), kStatusNoMemory);
  // Lifts the limit again, so that what follows is not refused memory.
  heap_.FailAbove(SIZE_MAX);
  // Two records were announced, but the first could not be made, so the list stays empty.
  EXPECT_EQ(back.count(), 0u);
}

}  // namespace
}  // namespace zt
