// Hostile input: written forms too large for the format, and reads bounded by their input.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/core/binary_array.h"
#include "zt/core/read_budget.h"
#include "zt/records/firewall/web_rules.h"
#include "zt/records/journal/printers.h"
#include "zt/records/policy/filter_expressions.h"
#include "zt/records/policy/firewall_filters.h"
#include "zt/records/policy/print_stamps.h"
#include "zt/records/server/client_groups.h"
#include "zt/serializer/codecs/all_codecs.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

using internal::Store32LE;

namespace {

using test::Bytes;
using test::Content;
using test::Entry;
using test::TopLevel;
using test::Words;

// A stamp settings record whose list views one stamp, with its defaults, 2,010,000 times:
// 16 MB of pointers that would be written as 4.3 GB.
TEST(WriteSize, ARecordTooLargeForTheFormatIsRefusedBeforeAnythingIsWritten) {
  TZtStamp stamp;
  ASSERT_EQ(ResetToDefaults(&stamp), Status(kStatusOk));
  TZtStampInfo info;
  info.stampElements.SetDoesNotOwn(true);
  info.stampElements.SetGrowStep(2'010'000);
  for (uint32_t i = 0; i < 2'010'000; ++i) {
    ASSERT_EQ(info.stampElements.Append(&stamp), Status(kStatusOk));
  }

  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "through the plans" : "member by member");
    internal::SerializerAccess::UsePlans(plans);
    uint32_t measured = 0;
    EXPECT_EQ(WriteValue(nullptr, &measured, info), Status(kStatusOk));
    EXPECT_EQ(measured, kWireSizeOverflow);

    ZtBinaryArray out;
    ASSERT_EQ(out.AssignBytes("abc", 3), Status(kStatusOk));
    const uint32_t capacity = out.capacity();
    EXPECT_EQ(Serialize(info, &out), Status(kStatusOverflow));
    EXPECT_EQ(Content(out), (Bytes{'a', 'b', 'c'}));
    EXPECT_EQ(out.capacity(), capacity);
    internal::SerializerAccess::UsePlans(true);
  }
  // A struct record written through the plans is measured before anything is written, too.
  ZtBinaryArray value;
  EXPECT_EQ(WriteValue(&value, nullptr, info), Status(kStatusOverflow));
  EXPECT_EQ(value.size(), 0u);
}

// A byte buffer viewing more bytes than its entry's 32-bit length can count with its own
// length word. Its bytes are never looked at.
TEST(WriteSize, AByteBufferWhoseEntryWouldNotFitIsRefused) {
  uint8_t byte = 0;
  ZtBinaryArray huge;
  huge.Attach(&byte, 0xFFFFFFFDu);
  uint32_t measured = 8;
  EXPECT_EQ(WriteValue(nullptr, &measured, huge), Status(kStatusOk));
  EXPECT_EQ(measured, kWireSizeOverflow);
  ZtBinaryArray out;
  EXPECT_EQ(WriteValue(&out, nullptr, huge), Status(kStatusOverflow));
  EXPECT_EQ(out.size(), 0u);
}

// A top-level SSGroupsList whose list holds `count` elements of 8 bytes each: an empty struct
// record, every member of which then takes its default.
Bytes GroupsOfEmptyElements(uint32_t count) {
  const ZtStructRegBase* type = Registry().FindType("SSGroupsList");
  Bytes list = Words({0, count, NameHash("SSClientGroupsListItem"), 1});
  const size_t header = list.size();
  list.resize(header + size_t{8} * count);
  for (uint32_t i = 0; i < count; ++i) Store32LE(list.data() + header + size_t{8} * i, 8);
  return TopLevel("SSGroupsList", Entry(0, {Entry(type->members()[0].key(), list)}));
}

Status ReadGroups(Bytes bytes, SSGroupsList* groups) {
  return test::Read(std::move(bytes), groups, "SSGroupsList");
}

