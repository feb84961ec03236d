// Firewall and IDS loads and stores, and the records that fill themselves from the driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/firewall_lists.h"
#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "zt/driver/main_driver.h"
#include "zt/driver/simulated_driver.h"
#include "zt/driver/typed_requests.h"
#include "zt/records/firewall/filter_messages.h"
#include "zt/records/firewall/filter_rules.h"
#include "zt/records/firewall/web_ips_messages.h"
#include "zt/records/firewall/web_rules.h"
#include "zt/records/policy/firewall_settings.h"
#include "zt/records/policy/ids_settings.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Exception;
using test::Filter;
using test::Ids;
using test::Items;
using test::Names;
using test::Urls;
using test::WebRule;

// The driver's current records, as the tests set them.
CTL_FW_OUT_FILTRATION_SETUP DriverSetup() {
  // Each field gets a value unlike the fallback one (8443 against 80, 8080 and 3128; 4096 against
  // 2048), so a test can tell from the content alone whether a record was filled by the driver.
  CTL_FW_OUT_FILTRATION_SETUP reply;
  ZtFwFiltrationSetup& s = reply.m_FiltrationSetup;
  s.m_bEnable = 0;
  s.m_Mode = 0;
  // A new reply already holds the fallback ports, so they are dropped first. Without this the list
  // would be 80, 8080, 3128, 8443.
  EXPECT_EQ(s.m_Ports.Resize(0, s.m_Ports.Position(0)), Status(kStatusOk));
  EXPECT_EQ(s.m_Ports.Append(8443), Status(kStatusOk));
  s.m_bEnableSSL = 1;
  s.m_dwValidSizeHttpHeader = 4096;
  return reply;
}
CTL_FW_OUT_FILTERS DriverFilters() {
  CTL_FW_OUT_FILTERS reply;
  EXPECT_EQ(reply.m_Filters.Append(Filter(u"mail")), Status(kStatusOk));
  EXPECT_EQ(reply.m_Filters.Append(Filter(u"web")), Status(kStatusOk));
  return reply;
}
CTL_FW_OUT_EXCEPTIONS DriverExceptions() {
  CTL_FW_OUT_EXCEPTIONS reply;
  EXPECT_EQ(reply.m_ExceptionsArray.m_Exceptions.Append(Exception(u"update.example.com")),
            Status(kStatusOk));
  return reply;
}
CTL_FW_OUT_WEB_RULES DriverWebRules() {
  CTL_FW_OUT_WEB_RULES reply;
  EXPECT_EQ(reply.m_rules.m_ruleArr.Append(WebRule(11)), Status(kStatusOk));
  EXPECT_EQ(reply.m_rules.m_ruleArr.Append(WebRule(12)), Status(kStatusOk));
  reply.m_rules.m_defRuleAct = FwWebAct{2};
  return reply;
}

// All four answers are set even where a test needs one, so a request for the wrong record would be
// answered and show up in the call count. An ASSERT here ends only this helper, not the test that
// called it.
void SetAllAnswers(SimulatedDriver& driver) {
  ASSERT_EQ(driver.SetAnswer<CTL_FW_GET_FILTRATION_SETUP>(DriverSetup()), Status(kStatusOk));
  ASSERT_EQ(driver.SetAnswer<CTL_FW_GET_FILTERS>(DriverFilters()), Status(kStatusOk));
  ASSERT_EQ(driver.SetAnswer<CTL_FW_GET_EXCEPTIONS>(DriverExceptions()), Status(kStatusOk));
  ASSERT_EQ(driver.SetAnswer<CTL_FW_GET_WEB_RULES>(DriverWebRules()), Status(kStatusOk));
}

