#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/plans.h"
#include "support/wire_builder.h"
#include "zt/core/binary_array.h"
#include "zt/core/wide_string.h"
#include "zt/serializer/members/builder.h"
#include "zt/serializer/registry/crc32.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;
using internal::Store32LE;

struct SerInner {
  uint32_t a = 0;
  ZTUString s;
};
struct SerOuter {
  uint32_t x = 0;
  int64_t big = 0;
  uint8_t flag = 0;
  ZTUString name;
  SerInner inner;
  uint8_t bytes[4] = {};
};
struct SerBase {
  uint32_t b1 = 0;
  uint32_t b2 = 0;
};
struct SerDerived : SerBase {
  uint32_t d = 0;
};

ZT_RECORD_TYPE(SerInner);
ZT_RECORD_TYPE(SerOuter);
ZT_RECORD_TYPE(SerBase);
ZT_RECORD_TYPE(SerDerived);

ZT_DESCRIBE(SerInner) {
  ZT_MEMBER(a, "DWORD", 5);
  ZT_MEMBER(s, "ZTUString", Text{u"dflt"});
}
ZT_DESCRIBE(SerOuter) {
  ZT_MEMBER(x, "DWORD", 7);
  ZT_MEMBER(big, "__int64");
  ZT_MEMBER(flag, "BYTE", 1);
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(inner, "SerInner");
  ZT_MEMBER(bytes, "BYTE", Fill{0xAB});
}
ZT_DESCRIBE(SerBase) {
  ZT_MEMBER(b1, "DWORD", 11);
  ZT_MEMBER(b2, "DWORD", 12);
}
ZT_DESCRIBE(SerDerived) {
  ZT_MEMBER(d, "DWORD", 13);
  ZT_BASE(SerBase);
}

// A value measured as four bytes whose write is refused: a write that fails after its
// measure passed.
struct SerRefusedValue {
  uint32_t v = 0;
};
namespace internal {
template <>
struct ValueCodec<SerRefusedValue> {
  [[nodiscard]] static Status Write(const SerRefusedValue&, ZtBinaryArray* out, uint32_t* acc,
                                    Reach, Room) {
    if (out != nullptr) return kStatusNoMemory;
    AddWireSize(acc, 4);
    return kStatusOk;
  }
  [[nodiscard]] static Status Read(SerRefusedValue&, ZtBinaryArray* in, Reach) {
    return in == nullptr ? Status(kStatusOk) : Status(kStatusBadData);
  }
};
}  // namespace internal
struct SerRefusing {
  uint32_t a = 0;
  SerRefusedValue refused;
};
ZT_RECORD_TYPE(SerRefusing);
ZT_DESCRIBE(SerRefusing) {
  ZT_MEMBER(a, "DWORD");
  ZT_MEMBER(refused, "SerRefusedValue");
}

