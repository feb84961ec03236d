// Firewall, web-filter and IPS control messages: message defaults that never ask the driver
// against the nested types' own defaults, exact bytes of enumerations and shared pointers,
// and the firewall audit filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/driver/simulated_driver.h"
#include "zt/platform/device.h"
#include "zt/records/firewall/filter_messages.h"
#include "zt/records/firewall/rule_commands.h"
#include "zt/records/firewall/web_ips_messages.h"
#include "zt/records/policy/audit_policy.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::Items;
using test::Member;
using test::Read;
using test::ResetOrRead;
using test::operator+;
using test::Struct;
using test::Text;
using test::TopLevel;
using test::U32;
using test::Utf16z;

// A device behind which no driver may be reached: any call fails the test.
class DriverMustNotBeAsked final : public platform::DeviceProvider {
 public:
  // ADD_FAILURE records the failure without leaving the caller, so a value must still be returned;
  // the invalid handle lets the code under test go on as if no device were there.
  platform::HANDLE Open(const char16_t*, uint32_t, uint32_t, uint32_t, uint32_t) override {
    ADD_FAILURE() << "a device was opened";
    return platform::kInvalidHandle;
  }
  // False reports a failed call, and neither the output buffer nor the returned size is written.
  bool IoControl(platform::HANDLE, uint32_t, const void*, uint32_t, void*, uint32_t,
                 uint32_t*) override {
    ADD_FAILURE() << "a device was called";
    return false;
  }
  // Closing is let through without a failure: it asks the driver nothing, and only Open and
  // IoControl count as reaching it.
  bool Close(platform::HANDLE) override { return true; }

 private:
  // As a member it lives exactly as long as the tripwire, so the scope in which a test declares
  // the tripwire is the scope that is watched.
  platform::ScopedDeviceProvider installed_{*this};
};

// The three roads to a message's defaults: construction, a reset and a stream
// without member records. `dirty` puts other values in first; `check` runs on each result.
template <class M, class Dirty, class Check>
void ExpectDefaultsOnEveryRoad(const char* type, Dirty dirty, Check check) {
  // The same check runs for several types and roads; the nested traces put both the type and the
  // road into a failure message.
  SCOPED_TRACE(type);
  {
    SCOPED_TRACE("constructed");
    // There is nothing to dirty here. Being const, the object also shows that `check` needs read
    // access only.
    const M constructed;
    check(constructed);
  }
  {
    SCOPED_TRACE("reset");
    M reset;
    // Without this step a reset that skipped a member would go unnoticed, because a fresh object
    // already holds the constructed values. An ASSERT inside `dirty` leaves only that callable,
    // not this function.
    dirty(reset);
    // The flag picks the road: true resets the object, false reads a stream that has no member
    // entries.
    ASSERT_EQ(ResetOrRead(reset, true), Status(kStatusOk));
    check(reset);
  }
  {
    SCOPED_TRACE("read without members");
    M read;
    dirty(read);
    // Reading must overwrite members the stream does not mention; any value left by `dirty` would
    // show in the check.
    ASSERT_EQ(ResetOrRead(read, false), Status(kStatusOk));
    check(read);
  }
}

// Each value differs from what ExpectSetupDefaults wants: 0 against 1 for the enable switch and
// the mode, 1 against 0 for SSL, 1 against 2048 for the header size.
void DirtySetup(ZtFwFiltrationSetup& s) {
  s.m_bEnable = 0;
  s.m_Mode = 0;
  s.m_bEnableSSL = 1;
  s.m_dwValidSizeHttpHeader = 1;
  // Appends to the constructed ports, giving 80, 8080, 3128, 21. A reset therefore has to drop the
  // old list as well as fill in the three defaults, or the exact comparison of the lists fails.
  ASSERT_EQ(s.m_Ports.Append(21), Status(kStatusOk));
}
// These are the values a message gives its setup when no setup record is present. They differ from
// the setup type's own registered defaults, which have mode 0 and no ports.
void ExpectSetupDefaults(const ZtFwFiltrationSetup& s) {
  EXPECT_EQ(s.m_bEnable, 1);
  EXPECT_EQ(s.m_Mode, 1);
  // The vectors are compared element by element, so the order of the ports is checked along with
  // their values.
  EXPECT_EQ(Items(s.m_Ports), (std::vector<WORD>{80, 8080, 3128}));
  EXPECT_EQ(s.m_bEnableSSL, 0);
  EXPECT_EQ(s.m_dwValidSizeHttpHeader, 2048u);
}

