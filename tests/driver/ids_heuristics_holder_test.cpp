/*
 * Checks a settings holder made of four parts: switches, heuristics, update settings and
 * notifications. The parts are reset, exported to a flat list of 47 policy entries and imported
 * again, saved to and loaded from a simulated driver, and kept as a stored blob. FillAll supplies
 * a holder that differs from a reset one, so a value that was not carried over shows up. Whole
 * parts are mostly compared through their serialized bytes, while the entry tests rely on an
 * entry's position being equal to its id. Faults are set only after the holders and lists they
 * must not disturb have been built.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/record_io.h"
#include "zt/core/endian.h"
#include "zt/driver/simulated_driver.h"
#include "zt/driver/typed_requests.h"
#include "zt/records/ipsids/ids_heuristics.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {
namespace {

using test::Bytes;
using test::Content;
using test::U32;
using test::Write;

// An empty string is handled apart, so the result does not depend on what c_str() gives for one.
std::u16string TextOf(const ZTUString& s) { return s.size() == 0 ? u"" : s.c_str(); }

// The result is as long as the actual list, so comparing it checks the number of parameters as
// well as their texts.
std::vector<std::u16string> Params(const CIDSHeuristics& h) {
  std::vector<std::u16string> out;
  for (int32_t i = 0; i < h.m_CommonParams.count(); ++i) {
    out.push_back(TextOf(h.m_CommonParams[i].m_Param));
  }
  return out;
}

// A holder whose every carried value differs from a reset holder's.
void FillAll(CSsIDSHeuristics& h) {
  // The loops below write by index and need 18 attack types and 7 parameters in place, which the
  // reset provides.
  ASSERT_EQ(h.ResetToDefaults(), Status(kStatusOk));
  for (int32_t i = 0; i < CSsIDSHeuristics::kAttackTypes; ++i) {
    // The level encodes the position: element 4 is off with level 104, element 5 is on with level
    // 105. An entry applied to the wrong element is therefore visible.
    h.m_Heuristics.m_AttackTypes[i].m_Enable = i % 2;
    h.m_Heuristics.m_AttackTypes[i].m_Level = 100 + static_cast<uint32_t>(i);
  }
  for (int32_t i = 0; i < CSsIDSHeuristics::kCommonParams; ++i) {
    // Builds p0, p1 and so on as two UTF-16 units and a zero. One digit is enough for the seven
    // parameters.
    const char16_t name[] = {u'p', static_cast<char16_t>(u'0' + i), 0};
    ASSERT_EQ(h.m_Heuristics.m_CommonParams[i].m_Param.Assign(name), Status(kStatusOk));
  }
  h.m_Heuristics.m_GlobalLevelBLock = 7;
  h.m_Heuristics.m_GlobalLevelJournal = 5;
  ZT_IDS_Settings& s = h.m_IDS_Settings;
  s.m_IDSGlobalisOn = 0;
  s.m_isLogWatchOn = 0;
  s.m_isPrintScreenLock = 1;
  s.m_isHiddenFromUser = 3;  // the 32-bit value travels as it is
  h.m_Update.FreqUpdateHour = 12;
  h.m_Update.EnableUpdateLog = 1;
  // These entries are appended, and the reset above does not clear the update settings. A second
  // FillAll on the same holder would therefore double them.
  for (int k = 0; k < kUpdateKindCount; ++k) {
    CIDSUpdateData data;
    data.m_TypeID = UpdateKindIds()[k];
    data.m_Enable = k % 2;
    ASSERT_EQ(h.m_Update.Settings.Append(data), Status(kStatusOk));
  }
  h.m_AppControlNotifications.NotificationsOn = 1;
  // Fill() creates the notification elements, so it has to run before element 3 is changed.
  ASSERT_EQ(h.m_AppControlNotifications.Fill(), Status(kStatusOk));
  h.m_AppControlNotifications.AppControlNotifications[3].AlarmWeek = 9;
}

// What the entries export carries, entry by entry: id, state, inherited, payload.
struct Entry {
  // The inherited flag is not kept here, because EntriesOf checks that it is 1 in each entry.
  uint32_t rid;
  uint32_t state;
  Bytes payload;
};
std::vector<Entry> EntriesOf(const ZtArray<TSSFWGroupPolicy>& states) {
  std::vector<Entry> out;
  for (int32_t i = 0; i < states.count(); ++i) {
    EXPECT_EQ(states[i].m_bInherited, 1u);
    out.push_back({states[i].m_rid, states[i].m_bRuleActive, Content(states[i].m_binArray)});
  }
  return out;
}

TEST(HeuristicsHolder, ResetGivesTheFixedHeuristicsAndLeavesTheRest) {
  CSsIDSHeuristics h;
  EXPECT_EQ(h.m_Heuristics.m_AttackTypes.count(), 18);  // as built
  // A new holder already has seven parameters, but they are empty; texts such as 450 appear only
  // after a reset.
  EXPECT_EQ(Params(h.m_Heuristics), std::vector<std::u16string>(7));

  FillAll(h);
  h.m_Heuristics.m_bUserModifiedLevelBLock = 1;
  const Bytes settings = Write(h.m_IDS_Settings);
  const Bytes update = Write(h.m_Update);
  const Bytes notifications = Write(h.m_AppControlNotifications);
  // A nineteenth attack type, so the reset has to bring the list back to 18 and not just clear the
  // elements it finds.
  ASSERT_EQ(h.m_Heuristics.m_AttackTypes.Append(CIDSHrsAttackType{1, 9, 1}), Status(kStatusOk));

  ASSERT_EQ(h.ResetToDefaults(), Status(kStatusOk));
  EXPECT_EQ(h.m_Heuristics.m_GlobalLevelBLock, 10u);
  EXPECT_EQ(h.m_Heuristics.m_GlobalLevelJournal, 2u);
  ASSERT_EQ(h.m_Heuristics.m_AttackTypes.count(), 18);
  for (int32_t i = 0; i < 18; ++i) {
    EXPECT_EQ(h.m_Heuristics.m_AttackTypes[i], CIDSHrsAttackType{}) << i;
  }
  EXPECT_EQ(Params(h.m_Heuristics),
            (std::vector<std::u16string>{u"450", u"", u"", u"15", u"", u"5", u"138, 139, 445"}));
  // The flag lies inside the heuristics and still survives: the reset rewrites the levels, attack
  // types and parameters but not this mark.
  EXPECT_EQ(h.m_Heuristics.m_bUserModifiedLevelBLock, 1);
  EXPECT_EQ(Write(h.m_IDS_Settings), settings);
  EXPECT_EQ(Write(h.m_Update), update);
  EXPECT_EQ(Write(h.m_AppControlNotifications), notifications);
}

TEST(HeuristicsHolder, TheExportOfAResetHolder) {
  CSsIDSHeuristics h;
  ASSERT_EQ(h.ResetToDefaults(), Status(kStatusOk));
  // Reset leaves the switches alone, so the one behind entry 36 is set here to make its expected
  // state certain.
  h.m_IDS_Settings.m_IDSGlobalisOn = 1;
  ZtArray<TSSFWGroupPolicy> states;
  ASSERT_EQ(h.CollectRuleStates(states), Status(kStatusOk));
  const std::vector<Entry> got = EntriesOf(states);
  ASSERT_EQ(got.size(), 47u);

  std::vector<Entry> expected;
  // Entries start as active with no payload, and the lines below overwrite whole ranges. Ids 18,
  // 26 and 45 are not touched again, so they must be exported exactly like this.
  for (uint32_t rid = 0; rid < 47; ++rid) expected.push_back({rid, 1, {}});
  // Ids 0 to 17 are the attack types: the state is the enable value and the payload is the level
  // in four bytes.
  for (uint32_t rid = 0; rid < 18; ++rid) expected[rid] = {rid, 0, U32(0)};
  // Parameter i has id 19 + i. Its payload is UTF-16 with the closing zero, so 450 takes 8 bytes
  // and an empty text still takes the 2 bytes of its zero.
  expected[19].payload = test::Utf16z(u"450");
  for (uint32_t rid : {20u, 21u, 23u}) expected[rid].payload = {0, 0};
  expected[22].payload = test::Utf16z(u"15");
  expected[24].payload = test::Utf16z(u"5");
  expected[25].payload = test::Utf16z(u"138, 139, 445");
  // The two global levels, 10 and 2, with the low byte first.
  expected[27].payload = {0x0A, 0, 0, 0};
  expected[28].payload = {0x02, 0, 0, 0};
  // The switches of a new ZT_IDS_Settings: six on, then print-screen lock, address
  // spoofing off, the global switch as set, hidden off.
  const uint32_t switches[] = {1, 1, 1, 1, 1, 0, 0, 1, 0};
  // Switch i has id 29 + i, so the global switch at index 7 lands on id 36.
  for (uint32_t i = 0; i < 9; ++i) expected[29 + i].state = switches[i];
  for (uint32_t rid = 38; rid <= 44; ++rid) expected[rid].state = 0;
  // The payload is the complete serialized notifications record, which lets an import restore it
  // in one read.
  expected[46] = {46, 0, Write(h.m_AppControlNotifications)};

  for (uint32_t rid = 0; rid < 47; ++rid) {
    SCOPED_TRACE(rid);
    EXPECT_EQ(got[rid].rid, expected[rid].rid);
    EXPECT_EQ(got[rid].state, expected[rid].state);
    EXPECT_EQ(got[rid].payload, expected[rid].payload);
  }
  EXPECT_EQ(got[36].state, 1u);  // the global switch
}

TEST(HeuristicsHolder, ExportThenImportCopiesEveryCarriedValue) {
  CSsIDSHeuristics source;
  FillAll(source);
  ZtArray<TSSFWGroupPolicy> states;
  ASSERT_EQ(source.CollectRuleStates(states), Status(kStatusOk));

  CSsIDSHeuristics target;
  ASSERT_EQ(target.ResetToDefaults(), Status(kStatusOk));
  // An import updates the entries for kinds that are already present and adds none, so the target
  // needs one for each kind beforehand.
  for (int k = 0; k < kUpdateKindCount; ++k) {
    CIDSUpdateData data;
    data.m_TypeID = UpdateKindIds()[k];
    ASSERT_EQ(target.m_Update.Settings.Append(data), Status(kStatusOk));
  }
  // These two fields are not among the exported entries. They are set to show that an import
  // leaves them as they were.
  target.m_IDS_Settings.m_isLastOffByFW = 1;
  target.m_IDS_Settings.bIsDelta = 1;
  ASSERT_EQ(target.ApplyRuleStates(states), Status(kStatusOk));

  // Exporting the target again compares all carried values at once, without naming each field.
  ZtArray<TSSFWGroupPolicy> again;
  ASSERT_EQ(target.CollectRuleStates(again), Status(kStatusOk));
  const std::vector<Entry> a = EntriesOf(states);
  const std::vector<Entry> b = EntriesOf(again);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(b[i].state, a[i].state);
    EXPECT_EQ(b[i].payload, a[i].payload);
  }
  // The value 3 must not be reduced to 1 on the way, although the field reads like a yes or no.
  EXPECT_EQ(target.m_IDS_Settings.m_isHiddenFromUser, 3);
  EXPECT_EQ(target.m_IDS_Settings.m_isLastOffByFW, 1);
  EXPECT_EQ(target.m_IDS_Settings.bIsDelta, 1);
  EXPECT_EQ(Write(target.m_AppControlNotifications), Write(source.m_AppControlNotifications));
}

// The holder is taken by non-const reference because an export can change it: a parameter list
// longer than seven is cut to seven.
ZtArray<TSSFWGroupPolicy> ExportOf(CSsIDSHeuristics& h) {
  ZtArray<TSSFWGroupPolicy> states;
  EXPECT_EQ(h.CollectRuleStates(states), Status(kStatusOk));
  return states;
}

TEST(HeuristicsHolder, ImportEdges) {
  CSsIDSHeuristics source;
  FillAll(source);
  struct Case {
    const char* name;
    std::function<void(ZtArray<TSSFWGroupPolicy>&)> change;
    std::function<void(const CSsIDSHeuristics& before, const CSsIDSHeuristics& after)> check;
  };
  const Case cases[] = {
      {"46 entries change nothing",
       [](ZtArray<TSSFWGroupPolicy>& s) {
         // One entry short of the 47 an export produces. The list is then ignored as a whole, even
         // its intact entries, and the import still returns kStatusOk.
         ASSERT_EQ(s.Resize(46, s.Position(46)), Status(kStatusOk));
       },
       [](const CSsIDSHeuristics& before, const CSsIDSHeuristics& after) {
         EXPECT_EQ(Write(after), Write(before));
       }},
      {"a text without its zero character is left alone",
       [](ZtArray<TSSFWGroupPolicy>& s) {
         // Two whole UTF-16 characters, x and y, but no zero after them. The next payload is a
         // single byte, less than one character.
         ASSERT_EQ(s[19].m_binArray.AssignBytes("x\0y\0", 4), Status(kStatusOk));
         ASSERT_EQ(s[20].m_binArray.AssignBytes("z", 1), Status(kStatusOk));
       },
       [](const CSsIDSHeuristics& before, const CSsIDSHeuristics& after) {
         EXPECT_EQ(Params(after.m_Heuristics)[0], Params(before.m_Heuristics)[0]);
         EXPECT_EQ(Params(after.m_Heuristics)[1], Params(before.m_Heuristics)[1]);
         // The intact entry after the two bad ones is still applied, so a bad text does not end
         // the import.
         EXPECT_EQ(Params(after.m_Heuristics)[2], u"p2");
       }},
      {"short number payloads keep the numbers, the states still count",
       [](ZtArray<TSSFWGroupPolicy>& s) {
         s[4].m_binArray.Reset(false);
         // Three bytes cannot hold the four-byte level, so the old one stays. The other global
         // level, with its full payload, still arrives as 5.
         ASSERT_EQ(s[27].m_binArray.AssignBytes("\x01\x02\x03", 3), Status(kStatusOk));
       },
       [](const CSsIDSHeuristics& before, const CSsIDSHeuristics& after) {
         EXPECT_EQ(uint32_t{after.m_Heuristics.m_AttackTypes[4].m_Level},
                   uint32_t{before.m_Heuristics.m_AttackTypes[4].m_Level});
         EXPECT_EQ(after.m_Heuristics.m_AttackTypes[4].m_Enable, 0);
         EXPECT_EQ(after.m_Heuristics.m_GlobalLevelBLock, before.m_Heuristics.m_GlobalLevelBLock);
         EXPECT_EQ(after.m_Heuristics.m_GlobalLevelJournal, 5u);
       }},
      {"damaged notifications are left alone",
       [](ZtArray<TSSFWGroupPolicy>& s) { s[46].m_binArray.data()[4] ^= 1; },
       [](const CSsIDSHeuristics& before, const CSsIDSHeuristics& after) {
         // One flipped bit in the serialized record makes the read fail, and the old notifications
         // must then be intact, not half replaced.
         EXPECT_EQ(Write(after.m_AppControlNotifications), Write(before.m_AppControlNotifications));
       }},
      {"an update kind the settings lack adds no entry", [](ZtArray<TSSFWGroupPolicy>&) {},
       [](const CSsIDSHeuristics&, const CSsIDSHeuristics& after) {
         // The target has no update entries after its reset, while the source exports one for each
         // kind.
         EXPECT_EQ(after.m_Update.Settings.count(), 0);
       }},
      {"a later entry with the same id wins; unknown ids are ignored",
       [](ZtArray<TSSFWGroupPolicy>& s) {
         // Appended behind the regular entry 38, which carries 12 hours, so 77 is applied last and
         // stays. The hour travels in the state field, not in a payload. Id 90 lies outside 0 to
         // 46.
         TSSFWGroupPolicy late;
         late.m_rid = 38;
         late.m_bRuleActive = 77;
         ASSERT_EQ(s.Append(late), Status(kStatusOk));
         late.m_rid = 90;
         ASSERT_EQ(s.Append(late), Status(kStatusOk));
       },
       [](const CSsIDSHeuristics&, const CSsIDSHeuristics& after) {
         EXPECT_EQ(after.m_Update.FreqUpdateHour, 77u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZtArray<TSSFWGroupPolicy> states = ExportOf(source);
    c.change(states);
    CSsIDSHeuristics target;
    ASSERT_EQ(target.ResetToDefaults(), Status(kStatusOk));
    ASSERT_EQ(target.m_Heuristics.m_CommonParams[2].m_Param.Assign(u"x"), Status(kStatusOk));
    const CSsIDSHeuristics before = target;
    // The status is kStatusOk in each of these cases: a malformed or unknown entry is skipped and
    // does not count as a failure.
    EXPECT_EQ(target.ApplyRuleStates(states), Status(kStatusOk));
    c.check(before, target);
  }
}

// An entry that cannot be taken leaves its setting as it was, and the first such failure is
// returned once every entry has been looked at: a text too long for a string, and an
// allocation the heap refuses, whether for a text or for the notifications.
TEST(HeuristicsHolder, AnEntryThatCannotBeTakenKeepsItsSettingAndIsReturned) {
  CSsIDSHeuristics source;
  FillAll(source);
  struct Case {
    const char* name;
    std::function<void(ZtArray<TSSFWGroupPolicy>&)> change;
    bool refuse;  // the heap refuses every request while the entries are taken
    uint32_t expected;
    std::vector<std::u16string> params;  // afterwards
  };
  const std::vector<std::u16string> reset = {u"450", u"", u"", u"15", u"", u"5", u"138, 139, 445"};
  const auto no_texts = [](ZtArray<TSSFWGroupPolicy>& s) {
    // A payload without a closing zero is skipped, so with these seven emptied no text asks for
    // memory and the first refusal comes from the notifications.
    for (uint32_t rid = 19; rid < 26; ++rid) s[static_cast<int32_t>(rid)].m_binArray.Reset(true);
  };
  const Case cases[] = {
      {"a text of 40,000 characters",
       [](ZtArray<TSSFWGroupPolicy>& s) {
         // With its zero the text is 40,001 units, or 80,002 bytes. It is well formed, so unlike
         // the malformed texts it is tried and its failure is reported.
         const std::u16string text(40000, u'9');
         ASSERT_EQ(s[19].m_binArray.AssignBytes(text.c_str(), 2 * 40001), Status(kStatusOk));
       },
       false,
       kStatusStringTooLong,
       {u"450", u"p1", u"p2", u"p3", u"p4", u"p5", u"p6"}},
      {"the texts refused", [](ZtArray<TSSFWGroupPolicy>&) {}, true, kStatusNoMemory, reset},
      {"the notifications refused", no_texts, true, kStatusNoMemory, reset},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZtArray<TSSFWGroupPolicy> states = ExportOf(source);
    c.change(states);
    CSsIDSHeuristics target;
    ASSERT_EQ(target.ResetToDefaults(), Status(kStatusOk));
    const CSsIDSHeuristics before = target;
    Status status;
    {
      // The probe covers the import alone. It is gone before the checks below, which build strings
      // and byte arrays and need the heap themselves.
      test::HeapProbe heap;
      if (c.refuse) heap.FailAll();
      status = target.ApplyRuleStates(states);
    }
    EXPECT_EQ(status, Status(c.expected));
    EXPECT_EQ(Params(target.m_Heuristics), c.params);
    // In the case of the long text the heap works, so the notifications, which come after it in
    // the list, must have been taken from the source.
    EXPECT_EQ(
        Write(target.m_AppControlNotifications),
        Write(c.refuse ? before.m_AppControlNotifications : source.m_AppControlNotifications));
    // The entries that could be taken were.
    EXPECT_EQ(target.m_Heuristics.m_GlobalLevelBLock, 7u);
    // Numbers and switches need no allocation, so they arrive even when the heap refuses
    // everything.
    EXPECT_EQ(target.m_IDS_Settings.m_isPrintScreenLock, 1);
  }
}

TEST(HeuristicsHolder, PositionsAreBoundedByTheActualCounts) {
  CSsIDSHeuristics h;
  FillAll(h);
  ASSERT_EQ(h.m_Heuristics.m_AttackTypes.Resize(5, h.m_Heuristics.m_AttackTypes.Position(5)),
            Status(kStatusOk));
  // Two elements are inserted at position 7, behind the seven named ones, which makes the list
  // longer than the export has ids for.
  ASSERT_EQ(h.m_Heuristics.m_CommonParams.Resize(9, h.m_Heuristics.m_CommonParams.Position(7)),
            Status(kStatusOk));
  const std::vector<Entry> exported = EntriesOf(ExportOf(h));
  ASSERT_EQ(exported.size(), 47u);
  EXPECT_EQ(exported[4].payload, U32(104));
  // The list now ends at position 4, yet the export still has 47 entries: ids 5 to 17 are written
  // as off with level 0 instead of being left out, so later ids keep their positions.
  for (uint32_t rid = 5; rid < 18; ++rid) {
    EXPECT_EQ(exported[rid].state, 0u) << rid;
    EXPECT_EQ(exported[rid].payload, U32(0)) << rid;
  }
  EXPECT_EQ(h.m_Heuristics.m_CommonParams.count(), 7);  // the export keeps the first seven

  CSsIDSHeuristics source;
  FillAll(source);
  const ZtArray<TSSFWGroupPolicy> full = ExportOf(source);
  CSsIDSHeuristics short_one;
  ASSERT_EQ(short_one.m_Heuristics.m_AttackTypes.Resize(
                3, short_one.m_Heuristics.m_AttackTypes.Position(3)),
            Status(kStatusOk));
  ASSERT_EQ(short_one.m_Heuristics.m_CommonParams.Resize(
                2, short_one.m_Heuristics.m_CommonParams.Position(2)),
            Status(kStatusOk));
  // The list has 18 attack types and 7 parameters for a target with room for 3 and 2. The surplus
  // is ignored without an error and the target's lists do not grow.
  ASSERT_EQ(short_one.ApplyRuleStates(full), Status(kStatusOk));
  ASSERT_EQ(short_one.m_Heuristics.m_AttackTypes.count(), 3);
  EXPECT_EQ(uint32_t{short_one.m_Heuristics.m_AttackTypes[2].m_Level}, 102u);
  EXPECT_EQ(Params(short_one.m_Heuristics), (std::vector<std::u16string>{u"p0", u"p1"}));
}

// Answers every get of the save with the holder's own parts.
void Seed(SimulatedDriver& driver, const CSsIDSHeuristics& h, BOOL active) {
  CTL_OUT_IPS_GET_ACTIVATE activation;
  // The activation is a separate argument because the driver keeps it apart from the switches, and
  // a test can make it disagree with the holder's global switch.
  activation.m_bIPSActive = active;
  ASSERT_EQ(driver.SetAnswer<CTL_IN_IPS_GET_ACTIVATE>(activation), Status(kStatusOk));
  ASSERT_EQ(driver.SetAnswer<CTL_IPS_GET_GLOBAL_SETTINGS>(h.m_IDS_Settings), Status(kStatusOk));
  CTL_OUT_GET_IDS_HEURISTICS heuristics;
  heuristics.m_IDSHeuristics = h.m_Heuristics;
  ASSERT_EQ(driver.SetAnswer<CTL_GET_IDS_HEURISTICS>(heuristics), Status(kStatusOk));
  ASSERT_EQ(driver.SetAnswer<CTL_IPS_GET_UPDATE_SETTINGS>(h.m_Update), Status(kStatusOk));
  ASSERT_EQ(driver.SetAnswer<CTL_IPS_GET_APP_NOTIFICATION_SETTINGS>(h.m_AppControlNotifications),
            Status(kStatusOk));
}

// A command number is the hash of the request's registered name, so the expected lists can be
// written with types instead of numbers.
template <class R>
constexpr uint32_t kCommand = NameHash(RecordTraits<R>::kName);

std::vector<uint32_t> Commands(const SimulatedDriver& driver) {
  std::vector<uint32_t> out;
  for (const auto& call : driver.Calls()) out.push_back(call.command);
  return out;
}

TEST(HeuristicsHolder, SaveStoresOnlyWhatDiffers) {
  // The order matters: a save reads each part just before it decides whether to store it, and the
  // recorded calls are compared as a sequence.
  const std::vector<uint32_t> reads = {
      kCommand<CTL_IN_IPS_GET_ACTIVATE>, kCommand<CTL_IPS_GET_GLOBAL_SETTINGS>,
      kCommand<CTL_GET_IDS_HEURISTICS>, kCommand<CTL_IPS_GET_UPDATE_SETTINGS>,
      kCommand<CTL_IPS_GET_APP_NOTIFICATION_SETTINGS>};
  struct Case {
    const char* name;
    std::function<void(CSsIDSHeuristics&)> change;
    std::vector<uint32_t> commands;
    BOOL driver_active = 1;
  };
  // Puts the store after the given number of reads. With 2, the sequence is the activation read,
  // the switches read, the store, and then the three remaining reads.
  const auto with = [&](size_t after, uint32_t store) {
    std::vector<uint32_t> c = reads;
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(after), store);
    return c;
  };
  const Case cases[] = {
      {"all equal: nothing stored", [](CSsIDSHeuristics&) {}, reads},
      {"the activation differs: set first", [](CSsIDSHeuristics&) {},
       with(1, kCommand<CTL_IN_IPS_SET_ACTIVATE>), 0},
      {"a switch", [](CSsIDSHeuristics& h) { h.m_IDS_Settings.bIsDelta = 1; },
       with(2, kCommand<CTL_IPS_SET_GLOBAL_SETTINGS>)},
      {"the heuristics",
       [](CSsIDSHeuristics& h) { h.m_Heuristics.m_bUserModifiedLevelJournal = 1; },
       with(3, kCommand<CTL_SET_IDS_HEURISTICS>)},
      {"the update settings", [](CSsIDSHeuristics& h) { h.m_Update.FreqUpdateHour = 1; },
       with(4, kCommand<CTL_IPS_SET_UPDATE_SETTINGS>)},
      {"the notifications",
       [](CSsIDSHeuristics& h) { h.m_AppControlNotifications.NotificationsOn = 0; },
       with(5, kCommand<CTL_IPS_SET_APP_NOTIFICATION_SETTINGS>)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDriver driver;
    TZtMainDriver channel;
    CSsIDSHeuristics h;
    FillAll(h);
    // FillAll turns the global switch off, while the driver is active by default. Without this
    // line the cases would also store the activation.
    h.m_IDS_Settings.m_IDSGlobalisOn = 1;
    // The driver is seeded before the change is made, so the changed field is the only difference
    // the save can find in that part.
    Seed(driver, h, c.driver_active);
    c.change(h);
    ASSERT_EQ(h.SaveToDriver(channel), Status(kStatusOk));
    EXPECT_EQ(Commands(driver), c.commands);
  }

  // What the driver received, and read back by a load, is the holder.
  SimulatedDriver driver;
  TZtMainDriver channel;
  CSsIDSHeuristics h;
  FillAll(h);
  // The driver starts with a new holder's parts and is active, while the filled holder's global
  // switch is off. All parts differ, so the save has to store them all.
  Seed(driver, CSsIDSHeuristics{}, 1);
  ASSERT_EQ(h.SaveToDriver(channel), Status(kStatusOk));
  CTL_IN_IPS_SET_ACTIVATE activation;
  ASSERT_EQ(driver.Stored(&activation), Status(kStatusOk));
  EXPECT_EQ(activation.m_bIPSActive, 0);
  CSsIDSHeuristics loaded;
  ASSERT_EQ(loaded.LoadFromDriver(channel), Status(kStatusOk));
  // The simulated driver answers later reads with what was stored, not with the seeded answers;
  // otherwise this load would return the new holder's parts.
  EXPECT_EQ(Write(loaded), Write(h));
}

TEST(HeuristicsHolder, ALoadStopsAtTheFirstFailureAndKeepsThatPart) {
  CSsIDSHeuristics driver_side;
  FillAll(driver_side);
  struct Case {
    const char* name;
    std::function<void(SimulatedDriver&)> fault;
    int loaded_parts;  // switches, heuristics, update settings, notifications
  };
  const Case cases[] = {
      {"switches", [](SimulatedDriver& d) { d.GarbleReply<CTL_IPS_GET_GLOBAL_SETTINGS>(); }, 0},
      {"heuristics", [](SimulatedDriver& d) { d.FailRequest<CTL_GET_IDS_HEURISTICS>(0xC0000022); },
       1},
      {"update settings", [](SimulatedDriver& d) { d.GarbleReply<CTL_IPS_GET_UPDATE_SETTINGS>(); },
       2},
      {"notifications",
       [](SimulatedDriver& d) {
         // The reply is well formed but of another type, so it is the type check that must reject
         // it, not the check for damage.
         ASSERT_EQ(d.SetForeignAnswer<CTL_IPS_GET_APP_NOTIFICATION_SETTINGS>(CTL_OUT_EMPTY{}),
                   Status(kStatusOk));
       },
       3},
      {"none", [](SimulatedDriver&) {}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDriver driver;
    Seed(driver, driver_side, 1);
    c.fault(driver);
    TZtMainDriver channel;
    CSsIDSHeuristics h;
    const CSsIDSHeuristics before = h;
    const Status status = h.LoadFromDriver(channel);
    // The load succeeds only if all four parts arrive. A failure in the last one is reported
    // although the first three were taken.
    EXPECT_EQ(status.ok(), c.loaded_parts == 4);
    // Picks the holder a part must match. With loaded_parts at 2, the switches and heuristics come
    // from the driver, while the update settings and notifications stay as they were before the
    // load.
    const auto& expect = [&](int part) -> const CSsIDSHeuristics& {
      return part < c.loaded_parts ? driver_side : before;
    };
    EXPECT_EQ(Write(h.m_IDS_Settings), Write(expect(0).m_IDS_Settings));
    EXPECT_EQ(Write(h.m_Heuristics), Write(expect(1).m_Heuristics));
    EXPECT_EQ(Write(h.m_Update), Write(expect(2).m_Update));
    EXPECT_EQ(Write(h.m_AppControlNotifications), Write(expect(3).m_AppControlNotifications));
  }
}

TEST(HeuristicsHolder, StoredBlobCloneAndList) {
  SimulatedDriver driver;
  TZtMainDriver channel;
  CSsIDSHeuristics h;
  FillAll(h);
  ASSERT_EQ(h.SaveStored(channel), Status(kStatusOk));
  // The stored blob is exactly the holder's serialized form, found under this name and kind.
  // Changing either would make blobs already stored unreachable.
  EXPECT_EQ(driver.Blob(u"ZtIpsPlc_zts_97557490", kSettingsIpsPolicy), Write(h));
  CSsIDSHeuristics loaded;
  ASSERT_EQ(loaded.LoadStored(channel), Status(kStatusOk));
  EXPECT_EQ(Write(loaded), Write(h));

  // The clone belongs to the caller: it has no owner, so it has to be deleted here.
  ZtSecSrvSettings* clone = h.CloneHolder();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->owner(), nullptr);
  EXPECT_EQ(Write(static_cast<CSsIDSHeuristics&>(*clone)), Write(h));
  delete clone;

  ASSERT_NE(CSsIDSHeuristics::Instance(), nullptr);
  EXPECT_EQ(CSsIDSHeuristics::Instance()->HolderId(), 7u);
}

}  // namespace
}  // namespace zt
