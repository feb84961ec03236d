/*
 * Checks security-server records through their registered types: the values that a reset or a
 * missing member leaves, the place of members in the written bytes, and the wiping of keys and
 * passwords. The tests for defaults set members to other values, then reset the record or read a
 * stream without those members, and compare. Byte-level checks write a record and pick out one
 * entry by its key, which is made from the member's name and type name. The task tests fill
 * records with Task and compare them with ExpectSameTask. Each test builds its own records, so
 * none needs another to run first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/server/client_registration.h"
#include "zt/records/server/domain_commands.h"
#include "zt/records/server/server_to_server.h"
#include "zt/records/server/siem_commands.h"
#include "zt/records/server/tasks.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;

// Empty text is answered without calling c_str(), so the result does not depend on what that
// returns for a string without content. Comparing std::u16string values compares the characters
// and not the pointers.
std::u16string TextOf(const ZTUString& s) { return s.empty() ? u"" : s.c_str(); }

TEST(ServerCommands, DefaultsComeBackOnResetAndForMissingMembers) {
  SS_CMD_GET_EVENTS events;
  ASSERT_EQ(events.clientName.Assign(u"pc-17"), Status(kStatusOk));
  // The default is 1, so the member is set to 0 before the reset and once more before the read.
  // Without the second change, the value left by the reset would hide a read that did nothing.
  events.getOnlyNew = 0;
  ASSERT_EQ(test::Reset(events), Status(kStatusOk));
  EXPECT_TRUE(events.clientName.empty());
  EXPECT_EQ(events.getOnlyNew, 1);
  events.getOnlyNew = 0;
  ASSERT_EQ(test::Read(test::Stream<SS_CMD_GET_EVENTS>({}), events), Status(kStatusOk));
  EXPECT_EQ(events.getOnlyNew, 1);

  SS_CMD_GET_INSPECT_OBJS inspect;
  // The stream below has a record header but no members, so the change from 7 to 1 can come only
  // from the default for a missing member.
  inspect.source = TSSComponent{7};
  ASSERT_EQ(test::Read(test::Stream<SS_CMD_GET_INSPECT_OBJS>({}), inspect), Status(kStatusOk));
  EXPECT_EQ(inspect.source, TSSComponent{1});

  SS_CMD_GET_SIEM_DMN_NODE_PARAMS node;
  node.nodeInfo.source = TSSComponent{9};
  node.nodeInfo.type = TSSOperationObjectType{9};
  ASSERT_EQ(node.nodeInfo.name.Assign(u"node"), Status(kStatusOk));
  ASSERT_EQ(test::Reset(node), Status(kStatusOk));
  EXPECT_EQ(node.nodeInfo.source, TSSComponent{1});
  EXPECT_EQ(node.nodeInfo.type, TSSOperationObjectType{4});
  EXPECT_TRUE(node.nodeInfo.name.empty());

  SS_SRV_CMD_NOTIFY_REGISTER_SERVER notify;
  notify.jrnStatus = 0;
  ASSERT_EQ(notify.compName.Assign(u"ss-2"), Status(kStatusOk));
  // Only action is present, as the single word 3. The read must take that value and still put the
  // defaults into the other members, which were changed beforehand: compName becomes empty and
  // jrnStatus goes from 0 to 0xC0000001.
  const Bytes only_action = test::Entry(MemberKey("action", "DWORD"), test::Words({3}));
  ASSERT_EQ(test::Read(test::Stream<SS_SRV_CMD_NOTIFY_REGISTER_SERVER>(only_action), notify),
            Status(kStatusOk));
  EXPECT_EQ(notify.action, 3u);
  EXPECT_TRUE(notify.compName.empty());
  EXPECT_EQ(static_cast<uint32_t>(notify.jrnStatus), 0xC0000001u);

  SS_SRV_CMD_CONSOLECONNECTED_COMMAND connected;
  connected.actionFlag = 0;
  ASSERT_EQ(test::Reset(connected), Status(kStatusOk));
  EXPECT_EQ(connected.actionFlag, 1);

  SS_AUTP_CMD_SET_CLN_VCENTER vcenter;
  vcenter.action = 0;
  vcenter.clnViOptions.unitRole = 5;
  // The fill covers the 76 bytes of the nested key, and the check after the reset covers the same
  // 76, so a reset that stopped at the outer members would be caught.
  std::memset(vcenter.clnViOptions.ssGeneratedKey.bytes, 0x5A, 76);
  ASSERT_EQ(test::Reset(vcenter), Status(kStatusOk));
  EXPECT_EQ(vcenter.action, 2u);
  EXPECT_EQ(vcenter.clnViOptions.unitRole, 0u);
  EXPECT_TRUE(test::AllZero(Bytes(vcenter.clnViOptions.ssGeneratedKey.bytes,
                                  vcenter.clnViOptions.ssGeneratedKey.bytes + 76)));

  SS_AUTP_CMD_REGISTER_CLN register_client;
  register_client.action = 0;
  ASSERT_EQ(test::Reset(register_client), Status(kStatusOk));
  EXPECT_EQ(register_client.action, 4u);

  SS_OUT_GET_CONNECTION_MODE mode;
  mode.accessmode = ztEnumConsoleAccessModes{0};
  ASSERT_EQ(test::Read(test::Stream<SS_OUT_GET_CONNECTION_MODE>({}), mode), Status(kStatusOk));
  EXPECT_EQ(mode.accessmode, ztEnumConsoleAccessModes{1});
}

TEST(ServerCommands, NamesAreRegisteredExactlyAsTheWireSpellsThem) {
  // These spellings are part of the wire format, because a type is found by its name and the
  // name's hash goes into the record header. Correcting SYNCRONIZATION would make the type
  // unreachable under the name that is expected here.
  for (const char* name : {"SS_SRV_CMD_SYNCRONIZATION", "SS_SRV_OUT_SYNCRONIZATION",
                           "SS_SRV_CMD_CHECKSRV_OUT", "SS_CMD_GET_DB_FILLING"}) {
    EXPECT_NE(Registry().FindType(name), nullptr) << name;
  }
  for (const char* name :
       {"SS_SRV_CMD_SYNCHRONIZATION", "SS_SRV_OUT_SYNCHRONIZATION", "SS_SRV_OUT_CHECKSRV"}) {
    EXPECT_EQ(Registry().FindType(name), nullptr) << name;
  }
  const SS_SRV_CMD_SYNCRONIZATION request;
  ZtBinaryArray out;
  // The record itself is valid and only the name is unknown, so the failure comes from the lookup
  // by name.
  EXPECT_EQ(Registry().SerializeByName(&request, &out, "SS_SRV_CMD_SYNCHRONIZATION"),
            Status(kStatusBadData));
  // Parameterless requests travel as bare records without member entries.
  EXPECT_EQ(test::Write(request), test::EmptyRecord("SS_SRV_CMD_SYNCRONIZATION"));
  EXPECT_EQ(test::Write(SS_CMD_GET_DB_CONNECT_PARAMS{}),
            test::EmptyRecord("SS_CMD_GET_DB_CONNECT_PARAMS"));
}

TEST(ServerCommands, RawBlocksTravelAsTheirBytes) {
  ZtSyncTime time;
  time.sysTime.wYear = 2026;
  std::memset(&time.timeZone, 0xFF, sizeof(time.timeZone));
  const Bytes written = test::Write(time);
  const Bytes zone = test::EntryOf(written, MemberKey("timeZone", "TIME_ZONE_INFORMATION"));
  // An entry has 8 bytes before its content. The 172 bytes are the Windows layout of
  // TIME_ZONE_INFORMATION: three 4-byte biases, two names of 32 UTF-16 units and two 16-byte
  // SYSTEMTIME values, which is 12 + 128 + 32.
  ASSERT_EQ(zone.size(), 8u + 172u);
  EXPECT_EQ(Bytes(zone.begin() + 8, zone.end()), Bytes(172, 0xFF));
  ZtSyncTime back;
  ASSERT_EQ(test::Read(written, back), Status(kStatusOk));
  EXPECT_EQ(back.sysTime.wYear, 2026);
  EXPECT_EQ(std::memcmp(&back.timeZone, &time.timeZone, 172), 0);

  SS_CMD_REGISTER_CONNECTION_KEY key;
  // The bytes run from 1 to 76 and none is zero, so a byte that was skipped or moved differs from
  // what is expected.
  for (int i = 0; i < 76; ++i) key.idKey.bytes[i] = static_cast<uint8_t>(i + 1);
  const Bytes entry = test::EntryOf(test::Write(key), MemberKey("idKey", "TZtKey"));
  ASSERT_EQ(entry.size(), 8u + 76u);
  EXPECT_TRUE(Bytes(entry.begin() + 8, entry.end()) ==
              Bytes(key.idKey.bytes, key.idKey.bytes + 76));
}

TEST(ServerCommands, RegistrationKeyIsWipedWhenReleased) {
  alignas(
      SS_CMD_REGISTER_CONNECTION_KEY) unsigned char storage[sizeof(SS_CMD_REGISTER_CONNECTION_KEY)];
  // Placement in a local byte array keeps the memory readable after the destructor call, and the
  // check then covers every byte of the record, not only the key.
  auto* key = new (storage) SS_CMD_REGISTER_CONNECTION_KEY;
  std::memset(key->idKey.bytes, 0xA5, 76);
  key->~SS_CMD_REGISTER_CONNECTION_KEY();
  EXPECT_TRUE(test::AllZero(Bytes(storage, storage + sizeof(storage))));
}

TEST(ServerCommands, DatabasePasswordIsWipedOnResetAndNeverShown) {
  SS_CMD_SET_DB_CONNECT_PARAMS command;
  ASSERT_EQ(command.ssDBConnectParams.User.Assign(u"auditor"), Status(kStatusOk));
  ASSERT_EQ(command.ssDBConnectParams.Password.Assign(u"correct horse"), Status(kStatusOk));

  const ZtStructRegBase* type = FindTypeOf<SS_CMD_SET_DB_CONNECT_PARAMS>();
  ASSERT_NE(type, nullptr);
  // A default record is the other side of the comparison, so the user name and the password both
  // count as differences that could appear in the text.
  const SS_CMD_SET_DB_CONNECT_PARAMS reference;
  ZTUString text;
  for (const ZtMemberInfo& m : type->members()) {
    m.DiffMember(&text, &reference, &command, nullptr).Ignore();
  }
  const std::u16string shown = TextOf(text);
  // One word of the password is enough to look for, as text holding the whole password would hold
  // this word too.
  EXPECT_EQ(shown.find(u"horse"), std::u16string::npos);

  ASSERT_EQ(test::Reset(command), Status(kStatusOk));
  const ZtSecretString& password = command.ssDBConnectParams.Password;
  EXPECT_TRUE(password.empty());
  // A reset may keep the buffer for later use. If it does, the whole capacity must be zero, since
  // checking only up to the length of an empty string would look at nothing.
  if (password.capacity() != 0) {
    const auto* buffer = reinterpret_cast<const uint8_t*>(password.c_str());
    EXPECT_TRUE(test::AllZero(Bytes(buffer, buffer + password.capacity())));
  }
}

TEST(ServerCommands, NestedCommandRecordsTakeTheirOwnDefaults) {
  TZtMySecurityDomain domain;
  ASSERT_EQ(domain.secDomain.domainName.Assign(u"corp"), Status(kStatusOk));
  ASSERT_EQ(domain.myComputerName.Assign(u"pc-1"), Status(kStatusOk));
  // Members at two depths are changed, so the reset has to reach the records inside the outer one
  // as well as its own strings.
  domain.sendNewComputerName.action = 3;
  ASSERT_EQ(domain.sendNewComputerName.param.Assign(u"a"), Status(kStatusOk));
  ASSERT_EQ(domain.sendNewComputerName.param2.Assign(u"b"), Status(kStatusOk));
  ASSERT_EQ(test::Reset(domain), Status(kStatusOk));
  EXPECT_TRUE(domain.secDomain.domainName.empty());
  EXPECT_TRUE(domain.myComputerName.empty());
  EXPECT_EQ(domain.sendNewComputerName.action, 0u);
  EXPECT_TRUE(domain.sendNewComputerName.param.empty());
  EXPECT_TRUE(domain.sendNewComputerName.param2.empty());
}

TEST(ServerCommands, NsdEventsRequestResetsToItsDefaults) {
  SS_CMD_GET_NSD_EVENTS nsd;
  nsd.period = TSSOperationPeriod{6};
  nsd.node.source = TSSComponent{3};
  nsd.node.type = TSSOperationObjectType{9};
  std::memset(nsd.dtFrom.bytes, 0x44, 7);
  std::memset(nsd.dtTo.bytes, 0x45, 7);
  // The entry is looked up under the enum's type name while the period still has its changed
  // value, which shows that the member is really written before the reset is tried.
  EXPECT_FALSE(test::EntryOf(test::Write(nsd), MemberKey("period", "TSSOperationPeriod")).empty());
  ASSERT_EQ(test::Reset(nsd), Status(kStatusOk));
  EXPECT_EQ(nsd.period, TSSOperationPeriod{4});
  EXPECT_EQ(nsd.node.source, TSSComponent{1});
  EXPECT_EQ(nsd.node.type, TSSOperationObjectType{4});
  // The dates were filled with 0x44 and 0x45 bytes, so being equal to a fresh TZtLockDateTime
  // means that the reset replaced them.
  EXPECT_TRUE(nsd.dtFrom == TZtLockDateTime{});
  EXPECT_TRUE(nsd.dtTo == TZtLockDateTime{});

  SS_CMD_SET_INSPECT_OBJS set_inspect;
  set_inspect.source = TSSComponent{5};
  ASSERT_EQ(test::Read(test::Stream<SS_CMD_SET_INSPECT_OBJS>({}), set_inspect), Status(kStatusOk));
  EXPECT_EQ(set_inspect.source, TSSComponent{1});
}

TEST(ServerCommands, NestedRegistrationWithoutItsServerReadsEmpty) {
  REGISTER_SERVER_IN_DOMAIN_AND_CLIENT_IN_SERVER both;
  ASSERT_EQ(both.rs.regServer.compName.Assign(u"old"), Status(kStatusOk));
  both.rs.regServer.action = 3;
  // The entry for rs is present but has no content, which is not the same as a missing entry. The
  // nested record must then fall back to its defaults: action goes from 3 to 0 and the name "old"
  // disappears.
  const Bytes entries = test::Entry(MemberKey("RegisterClient", "BOOL"), test::Words({1})) +
                        test::Entry(MemberKey("RegisterServer", "BOOL"), test::Words({0})) +
                        test::Entry(MemberKey("rs", "SS_CMD_REGISTER_SERVER_IN_DOMAIN"), Bytes{});
  ASSERT_EQ(test::Read(test::Stream<REGISTER_SERVER_IN_DOMAIN_AND_CLIENT_IN_SERVER>(entries), both),
            Status(kStatusOk));
  EXPECT_EQ(both.RegisterClient, 1);
  EXPECT_EQ(both.RegisterServer, 0);
  EXPECT_EQ(both.rs.regServer.action, 0u);
  EXPECT_TRUE(both.rs.regServer.compName.empty());
  EXPECT_NE(Registry().FindType("REGISTER_SERVER_IN_DOMAIN_AND_CLIENT_IN_SERVER"), nullptr);
  EXPECT_EQ(Registry().FindType("SS_REGISTER_SERVER_IN_DOMAIN_AND_CLIENT_IN_SERVER"), nullptr);
}

TEST(ServerCommands, ThePeriodsOfTwoRequestsTravelUnderTwoKeys) {
  // The type name is part of the key, so two members with the same name but different types do not
  // answer to each other's key. Changing a member's declared type name therefore changes its key
  // on the wire.
  EXPECT_NE(MemberKey("period", "TSSOperationPeriod"), MemberKey("period", "DWORD"));
  SS_CMD_GET_NSD_EVENTS nsd;
  nsd.period = TSSOperationPeriod{6};
  const Bytes nsd_bytes = test::Write(nsd);
  EXPECT_FALSE(test::EntryOf(nsd_bytes, MemberKey("period", "TSSOperationPeriod")).empty());
  EXPECT_TRUE(test::EntryOf(nsd_bytes, MemberKey("period", "DWORD")).empty());
  SS_CMD_GET_EVENTS_PERIOD by_period;
  by_period.period = 6;
  const Bytes period_bytes = test::Write(by_period);
  EXPECT_FALSE(test::EntryOf(period_bytes, MemberKey("period", "DWORD")).empty());
  EXPECT_TRUE(test::EntryOf(period_bytes, MemberKey("period", "TSSOperationPeriod")).empty());
  ASSERT_EQ(test::Reset(by_period), Status(kStatusOk));
  EXPECT_EQ(by_period.period, 0u);

  SS_CMD_GET_EVENTS_COUNT count;
  count.getOnlyNew = 0;
  ASSERT_EQ(test::Read(test::Stream<SS_CMD_GET_EVENTS_COUNT>({}), count), Status(kStatusOk));
  EXPECT_EQ(count.getOnlyNew, 1);
  SS_CMD_MODIFY_EVENTS_LIST modify;
  modify.source = TSSComponent{2};
  ASSERT_EQ(test::Reset(modify), Status(kStatusOk));
  EXPECT_EQ(modify.source, TSSComponent{1});
}

// One number gives each task its own values. With mark 2 the GUID and assignTime bytes are 2, the
// completeTime bytes are 3, status is 20 and type is 200. EXPECT is used because the ASSERT macros
// work only in functions that return void.
TSSTask Task(uint8_t mark, const char16_t* client, const char16_t* author) {
  TSSTask task;
  std::memset(&task.guid, mark, sizeof(task.guid));
  task.cmpt = TSSComponent{mark};
  EXPECT_EQ(task.clientName.Assign(client), Status(kStatusOk));
  EXPECT_EQ(task.authorName.Assign(author), Status(kStatusOk));
  std::memset(task.assignTime.bytes, mark, 7);
  std::memset(task.completeTime.bytes, mark + 1, 7);
  task.status = mark * 10u;
  task.type = mark * 100u;
  return task;
}

// The EXPECT macros carry on after a mismatch, so one run reports every member that differs. A
// member added to TSSTask needs a line here, or the copy and round-trip tests will not notice its
// loss.
void ExpectSameTask(const TSSTask& a, const TSSTask& b) {
  EXPECT_EQ(std::memcmp(&a.guid, &b.guid, sizeof(GUID)), 0);
  EXPECT_EQ(a.cmpt, b.cmpt);
  EXPECT_EQ(TextOf(a.clientName), TextOf(b.clientName));
  EXPECT_EQ(TextOf(a.authorName), TextOf(b.authorName));
  EXPECT_TRUE(a.assignTime == b.assignTime);
  EXPECT_TRUE(a.completeTime == b.completeTime);
  EXPECT_EQ(a.status, b.status);
  EXPECT_EQ(a.type, b.type);
}

TEST(ServerTasks, ListCopiesOwnTheirTasks) {
  TSSTaskList source;
  // The second task has no author and the third no client, so empty strings go through copying and
  // the round trip too.
  const TSSTask tasks[] = {Task(1, u"pc-1", u"admin"), Task(2, u"pc-2", u""),
                           Task(3, u"", u"operator")};
  for (const TSSTask& t : tasks) ASSERT_EQ(source.tasks.AppendCopy(&t), Status(kStatusOk));

  TSSTaskList copy;
  ASSERT_EQ(copy.tasks.CopyFrom(source.tasks), Status(kStatusOk));
  ASSERT_EQ(copy.tasks.count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    ExpectSameTask(*copy.tasks.GetAt(i), tasks[i]);
    // Different pointers show that the copy has its own text buffer. Empty names are left out,
    // since nothing is asked of the pointer that an empty string returns.
    if (!tasks[i].clientName.empty()) {
      EXPECT_NE(copy.tasks.GetAt(i)->clientName.c_str(), source.tasks.GetAt(i)->clientName.c_str());
    }
  }
  // Deleting the source's tasks shows the same from the other side: the copied task must still be
  // whole when its original is gone.
  source.tasks.DeleteAll();
  ExpectSameTask(*copy.tasks.GetAt(0), tasks[0]);

  TSSTask self = Task(4, u"pc-4", u"admin");
  const TSSTask& same = self;
  // Assigning through the reference is a self-assignment, which must not clear the strings before
  // they are copied. The expected task is built anew, so it cannot share any damage.
  self = same;
  ExpectSameTask(self, Task(4, u"pc-4", u"admin"));

  // The list travels and comes back whole.
  TSSTaskList back;
  ASSERT_EQ(test::Read(test::Write(copy), back), Status(kStatusOk));
  ASSERT_EQ(back.tasks.count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) ExpectSameTask(*back.tasks.GetAt(i), tasks[i]);
}

TEST(ServerTasks, MissingMembersAndResetsGiveEmptyValues) {
  SS_CMD_ADD_TASK add;
  const TSSTask task = Task(5, u"pc-5", u"admin");
  add.task = task;
  // The task's entry is cut out of a complete record and used below as the only member of a
  // stream, so its bytes come from the real writer.
  const Bytes task_only = test::EntryOf(test::Write(add), MemberKey("task", "TSSTask"));
  ASSERT_FALSE(task_only.empty());
  ZTUString client;
  ASSERT_EQ(client.Assign(u"pc-9"), Status(kStatusOk));
  // The client list and the data are filled only after the entry was taken, so the record holds
  // old content that the read has to remove.
  ASSERT_EQ(add.clients.AppendCopy(&client), Status(kStatusOk));
  const uint8_t payload[] = {1, 2, 3};
  ASSERT_EQ(add.data.AssignBytes(payload, sizeof(payload)), Status(kStatusOk));
  ASSERT_EQ(test::Read(test::Stream<SS_CMD_ADD_TASK>(task_only), add), Status(kStatusOk));
  EXPECT_EQ(add.clients.count(), 0u);
  EXPECT_EQ(add.data.size(), 0u);
  // The one member present in the stream must arrive unharmed while the missing ones around it are
  // emptied.
  ExpectSameTask(add.task, task);

  SS_CMD_OUT_GET_TASK_RESULTS results;
  results.taskStat = 2;
  std::memset(results.complTime.bytes, 0x33, 7);
  ASSERT_EQ(results.resData.AssignBytes(payload, sizeof(payload)), Status(kStatusOk));
  ASSERT_EQ(test::Reset(results), Status(kStatusOk));
  EXPECT_EQ(results.taskStat, 0u);
  EXPECT_TRUE(results.complTime == TZtLockDateTime{});
  EXPECT_EQ(results.resData.size(), 0u);
}

}  // namespace
}  // namespace zt
