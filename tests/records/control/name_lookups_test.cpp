/*
 * Checks the records for looking up names, SIDs, domains and computer names by writing them,
 * reading them back and inspecting single entries. Targets are often filled before a read, so that
 * a value which ought to be replaced or emptied would show. One test compares registered member
 * keys instead of values, to hold two reply types to the same layout up to their last member.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/control/name_lookups.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::EntryOf;
using test::Read;
using test::Stream;
using test::U32;
using test::Utf16z;
using test::Write;

const uint8_t kSystem[] = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};  // S-1-5-18

TEST(NameLookups, SidOfALookupAbsentOrPresent) {
  const uint32_t key = MemberKey("userSid", "TZtSID");
  CTLS_OUT_WIN_LOOKUP_NAME none;
  none.nameUse = 1;
  // An empty SID is not left out of the stream: its entry is there with a zero length word and
  // nothing behind it.
  EXPECT_EQ(EntryOf(Write(none), key), Entry(key, U32(0)));

  CTLS_OUT_WIN_LOOKUP_NAME found;
  ASSERT_EQ(found.userSid.Assign(kSystem), Status(kStatusOk));
  ASSERT_EQ(found.domain.Assign(u"NT AUTHORITY"), Status(kStatusOk));
  // A present SID is its length word, here 12, followed by the 12 bytes themselves.
  EXPECT_EQ(EntryOf(Write(found), key),
            Entry(key, U32(sizeof(kSystem)) + Bytes(kSystem, kSystem + sizeof(kSystem))));

  // Reading the reply without a SID empties a SID held before; with one, it is taken.
  CTLS_OUT_WIN_LOOKUP_NAME target;
  ASSERT_EQ(target.userSid.Assign(kSystem), Status(kStatusOk));
  ASSERT_EQ(Read(Write(none), target), Status(kStatusOk));
  EXPECT_TRUE(target.userSid.empty());
  EXPECT_EQ(target.nameUse, 1u);
  ASSERT_EQ(Read(Write(found), target), Status(kStatusOk));
  EXPECT_EQ(target.userSid.length(), sizeof(kSystem));
  EXPECT_EQ(target.domain, found.domain);

  // The request of the other direction carries the SID in the same form.
  CTLS_WIN_LOOKUP_SID request;
  request.builtinGroupDomain = 1;
  ASSERT_EQ(request.userSid.Assign(kSystem), Status(kStatusOk));
  CTLS_WIN_LOOKUP_SID request_back;
  ASSERT_EQ(Read(Write(request), request_back), Status(kStatusOk));
  EXPECT_EQ(request_back.userSid.length(), sizeof(kSystem));
  EXPECT_EQ(request_back.builtinGroupDomain, 1);
}

TEST(NameLookups, TheTwoRepliesDifferOnlyInTheirFourthMember) {
  const ZtStructRegBase* by_name = FindTypeOf<CTLS_OUT_WIN_LOOKUP_NAME>();
  const ZtStructRegBase* by_sid = FindTypeOf<CTLS_OUT_WIN_LOOKUP_SID>();
  ASSERT_NE(by_name, nullptr);
  ASSERT_NE(by_sid, nullptr);
  ASSERT_EQ(by_name->member_count(), 4);
  ASSERT_EQ(by_sid->member_count(), 4);
  // A key is made from the name and the type of a member, so equal keys at the same index mean
  // that both agree, and in the same order.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(by_name->members()[i].key(), by_sid->members()[i].key());
  EXPECT_NE(by_name->members()[3].key(), by_sid->members()[3].key());
}

TEST(NameLookups, MissingSubjectIsTheConstructedOne) {
  CTLS_WIN_SUBJECT_NAME request;
  request.subject.subjPref.type = 2;
  request.subject.subjPref.priority = 9;
  request.subject.buffer[195] = 0xAA;
  ASSERT_EQ(Read(Stream<CTLS_WIN_SUBJECT_NAME>({}), request), Status(kStatusOk));
  const auto* bytes = reinterpret_cast<const uint8_t*>(&request);
  // The constructed subject is not all zeros: its second byte is 4, so clearing the memory of a
  // missing subject would not pass.
  EXPECT_EQ(Bytes(bytes, bytes + 3), (Bytes{0x00, 0x04, 0x00}));
  // 196 bytes are as many as buffer indexes 0 to 195 need, the last of which was set to 0xAA
  // above.
  EXPECT_TRUE(test::IsZero(bytes + 3, 196));
}

TEST(NameLookups, DomainListTravelsEveryDomain) {
  CTLS_OUT_ENUM_DOMAIN_TRUSTS trusts;
  trusts.winError = 0;
  for (int i = 0; i < 3; ++i) {
    ZtDomainInfo domain;
    ASSERT_EQ(domain.domName.Assign(i == 0 ? u"A" : i == 1 ? u"B" : u"C"), Status(kStatusOk));
    // The second domain gets no SID and only the third a dcName, so a member that slipped into a
    // neighbouring element would show.
    if (i != 1) {
      ASSERT_EQ(domain.sid.Assign(kSystem), Status(kStatusOk));
    }
    domain.flag = static_cast<DWORD>(0x10 + i);
    domain.dcGetted = i == 2;
    if (i == 2) {
      ASSERT_EQ(domain.dcName.Assign(u"dc.c.local"), Status(kStatusOk));
    }
    ASSERT_EQ(trusts.domainsList.AppendCopy(&domain), Status(kStatusOk));
  }
  const Bytes written = Write(trusts);
  const Bytes list = EntryOf(written, MemberKey("domainsList", "ZtListZtNew<ZtDomainInfo>"));
  // The entry opens with 8 bytes and the list header takes 16 more; the slice below starts at 12
  // to skip the tag word.
  ASSERT_GE(list.size(), 24u);
  // The typed list header: tag word, count, element hash, typed flag.
  EXPECT_EQ(Bytes(list.begin() + 12, list.begin() + 24),
            U32(3) + U32(NameHash("ZtDomainInfo")) + U32(1));

  CTLS_OUT_ENUM_DOMAIN_TRUSTS back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  ASSERT_EQ(back.domainsList.count(), 3u);
  const ZtDomainInfo& b = *back.domainsList.GetAt(1);
  const ZtDomainInfo& c = *back.domainsList.GetAt(2);
  EXPECT_TRUE(b.sid.empty());
  EXPECT_EQ(b.flag, 0x11u);
  EXPECT_EQ(c.dcGetted, 1);
  EXPECT_EQ(std::u16string(c.dcName.c_str()), u"dc.c.local");
  EXPECT_EQ(c.sid.length(), sizeof(kSystem));
  // Writing the result again must give the same bytes, which covers members not compared above,
  // such as domName.
  EXPECT_EQ(Write(back), written);
}

TEST(NameLookups, MissingComputerNamesAreEmpty) {
  CTLS_OUT_GET_COMP_NAMES names;
  ASSERT_EQ(names.names.name.Assign(u"pc"), Status(kStatusOk));
  ZTUString ip;
  ASSERT_EQ(ip.Assign(u"10.0.0.1"), Status(kStatusOk));
  ASSERT_EQ(names.names.ipList.AppendCopy(&ip), Status(kStatusOk));
  // Moves priority off 0, the value expected when `names` is missing.
  names.names.priority = static_cast<CompNameType>(2);
  // The stream has no entries, so the nested record must go back as a whole, its list of addresses
  // included.
  ASSERT_EQ(Read(Stream<CTLS_OUT_GET_COMP_NAMES>({}), names), Status(kStatusOk));
  EXPECT_TRUE(names.names.name.empty());
  EXPECT_EQ(names.names.ipList.count(), 0u);
  EXPECT_EQ(static_cast<uint32_t>(names.names.priority), 0u);
}

}  // namespace
}  // namespace zt
