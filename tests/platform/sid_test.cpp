// SID validity and length in the published binary form, within the bytes available.
#include "zt/platform/sid.h"

#include <gtest/gtest.h>

#include <vector>

namespace zt::platform {

using internal::GetLengthSid;
using internal::IsValidSid;

namespace {

TEST(PlatformSid, ValidityAndLengthWithinTheAvailableBytes) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::size_t available;
    bool valid;
    uint32_t length;
  };
  // Revision 1, one sub-authority, the authority 5 in bytes 2 to 7, then the sub-authority 18 low
  // byte first: 8 + 4 * 1 = 12 bytes.
  const std::vector<uint8_t> system = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};
  std::vector<uint8_t> fifteen(kSidMaxLength, 0);
  fifteen[0] = 1;
  fifteen[1] = 15;
  // All 8 + 4 * 16 = 72 bytes are present, so the refusal comes from the count of sixteen and not
  // from a shortage.
  std::vector<uint8_t> sixteen(8 + 4 * 16, 0);
  sixteen[0] = 1;
  sixteen[1] = 16;
  const std::vector<uint8_t> no_sub_authority = {1, 0, 0, 0, 0, 0, 0, 5};
  std::vector<uint8_t> revision0 = system;
  revision0[0] = 0;
  const Case cases[] = {
      {"S-1-5-18", system, 12, true, 12},
      {"S-1-5-18 with bytes after it", system, 40, true, 12},
      {"S-1-5-18 one byte short", system, 11, false, 12},
      {"header only", system, 8, false, 12},
      {"two bytes", system, 2, false, 12},
      {"one byte", system, 1, false, 0},
      {"S-1-5", no_sub_authority, 8, true, 8},
      {"fifteen sub-authorities", fifteen, kSidMaxLength, true, 68},
      {"sixteen sub-authorities", sixteen, sixteen.size(), false, 72},
      {"revision 0", revision0, 12, false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(IsValidSid(c.bytes.data(), c.available), c.valid);
    // The length follows the count byte even when the SID is invalid: 11 available bytes still
    // give 12, while a single byte ends before the count and gives 0.
    EXPECT_EQ(GetLengthSid(c.bytes.data(), c.available), c.length);
  }
  EXPECT_FALSE(IsValidSid(nullptr, 100));
  EXPECT_EQ(GetLengthSid(nullptr, 100), 0u);
}

}  // namespace
}  // namespace zt::platform