namespace {

using test::Bytes;
using test::Content;
using test::Entry;
using test::operator+;
using test::Struct;
using test::TopLevel;
using test::U32;

void Attach(ZtBinaryArray& b, Bytes& bytes) {
  b.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

struct Abc {
  ZTUString Desc;
};

class SerializerTest : public ::testing::Test {
 protected:
  SerializerTest() {
    registry_.Register<SerInner>();
    registry_.Register<SerOuter>();
    registry_.Register<SerBase>();
    registry_.Register<SerDerived>();
  }
  TypeRegistry registry_;
};

TEST(SerializerBytes, EmptyTypeAndOneStringMemberAreByteExact) {
  TypeRegistry empty_reg;
  empty_reg.AddType("abc");
  ZtBinaryArray out;
  ASSERT_EQ(empty_reg.SerializeByName(nullptr, &out, "abc"), Status(kStatusOk));
  EXPECT_EQ(Content(out),
            (Bytes{0xB0, 0x6F, 0xA7, 0xCC, 0x43, 0xAB, 0x92, 0xA1, 0x08, 0, 0, 0, 0, 0, 0, 0}));

  TypeRegistry reg;
  reg.Register<Abc>("abc",
                    [](RecordBuilder<Abc>& b) { b.Member(&Abc::Desc, "Desc", "ZTUString"); });
  EXPECT_EQ(reg.FindType("abc")->members()[0].key(), 0x4E480209u);
  Abc rec;
  ASSERT_EQ(rec.Desc.Assign(u"ab"), Status(kStatusOk));
  ZtBinaryArray out2;
  ASSERT_EQ(reg.SerializeByName(&rec, &out2, "abc"), Status(kStatusOk));
  EXPECT_EQ(Content(out2),
            (Bytes{0xB0, 0x6F, 0xA7, 0xCC, 0xA2, 0xA6, 0x6A, 0x1B, 0x16, 0,    0, 0,    0, 0, 0,
                   0,    0x0E, 0,    0,    0,    0x09, 0x02, 0x48, 0x4E, 0x61, 0, 0x62, 0, 0, 0}));
  EXPECT_EQ(out2.cursor(), 30u);

  Abc back;
  out2.SetCursor(0);
  ASSERT_EQ(reg.DeserializeByName(&back, &out2, "abc"), Status(kStatusOk));
  EXPECT_EQ(std::u16string_view(back.Desc.c_str()), u"ab");
  EXPECT_EQ(out2.cursor(), 30u);
}

// A type made by hand, with a member added to it afterwards: written with the member's entry
// the same both ways, and read back, its checksum checked. A member at a negative offset is
// refused.
TEST(SerializerBytes, ATypeMadeByHandWritesAndReadsTheMembersAddedToIt) {
  TypeRegistry reg;
  ZtStructRegBase& type = reg.AddType("abc");
  ASSERT_EQ(type.AddMember<uint32_t>(static_cast<int32_t>(offsetof(SerInner, a)), "a", "DWORD"),
            Status(kStatusOk));
  // No member lies before the record: nothing is added, and the writes below show it.
  EXPECT_EQ(type.AddMember<uint32_t>(-16, "before", "DWORD"), Status(kStatusInvalidParameter));
  EXPECT_EQ(type.member_count(), 1);
  SerInner rec;
  rec.a = 0x01020304;
  std::vector<Bytes> written;
  for (const bool plans : {true, false}) {
    internal::SerializerAccess::UsePlans(plans);
    ZtBinaryArray out;
    const Status status = reg.SerializeByName(&rec, &out, "abc");
    internal::SerializerAccess::UsePlans(true);
    ASSERT_EQ(status, Status(kStatusOk));
    written.push_back(Content(out));
  }
  EXPECT_EQ(written[0], written[1]);
  ASSERT_EQ(written[0].size(), 16u + 12u);
  EXPECT_EQ(Load32LE(written[0].data() + 24), 0x01020304u);
  SerInner back;
  ZtBinaryArray in;
  in.Attach(written[0].data(), static_cast<uint32_t>(written[0].size()));
  ASSERT_EQ(reg.DeserializeByName(&back, &in, "abc"), Status(kStatusOk));
  EXPECT_EQ(back.a, 0x01020304u);
}

// A member pointer cast down from a derived class can name a member beyond the record, here
// one larger than the record itself: a declaration's mistake that a build with assertions
// stops at registration.
struct OutSmall {
  uint8_t a = 0;
};
struct OutBig : OutSmall {
  uint64_t far = 0;
};
TEST(SerializerDeathTest, AMemberBeyondTheRecordStopsABuildWithAssertions) {
#ifdef NDEBUG
  GTEST_SKIP() << "assertions are off in this build";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        TypeRegistry reg;
        reg.Register<OutSmall>("OutSmall", [](RecordBuilder<OutSmall>& b) {
          b.Member(static_cast<uint64_t OutSmall::*>(&OutBig::far), "far", "__int64");
        });
      },
      "");
#endif
}