// One default rule is enough to make the list non-empty, and action 3 differs from the expected
// action 0.
void DirtyRules(FwWebRules& r) {
  ASSERT_EQ(r.m_ruleArr.Append(FwWebRule{}), Status(kStatusOk));
  r.m_defRuleAct = FwWebAct{3};
}
void ExpectNoRules(const FwWebRules& r) {
  EXPECT_EQ(r.m_ruleArr.count(), 0);
  EXPECT_EQ(r.m_defRuleAct, FwWebAct{0});
}

// The nested setup is dirtied too, since a reset of the settings has to reach down into it.
void DirtySettings(ZTFW_GlobalSettings& g) {
  g.m_DefaultAllow = 0;
  g.m_bIsSoftIPSMode = 1;
  DirtySetup(g.m_FiltrationSetup);
}
// The values of a constructed settings object, with the filtration setup holding the constructor's
// ports instead of whatever a driver would report.
void ExpectConstructedSettings(const ZTFW_GlobalSettings& g) {
  EXPECT_EQ(g.m_bIsZtFwOn, 1);
  EXPECT_EQ(g.m_DefaultAllow, 1);
  EXPECT_EQ(g.m_bIsSoftIPSMode, 0);
  // ASSERT guards the access to element 0 below. It leaves only this helper, so on a wrong count
  // the setup is not compared, but the caller goes on to the next road.
  ASSERT_EQ(g.m_DrvProtocols.count(), 1);
  EXPECT_EQ(Text(g.m_DrvProtocols[0]), u"*");
  ExpectSetupDefaults(g.m_FiltrationSetup);
}

TEST(FirewallMessages, NestedDefaultsOfDriverBackedTypesNeverAskTheDriver) {
  // Declared first so that it outlives every call below; a default that is fetched from the driver
  // on any road fails the test.
  const DriverMustNotBeAsked tripwire;
  // The generic lambdas only pick out the nested member, so the same pair of helpers serves the
  // outgoing and the setting message.
  ExpectDefaultsOnEveryRoad<CTL_FW_OUT_FILTRATION_SETUP>(
      "CTL_FW_OUT_FILTRATION_SETUP", [](auto& m) { DirtySetup(m.m_FiltrationSetup); },
      [](const auto& m) { ExpectSetupDefaults(m.m_FiltrationSetup); });
  ExpectDefaultsOnEveryRoad<CTL_FW_SET_FILTRATION_SETUP>(
      "CTL_FW_SET_FILTRATION_SETUP", [](auto& m) { DirtySetup(m.m_FiltrationSetup); },
      [](const auto& m) { ExpectSetupDefaults(m.m_FiltrationSetup); });
  ExpectDefaultsOnEveryRoad<CTL_FW_OUT_WEB_RULES>(
      "CTL_FW_OUT_WEB_RULES", [](auto& m) { DirtyRules(m.m_rules); },
      [](const auto& m) { ExpectNoRules(m.m_rules); });
  ExpectDefaultsOnEveryRoad<CTL_FW_SET_WEB_RULES>(
      "CTL_FW_SET_WEB_RULES", [](auto& m) { DirtyRules(m.m_rules); },
      [](const auto& m) { ExpectNoRules(m.m_rules); });
  // One appended exception makes the array non-empty; the default on all three roads is an array
  // without exceptions.
  ExpectDefaultsOnEveryRoad<CTL_FW_OUT_EXCEPTIONS>(
      "CTL_FW_OUT_EXCEPTIONS",
      [](auto& m) {
        ASSERT_EQ(m.m_ExceptionsArray.m_Exceptions.Append(ZtFwException{}), Status(kStatusOk));
      },
      [](const auto& m) { EXPECT_EQ(m.m_ExceptionsArray.m_Exceptions.count(), 0); });
  ExpectDefaultsOnEveryRoad<CTL_FW_SET_GLOBALSETTINGS>(
      "CTL_FW_SET_GLOBALSETTINGS", [](auto& m) { DirtySettings(m.globalSettings); },
      [](const auto& m) { ExpectConstructedSettings(m.globalSettings); });
  ExpectDefaultsOnEveryRoad<CTL_FW_SET_GLOBALSETTINGS_SYNC>(
      "CTL_FW_SET_GLOBALSETTINGS_SYNC", [](auto& m) { DirtySettings(m.globalSettings); },
      [](const auto& m) { ExpectConstructedSettings(m.globalSettings); });
  // The default here is a null pointer, not a default settings object. The dirty step attaches an
  // object, so the reset and the read have to let go of it.
  ExpectDefaultsOnEveryRoad<CTL_FW_SET_GLOBALSETTINGS_ZOROR>(
      "CTL_FW_SET_GLOBALSETTINGS_ZOROR",
      [](auto& m) { m.pGlobalSettings = new (std::nothrow) ZTFW_GlobalSettings; },
      [](const auto& m) { EXPECT_EQ(m.pGlobalSettings.get(), nullptr); });
  // A plain update value: the update address belongs to a present `m_Update` record only.
  ExpectDefaultsOnEveryRoad<CTL_IPS_SET_UPDATE_SETTINGS>(
      "CTL_IPS_SET_UPDATE_SETTINGS",
      [](auto& m) {
        ASSERT_EQ(m.m_Update.Url.Assign(u"https://mirror.example.org/"), Status(kStatusOk));
        // Both values must go: the address back to empty and the interval from 3 to 0.
        m.m_Update.FreqUpdateHour = 3;
      },
      [](const auto& m) {
        EXPECT_TRUE(m.m_Update.Url.empty());
        EXPECT_EQ(m.m_Update.FreqUpdateHour, 0u);
      });
}

