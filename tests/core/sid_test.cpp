// SID values and lists: copies, encodings, bounds of stored SIDs, memory failures.
#include "zt/core/sid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "zt/core/binary_array.h"

namespace zt {
namespace {

using test::Bytes;
using test::Content;
using test::U32;

// S-1-5-18 and S-1-5-32-544.
const Bytes kSystem = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};
const Bytes kAdmins = {1, 2, 0, 0, 0, 0, 0, 5, 32, 0, 0, 0, 0x20, 2, 0, 0};

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

Bytes Held(const TZtSID& sid) { return Bytes(sid.sid(), sid.sid() + sid.length()); }

void Load(ZtBinaryArray& b, const Bytes& bytes) {
  ASSERT_EQ(b.AssignBytes(bytes.data(), static_cast<uint32_t>(bytes.size())), Status(kStatusOk));
}

// The list encoding of S-1-5-18 and S-1-5-32-544.
const Bytes kTwoSidList = Cat({U32(2), U32(28), U32(12), kSystem, U32(16), kAdmins});

TEST(Sid, EncodesAsLengthThenBytes) {
  ASSERT_EQ(kTwoSidList.size(), 44u);
  const TZtSID system(kSystem.data());
  EXPECT_EQ(system.status(), Status(kStatusOk));
  const TZtSID empty;
  ZtBinaryArray out;
  uint32_t measured = 0;
  ASSERT_EQ(internal::WriteSid(&out, nullptr, &system), Status(kStatusOk));
  ASSERT_EQ(internal::WriteSid(&out, nullptr, &empty), Status(kStatusOk));
  EXPECT_EQ(Content(out), Cat({U32(12), kSystem, U32(0)}));
  EXPECT_EQ(out.cursor(), 20u);
  ASSERT_EQ(internal::WriteSid(nullptr, &measured, &system), Status(kStatusOk));
  ASSERT_EQ(internal::WriteSid(nullptr, &measured, &empty), Status(kStatusOk));
  EXPECT_EQ(measured, 20u);

  out.SetCursor(0);
  TZtSID back;
  ASSERT_EQ(internal::ReadSid(&out, &back), Status(kStatusOk));
  EXPECT_EQ(Held(back), kSystem);
  EXPECT_EQ(out.cursor(), 16u);
  // A zero length replaces what the target held.
  ASSERT_EQ(internal::ReadSid(&out, &back), Status(kStatusOk));
  EXPECT_TRUE(back.empty());
  EXPECT_EQ(out.cursor(), 20u);
  // No stream: nothing read.
  TZtSID kept(kAdmins.data());
  ASSERT_EQ(internal::ReadSid(nullptr, &kept), Status(kStatusOk));
  EXPECT_EQ(Held(kept), kAdmins);
}

TEST(Sid, AssignmentAndCopies) {
  test::HeapProbe heap;
  {
    TZtSID a(kAdmins.data());
    EXPECT_EQ(heap.live_blocks(), 1u);
    EXPECT_EQ(a.length(), 16u);

    // Invalid SIDs: null, revision 2, 16 sub-authorities.
    Bytes revision2 = kSystem;
    revision2[0] = 2;
    Bytes count16(8 + 4 * 16, 0);
    count16[0] = 1;
    count16[1] = 16;
    for (const void* bad :
         {static_cast<const void*>(nullptr), static_cast<const void*>(revision2.data()),
          static_cast<const void*>(count16.data())}) {
      TZtSID v(kSystem.data());
      EXPECT_EQ(v.Assign(bad), Status(kStatusInvalidParameter));
      EXPECT_TRUE(v.empty());
      EXPECT_EQ(TZtSID(bad).status(), Status(kStatusInvalidParameter));
    }

    TZtSID b(kSystem.data());
    b = a;
    EXPECT_EQ(Held(b), kAdmins);
    EXPECT_NE(b.sid(), a.sid());
    TZtSID& alias = b;
    b = alias;
    EXPECT_EQ(Held(b), kAdmins);

    // Copying an empty value empties the target.
    TZtSID empty;
    b = empty;
    EXPECT_TRUE(b.empty());
    EXPECT_TRUE(empty.empty());

    TZtSID moved(std::move(a));
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(Held(moved), kAdmins);
    moved = nullptr;
    EXPECT_TRUE(moved.empty());
  }
  EXPECT_EQ(heap.live_blocks(), 0u);
}

TEST(Sid, NoMemory) {
  test::HeapProbe heap;
  TZtSID a(kSystem.data());
  heap.FailRequest(1);
  EXPECT_EQ(a.Assign(kAdmins.data()), Status(kStatusNoMemory));
  EXPECT_TRUE(a.empty());
  heap.FailRequest(1);
  EXPECT_EQ(TZtSID(kSystem.data()).status(), Status(kStatusNoMemory));

  // A read that cannot copy the SID leaves the target and the cursor as they were.
  TZtSID target(kSystem.data());
  ZtBinaryArray in;
  Load(in, Cat({U32(16), kAdmins}));
  heap.FailRequest(1);
  EXPECT_EQ(internal::ReadSid(&in, &target), Status(kStatusNoMemory));
  EXPECT_EQ(in.cursor(), 0u);
  EXPECT_EQ(Held(target), kSystem);

  // A write that cannot grow the output changes nothing.
  ZtBinaryArray out;
  heap.FailRequest(1);
  EXPECT_EQ(internal::WriteSid(&out, nullptr, &target), Status(kStatusNoMemory));
  EXPECT_EQ(out.size(), 0u);
}

// A SID assigned from its own bytes, whole or in part, takes the value they held.
TEST(Sid, AssignedFromItsOwnBytes) {
  test::HeapProbe heap;
  {
    TZtSID s(kAdmins.data());
    ASSERT_EQ(s.Assign(s.sid(), s.length()), Status(kStatusOk));
    EXPECT_EQ(Held(s), kAdmins);
    ASSERT_EQ(s.Assign(s.sid()), Status(kStatusOk));
    EXPECT_EQ(Held(s), kAdmins);
    EXPECT_EQ(heap.live_blocks(), 1u);

    // Without memory for the copy the value is empty, as any failed assignment leaves it.
    heap.FailRequest(1);
    EXPECT_EQ(s.Assign(s.sid(), s.length()), Status(kStatusNoMemory));
    EXPECT_TRUE(s.empty());
  }
  EXPECT_EQ(heap.live_blocks(), 0u);
}

// A stored SID never reaches beyond the bytes that follow its length field.
TEST(Sid, StoredSidStaysWithinTheData) {
  Bytes admins_header_only(kAdmins.begin(), kAdmins.begin() + 12);  // claims 16 bytes
  Bytes revision2 = kSystem;
  revision2[0] = 2;
  struct Case {
    const char* what;
    Bytes stream;
    uint32_t status;
  };
  const Case cases[] = {
      {"fewer than 4 bytes", {12, 0, 0}, kStatusBadData},
      {"length beyond the data", Cat({U32(13), kSystem}), kStatusBadData},
      {"length far beyond the data", Cat({U32(0xFFFFFFFF), kSystem}), kStatusBadData},
      {"SID longer than the data", Cat({U32(12), admins_header_only}), kStatusBadData},
      {"too short for a SID header", Cat({U32(3), {1, 1, 0}}), kStatusBadData},
      {"invalid SID", Cat({U32(12), revision2}), kStatusInvalidParameter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZtBinaryArray in;
    Load(in, Cat({{0xEE}, c.stream}));
    in.SetCursor(1);
    TZtSID target(kAdmins.data());
    EXPECT_EQ(internal::ReadSid(&in, &target), Status(c.status));
    EXPECT_EQ(in.cursor(), 1u);
    EXPECT_EQ(Held(target), kAdmins);
  }

  // The SID's own length and the stored one may differ within the data: the copy takes
  // the SID's, the cursor moves by the stored one.
  ZtBinaryArray in;
  Load(in, Cat({U32(16), kSystem, {9, 9, 9, 9}, {7}}));
  TZtSID target;
  ASSERT_EQ(internal::ReadSid(&in, &target), Status(kStatusOk));
  EXPECT_EQ(Held(target), kSystem);
  EXPECT_EQ(in.cursor(), 20u);
  Load(in, Cat({U32(8), kAdmins}));
  ASSERT_EQ(internal::ReadSid(&in, &target), Status(kStatusOk));
  EXPECT_EQ(Held(target), kAdmins);
  EXPECT_EQ(in.cursor(), 12u);
}

static_assert(std::forward_iterator<TZtSIDList::const_iterator> &&
              std::ranges::forward_range<const TZtSIDList>);

TEST(SidList, WalksItsSidsInOrder) {
  ZtBinaryArray in;
  Load(in, kTwoSidList);
  TZtSIDList list;
  ASSERT_EQ(internal::ReadSidList(&in, &list), Status(kStatusOk));
  std::vector<Bytes> walked;
  for (const uint8_t* sid : list) walked.emplace_back(sid, sid + 8 + 4 * sid[1]);
  EXPECT_EQ(walked, (std::vector<Bytes>{kSystem, kAdmins}));
  EXPECT_EQ(std::ranges::count_if(list, [](const uint8_t* sid) { return sid[1] == 2; }), 1);
  EXPECT_EQ(std::ranges::find(list, list.SidAt(1)), std::next(list.begin()));

  const TZtSIDList empty;
  EXPECT_EQ(empty.begin(), empty.end());
}

TEST(SidList, ReadsAndWritesTheTwoSidEncoding) {
  ZtBinaryArray in;
  Load(in, kTwoSidList);
  TZtSIDList list;
  ASSERT_EQ(internal::ReadSidList(&in, &list), Status(kStatusOk));
  EXPECT_EQ(in.cursor(), 44u);
  EXPECT_EQ(list.count(), 2u);
  EXPECT_EQ(list.used(), 28u);
  EXPECT_EQ(Bytes(list.SidAt(0), list.SidAt(0) + 12), kSystem);
  EXPECT_EQ(Bytes(list.SidAt(1), list.SidAt(1) + 16), kAdmins);
  EXPECT_EQ(list.SidAt(2), nullptr);

  ZtBinaryArray out;
  uint32_t measured = 0;
  ASSERT_EQ(internal::WriteSidList(&out, &measured, &list), Status(kStatusOk));
  EXPECT_EQ(Content(out), kTwoSidList);
  EXPECT_EQ(measured, 44u);
  measured = 0;
  ASSERT_EQ(internal::WriteSidList(nullptr, &measured, &list), Status(kStatusOk));
  EXPECT_EQ(measured, 44u);

  // Reading again replaces the list's content.
  in.SetCursor(0);
  ASSERT_EQ(internal::ReadSidList(&in, &list), Status(kStatusOk));
  EXPECT_EQ(list.count(), 2u);
  EXPECT_EQ(list.used(), 28u);

  // No stream: unchanged.
  ASSERT_EQ(internal::ReadSidList(nullptr, &list), Status(kStatusOk));
  EXPECT_EQ(list.count(), 2u);

  // An empty list is its 8-byte header.
  TZtSIDList empty;
  out.Reset(true);
  ASSERT_EQ(internal::WriteSidList(&out, nullptr, &empty), Status(kStatusOk));
  EXPECT_EQ(Content(out), Cat({U32(0), U32(0)}));
}

TEST(SidList, StoredCountAgainstTheEntries) {
  struct Case {
    const char* what;
    Bytes stream;
    uint32_t status;
    uint32_t count, used, cursor;
  };
  const Bytes with_empty_entry = Cat({U32(2), U32(12), U32(0), U32(12), kSystem});
  const Case cases[] = {
      {"header short", {2, 0, 0, 0, 28, 0, 0}, kStatusBadData, 1, 12, 0},
      {"count 3 holding 2", Cat({U32(3), U32(28), U32(12), kSystem, U32(16), kAdmins}),
       kStatusBadData, 2, 28, 44},
      {"count 0", Cat({U32(0), U32(0), U32(12), kSystem}), kStatusOk, 0, 0, 8},
      {"entry of length 0 counts", with_empty_entry, kStatusOk, 1, 12, 28},
      {"count 1 of 2 entries", Cat({U32(1), U32(28), U32(12), kSystem, U32(16), kAdmins}),
       kStatusOk, 1, 12, 24},
      {"damaged second entry", Cat({U32(2), U32(28), U32(12), kSystem, U32(16), kSystem}),
       kStatusBadData, 1, 12, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The target already holds one SID.
    ZtBinaryArray in;
    Load(in, Cat({U32(1), U32(12), U32(12), kSystem}));
    TZtSIDList list;
    ASSERT_EQ(internal::ReadSidList(&in, &list), Status(kStatusOk));

    Load(in, c.stream);
    EXPECT_EQ(internal::ReadSidList(&in, &list), Status(c.status));
    EXPECT_EQ(list.count(), c.count);
    EXPECT_EQ(list.used(), c.used);
    EXPECT_EQ(in.cursor(), c.cursor);
  }
}

// A long list grows by its own size: the memory handed out while reading it stays a small
// multiple of its bytes (growing by twice each SID's length took quadratic memory and time),
// and it is written back byte for byte.
TEST(SidList, ALongListGrowsGeometrically) {
  constexpr uint32_t kCount = 32'000;
  Bytes encoded = Cat({U32(kCount), U32(kCount * 16)});
  const Bytes entry = Cat({U32(16), kAdmins});
  for (uint32_t i = 0; i < kCount; ++i) encoded.insert(encoded.end(), entry.begin(), entry.end());
  ZtBinaryArray in;
  Load(in, encoded);
  TZtSIDList list;
  {
    test::HeapProbe heap;
    heap.KeepReleased(false);
    ASSERT_EQ(internal::ReadSidList(&in, &list), Status(kStatusOk));
    // Each SID's own copy (its bytes and a block header), then the list's blocks.
    EXPECT_LE(heap.total_bytes(), kCount * (16 + 8) + 4 * list.used());
  }
  EXPECT_EQ(list.count(), kCount);
  EXPECT_EQ(list.used(), kCount * 16);
  ZtBinaryArray out;
  ASSERT_EQ(internal::WriteSidList(&out, nullptr, &list), Status(kStatusOk));
  EXPECT_EQ(Content(out), encoded);
}

TEST(SidList, GrowthFailuresAreReported) {
  test::HeapProbe heap;
  {
    // Requests while reading two SIDs into an empty list: copy of the first SID, list
    // block, copy of the second, larger list block. Whichever is refused, the entries read
    // before stay and the cursor is left at the failing entry's start.
    struct Case {
      uint32_t failing_request;
      uint32_t count, used;
    };
    for (const Case c : {Case{1, 0, 0}, Case{2, 0, 0}, Case{3, 1, 12}, Case{4, 1, 12}}) {
      SCOPED_TRACE(c.failing_request);
      ZtBinaryArray in;
      Load(in, kTwoSidList);
      TZtSIDList list;
      heap.FailRequest(c.failing_request);
      EXPECT_EQ(internal::ReadSidList(&in, &list), Status(kStatusNoMemory));
      EXPECT_EQ(list.count(), c.count);
      EXPECT_EQ(list.used(), c.used);
      EXPECT_EQ(in.cursor(), c.count == 0 ? 8u : 8u + 16u);
    }

    TZtSIDList list;
    ZtBinaryArray in;
    Load(in, Cat({U32(1), U32(12), U32(12), kSystem}));
    ASSERT_EQ(internal::ReadSidList(&in, &list), Status(kStatusOk));
    const uint8_t* block = list.buffer();
    EXPECT_EQ(list.capacity(), 24u);
    EXPECT_EQ(list.Grow(0), Status(kStatusOk));
    EXPECT_EQ(list.Grow(0xFFFFFFF0u), Status(kStatusOverflow));
    heap.FailRequest(1);
    EXPECT_EQ(list.Grow(1), Status(kStatusNoMemory));
    EXPECT_EQ(list.buffer(), block);
    EXPECT_EQ(list.capacity(), 24u);
    ASSERT_EQ(list.Grow(100), Status(kStatusOk));
    EXPECT_EQ(list.capacity(), 124u);
    EXPECT_EQ(Bytes(list.SidAt(0), list.SidAt(0) + 12), kSystem);

    TZtSIDList moved(std::move(list));
    EXPECT_EQ(list.buffer(), nullptr);
    EXPECT_EQ(moved.count(), 1u);
  }
  EXPECT_EQ(heap.live_blocks(), 0u);
}

}  // namespace
}  // namespace zt
