// Raw values that are bases or [[no_unique_address]] members: a class that is not plain old data
// for layout lends its tail padding to the fields after it, and a read or a write of it stays
// out of them, on its own, as a record's member and as its default.
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <iterator>
#include <new>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "support/bytes.h"
#include "zt/zt.h"

namespace subobject_cases {

// Default member initialisers make it lend its tail: 5 bytes of data, 3 of tail padding.
struct Header {
  uint32_t id = 0;
  uint8_t kind = 0;
};
struct Event : Header {
  uint8_t flag;
  uint16_t code;
};
// The same shape in a class whose fields the rule cannot see, declared below: it goes as it
// lies, no padding mask over it.
class Stamp {
 public:
  Stamp() = default;
  Stamp(uint32_t when, uint8_t zone) : when_(when), zone_(zone) {}
  uint32_t when() const { return when_; }
  uint8_t zone() const { return zone_; }

 private:
  uint32_t when_ = 0;
  uint8_t zone_ = 0;
};
struct Stamped : Stamp {
  uint8_t flag;
  uint16_t code;
};
// Records holding each as a member whose tail holds fields no member registers.
struct HeaderSlot {
  [[no_unique_address]] Header header;
  uint8_t flag = 0;
  uint16_t code = 0;
};
struct StampSlot {
  [[no_unique_address]] Stamp stamp;
  uint8_t flag = 0;
  uint16_t code = 0;
};
// The first again, its default a block of bytes.
struct BlockSlot {
  [[no_unique_address]] Header header;
  uint8_t flag = 0;
  uint16_t code = 0;
};
inline constexpr uint8_t kHeaderBlock[sizeof(Header)] = {1, 2, 3, 4, 5, 0xEE, 0xEE, 0xEE};
// A record holding such records: a read over it reads them again where the list holds them.
struct SlotList {
  zt::ZtListZtNew<HeaderSlot> slots;
};
// A registered record held the same way: its defaults too reach no further than its data, value
// constructed or filled.
struct Inner {
  uint32_t id = 0;
  uint8_t kind = 0;
};
struct InnerSlot {
  [[no_unique_address]] Inner inner;
  uint8_t flag = 0;
  uint16_t code = 0;
};
struct FilledSlot {
  [[no_unique_address]] Inner inner;
  uint8_t flag = 0;
  uint16_t code = 0;
};
// An empty member shares its address with the member after it, which a read of it leaves.
struct Empty {};
struct EmptySlot {
  [[no_unique_address]] Empty empty;
  uint8_t flag = 0;
};
static_assert(sizeof(EmptySlot) == 1, "the empty member lies where the flag does");
// A value larger than a thread's stack that lends its tail: written and read where it lies.
struct Huge {
  uint32_t words[3 << 20];
  uint8_t last = 0;
};
// A value larger than any buffer holds, whose size does not fit the wire's 32 bits.
struct Vast {
  uint32_t words[(std::size_t{1} << 30) + 2];
};
static_assert(sizeof(Event) == sizeof(Header) && sizeof(Stamped) == sizeof(Stamp) &&
                  sizeof(HeaderSlot) == sizeof(Header) && sizeof(StampSlot) == sizeof(Stamp) &&
                  sizeof(InnerSlot) == sizeof(Inner),
              "the fields after the subobject lie in its tail padding");

}  // namespace subobject_cases

template <>
inline constexpr bool zt::kTravelsRaw<subobject_cases::Stamp> = true;

namespace zt {
ZT_RECORD_TYPE_NAMED(subobject_cases::HeaderSlot, "HeaderSlot");
ZT_RECORD_TYPE_NAMED(subobject_cases::StampSlot, "StampSlot");
ZT_RECORD_TYPE_NAMED(subobject_cases::BlockSlot, "BlockSlot");
ZT_RECORD_TYPE_NAMED(subobject_cases::SlotList, "SlotList");
ZT_RECORD_TYPE_NAMED(subobject_cases::Inner, "Inner");
ZT_RECORD_TYPE_NAMED(subobject_cases::InnerSlot, "InnerSlot");
ZT_RECORD_TYPE_NAMED(subobject_cases::FilledSlot, "FilledSlot");
ZT_RECORD_TYPE_NAMED(subobject_cases::EmptySlot, "EmptySlot");
}  // namespace zt