// A top-level record of `type` whose only member entry is the empty struct record of the
// nested member (`member`, declared `declared`).
Bytes WithEmptyNested(const char* type, const char* member, const char* declared) {
  // The key is built from the member name and the declared type, so both strings must match the
  // registration. The empty payload says that the nested member is present but names none of its
  // own members, which is a different case from leaving the entry out.
  return TopLevel(type, Struct({test::Entry(MemberKey(member, declared), Bytes{})}));
}

TEST(FirewallMessages, APresentNestedRecordTakesTheNestedTypesOwnDefaults) {
  {
    // The block ends the tripwire's life before the simulated driver below is created; that later
    // part is meant to make a request.
    const DriverMustNotBeAsked tripwire;
    CTL_FW_SET_FILTRATION_SETUP setup;
    // The entry is present, so the reader fills the nested setup by that type's rules and the
    // message's own default no longer applies.
    ASSERT_EQ(Read(WithEmptyNested("CTL_FW_SET_FILTRATION_SETUP", "m_FiltrationSetup",
                                   "ZtFwFiltrationSetup"),
                   &setup, "CTL_FW_SET_FILTRATION_SETUP"),
              Status(kStatusOk));
    EXPECT_EQ(setup.m_FiltrationSetup.m_bEnable, 1);
    // Mode 0 and an empty port list are what tell the two sets of defaults apart: with the entry
    // left out the same message gives mode 1 and three ports. The enable switch and the header
    // size agree in both.
    EXPECT_EQ(setup.m_FiltrationSetup.m_Mode, 0);
    EXPECT_EQ(setup.m_FiltrationSetup.m_Ports.count(), 0);
    EXPECT_EQ(setup.m_FiltrationSetup.m_dwValidSizeHttpHeader, 2048u);

    CTL_IPS_SET_UPDATE_SETTINGS update;
    ASSERT_EQ(Read(WithEmptyNested("CTL_IPS_SET_UPDATE_SETTINGS", "m_Update", "CIDSUpdateSettings"),
                   &update, "CTL_IPS_SET_UPDATE_SETTINGS"),
              Status(kStatusOk));
    // With `m_Update` left out the address is empty; with an empty `m_Update` record it is the
    // standard one.
    EXPECT_EQ(Text(update.m_Update.Url), kIdsUpdateUrl);
  }
  // Inside a present global-settings record the filtration setup is the settings' own
  // registered default: the driver's current setup, asked for once.
  SimulatedDriver driver;
  // The answer starts from a constructed message, is cut down to no ports and then given 8443
  // alone. That list matches neither the constructor's three ports nor the empty registered list,
  // so it can only have come from the driver.
  CTL_FW_OUT_FILTRATION_SETUP current;
  current.m_FiltrationSetup.m_Mode = 0;
  // Drops the three constructed ports; without this the append below would give four.
  ASSERT_EQ(
      current.m_FiltrationSetup.m_Ports.Resize(0, current.m_FiltrationSetup.m_Ports.Position(0)),
      Status(kStatusOk));
  ASSERT_EQ(current.m_FiltrationSetup.m_Ports.Append(8443), Status(kStatusOk));
  // The answer is stored under the request type, here the get message, while the value is of the
  // type sent back.
  ASSERT_EQ(driver.SetAnswer<CTL_FW_GET_FILTRATION_SETUP>(current), Status(kStatusOk));
  CTL_FW_SET_GLOBALSETTINGS set;
  ASSERT_EQ(
      Read(WithEmptyNested("CTL_FW_SET_GLOBALSETTINGS", "globalSettings", "ZTFW_GlobalSettings"),
           &set, "CTL_FW_SET_GLOBALSETTINGS"),
      Status(kStatusOk));
  // Exactly one port, so the driver's list replaces the constructed one instead of being added to
  // it.
  EXPECT_EQ(Items(set.globalSettings.m_FiltrationSetup.m_Ports), std::vector<WORD>{8443});
  // The count covers the driver's whole life, including the construction of `set`; the one request
  // therefore belongs to the read.
  EXPECT_EQ(driver.Requests<CTL_FW_GET_FILTRATION_SETUP>(), 1u);
}

