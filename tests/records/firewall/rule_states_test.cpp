#include <gtest/gtest.h>

#include <cstring>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "zt/records/firewall/rule_states.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::operator+;
using test::Content;
using test::Words;

TSSFWGroupPolicy Entry(uint32_t rid, uint32_t active, uint32_t inherited) {
  TSSFWGroupPolicy entry;
  entry.m_rid = rid;
  entry.m_bRuleActive = active;
  entry.m_bInherited = inherited;
  return entry;
}

ZTUString Text(const char16_t* text) {
  ZTUString s;
  EXPECT_EQ(s.Assign(text), Status(kStatusOk));
  return s;
}

// The entry of rule 19, active and inherited, with the string "450" as its payload.
const Bytes kEntry19 = {
    0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,                          // struct, tag 0
    0x0C, 0x00, 0x00, 0x00, 0x9D, 0x00, 0x64, 0x06, 0x13, 0x00, 0x00, 0x00,  // m_rid 19
    0x0C, 0x00, 0x00, 0x00, 0xA2, 0x03, 0xBB, 0x94, 0x01, 0x00, 0x00, 0x00,  // m_bRuleActive 1
    0x0C, 0x00, 0x00, 0x00, 0x59, 0x03, 0x1C, 0x60, 0x01, 0x00, 0x00, 0x00,  // m_bInherited 1
    0x14, 0x00, 0x00, 0x00, 0x30, 0x01, 0xD1, 0xDA, 0x08, 0x00, 0x00, 0x00,  // m_binArray, 8 bytes
    0x34, 0x00, 0x35, 0x00, 0x30, 0x00, 0x00, 0x00,
};

TEST(RuleStateEntry, TravelsByteForByteAsAnArrayElement) {
  TSSFWGroupPolicyArray states;
  TSSFWGroupPolicy entry = Entry(19, 1, 1);
  ASSERT_EQ(entry.PutString(Text(u"450")), Status(kStatusOk));
  ASSERT_EQ(states.ztRuleGroupPolicy.Append(entry), Status(kStatusOk));

  ZtBinaryArray out;
  ASSERT_EQ(Serialize(states, &out), Status(kStatusOk));
  // Record header, struct header, member entry header, then the array: one typed element.
  const Bytes written = Content(out);
  ASSERT_EQ(written.size(), 24u + 12u + 64u);
  EXPECT_EQ(Bytes(written.begin() + 24, written.end()),
            Words({1, NameHash("TSSFWGroupPolicy"), 1}) + kEntry19);

  // Read back: the payload, the three words, the cursor at 0.
  out.SetCursor(0);
  TSSFWGroupPolicyArray back;
  ASSERT_EQ(Deserialize(&back, &out), Status(kStatusOk));
  ASSERT_EQ(back.ztRuleGroupPolicy.count(), 1);
  const TSSFWGroupPolicy& read = back.ztRuleGroupPolicy[0];
  EXPECT_TRUE(read == entry);
  EXPECT_EQ(Content(read.m_binArray), Content(entry.m_binArray));
  EXPECT_EQ(read.m_binArray.cursor(), 0u);
}

TEST(RuleStateEntry, EqualityIgnoresThePayloadInEntriesAndArrays) {
  TSSFWGroupPolicy a = Entry(4, 1, 1);
  TSSFWGroupPolicy b = Entry(4, 1, 1);
  ASSERT_EQ(a.PutString(Text(u"one")), Status(kStatusOk));
  ASSERT_EQ(b.PutString(Text(u"other")), Status(kStatusOk));
  EXPECT_TRUE(a == b);
  EXPECT_FALSE(a == Entry(5, 1, 1));
  EXPECT_FALSE(a == Entry(4, 0, 1));
  EXPECT_FALSE(a == Entry(4, 1, 0));

  ZtArray<TSSFWGroupPolicy> left, right;
  ASSERT_EQ(left.Append(a), Status(kStatusOk));
  ASSERT_EQ(right.Append(b), Status(kStatusOk));
  EXPECT_TRUE(left == right);
  // The copies kept their own payloads.
  EXPECT_EQ(left[0].m_binArray.size(), 8u);
  EXPECT_EQ(right[0].m_binArray.size(), 12u);
}

