/*
 * Puts journal control records through reset, missing stream entries, round trips and shared
 * ownership. The table test moves a member off its default, lets ResetOrRead either reset the
 * record or read a stream that lacks the member, and runs one check on a new record and on the
 * result. The page tests hang reference-counted records on lists of TPtr holders and follow the
 * counts through deletes, reads and resets. Their fixture expects no live heap block at teardown,
 * so records, holders and pages must all have been released by then. The Linux lists hold copies
 * by value instead, and their records keep a count of 0.
 */
#include <gtest/gtest.h>

#include <functional>
#include <new>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/control/journal_messages.h"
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
using test::Words;
using test::Write;

// A record whose member has been moved off its default, then reset and read
// from a stream without that member: both give the default back, and a new record holds it.
struct DefaultCase {
  const char* what;
  std::function<void(bool reset)> run;
};

// Binds T into closures so that cases for different record types fit into one array.
// `other_entries` goes into the stream of the read run, so a member can be missing from a stream
// that still carries another one; by default the stream has no entries.
template <class T>
DefaultCase Defaults(const char* what, std::function<void(T&)> change,
                     std::function<void(const T&)> check, Bytes other_entries = {}) {
  // The closure is stored in the table and runs after this call has returned, so it captures by
  // copy; references to the parameters would dangle.
  return {what, [=](bool reset) {
            const T fresh;
            check(fresh);
            T record;
            change(record);
            // A failed assertion leaves only this closure, and the table goes on with its next
            // run.
            ASSERT_EQ(ResetOrRead(record, reset, other_entries), Status(kStatusOk));
            check(record);
          }};
}

TEST(JournalMessages, DefaultsHoldWhetherResetOrMissingFromTheStream) {
  const DefaultCase cases[] = {
      Defaults<CTL_CLEAR_JRN>(
          "journal kind 33", [](CTL_CLEAR_JRN& r) { r.jrnType = 2; },
          [](const CTL_CLEAR_JRN& r) { EXPECT_EQ(DWORD{r.jrnType}, 33u); }),
      Defaults<CTL_CLEARING_STATUS_TO_JRN>(
          "clearing event 24, status 0",
          [](CTL_CLEARING_STATUS_TO_JRN& r) {
            r.accessJrnEvent = TZtAccessJrnEvent{3};
            r.result = -1;
          },
          [](const CTL_CLEARING_STATUS_TO_JRN& r) {
            EXPECT_EQ(r.accessJrnEvent, TZtAccessJrnEvent{24});
            EXPECT_EQ(r.result, 0);
          },
          Entry(MemberKey("filePath", "ZTUString"), test::Utf16z(u"C:\\f"))),
      Defaults<ZtRemoteLogonAttemptJrnInfo>(
          "remote logon result unknown", [](ZtRemoteLogonAttemptJrnInfo& r) { r.result = 0; },
          [](const ZtRemoteLogonAttemptJrnInfo& r) {
            // The change sets result to 0, so putting the record back by clearing its memory would
            // fail here: the default is 0x60000001 while the members beside it start at 0.
            EXPECT_EQ(r.result, 0x60000001u);
            EXPECT_EQ(r.mandatLevel, 0u);
            EXPECT_EQ(r.flg.liveIdUser, 0);
          },
          Entry(MemberKey("mandatMark", "DWORD"), U32(0))),
      Defaults<CTL_ADD_REMOTE_LOGON_ATTEMPT_TO_JRN>(
          "a missing attempt is the constructed one",
          [](CTL_ADD_REMOTE_LOGON_ATTEMPT_TO_JRN& r) {
            // A number and a string are both changed, so a nested record that is only partly put
            // back is noticed.
            r.logonAttemptInfo.result = 5;
            ASSERT_EQ(r.logonAttemptInfo.name.Assign(u"user"), Status(kStatusOk));
          },
          [](const CTL_ADD_REMOTE_LOGON_ATTEMPT_TO_JRN& r) {
            EXPECT_EQ(r.logonAttemptInfo.result, 0x60000001u);
            EXPECT_TRUE(r.logonAttemptInfo.name.empty());
          }),
      Defaults<CTL_ADD_RECORD_ACCESS_JRN>(
          "access record action 0xFFFF",
          [](CTL_ADD_RECORD_ACCESS_JRN& r) { r.accessRec.action = TZtAccessJrnEvent{1}; },
          [](const CTL_ADD_RECORD_ACCESS_JRN& r) {
            EXPECT_EQ(r.accessRec.action, TZtAccessJrnEvent{0xFFFF});
            // The record is embedded by value and no pointer holds it, so its count stays 0.
            EXPECT_EQ(internal::RefCount(r.accessRec), 0);
          }),
      Defaults<CTL_ADD_ZT_LINUX_JRN>(
          "Linux record type 1",
          [](CTL_ADD_ZT_LINUX_JRN& r) { r.ztlLinuxRec.type_id = eLinuxEventType{7}; },
          [](const CTL_ADD_ZT_LINUX_JRN& r) {
            EXPECT_EQ(r.ztlLinuxRec.type_id, eLinuxEventType{1});
          }),
      Defaults<SS_CMD_ADD_LINUX_JRN>(
          "Linux record type 1 for the server",
          [](SS_CMD_ADD_LINUX_JRN& r) { r.hyperVisorRec.type_id = eLinuxEventType{7}; },
          [](const SS_CMD_ADD_LINUX_JRN& r) {
            EXPECT_EQ(r.hyperVisorRec.type_id, eLinuxEventType{1});
          }),
      Defaults<CTL_GET_ZT_LINUX_JRN_RECORDS>(
          "a page from 0 of 0 records",
          [](CTL_GET_ZT_LINUX_JRN_RECORDS& r) {
            r.getFromIndex = 4;
            r.requiredCount = 9;
          },
          [](const CTL_GET_ZT_LINUX_JRN_RECORDS& r) {
            EXPECT_EQ(r.getFromIndex, 0u);
            EXPECT_EQ(r.requiredCount, 0u);
          }),
  };
  for (const DefaultCase& c : cases) {
    // Each run makes records of its own, so a reset cannot influence the read that follows it.
    for (bool reset : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (reset ? ", reset" : ", missing"));
      c.run(reset);
    }
  }
}

