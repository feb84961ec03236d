/*
 * Checks how the configuration record, thirty-one byte buffers and a 32-byte key, is registered,
 * written, read back, emptied, copied and destroyed. The table of member pointers drives Fill,
 * ExpectFilled and ExpectEmpty, so one loop reaches each buffer and the key is handled beside it.
 * Fill gives every buffer its own length and value, which makes a swapped, dropped or stale buffer
 * show up as a mismatch. Some tests go beyond round trips and compare exact wire bytes, so a
 * change of member order or entry layout fails here even when reading and writing still agree with
 * each other.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "support/record_io.h"
#include "zt/records/policy/server_config.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;
using internal::Store32LE;

namespace {

using test::Bytes;

// The buffers of a configuration in wire order: `params`, then the thirty sections.
constexpr ZtBinaryArray SS_CONFIGURATION::*kBuffers[] = {
    &SS_CONFIGURATION::params,
#define ZT_SECTION_POINTER(name) &SS_CONFIGURATION::name,
    ZT_SS_CONFIGURATION_SECTIONS(ZT_SECTION_POINTER)
#undef ZT_SECTION_POINTER
};
// The helpers loop over this table, so a section added to or dropped from the macro list stops the
// build here.
static_assert(std::size(kBuffers) == 31);

// Each buffer i holds i + 1 bytes of value i + 1; the key counts 0x40 upwards.
void Fill(SS_CONFIGURATION& c) {
  // For example, kBuffers[4] gets five bytes of value 5. No buffer is left empty and no byte is
  // zero, so filled and emptied records cannot be confused.
  for (size_t i = 0; i < std::size(kBuffers); ++i) {
    const Bytes content(i + 1, static_cast<uint8_t>(i + 1));
    // A failed ASSERT leaves only Fill; the calling test carries on.
    ASSERT_EQ((c.*kBuffers[i]).AssignBytes(content.data(), static_cast<uint32_t>(content.size())),
              Status(kStatusOk));
  }
  // The key becomes 0x40 to 0x5F, again without a zero byte.
  for (uint8_t i = 0; i < 32; ++i) c.accesskey.bytes[i] = static_cast<uint8_t>(0x40 + i);
}

// Must stay in step with the pattern in Fill; the streamed index names the buffer that differs.
void ExpectFilled(const SS_CONFIGURATION& c) {
  for (size_t i = 0; i < std::size(kBuffers); ++i) {
    EXPECT_EQ(test::Content(c.*kBuffers[i]), Bytes(i + 1, static_cast<uint8_t>(i + 1))) << i;
  }
  // EXPECT_TRUE reports just the failed condition, so the key's bytes are not printed.
  for (uint8_t i = 0; i < 32; ++i) EXPECT_TRUE(c.accesskey.bytes[i] == 0x40 + i);
}

// For buffers only the size counts; the key has a fixed length, so empty means 32 zero bytes.
void ExpectEmpty(const SS_CONFIGURATION& c) {
  for (size_t i = 0; i < std::size(kBuffers); ++i) EXPECT_EQ((c.*kBuffers[i]).size(), 0u) << i;
  EXPECT_TRUE(Bytes(c.accesskey.bytes, c.accesskey.bytes + 32) == Bytes(32, 0));
}

TEST(ServerConfiguration, MembersTravelInTheirOrderWithTheKeyAsRawBytes) {
  const std::vector<std::string> expected = {"params",
                                             "accesskey",
                                             "dbparams",
                                             "clients",
                                             "clientgroups",
                                             "secpol",
                                             "swhw",
                                             "idxpol",
                                             "accounts",
                                             "groups",
                                             "usergroups",
                                             "storage",
                                             "rmvkeys",
                                             "remdevdescr",
                                             "unittree",
                                             "descriptors",
                                             "hwclasses",
                                             "secdom",
                                             "fwpol",
                                             "ipspol",
                                             "linuxclientgroups",
                                             "linuxclients",
                                             "linuxpolicies",
                                             "linuxgrpolicies",
                                             "linuxgroups",
                                             "linuxusers",
                                             "sdzdomainplc",
                                             "sdzclients",
                                             "sdzgroups",
                                             "sdzusers",
                                             "vivsphereoptions",
                                             "vihypervoptions"};
  const ZtStructRegBase* type = Registry().FindType("SS_CONFIGURATION");
  ASSERT_NE(type, nullptr);
  std::vector<std::string> names;
  for (const ZtMemberInfo& m : type->members()) {
    names.push_back(m.name());
    // The name was pushed just before, so a size of 2 means the second member, `accesskey`, the
    // one member that is not a buffer.
    EXPECT_STREQ(m.type_name(), names.size() == 2 ? "TInternalHash" : "ZtBinaryArray");
  }
  EXPECT_EQ(names, expected);

  // With `params` empty, the key's member record follows the 12-byte entry of `params`.
  SS_CMD_SET_CONFIGURATION command;
  for (uint8_t i = 0; i < 32; ++i) command.configuration.accesskey.bytes[i] = i;
  const Bytes wire = test::Write(&command, "SS_CMD_SET_CONFIGURATION");
  // 76 is the end of the key: 16 header bytes, 8 for the entry around the configuration, 12 for
  // `params` and 40 for the key. The check also keeps the reads below inside the buffer.
  ASSERT_GT(wire.size(), 76u);
  // An entry's length includes its own 8 bytes of length and key hash, so an empty buffer takes 8
  // + 4 = 12, the last word being its size of zero.
  EXPECT_EQ(Bytes(wire.begin() + 24, wire.begin() + 36),
            test::Words({12, MemberKey("params", "ZtBinaryArray"), 0}));
  // 40 is 8 + 32: the key's bytes follow at once, with no size word as a buffer has.
  EXPECT_EQ(Bytes(wire.begin() + 36, wire.begin() + 44),
            test::Words({40, MemberKey("accesskey", "TInternalHash")}));
  for (uint8_t i = 0; i < 32; ++i) EXPECT_EQ(wire[44 + i], i);
}

TEST(ServerConfiguration, EveryBufferAndTheKeyRoundTrip) {
  SS_CMD_SET_CONFIGURATION sent;
  Fill(sent.configuration);
  SS_CMD_SET_CONFIGURATION received;
  ASSERT_EQ(test::Read(test::Write(&sent, "SS_CMD_SET_CONFIGURATION"), &received,
                       "SS_CMD_SET_CONFIGURATION"),
            Status(kStatusOk));
  ExpectFilled(received.configuration);
}

TEST(ServerConfiguration, AReplyWithoutConfigurationEmptiesEveryBufferAndTheKey) {
  SS_OUT_GET_CONFIGURATION reply;
  // The reply is filled first, so the emptiness checked below can only come from the read.
  Fill(reply.configuration);
  ASSERT_EQ(
      test::Read(test::EmptyRecord("SS_OUT_GET_CONFIGURATION"), &reply, "SS_OUT_GET_CONFIGURATION"),
      Status(kStatusOk));
  ExpectEmpty(reply.configuration);

  SS_CMD_SET_CONFIGURATION reset;
  Fill(reset.configuration);
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  ExpectEmpty(reset.configuration);
}

TEST(ServerConfiguration, MemberlessRequestAndReplyAreSixteenBytes) {
  const SS_CMD_GET_CONFIGURATION request;
  const SS_OUT_SET_CONFIGURATION reply;
  const struct {
    const char* name;
    const void* record;
  } cases[] = {{"SS_CMD_GET_CONFIGURATION", &request}, {"SS_OUT_SET_CONFIGURATION", &reply}};
  for (const auto& [name, record] : cases) {
    SCOPED_TRACE(name);
    const Bytes wire = test::Write(record, name);
    ASSERT_EQ(wire.size(), 16u);
    EXPECT_EQ(Load32LE(wire.data()), NameHash(name));
    // The checksum covers the whole record with its own field taken as zero, so that field is
    // cleared in a copy before recomputing.
    Bytes zeroed = wire;
    Store32LE(zeroed.data() + 4, 0);
    EXPECT_EQ(Load32LE(wire.data() + 4), Crc32(zeroed.data(), 16));
    // The inner record's length counts its own two words, hence 8 for a record without members.
    EXPECT_EQ(Bytes(wire.begin() + 8, wire.end()), test::Words({8, 0}));
  }
}

TEST(ServerConfiguration, AssignmentReplacesEveryBuffer) {
  SS_CONFIGURATION source;
  const Bytes small(1000, 0x11);
  ASSERT_EQ(source.clients.AssignBytes(small.data(), 1000), Status(kStatusOk));
  // Only the last byte is set, so byte 0 turning from Fill's 0x40 to 0 shows that the whole key
  // was replaced.
  source.accesskey.bytes[31] = 0x77;
  SS_CONFIGURATION target;
  Fill(target);
  const Bytes big(5000, 0x22);
  ASSERT_EQ(target.clients.AssignBytes(big.data(), 5000), Status(kStatusOk));
  target = source;
  EXPECT_EQ(test::Content(target.clients), small);
  EXPECT_EQ(target.params.size(), 0u);
  EXPECT_EQ(target.vihypervoptions.size(), 0u);
  EXPECT_TRUE(target.accesskey.bytes[0] == 0);
  EXPECT_TRUE(target.accesskey.bytes[31] == 0x77);

  // An attached section stays a view of the same memory.
  Bytes external(8, 0x33);
  // `external` has to outlive both records, since after the assignment each points into it.
  source.secpol.Attach(external.data(), 8);
  target = source;
  EXPECT_TRUE(target.secpol.IsAttached());
  EXPECT_EQ(target.secpol.data(), external.data());

  SS_CONFIGURATION self;
  Fill(self);
  SS_CONFIGURATION& alias = self;
  // An assignment that released the target's buffers before copying would lose the content here.
  self = alias;
  ExpectFilled(self);
  const SS_CONFIGURATION copied(self);
  ExpectFilled(copied);
}

TEST(ServerConfiguration, TheKeyIsWipedWhenTheRecordIsReleased) {
  // Raw storage outlives the record, so its bytes can be inspected after the destructor, which has
  // to be called by hand.
  alignas(SS_CONFIGURATION) unsigned char storage[sizeof(SS_CONFIGURATION)];
  auto* config = new (storage) SS_CONFIGURATION;
  std::memset(config->accesskey.bytes, 0xAB, 32);
  const unsigned char* key = reinterpret_cast<const unsigned char*>(&config->accesskey);
  config->~SS_CONFIGURATION();
  EXPECT_EQ(Bytes(key, key + 32), Bytes(32, 0));
}

TEST(ServerConfiguration, TheKeyHasNoTextForm) {
  const ZtStructRegBase* type = Registry().FindType("SS_CONFIGURATION");
  ASSERT_NE(type, nullptr);
  // Index 1 is `accesskey`, as the order test above pins.
  const ZtMemberInfo& key = type->members()[1];
  SS_CONFIGURATION a;
  SS_CONFIGURATION b;
  std::memset(b.accesskey.bytes, 0x41, 32);
  ZTUString text;
  // The two keys differ, yet the comparison succeeds with empty text, so a difference in the key
  // is not shown.
  ASSERT_EQ(key.DiffMember(&text, &a, &b, nullptr), Status(kStatusOk));
  EXPECT_EQ(text.length(), 0u);
  EXPECT_EQ(key.MemberFromText(&a, "41", nullptr), Status(kStatusNotSupported));
}

}  // namespace
}  // namespace zt
