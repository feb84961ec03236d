#include <gtest/gtest.h>

#include <cstring>

#include "support/bytes.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::U32;

// Reads a record of `type` whose struct record holds no member, as a peer that lacks them
// would send it.
template <class R>
R ReadEmpty(const char* type) {
  R out;
  std::memset(static_cast<void*>(&out), 0, sizeof out);  // not the constructor's values
  EXPECT_EQ(test::Read(test::EmptyRecord(type), &out, type), Status(kStatusOk));
  return out;
}

TEST(ServiceMessages, MissingMembersTakeTheirStatedDefaults) {
  EXPECT_EQ(ReadEmpty<CTL_SET_USERLOGIN_ATTEMPT>("CTL_SET_USERLOGIN_ATTEMPT").m_bLoginAttempt, 1);
  EXPECT_EQ(CTL_SET_USERLOGIN_ATTEMPT{}.m_bLoginAttempt, 1);
  EXPECT_EQ(ReadEmpty<CTL_FW_SET_VCENTER_ROLE>("CTL_FW_SET_VCENTER_ROLE").vCenterRole, 0);

  CTL_FW_ADD_LOG_EVENT_POLICE_JOURNAL entry;
  entry.action = TZtChangePolicyJrnEvent(1);
  ASSERT_EQ(test::Read(test::EmptyRecord("CTL_FW_ADD_LOG_EVENT_POLICE_JOURNAL"), &entry,
                       "CTL_FW_ADD_LOG_EVENT_POLICE_JOURNAL"),
            Status(kStatusOk));
  EXPECT_EQ(entry.action, 0xC4u);
  EXPECT_EQ(CTL_FW_ADD_LOG_EVENT_POLICE_JOURNAL{}.action, 0xC4u);
}

TEST(ServiceMessages, AResetStoreRequestHasKindZeroAndAnEmptyBlob) {
  CTL_SET_ZT_SERIALIZED_DATA set;
  ASSERT_EQ(set.m_path.Assign(u"name"), Status(kStatusOk));
  set.m_type = kSettingsIpsPolicy;
  ASSERT_EQ(set.m_BinaryData.AssignBytes("abc", 3), Status(kStatusOk));
  ASSERT_EQ(ResetToDefaults(&set), Status(kStatusOk));
  EXPECT_TRUE(set.m_path.empty());
  EXPECT_EQ(set.m_type, kSettingsUnset);
  EXPECT_EQ(set.m_BinaryData.size(), 0u);

  // The empty blob travels as a zero count: the last member entry is {12, key, 0}.
  ZtBinaryArray out;
  ASSERT_EQ(Serialize(set, &out), Status(kStatusOk));
  const Bytes written = test::Content(out);
  ASSERT_GE(written.size(), 12u);
  EXPECT_EQ(Bytes(written.end() - 12, written.end()),
            U32(12) + U32(MemberKey("m_BinaryData", "ZtBinaryArray")) + U32(0));
}

}  // namespace
}  // namespace zt
