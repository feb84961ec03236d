/*
 * Checks how an account's password is copied, read, shown and wiped, then the defaults of the
 * password policy and of computer names. Accounts are filled from small Spec rows, run through
 * CopyFrom, a list copy, a reset or a stream, and then compared member by member. The rule behind
 * the copy tests is that a password moves only when the source's pwdValid flag is set, whereas a
 * read takes the password in the stream whatever the flag says. Heap probes supply refused
 * allocations and search memory for leftover password text.
 */
#include "zt/records/policy/accounts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/heap_probe.h"
#include "support/value_probes.h"
#include "zt/zt.h"

namespace zt {
namespace {

// Passwords are checked through these helpers so that no failure message shows one.
template <class S>
bool Holds(const S& s, const char16_t* text) {
  // The string is built from size() code units rather than up to the first zero, so a wrong length
  // fails even when the visible text agrees.
  return std::u16string(s.c_str(), s.size()) == std::u16string(text);
}

// The old password has 14 characters and the new one 3, so writing the new over the old in place
// would leave a tail to look for.
constexpr char16_t kOld[] = u"old-password-0";
constexpr char16_t kNew[] = u"n3w";

struct Spec {
  const char16_t* name;
  const char16_t* pwd;  // null: no buffer
  bool pwdValid;
  uint8_t bIsDelta;
};

// Returns void because the ASSERT macros need it. A failed ASSERT leaves only this function, and
// the calling test carries on.
void Fill(ZtAccountItm& a, const Spec& spec) {
  ASSERT_EQ(a.name.Assign(spec.name), Status(kStatusOk));
  // A null pwd leaves the string without a buffer, which differs from assigning an empty text.
  if (spec.pwd != nullptr) {
    ASSERT_EQ(a.pwd.Assign(spec.pwd), Status(kStatusOk));
  }
  a.flag.pwdValid = spec.pwdValid ? 1 : 0;
  a.flag.bIsDelta = spec.bIsDelta;
  // The same value goes into two separate members, the one inside flag and the account's own.
  // CopyFrom treats them differently.
  a.bIsDelta = spec.bIsDelta;
}

TEST(Account, CopyCarriesThePasswordOnlyWhenTheSourceHoldsOne) {
  struct Case {
    const char* what;
    Spec source;
    Spec target;
    bool want_valid;
    const char16_t* want_pwd;
  };
  // In every row bIsDelta differs between source and target. In the first it is 0 against 1, so
  // after the copy the target's own member must still be 1 while the one in its flags has become
  // 0.
  const Case cases[] = {
      {"no valid password: the target's own is wiped",
       {u"src", kNew, false, 0},
       {u"dst", kOld, true, 1},
       false,
       u""},
      {"valid password carried", {u"src", kNew, true, 1}, {u"dst", kOld, false, 0}, true, kNew},
      {"valid password into a target without one",
       {u"src", kOld, true, 0},
       {u"dst", nullptr, false, 1},
       true,
       kOld},
      {"valid empty password", {u"src", u"", true, 1}, {u"dst", kOld, true, 0}, true, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZtAccountItm source;
    Fill(source, c.source);
    // Members outside the Spec get values of their own here, so that one left out of the copy
    // shows as a difference.
    source.flag.locked = 1;
    source.mandatLevel = 3;
    source.hwid.hwid.dwHwIdLen = 8;
    source.ztSchedule.m_ztSchedule[6] = 0xFF;
    source.accValidity.endTimeIsUsed = 1;
    source.accountType = static_cast<ZtAccountType>(2);
    const uint32_t mark = 77;
    ASSERT_EQ(source.mandatMarks.marks.AppendCopy(&mark), Status(kStatusOk));
    ZtAccountItm target;
    Fill(target, c.target);

    ASSERT_EQ(target.CopyFrom(&source), Status(kStatusOk));
    EXPECT_EQ(target.flag.pwdValid, c.want_valid ? 1 : 0);
    EXPECT_TRUE(Holds(target.pwd, c.want_pwd));
    // An empty string alone would not prove the wipe, so the buffer behind it is checked for zeros
    // as well.
    if (!c.want_valid) {
      EXPECT_TRUE(test::BufferAllZero(target.pwd));
    }
    EXPECT_EQ(target.bIsDelta, c.target.bIsDelta);       // never written
    EXPECT_EQ(target.flag.bIsDelta, c.source.bIsDelta);  // copied with the flags
    EXPECT_EQ(target.flag.locked, 1);
    EXPECT_TRUE(Holds(target.name, c.source.name));
    EXPECT_EQ(target.mandatLevel, 3u);
    EXPECT_EQ(target.hwid.hwid.dwHwIdLen, 8u);
    EXPECT_EQ(target.ztSchedule.m_ztSchedule[6], 0xFFu);
    EXPECT_EQ(target.accValidity.endTimeIsUsed, 1);
    EXPECT_EQ(target.accountType, static_cast<ZtAccountType>(2));
    ASSERT_EQ(target.mandatMarks.marks.count(), 1u);
    EXPECT_EQ(*target.mandatMarks.marks.GetAt(0), 77u);
  }

  // A list copy goes through the same rule, account by account.
  ZtListZtNew<ZtAccountItm> accounts;
  const Spec three[] = {{u"a", u"pa", true, 0}, {u"b", u"pb", false, 0}, {u"c", u"pc", true, 0}};
  for (const Spec& spec : three) {
    ZtAccountItm* a = New<ZtAccountItm>();
    ASSERT_NE(a, nullptr);
    Fill(*a, spec);
    ASSERT_EQ(accounts.Append(a), Status(kStatusOk));
  }
  ZtListZtNew<ZtAccountItm> copy;
  ASSERT_EQ(copy.CopyFrom(accounts), Status(kStatusOk));
  ASSERT_EQ(copy.count(), 3u);
  EXPECT_TRUE(Holds(copy.GetAt(0)->pwd, u"pa"));
  // The second account has a password but no valid flag, so its copy arrives with the name and an
  // empty password.
  EXPECT_TRUE(Holds(copy.GetAt(1)->pwd, u""));
  EXPECT_EQ(copy.GetAt(1)->flag.pwdValid, 0);
  EXPECT_TRUE(Holds(copy.GetAt(1)->name, u"b"));
  EXPECT_TRUE(Holds(copy.GetAt(2)->pwd, u"pc"));
}

TEST(Account, CopyFromNullSelfAndOutOfMemory) {
  ZtAccountItm target;
  Fill(target, {u"dst", kOld, true, 1});
  target.mandatLevel = 9;
  // A null source is refused before anything is changed, so the target keeps its password.
  EXPECT_EQ(target.CopyFrom(nullptr), Status(kStatusInvalidParameter));
  EXPECT_TRUE(Holds(target.pwd, kOld));

  // Copying an account onto itself keeps its password.
  EXPECT_EQ(target.CopyFrom(&target), Status(kStatusOk));
  const ZtAccountItm& same = target;
  // Goes through operator= instead of CopyFrom, so both ways of copying an account onto itself are
  // covered.
  target = same;
  EXPECT_TRUE(Holds(target.pwd, kOld));
  EXPECT_EQ(target.flag.pwdValid, 1);

  // The name cannot be copied: the status comes back, the members after it are untouched.
  ZtAccountItm source;
  Fill(source, {u"a-longer-name", kNew, true, 0});
  ASSERT_EQ(source.domain.Assign(u"a-longer-domain"), Status(kStatusOk));
  source.mandatLevel = 1;
  test::HeapProbe heap;
  // The domain is copied first and uses up request 1; request 2 is the one for the name. The
  // domain therefore already has its new text when the copy stops, while pwd and mandatLevel keep
  // the target's values.
  heap.FailRequest(2);
  EXPECT_EQ(target.CopyFrom(&source), Status(kStatusNoMemory));
  EXPECT_TRUE(Holds(target.domain, u"a-longer-domain"));
  EXPECT_EQ(target.name.capacity(), 0u);  // the failed string is left empty
  EXPECT_TRUE(Holds(target.pwd, kOld));
  EXPECT_EQ(target.mandatLevel, 9u);
}

// Finds a member's registration by type name and member name, so a test can call DiffMember for
// that one member.
const ZtMemberInfo& Member(const char* type, const char* name) {
  const ZtStructRegBase* t = Registry().FindType(NameHash(type));
  EXPECT_NE(t, nullptr);
  for (const ZtMemberInfo& m : t->members()) {
    if (std::strcmp(m.name(), name) == 0) return m;
  }
  // The function has to return a reference, so a missing name is recorded as a failure and the
  // first member is returned in its place.
  ADD_FAILURE() << "no member " << name;
  return t->members().front();
}

TEST(Account, PasswordStaysOutOfTextAndIsWipedWhenResetOrReleased) {
  // Declared outside the inner block so that it outlives both accounts and can still search the
  // heap after they are destroyed.
  test::HeapProbe heap;
  {
    ZtAccountItm reference;
    ZtAccountItm account;
    Fill(account, {u"user", kOld, true, 0});

    // The text form shows the name but never the password.
    ZTUString text;
    // The two accounts do differ in pwd, since the reference has none, yet nothing is added to the
    // text.
    ASSERT_EQ(Member("ZtAccountItm", "pwd").DiffMember(&text, &reference, &account, nullptr),
              Status(kStatusOk));
    EXPECT_EQ(text.size(), 0u);
    ASSERT_EQ(Member("ZtAccountItm", "name").DiffMember(&text, &reference, &account, nullptr),
              Status(kStatusOk));
    EXPECT_NE(text.size(), 0u);

    // Reset: the old text goes with its buffer.
    ASSERT_EQ(ResetToDefaults(&account), Status(kStatusOk));
    // A capacity of 0 shows that the buffer itself is gone, not merely that the string was cut to
    // nothing.
    EXPECT_EQ(account.pwd.length(), 0u);
    EXPECT_EQ(account.pwd.capacity(), 0u);

    // Assigned after the reset, so the search at the end is about the password the account still
    // held when it was destroyed.
    ASSERT_EQ(account.pwd.Assign(kNew), Status(kStatusOk));
  }
  // No block holds the password's code units.
  EXPECT_FALSE(heap.AnyBlockHolds(kNew));
}

TEST(Account, ReadTakesThePasswordWhateverTheFlagSays) {
  ZtAccountItm source;
  Fill(source, {u"user", kNew, false, 1});
  const uint32_t mark = 5;
  ASSERT_EQ(source.mandatMarks.marks.AppendCopy(&mark), Status(kStatusOk));
  ZtBinaryArray out;
  ASSERT_EQ(Serialize(source, &out), Status(kStatusOk));
  out.SetCursor(0);
  ZtAccountItm back;
  // The target starts with the longer password, so the shorter one from the stream has to replace
  // it.
  ASSERT_EQ(back.pwd.Assign(kOld), Status(kStatusOk));
  ASSERT_EQ(Deserialize(&back, &out), Status(kStatusOk));
  EXPECT_TRUE(Holds(back.pwd, kNew));
  // The shorter new password leaves nothing of the old one behind its terminator.
  const auto* bytes = reinterpret_cast<const uint8_t*>(back.pwd.c_str());
  bool tail_zero = true;
  // length() and capacity() count bytes here, while size() counts code units: the new password has
  // size 3 and length 6, so the scan starts at byte 6, its terminator.
  for (uint32_t i = back.pwd.length(); i < back.pwd.capacity(); ++i) tail_zero &= bytes[i] == 0;
  EXPECT_TRUE(tail_zero);
  EXPECT_EQ(back.flag.pwdValid, 0);
  // Unlike CopyFrom, a read does write the account's own bIsDelta.
  EXPECT_EQ(back.bIsDelta, 1);
  ASSERT_EQ(back.mandatMarks.marks.count(), 1u);
  EXPECT_EQ(*back.mandatMarks.marks.GetAt(0), 5u);
}

TEST(PasswordsPolicy, ValueConstructedZeroResetMinimumLengthSix) {
  const TZtPasswordsPolicy constructed{};
  const uint8_t zeros[sizeof(TZtPasswordsPolicy)] = {};
  EXPECT_EQ(std::memcmp(&constructed, zeros, sizeof(zeros)), 0);

  TZtPasswordsPolicy reset;
  // Every byte is made non-zero first, so the comparison below fails for any byte the reset does
  // not write.
  std::memset(static_cast<void*>(&reset), 0x5A, sizeof(reset));
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  // The first byte is 6 and the rest of the array is filled with zeros.
  uint8_t want[sizeof(TZtPasswordsPolicy)] = {6};
  EXPECT_EQ(std::memcmp(&reset, want, sizeof(want)), 0);
}

TEST(CompNames, ConstructedNamesHoldABuffer) {
  const ZtCompNames names;
  EXPECT_EQ(names.name.length(), 0u);
  // Capacity is in bytes, so 2 is room for the terminating zero of an empty UTF-16 string.
  EXPECT_EQ(names.name.capacity(), 2u);
  EXPECT_EQ(names.fullName.capacity(), 2u);
  EXPECT_EQ(names.ipList.count(), 0u);
  EXPECT_EQ(names.ipList.growStep(), 20u);
  EXPECT_EQ(names.priority, CompNameType{});
}

}  // namespace
}  // namespace zt
