/*
 * Checks the defaults and the wire form of the NAT control messages. The plain messages are found
 * in the registry by name and reset as raw memory, so one loop covers them without naming their
 * types in code. The message that carries an array of rules is written, taken apart entry by
 * entry, read back and then damaged to see it refused. A last test leaves members out of a rule
 * inside the array and expects the same defaults as in a message of its own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/journal/nat_messages.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;
using internal::Store32LE;

namespace {

using test::Bytes;
using test::Entry;
using test::TopLevel;
using test::Words;
using test::operator+;

// The value of a registered scalar member of a record, by its name.
int64_t MemberValue(const ZtStructRegBase& type, const void* record, std::string_view name) {
  for (const ZtMemberInfo& m : type.members()) {
    if (name != m.name()) continue;
    int64_t v = 0;
    // The bytes land in the low end of a zeroed 64-bit value, so a narrow member is not
    // sign-extended: a four-byte -1 would come back as 4294967295. Members wider than 8 bytes must
    // not be passed, because they would overrun v.
    std::memcpy(&v, static_cast<const char*>(record) + m.offset(), static_cast<size_t>(m.size()));
    return v;
  }
  ADD_FAILURE() << "no member " << name;
  // ADD_FAILURE records the failure without ending the test, so a value still has to be returned.
  return -1;
}

TEST(NatMessages, ResetGivesTcpOverIPv4AndZerosElsewhere) {
  const char* const names[] = {"CTLS_ADD_NAT_PORT",         "CTLS_DEL_NAT_PORT",
                               "CTLS_ADD_EXCLUDE_NAT_PORT", "CTLS_DEL_EXCLUDE_NAT_PORT",
                               "CTLS_ADD_NAT_RULE",         "CTLS_DEL_NAT_RULE",
                               "CTLS_GET_NAT_INFO",         "CTLS_GET_NAT_INFO_OUT",
                               "CTLS_SET_NAT_SOCKET",       "CTLS_CLEAR_NAT_RULES"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const ZtStructRegBase* type = Registry().FindType(name);
    ASSERT_NE(type, nullptr);
    alignas(8) uint8_t record[64];
    // The size is checked before anything is written, since the buffer is fixed and the type is
    // known only at run time.
    ASSERT_LE(type->record_size(), sizeof(record));
    // The pattern is neither zero nor a default, so a member the reset missed stands out.
    std::memset(record, 0x5A, sizeof(record));
    // With no stream to read from, the call amounts to a reset of the record.
    ASSERT_EQ(DeserializeByName(record, nullptr, name), Status(kStatusOk));
    for (const ZtMemberInfo& m : type->members()) {
      const std::string_view member = m.name();
      if (member == "Protocol") {
        EXPECT_EQ(MemberValue(*type, record, member), 6);
      } else if (member == "Family") {
        EXPECT_EQ(MemberValue(*type, record, member), 2);
      } else {
        // Compared byte by byte, which works for members of any size, including addresses too wide
        // for MemberValue.
        for (int32_t i = 0; i < m.size(); ++i) EXPECT_EQ(record[m.offset() + i], 0) << member;
      }
    }
  }

  // This message owns an array, so it is tested as a constructed object and not as a buffer filled
  // with a pattern. The reset must also empty that array.
  CTLS_ADD_NAT_RULES rules;
  rules.Protocol = 17;
  rules.Family = 23;
  ASSERT_EQ(rules.NatRules.Append(CTLS_ADD_NAT_RULE{}), Status(kStatusOk));
  ASSERT_EQ(ResetToDefaults(&rules), Status(kStatusOk));
  EXPECT_EQ(rules.Protocol, 6);
  EXPECT_EQ(rules.Family, 2);
  EXPECT_EQ(rules.NatRules.count(), 0);

  // Packed members are compared by value (unary plus): no reference binds to them.
  const CTLS_ADD_NAT_RULE constructed;
  EXPECT_EQ(+constructed.Protocol, 6);
  EXPECT_EQ(+constructed.Family, 2);
}

// Builds a rule with values at both ends of its addresses, the first byte of one and the last byte
// of the other, so a shortened copy would show. Members not set here keep their constructed
// values.
CTLS_ADD_NAT_RULE Rule(uint16_t port, int32_t protocol) {
  CTLS_ADD_NAT_RULE rule;
  rule.NatServerPort = port;
  rule.StartPort = 1000;
  rule.EndPort = 2000;
  rule.StartDestIp.bytes[0] = 10;
  rule.EndDestIp.bytes[15] = 0xFF;
  rule.Protocol = protocol;
  rule.IpAdrUse = 1;
  return rule;
}

TEST(NatMessages, RuleArrayTravelsWithATypedHeaderAndAnUntypedOneIsRefused) {
  CTLS_ADD_NAT_RULES rules;
  rules.NatServerPort = 8080;
  ASSERT_EQ(rules.NatRules.Append(Rule(80, 6)), Status(kStatusOk));
  ASSERT_EQ(rules.NatRules.Append(Rule(53, 17)), Status(kStatusOk));
  ZtBinaryArray out;
  ASSERT_EQ(Serialize(rules, &out), Status(kStatusOk));
  Bytes bytes = test::Content(out);

  // The struct record starts at offset 8, after the record header, and its entries are the members
  // of the message. The rule array is the fifth.
  const auto entries = test::Entries(bytes, 8);
  ASSERT_EQ(entries.size(), 5u);
  const test::EntryAt& array = entries[4];
  EXPECT_EQ(array.tag, MemberKey("NatRules", "ZtArray<CTLS_ADD_NAT_RULE>"));
  // Skips the length and the tag of the entry. The 12 bytes that follow are the count, the type
  // hash and the typed flag.
  const uint32_t header = array.offset + 8;
  EXPECT_EQ(Bytes(bytes.begin() + header, bytes.begin() + header + 12),
            Words({2, NameHash("CTLS_ADD_NAT_RULE"), 1}));
  const uint32_t first = header + 12;
  EXPECT_EQ(Load32LE(bytes.data() + first + 4), 0u);  // element struct records carry tag 0
  // An element's length includes its own 8-byte header, so adding it to the start of one element
  // gives the start of the next.
  const uint32_t second = first + Load32LE(bytes.data() + first);
  EXPECT_EQ(Load32LE(bytes.data() + second + 4), 0u);
  // The second rule must end exactly where the array entry ends, with no bytes left over.
  EXPECT_EQ(second + Load32LE(bytes.data() + second), array.offset + array.length);

  CTLS_ADD_NAT_RULES back;
  ASSERT_EQ(test::Read(bytes, &back, "CTLS_ADD_NAT_RULES"), Status(kStatusOk));
  EXPECT_EQ(back.NatServerPort, 8080);
  ASSERT_EQ(back.NatRules.count(), 2);
  const CTLS_ADD_NAT_RULE expected = Rule(53, 17);
  EXPECT_EQ(std::memcmp(&back.NatRules[1], &expected, sizeof(expected)), 0);

  // Only the third header word changes. The count and the type hash remain correct, so the refusal
  // is due to the flag.
  Store32LE(bytes.data() + header + 8, 0);  // typed flag cleared
  test::Reseal(bytes);
  CTLS_ADD_NAT_RULES refused;
  EXPECT_EQ(test::Read(bytes, &refused, "CTLS_ADD_NAT_RULES"), Status(kStatusBadData));
}

TEST(NatMessages, RuleInTheArrayMissingProtocolAndFamilyGetsTheirDefaults) {
  // The port is stored low byte first, so 0x50, 0x00 reads as 80. It is the only member this rule
  // carries.
  const Bytes rule = Entry(0, Entry(MemberKey("NatServerPort", "WORD"), Bytes{0x50, 0x00}));
  const Bytes record = TopLevel(
      "CTLS_ADD_NAT_RULES", Entry(0, Entry(MemberKey("NatRules", "ZtArray<CTLS_ADD_NAT_RULE>"),
                                           Words({1, NameHash("CTLS_ADD_NAT_RULE"), 1}) + rule)));
  CTLS_ADD_NAT_RULES rules;
  ASSERT_EQ(test::Read(record, &rules, "CTLS_ADD_NAT_RULES"), Status(kStatusOk));
  ASSERT_EQ(rules.NatRules.count(), 1);
  EXPECT_EQ(+rules.NatRules[0].NatServerPort, 80);
  // Defaults apply to elements as well: the rule created for the array gets 6 and 2 for its absent
  // members, not zeros.
  EXPECT_EQ(+rules.NatRules[0].Protocol, 6);
  EXPECT_EQ(+rules.NatRules[0].Family, 2);
  EXPECT_EQ(rules.Protocol, 6);
}

}  // namespace
}  // namespace zt
