// Firewall filter rules and web rules: constructors against registered defaults, resets,
// the member-by-member equalities and the copies.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <new>
#include <vector>

#include "zt/records/firewall/filter_rules.h"
#include "zt/records/firewall/web_rules.h"
#include "zt/zt.h"

namespace zt {
namespace {

// The lowest 48 of the 64 bits are set. A constructed rule has this value for every day, while the
// registered default is 0.
constexpr uint64_t kOpen = 0x0000FFFFFFFFFFFFull;

// The days as values: a schedule inside a packed record may lie unaligned.
std::vector<uint64_t> Days(const ZtScheduleUser& s) {
  // Copies the seven 64-bit day words, 56 bytes, into aligned storage. The schedule must not grow
  // beyond that size, or the copy would run past the vector.
  std::vector<uint64_t> days(7);
  std::memcpy(days.data(), &s, sizeof s);
  return days;
}

// Returns a value, so a failed Assign is reported through EXPECT, and the caller goes on with
// whatever the string then holds.
ZTUString Str(const char16_t* text) {
  ZTUString s;
  EXPECT_EQ(s.Assign(text), Status(kStatusOk));
  return s;
}

// Kept apart from Str because the types compare differently: the tables below expect paths that
// differ in case to be equal, and a command or a mask that differs in case to be unequal.
ZTUPath Path(const char16_t* text) {
  ZTUPath p;
  EXPECT_EQ(p.Assign(text), Status(kStatusOk));
  return p;
}

// AdapterName is fixed because the tests vary the name and the GUID. In a rule's equality just the
// name counts.
ZtNetAdapter Adapter(const char16_t* name, const char16_t* guid) {
  ZtNetAdapter a;
  a.Name = Str(name);
  a.GUID = Str(guid);
  a.AdapterName = Str(u"eth0");
  return a;
}

TZtAccessSubject User(uint8_t tag) {
  // The size of 1 matches the single byte stored in the buffer, so two users differ exactly when
  // their tags do.
  TZtAccessSubject s;
  s.subjPref.type = 2;
  s.subjPref.size = 1;
  s.buffer[0] = tag;
  return s;
}

ZtMultiProtocolsRule Protocol(int32_t id) {
  ZtMultiProtocolsRule rule;
  ZtProtocolsRule p;
  p.ProtocolID = id;
  EXPECT_EQ(rule.Filter.Append(p), Status(kStatusOk));
  return rule;
}

// A rule with something in every member.
ZtFilterRule FullRule() {
  ZtFilterRule r;
  // A numeric text, so that the table can set it against "010", which must compare equal as a
  // number.
  r.Desc = Str(u"10");
  EXPECT_EQ(r.AppsPath.Append(Path(u"C:\\Apps\\Mail.exe")), Status(kStatusOk));
  EXPECT_EQ(r.NetAdapters.Append(Adapter(u"LAN", u"{1}")), Status(kStatusOk));
  EXPECT_EQ(r.UserAccessList.Append(User(1)), Status(kStatusOk));
  EXPECT_EQ(r.ProtocolsFilter.Append(Protocol(6)), Status(kStatusOk));
  r.CommandEvent = Str(u"notify");
  r.Mandat = 0x0F;
  r.PacketDirect = PacketDir{1};
  r.RID = 77;
  r.NetProfile = 0x03;
  r.Enabled = 1;
  r.Permit = 1;
  r.bNeedLocalNotify = 1;
  r.accValidity.startTimeIsUsed = 1;
  r.accValidity.startTime.bytes[0] = 5;
  r.RuleType = FwRuleType{2};
  // The two runtime words get different values, so that a copy that mixes them up is caught.
  r.RuntimeWord1 = 1;
  r.RuntimeWord2 = 2;
  return r;
}

// Construction and the registered defaults disagree in places, and both sides are relied on. A
// constructed rule is disabled, does not permit and has an open schedule; a reset one is enabled,
// permits and has a schedule of zeros. Mandat, PacketDirect and NetProfile agree. Changing one
// road to match the other would break this test.
TEST(FilterRule, ConstructorAndRegisteredDefaultsEachOnTheirRoad) {
  const ZtFilterRule made;
  EXPECT_EQ(made.Enabled, 0);
  EXPECT_EQ(made.Permit, 0);
  EXPECT_EQ(made.Mandat, 0xFFFFFFFFu);
  EXPECT_EQ(made.PacketDirect, PacketDir{2});
  EXPECT_EQ(made.NetProfile, 0xFFu);
  EXPECT_EQ(Days(made.Schedule), std::vector<uint64_t>(7, kOpen));
  EXPECT_EQ(made.pAppPathArgs.get(), nullptr);

  ZtFilterRule reset = FullRule();
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(reset.Enabled, 1);
  EXPECT_EQ(reset.Permit, 1);
  EXPECT_EQ(reset.bNeedLocalNotify, 0);
  EXPECT_EQ(reset.Mandat, 0xFFFFFFFFu);
  EXPECT_EQ(reset.PacketDirect, PacketDir{2});
  EXPECT_EQ(reset.NetProfile, 0xFFu);
  EXPECT_EQ(Days(reset.Schedule), std::vector<uint64_t>(7, 0));
  EXPECT_EQ(reset.AppsPath.count(), 0);
  EXPECT_TRUE(reset.Desc.empty());
}

// SetDefaults is a third road. It leaves Enabled and Permit at 0 like the constructor but clears
// the schedule like the registered reset, and it keeps bNeedLocalNotify, which ResetToDefaults
// would turn to 0.
TEST(FilterRule, SetDefaultsKeepsTheNotifySwitchAndTheSharedArguments) {
  ZtFilterRule rule = FullRule();
  auto* args = new (std::nothrow) ZtAppPathArgs;
  rule.pAppPathArgs = args;
  rule.Schedule.m_ztSchedule[3] = 9;

  rule.SetDefaults();
  EXPECT_EQ(rule.AppsPath.count() + rule.NetAdapters.count() + rule.UserAccessList.count() +
                rule.ProtocolsFilter.count(),
            0);
  EXPECT_TRUE(rule.Desc.empty());
  EXPECT_TRUE(rule.CommandEvent.empty());
  EXPECT_EQ(Days(rule.Schedule), std::vector<uint64_t>(7, 0));
  EXPECT_EQ(rule.Enabled + rule.Permit + rule.RID + rule.RuntimeWord1 + rule.RuntimeWord2, 0u);
  EXPECT_EQ(rule.RuleType, FwRuleType{0});
  EXPECT_EQ(rule.accValidity.startTimeIsUsed, 0);
  EXPECT_EQ(rule.bNeedLocalNotify, 1);
  EXPECT_EQ(rule.pAppPathArgs.get(), args);
  // The rule still holds the one reference, so the arguments were neither released nor taken a
  // second time.
  EXPECT_EQ(internal::RefCount(*args).load(), 1);
}

TEST(FilterRule, EqualityTable) {
  struct Case {
    const char* what;
    std::function<void(ZtFilterRule&)> change;
    bool equal;
  };
  // An entry changes a single aspect of one of two equal rules and says whether they must still
  // compare equal. The first six are differences that equality overlooks: runtime words, shared
  // arguments, the case of a path, "010" against "10", and an adapter's GUID and AdapterName. A
  // new member of the rule needs an entry here, whichever way it is meant to count.
  const Case cases[] = {
      {"first runtime word", [](ZtFilterRule& r) { r.RuntimeWord1 = 9; }, true},
      {"second runtime word", [](ZtFilterRule& r) { r.RuntimeWord2 = 9; }, true},
      {"shared arguments",
       [](ZtFilterRule& r) { r.pAppPathArgs = new (std::nothrow) ZtAppPathArgs; }, true},
      {"path case", [](ZtFilterRule& r) { r.AppsPath[0] = Path(u"c:\\apps\\MAIL.EXE"); }, true},
      {"description as a number", [](ZtFilterRule& r) { r.Desc = Str(u"010"); }, true},
      {"adapter identity, same name",
       [](ZtFilterRule& r) {
         r.NetAdapters[0].GUID = Str(u"{2}");
         r.NetAdapters[0].AdapterName = Str(u"eth1");
       },
       true},
      {"description case", [](ZtFilterRule& r) { r.Desc = Str(u"Mail"); }, false},
      {"path", [](ZtFilterRule& r) { r.AppsPath[0] = Path(u"C:\\Apps\\Web.exe"); }, false},
      {"adapter name", [](ZtFilterRule& r) { r.NetAdapters[0].Name = Str(u"WAN"); }, false},
      {"user", [](ZtFilterRule& r) { r.UserAccessList[0] = User(2); }, false},
      {"protocols", [](ZtFilterRule& r) { r.ProtocolsFilter[0] = Protocol(17); }, false},
      {"last schedule day", [](ZtFilterRule& r) { r.Schedule.m_ztSchedule[6] ^= 1; }, false},
      {"command", [](ZtFilterRule& r) { r.CommandEvent = Str(u"Notify"); }, false},
      {"mandatory levels", [](ZtFilterRule& r) { r.Mandat = 1; }, false},
      {"direction", [](ZtFilterRule& r) { r.PacketDirect = PacketDir{0}; }, false},
      {"identifier", [](ZtFilterRule& r) { r.RID = 78; }, false},
      {"profiles", [](ZtFilterRule& r) { r.NetProfile = 1; }, false},
      {"enabled", [](ZtFilterRule& r) { r.Enabled = 0; }, false},
      {"permit", [](ZtFilterRule& r) { r.Permit = 0; }, false},
      {"local notify", [](ZtFilterRule& r) { r.bNeedLocalNotify = 0; }, false},
      {"validity", [](ZtFilterRule& r) { r.accValidity.endTime.bytes[6] = 1; }, false},
      {"rule type", [](ZtFilterRule& r) { r.RuleType = FwRuleType{1}; }, false},
  };
  // The description case only matters for texts that are not numbers.
  const auto base_for = [](const Case& c) {
    // With the usual "10" as its base, a change to "Mail" would be unequal whether or not case
    // counts. Starting from "mail" leaves case as the sole difference. The entry is found by its
    // label, so renaming it in the table means renaming it here.
    ZtFilterRule r = FullRule();
    if (std::strcmp(c.what, "description case") == 0) r.Desc = Str(u"mail");
    return r;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both sides are built separately instead of copied, so a fault in copying can't hide a fault
    // in the comparison.
    const ZtFilterRule a = base_for(c);
    ZtFilterRule b = base_for(c);
    c.change(b);
    EXPECT_EQ(a == b, c.equal);
    // Checked in both directions, because a comparison that looks at one side alone could pass the
    // first and fail here.
    EXPECT_EQ(b == a, c.equal);
  }
}

TEST(FilterRule, CopiesShareTheArgumentsAndSurviveSelfAssignment) {
  ZtFilterRule source = FullRule();
  auto* args = new (std::nothrow) ZtAppPathArgs;
  source.pAppPathArgs = args;

  ZtFilterRule assigned;
  assigned = source;
  EXPECT_TRUE(assigned == source);
  // Equality ignores the arguments and the runtime words, so the check above says nothing about
  // them and they are compared one by one.
  EXPECT_EQ(assigned.pAppPathArgs.get(), args);
  EXPECT_EQ(assigned.RuntimeWord1, 1u);
  EXPECT_EQ(assigned.RuntimeWord2, 2u);
  // The count follows the owners: 1 for the source, 2 after the assignment, 3 after the copy
  // construction. Assigning the source to itself must leave it at 3.
  EXPECT_EQ(internal::RefCount(*args).load(), 2);

  const ZtFilterRule constructed(source);
  EXPECT_TRUE(constructed == source);
  EXPECT_EQ(internal::RefCount(*args).load(), 3);

  ZtFilterRule& alias = source;
  source = alias;
  EXPECT_TRUE(source == constructed);
  // An assignment that emptied its lists before copying would leave 0 here.
  EXPECT_EQ(source.AppsPath.count(), 1);
  EXPECT_EQ(internal::RefCount(*args).load(), 3);
}

// A web rule with something in every member.
FwWebRule FullWebRule() {
  // Called once for each side of a comparison, so it must give equal rules every time. Members not
  // set here, such as m_enabled, the schedule, m_textIgnoreCase and m_usePromoDelete, keep their
  // constructed values, and the table changes them from there.
  FwWebRule r;
  r.m_id = 4;
  r.m_desc = Str(u"news");
  r.m_action = FwWebAct{1};
  r.m_timeRange.endTimeIsUsed = 1;
  r.m_cmdLine = Str(u"-q");
  EXPECT_EQ(r.m_appPathArr.Append(Path(u"C:\\Web\\Browser.exe")), Status(kStatusOk));
  EXPECT_EQ(r.m_categoryIdxArr.Append(3), Status(kStatusOk));
  FwWebUrl url;
  url.m_mask = Str(u"*.example.com");
  EXPECT_EQ(r.m_urlArr.Append(url), Status(kStatusOk));
  EXPECT_EQ(r.m_mimeIdxArr.Append(5), Status(kStatusOk));
  r.m_textEnabled = 1;
  FwWebText text;
  text.m_text = Str(u"offer");
  EXPECT_EQ(r.m_textArr.Append(text), Status(kStatusOk));
  // The second number is m_imageY; the table raises it from 60 to 61 to show that the height
  // counts.
  EXPECT_EQ(r.m_promoArr.Append(FwWebPromo{468, 60}), Status(kStatusOk));
  EXPECT_EQ(r.m_userArr.Append(User(1)), Status(kStatusOk));
  r.m_mandat = 0x0F;
  EXPECT_EQ(r.m_netAdapterArr.Append(Adapter(u"LAN", u"{1}")), Status(kStatusOk));
  r.m_netProfile = 0x03;
  return r;
}

// Here the two roads part over m_textEnabled, 0 when constructed and 1 by registration, and over
// the schedule, open against zeros. The rule is enabled on both, unlike a filter rule.
TEST(WebRule, ConstructorAndRegisteredDefaultsEachOnTheirRoad) {
  const FwWebRule made;
  EXPECT_EQ(made.m_enabled, 1);
  EXPECT_EQ(made.m_textEnabled, 0);
  EXPECT_EQ(made.m_mandat, 0xFFFFFFFFu);
  EXPECT_EQ(made.m_netProfile, 0xFFu);
  EXPECT_EQ(Days(made.m_schedule), std::vector<uint64_t>(7, kOpen));

  FwWebRule reset = FullWebRule();
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(reset.m_enabled, 1);
  EXPECT_EQ(reset.m_textEnabled, 1);
  EXPECT_EQ(Days(reset.m_schedule), std::vector<uint64_t>(7, 0));
  EXPECT_EQ(reset.m_promoArr.count(), 0);
}

TEST(WebRule, EqualityOverAllTwentyMembers) {
  struct Case {
    const char* what;
    std::function<void(FwWebRule&)> change;
    bool equal;
  };
  // The first two entries are the tolerated differences, path case and adapter GUID. The others
  // must make the rules unequal, and unlike a filter rule's description, this one is not tested as
  // a number.
  const Case cases[] = {
      {"path case", [](FwWebRule& r) { r.m_appPathArr[0] = Path(u"c:\\web\\BROWSER.EXE"); }, true},
      {"adapter identity, same name", [](FwWebRule& r) { r.m_netAdapterArr[0].GUID = Str(u"{9}"); },
       true},
      {"id", [](FwWebRule& r) { r.m_id = 5; }, false},
      {"description case", [](FwWebRule& r) { r.m_desc = Str(u"News"); }, false},
      {"action", [](FwWebRule& r) { r.m_action = FwWebAct{2}; }, false},
      {"last schedule day", [](FwWebRule& r) { r.m_schedule.m_ztSchedule[6] = 0; }, false},
      {"time range", [](FwWebRule& r) { r.m_timeRange.endTimeIsUsed = 0; }, false},
      {"command line", [](FwWebRule& r) { r.m_cmdLine = Str(u"-Q"); }, false},
      {"path", [](FwWebRule& r) { r.m_appPathArr[0] = Path(u"C:\\Web\\Other.exe"); }, false},
      {"enabled", [](FwWebRule& r) { r.m_enabled = 0; }, false},
      {"category", [](FwWebRule& r) { r.m_categoryIdxArr[0] = 4; }, false},
      {"url", [](FwWebRule& r) { r.m_urlArr[0].m_mask = Str(u"*.EXAMPLE.com"); }, false},
      {"mime", [](FwWebRule& r) { r.m_mimeIdxArr[0] = 6; }, false},
      {"text switch", [](FwWebRule& r) { r.m_textEnabled = 0; }, false},
      {"text", [](FwWebRule& r) { r.m_textArr[0].m_text = Str(u"Offer"); }, false},
      {"text case switch", [](FwWebRule& r) { r.m_textIgnoreCase = 1; }, false},
      {"promo removal", [](FwWebRule& r) { r.m_usePromoDelete = 1; }, false},
      {"promo height", [](FwWebRule& r) { r.m_promoArr[0].m_imageY = 61; }, false},
      {"user", [](FwWebRule& r) { r.m_userArr[0] = User(2); }, false},
      {"mandatory levels", [](FwWebRule& r) { r.m_mandat = 1; }, false},
      {"adapter name", [](FwWebRule& r) { r.m_netAdapterArr[0].Name = Str(u"WAN"); }, false},
      {"profiles", [](FwWebRule& r) { r.m_netProfile = 1; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each entry, so that a change made for one can't leak into the next.
    const FwWebRule a = FullWebRule();
    FwWebRule b = FullWebRule();
    c.change(b);
    EXPECT_EQ(a == b, c.equal);
  }

  FwWebRule copy;
  // The source is a temporary that is gone after this statement, so the comparison below also
  // shows that the copy holds its own data.
  copy = FullWebRule();
  EXPECT_TRUE(copy == FullWebRule());
  FwWebRule& alias = copy;
  copy = alias;
  EXPECT_TRUE(copy == FullWebRule());
}

TEST(WebDatabase, ElementEqualities) {
  FwWebCategoryData a, b;
  a.m_name = b.m_name = Str(u"news");
  a.m_apiIdx = 1;
  b.m_apiIdx = 2;
  EXPECT_TRUE(a == b);  // the index takes no part

  FwWebMimeData m, n;
  m.m_name = n.m_name = Str(u"image/png");
  // The names are equal, which leaves the case of the start string to decide: it counts, so the
  // two are unequal.
  ASSERT_EQ(m.m_strBeginArr.Append(Str(u"PNG")), Status(kStatusOk));
  ASSERT_EQ(n.m_strBeginArr.Append(Str(u"png")), Status(kStatusOk));
  EXPECT_FALSE(m == n);
}

}  // namespace
}  // namespace zt