TEST_F(SerializerTest, RoundTripOfNestedRecord) {
  SerOuter rec;
  rec.x = 0xDEADBEEF;
  rec.big = -5;
  rec.flag = 9;
  ASSERT_EQ(rec.name.Assign(u"name"), Status(kStatusOk));
  rec.inner.a = 3;
  ASSERT_EQ(rec.inner.s.Assign(u"in"), Status(kStatusOk));
  std::memcpy(rec.bytes, "\x01\x02\x03\x04", 4);

  ZtBinaryArray out;
  ASSERT_EQ(registry_.Serialize(rec, &out), Status(kStatusOk));
  // Measured size equals written size.
  uint32_t measured = 0;
  ASSERT_EQ(registry_.FindType("SerOuter")->WriteRecord(&rec, nullptr, &measured),
            Status(kStatusOk));
  EXPECT_EQ(measured, out.size());

  SerOuter back;
  out.SetCursor(0);
  ASSERT_EQ(registry_.Deserialize(&back, &out), Status(kStatusOk));
  EXPECT_EQ(back.x, 0xDEADBEEFu);
  EXPECT_EQ(back.big, -5);
  EXPECT_EQ(back.flag, 9);
  EXPECT_EQ(std::u16string_view(back.name.c_str()), u"name");
  EXPECT_EQ(back.inner.a, 3u);
  EXPECT_EQ(std::u16string_view(back.inner.s.c_str()), u"in");
  EXPECT_EQ(std::memcmp(back.bytes, "\x01\x02\x03\x04", 4), 0);
}

TEST_F(SerializerTest, NoStreamAppliesEveryDefaultIncludingBaseParts) {
  SerOuter rec;
  rec.x = 1;
  rec.inner.a = 99;
  ASSERT_EQ(registry_.ResetToDefaults(&rec), Status(kStatusOk));
  EXPECT_EQ(rec.x, 7u);
  EXPECT_EQ(rec.flag, 1);
  EXPECT_EQ(rec.bytes[3], 0xAB);
  // The nested member takes its own setter's value (a constructed SerInner), not the
  // nested type's registered defaults.
  EXPECT_EQ(rec.inner.a, 0u);
  EXPECT_EQ(rec.name.length(), 0);
  EXPECT_NE(rec.name.capacity(), 0);  // the empty text keeps a buffer

  SerDerived d;
  d.b1 = d.b2 = d.d = 0;
  ASSERT_EQ(registry_.ResetToDefaults(&d), Status(kStatusOk));
  EXPECT_EQ(d.d, 13u);
  EXPECT_EQ(d.b1, 11u);
  EXPECT_EQ(d.b2, 12u);
  EXPECT_EQ(registry_.DeserializeByName(&d, nullptr, "NoSuchType"), Status(kStatusBadData));
}

TEST_F(SerializerTest, MatchesByKeySkipsUnknownReadsFirstOfTwoAndDefaultsTheRest) {
  const uint32_t x_key = MemberKey("x", "DWORD");
  const uint32_t flag_key = MemberKey("flag", "BYTE");
  const Bytes stream =
      TopLevel(NameHash("SerOuter"),
               Struct({Entry(flag_key, {4}),                          // out of order
                       Entry(0x12345678, {1, 2, 3}),                  // nobody's
                       Entry(x_key, U32(21)), Entry(x_key, U32(22)),  // the second is skipped
                       Entry(MemberKey("x", "ULONG"), U32(23))}));  // another spelling, another key
  Bytes copy = stream;
  ZtBinaryArray in;
  Attach(in, copy);
  SerOuter rec;
  rec.big = 77;
  ASSERT_EQ(registry_.Deserialize(&rec, &in), Status(kStatusOk));
  EXPECT_EQ(rec.x, 21u);
  EXPECT_EQ(rec.flag, 4);
  EXPECT_EQ(rec.big, 0);  // missing: its default
  EXPECT_EQ(rec.bytes[0], 0xAB);
  EXPECT_EQ(in.cursor(), stream.size());
}