// No SimulatedDriver exists in this test, so the constructors find no device and must still leave
// a usable record.
TEST(DriverBackedDefaults, WithoutADriverTheFallbackValues) {
  const ZtFwFiltrationSetup setup;
  EXPECT_EQ(setup.m_bEnable, 1);
  EXPECT_EQ(setup.m_Mode, 1);
  EXPECT_EQ(Items(setup.m_Ports), (std::vector<WORD>{80, 8080, 3128}));
  EXPECT_EQ(setup.m_bEnableSSL, 0);
  EXPECT_EQ(setup.m_dwValidSizeHttpHeader, 2048u);

  EXPECT_EQ(ZtFWFiltersArray{}.m_Filters.count(), 0);
  EXPECT_EQ(ZtFWExceptionsArray{}.m_Exceptions.count(), 0);
  const FwWebRules rules;
  EXPECT_EQ(rules.m_ruleArr.count(), 0);
  EXPECT_EQ(rules.m_defRuleAct, FwWebAct{0});
}

// Each construction opens one channel, sends one request and closes the channel.
void ExpectOneExchange(const SimulatedDriver& driver, uint32_t command) {
  // The counts run from the making of the driver, so a caller needs a new SimulatedDriver for each
  // construction it checks. The last check rules out a request under some other command.
  EXPECT_EQ(driver.opens(), 1u);
  EXPECT_EQ(driver.closes(), 1u);
  EXPECT_EQ(driver.Requests(command), 1u);
  EXPECT_EQ(driver.Calls().size(), 1u);
}

TEST(DriverBackedDefaults, FromTheDriverOverOneChannel) {
  {
    // The record is given no reference to the driver: the simulated one only has to be alive when
    // the record is constructed, so it is declared first. The block ends its life before the next
    // one is made.
    SimulatedDriver driver;
    SetAllAnswers(driver);
    const ZtFwFiltrationSetup setup;
    EXPECT_EQ(setup.m_bEnable, 0);
    EXPECT_EQ(setup.m_Mode, 0);
    EXPECT_EQ(Items(setup.m_Ports), std::vector<WORD>{8443});
    EXPECT_EQ(setup.m_bEnableSSL, 1);
    EXPECT_EQ(setup.m_dwValidSizeHttpHeader, 4096u);
    ExpectOneExchange(driver, NameHash("CTL_FW_GET_FILTRATION_SETUP"));
  }
  {
    SimulatedDriver driver;
    SetAllAnswers(driver);
    // The temporary array is constructed, and so has finished its exchange, before the names are
    // compared.
    EXPECT_EQ(Names(ZtFWFiltersArray{}.m_Filters), (std::vector<std::u16string>{u"mail", u"web"}));
    ExpectOneExchange(driver, NameHash("CTL_FW_GET_FILTERS"));
  }
  {
    SimulatedDriver driver;
    SetAllAnswers(driver);
    const ZtFWExceptionsArray exceptions;
    EXPECT_EQ(Urls(exceptions.m_Exceptions), std::vector<std::u16string>{u"update.example.com"});
    EXPECT_EQ(exceptions.m_Exceptions[0].m_enabled, 1);
    ExpectOneExchange(driver, NameHash("CTL_FW_GET_EXCEPTIONS"));
  }
  {
    SimulatedDriver driver;
    SetAllAnswers(driver);
    const FwWebRules rules;
    EXPECT_EQ(Ids(rules.m_ruleArr), (std::vector<DWORD>{11, 12}));
    EXPECT_EQ(rules.m_defRuleAct, FwWebAct{2});
    ExpectOneExchange(driver, NameHash("CTL_FW_GET_WEB_RULES"));
  }
}

TEST(DriverBackedDefaults, AStreamWithoutTheSetupAsksTheDriverOnce) {
  SimulatedDriver driver;
  SetAllAnswers(driver);
  // This construction asks the driver nothing, as the empty call list after making the copy below
  // shows. The single exchange counted here therefore comes from the read, which finds no setup in
  // the stream.
  ZTFW_GlobalSettings settings;
  ASSERT_EQ(test::Read(test::StreamWithOnly("ZTFW_GlobalSettings", "bIsDelta", "bool", uint8_t{1}),
                       &settings, "ZTFW_GlobalSettings"),
            Status(kStatusOk));
  EXPECT_EQ(Items(settings.m_FiltrationSetup.m_Ports), std::vector<WORD>{8443});
  EXPECT_EQ(settings.bIsDelta, 1);
  ExpectOneExchange(driver, NameHash("CTL_FW_GET_FILTRATION_SETUP"));

  // A stream that carries the setup asks nothing.
  driver.ClearCalls();
  ZtBinaryArray out;
  ASSERT_EQ(Serialize(settings, &out), Status(kStatusOk));
  // Made after ClearCalls, so the final check covers both this construction and the read that
  // follows it.
  ZTFW_GlobalSettings copy;
  ASSERT_EQ(test::Read(test::Content(out), &copy, "ZTFW_GlobalSettings"), Status(kStatusOk));
  EXPECT_TRUE(driver.Calls().empty());
}

