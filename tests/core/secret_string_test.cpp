#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/secret_string.h"
#include "support/inspect.h"

namespace zt {
namespace {

TEST(SecretString, AShorterTextInPlaceLeavesNoTailOfTheOldOne) {
  ZTUString shorter;
  ASSERT_EQ(shorter.Assign(u"12"), Status(kStatusOk));
  struct Case {
    const char* what;
    Status (*assign)(ZtSecretString&, const ZTUString&);
  };
  const Case cases[] = {
      {"text", [](ZtSecretString& s, const ZTUString& t) { return s.Assign(t.c_str()); }},
      {"text and length",
       [](ZtSecretString& s, const ZTUString& t) { return s.Assign(t.c_str(), t.length()); }},
      {"string", [](ZtSecretString& s, const ZTUString& t) { return s.Assign(&t); }},
  };
  for (const Case& c : cases) {
    ZtSecretString secret;
    ASSERT_EQ(secret.Assign(u"a long secret"), Status(kStatusOk));
    const uint16_t capacity = secret.capacity();
    ASSERT_EQ(c.assign(secret, shorter), Status(kStatusOk)) << c.what;
    EXPECT_EQ(secret.capacity(), capacity) << c.what;  // written in place
    EXPECT_EQ(std::u16string(secret.c_str()), u"12") << c.what;
    EXPECT_TRUE(test::AllZero(test::SpareBytes(secret))) << c.what;
  }
}

TEST(SecretString, EmptyingReleasesTheBufferAndCopiesAreSafe) {
  ZtSecretString secret;
  ASSERT_EQ(secret.Assign(u"pin 0000"), Status(kStatusOk));
  secret.Empty();
  EXPECT_EQ(secret.capacity(), 0u);
  EXPECT_TRUE(secret.empty());

  ASSERT_EQ(secret.Assign(u"pin 1234"), Status(kStatusOk));
  const ZtSecretString& same = secret;
  secret = same;
  ASSERT_EQ(secret.Assign(&secret), Status(kStatusOk));
  EXPECT_EQ(std::u16string(secret.c_str()), u"pin 1234");

  ZtSecretString copy(secret);
  ZtSecretString moved(std::move(copy));
  EXPECT_EQ(std::u16string(moved.c_str()), u"pin 1234");
  EXPECT_EQ(copy.capacity(), 0u);  // a moved-from secret is empty
  moved = ZtSecretString{};
  EXPECT_EQ(moved.capacity(), 0u);
}

TEST(SecretString, WipeBytesZeroesExactlyTheRange) {
  uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  WipeBytes(bytes + 2, 4);
  EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + 8), (std::vector<uint8_t>{1, 2, 0, 0, 0, 0, 7, 8}));
}

}  // namespace
}  // namespace zt
