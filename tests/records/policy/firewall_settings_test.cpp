// IDS switches, update settings, application filters, exceptions and the firewall global
// settings: constructors against registered defaults, resets, equalities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "zt/records/policy/firewall_filters.h"
#include "zt/records/policy/firewall_settings.h"
#include "zt/records/policy/ids_settings.h"
#include "zt/serializer/registry/name_hash.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Items;
using test::Read;
using test::StreamWithOnly;
using test::Text;

// The table is the same object on both calls, not rebuilt. The first ID is pinned as a literal
// because a changed hash function could alter both sides of the ids[4] check alike; the literal
// would still notice.
TEST(NameHash, UpdateKindIds) {
  const uint32_t* ids = UpdateKindIds();
  EXPECT_EQ(ids, UpdateKindIds());
  EXPECT_EQ(ids[0], 0x64FB7771u);
  EXPECT_EQ(ids[4], NameHash("IDSHrsParamUpdate"));
}

TEST(IdsSettings, ResetEqualsConstructedAndDeltaCounts) {
  ZT_IDS_Settings reset;
  reset.m_IDSGlobalisOn = 0;
  reset.m_isHiddenFromUser = 1;
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_TRUE(reset == ZT_IDS_Settings{});

  ZT_IDS_Settings delta;
  delta.bIsDelta = 1;
  EXPECT_FALSE(delta == ZT_IDS_Settings{});
  ZT_IDS_Settings counted;
  internal::RefCount(counted) = 3;  // the count is not part of the value
  EXPECT_TRUE(counted == ZT_IDS_Settings{});
}

// `kind_index` is a position in UpdateKindIds(), not the ID itself. It is not checked here, so
// callers must stay inside the table; the tests use 0 to 2.
CIDSUpdateData Entry(uint32_t kind_index, bool enable, const char16_t* comment = u"") {
  CIDSUpdateData entry;
  entry.m_TypeID = UpdateKindIds()[kind_index];
  entry.m_Enable = enable;
  EXPECT_EQ(entry.m_Current.Comment.Assign(comment), Status(kStatusOk));
  return entry;
}

TEST(IdsSettings, FindUpdateDataByKind) {
  CIDSUpdateSettings settings;
  // Kind 2 is stored twice, switched off and then on, around one entry of kind 0. Looking up kind
  // 2 gives Settings[0], so list order decides between duplicates and a disabled entry is still
  // found.
  ASSERT_EQ(settings.Settings.Append(Entry(2, false)), Status(kStatusOk));
  ASSERT_EQ(settings.Settings.Append(Entry(0, false)), Status(kStatusOk));
  ASSERT_EQ(settings.Settings.Append(Entry(2, true)), Status(kStatusOk));

  EXPECT_EQ(settings.FindUpdateData(2), &settings.Settings[0]);  // the first of two
  EXPECT_EQ(settings.FindUpdateData(0), &settings.Settings[1]);
  EXPECT_EQ(settings.FindUpdateData(4), nullptr);  // no entry of that kind
  EXPECT_EQ(settings.FindUpdateData(5), nullptr);
  // As uint32_t, -1 becomes 0xFFFFFFFF. Such a position has to give null before it is used as an
  // index, or the lookup would read outside the table.
  EXPECT_EQ(settings.FindUpdateData(static_cast<uint32_t>(-1)), nullptr);
  const CIDSUpdateSettings& read_only = settings;
  EXPECT_EQ(read_only.FindUpdateData(0), &settings.Settings[1]);
}

