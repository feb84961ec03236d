// The two 64-bucket statistics maps (per name, per user): their member default, their stream
// form with the bucket of every element, the reader's refusals and the copy by bucket.
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/firewall/ips_statistics.h"
#include "zt/records/firewall/traffic_records.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;

namespace {

using test::Bytes;
using test::Member;
using test::operator+;
using test::Struct;
using test::TopLevel;
using test::Utf16z;
using test::Words;

// Binds the shared tests to one record type. kNode is the name hashed into the map's own header,
// while kDeclared is the type name given for the Data member that wraps the map, so the two can't
// be swapped. Key hides that the key field has a different name in the two node types.
struct NameStatistics {
  using Record = ZtFwAllNameStatistic;
  using Node = ZtFwNameStatistic;
  static constexpr const char* kRecord = "ZtFwAllNameStatistic";
  static constexpr const char* kNode = "ZtFwNameStatistic";
  static constexpr const char* kDeclared = "FwStatisticNameHash";
  static constexpr const char* kKeyMember = "Name";
  static ZTUString& Key(Node& n) { return n.Name; }
};

struct UserStatistics {
  using Record = ZtIpsAllUserAppControlStatisticHash;
  using Node = ZtIpsUserAppControlStatistic;
  static constexpr const char* kRecord = "ZtIpsAllUserAppControlStatisticHash";
  static constexpr const char* kNode = "ZtIpsUserAppControlStatistic";
  static constexpr const char* kDeclared = "IpsStatisticUserAppControlHash";
  static constexpr const char* kKeyMember = "user";
  static ZTUString& Key(Node& n) { return n.user; }
};

template <class M>
class StatisticsMap : public ::testing::Test {
 protected:
  using Record = typename M::Record;
  using Node = typename M::Node;
  using Map = decltype(Record::Data);

  // Runs after the test body has returned, so its local records are already destroyed; a block
  // still alive here is a node or name that a map failed to delete.
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }

  // Links a new node named `key` at the tail of bucket `b`.
  static void Add(Map& map, int32_t b, const char16_t* key) {
    // The map takes over the raw pointer: the tests never delete these nodes, and the teardown
    // count requires that the map does.
    Node* node = new (std::nothrow) Node;
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(node, nullptr);
    ASSERT_EQ(M::Key(*node).Assign(key), Status(kStatusOk));
    map.Bucket(b)->PushBack(node);
  }

  // Every node as "bucket:key", in map order.
  static std::vector<std::string> Contents(Map& map) {
    std::vector<std::string> out;
    for (int32_t b = 0; b < map.BucketCount(); ++b) {
      for (Node& node : *map.Bucket(b))
        out.push_back(std::to_string(b) + ":" + M::Key(node).ToUtf8());
    }
    return out;
  }

  // Four words, 16 bytes: element count, hash of the element type name, typed flag and bucket
  // count. The defaults form an acceptable header, so a failing case overrides just the word it is
  // about.
  static Bytes Header(uint32_t count, uint32_t hash = NameHash(M::kNode), uint32_t flag = 1,
                      uint32_t buckets = 64) {
    return Words({count, hash, flag, buckets});
  }
  // An element behind its stored bucket index: a struct record holding only its key.
  static Bytes Element(uint32_t index, std::u16string_view key) {
    // The index stands in front of the struct record and isn't counted in that record's length, so
    // an element takes 4 bytes plus the length.
    return Words({index}) + Struct({Member(M::kKeyMember, "ZTUString", Utf16z(key))});
  }

  // The bytes come by value and outlive the array attached to them. The cursor is reported
  // whatever the status is.
  static Status ReadMap(Bytes bytes, Map& map, uint32_t* cursor = nullptr) {
    ZtBinaryArray in;
    in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const Status status = ReadHashMap(&in, map);
    if (cursor != nullptr) *cursor = in.cursor();
    return status;
  }
  static Bytes WriteMap(const Map& map) {
    ZtBinaryArray out;
    EXPECT_EQ(WriteHashMap(&out, nullptr, map), Status(kStatusOk));
    return test::Content(out);
  }

  test::HeapProbe heap_;
};

using Maps = ::testing::Types<NameStatistics, UserStatistics>;
// Runs the typed tests below once per descriptor. Their fixture is a dependent base class, hence
// the this-> and typename TestFixture:: in the bodies.
TYPED_TEST_SUITE(StatisticsMap, Maps);