// What a read builds stays within its budget: 100,000 empty elements (800 KB) would take
// 1.4 GB of defaults.
TEST(ReadBudget, ElementsFilledWithDefaultsStopAtTheBudget) {
  const Bytes bytes = GroupsOfEmptyElements(100'000);
  SSGroupsList groups;
  test::HeapProbe heap;
  heap.KeepReleased(false);
  EXPECT_EQ(ReadGroups(bytes, &groups), Status(kStatusBadData));
  EXPECT_LE(heap.peak_bytes(), DefaultReadBudget(static_cast<uint32_t>(bytes.size())));
}

// A header's count is not built before its elements arrive: 1,048,576 web rules announced
// over 8 MB of garbage would take 436 MB.
TEST(ReadBudget, AnArrayCountBeyondTheBudgetIsRefusedBeforeItsElementsAreMade) {
  Bytes bytes = Words({1u << 20, NameHash("FwWebRule"), 1});
  bytes.resize(bytes.size() + (size_t{8} << 20), 0x5A);
  ZtBinaryArray in;
  in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
  ZtArray<FwWebRule> rules;
  test::HeapProbe heap;
  heap.KeepReleased(false);
  EXPECT_EQ(ReadArray(&in, rules), Status(kStatusBadData));
  EXPECT_LE(heap.total_bytes(), DefaultReadBudget(static_cast<uint32_t>(bytes.size())));
}

// The default lets a large legitimate stream through: 10,000 elements, each with every
// member, as written.
TEST(ReadBudget, ALargeListOfFullElementsReadsWhole) {
  Bytes bytes;
  {
    SSClientGroupsListItem item;
    ASSERT_EQ(ResetToDefaults(&item), Status(kStatusOk));
    ASSERT_EQ(item.name.Assign(u"a group with a name"), Status(kStatusOk));
    SSGroupsList groups;
    groups.groups.SetGrowStep(10'000);
    for (int i = 0; i < 10'000; ++i) ASSERT_EQ(groups.groups.AppendCopy(&item), Status(kStatusOk));
    ZtBinaryArray out;
    ASSERT_EQ(Serialize(groups, &out), Status(kStatusOk));
    bytes = Content(out);
  }
  SSGroupsList read;
  ASSERT_EQ(ReadGroups(bytes, &read), Status(kStatusOk));
  EXPECT_EQ(read.groups.count(), 10'000u);
}

// A caller sets the budget of its reads: too small a budget fails the read like malformed
// input, a larger one lets it through.
TEST(ReadBudget, ACallerSetsTheBudgetOfItsReads) {
  const Bytes bytes = GroupsOfEmptyElements(20);
  {
    SSGroupsList groups;
    ReadLimit limit(64 << 10);
    EXPECT_EQ(ReadGroups(bytes, &groups), Status(kStatusBadData));
  }
  {
    SSGroupsList groups;
    ReadLimit limit(64 << 20);
    EXPECT_EQ(ReadGroups(bytes, &groups), Status(kStatusOk));
    EXPECT_EQ(groups.groups.count(), 20u);
  }
  // Without a limit of its own the read has the default.
  SSGroupsList groups;
  EXPECT_EQ(ReadGroups(bytes, &groups), Status(kStatusOk));
}

// A printers list of `count` names: empty ones, or "p0", "p1"... when `named`.
Bytes PrintersList(uint32_t count, bool named) {
  CTLS_OUT_PRINTERS_LIST printers;
  printers.printersList.SetGrowStep(count);
  for (uint32_t i = 0; i < count; ++i) {
    ZTUString name;
    if (named) name.Format(u"p%u", i);
    EXPECT_EQ(printers.printersList.AppendCopy(&name), Status(kStatusOk));
  }
  return test::Write(printers);
}

// A list of empty strings takes two input bytes per string and three small heap chunks: a
// read under a limit is refused, or whole with no more heap taken than the limit.
TEST(ReadBudget, AReadTakesNoMoreHeapThanItsLimit) {
  const Bytes bytes = PrintersList(100'000, false);
  for (const uint64_t bytes_allowed :
       {uint64_t{1} << 20, uint64_t{4} << 20, uint64_t{8} << 20, uint64_t{16} << 20}) {
    SCOPED_TRACE(bytes_allowed);
    CTLS_OUT_PRINTERS_LIST printers;
    test::HeapProbe heap;
    heap.KeepReleased(false);
    ReadLimit limit(bytes_allowed);
    const Status status = test::Read(bytes, printers);
    EXPECT_LE(heap.peak_chunk_bytes(), bytes_allowed);
    if (status.ok()) {
      EXPECT_EQ(printers.printersList.count(), 100'000u);
    } else {
      EXPECT_EQ(status, Status(kStatusBadData));
    }
  }
}

// A read refused under a caller's limit leaves the limit to the reads after it: one that
// fits in what is left reads whole.
TEST(ReadBudget, AReadAfterARefusedOneUnderTheSameLimitReadsWhole) {
  const Bytes large = PrintersList(200'000, false);
  const Bytes small = PrintersList(3, true);
  ReadLimit limit(1 << 20);
  CTLS_OUT_PRINTERS_LIST printers;
  EXPECT_EQ(test::Read(large, printers), Status(kStatusBadData));
  ASSERT_EQ(test::Read(small, printers), Status(kStatusOk));
  ASSERT_EQ(printers.printersList.count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::u16string(printers.printersList.GetAt(i)->c_str()),
              u"p" + std::u16string(1, static_cast<char16_t>(u'0' + i)));
  }
}

// What reading `bytes` into a new printers list takes from the heap, as a read budget
// charges it (the cap set up here stays in charge of the read's own).
uint64_t CostOfReading(const Bytes& bytes) {
  CTLS_OUT_PRINTERS_LIST printers;
  internal::HeapCap probe(UINT64_MAX);
  EXPECT_EQ(test::Read(bytes, printers), Status(kStatusOk));
  return UINT64_MAX - probe.left();
}

// A limit set inside another one is charged with it: each read is bounded by the tighter of
// what the two have left, and what it takes counts against both.
TEST(ReadBudget, ALimitInsideAnotherBoundsTheReadsToTheTighterOfThem) {
  const Bytes bytes = PrintersList(200, true);
  const uint64_t cost = CostOfReading(bytes);
  ASSERT_GT(cost, 2'000u);
  const auto read = [&] {
    CTLS_OUT_PRINTERS_LIST printers;
    return test::Read(bytes, printers);
  };
  {
    ReadLimit outer(100 * cost);
    ReadLimit inner(cost / 2);
    EXPECT_EQ(read(), Status(kStatusBadData));
  }
  {
    ReadLimit outer(cost + cost / 2);
    {
      ReadLimit inner(100 * cost);
      EXPECT_EQ(read(), Status(kStatusOk));
      EXPECT_EQ(read(), Status(kStatusBadData));  // the outer one has cost / 2 left
    }
    EXPECT_EQ(read(), Status(kStatusBadData));
  }
  {
    ReadLimit outer(3 * cost);
    {
      ReadLimit inner(cost + cost / 2);
      EXPECT_EQ(read(), Status(kStatusOk));
      EXPECT_EQ(read(), Status(kStatusBadData));
    }
    // The outer one was charged with what both took: it has one read left.
    EXPECT_EQ(read(), Status(kStatusOk));
    EXPECT_EQ(read(), Status(kStatusBadData));
  }
}

// A limit bounds the reads alone: what the thread does between them (a write, a copy of
// the strings read) is neither refused nor charged to it.
TEST(ReadBudget, ALimitChargesOnlyTheReads) {
  const Bytes bytes = PrintersList(200, true);
  const uint64_t cost = CostOfReading(bytes);
  ReadLimit limit(cost + 2'000);
  CTLS_OUT_PRINTERS_LIST printers;
  ASSERT_EQ(test::Read(bytes, printers), Status(kStatusOk));

  ZtBinaryArray out;
  ASSERT_EQ(Serialize(printers, &out), Status(kStatusOk));
  EXPECT_EQ(Content(out), bytes);
  ZtListZtNew<ZTUString> names;
  names = printers.printersList;
  ASSERT_EQ(names.count(), 200u);
  EXPECT_EQ(std::u16string(names.GetAt(199)->c_str()), u"p199");

  // What the read left is still all the next one has.
  CTLS_OUT_PRINTERS_LIST again;
  EXPECT_EQ(test::Read(bytes, again), Status(kStatusBadData));
}

// What reading a stream of `count` elements that `fill` puts in a C takes from the heap, as
// the read budget charges it.
struct StreamCost {
  uint64_t input;
  uint64_t heap;
};
template <class C>
std::function<StreamCost(uint32_t)> CostOf(std::function<void(C&, uint32_t)> fill) {
  return [fill](uint32_t count) {
    ZtBinaryArray out;
    {
      C written;
      fill(written, count);
      uint32_t acc = 0;
      EXPECT_EQ(WriteValue(Registry(), &out, &acc, written), Status(kStatusOk));
    }
    out.SetCursor(0);
    C read;
    test::HeapProbe heap;
    heap.KeepReleased(false);
    EXPECT_EQ(ReadValue(Registry(), &out, read), Status(kStatusOk));
    return StreamCost{out.size(), heap.total_charged_bytes()};
  };
}

template <class T>
void FillList(ZtListZtNew<T>& list, uint32_t count, const T& element) {
  list.SetGrowStep(count);
  for (uint32_t i = 0; i < count; ++i) ASSERT_EQ(list.AppendCopy(&element), Status(kStatusOk));
}
template <class T>
void FillArray(ZtArray<T>& array, uint32_t count, const T& element) {
  ASSERT_EQ(array.Resize(static_cast<int32_t>(count), array.Position(0)), Status(kStatusOk));
  for (T& e : array) e = element;
}

// The heap the library's own streams take per element, for the smallest elements of each
// kind of container (each cost is what 1,000 more elements add), as the budget charges it:
// none passes the budget's factor, so every stream the library writes reads back. The charge
// follows from the requests alone, whatever chunks the tests before left free in the heap.
TEST(ReadBudget, TheLibrarysOwnStreamsReadWithinTheFactor) {
  static constexpr uint8_t kSid[8] = {1, 0, 0, 0, 0, 0, 0, 5};  // no sub-authority
  ZtNetAdapter adapter;
  ASSERT_EQ(test::Reset(adapter), Status(kStatusOk));
  ZtFwFilter filter;
  ASSERT_EQ(test::Reset(filter), Status(kStatusOk));
  struct Case {
    const char* kind;
    uint64_t input;  // bytes per element on the wire
    uint64_t heap;   // bytes of heap charged per element read
    std::function<StreamCost(uint32_t)> cost;
  };
  const Case cases[] = {
      {"list of empty strings", 2, 72,
       CostOf<ZtListZtNew<ZTUString>>([](auto& c, uint32_t n) { FillList(c, n, ZTUString()); })},
      {"array of empty strings", 2, 48,
       CostOf<ZtArray<ZTUString>>([](auto& c, uint32_t n) { FillArray(c, n, ZTUString()); })},
      {"array of empty byte buffers", 4, 48,
       CostOf<ZtArray<ZtBinaryArray>>(
           [](auto& c, uint32_t n) { FillArray(c, n, ZtBinaryArray()); })},
      {"list of DWORDs", 4, 40,
       CostOf<ZtListZtNew<uint32_t>>([](auto& c, uint32_t n) { FillList(c, n, 7u); })},
      {"array of DWORDs", 4, 4,
       CostOf<ZtArray<uint32_t>>([](auto& c, uint32_t n) { FillArray(c, n, 7u); })},
      {"list of SIDs", 12, 72,
       CostOf<ZtListZtNew<TZtSID>>([](auto& c, uint32_t n) { FillList(c, n, TZtSID(kSid)); })},
      {"list of default filters", 83, 280,
       CostOf<ZtListZtNew<ZtFwFilter>>([&](auto& c, uint32_t n) { FillList(c, n, filter); })},
      {"array of default adapters", 38, 144,
       CostOf<ZtArray<ZtNetAdapter>>([&](auto& c, uint32_t n) { FillArray(c, n, adapter); })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const StreamCost first = c.cost(1'000);
    const StreamCost second = c.cost(2'000);
    EXPECT_EQ((second.input - first.input + 500) / 1'000, c.input);
    EXPECT_EQ((second.heap - first.heap + 500) / 1'000, c.heap);
    EXPECT_LE(c.heap, kReadBudgetFactor * c.input);
  }
}

}  // namespace
}  // namespace zt
