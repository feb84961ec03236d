/*
 * Fills firewall connection and journal messages, turns them into bytes and reads them back to pin
 * down their defaults and wire form. Input comes either from test::Write or from records built by
 * hand with TopLevel, Struct and Member; test::Read then decodes it under a type name, and the
 * fields are compared. A record without members brings out the registered defaults. The tests
 * share no state, but order matters inside them: a target is dirtied first, so that a default seen
 * afterwards must have come from the read or the reset.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/firewall/connection_messages.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;

namespace {

using test::Bytes;
using test::Member;
using test::operator+;
using test::Struct;
using test::TopLevel;
using test::U32;

TEST(ConnectionMessages, EmptyRecordsTakeTheirRegisteredDefaults) {
  ZtFirewallShedule schedule;
  // With 0x33 in the whole object beforehand, a member that the read left alone would show 51
  // instead of its default. EndHour is the one time field whose default is not zero, giving 0:00
  // to 24:00.
  std::memset(static_cast<void*>(&schedule), 0x33, sizeof(schedule));
  ASSERT_EQ(test::Read(TopLevel("ZtFirewallShedule", Struct({})), &schedule, "ZtFirewallShedule"),
            Status(kStatusOk));
  EXPECT_EQ(uint32_t{schedule.BeginHour}, 0u);
  EXPECT_EQ(uint32_t{schedule.BeginMin}, 0u);
  EXPECT_EQ(uint32_t{schedule.EndHour}, 24u);
  EXPECT_EQ(uint32_t{schedule.EndMin}, 0u);
  const WireBool days[] = {schedule.Monday,   schedule.Tuesday, schedule.Wednesday,
                           schedule.Thursday, schedule.Friday,  schedule.Saturday,
                           schedule.Sunday};
  for (WireBool day : days) EXPECT_EQ(day, 1);

  CTLS_Change_NetworkConnections_State change;
  // Both fields start away from their defaults, 0 against 1 and 0x1234 against 0, so the checks
  // below can't pass on leftovers.
  change.bAllow = 0;
  change.Pid = 0x1234;
  ASSERT_EQ(test::Read(TopLevel("CTLS_Change_NetworkConnections_State", Struct({})), &change,
                       "CTLS_Change_NetworkConnections_State"),
            Status(kStatusOk));
  // Packed members are copied out before they are compared.
  EXPECT_EQ(uint32_t{change.bAllow}, 1u);
  EXPECT_EQ(uint32_t{change.Pid}, 0u);
}

TEST(ConnectionMessages, AProcessHandleTravelsAsFourBytes) {
  CTLS_Change_NetworkConnections_State change;
  change.bIsTcp = 1;
  change.bAllow = 0;
  // The top bit is set on purpose: sign extension or a cut to fewer bytes would change the value
  // that comes back.
  change.Pid = 0xFEDCBA98u;
  change.remoteAddress.Ipv4.sin_family = 2;
  change.remoteAddress.Ipv4.sin_port = 0x5000;
  const Bytes written = test::Write(&change, "CTLS_Change_NetworkConnections_State");
  // Comparing the whole record fixes member order, type names and widths at once. Family 2 and
  // port 0x5000 lie low byte first as 2, 0, 0, 0x50, and 24 zero bytes bring the address to its
  // 28.
  EXPECT_EQ(
      written,
      TopLevel(
          "CTLS_Change_NetworkConnections_State",
          Struct({Member("localAddress", "SOCKADDR_INET", Bytes(28, 0)),
                  Member("remoteAddress", "SOCKADDR_INET", Bytes{2, 0, 0, 0x50} + Bytes(24, 0)),
                  Member("bIsTcp", "bool", {1}), Member("bAllow", "DWORD", U32(0)),
                  Member("Pid", "HANDLE", U32(0xFEDCBA98u))})));
  CTLS_Change_NetworkConnections_State back;
  ASSERT_EQ(test::Read(written, &back, "CTLS_Change_NetworkConnections_State"), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&back, &change, sizeof(change)), 0);
}

TEST(ConnectionMessages, TrafficJournalMessagesShareTheMemberKeyAndDifferInTypeHash) {
  CTL_ADD_RECORD_IPS_TRAFFIC_JRN ips;
  CTL_ADD_RECORD_FW_TRAFFIC_JRN fw;
  // Both records are filled through a pointer to their common type, which leaves the outer message
  // type as the one difference.
  for (TZTIPSTrafficJournalRecSerial* r : {&ips.IPSTrafficRec, &fw.IPSTrafficRec}) {
    r->cmnFld.recID = 99;
    r->AlarmLevel = 2;
    r->SourceAddress.Ipv4.sin_addr[3] = 7;
    ASSERT_EQ(r->DnsName.Assign(u"example.org"), Status(kStatusOk));
  }
  const Bytes a = test::Write(&ips, "CTL_ADD_RECORD_IPS_TRAFFIC_JRN");
  const Bytes b = test::Write(&fw, "CTL_ADD_RECORD_FW_TRAFFIC_JRN");
  // The key is loaded from offset 20 and takes four bytes, so the record must reach at least to
  // byte 24.
  ASSERT_GT(a.size(), 24u);
  EXPECT_EQ(Load32LE(a.data()), NameHash("CTL_ADD_RECORD_IPS_TRAFFIC_JRN"));
  EXPECT_EQ(Load32LE(b.data()), NameHash("CTL_ADD_RECORD_FW_TRAFFIC_JRN"));
  EXPECT_NE(Load32LE(a.data()), Load32LE(b.data()));
  // The member record after the struct header: same key, same bytes.
  EXPECT_EQ(Load32LE(a.data() + 20), MemberKey("IPSTrafficRec", "TZTIPSTrafficJournalRecSerial"));
  // The comparison starts at offset 8 to step over the leading type hash, which differs by design.
  EXPECT_EQ(Bytes(a.begin() + 8, a.end()), Bytes(b.begin() + 8, b.end()));

  // Each reads only its own type.
  CTL_ADD_RECORD_FW_TRAFFIC_JRN other;
  EXPECT_EQ(test::Read(a, &other, "CTL_ADD_RECORD_FW_TRAFFIC_JRN").code(), kStatusBadData);
  ASSERT_EQ(test::Read(b, &other, "CTL_ADD_RECORD_FW_TRAFFIC_JRN"), Status(kStatusOk));
  EXPECT_EQ(other.IPSTrafficRec.DnsName, fw.IPSTrafficRec.DnsName);
  EXPECT_EQ(other.IPSTrafficRec.SourceAddress.Ipv4.sin_addr[3], 7);
}

TEST(ConnectionMessages, JournalAddMessagesResetTheirRecordToANewOne) {
  CTL_ADD_RECORD_IPS_APPL_CTRL_JRN appl;
  appl.IPSApplCtrlRec.TypeOfAttack = APP_CONTROL::Type{3};
  appl.IPSApplCtrlRec.RuleID = 8;
  ASSERT_EQ(appl.IPSApplCtrlRec.Comment.Assign(u"blocked"), Status(kStatusOk));
  ASSERT_EQ(ResetToDefaults(&appl), Status(kStatusOk));
  // A reset record gets 0xFFFF here, not zero, so zeroing the memory would not do as a reset.
  EXPECT_EQ(appl.IPSApplCtrlRec.TypeOfAttack, APP_CONTROL::Type{0xFFFF});
  EXPECT_EQ(appl.IPSApplCtrlRec.RuleID, 0u);
  EXPECT_TRUE(appl.IPSApplCtrlRec.Comment.empty());
  EXPECT_EQ(internal::RefCount(appl.IPSApplCtrlRec), 0);

  CTL_ADD_RECORD_IPS_OS_EVENT_JRN os_event;
  os_event.IPSOSEventRec.Protocol = TZTIPSJournalProtocol{6};
  // The same kind of default must also arrive by the other road, reading a record that has no
  // members.
  ASSERT_EQ(test::Read(TopLevel("CTL_ADD_RECORD_IPS_OS_EVENT_JRN", Struct({})), &os_event,
                       "CTL_ADD_RECORD_IPS_OS_EVENT_JRN"),
            Status(kStatusOk));
  EXPECT_EQ(os_event.IPSOSEventRec.Protocol, TZTIPSJournalProtocol{0xFFFF});
}

TEST(ConnectionMessages, AddressItemsCopyTheirRuntimeWordButNeverSendIt) {
  ZtFwIpAddressItem item;
  EXPECT_EQ(item.RuntimeWord, 0u);
  item.address.Ipv4.sin_family = 2;
  item.OnLinkPrefixLength = 24;
  ASSERT_EQ(item.AdapterGUID.Assign(u"{4D36E972-E325-11CE-BFC1-08002BE10318}"), Status(kStatusOk));
  item.RuntimeWord = 0xA5A5A5A5u;

  ZtFwIpAddressItem copy(item);
  EXPECT_EQ(copy.RuntimeWord, 0xA5A5A5A5u);
  ZtFwIpAddressItem assigned;
  assigned = item;
  EXPECT_EQ(assigned.RuntimeWord, 0xA5A5A5A5u);
  EXPECT_EQ(assigned.AdapterGUID, item.AdapterGUID);

  const Bytes written = test::Write(&item, "ZtFwIpAddressItem");
  // The first bytes were written with 0xA5A5A5A5 in the word. Writing again with zero must give
  // identical bytes, which shows that the word has no part in the stream.
  item.RuntimeWord = 0;
  EXPECT_EQ(test::Write(&item, "ZtFwIpAddressItem"), written);
  // The sum is 160. The first 16 bytes are the record's header; 36 is an 8-byte entry prefix plus
  // the 28-byte address; the closing 8 + 78 is the GUID, whose 38 characters take 76 bytes, plus
  // two more.
  EXPECT_EQ(written.size(), 8u + 8 + 36 + 12 + 10 + 8 + 78);

  ZtFwIpAddressList list;
  // The copy is appended because it still carries 0xA5A5A5A5, while the item was cleared above.
  // That gives the zero found after the read its meaning.
  ASSERT_EQ(list.IpAddressList.Append(copy), Status(kStatusOk));
  ZtFwIpAddressList back;
  ASSERT_EQ(test::Read(test::Write(&list, "ZtFwIpAddressList"), &back, "ZtFwIpAddressList"),
            Status(kStatusOk));
  ASSERT_EQ(back.IpAddressList.count(), 1);
  EXPECT_EQ(back.IpAddressList[0].OnLinkPrefixLength, 24u);
  EXPECT_EQ(back.IpAddressList[0].AdapterGUID, item.AdapterGUID);
  EXPECT_EQ(back.IpAddressList[0].RuntimeWord, 0u);
}

TEST(ConnectionMessages, ConnectionOwnersRoundTrip) {
  CTLS_ConnectionParam param;
  param.procId = 4242;
  param.userLuid = {0x3E7, 0};
  param.userMandat = 2;
  // The two halves differ, 5 and 6, so swapping them on the way would be noticed.
  param.sessionId.luid2 = {5, 6};
  ZTUString name;
  ASSERT_EQ(name.Assign(u"NT AUTHORITY\\SYSTEM"), Status(kStatusOk));
  ASSERT_EQ(param.sidNameList.AppendCopy(&name), Status(kStatusOk));
  CTLS_ConnectionParam back;
  ASSERT_EQ(test::Read(test::Write(&param, "CTLS_ConnectionParam"), &back, "CTLS_ConnectionParam"),
            Status(kStatusOk));
  EXPECT_EQ(back.procId, 4242u);
  EXPECT_EQ(back.userLuid.LowPart, 0x3E7u);
  EXPECT_EQ(back.sessionId.luid2.HighPart, 6);
  // Asserted, not merely expected, because the next line dereferences the element.
  ASSERT_EQ(back.sidNameList.count(), 1u);
  EXPECT_EQ(*back.sidNameList.GetAt(0), name);
}

}  // namespace
}  // namespace zt