TYPED_TEST(StatisticsMap, DefaultIsSixtyFourEmptyBucketsAndDeletesTheNodesItHeld) {
  using Record = typename TestFixture::Record;
  Record record;
  EXPECT_EQ(record.Data.BucketCount(), 64);
  EXPECT_EQ(record.Data.Count(), 0);

  // Taken once the record exists, so blocks the empty record may hold itself are part of the
  // baseline and only nodes and names count as a difference.
  const size_t before = this->heap_.live_blocks();
  this->Add(record.Data, 3, u"a");
  this->Add(record.Data, 3, u"b");
  this->Add(record.Data, 63, u"c");
  ASSERT_EQ(record.Data.Count(), 3);
  // With no stream to read from, the call puts the record back to its defaults.
  ASSERT_EQ(DeserializeByName(&record, nullptr, TypeParam::kRecord), Status(kStatusOk));
  EXPECT_EQ(record.Data.BucketCount(), 64);
  EXPECT_EQ(record.Data.Count(), 0);
  EXPECT_EQ(this->heap_.live_blocks(), before);  // nodes and their names are gone

  // A stream without the member gives the same.
  this->Add(record.Data, 9, u"d");
  ASSERT_EQ(test::Read(TopLevel(TypeParam::kRecord, Struct({})), &record, TypeParam::kRecord),
            Status(kStatusOk));
  EXPECT_EQ(record.Data.Count(), 0);
  EXPECT_EQ(this->heap_.live_blocks(), before);
}

TYPED_TEST(StatisticsMap, AnEmptyMapIsItsHeaderInsideTheMemberEntry) {
  typename TestFixture::Record record;
  EXPECT_EQ(this->WriteMap(record.Data), this->Header(0));
  const Bytes entry = Member("Data", TypeParam::kDeclared, this->Header(0));
  // 4 bytes of length, 4 of member key and the 16-byte map header.
  EXPECT_EQ(entry.size(), 24u);
  EXPECT_EQ(test::Write(&record, TypeParam::kRecord),
            TopLevel(TypeParam::kRecord, Struct({entry})));
}

TYPED_TEST(StatisticsMap, AHeaderCountingNoElementsEmptiesTheMapAndTakesSixteenBytes) {
  typename TestFixture::Record record;
  this->Add(record.Data, 1, u"old");
  uint32_t cursor = 0;
  // The extra word lies just past the header. A cursor of 16 shows that it was not taken for an
  // element index.
  ASSERT_EQ(this->ReadMap(this->Header(0) + Words({0xAAAAAAAA}), record.Data, &cursor),
            Status(kStatusOk));
  EXPECT_EQ(cursor, 16u);
  EXPECT_EQ(record.Data.Count(), 0);
}

TYPED_TEST(StatisticsMap, TheStoredIndexPicksTheBucketByItsLowSixBits) {
  typename TestFixture::Record record;
  // 70 is 64 + 6, so its low six bits give bucket 6.
  ASSERT_EQ(this->ReadMap(this->Header(1) + this->Element(70, u"x"), record.Data),
            Status(kStatusOk));
  EXPECT_EQ(this->Contents(record.Data), (std::vector<std::string>{"6:x"}));
  const Bytes written = this->WriteMap(record.Data);
  ASSERT_GE(written.size(), 20u);
  // Offset 16 is the first word after the header. It holds the bucket the node really sits in, 6,
  // and not the 70 that was read.
  EXPECT_EQ(Load32LE(written.data() + 16), 6u);
}

