/*
 * Checks the records that manage Windows accounts, groups, profiles and their SIDs.
 * ExpectCredentialHandled carries the rules for a secret member and is run for each record type
 * listed in the first test, through a pointer to the member and its name. The other tests fill
 * records with values that differ from the defaults, write them or read a sparse stream into them,
 * and compare bytes or members. Comparing the output of Write also covers members that no check
 * names.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/control/windows_users.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::EntryOf;
using test::Read;
using test::Reset;
using test::Stream;
using test::U32;
using test::Utf16z;
using test::Write;

// Longer than the "pw" that replaces it, so leftovers would show, and holding the word "horse"
// that the text check searches for.
constexpr char16_t kSecret[] = u"correct-horse-battery-staple";

// Everything a record holding a credential must do with it: travel as a plain string, show in
// no text form, and keep nothing of an older, longer text after a copy, a read or a reset.
template <class T, class C>
void ExpectCredentialHandled(ZtSecretString C::*secret, const char* name) {
  // C is deduced from the member pointer, so a secret that T inherits from a base is accepted as
  // well.
  SCOPED_TRACE(RecordTraits<T>::kName);
  const uint32_t key = MemberKey(name, "ZTUString");
  T record;
  ASSERT_EQ((record.*secret).Assign(kSecret), Status(kStatusOk));
  // The key is built from ZTUString although the member is a ZtSecretString, which is what makes
  // it a plain string on the wire. EXPECT_TRUE keeps gtest from printing the bytes when they
  // differ, as EXPECT_EQ would.
  EXPECT_TRUE(EntryOf(Write(record), key) == Entry(key, Utf16z(kSecret)));

  const ZtStructRegBase* type = FindTypeOf<T>();
  ASSERT_NE(type, nullptr);
  const T reference;
  ZTUString text;
  for (const ZtMemberInfo& m : type->members()) {
    // The reference has an empty secret, so this member differs between the two records. The
    // status is dropped; what counts is that the secret stays out of the text.
    m.DiffMember(&text, &reference, &record, nullptr).Ignore();
  }
  EXPECT_EQ(std::u16string(text.c_str()).find(u"horse"), std::u16string::npos);

  T shorter;
  ASSERT_EQ((shorter.*secret).Assign(u"pw"), Status(kStatusOk));
  const Bytes stream = Write(shorter);
  // Each round starts from a copy that holds the long secret: 0 assigns a shorter record, 1 reads
  // one, 2 resets, 3 assigns the record to itself.
  for (int how = 0; how < 4; ++how) {
    SCOPED_TRACE(how);
    T target(record);
    EXPECT_TRUE((target.*secret) == (record.*secret));
    switch (how) {
      case 0:
        target = shorter;
        break;
      case 1:
        ASSERT_EQ(Read(stream, target), Status(kStatusOk));
        break;
      case 2:
        ASSERT_EQ(Reset(target), Status(kStatusOk));
        break;
      default: {
        const T& same = target;
        target = same;  // keeps the text
        EXPECT_TRUE((target.*secret) == (record.*secret));
        // This continues the for loop, not the switch, and so skips the checks below, which expect
        // the long text to be gone.
        continue;
      }
    }
    EXPECT_TRUE(std::u16string((target.*secret).c_str()) == (how == 2 ? u"" : u"pw"));
    // Comparing the text stops at the terminator, so the rest of the buffer is checked separately
    // for remains of the long secret.
    EXPECT_TRUE(test::AllZero(test::SpareBytes(target.*secret)));
  }
}

TEST(WindowsUsers, CredentialsTravelButAreWipedAndNeverShown) {
  ExpectCredentialHandled<CTLS_WIN_USER_GET>(&CTLS_WIN_USER_GET::authPwd, "authPwd");
  ExpectCredentialHandled<CTLS_WIN_USER_GET_GROUPS>(&CTLS_WIN_USER_GET_GROUPS::authPwd, "authPwd");
  ExpectCredentialHandled<CTLS_WIN_USER_SET_PWD>(&CTLS_WIN_USER_SET_PWD::password, "password");
  ExpectCredentialHandled<CTLS_SS_SEND_PWD>(&CTLS_SS_SEND_PWD::password, "password");
  ExpectCredentialHandled<CTLS_WIN_LOCAL_GROUP_ENUM>(&CTLS_WIN_LOCAL_GROUP_ENUM::authPassword,
                                                     "authPassword");
  ExpectCredentialHandled<CTLS_WIN_QUERY_DISPL_INFO_USERS>(
      &CTLS_WIN_QUERY_DISPL_INFO_USERS::authPassword, "authPassword");
  ExpectCredentialHandled<CTLS_WIN_QUERY_DISPL_INFO_GROUPS>(
      &CTLS_WIN_QUERY_DISPL_INFO_GROUPS::authPassword, "authPassword");
}

// Copy construction is tried on the first and third record and assignment on the second. Equal
// bytes from Write show that no written member was lost.
TEST(WindowsUsers, CopiesTakeEveryOtherMember) {
  CTLS_WIN_USER_GET_GROUPS get;
  get.getGlobal = 1;
  get.getSidInfo = 1;
  ASSERT_EQ(get.system.Assign(u"srv"), Status(kStatusOk));
  ASSERT_EQ(get.userName.Assign(u"user"), Status(kStatusOk));
  ASSERT_EQ(get.authName.Assign(u"admin"), Status(kStatusOk));
  ASSERT_EQ(get.authPwd.Assign(u"pw"), Status(kStatusOk));
  const CTLS_WIN_USER_GET_GROUPS copy(get);
  EXPECT_EQ(Write(copy), Write(get));

  CTLS_WIN_LOCAL_GROUP_ENUM en;
  en.flags = 3;
  en.resumeHandle = -5;
  ASSERT_EQ(en.system.Assign(u"srv"), Status(kStatusOk));
  CTLS_WIN_LOCAL_GROUP_ENUM en_copy;
  en_copy = en;
  EXPECT_EQ(Write(en_copy), Write(en));

  CTLS_WIN_QUERY_DISPL_INFO_GROUPS query;
  query.index = 40;
  ASSERT_EQ(query.authName.Assign(u"admin"), Status(kStatusOk));
  const CTLS_WIN_QUERY_DISPL_INFO_GROUPS query_copy(query);
  EXPECT_EQ(Write(query_copy), Write(query));
}

// The 64-bit resume handle follows a 32-bit member: it travels as its own 8-byte entry and
// keeps every bit, sign included.
TEST(WindowsUsers, ResumeHandleAfterAFourByteMemberRoundTrips) {
  // The top bit makes the value negative, and the halves 0x80000001 and 0x00000002 differ, so a
  // lost or swapped half shows. The low half is written first.
  const int64_t handle = static_cast<int64_t>(0x8000000100000002ull);
  const Bytes handle_entry =
      Entry(MemberKey("resumeHandle", "__int64"), U32(0x00000002) + U32(0x80000001));

  CTLS_WIN_LOCAL_GROUP_ENUM request;
  request.flags = 0xFFFFFFFF;
  request.resumeHandle = handle;
  const Bytes written = Write(request);
  // The first 16 bytes are what a record without members consists of. The 28 after them are 12 for
  // flags and 8 + 8 for the handle, with no padding between.
  EXPECT_EQ(Bytes(written.begin() + 16, written.begin() + 28 + 16),
            Entry(MemberKey("flags", "DWORD"), U32(0xFFFFFFFF)) + handle_entry);
  CTLS_WIN_LOCAL_GROUP_ENUM request_back;
  ASSERT_EQ(Read(written, request_back), Status(kStatusOk));
  EXPECT_EQ(request_back.resumeHandle, handle);
  EXPECT_EQ(request_back.flags, 0xFFFFFFFFu);

  CTLS_OUT_WIN_LOCAL_GROUP_ENUM reply;
  reply.winError = 234;
  reply.resumeHandle = handle;
  ZtDisplayWinGroupInfo group;
  group.attrib = 7;
  ASSERT_EQ(group.name.Assign(u"Admins"), Status(kStatusOk));
  ASSERT_EQ(reply.winGroupsList.AppendCopy(&group), Status(kStatusOk));
  const Bytes reply_written = Write(reply);
  EXPECT_EQ(EntryOf(reply_written, MemberKey("resumeHandle", "__int64")), handle_entry);
  CTLS_OUT_WIN_LOCAL_GROUP_ENUM reply_back;
  ASSERT_EQ(Read(reply_written, reply_back), Status(kStatusOk));
  EXPECT_EQ(reply_back.resumeHandle, handle);
  EXPECT_EQ(reply_back.winError, 234u);
  ASSERT_EQ(reply_back.winGroupsList.count(), 1u);
  EXPECT_EQ(reply_back.winGroupsList.GetAt(0)->name, group.name);
  EXPECT_EQ(reply_back.winGroupsList.GetAt(0)->attrib, 7u);
}

TEST(WindowsUsers, ProfileSidAbsentOrPresent) {
  static const uint8_t kUser[] = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0};
  const uint32_t sid_key = MemberKey("userSid", "TZtSID");

  CTLS_OUT_PROFILE_LIST profiles;
  ProfileListData profile;
  ASSERT_EQ(profile.profileDir.Assign(u"C:\\Users\\a"), Status(kStatusOk));
  // Appending copies the profile, so one variable serves twice: the first element is stored before
  // the SID is set and the second after.
  ASSERT_EQ(profiles.profileList.AppendCopy(&profile), Status(kStatusOk));  // no SID
  ASSERT_EQ(profile.userSid.Assign(kUser), Status(kStatusOk));
  ASSERT_EQ(profiles.profileList.AppendCopy(&profile), Status(kStatusOk));

  // A missing SID is still written as an entry, holding a four-byte length of 0. A present one has
  // length 16 followed by its 16 bytes.
  EXPECT_EQ(EntryOf(Write(*profiles.profileList.GetAt(0)), sid_key), Entry(sid_key, U32(0)));
  EXPECT_EQ(EntryOf(Write(*profiles.profileList.GetAt(1)), sid_key),
            Entry(sid_key, U32(sizeof(kUser)) + Bytes(kUser, kUser + sizeof(kUser))));

  CTLS_OUT_PROFILE_LIST back;
  ASSERT_EQ(Read(Write(profiles), back), Status(kStatusOk));
  ASSERT_EQ(back.profileList.count(), 2u);
  EXPECT_TRUE(back.profileList.GetAt(0)->userSid.empty());
  EXPECT_EQ(back.profileList.GetAt(1)->userSid.length(), sizeof(kUser));
  EXPECT_EQ(back.profileList.GetAt(1)->profileDir, profile.profileDir);

  // A profile read without its SID member drops the SID it held.
  ProfileListData target(profile);
  ASSERT_FALSE(target.userSid.empty());
  ASSERT_EQ(
      Read(Stream<ProfileListData>(Entry(MemberKey("profileDir", "ZTUString"), Utf16z(u"D:\\p"))),
           target),
      Status(kStatusOk));
  EXPECT_TRUE(target.userSid.empty());
}

TEST(WindowsUsers, MissingMembersTakeTheirDefaults) {
  CTLS_WIN_USER_ADD add;
  ASSERT_EQ(add.accountItem.name.Assign(u"user"), Status(kStatusOk));
  add.accountItem.mandatLevel = 3;
  ASSERT_EQ(Read(Stream<CTLS_WIN_USER_ADD>({}), add), Status(kStatusOk));
  EXPECT_TRUE(add.accountItem.name.empty());
  EXPECT_EQ(add.accountItem.mandatLevel, 0u);

  CTLS_OUT_WIN_USER_GROUPS groups;
  groups.winError = 5;
  const uint32_t info = 9;
  ASSERT_EQ(groups.sidInfoList.AppendCopy(&info), Status(kStatusOk));
  ASSERT_EQ(Read(Stream<CTLS_OUT_WIN_USER_GROUPS>({}), groups), Status(kStatusOk));
  EXPECT_EQ(groups.winError, 0u);
  EXPECT_EQ(groups.sidInfoList.count(), 0u);

  // The eight replies that carry only the error code share one registration.
  for (const char* name :
       {"CTLS_OUT_WIN_USER_ADD", "CTLS_OUT_WIN_USER_DEL", "CTLS_OUT_WIN_USER_SET",
        "CTLS_OUT_WIN_USER_SET_PWD", "CTLS_OUT_WIN_USER_SET_GROUPS", "CTLS_OUT_WIN_LOCAL_GROUP_ADD",
        "CTLS_OUT_WIN_LOCAL_GROUP_DEL", "CTLS_OUT_WIN_LOCAL_GROUP_SET"}) {
    SCOPED_TRACE(name);
    // One C++ type serves the eight names: the name is passed alongside the record and decides
    // which type the bytes are marked as.
    ZtWinErrorReply reply;
    reply.winError = 1326;
    EXPECT_EQ(Write(&reply, name),
              test::TopLevel(name, Entry(0, Entry(MemberKey("winError", "DWORD"), U32(1326)))));
    ASSERT_EQ(Read(test::EmptyRecord(name), &reply, name), Status(kStatusOk));
    EXPECT_EQ(reply.winError, 0u);
  }
}

TEST(WindowsUsers, UserGroupsDatabaseKeepsEveryList) {
  static const uint8_t kAdmins[] = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0};
  ZtSSUserGroup user;
  ASSERT_EQ(user.userDomain.Assign(u"DOM"), Status(kStatusOk));
  ASSERT_EQ(user.userName.Assign(u"user"), Status(kStatusOk));
  ZTUString group;
  ASSERT_EQ(group.Assign(u"Administrators"), Status(kStatusOk));
  ASSERT_EQ(user.groupsList.AppendCopy(&group), Status(kStatusOk));
  const TZtSID sid(kAdmins);
  ASSERT_EQ(user.sidList.AppendCopy(&sid), Status(kStatusOk));
  const uint32_t info = 7;
  ASSERT_EQ(user.sidListInfo.AppendCopy(&info), Status(kStatusOk));

  ZtSSUserGroupsDB db;
  ASSERT_EQ(db.list.AppendCopy(&user), Status(kStatusOk));
  // The same user goes in twice: checking the second element also shows that the three nested
  // lists of the first were read to their exact end.
  ASSERT_EQ(db.list.AppendCopy(&user), Status(kStatusOk));
  const Bytes written = Write(db);
  ZtSSUserGroupsDB back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  ASSERT_EQ(back.list.count(), 2u);
  const ZtSSUserGroup& second = *back.list.GetAt(1);
  EXPECT_EQ(second.userName, user.userName);
  ASSERT_EQ(second.groupsList.count(), 1u);
  EXPECT_EQ(*second.groupsList.GetAt(0), group);
  ASSERT_EQ(second.sidList.count(), 1u);
  EXPECT_EQ(second.sidList.GetAt(0)->length(), sizeof(kAdmins));
  ASSERT_EQ(second.sidListInfo.count(), 1u);
  EXPECT_EQ(*second.sidListInfo.GetAt(0), 7u);
  // Writing the result again compares what the checks above leave out, such as the first element.
  EXPECT_EQ(Write(back), written);
}

}  // namespace
}  // namespace zt
