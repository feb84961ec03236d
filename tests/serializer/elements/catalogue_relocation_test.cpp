// The arrays of the record catalogue relocate their elements without the heap: an array grows,
// inserts and removes by moving elements, and a move that asked the heap could fail.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/any_record.h"
#include "support/catalogue_fill.h"
#include "support/guid_sources.h"
#include "support/heap_probe.h"
#include "support/record_io.h"
#include "zt/core/guarded.h"
#include "zt/records/ipsids.h"
#include "zt/records/policy.h"
#include "zt/zt.h"

namespace zt {

using internal::GuardedAlloc;
using internal::TypeTraits;

namespace {

using test::AnyRecord;
using test::Bytes;

bool IsDynamicArray(std::string_view type_name) {
  std::string spelled;
  for (char c : type_name) {
    if (c != ' ') spelled += c;
  }
  return spelled.rfind("ZtArray<", 0) == 0 || spelled.rfind("zt::ZtArray<", 0) == 0;
}

// Moves the array's elements out to other storage, over themselves down and up, and back, as
// growth, insertion and removal move them: the moves go through the array's own element
// operations. Returns the heap requests they made.
uint32_t RelocateEveryWay(ZtArrayBase& a) {
  const TypeTraits& traits = *internal::ArrayTraits(a);
  const int32_t size = traits.Size();
  const int32_t n = a.count() * size;
  std::vector<uint64_t> other(static_cast<size_t>(n + 2 * size) / 8 + 1);
  auto* const data = static_cast<uint8_t*>(a.Data());
  auto* const scratch = reinterpret_cast<uint8_t*>(other.data());
  test::HeapProbe heap;
  heap.FailAll();
  traits.MoveRange(scratch + 2 * size, data, data + n);
  traits.MoveRange(scratch, scratch + 2 * size, scratch + 2 * size + n);
  traits.MoveRange(scratch + size, scratch, scratch + n);
  traits.MoveRange(data, scratch + size, scratch + size + n);
  return heap.requests();
}

// Where two writes first differ, by offset only: a record may hold a secret.
std::string FirstDifference(const Bytes& a, const Bytes& b) {
  size_t at = 0;
  while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
  return "written differently from offset " + std::to_string(at) + " (sizes " +
         std::to_string(a.size()) + " and " + std::to_string(b.size()) + ")";
}

// Every registered type's dynamic arrays, filled down to elements holding texts, containers
// and list tags of their own, relocate without a heap request (every request refused) and
// hold what they held: the record writes the same bytes after the moves.
TEST(CatalogueArrays, ElementsMoveWithoutTheHeapAndKeepTheirValues) {
  const test::SameGuid same_guid;
  const TypeRegistry& registry = Registry();
  const test::Catalogue catalogue = test::CatalogueOf(registry);
  test::Filler filler(catalogue, {.text_length = 7, .elements = 3, .raw_from = 0x51});
  for (const test::Shape& shape : catalogue.shapes) {
    const ZtStructRegBase& type = *shape.type;
    std::vector<const ZtMemberInfo*> arrays;
    for (const ZtMemberInfo& m : type.members()) {
      if (IsDynamicArray(m.type_name())) arrays.push_back(&m);
    }
    if (arrays.empty()) continue;
    const std::optional<Bytes> stream = filler.Stream(shape);
    if (!stream) continue;
    AnyRecord record(type);
    ASSERT_EQ(test::Read(*stream, record.get(), type.name(), registry), Status(kStatusOk))
        << type.name();
    const Bytes before = test::Write(record.get(), type.name(), registry);
    for (const ZtMemberInfo* m : arrays) {
      auto& array = *reinterpret_cast<ZtArrayBase*>(static_cast<char*>(record.get()) + m->offset());
      if (array.count() == 0) continue;
      EXPECT_EQ(RelocateEveryWay(array), 0u) << type.name() << "::" << m->name();
    }
    const Bytes after = test::Write(record.get(), type.name(), registry);
    EXPECT_TRUE(after == before) << type.name() << " " << FirstDifference(before, after);
  }
}

// Records whose copies or assignments leave out some of their fields (working storage that
// is never carried) keep every field through moves, and the moves ask nothing of the heap.
TEST(CatalogueArrays, MovesKeepTheFieldsCopiesLeaveOut) {
  ZtArray<ZtProtocolsFieldRule> rules;
  ZtArray<ZtUnifiedStorageContent> contents;
  ZtArray<TSSFWGroupPolicy> states;
  ZTUString working;
  ASSERT_EQ(working.Assign(u"working"), Status(kStatusOk));
  std::vector<void*> blocks;
  for (uint32_t i = 0; i < 3; ++i) {
    ZtProtocolsFieldRule rule;
    rule.FieldID = static_cast<int32_t>(i);
    ASSERT_EQ(rules.Append(rule), Status(kStatusOk));
    ASSERT_EQ(rules[i].RuntimeStrings.Append(working), Status(kStatusOk));
    ASSERT_EQ(contents.Append(ZtUnifiedStorageContent()), Status(kStatusOk));
    contents[i].m_dwRuntime2 = i + 1;
    blocks.push_back(nullptr);
    ASSERT_EQ(GuardedAlloc(16, &blocks.back()), Status(kStatusOk));
    contents[i].m_pRuntimeBlock = blocks.back();
    ASSERT_EQ(states.Append(TSSFWGroupPolicy()), Status(kStatusOk));
    states[i].m_rid = i;
    ASSERT_EQ(states[i].PutString(working), Status(kStatusOk));
  }
  EXPECT_EQ(RelocateEveryWay(rules), 0u);
  EXPECT_EQ(RelocateEveryWay(contents), 0u);
  EXPECT_EQ(RelocateEveryWay(states), 0u);
  for (uint32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rules[i].FieldID, static_cast<int32_t>(i));
    ASSERT_EQ(rules[i].RuntimeStrings.count(), 1);
    EXPECT_EQ(std::u16string(rules[i].RuntimeStrings[0].c_str()), u"working");
    EXPECT_EQ(contents[i].m_dwRuntime2, i + 1);
    EXPECT_EQ(contents[i].m_pRuntimeBlock, blocks[i]);
    EXPECT_EQ(states[i].m_rid, i);
    EXPECT_EQ(states[i].m_binArray.size(), 16u);  // "working" and its terminator
    EXPECT_EQ(states[i].m_binArray.cursor(), 16u);
  }
}

}  // namespace
}  // namespace zt
