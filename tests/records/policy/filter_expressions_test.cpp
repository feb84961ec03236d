// Protocol filter expressions, network adapters and vCenter rules: equalities, the working
// texts of field rules, defaults and the shared vCenter rule set.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "zt/records/policy/filter_expressions.h"
#include "zt/zt.h"

namespace zt {
namespace {

// Every heap block goes back by the end of each test.
class FilterExpressions : public ::testing::Test {
 protected:
  // gtest calls this after the test body has returned, so the body's local records are already
  // destroyed while heap_ is still alive. A block counted here is one that a record failed to give
  // back.
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

ZTUString Text(const char16_t* text) {
  ZTUString s;
  EXPECT_EQ(s.Assign(text), kStatusOk);
  return s;
}

// Fills the first data byte and the last mask byte. The table's changes to Data[15] and
// DataMask[15] then hit the far end of each array and show that the comparison reaches it.
ZtRuleData Pattern(uint8_t first) {
  ZtRuleData d;
  d.MaskForCompare = 1;
  d.Data[0] = first;
  d.DataMask[15] = 0xFF;
  return d;
}

// Equal and Enable start at 1 so that setting them to 0 in the table is a real change, and two
// patterns leave one to drop.
ZtProtocolsFieldRule FieldRule(int32_t id) {
  ZtProtocolsFieldRule f;
  f.FieldID = id;
  f.DataSize = 2;
  f.Equal = 1;
  f.Enable = 1;
  EXPECT_EQ(f.EnumsData.Append(Pattern(80)), kStatusOk);
  EXPECT_EQ(f.EnumsData.Append(Pattern(0xBB)), kStatusOk);
  EXPECT_EQ(f.ParseStr.Assign(u"80,443"), kStatusOk);
  return f;
}

ZtProtocolsRule ProtocolRule(int32_t id) {
  ZtProtocolsRule r;
  r.ProtocolID = id;
  EXPECT_EQ(r.FieldData.Append(FieldRule(1)), kStatusOk);
  EXPECT_EQ(r.FieldData.Append(FieldRule(2)), kStatusOk);
  return r;
}

// Builds the deepest value: two protocols with two fields each and two patterns per field, so 2 x
// 2 x 2 = 8 patterns. Each call builds afresh, so comparing with another Expression() compares
// contents, not shared storage.
ZtMultiProtocolsRule Expression() {
  ZtMultiProtocolsRule m;
  EXPECT_EQ(m.Filter.Append(ProtocolRule(6)), kStatusOk);
  EXPECT_EQ(m.Filter.Append(ProtocolRule(17)), kStatusOk);
  return m;
}

// `guid` goes into both GUID and AdapterName, so one differing argument changes both members at
// once.
ZtNetAdapter Adapter(const char16_t* name, const char16_t* guid) {
  ZtNetAdapter a;
  EXPECT_EQ(a.Name.Assign(name), kStatusOk);
  EXPECT_EQ(a.GUID.Assign(guid), kStatusOk);
  EXPECT_EQ(a.AdapterName.Assign(guid), kStatusOk);
  return a;
}

ZtArray<ZtNetAdapter> Adapters(std::vector<const char16_t*> names) {
  ZtArray<ZtNetAdapter> array;
  for (const char16_t* name : names) EXPECT_EQ(array.Append(Adapter(name, u"{0}")), kStatusOk);
  return array;
}

// A value of T, changed by `change`.
template <class T, class Change>
T Changed(T value, Change change) {
  // The parameter is taken by value, so the change lands on a copy and the const original stays
  // intact for the comparison.
  change(value);
  return value;
}

TEST_F(FilterExpressions, EqualityTable) {
  const ZtRuleData data = Pattern(1);
  const ZtProtocolsFieldRule field = FieldRule(3);
  const ZtProtocolsRule protocol = ProtocolRule(6);
  const ZtMultiProtocolsRule expression = Expression();
  struct Case {
    const char* what;
    bool equal;
    bool expected;
  };
  // The comparisons run while this array is built; the loop below only reports them. The expected
  // column shows what equality leaves out: a pattern's Enums, a field's ParseStr and
  // RuntimeStrings, an adapter's GUID and AdapterName. These rules carry through nesting, so a
  // protocol whose second field lost its ParseStr still equals the original. Adapter names made of
  // digits compare as numbers, 10 with 010, while letters keep their case.
  const Case cases[] = {
      {"data: same", data == Pattern(1), true},
      {"data: Enums differs", data == Changed(data, [](auto& d) { d.Enums = 1; }), true},
      {"data: MaskForInterval differs",
       data == Changed(data, [](auto& d) { d.MaskForInterval = 1; }), false},
      {"data: MaskForCompare differs", data == Changed(data, [](auto& d) { d.MaskForCompare = 0; }),
       false},
      {"data: last data byte", data == Changed(data, [](auto& d) { d.Data[15] = 1; }), false},
      {"data: last mask byte", data == Changed(data, [](auto& d) { d.DataMask[15] = 0xFE; }),
       false},
      {"field: same", field == FieldRule(3), true},
      {"field: ParseStr differs",
       field == Changed(field, [](auto& f) { f.ParseStr.Assign(u"http").Ignore(); }), true},
      {"field: RuntimeStrings differ",
       field == Changed(field, [](auto& f) { f.RuntimeStrings.Append(Text(u"x")).Ignore(); }),
       true},
      {"field: FieldID differs", field == FieldRule(4), false},
      {"field: DataSize differs", field == Changed(field, [](auto& f) { f.DataSize = 4; }), false},
      {"field: Equal differs", field == Changed(field, [](auto& f) { f.Equal = 0; }), false},
      {"field: Enable differs", field == Changed(field, [](auto& f) { f.Enable = 0; }), false},
      {"field: one pattern fewer",
       field ==
           Changed(field, [](auto& f) { f.EnumsData.Resize(1, f.EnumsData.Position(1)).Ignore(); }),
       false},
      {"field: a pattern's Enums differs",
       field == Changed(field, [](auto& f) { f.EnumsData[1].Enums = 1; }), true},
      {"field: a pattern's mask differs",
       field == Changed(field, [](auto& f) { f.EnumsData[1].DataMask[0] = 1; }), false},
      {"protocol: same", protocol == ProtocolRule(6), true},
      {"protocol: ProtocolID differs", protocol == ProtocolRule(17), false},
      {"protocol: a field's ParseStr differs",
       protocol == Changed(protocol, [](auto& p) { p.FieldData[1].ParseStr.Empty(); }), true},
      {"protocol: a field's Enable differs",
       protocol == Changed(protocol, [](auto& p) { p.FieldData[1].Enable = 0; }), false},
      {"expression: same", expression == Expression(), true},
      {"expression: empty and not", ZtMultiProtocolsRule{} == expression, false},
      {"expression: both empty", ZtMultiProtocolsRule{} == ZtMultiProtocolsRule{}, true},
      {"expression: a pattern three deep",
       expression ==
           Changed(expression, [](auto& m) { m.Filter[1].FieldData[0].EnumsData[0].Data[3] = 9; }),
       false},
      {"adapter: GUID and AdapterName differ", Adapter(u"LAN", u"{1}") == Adapter(u"LAN", u"{2}"),
       true},
      {"adapter: 10 and 010", Adapter(u"10", u"") == Adapter(u"010", u""), true},
      {"adapter: case matters", Adapter(u"lan", u"") == Adapter(u"LAN", u""), false},
      {"adapter: names differ", Adapter(u"LAN", u"{1}") == Adapter(u"WAN", u"{1}"), false},
      {"adapters: same names", Adapters({u"LAN", u"7"}) == Adapters({u"LAN", u"07"}), true},
      {"adapters: one fewer", Adapters({u"LAN", u"WAN"}) == Adapters({u"LAN"}), false},
      {"adapters: order", Adapters({u"LAN", u"WAN"}) == Adapters({u"WAN", u"LAN"}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.equal, c.expected) << c.what;
}

std::vector<std::u16string> Texts(const ZtArray<ZTUString>& strings) {
  std::vector<std::u16string> texts;
  for (const ZTUString& s : strings) texts.emplace_back(s.c_str());
  return texts;
}

TEST_F(FilterExpressions, AssignmentEmptiesTheWorkingTextsThatACopyKeeps) {
  ZtProtocolsFieldRule source = FieldRule(3);
  ASSERT_EQ(source.RuntimeStrings.Append(Text(u"a")), kStatusOk);
  ASSERT_EQ(source.RuntimeStrings.Append(Text(u"b")), kStatusOk);

  // The target starts with another ID and a working text of its own, so the checks below can tell
  // an emptied list from one that was merely not copied.
  ZtProtocolsFieldRule target = FieldRule(9);
  ASSERT_EQ(target.RuntimeStrings.Append(Text(u"old")), kStatusOk);
  target = source;
  // Equality ignores RuntimeStrings, so this holds although the two lists differ; their count has
  // to be checked separately.
  EXPECT_TRUE(target == source);
  EXPECT_EQ(std::u16string(target.ParseStr.c_str()), u"80,443");
  EXPECT_EQ(target.RuntimeStrings.count(), 0);
  EXPECT_EQ(Texts(source.RuntimeStrings), (std::vector<std::u16string>{u"a", u"b"}));

  const ZtProtocolsFieldRule copy(source);
  EXPECT_TRUE(copy == source);
  EXPECT_EQ(Texts(copy.RuntimeStrings), (std::vector<std::u16string>{u"a", u"b"}));

  // Assigning a rule to itself changes nothing.
  ZtProtocolsFieldRule& same = source;
  // Assignment normally empties the target's working texts. Here target and source are one object,
  // so without special handling "a" and "b" would be lost.
  source = same;
  EXPECT_EQ(Texts(source.RuntimeStrings), (std::vector<std::u16string>{u"a", u"b"}));
  EXPECT_EQ(std::u16string(source.ParseStr.c_str()), u"80,443");

  // Rules inside copied expressions are assigned into place: their working texts stay behind.
  ZtProtocolsRule protocol;
  ASSERT_EQ(protocol.FieldData.Append(source), kStatusOk);
  // Adding a text directly to the stored element guarantees that there is something to leave
  // behind, whatever Append did with the texts of `source`.
  ASSERT_EQ(protocol.FieldData[0].RuntimeStrings.Append(Text(u"c")), kStatusOk);
  const ZtProtocolsRule copied(protocol);
  EXPECT_EQ(copied.FieldData[0].RuntimeStrings.count(), 0);
}

TEST_F(FilterExpressions, ResetGivesTheRegisteredDefaults) {
  ZtProtocolsFieldRule field = FieldRule(3);
  // FieldRule sets Equal to 1, which is also the registered default. It is turned to 0 first, or
  // the check for 1 would pass without any reset.
  field.Equal = 0;
  ASSERT_EQ(field.RuntimeStrings.Append(Text(u"kept")), kStatusOk);
  ASSERT_EQ(ResetToDefaults(&field), kStatusOk);
  EXPECT_EQ(field.FieldID, -1);
  EXPECT_EQ(field.DataSize, 0);
  EXPECT_EQ(field.Equal, 1);
  EXPECT_EQ(field.Enable, 0);
  EXPECT_EQ(field.EnumsData.count(), 0);
  EXPECT_TRUE(field.ParseStr.empty());
  EXPECT_EQ(field.RuntimeStrings.count(), 1);  // not registered: untouched

  ZtProtocolsRule protocol = ProtocolRule(6);
  ASSERT_EQ(ResetToDefaults(&protocol), kStatusOk);
  EXPECT_EQ(protocol.ProtocolID, -1);
  EXPECT_EQ(protocol.FieldData.count(), 0);
}

VCSimpleFwRule SimpleRule(const char16_t* description, uint32_t ports) {
  VCSimpleFwRule r;
  EXPECT_EQ(r.description.Assign(description), kStatusOk);
  EXPECT_EQ(r.portRangeList.Append(ports), kStatusOk);
  r.ruleEnabled = 1;
  return r;
}

std::vector<std::u16string> Descriptions(const VCFwRules& rules) {
  std::vector<std::u16string> texts;
  for (uint32_t i = 0; i < rules.simpleRuleList.count(); ++i) {
    texts.emplace_back(rules.simpleRuleList.GetAt(i)->description.c_str());
  }
  return texts;
}

TEST_F(FilterExpressions, VCenterRuleSetsCopyTheirRulesAndAreShared) {
  VCFwRules source;
  ASSERT_EQ(source.trustedIpList.Append(0x0A000001), kStatusOk);
  for (const char16_t* d : {u"ssh", u"https", u"vmotion"}) {
    const VCSimpleFwRule rule = SimpleRule(d, 0x00160016);
    // The rule is a local that dies at the end of each pass, so the list has to hold a copy of its
    // own and not the pointer it is given.
    ASSERT_EQ(source.simpleRuleList.AppendCopy(&rule), kStatusOk);
  }

  // Three rules over five: exactly three new copies.
  const size_t before = heap_.live_blocks();
  {
    VCFwRules target;
    // Five rules are in place first, so the assignment has to release five and create three.
    // Appending instead of replacing would show in Descriptions, a leaked old rule in the block
    // count after the scope.
    for (const char16_t* d : {u"1", u"2", u"3", u"4", u"5"}) {
      const VCSimpleFwRule rule = SimpleRule(d, 1);
      ASSERT_EQ(target.simpleRuleList.AppendCopy(&rule), kStatusOk);
    }
    target = source;
    EXPECT_EQ(Descriptions(target), (std::vector<std::u16string>{u"ssh", u"https", u"vmotion"}));
    // Equal texts alone would also pass if both lists pointed at the same rules; differing
    // addresses show that each set has its own.
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_NE(target.simpleRuleList.GetAt(i), source.simpleRuleList.GetAt(i));
    }
    EXPECT_EQ(target.trustedIpList[0], 0x0A000001u);

    // They travel whole.
    ZtBinaryArray out;
    ASSERT_EQ(Serialize(target, &out), kStatusOk);
    out.SetCursor(0);
    VCFwRules back;
    ASSERT_EQ(Deserialize(&back, &out), kStatusOk);
    EXPECT_EQ(Descriptions(back), Descriptions(source));
    EXPECT_EQ(back.simpleRuleList.GetAt(2)->portRangeList[0], 0x00160016u);
    EXPECT_EQ(back.simpleRuleList.GetAt(2)->ruleEnabled, 1);
  }
  // `before` was taken with `source` already filled. The scope has closed, so the target, the
  // buffer and the deserialized set must have returned all they took.
  EXPECT_EQ(heap_.live_blocks(), before);

  // Shared: the last holder to let go deletes the set with its rules.
  auto* shared = new (std::nothrow) VCFwRules(source);
  ASSERT_NE(shared, nullptr);
  TPtr<VCFwRules> first;
  // Assigning the raw pointer takes the first reference and copying the TPtr the second, which
  // gives the count of 2. From here the smart pointers own the set: the first Reset leaves one
  // holder and readable rules, the second deletes it, and `shared` must not be used after that.
  first = shared;
  TPtr<VCFwRules> second(first);
  EXPECT_EQ(internal::RefCount(*shared), 2);
  first.Reset();
  EXPECT_EQ(Descriptions(*second), Descriptions(source));
  second.Reset();
  EXPECT_EQ(heap_.live_blocks(), before);
}

}  // namespace
}  // namespace zt
