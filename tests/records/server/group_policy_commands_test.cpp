// Group-policy commands: the firewall settings of the groups and the driver.
#include <gtest/gtest.h>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/driver/simulated_driver.h"
#include "zt/records/server/group_policy_commands.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Member;
using test::Read;
using test::Stream;
using test::U32;

// Without its settings the command takes the constructor's, asking the driver nothing; settings
// present without their filtration setup take that member's own default, fetched from the
// driver once.
TEST(FirewallGroupsPolicy, OnlyAMissingFiltrationSetupAsksTheDriver) {
  SimulatedDriver driver;
  SS_CMD_SET_FW_GROUPS_POLICY command;
  command.m_Policy.m_bIsZtFwOn = 0;
  driver.ClearCalls();
  ASSERT_EQ(Read(Stream<SS_CMD_SET_FW_GROUPS_POLICY>({}), command), Status(kStatusOk));
  EXPECT_EQ(command.m_Policy.m_bIsZtFwOn, ZTFW_GlobalSettings{}.m_bIsZtFwOn);
  EXPECT_EQ(driver.opens(), 0u);
  EXPECT_TRUE(driver.Calls().empty());

  ASSERT_EQ(Read(Stream<SS_CMD_SET_FW_GROUPS_POLICY>(Member("m_Policy", "ZTFW_GlobalSettings",
                                                            Member("m_bIsZtFwOn", "BOOL", U32(0)))),
                 command),
            Status(kStatusOk));
  EXPECT_EQ(command.m_Policy.m_bIsZtFwOn, 0);
  EXPECT_EQ(driver.Requests(NameHash("CTL_FW_GET_FILTRATION_SETUP")), 1u);
  EXPECT_EQ(driver.Calls().size(), 1u);
}

}  // namespace
}  // namespace zt