TEST_F(SerializerTest, PresentNestedRecordDefaultsItsMissingMembersWithItsOwnDefaults) {
  const Bytes stream = TopLevel(
      NameHash("SerOuter"), Entry(0, Entry(MemberKey("inner", "SerInner"), {})));  // header only
  Bytes copy = stream;
  ZtBinaryArray in;
  Attach(in, copy);
  SerOuter rec;
  ASSERT_EQ(registry_.Deserialize(&rec, &in), Status(kStatusOk));
  EXPECT_EQ(rec.inner.a, 5u);
  EXPECT_EQ(std::u16string_view(rec.inner.s.c_str()), u"dflt");
}

TEST_F(SerializerTest, BasePartPresentOrAbsent) {
  const uint32_t base_tag = NameHash("SerBase");
  {
    // Lacks the derived member, holds the base part.
    Bytes copy = TopLevel(NameHash("SerDerived"),
                          Entry(0, Entry(base_tag, {Entry(MemberKey("b1", "DWORD"), U32(1)),
                                                    Entry(MemberKey("b2", "DWORD"), U32(2))})));
    ZtBinaryArray in;
    Attach(in, copy);
    SerDerived d;
    ASSERT_EQ(registry_.Deserialize(&d, &in), Status(kStatusOk));
    EXPECT_EQ(d.d, 13u);
    EXPECT_EQ(d.b1, 1u);
    EXPECT_EQ(d.b2, 2u);
  }
  {
    Bytes copy = TopLevel(NameHash("SerDerived"), Entry(0, Entry(MemberKey("d", "DWORD"), U32(4))));
    ZtBinaryArray in;
    Attach(in, copy);
    SerDerived d;
    ASSERT_EQ(registry_.Deserialize(&d, &in), Status(kStatusOk));
    EXPECT_EQ(d.d, 4u);
    EXPECT_EQ(d.b1, 11u);
    EXPECT_EQ(d.b2, 12u);
  }
  // Written derived records carry the base part after the members.
  SerDerived d;
  d.d = 1;
  d.b1 = 2;
  d.b2 = 3;
  ZtBinaryArray out;
  ASSERT_EQ(registry_.Serialize(d, &out), Status(kStatusOk));
  EXPECT_EQ(out.size(), 16u + 12u + 8u + 12u + 12u);
  EXPECT_EQ(Load32LE(out.data() + 16 + 12 + 4), base_tag);
}

TEST_F(SerializerTest, MalformedInputIsRejectedWithCursorAndRecordUnchanged) {
  SerOuter src;
  src.x = 3;
  ZtBinaryArray out;
  ASSERT_EQ(registry_.Serialize(src, &out), Status(kStatusOk));
  const Bytes good = Content(out);

  // Any changed byte fails the checksum (or the header checks); the input stays as it was.
  for (size_t i = 0; i < good.size(); ++i) {
    Bytes bad = good;
    bad[i] ^= 0x20;
    const Bytes before = bad;
    ZtBinaryArray in;
    Attach(in, bad);
    SerOuter rec;
    rec.x = 42;
    EXPECT_EQ(registry_.Deserialize(&rec, &in), Status(kStatusBadData)) << i;
    EXPECT_EQ(in.cursor(), 0u);
    EXPECT_EQ(rec.x, 42u);
    EXPECT_EQ(bad, before);
  }
  // Short input.
  Bytes shortened(good.begin(), good.begin() + 15);
  ZtBinaryArray in;
  Attach(in, shortened);
  SerOuter rec;
  EXPECT_EQ(registry_.Deserialize(&rec, &in), Status(kStatusBadData));
  EXPECT_EQ(in.cursor(), 0u);
}