TEST(JournalMessages, RemoteLogonAttemptRoundTrips) {
  ZtRemoteLogonAttemptJrnInfo info;
  ASSERT_EQ(info.name.Assign(u"ivanov"), Status(kStatusOk));
  ASSERT_EQ(info.computerName.Assign(u"PC-7"), Status(kStatusOk));
  info.mandatMark = 3;
  info.result = 0xC0000022;
  info.flg.netAuthProtocol = 1;
  CTL_ADD_REMOTE_LOGON_ATTEMPT_TO_JRN message;
  // `info` stays the reference for the comparisons below, so the assignment must copy its strings
  // and leave the source whole.
  message.logonAttemptInfo = info;
  EXPECT_EQ(message.logonAttemptInfo.computerName, info.computerName);

  CTL_ADD_REMOTE_LOGON_ATTEMPT_TO_JRN back;
  ASSERT_EQ(Read(Write(message), back), Status(kStatusOk));
  EXPECT_EQ(back.logonAttemptInfo.name, info.name);
  // domainName was left unset, so an empty string travels next to filled ones.
  EXPECT_TRUE(back.logonAttemptInfo.domainName.empty());
  EXPECT_EQ(back.logonAttemptInfo.mandatMark, 3u);
  EXPECT_EQ(back.logonAttemptInfo.result, 0xC0000022u);
  EXPECT_EQ(back.logonAttemptInfo.flg.netAuthProtocol, 1);
}

class JournalPages : public ::testing::Test {
 protected:
  // Runs after the locals of the test body are destroyed, so pages and pointers on the stack have
  // already let go of their records when the blocks are counted.
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }

  using Ptr = TPtr<TZTLogonJournalRecSerial>;
  // Wraps the record in a heap-allocated holder and hands that holder to the list, which then has
  // to free it: nothing here does. A null record is allowed and gives a holder that points at
  // nothing. Failed assertions return from this helper only, not from the calling test.
  static void Hold(CTL_OUT_LOGON_JRN_RECORDS& page, TZTLogonJournalRecSerial* record) {
    Ptr* holder = New<Ptr>();
    ASSERT_NE(holder, nullptr);
    *holder = record;
    ASSERT_EQ(page.recordsList.Append(holder), Status(kStatusOk));
  }

  // As a fixture member the probe exists before the first allocation of a test body and outlasts
  // its locals.
  test::HeapProbe heap_;
};