ZT_DESCRIBE(subobject_cases::HeaderSlot) { ZT_MEMBER(header, "Header"); }
ZT_DESCRIBE(subobject_cases::StampSlot) { ZT_MEMBER(stamp, "Stamp"); }
ZT_DESCRIBE(subobject_cases::BlockSlot) {
  ZT_MEMBER(header, "Header", Block{subobject_cases::kHeaderBlock});
}
ZT_DESCRIBE(subobject_cases::SlotList) { ZT_MEMBER(slots, "ZtListZtNew<HeaderSlot>"); }
ZT_DESCRIBE(subobject_cases::Inner) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(kind, "BYTE");
}
ZT_DESCRIBE(subobject_cases::InnerSlot) { ZT_MEMBER(inner, "Inner"); }
ZT_DESCRIBE(subobject_cases::FilledSlot) { ZT_MEMBER(inner, "Inner", Fill{0x11}); }
ZT_DESCRIBE(subobject_cases::EmptySlot) { ZT_MEMBER(empty, "Empty"); }

namespace zt {
namespace {

using namespace subobject_cases;
using test::Bytes;
using test::Content;

static_assert(internal::kRawDescription<Header>.data_size == 5 &&
              internal::kRawDescription<Stamp>.data_size == 5);
static_assert(internal::kRawDescription<Header[2]>.data_size == sizeof(Header[2]) &&
              internal::kRawDescription<uint64_t>.data_size == 8 &&
              internal::kRawDescription<LARGE_INTEGER>.data_size == 8);

constexpr uint8_t kFlag = 0x5A;
constexpr uint16_t kCode = 0xBEEF;

// What a door leaves: the subobject's fields, and the two after it.
struct Seen {
  uint32_t id;
  uint32_t kind;
  uint32_t flag;
  uint32_t code;
  bool operator==(const Seen&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Seen& s) {
  return os << std::hex << "{" << s.id << ", " << s.kind << ", " << s.flag << ", " << s.code << "}";
}
template <class Holder>
Seen SeenIn(const Holder& h, uint32_t id, uint32_t kind) {
  return {id, kind, h.flag, h.code};
}
Seen Of(const Event& e) { return SeenIn(e, e.id, e.kind); }
Seen Of(const Stamped& s) { return SeenIn(s, s.when(), s.zone()); }
Seen Of(const HeaderSlot& s) { return SeenIn(s, s.header.id, s.header.kind); }
Seen Of(const StampSlot& s) { return SeenIn(s, s.stamp.when(), s.stamp.zone()); }

// A registry holding the records, and `record` as it writes it.
TypeRegistry& Records() {
  static TypeRegistry* const registry = [] {
    auto* r = new TypeRegistry;
    r->Register<HeaderSlot>();
    r->Register<StampSlot>();
    r->Register<BlockSlot>();
    r->Register<SlotList>();
    r->Register<Inner>();
    r->Register<InnerSlot>();
    r->Register<FilledSlot>();
    r->Register<EmptySlot>();
    return r;
  }();
  return *registry;
}
template <class R>
ZtBinaryArray RecordBytes(const R& record) {
  ZtBinaryArray out;
  EXPECT_EQ(WriteValue(Records(), &out, nullptr, record), Status(kStatusOk));
  out.SetCursor(0);
  return out;
}
template <class T>
ZtBinaryArray ValueBytes(const T& value) {
  ZtBinaryArray out;
  EXPECT_EQ(WriteValue(&out, nullptr, value), Status(kStatusOk));
  out.SetCursor(0);
  return out;
}

// Each door reads id 0x01020304 and kind 0x81 into a subobject whose tail holds kFlag and
// kCode, and says what it left.
struct ReadCase {
  std::string name;
  std::function<Seen()> read;
};

template <class Holder, class Part>
std::function<Seen()> ReadValueInto(Part& (*part)(Holder&), ZtBinaryArray (*bytes)()) {
  return [=] {
    Holder h{};
    h.flag = kFlag;
    h.code = kCode;
    ZtBinaryArray in = bytes();
    EXPECT_EQ(ReadValue(&in, part(h)), Status(kStatusOk));
    EXPECT_EQ(in.Remaining(), 0u);
    return Of(h);
  };
}
ZtBinaryArray HeaderValue() { return ValueBytes(Header{0x01020304, 0x81}); }
ZtBinaryArray StampValue() { return ValueBytes(Stamp(0x01020304, 0x81)); }

template <class R>
std::function<Seen()> ReadRecord(const R& written, bool plans) {
  return [=] {
    internal::SerializerAccess::UsePlans(plans);
    R r{};
    r.flag = kFlag;
    r.code = kCode;
    ZtBinaryArray in = RecordBytes(written);
    EXPECT_EQ(ReadValue(Records(), &in, r), Status(kStatusOk));
    internal::SerializerAccess::UsePlans(true);
    return Of(r);
  };
}

TEST(RawSubobjects, AReadLeavesTheFieldsInTheSubobjectsTail) {
  HeaderSlot header_slot;
  header_slot.header = Header{0x01020304, 0x81};
  StampSlot stamp_slot;
  stamp_slot.stamp = Stamp(0x01020304, 0x81);
  const std::vector<ReadCase> cases = {
      {"value into a base",
       ReadValueInto<Event, Header>([](Event& e) -> Header& { return e; }, HeaderValue)},
      {"value into a [[no_unique_address]] member",
       ReadValueInto<HeaderSlot, Header>([](HeaderSlot& s) -> Header& { return s.header; },
                                         HeaderValue)},
      {"declared value into a base",
       ReadValueInto<Stamped, Stamp>([](Stamped& s) -> Stamp& { return s; }, StampValue)},
      {"declared value into a [[no_unique_address]] member",
       ReadValueInto<StampSlot, Stamp>([](StampSlot& s) -> Stamp& { return s.stamp; }, StampValue)},
      {"record member, plans", ReadRecord(header_slot, true)},
      {"record member, member by member", ReadRecord(header_slot, false)},
      {"declared record member, plans", ReadRecord(stamp_slot, true)},
      {"declared record member, member by member", ReadRecord(stamp_slot, false)},
  };
  const Seen expected{0x01020304, 0x81, kFlag, kCode};
  for (const ReadCase& c : cases) EXPECT_EQ(c.read(), expected) << c.name;
}

// A read stores nothing in the tail, where a field another thread writes meanwhile may lie: a
// byte counter there, raised by one thread while the other reads the subobject again and again,
// keeps every raise.
TEST(RawSubobjects, AReadStoresNothingInTheTailAnotherThreadWrites) {
  static_assert(internal::kRawDescription<Header>.read == internal::RawRead::kByMask);
  Event event{};
  std::atomic<bool> reading{true};
  std::atomic<uint32_t> raised{0};
  std::thread raising([&] {
    std::atomic_ref<uint8_t> flag(event.flag);
    while (reading.load(std::memory_order_relaxed)) {
      flag.fetch_add(1, std::memory_order_relaxed);
      raised.fetch_add(1, std::memory_order_release);
    }
  });
  while (raised.load(std::memory_order_acquire) == 0) std::this_thread::yield();
  ZtBinaryArray in = HeaderValue();
  for (int i = 0; i < 2000000; ++i) {
    in.SetCursor(0);
    if (ReadValue(&in, static_cast<Header&>(event)).failed()) break;
  }
  reading = false;
  raising.join();
  EXPECT_EQ(event.id, 0x01020304u);
  EXPECT_EQ(event.flag, static_cast<uint8_t>(raised.load()));
}

// With no stream a record takes its defaults: the member's reaches no further than its data.
TEST(RawSubobjects, AMembersDefaultLeavesTheFieldsInItsTail) {
  HeaderSlot header_slot;
  header_slot.header = Header{7, 8};
  header_slot.flag = kFlag;
  header_slot.code = kCode;
  ASSERT_EQ(ReadValue(Records(), nullptr, header_slot), Status(kStatusOk));
  EXPECT_EQ(Of(header_slot), (Seen{0, 0, kFlag, kCode}));

  StampSlot stamp_slot;
  stamp_slot.stamp = Stamp(7, 8);
  stamp_slot.flag = kFlag;
  stamp_slot.code = kCode;
  ASSERT_EQ(ReadValue(Records(), nullptr, stamp_slot), Status(kStatusOk));
  EXPECT_EQ(Of(stamp_slot), (Seen{0, 0, kFlag, kCode}));

  BlockSlot block_slot;
  block_slot.flag = kFlag;
  block_slot.code = kCode;
  ASSERT_EQ(ReadValue(Records(), nullptr, block_slot), Status(kStatusOk));
  EXPECT_EQ(SeenIn(block_slot, block_slot.header.id, block_slot.header.kind),
            (Seen{0x04030201, 5, kFlag, kCode}));
}

// A registered record held so takes its default, value constructed or filled, no further than
// its data.
TEST(RawSubobjects, ARecordMembersDefaultLeavesTheFieldsInItsTail) {
  InnerSlot constructed;
  constructed.inner = Inner{7, 8};
  constructed.flag = kFlag;
  constructed.code = kCode;
  ASSERT_EQ(ReadValue(Records(), nullptr, constructed), Status(kStatusOk));
  EXPECT_EQ(SeenIn(constructed, constructed.inner.id, constructed.inner.kind),
            (Seen{0, 0, kFlag, kCode}));

  FilledSlot filled;
  filled.flag = kFlag;
  filled.code = kCode;
  ASSERT_EQ(ReadValue(Records(), nullptr, filled), Status(kStatusOk));
  EXPECT_EQ(SeenIn(filled, filled.inner.id, filled.inner.kind),
            (Seen{0x11111111, 0x11, kFlag, kCode}));
}

// A read into an empty member, on its own or as a record's member, writes nothing into the
// member that shares its address.
TEST(RawSubobjects, AReadIntoAnEmptyMemberLeavesTheMemberBesideIt) {
  const Bytes peer = {0xFF};
  ZtBinaryArray in;
  ASSERT_EQ(in.AssignBytes(peer.data(), 1), Status(kStatusOk));
  EmptySlot slot;
  slot.flag = kFlag;
  ASSERT_EQ(ReadValue(&in, slot.empty), Status(kStatusOk));
  EXPECT_EQ(in.Remaining(), 0u);
  EXPECT_EQ(slot.flag, kFlag);

  EmptySlot written;
  written.flag = 0xFF;  // not a member: the record carries the empty one alone
  for (const bool plans : {true, false}) {
    internal::SerializerAccess::UsePlans(plans);
    ZtBinaryArray record = RecordBytes(written);
    EmptySlot read;
    read.flag = kFlag;
    ASSERT_EQ(ReadValue(Records(), &record, read), Status(kStatusOk));
    internal::SerializerAccess::UsePlans(true);
    EXPECT_EQ(read.flag, kFlag) << "plans " << plans;
  }
}

// A value larger than a thread's stack travels as any other: nothing of it is copied there.
TEST(RawSubobjects, AValueLargerThanTheStackIsWrittenAndReadWhereItLies) {
  static Huge huge;
  huge.words[0] = 0x01020304;
  huge.words[std::size(huge.words) - 1] = 0x05060708;
  huge.last = 0x81;
  ZtBinaryArray bytes;
  ASSERT_EQ(WriteValue(&bytes, nullptr, huge), Status(kStatusOk));
  ASSERT_EQ(bytes.size(), sizeof(Huge));
  EXPECT_EQ(bytes.data()[sizeof(Huge) - 1], 0u);  // its tail
  static Huge back;
  bytes.SetCursor(0);
  ASSERT_EQ(ReadValue(&bytes, back), Status(kStatusOk));
  EXPECT_EQ(back.words[0], 0x01020304u);
  EXPECT_EQ(back.words[std::size(back.words) - 1], 0x05060708u);
  EXPECT_EQ(back.last, 0x81);
}

// A value larger than any buffer holds is refused whole: nothing written, nothing of it read.
TEST(RawSubobjects, AValueLargerThanAnyBufferIsRefusedUntouched) {
  void* const memory = mmap(nullptr, sizeof(Vast), PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(memory, MAP_FAILED);
  Vast* const vast = new (memory) Vast;
  ZtBinaryArray bytes;
  EXPECT_EQ(WriteValue(&bytes, nullptr, *vast), Status(kStatusOverflow));
  EXPECT_EQ(bytes.size(), 0u);
  const uint8_t few[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  ASSERT_EQ(bytes.AssignBytes(few, sizeof few), Status(kStatusOk));
  EXPECT_EQ(ReadValue(&bytes, *vast), Status(kStatusBadData));
  EXPECT_EQ(vast->words[0], 0u);
  munmap(memory, sizeof(Vast));
}

// A write of the subobject sends what the same value on its own sends, its tail as zero.
TEST(RawSubobjects, AWriteCarriesNoneOfTheFieldsInTheSubobjectsTail) {
  Event event{};
  static_cast<Header&>(event) = Header{0x01020304, 0x81};
  event.flag = kFlag;
  event.code = kCode;
  Stamped stamped{};
  static_cast<Stamp&>(stamped) = Stamp(0x01020304, 0x81);
  stamped.flag = kFlag;
  stamped.code = kCode;
  const Bytes value = {4, 3, 2, 1, 0x81, 0, 0, 0};
  EXPECT_EQ(Content(ValueBytes(static_cast<const Header&>(event))), value) << "base";
  EXPECT_EQ(Content(ValueBytes(static_cast<const Stamp&>(stamped))), value) << "declared base";

  HeaderSlot header_slot;
  header_slot.header = Header{0x01020304, 0x81};
  StampSlot stamp_slot;
  stamp_slot.stamp = Stamp(0x01020304, 0x81);
  const Bytes header_record = Content(RecordBytes(header_slot));
  const Bytes stamp_record = Content(RecordBytes(stamp_slot));
  header_slot.flag = stamp_slot.flag = kFlag;
  header_slot.code = stamp_slot.code = kCode;
  for (const bool plans : {true, false}) {
    internal::SerializerAccess::UsePlans(plans);
    EXPECT_EQ(Content(RecordBytes(header_slot)), header_record) << "plans " << plans;
    EXPECT_EQ(Content(RecordBytes(stamp_slot)), stamp_record) << "plans " << plans;
    internal::SerializerAccess::UsePlans(true);
  }
}

// Records a list holds, read again in place, are as new ones that read the same bytes: the
// fields in the member's tail take a new record's values, not the ones they held.
TEST(RawSubobjects, ARecordReadAgainInAListIsAsANewOne) {
  SlotList written;
  HeaderSlot slot;
  slot.header = Header{0x01020304, 0x81};
  ASSERT_EQ(written.slots.AppendCopy(&slot), Status(kStatusOk));
  ZtBinaryArray in = RecordBytes(written);

  for (const bool plans : {true, false}) {
    internal::SerializerAccess::UsePlans(plans);
    SlotList list;
    HeaderSlot held;
    held.flag = kFlag;
    held.code = kCode;
    ASSERT_EQ(list.slots.AppendCopy(&held), Status(kStatusOk));
    in.SetCursor(0);
    ASSERT_EQ(ReadValue(Records(), &in, list), Status(kStatusOk));
    internal::SerializerAccess::UsePlans(true);
    ASSERT_EQ(list.slots.count(), 1u);
    EXPECT_EQ(Of(*list.slots.GetAt(0)), (Seen{0x01020304, 0x81, 0, 0})) << "plans " << plans;
  }
}

}  // namespace
}  // namespace zt