TEST(RuleStateEntry, PutStringStoresTheCharactersAndOneZeroReusingTheBlock) {
  TSSFWGroupPolicy entry;
  EXPECT_EQ(entry.m_binArray.granularity(), 256u);
  ASSERT_EQ(entry.PutString(Text(u"longer text")), Status(kStatusOk));
  const uint8_t* block = entry.m_binArray.data();
  const uint32_t capacity = entry.m_binArray.capacity();

  ASSERT_EQ(entry.PutString(Text(u"ab")), Status(kStatusOk));
  EXPECT_EQ(Content(entry.m_binArray), (Bytes{'a', 0, 'b', 0, 0, 0}));
  EXPECT_EQ(entry.m_binArray.cursor(), 6u);
  EXPECT_EQ(entry.m_binArray.data(), block);
  EXPECT_EQ(entry.m_binArray.capacity(), capacity);

  // A text holding a zero character gives what comes before it, then one zero.
  ZTUString held;
  ASSERT_EQ(held.Assign(u"ab\0cd", 10), Status(kStatusOk));
  ASSERT_EQ(entry.PutString(held), Status(kStatusOk));
  EXPECT_EQ(Content(entry.m_binArray), (Bytes{'a', 0, 'b', 0, 0, 0}));
  EXPECT_EQ(entry.m_binArray.cursor(), 6u);

  // A string without a buffer gives the zero character alone.
  ASSERT_EQ(entry.PutString(ZTUString()), Status(kStatusOk));
  EXPECT_EQ(Content(entry.m_binArray), (Bytes{0, 0}));
  EXPECT_EQ(entry.m_binArray.cursor(), 2u);
}

TEST(RuleStateEntry, AFailedPutStringLeavesThePayloadEmpty) {
  const ZTUString text = Text(u"payload");
  {
    TSSFWGroupPolicy entry;  // no block yet: the payload must allocate
    test::HeapProbe probe;
    probe.FailAll();
    EXPECT_EQ(entry.PutString(text), Status(kStatusNoMemory));
    EXPECT_EQ(entry.m_binArray.size(), 0u);
    EXPECT_EQ(entry.m_binArray.cursor(), 0u);
  }
  {
    // A payload attached to foreign memory cannot grow past it.
    uint8_t foreign[4] = {1, 2, 3, 4};
    TSSFWGroupPolicy entry;
    entry.m_binArray.Attach(foreign, sizeof foreign);
    EXPECT_EQ(entry.PutString(text), Status(kStatusBadData));
    EXPECT_EQ(entry.m_binArray.size(), 0u);
    EXPECT_EQ(foreign[0], 1);
  }
}

TEST(RuleStateEntry, CopiesCarryThePayloadAndItsCursor) {
  TSSFWGroupPolicy entry = Entry(7, 1, 0);
  ASSERT_EQ(entry.PutString(Text(u"xyz")), Status(kStatusOk));
  entry.m_binArray.SetCursor(2);
  TSSFWGroupPolicy copy(entry);
  EXPECT_TRUE(copy == entry);
  EXPECT_EQ(Content(copy.m_binArray), Content(entry.m_binArray));
  EXPECT_NE(copy.m_binArray.data(), entry.m_binArray.data());
  EXPECT_EQ(copy.m_binArray.cursor(), 2u);

  TSSFWGroupPolicy& same = copy;
  copy = same;  // self-assignment keeps the payload
  EXPECT_EQ(Content(copy.m_binArray), Content(entry.m_binArray));
}

}  // namespace
}  // namespace zt
