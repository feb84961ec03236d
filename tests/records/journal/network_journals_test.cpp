/*
 * Checks the network journal records, above all the members that travel as raw memory blocks: the
 * eight protocol slots and the addresses. Slots and addresses are filled with recognisable
 * patterns, sent through test::Write and test::Read, and compared with memcmp. Hand-built streams
 * then show what a short, empty or overlong block does to the slots. The remaining tests cover
 * enumeration defaults, for constructed records and for streams without the member, and the round
 * trip of a connection record.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/journal/network_journals.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::Member;
using test::operator+;
using test::Struct;
using test::TopLevel;

constexpr const char* kPackets = "TZTPacketsJournalRecSerial";

Bytes Slot(uint8_t fill) { return Bytes(sizeof(TZTPacketsJournalProtInfo), fill); }

// The slots follow the entry header directly, with no count or type hash in front, and the key
// uses the type name of a single slot.
Bytes ProtsInfo(const Bytes& slots) {
  return Member("ProtsInfo", "TZTPacketsJournalProtInfo", slots);
}

Bytes SlotBytes(const TZTPacketsJournalRecSerial& r, int i) {
  return Bytes(r.ProtsInfo[i].bytes, r.ProtsInfo[i].bytes + sizeof(TZTPacketsJournalProtInfo));
}

TEST(NetworkJournals, PacketBlocksTravelWholeAsRawBytes) {
  TZTPacketsJournalRecSerial packet;
  for (int i = 0; i < 8; ++i) {
    for (size_t b = 0; b < sizeof(TZTPacketsJournalProtInfo); ++b) {
      // The start value moves by 31 per slot, so neighbouring slots differ and a swap would show.
      // The cast wraps large sums: the last byte of slot 7 is 217 + 123 = 340, stored as 84.
      packet.ProtsInfo[i].bytes[b] = static_cast<uint8_t>(i * 31 + b);
    }
  }
  for (int b = 0; b < 20; ++b) {
    // One address counts up from 0xA0 and the other down from 0xFF. Their values never meet, so
    // mixing them up cannot go unnoticed.
    packet.LocalAddress.bytes[b] = static_cast<uint8_t>(0xA0 + b);
    packet.RemoteAddress.bytes[b] = static_cast<uint8_t>(0xFF - b);
  }
  packet.LatestProtocolID = -1;
  const Bytes written = test::Write(&packet, kPackets);
  Bytes slots;
  for (int i = 0; i < 8; ++i) slots = slots + SlotBytes(packet, i);
  const Bytes entry = ProtsInfo(slots);
  // The entry is 8 bytes of header and 8 slots of 124 bytes.
  EXPECT_EQ(entry.size(), 1000u);
  EXPECT_TRUE(std::equal(entry.begin(), entry.end(), written.end() - 1000)) << "the last member";

  TZTPacketsJournalRecSerial back;
  ASSERT_EQ(test::Read(written, &back, kPackets), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(back.ProtsInfo, packet.ProtsInfo, sizeof(packet.ProtsInfo)), 0);
  EXPECT_EQ(std::memcmp(&back.LocalAddress, &packet.LocalAddress, 20), 0);
  EXPECT_EQ(std::memcmp(&back.RemoteAddress, &packet.RemoteAddress, 20), 0);
  EXPECT_EQ(back.LatestProtocolID, -1);

  // Assignment copies the blocks too.
  TZTPacketsJournalRecSerial copy;
  copy = packet;
  EXPECT_EQ(std::memcmp(copy.ProtsInfo, packet.ProtsInfo, sizeof(packet.ProtsInfo)), 0);
  EXPECT_EQ(std::memcmp(&copy.RemoteAddress, &packet.RemoteAddress, 20), 0);
}

TEST(NetworkJournals, ProtocolSlotsReadPartlyOrCutShort) {
  // One stream for the slots together with the state expected after reading it. Slot i is expected
  // to hold the value i + 1, so the rows must fill their slots with 1, 2, 3 and so on.
  struct Case {
    const char* what;
    Bytes slots;
    uint32_t status;
    int filled;  // slots that take the stream's bytes; the others are zero
  };
  const Case cases[] = {
      {"three slots", Slot(1) + Slot(2) + Slot(3), kStatusOk, 3},
      {"no slot", {}, kStatusOk, 0},
      {"bytes after the eighth slot are skipped",
       Slot(1) + Slot(2) + Slot(3) + Slot(4) + Slot(5) + Slot(6) + Slot(7) + Slot(8) + Bytes(5, 9),
       kStatusOk, 8},
      {"the third slot cut short", Slot(1) + Slot(2) + Bytes(100, 3), kStatusBadData, 2},
  };
  for (const Case& c : cases) {
    TZTPacketsJournalRecSerial packet;
    // The record starts with 0xEE in its slots, which separates a slot cleared by the read from
    // one that was never touched.
    std::memset(static_cast<void*>(packet.ProtsInfo), 0xEE, sizeof(packet.ProtsInfo));
    const Status status =
        test::Read(TopLevel(kPackets, Struct({ProtsInfo(c.slots)})), &packet, kPackets);
    EXPECT_EQ(status.code(), c.status) << c.what;
    // Checked after a failed read too. In the last row 100 of the 124 bytes of the third slot are
    // present, and that slot ends up zero instead of partly filled, while the two before it keep
    // their data.
    for (int i = 0; i < 8; ++i) {
      const uint8_t fill = i < c.filled ? static_cast<uint8_t>(i + 1) : 0;
      EXPECT_EQ(SlotBytes(packet, i), Slot(fill)) << c.what << ", slot " << i;
    }
  }

  // A 20-byte address cut short is refused.
  TZTPacketsJournalRecSerial packet;
  // An address is one value, so 19 of its 20 bytes are an error, whereas the slots may stop after
  // any whole slot.
  EXPECT_EQ(test::Read(TopLevel(kPackets, Struct({Member("LocalAddress", "TZTPackageJournalAddress",
                                                         Bytes(19, 1))})),
                       &packet, kPackets)
                .code(),
            kStatusBadData);
}

TEST(NetworkJournals, EnumerationDefaultsOfConstructedAndReadRecords) {
  TZTIPSOSEventJournalRecSerial os_event;
  TZTIPSTrafficJournalRecSerial traffic;
  TZTIPSApplCtrlJournalRecSerial appl;
  TZTConnectJournalRecSerial connect;
  struct Case {
    void* record;
    const char* type;
    const char* member;
    uint16_t value;
  };
  // The default depends on the member and not on its kind: Protocol is 0xFFFF in the OS event
  // record and 0 in the traffic record.
  const Case cases[] = {
      {&os_event, "TZTIPSOSEventJournalRecSerial", "Protocol", 0xFFFF},
      {&traffic, "TZTIPSTrafficJournalRecSerial", "ruleAction", 0xFFFF},
      {&traffic, "TZTIPSTrafficJournalRecSerial", "Protocol", 0},
      {&appl, "TZTIPSApplCtrlJournalRecSerial", "TypeOfAttack", 0xFFFF},
      {&connect, "TZTConnectJournalRecSerial", "EventOnConnect", 0},
  };
  // This pass has to come first, because the next loop overwrites the members and reads into the
  // same records.
  for (const Case& c : cases)
    EXPECT_EQ(test::U16Member(c.record, c.type, c.member), c.value) << c.type << "::" << c.member;
  // Both bytes of the member are set to 0x12 before the read, which makes 0x1212, a value that no
  // row expects.
  for (const Case& c : cases) {
    // Whatever the record held, a stream without the member gives its default.
    std::memset(test::MemberAt(c.record, c.type, c.member), 0x12, 2);
    ASSERT_EQ(test::Read(TopLevel(c.type, Struct({})), c.record, c.type), Status(kStatusOk));
    EXPECT_EQ(test::U16Member(c.record, c.type, c.member), c.value) << c.type << "::" << c.member;
  }

  // The packet record's protocol identifier defaults to 0.
  TZTPacketsJournalRecSerial packet;
  packet.LatestProtocolID = 7;
  ASSERT_EQ(test::Read(TopLevel(kPackets, Struct({})), &packet, kPackets), Status(kStatusOk));
  EXPECT_EQ(packet.LatestProtocolID, 0);
}

TEST(NetworkJournals, ConnectionAddressesAndCountsRoundTrip) {
  TZTConnectJournalRecSerial connect;
  connect.si_family = 23;
  connect.LocalAddress.Ipv6.sin6_family = 23;
  connect.LocalAddress.Ipv6.sin6_port = 0x5000;
  // The last byte of the address is set so that a copy stopping early would be noticed.
  connect.LocalAddress.Ipv6.sin6_addr[15] = 1;
  connect.RemoteAddress.Ipv4.sin_addr[0] = 10;
  // This value has an empty low word, so a count cut down to 32 bits would come back as 0.
  connect.llOutDataLen = 1LL << 40;
  ASSERT_EQ(connect.RuleCaption.Assign(u"allow dns"), Status(kStatusOk));
  TZTConnectJournalRecSerial back;
  ASSERT_EQ(test::Read(test::Write(&connect, "TZTConnectJournalRecSerial"), &back,
                       "TZTConnectJournalRecSerial"),
            Status(kStatusOk));
  // Both addresses are compared over 28 bytes, whether they were filled through the Ipv6 or the
  // Ipv4 member, so bytes that were not set here must match too.
  EXPECT_EQ(std::memcmp(&back.LocalAddress, &connect.LocalAddress, 28), 0);
  EXPECT_EQ(std::memcmp(&back.RemoteAddress, &connect.RemoteAddress, 28), 0);
  EXPECT_EQ(back.llOutDataLen, 1LL << 40);
  EXPECT_EQ(back.RuleCaption, connect.RuleCaption);
}

}  // namespace
}  // namespace zt
