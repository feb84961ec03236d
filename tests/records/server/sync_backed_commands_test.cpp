// Commands that carry synchronisation records: CRCs, account and descriptor items, server
// information and parameters.
#include <gtest/gtest.h>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/server/client_tree_commands.h"
#include "zt/records/server/server_info_commands.h"
#include "zt/records/server/unit_status_commands.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::Member;
using test::Read;
using test::Reset;
using test::Stream;
using test::Write;

bool AllZero(const ZtArray<DWORD>& words) {
  for (const DWORD w : words) {
    if (w != 0) return false;
  }
  return true;
}

// The CRC record of a command comes from its constructor: eight zero IDS/IPS entries. Present
// but without its entries, the nested record's own default (none) applies.
TEST(ClientSyncCrcCommands, DefaultCrcRecordHasEightEntries) {
  SS_OUT_GET_CLIENT_SYNC_CRC reply;
  reply.clientCrc.eventLogPolicy = 9;
  ASSERT_EQ(reply.clientCrc.ipsSettings.Append(5), Status(kStatusOk));
  ASSERT_EQ(Reset(reply), Status(kStatusOk));
  EXPECT_EQ(reply.clientCrc.ipsSettings.count(), 8);
  EXPECT_TRUE(AllZero(reply.clientCrc.ipsSettings));
  EXPECT_EQ(reply.clientCrc.eventLogPolicy, 0u);

  SS_CMD_SET_CLIENT_SYNC_CRC set;
  ASSERT_EQ(Read(Stream<SS_CMD_SET_CLIENT_SYNC_CRC>(
                     Member("clientName", "ZTUString", test::Utf16z(u"WS-2"))),
                 set),
            Status(kStatusOk));
  EXPECT_EQ(set.clientCrc.ipsSettings.count(), 8);

  const Bytes without_entries = Stream<SS_OUT_GET_CLIENT_SYNC_CRC>(
      Member("clientCrc", "ZtClientCrc32", Member("eventLogPolicy", "DWORD", test::U32(3))));
  ASSERT_EQ(Read(without_entries, reply), Status(kStatusOk));
  EXPECT_EQ(reply.clientCrc.eventLogPolicy, 3u);
  EXPECT_EQ(reply.clientCrc.ipsSettings.count(), 0);
}

TEST(AccountCommands, AddRemoveOnAllClientsDefaultsToNoActionAndNoAccounts) {
  SS_CMD_ADDREMOVE_ALLCLIENTS_USERS command;
  EXPECT_EQ(command.action, -1);
  command.action = 1;
  auto* account = New<TSSClientDynamicInfoAccount>();
  ASSERT_NE(account, nullptr);
  ASSERT_EQ(account->name.Assign(u"user1"), Status(kStatusOk));
  ASSERT_EQ(command.users.Append(account), Status(kStatusOk));
  ASSERT_EQ(Reset(command), Status(kStatusOk));
  EXPECT_EQ(command.action, -1);
  EXPECT_EQ(command.users.count(), 0u);
  EXPECT_EQ(test::EntryOf(Write(command), MemberKey("action", "INT")),
            Member("action", "INT", test::U32(0xFFFFFFFF)));
}

// The descriptor's default resets its identity and action and keeps the item's kind; a
// descriptor present without its kind takes the kind's own default.
TEST(DescriptorCommands, DeleteOnAllClientsKeepsTheKindThroughItsDefault) {
  SS_CMD_DEL_ALL_CLIENTS_RMV_DESCR command;
  command.rmvDescr.type = TSSDynamicItemType{7};
  ASSERT_EQ(command.rmvDescr.descrId.path.Assign(u"\\\\srv\\usb"), Status(kStatusOk));
  command.rmvDescr.descrId.driveType = 2;
  command.rmvDescr.action = TZtSSActionForClnListItem{1};
  ASSERT_EQ(Read(Stream<SS_CMD_DEL_ALL_CLIENTS_RMV_DESCR>({}), command), Status(kStatusOk));
  EXPECT_EQ(command.rmvDescr.type, TSSDynamicItemType{7});
  EXPECT_TRUE(command.rmvDescr.descrId.path.empty());
  EXPECT_EQ(command.rmvDescr.descrId.driveType, 0u);
  EXPECT_EQ(command.rmvDescr.action, TZtSSActionForClnListItem{0});

  const Bytes without_kind = Stream<SS_CMD_DEL_ALL_CLIENTS_RMV_DESCR>(
      Member("rmvDescr", "TSSClientDynamicInfoRmvDescr",
             Member("action", "TZtSSActionForClnListItem", test::U32(1))));
  ASSERT_EQ(Read(without_kind, command), Status(kStatusOk));
  EXPECT_EQ(command.rmvDescr.action, TZtSSActionForClnListItem{1});
  TSSClientDynamicInfoRmvDescr item;
  item.type = TSSDynamicItemType{7};
  ASSERT_EQ(ResetToDefaults(&item), Status(kStatusOk));
  ASSERT_NE(item.type, TSSDynamicItemType{7});
  EXPECT_EQ(command.rmvDescr.type, item.type);
}

// Server information defaults to a new record, cleared; the same record under two member
// names travels under two keys.
TEST(ServerInfoCommands, InformationDefaultsToAClearedRecord) {
  SS_OUT_GET_SERVER_INFO reply;
  ASSERT_EQ(reply.ssInfo.serverName.Assign(u"SS-MAIN"), Status(kStatusOk));
  reply.ssInfo.clients = 40;
  reply.ssInfo.enableFW = 1;
  const Bytes as_new = Write(SS_OUT_GET_SERVER_INFO{});
  ASSERT_EQ(Reset(reply), Status(kStatusOk));
  EXPECT_TRUE(reply.ssInfo.serverName.empty());
  EXPECT_EQ(reply.ssInfo.clients, 0u);
  EXPECT_EQ(reply.ssInfo.enableFW, 0);
  EXPECT_EQ(Write(reply), as_new);

  EXPECT_NE(MemberKey("ssInfo", "TSSServerInfo"), MemberKey("grInfo", "TSSServerInfo"));
  SS_OUT_GET_GROUP_INFO group;
  group.grInfo.clients = 3;
  const Bytes group_entry = test::EntryOf(Write(group), MemberKey("grInfo", "TSSServerInfo"));
  ASSERT_FALSE(group_entry.empty());
  // A group's entry read as the server's information is skipped: the reply keeps its default.
  ASSERT_EQ(Read(Stream<SS_OUT_GET_SERVER_INFO>(group_entry), reply), Status(kStatusOk));
  EXPECT_EQ(reply.ssInfo.clients, 0u);
}

}  // namespace
}  // namespace zt
