/*
 * Checks how settings travel between the program and the driver, using a scripted device that
 * gives prepared answers and records what was sent. Each test queues an answer, makes one load or
 * save through a channel, then compares the returned status, the request bytes and the settings
 * held afterwards. The rule that runs through the loads is that the caller's object changes only
 * when the whole operation succeeds. The holder tests run over a table, so both holders meet the
 * same answers.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/scripted_device.h"
#include "support/stored_blobs.h"
#include "zt/driver/app_control_holders.h"
#include "zt/records/ipsids/app_notifications.h"

namespace zt {
namespace {

using test::Bytes;
using test::ScriptedDevice;
using test::ScriptedReply;
using test::Serialized;

// A reply with kRefused leaves the holder as it was, while one with kInformational is taken like a
// success. In both cases the caller gets the number back unchanged.
constexpr uint32_t kRefused = 0xC0000001;
constexpr uint32_t kInformational = 0x40000003;

// Takes the record by value, so the caller's bytes stay intact for the other answers. Flipping all
// bits of a byte is certain to change it; the record needs at least five bytes.
Bytes Damaged(Bytes record) {
  record[4] ^= 0xFF;  // the checksum
  return record;
}

// The id goes into both the rule and JournalLevelDef, so holders made with different ids serialize
// differently.
void FillRules(ZtAppRules& rules, DWORD rid) {
  ZtAppIpsRule rule;
  rule.RID = rid;
  rule.Enabled = 1;
  ASSERT_EQ(rule.Desc.Assign(u"Notepad"), Status(kStatusOk));
  ASSERT_EQ(rules.Rules.Append(rule), Status(kStatusOk));
  ASSERT_EQ(rules.DefRulesNotTrust.Append(2), Status(kStatusOk));
  rules.AuditErrorTrust = 1;
  rules.JournalLevelDef = rid;
}

// The group gets the id and its key the next one: 7 gives group 7 with key 8.
void FillKeys(ZtAppIPSRegStorageKeysCtrl& store, DWORD id) {
  ZtAppIPSRegGroupKeysCtrl group;
  group.m_id = id;
  group.m_Enable = 1;
  ZtAppIPSRegKeyCtrl key;
  key.m_id = id + 1;
  ASSERT_EQ(key.m_Name.Assign(u"HKLM\\System"), Status(kStatusOk));
  ASSERT_EQ(group.m_Keys.Append(key), Status(kStatusOk));
  ASSERT_EQ(store.m_GroupsKeys.Append(group), Status(kStatusOk));
}

// One holder with the records its loads and stores travel as.
struct HolderCase {
  const char* what;
  std::function<ZtSecSrvSettings*(uint32_t)> make;  // a filled heap holder, told apart by id
  const char* get;
  const char* reply;
  const char* set;
};

// Each make function returns a raw pointer that the caller owns; the tests put it into a
// unique_ptr at once.
const HolderCase kHolders[] = {
    {"rules",
     [](uint32_t id) {
       auto* r = new (std::nothrow) ZtAppRules;
       FillRules(*r, id);
       return static_cast<ZtSecSrvSettings*>(r);
     },
     "CTL_GET_IPS_APPL_CONTOL_FULL", "CTL_OUT_GET_IPS_APPL_CONTOL_FULL",
     "CTL_SET_IPS_APPL_CONTOL_FULL"},
    {"registry keys",
     [](uint32_t id) {
       auto* s = new (std::nothrow) ZtAppIPSRegStorageKeysCtrl;
       FillKeys(*s, id);
       return static_cast<ZtSecSrvSettings*>(s);
     },
     "CTL_APP_IPS_IN_GET_REG_STORAGE_KEYS_CTRL", "CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL",
     "CTL_APP_IPS_IN_SET_REG_STORAGE_KEYS_CTRL"},
};

TEST(AppControlLoads, ALoadTakesTheDriversRecordOnlyWhenTheRequestSucceeds) {
  for (const HolderCase& h : kHolders) {
    // Made with id 40 while the loading holder gets 7, so the bytes show which of the two contents
    // the holder ends up with.
    const std::unique_ptr<ZtSecSrvSettings> driver_copy(h.make(40));
    // The holder stands in for the reply's one member.
    const Bytes reply = test::Write(driver_copy.get(), h.reply);
    struct Answer {
      const char* what;
      ScriptedReply answer;
      uint32_t status;
      bool taken;
    };
    // The third answer carries a perfectly readable record with a refusing status, which shows
    // that the status decides before the content does. The last two have a good status but content
    // that cannot be read as the expected record, and give kStatusBadData.
    const Answer answers[] = {
        {"the record", ScriptedReply::Of(test::Page(reply, 0, kStatusOk)), kStatusOk, true},
        {"the record, informational", ScriptedReply::Of(test::Page(reply, 0, kInformational)),
         kInformational, true},
        {"the record, refused", ScriptedReply::Of(test::Page(reply, 0, kRefused)), kRefused, false},
        {"a failed device call", ScriptedReply::Failure(), kStatusInvalidParameter, false},
        {"a damaged record", ScriptedReply::Of(test::Page(Damaged(reply), 0, kStatusOk)),
         kStatusBadData, false},
        {"a record of another type",
         ScriptedReply::Of(test::Page(test::EmptyRecord("CTL_OUT_EMPTY"), 0, kStatusOk)),
         kStatusBadData, false},
    };
    for (const Answer& a : answers) {
      SCOPED_TRACE(std::string(h.what) + ", answered with " + a.what);
      ScriptedDevice device;
      device.Then(a.answer);
      TZtMainDriver channel;
      const std::unique_ptr<ZtSecSrvSettings> holder(h.make(7));
      const Bytes before = Serialized(*holder);

      EXPECT_EQ(holder->LoadFromDriver(channel), Status(a.status));
      // A load that is not taken must leave the bytes exactly as before, with no partial update.
      EXPECT_EQ(Serialized(*holder), a.taken ? Serialized(*driver_copy) : before);
      EXPECT_EQ(holder->owner(), nullptr);
      // Asserted rather than expected, because the next line indexes the first call. It also shows
      // that a failed load is not tried again.
      ASSERT_EQ(device.calls().size(), 1u);
      EXPECT_EQ(device.calls()[0].sent, test::EmptyRecord(h.get));
    }
  }
}

TEST(AppControlLoads, ASaveSendsTheWholeRecordAndReturnsTheDriversStatus) {
  for (const HolderCase& h : kHolders) {
    for (uint32_t status : {kStatusOk, kRefused}) {
      SCOPED_TRACE(std::string(h.what) + ", status " + std::to_string(status));
      ScriptedDevice device;
      device.ThenPage(test::EmptyRecord("CTL_OUT_EMPTY"), 0, status);
      TZtMainDriver channel;
      const std::unique_ptr<ZtSecSrvSettings> holder(h.make(12));
      // Kept to show that saving does not alter the holder, whether the driver accepts or refuses.
      const Bytes before = Serialized(*holder);
      EXPECT_EQ(holder->SaveToDriver(channel), Status(status));
      ASSERT_EQ(device.calls().size(), 1u);
      // The request is the set record whose one member is the holder.
      EXPECT_EQ(device.calls()[0].sent, test::Write(holder.get(), h.set));
      EXPECT_EQ(Serialized(*holder), before);

      // What was sent is the holder: read back, it equals it.
      const std::unique_ptr<ZtSecSrvSettings> sent(h.make(3));
      ASSERT_EQ(test::Read(device.calls()[0].sent, sent.get(), h.set), Status(kStatusOk));
      EXPECT_EQ(Serialized(*sent), before);
    }
  }
}

ZtAppIpsNotifications Notifications(int32_t count, WireBool on) {
  ZtAppIpsNotifications n;
  n.NotificationsOn = on;
  for (int32_t i = 0; i < count; ++i) {
    // The second value is WarningDay, which runs 10, 11, 12 and so on, so each entry can be told
    // by its position.
    ZtAppIpsRuleNotification entry{1, 10u + static_cast<DWORD>(i), 2, 3, 4};
    EXPECT_EQ(n.AppControlNotifications.Append(entry), Status(kStatusOk));
  }
  return n;
}

// A page carrying the driver's notification settings with `count` entries.
Bytes NotificationPage(int32_t count, uint32_t status = kStatusOk) {
  const ZtAppIpsNotifications n = Notifications(count, 1);
  return test::Page(test::Write(&n, "ZtAppIpsNotifications"), 0, status);
}

TEST(AppNotificationLoads, ALoadTakesTwentyEightEntriesOnlyWhenRequestAndFillSucceed) {
  // No entries, fewer than 28 and more than 28: the load has to fill up the first two and cut the
  // third.
  for (int32_t sent : {0, 5, 30}) {
    SCOPED_TRACE(sent);
    ScriptedDevice device;
    device.Then(ScriptedReply::Of(NotificationPage(sent)));
    TZtMainDriver channel;
    ZtAppIpsNotifications n = Notifications(2, 0);
    ASSERT_EQ(channel.LoadAppNotifications(n), Status(kStatusOk));
    EXPECT_EQ(device.calls()[0].sent, test::EmptyRecord("CTL_IPS_GET_APP_NOTIFICATION_SETTINGS"));
    EXPECT_EQ(n.NotificationsOn, 1);
    ASSERT_EQ(n.AppControlNotifications.count(), 28);
    for (int32_t i = 0; i < 28; ++i) {
      // With 5 sent, entries 0 to 4 keep 10 to 14 and entries 5 to 27 get 50. With 30 sent, the
      // first 28 keep 10 to 37 and the last two are dropped.
      const DWORD warning = i < sent ? 10u + static_cast<DWORD>(i) : 50u;
      EXPECT_EQ(n.AppControlNotifications[i].WarningDay, warning) << i;
    }
  }

  ScriptedDevice device;
  TZtMainDriver channel;
  const ZtAppIpsNotifications before = Notifications(2, 0);
  ZtAppIpsNotifications n = before;

  device.Then(ScriptedReply::Of(NotificationPage(3, kRefused)));
  EXPECT_EQ(channel.LoadAppNotifications(n), Status(kRefused));
  // Written as a negated != to compare the settings as a whole, switch and entries together.
  EXPECT_FALSE(n != before);

  // Count the allocations of a load; the last one is the fill's. Refusing it leaves the
  // caller's settings as they were.
  device.Then(ScriptedReply::Of(NotificationPage(3)));
  ASSERT_EQ(channel.LoadAppNotifications(n), Status(kStatusOk));
  // Puts the two original entries back, so the counted load starts from the same settings as the
  // refused one below.
  n = before;
  uint32_t requests = 0;
  {
    test::HeapProbe probe;
    // The page is built while the probe is active, here and in the refused run alike, so the
    // request numbers of the two runs line up.
    device.Then(ScriptedReply::Of(NotificationPage(3)));
    ASSERT_EQ(channel.LoadAppNotifications(n), Status(kStatusOk));
    requests = probe.requests();
  }
  ASSERT_GT(requests, 0u);
  n = before;
  test::HeapProbe probe;
  // The count of the previous run is also the number of its last request, so everything up to the
  // fill succeeds and only the fill is refused.
  probe.FailRequest(requests);
  device.Then(ScriptedReply::Of(NotificationPage(3)));
  EXPECT_EQ(channel.LoadAppNotifications(n), Status(kStatusNoMemory));
  EXPECT_EQ(probe.refusals(), 1u);
  EXPECT_FALSE(n != before);
}

TEST(AppNotificationLoads, AStoreSendsExactlyTheSwitchAndTheEntries) {
  ScriptedDevice device;
  device.ThenPage(test::EmptyRecord("CTL_OUT_EMPTY"), 0, kStatusOk);
  TZtMainDriver channel;
  const ZtAppIpsNotifications n = Notifications(5, 1);
  ASSERT_EQ(channel.StoreAppNotifications(n), Status(kStatusOk));
  ASSERT_EQ(device.calls().size(), 1u);
  CTL_IPS_SET_APP_NOTIFICATION_SETTINGS sent;
  ASSERT_EQ(test::Read(device.calls()[0].sent, &sent, "CTL_IPS_SET_APP_NOTIFICATION_SETTINGS"),
            Status(kStatusOk));
  EXPECT_FALSE(sent.Notifacations != n);
  // A store sends the 5 entries as they are; filling up to 28 happens on loading only.
  EXPECT_EQ(sent.Notifacations.AppControlNotifications.count(), 5);
}

}  // namespace
}  // namespace zt
