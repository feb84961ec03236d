/*
 * Checks the records exchanged between a client and its server, above all the registration with
 * its nested names, lists, options and secrets. Registration() fills one, and ExpectSame and
 * ExpectDefault compare the result after a copy, a read or a reset. The failure tests use
 * HeapProbe to refuse memory during CopyFrom and then look at which members still arrived. The
 * last test moves entries between message types to show that the member key and the type hash are
 * checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/control/server_link.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::IsZero;
using test::Read;
using test::Reset;
using test::ResetOrRead;
using test::Stream;
using test::U32;
using test::Write;

Status AddText(ZtListZtNew<ZTUString>& list, const char16_t* text) {
  // The text is an argument of the format, not the format itself, so a percent sign in it would be
  // taken literally.
  const ZTUString s(64, u"%s", text);
  return list.AppendCopy(&s);
}

// A registration with every kind of member set, the reserved bytes included.
TZtRegisterClient Registration() {
  TZtRegisterClient client;
  client.action = 3;
  // The key, and below the reserved bytes, get their own fill values, 0xA5 and 0x5A, so that a run
  // of either can be recognised in a written stream.
  std::fill_n(client.ssAccessKey.bytes, 64, uint8_t{0xA5});
  EXPECT_EQ(client.clientName.Assign(u"PC-7"), Status(kStatusOk));
  EXPECT_EQ(client.clientNameWithDomain.Assign(u"CORP\\PC-7"), Status(kStatusOk));
  EXPECT_EQ(AddText(client.ipList, u"10.0.0.7"), Status(kStatusOk));
  EXPECT_EQ(AddText(client.ipList, u"fe80::7"), Status(kStatusOk));
  EXPECT_EQ(client.ssName.Assign(u"SS"), Status(kStatusOk));
  EXPECT_EQ(client.ssNames.fullName.Assign(u"ss.corp"), Status(kStatusOk));
  EXPECT_EQ(AddText(client.ssNames.ipList, u"10.0.0.1"), Status(kStatusOk));
  EXPECT_EQ(client.ssUserPwd.Assign(u"s3cret"), Status(kStatusOk));
  std::fill_n(client.reserved, sizeof(client.reserved), uint8_t{0x5A});
  client.vmVCenterOptions.unitRole = 2;
  EXPECT_EQ(client.vmVCenterOptions.ssName.Assign(u"vc"), Status(kStatusOk));
  client.vmViOptions.ssGeneratedKey.bytes[75] = 9;
  EXPECT_EQ(client.ssGroup.Assign(u"group"), Status(kStatusOk));
  client.ztVersion = 4;
  client.buildNumber = 1200;
  client.updateNumber = 7;
  return client;
}

// Compares two registrations but leaves the reserved bytes out, because a read does not bring them
// over; callers that expect them to match compare them separately.
void ExpectSame(const TZtRegisterClient& a, const TZtRegisterClient& b) {
  EXPECT_EQ(a.action, b.action);
  EXPECT_TRUE(std::memcmp(&a.ssAccessKey, &b.ssAccessKey, 64) == 0);
  EXPECT_EQ(a.clientName, b.clientName);
  EXPECT_EQ(a.clientNameWithDomain, b.clientNameWithDomain);
  // The counts must agree before the loop uses one index for both lists. ASSERT leaves this helper
  // alone, so the calling test carries on after a failure here.
  ASSERT_EQ(a.ipList.count(), b.ipList.count());
  for (uint32_t i = 0; i < a.ipList.count(); ++i) EXPECT_EQ(*a.ipList.GetAt(i), *b.ipList.GetAt(i));
  EXPECT_EQ(a.ssName, b.ssName);
  EXPECT_EQ(a.ssNames.fullName, b.ssNames.fullName);
  EXPECT_EQ(a.ssNames.ipList.count(), b.ssNames.ipList.count());
  // EXPECT_TRUE reports just the expression on failure, whereas EXPECT_EQ would print both
  // passwords into the test log.
  EXPECT_TRUE(a.ssUserPwd == b.ssUserPwd);
  EXPECT_EQ(a.vmVCenterOptions.unitRole, b.vmVCenterOptions.unitRole);
  EXPECT_EQ(a.vmVCenterOptions.ssName, b.vmVCenterOptions.ssName);
  EXPECT_EQ(a.vmViOptions.ssGeneratedKey.bytes[75], b.vmViOptions.ssGeneratedKey.bytes[75]);
  EXPECT_EQ(a.ssGroup, b.ssGroup);
  EXPECT_EQ(a.ztVersion, b.ztVersion);
  EXPECT_EQ(a.buildNumber, b.buildNumber);
  EXPECT_EQ(a.updateNumber, b.updateNumber);
}

// Describes a registration that holds nothing. Reserved bytes are not examined, since they keep
// their old content when a message is read.
void ExpectDefault(const TZtRegisterClient& client) {
  EXPECT_EQ(client.action, 0u);
  EXPECT_TRUE(IsZero(&client.ssAccessKey, 64));
  EXPECT_TRUE(client.clientName.empty() && client.clientNameWithDomain.empty() &&
              client.ssName.empty() && client.ssUserPwd.empty() && client.ssGroup.empty());
  EXPECT_TRUE(client.ssNames.name.empty() && client.ssNames.fullName.empty());
  for (const auto* list : {&client.ipList, &client.ssNames.ipList}) {
    EXPECT_EQ(list->count(), 0u);
    // The grow step belongs to the default: a list that is rebuilt or cleared must come back with
    // 20, not merely with a count of zero.
    EXPECT_EQ(list->growStep(), 20u);
  }
  for (const ZtViUnitOptions* options : {&client.vmVCenterOptions, &client.vmViOptions}) {
    EXPECT_EQ(options->unitRole, 0u);
    EXPECT_TRUE(options->ssName.empty());
    EXPECT_TRUE(IsZero(&options->ssGeneratedKey, sizeof(TZtKey)));
  }
  EXPECT_EQ(client.ztVersion + client.buildNumber + client.updateNumber, 0);
}

TEST(RegisterClient, DefaultIsZeroAndEmptyWhetherConstructedResetOrMissing) {
  // A const object needs its defaults from the constructor, since nothing can be assigned to it
  // later. Here alone the reserved bytes are checked for zero too.
  const CTLS_SS_REGISTER_CLIENT fresh;
  ExpectDefault(fresh.regClient);
  EXPECT_TRUE(IsZero(fresh.regClient.reserved, sizeof(fresh.regClient.reserved)));
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "stream without regClient");
    CTLS_SS_REGISTER_CLIENT message;
    // The member is filled first, so that both the reset and the stream without its entry have
    // something to remove.
    message.regClient = Registration();
    ASSERT_EQ(ResetOrRead(message, reset), Status(kStatusOk));
    ExpectDefault(message.regClient);
  }
}

TEST(RegisterClient, CopyTakesTheReservedBytesWhichNeverTravel) {
  const TZtRegisterClient source = Registration();
  TZtRegisterClient copy;
  ASSERT_EQ(copy.CopyFrom(source), Status(kStatusOk));
  ExpectSame(copy, source);
  // CopyFrom works in memory and takes the reserved bytes along, unlike the stream further down.
  EXPECT_TRUE(std::memcmp(copy.reserved, source.reserved, sizeof(copy.reserved)) == 0);
  const TZtRegisterClient& same = copy;
  copy = same;  // self-assignment keeps everything
  ExpectSame(copy, source);

  // On the wire: the key as 64 raw bytes, the reserved bytes nowhere; reading leaves them.
  const Bytes written = Write(source);
  EXPECT_TRUE(test::EntryOf(written, MemberKey("ssAccessKey", "TZtPwdHashUnion")) ==
              Entry(MemberKey("ssAccessKey", "TZtPwdHashUnion"), Bytes(64, 0xA5)));
  // Looks for the complete run of 0x5A bytes; getting the end iterator back means that it occurs
  // nowhere in the stream.
  EXPECT_EQ(std::search(written.begin(), written.end(), source.reserved,
                        source.reserved + sizeof(source.reserved)),
            written.end());
  TZtRegisterClient back;
  // 0x11 tells three outcomes apart: 0x5A would mean that the bytes had travelled, 0 that the
  // reader had cleared them, and 0x11 that it left them alone.
  std::fill_n(back.reserved, sizeof(back.reserved), uint8_t{0x11});
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  ExpectSame(back, source);
  EXPECT_TRUE(std::all_of(back.reserved, back.reserved + sizeof(back.reserved),
                          [](uint8_t b) { return b == 0x11; }));
}

TEST(RegisterClient, FailedCopyReportsTheFirstFailureAndGoesOn) {
  // Source and target are built before the probe exists, so their own requests do not shift the
  // count of the one that is to fail.
  const TZtRegisterClient source = Registration();
  TZtRegisterClient target;
  {
    // The probe lives in a block of its own; the comparisons after it run with a working heap.
    test::HeapProbe heap;
    heap.FailRequest(1);  // clientName
    EXPECT_EQ(target.CopyFrom(source), Status(kStatusNoMemory));
  }
  // The member whose request failed is empty, and those after it hold the source's values. A
  // caller that gets kStatusNoMemory therefore has a partly filled target, not the old one.
  EXPECT_TRUE(target.clientName.empty());
  EXPECT_EQ(target.clientNameWithDomain, source.clientNameWithDomain);
  EXPECT_EQ(target.ipList.count(), 2u);
  EXPECT_EQ(target.ssGroup, source.ssGroup);
  EXPECT_EQ(target.updateNumber, 7);
}

TEST(RegisterClient, SecretsShowInNoTextAndTheKeyIsWipedWhenReleased) {
  // Names one secret member, with a record where it is empty and one where it is set. The pointers
  // are untyped because the cases mix two record types; type tells how to read them.
  struct Case {
    const ZtStructRegBase* type;
    const void* empty;
    const void* filled;
    const char* member;
  };
  const TZtRegisterClient empty_client;
  const TZtRegisterClient client = Registration();
  const CTLS_SS_CHANGE_VCENTER_CLIENT empty_change;
  CTLS_SS_CHANGE_VCENTER_CLIENT change;
  ASSERT_EQ(change.password.Assign(u"vc-pass"), Status(kStatusOk));
  const Case cases[] = {
      {FindTypeOf<TZtRegisterClient>(), &empty_client, &client, "ssUserPwd"},
      {FindTypeOf<TZtRegisterClient>(), &empty_client, &client, "ssAccessKey"},
      {FindTypeOf<CTLS_SS_CHANGE_VCENTER_CLIENT>(), &empty_change, &change, "password"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    ASSERT_NE(c.type, nullptr);
    for (const ZtMemberInfo& m : c.type->members()) {
      if (std::strcmp(m.name(), c.member) != 0) continue;
      ZTUString text;
      // The two records differ in this member, so a plain comparison would have something to
      // print. The status is dropped because the test is about the text, which must stay empty.
      m.DiffMember(&text, c.empty, c.filled, nullptr).Ignore();
      EXPECT_TRUE(text.empty());
    }
  }

  // The password still travels as a string.
  CTLS_SS_CHANGE_VCENTER_CLIENT back;
  ASSERT_EQ(Read(Write(change), back), Status(kStatusOk));
  EXPECT_TRUE(back.password == change.password);
  CTLS_SS_CHANGE_VCENTER_CLIENT copy = change;
  EXPECT_TRUE(copy.password == change.password);

  // The registration is copied into storage that outlives it, so the key can be read after the
  // destructor. The copy starts with 0xA5 throughout, which makes zeros proof of a wipe.
  alignas(TZtRegisterClient) unsigned char storage[sizeof(TZtRegisterClient)];
  auto* held = new (storage) TZtRegisterClient(client);
  const auto* key = reinterpret_cast<const unsigned char*>(&held->ssAccessKey);
  held->~TZtRegisterClient();
  EXPECT_TRUE(IsZero(key, 64));
}

TEST(Schedules, CopyReturnsTheFileNameStatusAfterTheSchedules) {
  TSSSchedules source;
  source.periodicSync = 60;
  source.periodicCfgStore = 1440;
  source.jrnScheduleLinux.used = 1;
  // An entry far from the start of the array, so that a copy of the first items alone would be
  // noticed.
  source.cfgStoreSchedule.items[49].Sunday = 1;
  ASSERT_EQ(source.cfgStoreFileName.Assign(u"C:\\cfg\\store.bin"), Status(kStatusOk));

  TSSSchedules copy;
  ASSERT_EQ(copy.CopyFrom(source), Status(kStatusOk));
  EXPECT_EQ(copy.cfgStoreFileName, source.cfgStoreFileName);
  // One comparison spans five schedules starting at syncSchedule. It relies on them lying next to
  // each other, so a member placed between them would break it.
  EXPECT_TRUE(std::memcmp(&copy.syncSchedule, &source.syncSchedule, 5 * sizeof(ZtSchedule)) == 0);

  TSSSchedules failed;
  {
    test::HeapProbe heap;
    // The schedules and periods need no heap; the file name is the one member that can fail, and
    // its status is what CopyFrom returns.
    heap.FailAll();
    EXPECT_EQ(failed.CopyFrom(source), Status(kStatusNoMemory));
  }
  EXPECT_EQ(failed.periodicSync, 60u);
  EXPECT_EQ(failed.periodicCfgStore, 1440u);
  EXPECT_EQ(failed.jrnScheduleLinux.used, 1);
  EXPECT_EQ(failed.cfgStoreSchedule.items[49].Sunday, 1);
  EXPECT_TRUE(failed.cfgStoreFileName.empty());

  // A message without its schedules holds the constructed ones.
  CTL_SET_SEC_SERVER_SCHEDULES message;
  message.schedules = source;
  ASSERT_EQ(Reset(message), Status(kStatusOk));
  EXPECT_EQ(message.schedules.periodicSync, 0u);
  EXPECT_TRUE(IsZero(&message.schedules.cfgStoreSchedule, sizeof(ZtSchedule)));
  EXPECT_TRUE(message.schedules.cfgStoreFileName.empty());
}

TEST(ServerLink, MemberKeysFollowTheDeclaredSpelling) {
  // Same name and width, declared DWORD in the request and NTSTATUS in the reply.
  const ZtStructRegBase* set = FindTypeOf<CTL_SS_SET_SYNC_STATUS>();
  const ZtStructRegBase* out = FindTypeOf<CTL_OUT_SS_SYNC_STATUS>();
  ASSERT_TRUE(set != nullptr && out != nullptr);
  // The index 0 depends on syncStatus being the first member registered for both types.
  EXPECT_EQ(set->members()[0].key(), MemberKey("syncStatus", "DWORD"));
  EXPECT_EQ(out->members()[0].key(), MemberKey("syncStatus", "NTSTATUS"));
  EXPECT_NE(set->members()[0].key(), out->members()[0].key());
  CTL_SS_SET_SYNC_STATUS status;
  status.syncStatus = 0xC0000001;
  CTL_OUT_SS_SYNC_STATUS reply;
  reply.syncStatus = 5;
  const Bytes request = Write(status);
  // The reply's reader does not claim the request's entry: it keeps its default.
  ASSERT_EQ(Read(Stream<CTL_OUT_SS_SYNC_STATUS>(Bytes(request.begin() + 16, request.end())), reply),
            Status(kStatusOk));
  EXPECT_EQ(reply.syncStatus, 0);

  // The two certificate commands differ only in their type name.
  SS_CMD_SET_ROOTCERTIFICATE root;
  ASSERT_EQ(root.path.Assign(u"C:\\ca.cer"), Status(kStatusOk));
  const Bytes root_bytes = Write(root);
  SS_CMD_SET_USERCERTIFICATE user;
  // Name and declared type of the member agree in both commands, so the entry is accepted once the
  // header is exchanged.
  ASSERT_EQ(
      Read(Stream<SS_CMD_SET_USERCERTIFICATE>(Bytes(root_bytes.begin() + 16, root_bytes.end())),
           user),
      Status(kStatusOk));
  EXPECT_EQ(user.path, root.path);
  // With its original header the same data is refused, because the type hash is that of the root
  // command.
  EXPECT_EQ(Read(root_bytes, user).code(), kStatusBadData);
}

}  // namespace
}  // namespace zt