TEST(DriverBackedDefaults, ResetsAndMessageDefaultsAskNothing) {
  SimulatedDriver driver;
  SetAllAnswers(driver);
  // The four replies are built, and later reset, while a driver with other answers is present. Had
  // one of them asked it, the resets would not give the fallback values and the count of opens at
  // the end would exceed one.
  CTL_FW_OUT_FILTERS filters = DriverFilters();
  CTL_FW_OUT_EXCEPTIONS exceptions = DriverExceptions();
  CTL_FW_OUT_WEB_RULES web = DriverWebRules();
  CTL_FW_OUT_FILTRATION_SETUP setup = DriverSetup();
  ASSERT_EQ(ResetToDefaults(&filters), Status(kStatusOk));
  ASSERT_EQ(ResetToDefaults(&exceptions), Status(kStatusOk));
  ASSERT_EQ(ResetToDefaults(&web), Status(kStatusOk));
  ASSERT_EQ(ResetToDefaults(&setup), Status(kStatusOk));
  EXPECT_EQ(filters.m_Filters.count(), 0);
  EXPECT_EQ(exceptions.m_ExceptionsArray.m_Exceptions.count(), 0);
  EXPECT_EQ(web.m_rules.m_ruleArr.count(), 0);
  EXPECT_EQ(web.m_rules.m_defRuleAct, FwWebAct{0});
  EXPECT_EQ(Items(setup.m_FiltrationSetup.m_Ports), (std::vector<WORD>{80, 8080, 3128}));
  EXPECT_EQ(setup.m_FiltrationSetup.m_Mode, 1);

  ZtFWFiltersArray array;  // filled from the driver
  ASSERT_EQ(array.m_Filters.count(), 2);
  // This empties the list of calls but not the count of opens, which is why opens() still reports
  // the construction above.
  driver.ClearCalls();
  ASSERT_EQ(ResetToDefaults(&array), Status(kStatusOk));
  EXPECT_EQ(array.m_Filters.count(), 0);
  EXPECT_TRUE(driver.Calls().empty());
  EXPECT_EQ(driver.opens(), 1u);  // the one construction above
}

// The caller's records, each with content of its own.
struct Records {
  ZtFwFiltrationSetup setup{WithoutDriver{}};
  // This member has no WithoutDriver tag, so it asks a driver if one is present. A Records must
  // therefore be made before the SimulatedDriver; otherwise the list would start with mail and web
  // instead of empty.
  ZtFWFiltersArray filters;
  ZtFWExceptionsArray exceptions{WithoutDriver{}};
  FwWebRules rules{WithoutDriver{}};

  Records() {
    // The port is added behind the fallback ones, which gives the 80, 8080, 3128, 21 that
    // ExpectUnchanged looks for.
    EXPECT_EQ(setup.m_Ports.Append(21), Status(kStatusOk));
    EXPECT_EQ(filters.m_Filters.Append(Filter(u"a")), Status(kStatusOk));
    EXPECT_EQ(filters.m_Filters.Append(Filter(u"b")), Status(kStatusOk));
    EXPECT_EQ(exceptions.m_Exceptions.Append(Exception(u"x")), Status(kStatusOk));
    EXPECT_EQ(exceptions.m_Exceptions.Append(Exception(u"y")), Status(kStatusOk));
    EXPECT_EQ(rules.m_ruleArr.Append(WebRule(1)), Status(kStatusOk));
    rules.m_defRuleAct = FwWebAct{1};
  }
};