TEST_F(JournalPages, TwoPagesShareARecordAndReleaseItOnce) {
  auto* record = new (std::nothrow) TZTLogonJournalRecSerial;
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->userName.Assign(u"petrov"), Status(kStatusOk));
  // Made with new so that it can be ended while `second` is still in scope.
  auto* first = new (std::nothrow) CTL_OUT_LOGON_JRN_RECORDS;
  {
    CTL_OUT_LOGON_JRN_RECORDS second;
    Hold(*first, record);
    Hold(second, record);
    // One count for each holder; the raw pointer `record` adds none, so two pages give 2.
    EXPECT_EQ(internal::RefCount(*record), 2);
    delete first;  // the record stays for the other page
    EXPECT_EQ(internal::RefCount(*record), 1);
    EXPECT_EQ(second.recordsList.GetAt(0)->get()->userName.c_str()[0], u'p');
  }
  // The last holder has gone: the fixture sees no live block, the record included.
}

TEST_F(JournalPages, ReadingAReplyReleasesTheRecordsItHeld) {
  auto* kept = new (std::nothrow) TZTLogonJournalRecSerial;
  ASSERT_NE(kept, nullptr);
  // Keeps the record alive across the read below, so that its count can still be looked at
  // afterwards.
  Ptr outside;
  outside = kept;
  CTL_OUT_LOGON_JRN_RECORDS page;
  Hold(page, kept);
  ASSERT_EQ(internal::RefCount(*kept), 2);

  CTL_OUT_LOGON_JRN_RECORDS sent;
  auto* fresh = new (std::nothrow) TZTLogonJournalRecSerial;
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(fresh->computerName.Assign(u"SRV"), Status(kStatusOk));
  Hold(sent, fresh);
  Hold(sent, nullptr);  // a null record travels as its mark
  const Bytes written = Write(sent);
  // Shared pointers travel in an untyped list: tag, count, no element hash, flag 0.
  const Bytes list = test::EntryOf(
      written, MemberKey("recordsList", "ZtListZtNew<TPtr<TZTLogonJournalRecSerial>>"));
  // The slice below takes the 16 bytes of list header behind the 8 bytes that open the entry, so
  // the entry must hold at least 24.
  ASSERT_GE(list.size(), 24u);
  EXPECT_EQ(Bytes(list.begin() + 8, list.begin() + 24), Words({0, 2, 0, 0}));

  ASSERT_EQ(Read(written, page), Status(kStatusOk));
  EXPECT_EQ(internal::RefCount(*kept), 1);  // only `outside` holds it now
  ASSERT_EQ(page.recordsList.count(), 2u);
  EXPECT_EQ(page.recordsList.GetAt(0)->get()->computerName, fresh->computerName);
  // The reader builds a record of its own: the content matches, the address does not.
  EXPECT_NE(page.recordsList.GetAt(0)->get(), fresh);
  // The null record comes back as a holder without a record, which is why the count above is still
  // 2.
  EXPECT_FALSE(*page.recordsList.GetAt(1));

  // Defaulting the list lets go of what it holds as well.
  ASSERT_EQ(Reset(page), Status(kStatusOk));
  EXPECT_EQ(page.recordsList.count(), 0u);
}

TEST(JournalMessages, LinuxListsHoldTheirRecordsByValue) {
  CTL_ADD_ZT_LINUX_JRN_LIST add;
  ASSERT_EQ(add.clientName.Assign(u"linux-1"), Status(kStatusOk));
  TZTLinuxRecSerial record;
  ASSERT_EQ(record.info.Assign(u"login"), Status(kStatusOk));
  // The list takes a copy, so `record` can stay on the stack and serve for the comparison below.
  ASSERT_EQ(add.jrnList.AppendCopy(&record), Status(kStatusOk));

  // The server's command carries the same members under its own name.
  const Bytes written = Write(add);
  SS_CMD_ADD_ZT_LINUX_JRN_LIST command;
  // Drops the 16 bytes that open the written stream and puts the same entries behind the opening
  // for the other type.
  ASSERT_EQ(Read(Stream<SS_CMD_ADD_ZT_LINUX_JRN_LIST>(Bytes(written.begin() + 16, written.end())),
                 command),
            Status(kStatusOk));
  EXPECT_EQ(command.clientName, add.clientName);
  ASSERT_EQ(command.jrnList.count(), 1u);
  EXPECT_EQ(command.jrnList.GetAt(0)->info, record.info);
  EXPECT_EQ(internal::RefCount(*command.jrnList.GetAt(0)), 0);
}

}  // namespace
}  // namespace zt
