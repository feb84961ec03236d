/*
 * Covers logon and password records: how they copy, what they leave in memory and what absent
 * members turn into. Registration builds the filled record that the copy, failure and reset tests
 * start from. The password tests look at raw buffers as well as values, because equal strings
 * would not reveal old characters behind the text. The last tests separate a nested record that is
 * missing from one that is present but incomplete, and let an unlisted action number through.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/control/logon.h"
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
using test::Utf16z;
using test::WideField;
using test::Write;

// Copies two bytes at a time with memcpy, so no store relies on the alignment of the field. It
// adds no terminator: a field filled to its full size ends without a zero.
void FillChars(void* field, size_t chars, char16_t c) {
  for (size_t i = 0; i < chars; ++i) std::memcpy(static_cast<char16_t*>(field) + i, &c, 2);
}

TEST(UserAuthInfo, CopyTakesEveryCharacterAndBoundsTheCarrierType) {
  TZtUserAuthInfo source;
  source.forced = 1;
  FillChars(source.ssName, 64, u's');
  FillChars(source.name, 32, u'n');
  FillChars(source.domain, 64, u'd');
  FillChars(source.pwd, 32, u'p');
  source.pwd[3] = 0;  // characters after a terminator are copied too
  FillChars(source.localName, 64, u'l');
  FillChars(source.hwID.hwid.theCarrierType, 32, u'c');
  source.hwID.hwid.dwHwIdLen = 16;

  TZtUserAuthInfo copy;
  copy = source;
  EXPECT_EQ(copy.forced, 1);
  EXPECT_TRUE(WideField(copy.ssName) == WideField(source.ssName));
  EXPECT_TRUE(WideField(copy.name) == WideField(source.name));
  EXPECT_TRUE(WideField(copy.domain) == WideField(source.domain));
  // Compares raw bytes because index 3 holds a zero: the 28 characters at indexes 4 to 31 behind
  // it have to match too.
  EXPECT_TRUE(std::memcmp(copy.pwd, source.pwd, sizeof(copy.pwd)) == 0);
  EXPECT_TRUE(WideField(copy.localName) == WideField(source.localName));
  // 32 carrier characters become 31 and a zero.
  EXPECT_TRUE(WideField(copy.hwID.hwid.theCarrierType) == std::u16string(31, u'c') + u'\0');
  // The braces make a temporary DWORD, so the macro binds its reference to that and not to the
  // record's member.
  EXPECT_EQ(DWORD{copy.hwID.hwid.dwHwIdLen}, 16u);

  const TZtUserAuthInfo constructed(source);
  // The copy constructor must give the same result as assignment, the bounded carrier type
  // included; comparing the whole record covers each member.
  EXPECT_TRUE(std::memcmp(&constructed, &copy, sizeof(copy)) == 0);
  // Going through a reference avoids the warning that some compilers give for a plain `copy =
  // copy`.
  const TZtUserAuthInfo& same = copy;
  copy = same;  // self-assignment keeps everything
  EXPECT_TRUE(std::memcmp(&constructed, &copy, sizeof(copy)) == 0);
}

TEST(UserAuthInfo, PasswordIsWipedWhenReleased) {
  // The record is built in a local buffer so that its bytes can still be read after the destructor
  // has run.
  alignas(TZtUserAuthInfo) unsigned char storage[sizeof(TZtUserAuthInfo)];
  auto* info = new (storage) TZtUserAuthInfo;
  FillChars(info->pwd, 32, u'p');
  FillChars(info->name, 32, u'n');
  info->~TZtUserAuthInfo();
  const unsigned char* pwd = storage + offsetof(TZtUserAuthInfo, pwd);
  // 64 bytes are the 32 characters of two bytes each that were filled above. Only pwd is looked
  // at; the test makes no statement about name.
  EXPECT_TRUE(std::all_of(pwd, pwd + 64, [](unsigned char b) { return b == 0; }));
}

TZtRegisterUser Registration() {
  TZtRegisterUser user;
  FillChars(user.hwID.hwid.theCarrierType, 32, u'c');
  user.hwID.hwid.dwHwIdLen = 8;
  // EXPECT is used because an ASSERT macro returns without a value and cannot stand in a function
  // that returns a record.
  EXPECT_EQ(user.name.Assign(u"user"), Status(kStatusOk));
  EXPECT_EQ(user.domainName.Assign(u"DOMAIN"), Status(kStatusOk));
  EXPECT_EQ(user.computerName.Assign(u"PC-1"), Status(kStatusOk));
  EXPECT_EQ(user.userPW.Assign(u"pw"), Status(kStatusOk));
  user.session.LowPart = 0x3E7;
  user.logonType = 2;
  user.winlogonStatus = -1073741715;  // negative statuses keep their sign
  user.flg.liveIdUser = 1;
  user.changePsw = 1;
  return user;
}

TEST(RegisterUser, CopyBoundsTheCarrierTypeToThirtyOneCharacters) {
  const TZtRegisterUser source = Registration();
  TZtRegisterUser copy;
  ASSERT_EQ(copy.CopyFrom(source), Status(kStatusOk));
  EXPECT_TRUE(WideField(copy.hwID.hwid.theCarrierType) == std::u16string(31, u'c') + u'\0');
  EXPECT_EQ(DWORD{copy.hwID.hwid.dwHwIdLen}, 8u);
  EXPECT_EQ(copy.computerName, source.computerName);
  // EXPECT_TRUE reports only the expression, while EXPECT_EQ would also print its operands, here
  // passwords.
  EXPECT_TRUE(copy.userPW == source.userPW);
  EXPECT_EQ(copy.session.LowPart, 0x3E7u);
  EXPECT_EQ(copy.winlogonStatus, -1073741715);
  EXPECT_EQ(copy.flg.liveIdUser, 1);
  EXPECT_EQ(copy.changePsw, 1);

  TZtRegisterUser back;
  ASSERT_EQ(Read(Write(copy), back), Status(kStatusOk));
  EXPECT_EQ(back.winlogonStatus, -1073741715);
  // Comparing whole streams covers the members that are not checked by name.
  EXPECT_EQ(Write(back), Write(copy));
}

TEST(RegisterUser, FailedStringIsReportedAndTheCopyGoesOn) {
  const TZtRegisterUser source = Registration();
  TZtRegisterUser target;
  // Created after both records, so the requests made for the source are not counted: within
  // CopyFrom, name is request 1 and domainName request 2.
  test::HeapProbe heap;
  heap.FailRequest(2);  // domainName
  // The failure must still be returned although computerName and userPW, copied later, succeed.
  EXPECT_EQ(target.CopyFrom(source), Status(kStatusNoMemory));
  EXPECT_EQ(target.name, source.name);
  EXPECT_TRUE(target.domainName.empty());
  EXPECT_EQ(target.computerName, source.computerName);
  EXPECT_TRUE(target.userPW == source.userPW);
  EXPECT_EQ(target.changePsw, 1);
}

TEST(LogonUser, MissingRegistrationIsValueConstructed) {
  static const uint8_t kSystem[] = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};  // S-1-5-18
  CTL_LOGON_USER logon;
  logon.registerUser = Registration();
  const TZtSID sid(kSystem);
  ASSERT_EQ(logon.sidList.AppendCopy(&sid), Status(kStatusOk));
  // Cutting one entry out of a complete stream gives a body that has sidList but no registerUser.
  const Bytes sids = test::EntryOf(Write(logon), MemberKey("sidList", "ZtListZtNew<TZtSID>"));
  ASSERT_FALSE(sids.empty());

  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "stream without registerUser");
    CTL_LOGON_USER target;
    target.registerUser = Registration();
    ASSERT_EQ(ResetOrRead(target, reset, sids), Status(kStatusOk));
    const TZtRegisterUser& user = target.registerUser;
    EXPECT_TRUE(user.name.empty() && user.domainName.empty() && user.computerName.empty() &&
                user.userPW.empty());
    // 31 characters take 62 bytes, which leaves 32 for the identifier in front of them: 94 in all.
    EXPECT_TRUE(test::IsZero(&user.hwID, 94));  // identifier and 31 carrier characters
    EXPECT_EQ(DWORD{user.hwID.hwid.dwHwIdLen}, 0u);
    EXPECT_EQ(user.session.LowPart, 0u);
    EXPECT_EQ(user.winlogonStatus, 0);
    EXPECT_EQ(user.flg.liveIdUser, 0);
    EXPECT_EQ(user.changePsw, 0);
    // The stream does carry the one SID appended above, so the list is filled by the read while
    // registerUser beside it goes back to empty.
    EXPECT_EQ(target.sidList.count(), reset ? 0u : 1u);
  }
}

TEST(CheckPassword, PasswordsTravelAsStringsWithoutATextForm) {
  CTL_CHECK_PASSWORD check;
  ASSERT_EQ(check.newPassword.Assign(u"n3w"), Status(kStatusOk));
  ASSERT_EQ(check.oldPassword.Assign(u"0ld"), Status(kStatusOk));
  const Bytes written = Write(check);
  // The keys are built with the plain type name ZTUString, so on the wire a password entry looks
  // like that of an ordinary string, with newPassword first.
  EXPECT_TRUE(written == Stream<CTL_CHECK_PASSWORD>(
                             Entry(MemberKey("newPassword", "ZTUString"), Utf16z(u"n3w")) +
                             Entry(MemberKey("oldPassword", "ZTUString"), Utf16z(u"0ld"))));

  CTL_CHECK_PASSWORD back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  EXPECT_TRUE(back.newPassword == check.newPassword);
  EXPECT_TRUE(back.oldPassword == check.oldPassword);

  // The text form of a difference leaves the passwords out.
  const ZtStructRegBase* type = FindTypeOf<CTL_CHECK_PASSWORD>();
  ASSERT_NE(type, nullptr);
  const CTL_CHECK_PASSWORD empty;
  // Walks the registered members, so one added to the record later is checked as well.
  for (const ZtMemberInfo& m : type->members()) {
    ZTUString text;
    // Leaving the difference out is not an error: the call returns kStatusOk and just adds no
    // text.
    EXPECT_EQ(m.DiffMember(&text, &empty, &check, nullptr), Status(kStatusOk));
    EXPECT_TRUE(text.empty()) << m.name();
  }
}

// Whether the whole buffer of a string holds its text and then only zeros.
template <class S>
bool NothingBeyondTheText(const S& s) {
  const char16_t* p = s.c_str();
  // The index counts characters while capacity() counts bytes, two for each character, hence the
  // division.
  for (uint32_t i = s.size(); i < s.capacity() / 2u; ++i) {
    if (p[i] != 0) return false;
  }
  return true;
}

TEST(CheckPassword, ReadingResettingOrCopyingLeavesNothingOfTheOldPassword) {
  CTL_CHECK_PASSWORD shorter;
  ASSERT_EQ(shorter.newPassword.Assign(u"x"), Status(kStatusOk));
  const Bytes stream = Write(shorter);
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing; what they need comes
    // in as arguments.
    Status (*run)(CTL_CHECK_PASSWORD& check, const CTL_CHECK_PASSWORD& shorter,
                  const Bytes& stream);
    // Length expected for newPassword afterwards, in bytes: the single character x gives 2, an
    // emptied string 0.
    uint32_t length;
  };
  const Case cases[] = {
      {"read",
       [](CTL_CHECK_PASSWORD& c, const CTL_CHECK_PASSWORD&, const Bytes& b) { return Read(b, c); },
       2},
      {"reset",
       [](CTL_CHECK_PASSWORD& c, const CTL_CHECK_PASSWORD&, const Bytes&) { return Reset(c); }, 0},
      {"copy",
       [](CTL_CHECK_PASSWORD& c, const CTL_CHECK_PASSWORD& s, const Bytes&) {
         c = s;
         return Status(kStatusOk);
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTL_CHECK_PASSWORD check;
    // The old values are much longer than the new one, so characters left behind would lie beyond
    // the new text.
    ASSERT_EQ(check.newPassword.Assign(u"a-rather-long-password"), Status(kStatusOk));
    ASSERT_EQ(check.oldPassword.Assign(u"another-long-password"), Status(kStatusOk));
    ASSERT_EQ(c.run(check, shorter, stream), Status(kStatusOk));
    EXPECT_EQ(check.newPassword.length(), c.length);
    EXPECT_TRUE(NothingBeyondTheText(check.newPassword));
    // `shorter` never had an oldPassword, so reading its stream or copying it empties this member
    // just as a reset does.
    EXPECT_TRUE(check.oldPassword.empty());
    EXPECT_TRUE(NothingBeyondTheText(check.oldPassword));
  }
}

TEST(LogonParams, MissingPolicyIsClearedWhileAnIncompleteOneTakesThePolicyDefaults) {
  // An entry within an entry: the policy record is present but carries lockTimeout alone.
  const Bytes policy = Entry(MemberKey("logonPlc", "TZtLogonPolicy"),
                             Entry(MemberKey("lockTimeout", "DWORD"), test::U32(30)));
  struct Case {
    const char* what;
    bool reset;
    Bytes entries;
    uint32_t lock_timeout, max_error_count, use_last_name;
  };
  // Without a policy record the members become 0. With one, lockTimeout is the 30 from the stream,
  // and the absent members take their registered values, 5 and 1.
  const Case cases[] = {
      {"reset", true, {}, 0, 0, 0},
      {"no policy in the stream", false, {}, 0, 0, 0},
      {"policy with only lockTimeout", false, policy, 30, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TZtLogonParams params;
    // 9 differs from both expected values, 0 and 5, so a leftover shows in each case.
    params.logonPlc.maxErrorCount = 9;
    params.lastUser.accId.name[0] = u'U';
    ASSERT_EQ(ResetOrRead(params, c.reset, c.entries), Status(kStatusOk));
    EXPECT_EQ(DWORD{params.logonPlc.lockTimeout}, c.lock_timeout);
    EXPECT_EQ(DWORD{params.logonPlc.maxErrorCount}, c.max_error_count);
    EXPECT_EQ(params.logonPlc.useLastName, c.use_last_name);
    // None of the streams carries lastUser, so the name set above must be gone in each case.
    EXPECT_TRUE(test::WideText(params.lastUser.accId.name).empty());
  }
}

TEST(TerminalLogonProtect, MissingEntryIsEmptyAndAnUnknownActionTravels) {
  CTL_TERMINAL_LOGON_PROTECT protect;
  ASSERT_EQ(protect.entry.computerName.Assign(u"ws-17"), Status(kStatusOk));
  protect.entry.result = -1073741823;
  ASSERT_EQ(Read(Stream<CTL_TERMINAL_LOGON_PROTECT>(
                     Entry(MemberKey("action", "CtlTlpAction"), test::U32(0xBADC0DE))),
                 protect),
            Status(kStatusOk));
  // The number is kept as read: a value such as 0xBADC0DE neither fails the read nor is replaced
  // by another action.
  EXPECT_EQ(static_cast<uint32_t>(protect.action), 0xBADC0DEu);
  EXPECT_TRUE(protect.entry.computerName.empty());
  EXPECT_EQ(protect.entry.result, 0);
}

}  // namespace
}  // namespace zt