TEST_F(SerializerTest, InnerRecordsAreBoundedByTheirEntries) {
  const uint32_t x_key = MemberKey("x", "DWORD");
  struct Case {
    const char* what;
    Bytes entries;
  };
  const Case cases[] = {
      // A 4-byte value in an entry of length 8 must not take the next entry's bytes.
      {"short value", Entry(x_key, {}) + Entry(MemberKey("flag", "BYTE"), {1})},
      {"inner length 0", Bytes{0, 0, 0, 0, 1, 0, 0, 0}},
      {"inner length 7", Bytes{7, 0, 0, 0, 1, 0, 0, 0}},
      {"half an inner header", Bytes{1, 2, 3, 4}},
      {"string without terminator inside its entry",
       Entry(MemberKey("name", "ZTUString"), {0x41, 0}) + Bytes{0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    Bytes copy = TopLevel(NameHash("SerOuter"), Entry(0, c.entries));
    ZtBinaryArray in;
    Attach(in, copy);
    SerOuter rec;
    EXPECT_EQ(registry_.Deserialize(&rec, &in), Status(kStatusBadData)) << c.what;
  }
}

// A read and what it left: its status, where the cursor stopped and the record written again.
struct ReadOutcome {
  Status status;
  uint32_t cursor = 0;
  Bytes record;
};

template <class R>
ReadOutcome ReadBack(const TypeRegistry& registry, const char* type, Bytes bytes) {
  ZtBinaryArray in;
  Attach(in, bytes);
  R record;
  ReadOutcome o;
  o.status = registry.DeserializeByName(&record, &in, type);
  o.cursor = in.cursor();
  ZtBinaryArray again;
  EXPECT_EQ(registry.SerializeByName(&record, &again, type), Status(kStatusOk));
  o.record = Content(again);
  return o;
}

// An entry nobody knows is bounded by its record as a member's entry is: one whose length
// runs past the record's end is refused, and the read stops where it stops for a member's
// entry of that length, at every level and both ways of reading.
TEST_F(SerializerTest, AnUnknownEntryRunningPastItsRecordIsRefusedLikeAMembersEntry) {
  struct Case {
    const char* what;
    const char* type;
    uint32_t known_key;  // a member's key at the same place
    Bytes (*stream)(const Bytes& entry);
    ReadOutcome (*read)(const TypeRegistry&, const char*, Bytes);
  };
  const Case cases[] = {
      {"top level", "SerOuter", MemberKey("flag", "BYTE"),
       [](const Bytes& entry) {
         return TopLevel(NameHash("SerOuter"),
                         Struct({Entry(MemberKey("x", "DWORD"), U32(21)), entry}));
       },
       &ReadBack<SerOuter>},
      {"nested record", "SerOuter", MemberKey("s", "ZTUString"),
       [](const Bytes& entry) {
         return TopLevel(NameHash("SerOuter"),
                         Struct({Entry(MemberKey("x", "DWORD"), U32(21)),
                                 Entry(MemberKey("inner", "SerInner"),
                                       {Entry(MemberKey("a", "DWORD"), U32(1)), entry}),
                                 Entry(MemberKey("flag", "BYTE"), {4})}));
       },
       &ReadBack<SerOuter>},
      {"base part", "SerDerived", MemberKey("b2", "DWORD"),
       [](const Bytes& entry) {
         return TopLevel(NameHash("SerDerived"),
                         Struct({Entry(MemberKey("d", "DWORD"), U32(4)),
                                 Entry(NameHash("SerBase"),
                                       {Entry(MemberKey("b1", "DWORD"), U32(1)), entry})}));
       },
       &ReadBack<SerDerived>},
  };
  // 12 bytes whose length word says `length`; 13 runs one byte past a record that ends there.
  const auto overlong = [](uint32_t tag, uint32_t length) {
    return test::Words({length, tag}) + U32(0);
  };
  for (const bool plans : {true, false}) {
    internal::SerializerAccess::UsePlans(plans);
    for (const Case& c : cases) {
      for (const uint32_t length : {0xFFFFFFF0u, 13u}) {
        SCOPED_TRACE(testing::Message() << c.what << ", length 0x" << std::hex << length
                                        << (plans ? ", through the plans" : ", by key"));
        const ReadOutcome known =
            c.read(registry_, c.type, c.stream(overlong(c.known_key, length)));
        const ReadOutcome unknown =
            c.read(registry_, c.type, c.stream(overlong(0x12345678, length)));
        EXPECT_EQ(known.status, Status(kStatusBadData));
        EXPECT_EQ(unknown.status, Status(kStatusBadData));
        EXPECT_EQ(unknown.cursor, known.cursor);
        EXPECT_EQ(unknown.record, known.record);
      }
    }
  }
  internal::SerializerAccess::UsePlans(true);
}

TEST_F(SerializerTest, AppendsAfterExistingContentAndFailureLeavesTheBufferAsItWas) {
  ZtBinaryArray out;
  ASSERT_EQ(out.AssignBytes("\x01\x02\x03", 3), Status(kStatusOk));
  out.SetCursor(1);
  SerOuter rec;
  ASSERT_EQ(registry_.Serialize(rec, &out), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(out.data(), "\x01\x02\x03", 3), 0);
  EXPECT_EQ(Load32LE(out.data() + 3), NameHash("SerOuter"));
  EXPECT_EQ(out.cursor(), out.size());
  EXPECT_EQ(out.size(), 3 + 8 + Load32LE(out.data() + 3 + 8));

  // An attached buffer that cannot hold the record: nothing of it stays.
  uint8_t room[20] = {9, 9};
  ZtBinaryArray small;
  small.Attach(room, sizeof(room));
  internal::SetBufferSize(small, 2);
  EXPECT_EQ(registry_.Serialize(rec, &small), Status(kStatusBadData));
  EXPECT_EQ(small.size(), 2u);
  EXPECT_EQ(registry_.SerializeByName(&rec, &out, "NoSuchType"), Status(kStatusBadData));
}

// A write refused after its measure passed, appended after the content from a cursor that
// stands before its end, puts back both the buffer's size and its cursor: typed, through the
// plans and member by member, and through the plan's own call.
TEST(SerializerWrite, AWriteRefusedAfterItsMeasureLeavesTheSizeAndTheCursor) {
  TypeRegistry registry;
  registry.Register<SerRefusing>();
  const ZtStructRegBase& type = *registry.FindTypeOf<SerRefusing>();
  const SerRefusing record;
  const std::function<Status(ZtBinaryArray*)> writes[] = {
      [&](ZtBinaryArray* out) { return type.WritePlanned(&record, out); },
      [&](ZtBinaryArray* out) { return registry.Serialize(record, out); },
      [&](ZtBinaryArray* out) {
        const test::UsingPlans member_by_member(false);
        return registry.Serialize(record, out);
      },
  };
  for (size_t i = 0; i < std::size(writes); ++i) {
    ZtBinaryArray out;
    ASSERT_EQ(out.AssignBytes("abc", 3), Status(kStatusOk));
    out.SetCursor(1);
    EXPECT_EQ(writes[i](&out), Status(kStatusNoMemory)) << i;
    EXPECT_EQ(Content(out), (Bytes{'a', 'b', 'c'})) << i;
    EXPECT_EQ(out.cursor(), 1u) << i;
  }
}

// A record that passes its checks and fails inside is left partly read: the members before
// the failure hold what they read, the others what they held (no default is applied), and
// the cursor stands inside the record. Through the plans and member by member alike.
TEST_F(SerializerTest, AFailureInsideARecordLeavesWhatWasReadBeforeIt) {
  Bytes past_the_end = U32(100);  // a member's entry claiming more than the record holds
  past_the_end = past_the_end + U32(MemberKey("name", "ZTUString"));
  const Bytes stream = TopLevel(
      NameHash("SerOuter"),
      Struct({Entry(MemberKey("x", "DWORD"), U32(3)), Entry(MemberKey("flag", "BYTE"), {2}),
              past_the_end, Entry(MemberKey("inner", "SerInner"), {})}));
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    Bytes copy = stream;
    ZtBinaryArray in;
    Attach(in, copy);
    SerOuter rec;
    rec.x = 42;
    rec.big = -1;
    rec.inner.a = 99;
    rec.bytes[0] = 9;
    internal::SerializerAccess::UsePlans(plans);
    const Status status = registry_.DeserializeByName(&rec, &in, "SerOuter");
    internal::SerializerAccess::UsePlans(true);
    EXPECT_EQ(status, Status(kStatusBadData));
    EXPECT_EQ(rec.x, 3u);
    EXPECT_EQ(rec.flag, 2);
    EXPECT_EQ(rec.big, -1);
    EXPECT_EQ(rec.inner.a, 99u);
    EXPECT_EQ(rec.bytes[0], 9);
    EXPECT_GT(in.cursor(), 0u);
    EXPECT_LT(in.cursor(), in.size());
  }
}

// A buffer keeps one cursor: a record just written leaves it at the end, where a read finds
// nothing, and the read of what was written starts at SetCursor(0).
TEST_F(SerializerTest, AWrittenRecordIsReadBackFromTheStartOfTheBuffer) {
  SerOuter src;
  src.x = 8;
  ZtBinaryArray buffer;
  ASSERT_EQ(registry_.SerializeByName(&src, &buffer, "SerOuter"), Status(kStatusOk));
  EXPECT_EQ(buffer.cursor(), buffer.size());
  SerOuter rec;
  EXPECT_EQ(registry_.DeserializeByName(&rec, &buffer, "SerOuter"), Status(kStatusBadData));
  EXPECT_EQ(rec.x, 0u);
  buffer.SetCursor(0);
  ASSERT_EQ(registry_.DeserializeByName(&rec, &buffer, "SerOuter"), Status(kStatusOk));
  EXPECT_EQ(rec.x, 8u);
}

TEST_F(SerializerTest, OutOfMemoryWhileReadingAStringIsReported) {
  SerOuter src;
  ASSERT_EQ(src.name.Assign(u"some text"), Status(kStatusOk));
  ZtBinaryArray out;
  ASSERT_EQ(registry_.Serialize(src, &out), Status(kStatusOk));
  for (bool sticky : {true, false}) {
    // One refused request is reported as well: nothing is retried.
    SerOuter rec;
    test::HeapProbe heap;
    heap.FailRequest(1, sticky);
    out.SetCursor(0);
    EXPECT_EQ(registry_.Deserialize(&rec, &out), Status(kStatusNoMemory));
    EXPECT_EQ(heap.refusals(), 1u);
  }
}

// Damaged streams whose checksum was made to fit again must fail or succeed cleanly,
// never read outside the buffer (the sanitizer build watches this).
TEST_F(SerializerTest, DamagedStreamsWithAFittingChecksumNeverReadOutOfBounds) {
  SerOuter src;
  src.x = 1;
  ASSERT_EQ(src.name.Assign(u"abcdef"), Status(kStatusOk));
  ASSERT_EQ(src.inner.s.Assign(u"xyz"), Status(kStatusOk));
  ZtBinaryArray out;
  ASSERT_EQ(registry_.Serialize(src, &out), Status(kStatusOk));
  const Bytes good = Content(out);
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int round = 0; round < 3000; ++round) {
    Bytes bad = good;
    const int flips = 1 + static_cast<int>(next() % 4);
    for (int f = 0; f < flips; ++f) {
      const size_t at = 8 + next() % (bad.size() - 8);
      bad[at] = static_cast<uint8_t>(next() >> 16);
    }
    if (next() % 4 == 0) bad.resize(8 + next() % (bad.size() - 8));
    if (bad.size() >= 16) {
      Store32LE(bad.data() + 4, 0);
      const uint32_t len = Load32LE(bad.data() + 8);
      if (len <= bad.size() - 8) Store32LE(bad.data() + 4, Crc32(bad.data(), 8 + len));
    }
    // An owned copy of exactly the stream's bytes, so any overrun is caught.
    ZtBinaryArray in;
    ASSERT_EQ(in.AssignBytes(bad.data(), static_cast<uint32_t>(bad.size())), Status(kStatusOk));
    SerOuter rec;
    const Status s = registry_.Deserialize(&rec, &in);
    EXPECT_TRUE(s.ok() || s == Status(kStatusBadData) || s == Status(kStatusStringTooLong) ||
                s == Status(kStatusNoMemory))
        << std::hex << s.code();
    EXPECT_LE(in.cursor(), in.size());
  }
}

}  // namespace
}  // namespace zt