TEST(FirewallMessages, AnExceptionMessageWithoutItsExceptionCarriesADisabledOne) {
  // Taking the message by value gives each call its own object of the deduced type. The string has
  // to name that same type, because Read goes by the name.
  const auto check = [](auto message, const char* type) {
    SCOPED_TRACE(type);
    // 7 is neither of the two expected results, so 0 and 1 below must both have been written by
    // the read.
    message.m_Exception.m_enabled = 7;
    ASSERT_EQ(Read(TopLevel(type, Struct({})), &message, type), Status(kStatusOk));
    EXPECT_EQ(message.m_Exception.m_enabled, 0);  // a constructed exception
    // Dirtied again, so that the second read is judged by its own result and not by what the first
    // one left.
    message.m_Exception.m_enabled = 7;
    ASSERT_EQ(Read(WithEmptyNested(type, "m_Exception", "ZtFwException"), &message, type),
              Status(kStatusOk));
    EXPECT_EQ(message.m_Exception.m_enabled, 1);  // the exception's registered default
  };
  check(CTL_FW_SET_EXCEPTION{}, "CTL_FW_SET_EXCEPTION");
  check(CTL_FW_ADD_EXCEPTION{}, "CTL_FW_ADD_EXCEPTION");
  check(CTL_FW_DEL_EXCEPTION{}, "CTL_FW_DEL_EXCEPTION");
}