TYPED_TEST(StatisticsMap, ElementsTravelBucketByBucketInListOrder) {
  typename TestFixture::Record record;
  // Bucket 40 is filled first, so the expected order 5, 5, 40 can only come from walking the
  // buckets, not from the order of insertion.
  this->Add(record.Data, 40, u"z");
  this->Add(record.Data, 5, u"first");
  this->Add(record.Data, 5, u"second");
  const Bytes written = test::Write(&record, TypeParam::kRecord);

  // The three indexes in map order, each in front of its element.
  const Bytes map = this->WriteMap(record.Data);
  EXPECT_EQ(Load32LE(map.data()), 3u);
  uint32_t at = 16;
  for (uint32_t index : {5u, 5u, 40u}) {
    // Both the index and the struct length behind it must lie inside the data before they are
    // loaded.
    ASSERT_LE(at + 8, map.size());
    EXPECT_EQ(Load32LE(map.data() + at), index);
    // Steps over the 4-byte index and then the struct record, whose first word is its own length
    // including the header.
    at += 4 + Load32LE(map.data() + at + 4);
  }
  EXPECT_EQ(at, map.size());

  typename TestFixture::Record back;
  // Shares a bucket with incoming nodes, so a reader that only appended would leave it in front of
  // them.
  this->Add(back.Data, 5, u"stale");
  ASSERT_EQ(test::Read(written, &back, TypeParam::kRecord), Status(kStatusOk));
  EXPECT_EQ(this->Contents(back.Data), (std::vector<std::string>{"5:first", "5:second", "40:z"}));
}

TYPED_TEST(StatisticsMap, AHeaderThatDoesNotMatchLeavesTheMapAsItWas) {
  struct Case {
    const char* what;
    Bytes header;
  };
  // Each header is followed by a well-formed element, so only the header can cause the refusal. In
  // the short case the element's index 0 falls where the bucket count belongs and doesn't match
  // 64.
  const Case cases[] = {
      {"32 buckets", this->Header(1, NameHash(TypeParam::kNode), 1, 32)},
      {"untyped", this->Header(1, NameHash(TypeParam::kNode), 0)},
      {"another element type", this->Header(1, NameHash("ZtNetworkProfile"))},
      {"short", Words({1, NameHash(TypeParam::kNode), 1})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    typename TestFixture::Record record;
    this->Add(record.Data, 2, u"kept");
    EXPECT_EQ(this->ReadMap(c.header + this->Element(0, u"new"), record.Data),
              Status(kStatusBadData));
    EXPECT_EQ(this->Contents(record.Data), (std::vector<std::string>{"2:kept"}));
  }
}

// Once the header is accepted the old nodes are dropped, and elements are linked as they are read,
// with no rollback. The header promises three; "a" and "b" arrive whole and the third is broken,
// so exactly those two remain.
TYPED_TEST(StatisticsMap, ElementsReadBeforeAFailureStay) {
  struct Case {
    const char* what;
    Bytes tail;
  };
  // After index 4, the third case gives a struct length of 4, less than the 8 bytes of its own
  // header, and the fourth a length of 8 with tag 7 where a struct record has 0.
  const Case cases[] = {
      {"the data ends after two of three", this->Element(9, u"b")},
      {"an index without its element", this->Element(9, u"b") + Words({4})},
      {"a struct record shorter than its header", this->Element(9, u"b") + Words({4, 4, 0})},
      {"a struct record with a member tag", this->Element(9, u"b") + Words({4, 8, 7})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    typename TestFixture::Record record;
    this->Add(record.Data, 1, u"old");
    EXPECT_EQ(this->ReadMap(this->Header(3) + this->Element(1, u"a") + c.tail, record.Data),
              Status(kStatusBadData));
    EXPECT_EQ(this->Contents(record.Data), (std::vector<std::string>{"1:a", "9:b"}));
  }
}

TYPED_TEST(StatisticsMap, AssignmentCopiesEveryNodeIntoTheSameBucket) {
  typename TestFixture::Record source;
  typename TestFixture::Record target;
  this->Add(source.Data, 0, u"low");
  this->Add(source.Data, 63, u"high");
  this->Add(target.Data, 0, u"gone");
  this->Add(target.Data, 17, u"gone too");

  target = source;
  EXPECT_EQ(this->Contents(target.Data), (std::vector<std::string>{"0:low", "63:high"}));
  EXPECT_EQ(this->Contents(source.Data), (std::vector<std::string>{"0:low", "63:high"}));
  // Different addresses in the same bucket: the nodes were cloned, not shared or moved.
  EXPECT_NE(&*target.Data.Bucket(0)->begin(), &*source.Data.Bucket(0)->begin());

  const typename TestFixture::Record& alias = target;
  // An assignment that emptied its target before copying would lose both nodes here.
  target = alias;  // self-assignment keeps the nodes
  EXPECT_EQ(this->Contents(target.Data), (std::vector<std::string>{"0:low", "63:high"}));
}

}  // namespace
}  // namespace zt
