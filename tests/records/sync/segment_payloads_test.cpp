/*
 * Writes sync segments to bytes, reads them back, sometimes altered or incomplete, and checks what
 * the receiving record keeps, empties or refuses. Subjects marked by their first byte show which
 * list an element came from, and look-alike records produce streams with another number of lists
 * than the receiver has. The remaining tests cover a default port that must survive missing data,
 * two records distinguished by their type hash alone, and descriptors whose nested lists must be
 * copied deeply. Each test builds its own records, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/control/windows_users.h"
#include "zt/records/sync/segment_payloads.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;
using internal::Store32LE;

namespace {

using test::Bytes;
using test::Member;
using test::Read;
using test::Reset;
using test::Stream;
using test::U32;
using test::Write;

// The view points into the string's own buffer and ends at the first null character; it must not
// be used after the string changes or is destroyed.
std::u16string_view Text(const ZTUString& s) { return s.c_str(); }

// The first buffer byte is the mark by which the tests recognise a subject after a read or a copy.
TZtAccessSubject Subject(uint8_t first_byte) {
  TZtAccessSubject s;
  s.subjPref.type = 2;
  s.subjPref.size = 1;
  s.buffer[0] = first_byte;
  return s;
}

// The user rights as a peer with another number of lists sends them.
template <int N>
struct RightsOf {
  // The length is the template parameter, so a sender can have more or fewer lists than the 25 of
  // the receiving record.
  ZtListZtNew<TZtAccessSubject> list[N];
};

// Puts one subject into each list, marked with the list's index plus one: list 0 holds 1 and, for
// N = 27, list 26 holds 27. The result is written under the real record's name, so the reader
// accepts it as user rights.
template <int N>
Bytes RightsStream() {
  RightsOf<N> sent;
  for (int i = 0; i < N; ++i) {
    const TZtAccessSubject s = Subject(static_cast<uint8_t>(i + 1));
    EXPECT_EQ(test::AddCopy(sent.list[i], s), Status(kStatusOk));
  }
  return test::WriteLookAlike<RightsOf<N>, TZtAccessSubjPref, TZtAccessSubject>(
      sent, "ZtSyncUserRights", [](RecordBuilder<RightsOf<N>>& b) {
        // A member's key comes from its name and its type name, so both strings must be those of
        // the real record's member; otherwise the lists would not be recognised on reading.
        b.Member(&RightsOf<N>::list, "list", "ZtListZtNew<TZtAccessSubject>");
      });
}

// Fewer lists than 25 leave the others empty; more fill the 25 and the rest is
// skipped.
TEST(UserRights, TakesAtMostTwentyFiveListsAndEmptiesTheOthers) {
  // carried is the number of lists expected to be filled, not the number sent: 27 sent still gives
  // 25.
  struct Case {
    const char* what;
    Bytes stream;
    int carried;
  };
  const Case cases[] = {
      {"three lists", RightsStream<3>(), 3},
      {"twenty-five lists", RightsStream<25>(), 25},
      {"twenty-seven lists", RightsStream<27>(), 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZtSyncUserRights rights;
    for (auto& list : rights.list) {
      // Two old elements in every list: a count of 1 afterwards proves that they were replaced and
      // not added to, and a count of 0 that lists missing from the stream were emptied.
      ASSERT_EQ(test::AddCopy(list, Subject(0xEE)), Status(kStatusOk));
      ASSERT_EQ(test::AddCopy(list, Subject(0xEF)), Status(kStatusOk));
    }
    ASSERT_EQ(Read(c.stream, rights), Status(kStatusOk));
    for (int i = 0; i < ZtSyncUserRights::kRights; ++i) {
      if (i < c.carried) {
        ASSERT_EQ(rights.list[i].count(), 1u) << i;
        // List 24 must hold mark 25; marks 26 and 27 belong to the skipped lists and must not turn
        // up.
        EXPECT_EQ(rights.list[i].GetAt(0)->buffer[0], i + 1);
      } else {
        EXPECT_EQ(rights.list[i].count(), 0u) << i;
      }
    }
  }

  ZtSyncUserRights rights;
  ASSERT_EQ(test::AddCopy(rights.list[24], Subject(3)), Status(kStatusOk));
  ASSERT_EQ(Reset(rights), Status(kStatusOk));
  EXPECT_EQ(rights.list[24].count(), 0u);
}

TEST(EventLogSegment, SyslogPortDefaultsTo514) {
  ZtSyncEventLog segment;
  // A wrong port is set again before each of the three ways, since the way before has just
  // restored 514.
  segment.eventLog.dwSyslogPort = 1;
  ASSERT_EQ(Reset(segment), Status(kStatusOk));
  EXPECT_EQ(segment.eventLog.dwSyslogPort, 514u);

  // A present policy whose port is missing, and a segment without the policy.
  segment.eventLog.dwSyslogPort = 1;
  ASSERT_EQ(Read(Stream<ZtSyncEventLog>(test::Entry(MemberKey("eventLog", "TZtEventLogPolicy"),
                                                    Member("periodMin", "DWORD", U32(5)))),
                 segment),
            Status(kStatusOk));
  // Shows that the policy entry really was read, so the 514 below was filled in beside data that
  // was present.
  EXPECT_EQ(segment.eventLog.periodMin, 5u);
  EXPECT_EQ(segment.eventLog.dwSyslogPort, 514u);
  segment.eventLog.dwSyslogPort = 1;
  ASSERT_EQ(Read(test::EmptyRecord("ZtSyncEventLog"), segment), Status(kStatusOk));
  EXPECT_EQ(segment.eventLog.dwSyslogPort, 514u);
}

// The two group records share their members but not their type hash: neither
// reads as the other, on its own or as the element of a list.
TEST(Groups, TheTwoGroupRecordsAreToldApartByTheirHash) {
  ZtDisplayWinGroupInfo2 group;
  group.attrib = 4;
  ASSERT_EQ(group.name.Assign(u"Admins"), Status(kStatusOk));
  ZtDisplayWinGroupInfo windows;
  windows.attrib = 4;
  ASSERT_EQ(windows.name.Assign(u"Admins"), Status(kStatusOk));
  const Bytes written = Write(group);
  const Bytes windows_written = Write(windows);
  EXPECT_NE(NameHash("ZtDisplayWinGroupInfo2"), NameHash("ZtDisplayWinGroupInfo"));
  // With equal members everything from byte 8 onwards is identical, so the reader has to tell the
  // two types apart by the first eight bytes.
  EXPECT_EQ(Bytes(written.begin() + 8, written.end()),
            Bytes(windows_written.begin() + 8, windows_written.end()));
  ZtDisplayWinGroupInfo other;
  EXPECT_NE(test::Read(written, &other, "ZtDisplayWinGroupInfo"), Status(kStatusOk));

  // A groups segment whose list holds the other record type is refused.
  ZtSyncGroups groups;
  ASSERT_EQ(test::AddCopy(groups.list, group), Status(kStatusOk));
  Bytes segment = Write(groups);
  const uint32_t hash2 = NameHash("ZtDisplayWinGroupInfo2");
  bool replaced = false;
  // Steps byte by byte because the hash need not be aligned. Matches at offset 8 or below are
  // passed over, and only the first match after that is changed.
  for (size_t i = 0; i + 4 <= segment.size() && !replaced; ++i) {
    if (Load32LE(segment.data() + i) == hash2 && i > 8) {
      Store32LE(segment.data() + i, NameHash("ZtDisplayWinGroupInfo"));
      replaced = true;
    }
  }
  // Without a replacement the segment would still be valid and the refusal below could not be
  // expected.
  ASSERT_TRUE(replaced);
  // With a stale checksum the read could fail for that reason alone and say nothing about the
  // element's type.
  test::Reseal(segment);  // the checksum again, over the changed bytes
  ZtSyncGroups back;
  EXPECT_NE(Read(segment, back), Status(kStatusOk));
}

TEST(Descriptor, CopiesAreDeepAndListsOfThemCopyEveryDescriptor) {
  ZtSyncDescriptor source;
  ASSERT_EQ(source.descrId.path.Assign(u"C:\\data"), Status(kStatusOk));
  source.descrId.driveType = 3;
  source.flag.isFolder = 1;
  source.mandatInfo.mandatLevel = 2;
  const ULONGLONG folder = 77;
  ASSERT_EQ(test::AddCopy(source.mandatInfo.sharedFolderNoCopyInfo, folder), Status(kStatusOk));
  source.auditInfo.used = 1;
  TZtDescrUserAccessInfo access;
  access.allow.read = 1;
  access.subject = Subject(9);
  ASSERT_EQ(test::AddCopy(source.accessList, access), Status(kStatusOk));

  ZtSyncGlobalDescr global;
  // Added twice, so that the copied list has one element to compare and another for the
  // self-assignment.
  ASSERT_EQ(test::AddCopy(global.list, source), Status(kStatusOk));
  ASSERT_EQ(test::AddCopy(global.list, source), Status(kStatusOk));
  ZtSyncRmvDescr removable;
  ZtSyncDescriptor& first = *global.list.GetAt(0);
  ASSERT_EQ(removable.list.CopyFrom(global.list), Status(kStatusOk));
  // Empties the original after the copy was made; if the two shared the nested list, the copy's
  // count of 1 below would fail.
  first.accessList.DeleteAll();
  ASSERT_EQ(removable.list.count(), 2u);
  const ZtSyncDescriptor& copy = *removable.list.GetAt(0);
  EXPECT_EQ(Text(copy.descrId.path), u"C:\\data");
  EXPECT_EQ(copy.flag.isFolder, 1);
  ASSERT_EQ(copy.mandatInfo.sharedFolderNoCopyInfo.count(), 1u);
  ASSERT_EQ(copy.accessList.count(), 1u);
  EXPECT_EQ(copy.accessList.GetAt(0)->subject.buffer[0], 9);

  ZtSyncDescriptor& target = *removable.list.GetAt(1);
  const ZtSyncDescriptor& alias = target;
  // Self-assignment must not clear the nested list or the path before they are copied.
  target = alias;
  EXPECT_EQ(target.accessList.count(), 1u);
  EXPECT_EQ(Text(target.descrId.path), u"C:\\data");

  ZtSyncGlobalDescr back;
  ASSERT_EQ(Read(Write(global), back), Status(kStatusOk));
  // Comparing written bytes covers every member that is written. The first descriptor now has an
  // empty access list and the second a filled one, so both forms make the round trip.
  EXPECT_EQ(Write(back), Write(global));
}

}  // namespace
}  // namespace zt
