/*
 * Checks copying, resetting, reading and text output of the journal database connection record,
 * with most attention on what remains of an old password. Params builds a filled record that
 * differs only in its password, and HasPassword compares that one without printing it. The tests
 * overwrite a long password with a short or empty one and then look at the unused part of the
 * string's buffer, where a leftover tail would sit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/journal/journal_database.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;

// Must stay longer than the other passwords used here, or overwriting it would leave no tail to
// look for.
constexpr char16_t kLongSecret[] = u"correct horse battery staple";

// Passwords are compared without printing them: a failure message shows no secret.
bool HasPassword(const TSSJournalDBConnectParams& p, const char16_t* text) {
  return std::u16string(p.Password.c_str()) == text;
}

TSSJournalDBConnectParams Params(const char16_t* password) {
  TSSJournalDBConnectParams p;
  p.IsDB = 1;
  p.Port = 5432;
  EXPECT_EQ(p.Server.Assign(u"db.example"), Status(kStatusOk));
  EXPECT_EQ(p.DBName.Assign(u"journals"), Status(kStatusOk));
  EXPECT_EQ(p.User.Assign(u"auditor"), Status(kStatusOk));
  EXPECT_EQ(p.Password.Assign(password), Status(kStatusOk));
  return p;
}

// Assigning "pw" over the long text would leave most of the old characters after the new
// terminator unless the copy clears them, so the spare bytes are checked as well as the visible
// string.
TEST(JournalDatabase, CopyReplacesEveryMemberAndLeavesNoOldPasswordBehind) {
  struct Case {
    const char* what;
    const char16_t* source_password;
  };
  const Case cases[] = {{"shorter password", u"pw"}, {"empty password", u""}};
  for (const Case& c : cases) {
    TSSJournalDBConnectParams target = Params(kLongSecret);
    target.Port = 1;
    const TSSJournalDBConnectParams source = Params(c.source_password);
    target = source;
    EXPECT_EQ(target.IsDB, 1) << c.what;
    EXPECT_EQ(target.Port, 5432u) << c.what;
    EXPECT_TRUE(target.Server == source.Server) << c.what;
    EXPECT_TRUE(target.DBName == source.DBName) << c.what;
    EXPECT_TRUE(target.User == source.User) << c.what;
    EXPECT_TRUE(HasPassword(target, c.source_password)) << c.what;
    EXPECT_TRUE(test::AllZero(test::SpareBytes(target.Password))) << c.what;
  }

  // Source and target are the same object here: a copy that wiped the old password before reading
  // the source would lose the text.
  TSSJournalDBConnectParams self = Params(kLongSecret);
  const TSSJournalDBConnectParams& same = self;
  self = same;
  EXPECT_TRUE(HasPassword(self, kLongSecret));
  EXPECT_EQ(std::u16string(self.User.c_str()), u"auditor");
}

TEST(JournalDatabase, ResetClearsEveryMemberAndWipesThePassword) {
  TSSJournalDBConnectParams params = Params(kLongSecret);
  ASSERT_EQ(ResetToDefaults(&params), Status(kStatusOk));
  EXPECT_EQ(params.IsDB, 0);
  EXPECT_EQ(params.Port, 0u);
  EXPECT_TRUE(params.Server.empty());
  EXPECT_TRUE(params.DBName.empty());
  EXPECT_TRUE(params.User.empty());
  EXPECT_TRUE(params.Password.empty());
  // The old text is wiped whole, not only its first character.
  const auto* buffer = reinterpret_cast<const uint8_t*>(params.Password.c_str());
  EXPECT_TRUE(test::AllZero(Bytes(buffer, buffer + params.Password.capacity())));

  TSSJournalDBFilling filling{10, 20, 30};
  ASSERT_EQ(ResetToDefaults(&filling), Status(kStatusOk));
  EXPECT_EQ(filling.Size, 0);
  EXPECT_EQ(filling.UnallocatedSpace, 0);
  EXPECT_EQ(filling.MaxSize, 0);
}

TEST(JournalDatabase, PasswordTravelsAsAStringAndAShorterOneReadInLeavesNoTail) {
  const TSSJournalDBConnectParams source = Params(u"pw");
  ZtBinaryArray out;
  ASSERT_EQ(Serialize(source, &out), Status(kStatusOk));
  const Bytes bytes = test::Content(out);
  // The six entries follow the member order, with the password last. Its value starts 8 bytes into
  // the entry, after the length and the key, and holds two UTF-16 characters and a terminator, 6
  // bytes in all.
  const auto entries = test::Entries(bytes, 8);
  ASSERT_EQ(entries.size(), 6u);
  const test::EntryAt& password = entries[5];
  EXPECT_EQ(password.tag, MemberKey("Password", "ZTUString"));
  EXPECT_TRUE(Bytes(bytes.begin() + password.offset + 8,
                    bytes.begin() + password.offset + password.length) ==
              (Bytes{'p', 0, 'w', 0, 0, 0}));

  TSSJournalDBConnectParams target = Params(kLongSecret);
  out.SetCursor(0);
  ASSERT_EQ(Deserialize(&target, &out), Status(kStatusOk));
  EXPECT_TRUE(HasPassword(target, u"pw"));
  EXPECT_TRUE(test::AllZero(test::SpareBytes(target.Password)));
}

// Compares each member with a default record and collects the differences as text. Both the
// password's value and its member name must be absent.
TEST(JournalDatabase, PasswordNeverShowsInTheTextForm) {
  const ZtStructRegBase* type = FindTypeOf<TSSJournalDBConnectParams>();
  ASSERT_NE(type, nullptr);
  const TSSJournalDBConnectParams reference;
  const TSSJournalDBConnectParams params = Params(kLongSecret);
  ZTUString text;
  for (const ZtMemberInfo& m : type->members()) {
    m.DiffMember(&text, &reference, &params, nullptr).Ignore();
  }
  const std::u16string shown(text.c_str());
  // Finding the user name proves that the differences were written; with an empty text the two
  // checks below would pass without showing anything.
  EXPECT_NE(shown.find(u"auditor"), std::u16string::npos);
  EXPECT_EQ(shown.find(u"horse"), std::u16string::npos);
  // Leaving out the first letter matches the name in either case, "Password" or "password".
  EXPECT_EQ(shown.find(u"assword"), std::u16string::npos);
}

}  // namespace
}  // namespace zt
