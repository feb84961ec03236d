#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "driver/app_control_holders.h"
#include "driver/simulated_driver.h"
#include "records/ipsids/app_notifications.h"
#include "support/heap_probe.h"
#include "tests/records/record_streams.h"

namespace zt {
namespace {

using test::Bytes;

constexpr uint32_t kRefused = 0xC0000001;
constexpr uint32_t kInformational = 0x40000003;

Bytes Serialized(const ZtSecSrvSettings& holder) {
  ZtBinaryArray out;
  EXPECT_EQ(holder.SerializeHolder(out), Status(kStatusOk));
  return test::Content(out);
}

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

// One holder with what its loads and stores travel as.
struct HolderCase {
  const char* what;
  std::function<ZtSecSrvSettings*(uint32_t)> make;  // a filled heap holder, told apart by id
  const char* get;
  const char* reply;
  const char* set;
};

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
  struct Fault {
    const char* what;
    std::function<void(SimulatedDriver&)> set;
    uint32_t status;
    bool taken;
  };
  const Fault faults[] = {
      {"none", [](SimulatedDriver&) {}, kStatusOk, true},
      {"an informational page status",
       [](SimulatedDriver& d) { d.ForcePageStatus(kInformational); }, kInformational, true},
      {"a failed page status", [](SimulatedDriver& d) { d.ForcePageStatus(kRefused); }, kRefused,
       false},
      {"a failed device call", [](SimulatedDriver& d) { d.FailCall(1); }, kStatusInvalidParameter,
       false},
      {"a damaged reply", [](SimulatedDriver& d) { d.GarbleReplies(true); }, kStatusBadData,
       false},
  };
  for (const HolderCase& h : kHolders) {
    for (const Fault& f : faults) {
      SCOPED_TRACE(std::string(h.what) + ", fault: " + f.what);
      SimulatedDriver driver;
      TZtMainDriver channel;
      const std::unique_ptr<ZtSecSrvSettings> kept(h.make(40));
      // The driver keeps its reply record; the holder stands in for the reply's one member.
      driver.SetKept(NameHash(h.get), test::Write(kept.get(), h.reply));
      const std::unique_ptr<ZtSecSrvSettings> holder(h.make(7));
      const Bytes before = Serialized(*holder);

      f.set(driver);
      EXPECT_EQ(holder->LoadFromDriver(channel), Status(f.status));
      EXPECT_EQ(Serialized(*holder), f.taken ? Serialized(*kept) : before);
      EXPECT_EQ(holder->owner(), nullptr);
    }
  }
}

TEST(AppControlLoads, ASaveSendsTheWholeRecordThatALaterLoadGivesBack) {
  for (const HolderCase& h : kHolders) {
    SCOPED_TRACE(h.what);
    SimulatedDriver driver;
    TZtMainDriver channel;
    const std::unique_ptr<ZtSecSrvSettings> holder(h.make(12));
    ASSERT_EQ(holder->SaveToDriver(channel), Status(kStatusOk));

    const std::vector<SimulatedDriver::Call> calls = driver.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, NameHash(h.set));
    // The request is the set record whose one member is the holder.
    EXPECT_EQ(calls[0].request, test::Write(holder.get(), h.set));

    const std::unique_ptr<ZtSecSrvSettings> loaded(h.make(3));
    ASSERT_EQ(loaded->LoadFromDriver(channel), Status(kStatusOk));
    EXPECT_EQ(Serialized(*loaded), Serialized(*holder));
  }
}

ZtAppIpsNotifications Notifications(int32_t count, WireBool on);

// The serialized reply of the driver's notification settings.
Bytes NotificationReply(int32_t count) {
  const ZtAppIpsNotifications n = Notifications(count, 1);
  return test::Write(&n, "ZtAppIpsNotifications");
}

ZtAppIpsNotifications Notifications(int32_t count, WireBool on) {
  ZtAppIpsNotifications n;
  n.NotificationsOn = on;
  for (int32_t i = 0; i < count; ++i) {
    ZtAppIpsRuleNotification entry{1, 10u + static_cast<DWORD>(i), 2, 3, 4};
    EXPECT_EQ(n.AppControlNotifications.Append(entry), Status(kStatusOk));
  }
  return n;
}

constexpr uint32_t kGetNotifications = NameHash("CTL_IPS_GET_APP_NOTIFICATION_SETTINGS");

TEST(AppNotificationLoads, ALoadTakesTwentyEightEntriesOnlyWhenRequestAndFillSucceed) {
  for (int32_t sent : {0, 5, 30}) {
    SCOPED_TRACE(sent);
    SimulatedDriver driver;
    TZtMainDriver channel;
    driver.SetKept(kGetNotifications, NotificationReply(sent));
    ZtAppIpsNotifications n = Notifications(2, 0);
    ASSERT_EQ(channel.LoadAppNotifications(n), Status(kStatusOk));
    EXPECT_EQ(n.NotificationsOn, 1);
    ASSERT_EQ(n.AppControlNotifications.count(), 28);
    for (int32_t i = 0; i < 28; ++i) {
      const DWORD warning = i < sent ? 10u + static_cast<DWORD>(i) : 50u;
      EXPECT_EQ(n.AppControlNotifications[i].WarningDay, warning) << i;
    }
  }

  SimulatedDriver driver;
  TZtMainDriver channel;
  driver.SetKept(kGetNotifications, NotificationReply(3));
  const ZtAppIpsNotifications before = Notifications(2, 0);
  ZtAppIpsNotifications n = before;

  driver.ForcePageStatus(kRefused);
  EXPECT_EQ(channel.LoadAppNotifications(n), Status(kRefused));
  EXPECT_FALSE(n != before);
  driver.ForcePageStatus(std::nullopt);

  // Count the allocations of a load; the last one is the fill's. Refusing it leaves the
  // caller's settings as they were.
  ASSERT_EQ(channel.LoadAppNotifications(n), Status(kStatusOk));
  n = before;
  uint32_t requests = 0;
  {
    test::HeapProbe probe;
    ASSERT_EQ(channel.LoadAppNotifications(n), Status(kStatusOk));
    requests = probe.requests();
  }
  ASSERT_GT(requests, 0u);
  n = before;
  test::HeapProbe probe;
  probe.FailRequest(requests);
  EXPECT_EQ(channel.LoadAppNotifications(n), Status(kStatusNoMemory));
  EXPECT_EQ(probe.refusals(), 1u);
  EXPECT_FALSE(n != before);
}

TEST(AppNotificationLoads, AStoreSendsExactlyTheSwitchAndTheEntries) {
  SimulatedDriver driver;
  TZtMainDriver channel;
  const ZtAppIpsNotifications n = Notifications(5, 1);
  ASSERT_EQ(channel.StoreAppNotifications(n), Status(kStatusOk));
  const std::vector<SimulatedDriver::Call> calls = driver.Calls();
  ASSERT_EQ(calls.size(), 1u);
  CTL_IPS_SET_APP_NOTIFICATION_SETTINGS sent;
  ASSERT_EQ(test::Read(calls[0].request, &sent, "CTL_IPS_SET_APP_NOTIFICATION_SETTINGS"),
            Status(kStatusOk));
  EXPECT_FALSE(sent.Notifacations != n);
  // The driver keeps them as sent, and a load fills them up.
  EXPECT_EQ(driver.Kept(kGetNotifications), test::Write(&n, "ZtAppIpsNotifications"));
}

}  // namespace
}  // namespace zt