void ExpectUnchanged(const Records& r) {
  EXPECT_EQ(Items(r.setup.m_Ports), (std::vector<WORD>{80, 8080, 3128, 21}));
  EXPECT_EQ(Names(r.filters.m_Filters), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(Urls(r.exceptions.m_Exceptions), (std::vector<std::u16string>{u"x", u"y"}));
  EXPECT_EQ(Ids(r.rules.m_ruleArr), std::vector<DWORD>{1});
  EXPECT_EQ(r.rules.m_defRuleAct, FwWebAct{1});
}

TEST(FirewallLoads, AFailedLoadLeavesTheCallersRecord) {
  struct Case {
    const char* what;
    void (*fault)(SimulatedDriver&);
    // The same status is expected from all four loads, so a fault has to hit each of the four
    // commands alike.
    uint32_t status;
  };
  const Case cases[] = {
      {"no device", [](SimulatedDriver& d) { d.SetOpenFails(true); }, kStatusInvalidParameter},
      {"the driver refuses",
       [](SimulatedDriver& d) {
         // Each load sends its own command, so each needs its own refusal. The driver's code must
         // reach the caller as it is, while a missing device and a failed call both come back as
         // kStatusInvalidParameter.
         d.FailRequest<CTL_FW_GET_FILTRATION_SETUP>(0xC0000022);
         d.FailRequest<CTL_FW_GET_FILTERS>(0xC0000022);
         d.FailRequest<CTL_FW_GET_EXCEPTIONS>(0xC0000022);
         d.FailRequest<CTL_FW_GET_WEB_RULES>(0xC0000022);
       },
       0xC0000022},
      {"damaged replies", [](SimulatedDriver& d) { d.GarbleReplies(true); }, kStatusBadData},
      {"a failed device call", [](SimulatedDriver& d) { d.FailCall(1); }, kStatusInvalidParameter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Records records;  // made before the driver: the filters start empty
    SimulatedDriver driver;
    SetAllAnswers(driver);
    c.fault(driver);
    TZtMainDriver channel;
    // Each fault is set again before each load (a failed call fails one call only).
    EXPECT_EQ(channel.LoadFiltrationSetup(records.setup), Status(c.status));
    // FailCall(1) counts from the moment it is set, so it hits the next load although earlier
    // calls were already made.
    c.fault(driver);
    EXPECT_EQ(channel.LoadFwFilters(records.filters), Status(c.status));
    c.fault(driver);
    EXPECT_EQ(channel.LoadFwExceptions(records.exceptions), Status(c.status));
    c.fault(driver);
    EXPECT_EQ(channel.LoadFwWebRules(records.rules), Status(c.status));
    // Checked once after the four loads: a load that emptied or partly filled its record before
    // failing would show here.
    ExpectUnchanged(records);
  }
}

TEST(FirewallLoads, ASuccessfulLoadReplacesTheRecordAndKeepsAnInformationalStatus) {
  Records records;
  SimulatedDriver driver;
  SetAllAnswers(driver);
  // This status is neither kStatusOk nor a failure. A load has to hand it back unchanged and still
  // take the reply, so treating everything but kStatusOk as an error would break the checks below.
  driver.ForcePageStatus(0x40000001);
  TZtMainDriver channel;
  EXPECT_EQ(channel.LoadFiltrationSetup(records.setup), Status(0x40000001));
  EXPECT_EQ(channel.LoadFwFilters(records.filters), Status(0x40000001));
  EXPECT_EQ(channel.LoadFwExceptions(records.exceptions), Status(0x40000001));
  EXPECT_EQ(channel.LoadFwWebRules(records.rules), Status(0x40000001));
  // The fallback ports and the added 21 are gone: a load replaces the list and does not merge into
  // it.
  EXPECT_EQ(Items(records.setup.m_Ports), std::vector<WORD>{8443});
  EXPECT_EQ(records.setup.m_dwValidSizeHttpHeader, 4096u);
  EXPECT_EQ(Names(records.filters.m_Filters), (std::vector<std::u16string>{u"mail", u"web"}));
  EXPECT_EQ(Urls(records.exceptions.m_Exceptions),
            std::vector<std::u16string>{u"update.example.com"});
  EXPECT_EQ(Ids(records.rules.m_ruleArr), (std::vector<DWORD>{11, 12}));
  EXPECT_EQ(records.rules.m_defRuleAct, FwWebAct{2});
}

TEST(FirewallStores, TheDriverReceivesTheCallersSettings) {
  SimulatedDriver driver;
  TZtMainDriver channel;

  ZT_IDS_Settings ids;
  ids.m_isPrintScreenLock = 1;
  ids.m_IDSGlobalisOn = 0;
  ids.bIsDelta = 1;
  // With the reference count set to 5, the store must still succeed and the record the driver
  // received must still compare equal to the caller's.
  internal::RefCount(ids) = 5;
  ASSERT_EQ(channel.StoreIdsSettings(ids), Status(kStatusOk));
  CTL_IPS_SET_GLOBAL_SETTINGS sent_ids;
  ASSERT_EQ(driver.Stored(&sent_ids), Status(kStatusOk));
  EXPECT_TRUE(sent_ids.m_IDS_Settings == ids);

  CIDSUpdateSettings update;
  ASSERT_EQ(update.Url.Assign(u"https://mirror.example.org/Update"), Status(kStatusOk));
  update.FreqUpdateHour = 12;
  update.EnableUpdateLog = 1;
  // The entry has a text of its own, so the comparison below also covers data nested two levels
  // down, in the list and then in the entry.
  CIDSUpdateData entry;
  entry.m_TypeID = UpdateKindIds()[1];
  entry.m_Enable = 1;
  ASSERT_EQ(entry.m_Current.Comment.Assign(u"build 7"), Status(kStatusOk));
  ASSERT_EQ(update.Settings.Append(entry), Status(kStatusOk));
  ASSERT_EQ(channel.StoreUpdateSettings(update), Status(kStatusOk));
  CTL_IPS_SET_UPDATE_SETTINGS sent_update;
  ASSERT_EQ(driver.Stored(&sent_update), Status(kStatusOk));
  // The comparison goes through operator!=, so that operator must look at the address, the numbers
  // and the entries for this check to mean anything.
  EXPECT_FALSE(sent_update.m_Update != update);
  EXPECT_EQ(driver.Requests<CTL_IPS_SET_UPDATE_SETTINGS>(), 1u);
}

TEST(FirewallStores, UpdateSettingsThatCannotBeCopiedAreNotSent) {
  CIDSUpdateSettings update;
  ASSERT_EQ(update.Url.Assign(u"https://mirror.example.org/Update"), Status(kStatusOk));
  // One default entry is enough to make the copy of the list need an allocation of its own.
  ASSERT_EQ(update.Settings.Append(CIDSUpdateData{}), Status(kStatusOk));
  // Allocation 1 holds the address, allocation 2 the entries.
  for (const uint32_t refused : {1u, 2u}) {
    SCOPED_TRACE(refused);
    SimulatedDriver driver;
    TZtMainDriver channel;
    // The probe starts after the driver and the channel are made, so their allocations do not
    // shift the numbering and request 1 is the first one of the store.
    test::HeapProbe heap;
    heap.FailRequest(refused);
    EXPECT_EQ(channel.StoreUpdateSettings(update), Status(kStatusNoMemory));
    EXPECT_EQ(driver.Requests<CTL_IPS_SET_UPDATE_SETTINGS>(), 0u);
    // The copy is made before the device is used, so a refusal leaves no call of any kind behind,
    // not just no store.
    EXPECT_TRUE(driver.Calls().empty());
  }
}

TEST(TypedRequests, EveryPairIsRegistered) {
  // The loop runs over the table itself, so a pair added there is checked without a change here.
  // Both names must be known to the registry, the request's as well as the reply's.
  for (const DriverRequestNames& pair : kDriverRequests) {
    SCOPED_TRACE(pair.request);
    EXPECT_NE(Registry().FindType(pair.request), nullptr);
    EXPECT_NE(Registry().FindType(pair.reply), nullptr);
  }
}

}  // namespace
}  // namespace zt
