/*
 * Checks the messages that name a resource and carry settings for it. Identity() gives a resource
 * identity whose members differ from their defaults, and the tests send it through Write, pick out
 * an entry with EntryOf and read that back alone. That shows which members depend on the message's
 * type name, which on the member's key, and what becomes of members absent from the stream.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/control/resource_settings.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Read;
using test::Stream;
using test::Write;

TZtDescrId Identity() {
  // The values set here are nonzero, so a member that a read left at its default can be told from
  // one that arrived.
  TZtDescrId id;
  EXPECT_EQ(id.path.Assign(u"\\\\server\\share\\doc.txt"), Status(kStatusOk));
  id.driveType = 4;
  id.serialNumber.serialLow = 0xFACE;
  id.ltr = u'Z';
  return id;
}

TEST(ResourceRequests, OneIdentityMessagesDifferOnlyInTheirTypeHash) {
  CTL_CALC_RESOURCE_INTEGRITY calc;
  CTL_RESET_RESOURCE_INTEGRITY reset;
  CTL_GET_RESOURCE_INTEGRITY integrity;
  CTL_GET_RESOURCE_AUDIT audit;
  CTL_GET_RESOURCE_MANDAT mandat;
  CTL_GET_RESOURCE_ACCESS access;
  const struct {
    ZtResourceRequest* request;
    const char* name;
  } requests[] = {
      {&calc, "CTL_CALC_RESOURCE_INTEGRITY"},     {&reset, "CTL_RESET_RESOURCE_INTEGRITY"},
      {&integrity, "CTL_GET_RESOURCE_INTEGRITY"}, {&audit, "CTL_GET_RESOURCE_AUDIT"},
      {&mandat, "CTL_GET_RESOURCE_MANDAT"},       {&access, "CTL_GET_RESOURCE_ACCESS"}};
  Bytes first_struct;
  for (const auto& r : requests) {
    SCOPED_TRACE(r.name);
    r.request->descrId = Identity();
    // The pointer is of the shared base type and does not tell the messages apart; the name passed
    // along selects the type to write.
    const Bytes written = Write(r.request, r.name);
    // Entries start at byte 16, so a longer record proves that the identity was written. It also
    // keeps the iterators below within the data.
    ASSERT_GT(written.size(), 16u);
    EXPECT_EQ(Load32LE(written.data()), NameHash(r.name));
    // The hash takes the first four bytes. Comparing from byte 8 on leaves it out and still covers
    // the entries.
    const Bytes body(written.begin() + 8, written.end());
    // The first message sets the pattern that the other five must match.
    if (first_struct.empty()) first_struct = body;
    EXPECT_TRUE(body == first_struct);
  }
}

TEST(CheckSetMandatMark, ReplyMemberIsDescrNotDescrId) {
  CTL_CHECK_SET_MANDAT_MARK request;
  request.descrId = Identity();
  request.mandatMark = 3;
  const Bytes descr_id = test::EntryOf(Write(request), MemberKey("descrId", "TZtDescrId"));
  ASSERT_FALSE(descr_id.empty());
  EXPECT_NE(MemberKey("descrId", "TZtDescrId"), MemberKey("descr", "TZtDescrId"));

  // An entry keyed for `descrId` is skipped: `descr` keeps its default.
  CTL_OUT_CHECK_SET_MANDAT_MARK reply;
  // The reply is filled beforehand, so the empty path and the zeros below can come only from the
  // read.
  reply.descr = Identity();
  ASSERT_EQ(Read(Stream<CTL_OUT_CHECK_SET_MANDAT_MARK>(descr_id), reply), Status(kStatusOk));
  EXPECT_TRUE(reply.descr.path.empty());
  EXPECT_EQ(reply.descr.ltr, 0);
  EXPECT_EQ(reply.descr.serialNumber.serialLow, 0u);

  // The same identity under the reply's own key arrives.
  CTL_OUT_CHECK_SET_MANDAT_MARK written;
  written.descr = Identity();
  ASSERT_EQ(Read(Write(written), reply), Status(kStatusOk));
  EXPECT_TRUE(reply.descr.path == written.descr.path);
  EXPECT_EQ(reply.descr.ltr, u'Z');
}

TEST(SetResourceMandat, AbsentSettingsAndFlagsAreCleared) {
  CTL_SET_RESOURCE_MANDAT request;
  request.descrId = Identity();
  request.mandatInfo.used = 1;
  request.mandatInfo.mandatLevel = 3;
  test::SetWideField(request.mandatInfo.reason, u"why");
  ASSERT_EQ(test::AddCopy(request.mandatInfo.sharedFolderNoCopyInfo, ULONGLONG{9}),
            Status(kStatusOk));
  request.listFlag.used = 1;
  request.listFlag.isDangerousObject = 1;
  // Settings and flags are dropped from the stream here; the identity is the one entry left.
  const Bytes id = test::EntryOf(Write(request), MemberKey("descrId", "TZtDescrId"));

  // The read goes into the same filled request, so what the stream lacks must be cleared rather
  // than kept from the earlier use.
  ASSERT_EQ(Read(Stream<CTL_SET_RESOURCE_MANDAT>(id), request), Status(kStatusOk));
  EXPECT_EQ(request.mandatInfo.used, 0);
  EXPECT_EQ(request.mandatInfo.mandatLevel, 0u);
  // The whole field must be zero, not just its first character, so nothing of "why" stays behind a
  // terminator.
  EXPECT_TRUE(test::IsZero(request.mandatInfo.reason, sizeof(request.mandatInfo.reason)));
  EXPECT_EQ(request.mandatInfo.sharedFolderNoCopyInfo.count(), 0u);
  EXPECT_TRUE(test::IsZero(&request.listFlag, sizeof(request.listFlag)));
  // The identity was in the stream and is therefore the part that survives.
  EXPECT_EQ(request.descrId.ltr, u'Z');
}

TEST(CalculatedResource, SessionTravelsAsEightRawBytes) {
  CTL_GET_CALCULATED_RESOURCE request;
  request.luid.LowPart = 0x3E7;
  // The low part comes first with its low byte leading, so 0x3E7 becomes E7 03 00 00; the high
  // part adds four zero bytes.
  EXPECT_EQ(test::EntryOf(Write(request), MemberKey("luid", "LUID")),
            test::Member("luid", "LUID", Bytes{0xE7, 0x03, 0, 0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace zt