TEST(FirewallMessages, SwitchesMissingFromAStreamTakeTheirStatedDefaults) {
  struct Case {
    // The name alone selects the record description; the value read is a plain BOOL, whatever the
    // message type is.
    const char* type;
    BOOL expected;
  };
  // Each of these is one BOOL at offset 0.
  const Case cases[] = {
      {"CTL_FW_SET_DEFAULT_RULE_ALLOW", 1},
      {"CTL_OUT_DEFAULT_PERMISSION", 1},
      {"CTL_FW_SET_FW_ENABLED", 1},
      {"CTL_FW_OUT_FILTRATION_ENABLED", 1},
      {"CTL_FW_SET_FILTRATION_ENABLED", 1},
      {"CTL_FW_OUT_CHANGED", 0},
      {"CTL_OUT_IPS_GET_ACTIVATE", 0},
      {"CTL_IN_IPS_SET_ACTIVATE", 0},
      {"CTL_OUT_IPS_GET_ENABLE_ANALIZE_OS_JOURNAL", 0},
      {"CTL_OUT_IPS_GET_ENABLE_ANALIZE_NET_RULES", 0},
  };
  // A failed ASSERT ends the whole test, so later cases are not tried; a wrong value is recorded
  // by EXPECT and the loop goes on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // 5 is neither default, so a read that left the member alone would fail for both groups.
    BOOL value = 5;
    ASSERT_EQ(Read(TopLevel(c.type, Struct({})), &value, c.type), Status(kStatusOk));
    EXPECT_EQ(value, c.expected);
  }
  // Packed members are compared by value.
  EXPECT_EQ(BOOL{CTL_FW_SET_FW_ENABLED{}.bFWEnabled}, 1);
  // EXPECT_EQ takes its arguments by reference, which a packed member cannot supply; BOOL{...}
  // makes an ordinary copy to bind to. A constructed message holds the same 1 as one read from an
  // empty stream.
  EXPECT_EQ(BOOL{CTL_OUT_DEFAULT_PERMISSION{}.m_DefaultAllow}, 1);

  CTL_OUT_GET_FW_ENABLED enabled;
  // Both members are moved off their defaults, 0 against 1 and 4 against 0, before the empty
  // stream is read.
  enabled.bFWEnabled = 0;
  enabled.userInactive = FirewallUserInactive{4};
  ASSERT_EQ(
      Read(TopLevel("CTL_OUT_GET_FW_ENABLED", Struct({})), &enabled, "CTL_OUT_GET_FW_ENABLED"),
      Status(kStatusOk));
  EXPECT_EQ(BOOL{enabled.bFWEnabled}, 1);
  EXPECT_EQ(enabled.userInactive, FirewallUserInactive{0});

  // All three start at 1 so that each 0 below has to come from the read.
  CTL_FW_OUT_ALL_ENABLED all{1, 1, 1};
  ASSERT_EQ(Read(TopLevel("CTL_FW_OUT_ALL_ENABLED", Struct({})), &all, "CTL_FW_OUT_ALL_ENABLED"),
            Status(kStatusOk));
  EXPECT_EQ(BOOL{all.m_bIsFWEnabled}, 0);
  EXPECT_EQ(BOOL{all.m_bIsFWFiltrationEnabled}, 0);
  EXPECT_EQ(BOOL{all.m_bIsIPSEnabled}, 0);
}

