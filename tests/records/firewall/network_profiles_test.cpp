// Network profiles and profile sets: how many profiles a set holds after construction, a
// reset or a read; profile construction against the registered defaults; profile copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/firewall/network_profiles.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::Member;
using test::operator+;
using test::Struct;
using test::TopLevel;
using test::Words;

// Puts the network-profile records through construction, reset, assignment and trips through the
// serializer, then compares what comes out. Fill moves a profile away from its defaults and
// ExpectDefault recognises one that has gone back to them, so a typical test runs Fill, then the
// operation, then a check. The later tests do the same one level up, on sets of profiles, on a
// reply that embeds a set, and on a rule set that refers to one through a counted pointer.
class NetworkProfiles : public ::testing::Test {
 protected:
  // Runs after the test body has returned, so the records local to it are already destroyed and a
  // block still live here was left behind by one of them.
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

// Whether a profile holds the registered defaults: empty texts, switches off, zero addresses.
void ExpectDefault(const ZtNetworkProfile& p) {
  EXPECT_EQ(p.Desc.length(), 0u);
  EXPECT_EQ(p.Ipv4Enable, 0);
  EXPECT_EQ(p.Ipv6Enable, 0);
  // Masks and addresses are compared as raw bytes over their full size, so one stray non-zero byte
  // anywhere in them fails the check.
  EXPECT_TRUE(test::IsZero(&p.Ipv4Mask, sizeof(p.Ipv4Mask)));
  EXPECT_TRUE(test::IsZero(&p.Ipv4Adr, sizeof(p.Ipv4Adr)));
  EXPECT_TRUE(test::IsZero(&p.Ipv6Mask, sizeof(p.Ipv6Mask)));
  EXPECT_TRUE(test::IsZero(&p.Ipv6Adr, sizeof(p.Ipv6Adr)));
  EXPECT_EQ(p.NetAdapters.Name.length(), 0u);
  EXPECT_EQ(p.NetAdapters.GUID.length(), 0u);
  EXPECT_EQ(p.NetAdapters.AdapterName.length(), 0u);
}

// The seed tells profiles apart in the address bytes. Ipv4Mask and AdapterName are not touched.
// The function returns void because the ASSERT macros need that; a failed one leaves Fill early,
// but the calling test carries on.
void Fill(ZtNetworkProfile& p, uint8_t seed) {
  ASSERT_EQ(p.Desc.Assign(u"office"), Status(kStatusOk));
  ASSERT_EQ(p.NetAdapters.Name.Assign(u"eth0"), Status(kStatusOk));
  ASSERT_EQ(p.NetAdapters.GUID.Assign(u"{guid}"), Status(kStatusOk));
  p.Ipv4Enable = 1;
  p.Ipv6Enable = 1;
  for (uint8_t i = 0; i < 4; ++i) p.Ipv4Adr.s_b[i] = static_cast<uint8_t>(seed + i);
  for (uint8_t i = 0; i < 16; ++i) {
    p.Ipv6Mask.Byte[i] = static_cast<uint8_t>(0xF0 + i);
    // The product is an int cut to its low byte. The largest seed used here, 9, gives 9 * 15 = 135
    // at the last byte, so nothing wraps; byte 0 is 0 for every seed.
    p.Ipv6Adr.Byte[i] = static_cast<uint8_t>(seed * i);
  }
}

TEST_F(NetworkProfiles, ANewProfileHoldsTheRegisteredDefaults) {
  ZtNetworkProfile fresh;
  ExpectDefault(fresh);

  // The registered defaults applied by a reset give the same as construction.
  ZtNetworkProfile reset;
  Fill(reset, 3);
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  ExpectDefault(reset);

  ZT_SET_PROFILE_FW set;
  set.index = 4;
  Fill(set.Profile, 5);
  // Resetting the outer record must reach into the nested profile as well as its own index, which
  // goes from 4 back to 0.
  ASSERT_EQ(ResetToDefaults(&set), Status(kStatusOk));
  EXPECT_EQ(set.index, 0);
  ExpectDefault(set.Profile);
}

TEST_F(NetworkProfiles, AssignmentCopiesEveryMemberExactly) {
  ZtNetworkProfile source;
  Fill(source, 7);
  ZtNetworkProfile target;
  target = source;
  EXPECT_EQ(std::memcmp(&target.Ipv6Mask, &source.Ipv6Mask, 16), 0);
  EXPECT_EQ(std::memcmp(&target.Ipv6Adr, &source.Ipv6Adr, 16), 0);
  EXPECT_EQ(std::memcmp(&target.Ipv4Adr, &source.Ipv4Adr, 4), 0);
  EXPECT_EQ(target.Ipv6Enable, 1);
  EXPECT_EQ(std::u16string_view(target.Desc.c_str()), u"office");
  EXPECT_EQ(std::u16string_view(target.NetAdapters.GUID.c_str()), u"{guid}");
  EXPECT_NE(target.Desc.c_str(), source.Desc.c_str());  // its own buffer

  // Copy construction is a separate path from the assignment above, so the text buffers are
  // checked for sharing again.
  const ZtNetworkProfile copy(source);
  EXPECT_EQ(std::memcmp(&copy.Ipv6Adr, &source.Ipv6Adr, 16), 0);
  EXPECT_NE(copy.NetAdapters.Name.c_str(), source.NetAdapters.Name.c_str());
}

TEST_F(NetworkProfiles, ANewSetHoldsEightProfilesAndAResetNone) {
  ZtAllNetProfile set;
  // No counted pointer holds the set yet, so its count starts at 0.
  EXPECT_EQ(internal::RefCount(set).load(), 0);
  ASSERT_EQ(set.Profiles.count(), 8);
  for (const ZtNetworkProfile& p : set.Profiles) ExpectDefault(p);

  // Construction and the registered default differ here: the constructor makes eight profiles,
  // while a reset leaves the array empty.
  ASSERT_EQ(ResetToDefaults(&set), Status(kStatusOk));
  EXPECT_EQ(set.Profiles.count(), 0);
  ASSERT_EQ(test::Read(TopLevel("ZtAllNetProfile", Struct({})), &set, "ZtAllNetProfile"),
            Status(kStatusOk));
  EXPECT_EQ(set.Profiles.count(), 0);
}

TEST_F(NetworkProfiles, TheReplysProfilesDefaultToEight) {
  SS_OUT_FW_GET_ZTFILTERRULES reply;
  EXPECT_EQ(reply.Profiles.Profiles.count(), 8);
  ASSERT_EQ(reply.Rules.Append(ZtFilterRule()), Status(kStatusOk));
  ASSERT_EQ(reply.AdaptersAndDrivers.Drivers.Append(ZTUString()), Status(kStatusOk));
  // Shrinks the set to two so that the reset below has to bring the count back up to eight.
  ASSERT_EQ(reply.Profiles.Profiles.Resize(2, reply.Profiles.Profiles.Position(8)),
            Status(kStatusOk));

  ASSERT_EQ(ResetToDefaults(&reply), Status(kStatusOk));
  EXPECT_EQ(reply.Rules.count(), 0);
  EXPECT_EQ(reply.AdaptersAndDrivers.Adapters.count(), 0);
  EXPECT_EQ(reply.AdaptersAndDrivers.Drivers.count(), 0);
  EXPECT_EQ(reply.Protocols.Protocols.count(), 0);
  // Inside the reply the set comes back with eight profiles, whereas a ZtAllNetProfile reset on
  // its own ends with none.
  ASSERT_EQ(reply.Profiles.Profiles.count(), 8);
  for (const ZtNetworkProfile& p : reply.Profiles.Profiles) ExpectDefault(p);
}

TEST_F(NetworkProfiles, AReadSetHoldsExactlyTheProfilesOfTheStream) {
  ZtAllNetProfile eight;
  // Filling the last of the eight shows that the read keeps positions: index 7 must carry the data
  // and index 0 must still be default.
  Fill(eight.Profiles[7], 9);
  const Bytes written = test::Write(&eight, "ZtAllNetProfile");

  ZtAllNetProfile three;
  // The target holds fewer profiles than the stream, so the read has to grow it from three to
  // eight.
  ASSERT_EQ(three.Profiles.Resize(3, three.Profiles.Position(8)), Status(kStatusOk));
  ASSERT_EQ(test::Read(written, &three, "ZtAllNetProfile"), Status(kStatusOk));
  ASSERT_EQ(three.Profiles.count(), 8);
  ExpectDefault(three.Profiles[0]);
  EXPECT_EQ(std::memcmp(&three.Profiles[7].Ipv6Adr, &eight.Profiles[7].Ipv6Adr, 16), 0);

  const Bytes profile = Struct({Member("Ipv4Enable", "bool", {1})});
  // The leading 2 is the element count, followed further on by two copies of the one-member
  // profile.
  const Bytes two =
      TopLevel("ZtAllNetProfile",
               Struct({Member("Profiles", "ZtArray<ZtNetworkProfile>",
                              Words({2, NameHash("ZtNetworkProfile"), 1}) + profile + profile)}));
  ZtAllNetProfile set;
  ASSERT_EQ(test::Read(two, &set, "ZtAllNetProfile"), Status(kStatusOk));
  // The set was constructed with eight profiles; the count in the stream replaces that number.
  ASSERT_EQ(set.Profiles.count(), 2);
  EXPECT_EQ(set.Profiles[1].Ipv4Enable, 1);
}

TEST_F(NetworkProfiles, ARuleSetSharesItsProfileSet) {
  ZtFWRules rules;
  rules.pNetProfile = new (std::nothrow) ZtAllNetProfile;
  // The nothrow form of new returns null on failure, so the pointer is checked before it is used.
  ASSERT_TRUE(rules.pNetProfile);
  Fill(rules.pNetProfile->Profiles[2], 4);
  const Bytes written = test::Write(&rules, "ZtFWRules");

  ZtFWRules back;
  ASSERT_EQ(test::Read(written, &back, "ZtFWRules"), Status(kStatusOk));
  ASSERT_TRUE(back.pNetProfile);
  ASSERT_EQ(back.pNetProfile->Profiles.count(), 8);
  EXPECT_EQ(back.pNetProfile->Profiles[2].Ipv4Enable, 1);

  ZtFWRules copy;
  // Assigning the rule set copies the pointer, so both rule sets now refer to one profile set and
  // its count is 2.
  copy = back;
  EXPECT_EQ(copy.pNetProfile.get(), back.pNetProfile.get());
  ASSERT_EQ(ResetToDefaults(&copy), Status(kStatusOk));
  EXPECT_EQ(copy.pNetProfile.get(), nullptr);
  // The reset dropped only the reference held by the copy: the count went from 2 to 1 and the
  // profile set lives on in back.
  EXPECT_EQ(internal::RefCount(*back.pNetProfile).load(), 1);
}

}  // namespace
}  // namespace zt
