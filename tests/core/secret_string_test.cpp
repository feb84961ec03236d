#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "support/heap_probe.h"
#include "zt/core/secret_string.h"

namespace zt {
namespace {

// A secret has no text form: neither the string's UTF-8 forms nor a conversion to the string
// that has them reach it.
template <typename T>
concept HasUtf8Form = requires(const T& text) {
  text.ToUtf8();
}
|| requires(const T& text, std::string* out) { text.ToUtf8(out); };
static_assert(HasUtf8Form<ZTUString>);
static_assert(!HasUtf8Form<ZtSecretString>);
static_assert(!std::is_convertible_v<const ZtSecretString&, const ZTUString&>);

class SecretString : public ::testing::Test {
 protected:
  // Whether some released block still holds the UTF-16 bytes of `text`.
  bool Released(std::u16string_view text) const {
    const auto* p = reinterpret_cast<const uint8_t*>(text.data());
    const std::vector<uint8_t> needle(p, p + text.size() * 2);
    for (const auto& block : heap_.released()) {
      if (std::search(block.begin(), block.end(), needle.begin(), needle.end()) != block.end()) {
        return true;
      }
    }
    return false;
  }
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

TEST_F(SecretString, ReplacementsTakeFreshBuffersAndWipeTheOldOnes) {
  {
    ZtSecretString secret;
    ASSERT_EQ(secret.Assign(u"correct horse", 26), Status(kStatusOk));
    ASSERT_EQ(secret.Assign(u"ab", 4), Status(kStatusOk));
    EXPECT_EQ(secret.capacity(), 6u);  // not the old buffer with the old tail behind the text
    EXPECT_TRUE(std::u16string_view(secret.c_str()) == u"ab");

    ZtSecretString copy(secret);
    copy = secret;
    ZtSecretString& same = copy;
    copy = same;
    copy = std::move(same);
    EXPECT_TRUE(std::u16string_view(copy.c_str()) == u"ab");

    // A text taken from the secret's own buffer is copied before that buffer goes.
    ASSERT_EQ(copy.Assign(copy.c_str() + 1, 2), Status(kStatusOk));
    EXPECT_TRUE(std::u16string_view(copy.c_str()) == u"b");

    ZtSecretString moved(std::move(copy));
    EXPECT_TRUE(std::u16string_view(moved.c_str()) == u"b");
    moved.Clear();
    EXPECT_EQ(moved.capacity(), 0u);

    // A failed assignment leaves the secret empty.
    EXPECT_EQ(secret.Assign(u"odd", 3).code(), kStatusInvalidParameter);
    EXPECT_TRUE(secret.empty());
  }
  EXPECT_FALSE(Released(u"horse"));
  EXPECT_FALSE(Released(u"ab"));
}

}  // namespace
}  // namespace zt
