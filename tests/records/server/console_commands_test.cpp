// Relayed driver requests: carried as bytes, never sent from here.
#include <gtest/gtest.h>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/driver/simulated_driver.h"
#include "zt/records/server/console_commands.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::operator+;
using test::Member;
using test::Read;
using test::Stream;
using test::U32;
using test::Write;

// Works for a command type that has the members ioctlCode, driverData and cbOut, so both relayed
// requests are held to the same byte layout.
template <class Command>
void ExpectCarriedOnly(const char* name) {
  SCOPED_TRACE(name);
  // The simulated driver lives through the whole function, so its counters cover construction,
  // writing and both reads.
  SimulatedDriver driver;
  Command command;
  command.ioctlCode = 0x222004;
  const Bytes input = {1, 2, 3};
  ASSERT_EQ(command.driverData.AssignBytes(input.data(), 3), Status(kStatusOk));
  command.cbOut = 64;
  const Bytes written = Write(command);
  // The order of the members is part of the check. The byte array travels as its length and then
  // its content, here a 4-byte 3 followed by 1, 2, 3.
  EXPECT_EQ(written, Stream<Command>(Member("ioctlCode", "DWORD", U32(0x222004)) +
                                     Member("driverData", "ZtBinaryArray", U32(3) + input) +
                                     Member("cbOut", "DWORD", U32(64))));
  Command back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  EXPECT_EQ(back.ioctlCode, 0x222004u);
  EXPECT_EQ(Bytes(back.driverData.data(), back.driverData.data() + back.driverData.size()), input);
  EXPECT_EQ(back.cbOut, 64u);

  // A stream with only the code leaves no input bytes and no output size.
  ASSERT_EQ(Read(Stream<Command>(Member("ioctlCode", "DWORD", U32(7))), back), Status(kStatusOk));
  // The record still held 0x222004, three bytes and 64 from the read before, so the zeros below
  // show that missing members are cleared and not left as they were.
  EXPECT_EQ(back.ioctlCode, 7u);
  EXPECT_EQ(back.driverData.size(), 0u);
  EXPECT_EQ(back.cbOut, 0u);

  // Nothing reached a device.
  EXPECT_EQ(driver.opens(), 0u);
  EXPECT_TRUE(driver.Calls().empty());
}

TEST(RelayedDriverRequests, AreCarriedAndNeverSent) {
  ExpectCarriedOnly<SS_CMD_REMOTE_SS_DRV_CMD>("SS_CMD_REMOTE_SS_DRV_CMD");
  ExpectCarriedOnly<SS_CMD_REMOTE_CLIENT_DRV_CMD>("SS_CMD_REMOTE_CLIENT_DRV_CMD");
}

TEST(RelayedDriverRequests, AnEmptyResponseStillTravels) {
  // An empty array is not left out of the record: its entry is written with a 4-byte length of 0.
  EXPECT_EQ(Write(SS_OUT_REMOTE_SS_DRV_CMD{}),
            Stream<SS_OUT_REMOTE_SS_DRV_CMD>(Member("driverResponse", "ZtBinaryArray", U32(0))));
  EXPECT_EQ(Write(SS_OUT_REMOTE_CLIENT_DRV_CMD{}), Stream<SS_OUT_REMOTE_CLIENT_DRV_CMD>(Member(
                                                       "driverResponse", "ZtBinaryArray", U32(0))));
}

}  // namespace
}  // namespace zt