TEST(IdsSettings, UpdateSettingsCompareInOrderAndToTheComment) {
  CIDSUpdateSettings a;
  ASSERT_EQ(a.Url.Assign(u"https://update.example.com/Update"), Status(kStatusOk));
  ASSERT_EQ(a.Settings.Append(Entry(0, true, u"v1")), Status(kStatusOk));
  ASSERT_EQ(a.Settings.Append(Entry(1, false)), Status(kStatusOk));
  CIDSUpdateSettings same = a;
  EXPECT_FALSE(same != a);

  CIDSUpdateSettings reordered;
  ASSERT_EQ(reordered.Url.Assign(&a.Url), Status(kStatusOk));
  ASSERT_EQ(reordered.Settings.Append(a.Settings[1]), Status(kStatusOk));
  ASSERT_EQ(reordered.Settings.Append(a.Settings[0]), Status(kStatusOk));
  EXPECT_TRUE(reordered != a);

  CIDSUpdateSettings comment = a;
  // Changes only the case of one letter, deep inside the first entry, so the comparison must reach
  // that text and be case-sensitive.
  ASSERT_EQ(comment.Settings[0].m_Current.Comment.Assign(u"V1"), Status(kStatusOk));
  EXPECT_TRUE(comment != a);
}

TEST(IdsSettings, UpdateAddressIsARegisteredDefaultOnly) {
  EXPECT_TRUE(CIDSUpdateSettings{}.Url.empty());

  CIDSUpdateSettings read;
  // The stream carries FreqUpdateHour alone. Members it lacks take their registered defaults
  // during the read, which is where the address comes from. A constructed record has an empty one,
  // so code that needs the address can't rely on construction.
  ASSERT_EQ(Read(StreamWithOnly("CIDSUpdateSettings", "FreqUpdateHour", "DWORD", 6u), &read,
                 "CIDSUpdateSettings"),
            Status(kStatusOk));
  EXPECT_EQ(Text(read.Url), kIdsUpdateUrl);
  EXPECT_EQ(read.FreqUpdateHour, 6u);
}

std::vector<uint32_t> Actions(const ZtFwFilter& filter) {
  std::vector<uint32_t> out;
  for (ZtFwActions a : filter.m_ProfActionsArray) out.push_back(static_cast<uint32_t>(a));
  return out;
}

TEST(FwFilter, SetDefaultsGivesAtLeastEightZeroProfileActions) {
  struct Case {
    int32_t before;
    size_t after;
  };
  // The resulting size is the larger of the old size and eight: 0 and 3 entries grow to 8, while
  // 10 stay 10. Lists are padded, not cut, and the old entries are zeroed as well.
  for (const Case c : {Case{0, 8}, Case{3, 8}, Case{8, 8}, Case{10, 10}}) {
    SCOPED_TRACE(c.before);
    ZtFwFilter filter;
    // A constructed filter already holds eight actions, so the list is emptied first; otherwise
    // the case with 3 would start at 11. The sevens appended next make an entry that was kept but
    // not zeroed visible.
    ASSERT_EQ(filter.m_ProfActionsArray.Resize(0, filter.m_ProfActionsArray.Position(0)),
              Status(kStatusOk));
    for (int32_t i = 0; i < c.before; ++i) {
      ASSERT_EQ(filter.m_ProfActionsArray.Append(ZtFwActions{7}), Status(kStatusOk));
    }
    filter.m_id = 41;
    ASSERT_EQ(filter.m_Name.Assign(u"browser"), Status(kStatusOk));
    filter.m_Type = ZtFwARStreamTypes{2};
    filter.m_Actions = ZtFwActions{3};
    filter.m_bProfiles = 1;

    filter.SetDefaults();
    EXPECT_EQ(Actions(filter), std::vector<uint32_t>(c.after, 0));
    EXPECT_EQ(filter.m_Type, ZtFwARStreamTypes{0});
    EXPECT_EQ(filter.m_Actions, ZtFwActions{0});
    EXPECT_EQ(filter.m_bProfiles, 0);
    EXPECT_EQ(filter.m_id, 41u);
    EXPECT_EQ(Text(filter.m_Name), u"browser");
  }

  // Two default states exist: construction gives eight zero actions, the registered defaults an
  // empty list. Code that indexes m_ProfActionsArray after ResetToDefaults has to check the size
  // or call SetDefaults first.
  EXPECT_EQ(Actions(ZtFwFilter{}), std::vector<uint32_t>(8, 0));
  ZtFwFilter reset;
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_TRUE(Actions(reset).empty());
}