TEST(FirewallMessages, ExactBytes) {
  CTL_FW_SET_WEB_DEFAULT_RULE web_default;
  // The low byte goes first: 0x1234 is expected on the wire as 0x34, 0x12, which also fixes the
  // width of the enumeration at two bytes.
  web_default.m_defRuleAct = FwWebAct{0x1234};
  CTL_FW_SET_USER_INACTIVE inactive;
  // This enumeration is expected as a single byte, so 0xA5 stands alone in its entry.
  inactive.userInactive = FirewallUserInactive{0xA5};
  CTL_IPS_INSTALL_OUT install;
  // The constant is written as unsigned and cast, because it does not fit a signed 32-bit integer;
  // its four bytes must travel unchanged.
  install.errCode = static_cast<NTSTATUS>(0xC0000001u);
  CTLS_COPY_FILE copy;
  EXPECT_EQ(copy.source.Assign(u"C:\\a b.txt"), Status(kStatusOk));
  // `destination` is left unset on purpose: an empty text still gets its entry, with two zero
  // bytes for the terminator.
  copy.failIfExists = 1;
  CTL_FW_SET_GLOBALSETTINGS_ZOROR no_settings;

  struct Case {
    const char* type;
    // An untyped pointer lets one table hold different message types. The name beside it must be
    // that of the object pointed to, since nothing else tells Write what it is given.
    const void* record;
    Bytes expected;
  };
  const Case cases[] = {
      {"CTL_FW_SET_WEB_DEFAULT_RULE", &web_default,
       Struct({Member("m_defRuleAct", "FwWebAct", {0x34, 0x12})})},
      {"CTL_FW_SET_USER_INACTIVE", &inactive,
       Struct({Member("userInactive", "FirewallUserInactive", {0xA5})})},
      {"CTL_IPS_INSTALL_OUT", &install, Struct({Member("errCode", "NTSTATUS", U32(0xC0000001))})},
      {"CTLS_COPY_FILE", &copy,
       Struct({Member("source", "ZTUString", Utf16z(u"C:\\a b.txt")),
               Member("destination", "ZTUString", {0, 0}), Member("failIfExists", "bool", {1})})},
      // A null shared pointer: the pointee's type hash, typed, null, and nothing after.
      {"CTL_FW_SET_GLOBALSETTINGS_ZOROR", &no_settings,
       Struct({Member("pGlobalSettings", "PZTFW_GlobalSettings",
                      U32(NameHash("ZTFW_GlobalSettings")) + Bytes{1, 1})})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // The complete record is compared, header included, so an extra, missing or reordered member
    // fails as well as a wrong value.
    EXPECT_EQ(test::Write(c.record, c.type), TopLevel(c.type, c.expected));
  }

  CTL_FW_SHIFT_WEB_RULE_ID_ARRAY shift;
  // A negative value shows that the sign survives: -3 is expected as 0xFFFFFFFD.
  shift.m_shift = -3;
  const Bytes shifted = test::Write(&shift, "CTL_FW_SHIFT_WEB_RULE_ID_ARRAY");
  // Stepping back 12 bytes from the end is only valid if the record has at least that many.
  ASSERT_GE(shifted.size(), 12u);
  // The last entry is 12 bytes, 8 ahead of the value and 4 for the int. Comparing the tail pins
  // down `m_shift` without spelling out what precedes it.
  EXPECT_EQ(Bytes(shifted.end() - 12, shifted.end()), Member("m_shift", "int", U32(0xFFFFFFFD)));
  CTL_FW_SHIFT_WEB_RULE_ID_ARRAY back;
  ASSERT_EQ(Read(shifted, &back, "CTL_FW_SHIFT_WEB_RULE_ID_ARRAY"), Status(kStatusOk));
  EXPECT_EQ(back.m_shift, -3);
}

TEST(FirewallMessages, SharedGlobalSettingsTravelAsANewObjectAndANullReleasesTheOld) {
  const DriverMustNotBeAsked tripwire;  // a written pointee carries its filtration setup
  CTL_FW_SET_GLOBALSETTINGS_ZOROR sent;
  // The nothrow form returns null when memory runs out, hence the ASSERT before the pointer is
  // followed.
  sent.pGlobalSettings = new (std::nothrow) ZTFW_GlobalSettings;
  ASSERT_NE(sent.pGlobalSettings.get(), nullptr);
  // Both values differ from the constructed 1, so finding 0 in the received object proves that
  // they came through the stream.
  sent.pGlobalSettings->m_DefaultAllow = 0;
  sent.pGlobalSettings->m_FiltrationSetup.m_Mode = 0;
  const Bytes bytes = test::Write(&sent, "CTL_FW_SET_GLOBALSETTINGS_ZOROR");

  CTL_FW_SET_GLOBALSETTINGS_ZOROR received;
  ASSERT_EQ(Read(bytes, &received, "CTL_FW_SET_GLOBALSETTINGS_ZOROR"), Status(kStatusOk));
  ASSERT_NE(received.pGlobalSettings.get(), nullptr);
  // The pointer itself must not travel: the reader allocates its own object.
  EXPECT_NE(received.pGlobalSettings.get(), sent.pGlobalSettings.get());
  // The only reference is the one in `received`; a higher count would keep the object alive for
  // good.
  EXPECT_EQ(internal::RefCount(*received.pGlobalSettings).load(), 1);
  EXPECT_EQ(received.pGlobalSettings->m_DefaultAllow, 0);
  EXPECT_EQ(received.pGlobalSettings->m_FiltrationSetup.m_Mode, 0);

  // A second reference keeps the object alive after `received` lets go of it, so that its count
  // can still be read at the end.
  TPtr<ZTFW_GlobalSettings> kept = received.pGlobalSettings;
  EXPECT_EQ(internal::RefCount(*kept).load(), 2);
  const CTL_FW_SET_GLOBALSETTINGS_ZOROR none;
  // Reads a null over a pointer that is in use; the old reference has to be given up, not just
  // overwritten.
  ASSERT_EQ(Read(test::Write(&none, "CTL_FW_SET_GLOBALSETTINGS_ZOROR"), &received,
                 "CTL_FW_SET_GLOBALSETTINGS_ZOROR"),
            Status(kStatusOk));
  EXPECT_EQ(received.pGlobalSettings.get(), nullptr);
  // From 2 back to 1: the read released exactly one reference, and `kept` holds the last.
  EXPECT_EQ(internal::RefCount(*kept).load(), 1);
}

void ExpectOpenSchedule(const ZtFilterRule& rule) {
  for (size_t day = 0; day < 7; ++day) {
    // The streamed index tells which of the seven days differs.
    EXPECT_EQ(rule.Schedule.m_ztSchedule[day], ZtFilterRule::kOpenDay) << day;
  }
}

TEST(AuditFilter, ConstructedAndResetTheRuleIsDisabledWithAnOpenSchedule) {
  const ZTFW_AuditFilter constructed;
  ExpectOpenSchedule(constructed.Rule);
  EXPECT_EQ(constructed.Rule.Enabled, 0);
  EXPECT_EQ(constructed.Rule.Permit, 0);
  EXPECT_EQ(constructed.state, LoggingState{0});
  // No shared pointer holds this local object, so its count stays at zero.
  EXPECT_EQ(internal::RefCount(constructed).load(), 0);

  ZTFW_AuditFilter reset;
  reset.Rule.Enabled = 1;
  // Replaces the schedule as well, so the reset has to bring back the open days and not only clear
  // switches.
  reset.Rule.Schedule = ZtScheduleUser{};
  reset.inverted = 1;
  reset.state = LoggingState{2};
  reset.bLogOutOfStateTCP = 1;
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  // Comparing with the constructed rule shows that constructor and reset agree; the schedule is
  // then also checked against its fixed value.
  EXPECT_TRUE(reset.Rule == constructed.Rule);
  ExpectOpenSchedule(reset.Rule);
  EXPECT_EQ(reset.inverted, 0);
  EXPECT_EQ(reset.state, LoggingState{0});
  EXPECT_EQ(reset.bLogOutOfStateTCP, 0);

  // The state travels as one byte; a copy takes the value, never the count.
  reset.state = LoggingState{0xC3};
  const Bytes bytes = test::Write(&reset, "ZTFW_AuditFilter");
  const Bytes entry = Member("state", "LoggingState", {0xC3});
  // The entry is searched for because other members surround it; its exact bytes matter here, not
  // its position.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), entry.begin(), entry.end()), bytes.end());
  ZTFW_AuditFilter target;
  // A count set by hand, different from the 0 in `reset`, makes a copied count visible. Nothing
  // holds `target`, so no release acts on the number.
  internal::RefCount(target) = 3;
  target = reset;
  EXPECT_EQ(internal::RefCount(target).load(), 3);
  EXPECT_EQ(target.state, LoggingState{0xC3});
}

TEST(RuleCommands, CommandsAndPathsAreCarriedVerbatimAndNothingIsOpened) {
  const DriverMustNotBeAsked tripwire;
  CTLS_RUN_RULE_CMD command;
  // Quotes, an ampersand, a pipe and a percent variable would all change if the text were parsed,
  // escaped or expanded along the way.
  ASSERT_EQ(command.strCmd.Assign(u"cmd /c \"del *.* & shutdown -r\" | %PATH%"), Status(kStatusOk));
  CTLS_RUN_RULE_CMD command_back;
  ASSERT_EQ(Read(test::Write(&command, "CTLS_RUN_RULE_CMD"), &command_back, "CTLS_RUN_RULE_CMD"),
            Status(kStatusOk));
  EXPECT_EQ(Text(command_back.strCmd), Text(command.strCmd));

  CTL_FILE_DIGITALLY_SIGNED check;
  // The path has a verbatim prefix and parent steps; any normalization would shorten it and break
  // the comparison below.
  ASSERT_EQ(check.FilePath.Assign(u"\\\\?\\C:\\..\\..\\x.exe"), Status(kStatusOk));
  CTL_FILE_DIGITALLY_SIGNED check_back;
  ASSERT_EQ(Read(test::Write(&check, "CTL_FILE_DIGITALLY_SIGNED"), &check_back,
                 "CTL_FILE_DIGITALLY_SIGNED"),
            Status(kStatusOk));
  EXPECT_EQ(Text(check_back.FilePath), Text(check.FilePath));
}

}  // namespace
}  // namespace zt