TEST(FwFilter, EqualityFollowsTheProfileSwitch) {
  // Both filters of a case come from here with the same non-zero actions, so they differ only in
  // the change that the case applies to the second.
  const auto make = [](bool profiles) {
    ZtFwFilter f;
    EXPECT_EQ(f.m_Name.Assign(u"mail"), Status(kStatusOk));
    f.m_bProfiles = profiles;
    f.m_Actions = ZtFwActions{1};
    f.m_ProfActionsArray[2] = ZtFwActions{5};
    return f;
  };
  struct Case {
    const char* what;
    bool profiles;
    void (*change)(ZtFwFilter&);
    bool equal;
  };
  // m_bProfiles decides which actions count. Switched on, the profile list is compared, length
  // included, and m_Actions is ignored; switched off, it is the reverse. For example, m_Actions 1
  // against 4 is equal with the switch on and unequal with it off. The identifier counts in
  // neither state.
  const Case cases[] = {
      {"identifier", false, [](ZtFwFilter& f) { f.m_id = 9; }, true},
      {"identifier", true, [](ZtFwFilter& f) { f.m_id = 9; }, true},
      {"profile actions, switch off", false,
       [](ZtFwFilter& f) { f.m_ProfActionsArray[7] = ZtFwActions{2}; }, true},
      {"profile actions, switch on", true,
       [](ZtFwFilter& f) { f.m_ProfActionsArray[7] = ZtFwActions{2}; }, false},
      {"profile count, switch on", true,
       [](ZtFwFilter& f) { EXPECT_EQ(f.m_ProfActionsArray.Append(ZtFwActions{}), kStatusOk); },
       false},
      {"action, switch on", true, [](ZtFwFilter& f) { f.m_Actions = ZtFwActions{4}; }, true},
      {"action, switch off", false, [](ZtFwFilter& f) { f.m_Actions = ZtFwActions{4}; }, false},
      {"switch", false, [](ZtFwFilter& f) { f.m_bProfiles = 1; }, false},
      {"stream type", false, [](ZtFwFilter& f) { f.m_Type = ZtFwARStreamTypes{1}; }, false},
      {"name case", false, [](ZtFwFilter& f) { EXPECT_EQ(f.m_Name.Assign(u"Mail"), kStatusOk); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ZtFwFilter a = make(c.profiles);
    ZtFwFilter b = make(c.profiles);
    c.change(b);
    EXPECT_EQ(a == b, c.equal);
  }
}

TEST(FwException, ConstructedIsDisabledRegisteredDefaultEnables) {
  EXPECT_EQ(ZtFwException{}.m_enabled, 0);

  ZtFwException reset;
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(reset.m_enabled, 1);

  ZtFwException read;
  // Only m_id is in the stream. The missing m_enabled takes the registered 1 and not the
  // constructed 0, so an exception read from an incomplete record comes out enabled.
  ASSERT_EQ(Read(StreamWithOnly("ZtFwException", "m_id", "DWORD", 12u), &read, "ZtFwException"),
            Status(kStatusOk));
  EXPECT_EQ(read.m_id, 12u);
  EXPECT_EQ(read.m_enabled, 1);
}

TEST(FwException, ComparedByUrlAlone) {
  ZtFwException a;
  ASSERT_EQ(a.m_URL.Assign(u"update.example.com"), Status(kStatusOk));
  ZtFwException b = a;
  // Identifier, switch and address list all change, yet the two stay equal. Code that has to
  // notice a changed switch or address can't use == for it.
  b.m_id = 3;
  b.m_enabled = 1;
  ASSERT_EQ(b.m_addr.Append(_SOCKADDR_INET{}), Status(kStatusOk));
  EXPECT_TRUE(a == b);
  ASSERT_EQ(b.m_URL.Assign(u"Update.example.com"), Status(kStatusOk));
  EXPECT_FALSE(a == b);
}

TEST(FiltrationSetup, SetDefaultsReplacesThePorts) {
  ZtFwFiltrationSetup setup{WithoutDriver{}};
  // The list is emptied before 443 goes in. The expected {80, 8080, 3128} then shows that
  // SetDefaults discards the old ports instead of adding to them.
  ASSERT_EQ(setup.m_Ports.Resize(0, setup.m_Ports.Position(0)), Status(kStatusOk));
  ASSERT_EQ(setup.m_Ports.Append(443), Status(kStatusOk));
  setup.m_bEnable = 0;
  setup.m_Mode = 0;
  setup.m_bEnableSSL = 1;
  setup.m_dwValidSizeHttpHeader = 1;

  setup.SetDefaults();
  EXPECT_EQ(Items(setup.m_Ports), (std::vector<WORD>{80, 8080, 3128}));
  EXPECT_EQ(setup.m_bEnable, 1);
  EXPECT_EQ(setup.m_Mode, 1);
  EXPECT_EQ(setup.m_bEnableSSL, 0);
  EXPECT_EQ(setup.m_dwValidSizeHttpHeader, 2048u);

  // Its own registered defaults differ: mode 0 and no ports.
  ASSERT_EQ(ResetToDefaults(&setup), Status(kStatusOk));
  EXPECT_TRUE(Items(setup.m_Ports).empty());
  EXPECT_EQ(setup.m_Mode, 0);
  EXPECT_EQ(setup.m_bEnable, 1);
  EXPECT_EQ(setup.m_dwValidSizeHttpHeader, 2048u);
}

TEST(LoggedEvents, ConstructedWithAllSwitchesOnInStepsOf196Bytes) {
  const ZtLoggedEventPolicyJournal journal;
  EXPECT_EQ(Items(journal.m_Events), std::vector<BOOL>(196, 1));
  // Capacity and growth are counted in bytes, not entries. 196 BOOLs of 4 bytes fill 784 bytes
  // with no spare room, and a growth step of 196 bytes is room for 49 more.
  EXPECT_EQ(journal.m_Events.capacityBytes(), 196 * 4);
  EXPECT_EQ(journal.m_Events.growBytes(), 196);

  ZtLoggedEventPolicyJournal reset;
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_TRUE(Items(reset.m_Events).empty());
}

// What the tests compare of a ZTFW_GlobalSettings.
struct GlobalView {
  std::vector<BOOL> switches;  // the six main switches, then local rules
  std::vector<std::u16string> protocols;
  std::vector<BOOL> ids;  // the ten IDS switches, then its delta
  int delta;
  std::vector<BOOL> events;
  std::vector<uint32_t> setup;  // enable, mode, SSL, header size
  std::vector<WORD> ports;
  std::vector<uint32_t> study;  // enable, non-zero finish bytes, default allow, limits

  // Compares member by member, so one EXPECT_EQ covers everything View collects. A new settings
  // member is covered only once it has a field here and a line in View.
  friend bool operator==(const GlobalView&, const GlobalView&) = default;
};

GlobalView View(const ZTFW_GlobalSettings& s) {
  GlobalView v;
  // The literal lists in the tests rely on these positions: index 6 of the switches is
  // m_bAllowLocalRules, and index 10 of the IDS list is its bIsDelta. Reordering one side without
  // the other breaks the expectations.
  v.switches = {s.m_bIsZtFwOn,           s.m_DefaultAllow,   s.m_bIsWhiteRulesOn, s.m_bIsGZipOff,
                s.m_bIsSoftFirewallMode, s.m_bIsSoftIPSMode, s.m_bAllowLocalRules};
  for (const ZTUString& p : s.m_DrvProtocols) v.protocols.push_back(Text(p));
  const ZT_IDS_Settings& i = s.m_IDS_Settings;
  v.ids = {i.m_IDSGlobalisOn,
           i.m_isLogWatchOn,
           i.m_isNetworkWatchOn,
           i.m_isAttackScansWatchOn,
           i.m_isProcessRightsWatchOn,
           i.m_isNotVisibleAppRepeat,
           i.m_isPrintScreenLock,
           i.m_isExtIpSpoof,
           i.m_isLastOffByFW,
           i.m_isHiddenFromUser,
           i.bIsDelta};
  v.delta = s.bIsDelta;
  v.events = Items(s.m_LoggedEventPolicyJournal.m_Events);
  const ZtFwFiltrationSetup& f = s.m_FiltrationSetup;
  v.setup = {static_cast<uint32_t>(f.m_bEnable), static_cast<uint32_t>(f.m_Mode),
             static_cast<uint32_t>(f.m_bEnableSSL), f.m_dwValidSizeHttpHeader};
  v.ports = Items(f.m_Ports);
  const ZTFWStudyMode& m = s.m_StudyMode;
  uint32_t finish = 0;
  // The finish time is reduced to its number of non-zero bytes, so 0 stands for a fully cleared
  // time. Dirty's year 2030 is 0x07EE, two non-zero bytes, and gives 2.
  for (size_t k = 0; k < sizeof m.m_DateTimeFinish; ++k) {
    finish += reinterpret_cast<const uint8_t*>(&m.m_DateTimeFinish)[k] != 0;
  }
  v.study = {static_cast<uint32_t>(m.m_bEnable), finish, static_cast<uint32_t>(m.m_bDefaultAllow),
             m.m_maxPortCount, m.m_maxIpCount};
  return v;
}

// A record with every member away from all four resets.
ZTFW_GlobalSettings Dirty() {
  // Starts from the constructed record, so the appends below leave the protocols as "*" and "tcp"
  // and the ports as 80, 8080, 3128 and 443.
  ZTFW_GlobalSettings s;
  s.m_bIsZtFwOn = s.m_DefaultAllow = s.m_bIsWhiteRulesOn = s.m_bIsGZipOff = 0;
  s.m_bIsSoftFirewallMode = s.m_bIsSoftIPSMode = s.m_bAllowLocalRules = 1;
  ZTUString tcp;
  EXPECT_EQ(tcp.Assign(u"tcp"), Status(kStatusOk));
  EXPECT_EQ(s.m_DrvProtocols.Append(tcp), Status(kStatusOk));
  // These three lines touch entries 0, 7 and 10 of the IDS list in View, which is how ids_dirty in
  // the reset test gets its values.
  s.m_IDS_Settings.m_IDSGlobalisOn = 0;
  s.m_IDS_Settings.m_isExtIpSpoof = 1;
  s.m_IDS_Settings.bIsDelta = 1;
  s.bIsDelta = 1;
  ZtArray<BOOL>& events = s.m_LoggedEventPolicyJournal.m_Events;
  EXPECT_EQ(events.Resize(2, events.Position(2)), Status(kStatusOk));
  events[1] = 0;
  s.m_FiltrationSetup.m_bEnable = 0;
  s.m_FiltrationSetup.m_Mode = 0;
  s.m_FiltrationSetup.m_bEnableSSL = 1;
  s.m_FiltrationSetup.m_dwValidSizeHttpHeader = 99;
  EXPECT_EQ(s.m_FiltrationSetup.m_Ports.Append(443), Status(kStatusOk));
  s.m_StudyMode.m_bEnable = 1;
  s.m_StudyMode.m_DateTimeFinish.wYear = 2030;
  s.m_StudyMode.m_bDefaultAllow = 1;
  s.m_StudyMode.m_maxPortCount = 7;
  s.m_StudyMode.m_maxIpCount = 8;
  return s;
}

TEST(GlobalSettings, FourResetRoads) {
  const std::vector<BOOL> ids_on = {1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
  const std::vector<BOOL> ids_dirty = {0, 1, 1, 1, 1, 1, 0, 1, 0, 0, 1};
  const std::vector<BOOL> all_events(196, 1);
  const std::vector<uint32_t> setup_defaults = {1, 1, 0, 2048};
  const std::vector<WORD> default_ports = {80, 8080, 3128};
  const std::vector<uint32_t> study_off = {0, 0, 0, 50, 50};

  // No driver here: the registered default of the filtration setup falls back to its
  // SetDefaults values.
  ZTFW_GlobalSettings registered = Dirty();
  ASSERT_EQ(ResetToDefaults(&registered), Status(kStatusOk));
  // Two things differ from the constructed record checked next: local rules are allowed, and the
  // protocol list is empty where construction puts "*".
  EXPECT_EQ(View(registered), (GlobalView{{1, 1, 1, 1, 0, 0, 1},
                                          {},
                                          ids_on,
                                          0,
                                          all_events,
                                          setup_defaults,
                                          default_ports,
                                          study_off}));

  EXPECT_EQ(View(ZTFW_GlobalSettings{}), (GlobalView{{1, 1, 1, 1, 0, 0, 0},
                                                     {u"*"},
                                                     ids_on,
                                                     0,
                                                     all_events,
                                                     setup_defaults,
                                                     default_ports,
                                                     study_off}));

  ZTFW_GlobalSettings defaults = Dirty();
  // SetDefaults restores only part of the record. The IDS settings and the events keep their dirty
  // values, ids_dirty and {1, 0}, while the record's own delta, the filtration setup and the study
  // mode are reset.
  defaults.SetDefaults();
  EXPECT_EQ(View(defaults), (GlobalView{{1, 1, 1, 1, 0, 0, 0},
                                        {u"*"},
                                        ids_dirty,
                                        0,
                                        {1, 0},
                                        setup_defaults,
                                        default_ports,
                                        study_off}));

  ZTFW_GlobalSettings cleared = Dirty();
  // Clear also empties the protocols, ports and events. Not every number becomes zero, though: the
  // header size goes from 99 to 2048 and both study limits go to 50.
  cleared.Clear();
  const GlobalView cleared_view{
      {0, 0, 0, 0, 0, 0, 0}, {}, std::vector<BOOL>(11, 0), 0, {}, {0, 0, 0, 2048}, {}, study_off};
  EXPECT_EQ(View(cleared), cleared_view);

  // SetDefaults after Clear restores the switches, "*" and the setup, not the IDS switches
  // or the events.
  cleared.SetDefaults();
  EXPECT_EQ(View(cleared), (GlobalView{{1, 1, 1, 1, 0, 0, 0},
                                       {u"*"},
                                       std::vector<BOOL>(11, 0),
                                       0,
                                       {},
                                       setup_defaults,
                                       default_ports,
                                       study_off}));
}

TEST(GlobalSettings, CopyTakesEveryMemberButTheCount) {
  const ZTFW_GlobalSettings source = Dirty();
  ZTFW_GlobalSettings copy;
  // The target gets a count of its own before the assignment. The count belongs to the holders of
  // the target, so taking over the source's value would make a later release delete the record too
  // early or not at all.
  internal::RefCount(copy) = 2;
  copy = source;
  EXPECT_EQ(View(copy), View(source));
  EXPECT_EQ(internal::RefCount(copy).load(), 2);
  ZTFW_GlobalSettings& alias = copy;
  // Source and target are one record here, so emptying the target's lists before copying would
  // lose its protocols, events and ports.
  copy = alias;  // self-assignment keeps the value
  EXPECT_EQ(View(copy), View(source));
}

TEST(GlobalSettings, AMissingNestedRecordTakesTheWholeDefault) {
  // The whole event record missing: 196 switches, where a present one lacking its switches
  // has none (its own registered default).
  ZTFW_GlobalSettings whole;
  ASSERT_EQ(Read(StreamWithOnly("ZTFW_GlobalSettings", "bIsDelta", "bool", uint8_t{1}), &whole,
                 "ZTFW_GlobalSettings"),
            Status(kStatusOk));
  EXPECT_EQ(whole.bIsDelta, 1);
  EXPECT_EQ(Items(whole.m_LoggedEventPolicyJournal.m_Events), std::vector<BOOL>(196, 1));
}

}  // namespace
}  // namespace zt
