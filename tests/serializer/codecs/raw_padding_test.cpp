// Padding in values that travel as their bytes: it goes out as zero, so that equal values write
// equal bytes whatever their memory held before, as members, elements and values on their own.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "support/bytes.h"
#include "zt/zt.h"

namespace padding_cases {

struct Sample {
  uint8_t kind;
  uint64_t id;
};
struct Tail {
  uint64_t id;
  uint8_t kind;
};
struct Outer {
  uint16_t n;
  Sample sample;
};
struct Many {
  Sample samples[2];
  uint8_t last;
};
struct Point {
  float x;
  float y;
};
struct Empty {};
// A class whose fields the rule cannot see, declared below: it goes as it lies.
class Declared {
 public:
  Declared() = default;
  explicit Declared(uint32_t v) : v_(v) {}
  uint32_t v() const { return v_; }

 private:
  uint32_t v_ = 0;
};
struct HoldsDeclared : Empty {
  Declared declared;
  uint8_t n;
};
// A declared class whose data ends before its size: the member after it lies in its tail, and
// the sizes of the members add up to the whole while 3 bytes are padding.
class Lending {
 public:
  constexpr Lending() = default;
  constexpr Lending(int32_t x, char c) : x_(x), c_(c) {}

 private:
  int32_t x_ = 0;
  char c_ = 0;
};
struct Borrower {
  [[no_unique_address]] Lending lending;
  uint8_t a;
  uint16_t b;
  uint8_t z;
  uint32_t y;
};
// A declared class whose operator& gives no address of it.
class Id {
 public:
  constexpr Id() = default;
  explicit constexpr Id(uint32_t v) : v_(v) {}
  const Id* operator&() const { return nullptr; }

 private:
  uint32_t v_ = 0;
};
struct Entry {
  uint8_t kind;
  Id id;
};
// An empty member holds no bit: its byte is padding.
struct Marked {
  Empty mark;
  uint16_t n;
};
// An empty member laid over an integer, which holds every bit of it.
struct Overlaid {
  uint32_t n;
  [[no_unique_address]] Empty none;
};
// A declared union among the fields, with padding after it (tail padding of 3 bytes: the union
// is aligned to 4).
struct Stamp {
  zt::LARGE_INTEGER when;
  uint8_t kind;
};
// An unnamed bit-field is no member: its bits are padding.
struct Reserved {
  uint8_t a;
  uint32_t : 16;
  uint8_t b;
};
// Padding beside an empty tag and a long array.
struct Packet {
  Empty tag;
  uint8_t kind;
  uint32_t length;
  uint8_t payload[65536];
};
#pragma pack(push, 1)
struct PackedSample {
  uint8_t kind;
  uint64_t id;
};
#pragma pack(pop)
// Byte-packed types with padding, whose members lie misaligned: packed at 2, a padded aggregate
// inside a packed one, and the attribute.
#pragma pack(push, 2)
struct Pack2 {
  uint8_t a;
  uint32_t b;
};
#pragma pack(pop)
#pragma pack(push, 1)
struct Around {
  uint8_t k;
  Sample s;
};
#pragma pack(pop)
struct __attribute__((packed)) Attr {
  uint8_t a;
  uint32_t b;
};
// Named bit-fields hold their bits, an unnamed one none; beside a default that is no constant.
struct Flags {
  uint16_t low : 3;
  uint16_t : 2;
  uint16_t high : 5;
  int8_t sign : 4;
  uint8_t last;
};
inline uint32_t Next() {
  static uint32_t n;
  return ++n;
}
struct Frame {
  uint32_t a = Next();
  uint8_t : 8;
  uint8_t b;
  uint16_t c;
};
// A page-aligned value: its padding runs to the page's end.
struct alignas(4096) Page {
  uint32_t n;
  uint8_t kind;
};
// A declared empty class in an array beside a field; a padded member whose sizes add up; a
// member whose tail nothing uses; a std::array of padded aggregates.
class Tag {};
struct Tags {
  Tag tags[2];
  uint16_t n;
};
struct Wrapped {
  Sample s;
  uint64_t x;
};
struct AfterTail {
  [[no_unique_address]] Lending lending;
  uint32_t y;
};
// Bit-fields with defaults whose last ends inside a byte: g++ gives the type a data size short
// of that byte, which holds the last bits all the same, and so a class holding one as a
// [[no_unique_address]] member. A declared class fills the byte.
struct Split {
  uint16_t a : 6 = 0;
  uint16_t b : 7 = 0;
};
struct HoldsSplitClose {
  [[no_unique_address]] Split split;
};
class SplitFlags {
 public:
  SplitFlags() = default;
  uint16_t a : 6 = 0;
  uint16_t b : 7 = 0;
  uint16_t : 3;
};
struct HoldsSplit {
  Split split;
  uint8_t flag = 0;
};
// A declared class whose tail a neighbour may hold: the tail goes out as zero in every form.
class Lent {
 public:
  Lent() = default;
  uint32_t a = 0;
  uint8_t b = 0;
};

// A declared class whose default constructor has the usual spelling (neither defaulted nor
// noexcept), an aggregate holding it, one holding a class whose constructor takes any value
// after its other members, one nesting the first, and the first declared too: each is walked
// alike by every compiler, its padding zero.
class Counter {
 public:
  constexpr Counter() : v_(0) {}
  explicit constexpr Counter(uint32_t v) : v_(v) {}

 private:
  uint32_t v_;
};
struct Counted {
  Counter c;
  uint8_t tag;
  uint32_t n;
};
class Handle {
 public:
  Handle() = default;
  template <class U>
  constexpr Handle(U u) : v_(static_cast<uint32_t>(u)) {}

 private:
  uint32_t v_ = 0;
};
struct Later {
  uint8_t tag;
  uint16_t n;
  Handle id;
};
struct Nest {
  uint8_t tag;
  Counted counted;
};
struct CountedDeclared {
  Counter c;
  uint8_t tag;
  uint32_t n;
};
// A std::array of no element holds no data: its byte is padding, alone and as a field.
struct NoneAfter {
  uint8_t a;
  std::array<uint32_t, 0> none;
};
struct NoneBetween {
  uint8_t a;
  [[no_unique_address]] std::array<uint32_t, 0> none;
  uint8_t b;
};

// A record carrying Sample in every form: a member, a fixed array, a dynamic array, a list; and
// a std::array of no element.
struct Carrier {
  Sample one;
  Sample pair[2];
  zt::ZtArray<Sample> array;
  zt::ZtListZtNew<Sample> list;
  std::array<uint32_t, 0> none;
};

}  // namespace padding_cases

template <>
inline constexpr bool zt::kTravelsRaw<padding_cases::Declared> = true;
template <>
inline constexpr bool zt::kTravelsRaw<padding_cases::Lending> = true;
template <>
inline constexpr bool zt::kTravelsRaw<padding_cases::Id> = true;
template <>
inline constexpr bool zt::kTravelsRaw<padding_cases::Tag> = true;
template <>
inline constexpr bool zt::kTravelsRaw<padding_cases::Lent> = true;
template <>
inline constexpr bool zt::kTravelsRaw<padding_cases::SplitFlags> = true;
template <>
inline constexpr bool zt::kTravelsRaw<padding_cases::Counter> = true;
template <>
inline constexpr bool zt::kTravelsRaw<padding_cases::Handle> = true;
template <>
inline constexpr bool zt::kTravelsRaw<padding_cases::CountedDeclared> = true;

namespace zt {
ZT_RECORD_TYPE_NAMED(padding_cases::Carrier, "PaddingCarrier");
ZT_RECORD_TYPE_NAMED(padding_cases::HoldsSplit, "HoldsSplit");
}  // namespace zt

ZT_DESCRIBE(padding_cases::HoldsSplit) { ZT_MEMBER(split, "Split"); }

ZT_DESCRIBE(padding_cases::Carrier) {
  ZT_MEMBER(one, "Sample");
  ZT_MEMBER(pair, "Sample[2]");
  ZT_MEMBER(array, "ZtArray<Sample>");
  ZT_MEMBER(list, "ZtListZtNew<Sample>");
  ZT_MEMBER(none, "std::array<DWORD, 0>");
}

namespace zt {
namespace {

using namespace padding_cases;
using test::Bytes;
using test::Content;
using test::operator+;

// Only what may hold padding takes the masked write; a packed struct, floats, numbers and
// declared classes go as they lie.
template <class T>
constexpr bool kMasked = internal::kRawDescription<T>.bytes != internal::RawBytes::kAll;
static_assert(kMasked<Sample> && kMasked<Sample[2]> && kMasked<Stamp> && kMasked<Reserved> &&
              kMasked<HoldsDeclared> && kMasked<Marked> && kMasked<Borrower> && kMasked<Entry> &&
              kMasked<Packet>);
static_assert(!kMasked<PackedSample> && !kMasked<Point> && !kMasked<uint64_t> && !kMasked<double> &&
              !kMasked<LARGE_INTEGER> && !kMasked<Declared>);
// Bit-fields that hold every bit of their storage leave nothing to mask.
struct Nibbles {
  uint8_t low : 4;
  uint8_t high : 4;
};
static_assert(!kMasked<Nibbles> && kMasked<Flags>);
// Default member initialisers leave the bits countable while compiling: the value counted on is
// made with an empty list for each member, which none of them runs.
struct Counters {
  uint32_t first = 0;
  uint32_t second = 0;
};
struct SeededNibbles {
  uint8_t low : 4 = 1;
  uint8_t high : 4 = 2;
};
struct SeededGap {
  uint8_t low : 4 = 1;
  uint16_t n = 3;
};
static_assert(!kMasked<Counters> && !kMasked<Counters[60]> && !kMasked<SeededNibbles> &&
              kMasked<SeededGap>);
// Beside a member of a class with initialisers of its own, the bits are found at run time: none
// is padding here, and the value, or an array of them, is copied whole.
struct CountedPair {
  Counters counters;
  uint32_t n = 0;
};
static_assert(kMasked<CountedPair> && kMasked<CountedPair[2]>);
// Found at run time too, beside it: a member whose first bytes hold nothing (an empty mark), and
// the pair, whose own mask finds no padding; each is placed where its bits lie.
struct MarkedBesidePair {
  Marked marked;
  CountedPair pair;
  uint8_t last;
};
// A page-aligned value of a page or four takes no more to decide.
struct alignas(16384) Pages {
  uint32_t n;
};
static_assert(kMasked<Page> && kMasked<Pages> &&
              internal::kRawDescription<Pages>.data_size == sizeof(Pages));

// `value`'s bytes all set to `fill`, then its fields set by `set`.
template <class T>
void Over(T& value, uint8_t fill, const std::function<void(T&)>& set) {
  std::memset(static_cast<void*>(&value), fill, sizeof value);
  set(value);
}

// Leaves `fill` in the stack below its caller, where the locals of a write it makes next lie.
[[gnu::noinline]] void DirtyStack(uint8_t fill) {
  volatile unsigned char junk[16384];
  for (volatile unsigned char& byte : junk) byte = fill;
}

// What WriteValue writes of a T whose memory held `fill` before `set` set its fields, with the
// stack below and the buffer's storage (as a buffer reused keeps it) holding `fill` too.
template <class T>
Bytes Written(uint8_t fill, const std::function<void(T&)>& set) {
  DirtyStack(fill);
  T value;
  Over(value, fill, set);
  ZtBinaryArray out;
  const Bytes held(sizeof(T), fill);
  EXPECT_EQ(out.AssignBytes(held.data(), static_cast<uint32_t>(held.size())), Status(kStatusOk));
  out.Reset(false);
  EXPECT_EQ(WriteValue(&out, nullptr, value), Status(kStatusOk));
  return Content(out);
}

struct Case {
  std::string name;
  std::function<Bytes(uint8_t fill)> write;
  Bytes expected;
};

// Each type's value written over memory that held 0xA5, 0xFF and 0x00, the stack too (the
// first write of a type makes what it keeps over that memory): every time the bytes of its
// fields and zero for the rest.
TEST(RawPadding, EqualValuesWriteEqualBytesWithTheirPaddingZero) {
  const auto sample = [](Sample& s) {
    s.kind = 0x81;
    s.id = 0x0102030405060708;
  };
  const Bytes sample_bytes = {0x81, 0, 0, 0, 0, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1};
  const auto counted = [](auto& c) {
    c.c = Counter(0x01020304);
    c.tag = 0x81;
    c.n = 0x05060708;
  };
  const Bytes counted_bytes = {4, 3, 2, 1, 0x81, 0, 0, 0, 8, 7, 6, 5};
  const std::vector<Case> cases = {
      {"padding inside", [&](uint8_t fill) { return Written<Sample>(fill, sample); }, sample_bytes},
      {"tail padding",
       [](uint8_t fill) {
         return Written<Tail>(fill, [](Tail& t) {
           t.id = 0x0102030405060708;
           t.kind = 0x81;
         });
       },
       {8, 7, 6, 5, 4, 3, 2, 1, 0x81, 0, 0, 0, 0, 0, 0, 0}},
      {"nested padded aggregate",
       [&](uint8_t fill) {
         return Written<Outer>(fill, [&](Outer& o) {
           o.n = 0x1122;
           sample(o.sample);
         });
       },
       Bytes{0x22, 0x11, 0, 0, 0, 0, 0, 0} + sample_bytes},
      {"array of padded aggregates in an aggregate",
       [&](uint8_t fill) {
         return Written<Many>(fill, [&](Many& m) {
           sample(m.samples[0]);
           sample(m.samples[1]);
           m.last = 0x33;
         });
       },
       sample_bytes + sample_bytes + Bytes{0x33, 0, 0, 0, 0, 0, 0, 0}},
      {"fixed array of padded aggregates",
       [&](uint8_t fill) {
         return Written<Sample[2]>(fill, [&](Sample(&s)[2]) {
           sample(s[0]);
           sample(s[1]);
         });
       },
       sample_bytes + sample_bytes},
      {"masked type whose members hold every bit",
       [](uint8_t fill) {
         return Written<CountedPair>(fill, [](CountedPair& p) {
           p = {{0x01020304, 0x05060708}, 0x090A0B0C};
         });
       },
       {4, 3, 2, 1, 8, 7, 6, 5, 0xC, 0xB, 0xA, 9}},
      {"masked type whose members hold every bit, and two of them",
       [](uint8_t fill) {
         return Written<CountedPair[2]>(fill, [](CountedPair(&p)[2]) {
           p[0] = {{0x01020304, 0x05060708}, 0x090A0B0C};
           p[1] = {{0x11121314, 0x15161718}, 0x191A1B1C};
         });
       },
       {4,    3,    2,    1,    8,    7,    6,    5,    0xC,  0xB,  0xA,  9,
        0x14, 0x13, 0x12, 0x11, 0x18, 0x17, 0x16, 0x15, 0x1C, 0x1B, 0x1A, 0x19}},
      {"members found at run time, one led by an empty mark",
       [](uint8_t fill) {
         return Written<MarkedBesidePair>(fill, [](MarkedBesidePair& m) {
           m.marked.n = 0x0102;
           m.pair = {{0x03040506, 0x0708090A}, 0x0B0C0D0E};
           m.last = 0x81;
         });
       },
       {0, 0, 2, 1, 6, 5, 4, 3, 0xA, 9, 8, 7, 0xE, 0xD, 0xC, 0xB, 0x81, 0, 0, 0}},
      {"empty member over an integer",
       [](uint8_t fill) { return Written<Overlaid>(fill, [](Overlaid& o) { o.n = 0x01020304; }); },
       {4, 3, 2, 1}},
      {"fixed array of padded aggregates apart",
       [&](uint8_t fill) {
         return Written<Sample[2]>(fill, [&](Sample(&s)[2]) {
           sample(s[0]);
           s[1].kind = 0x82;
           s[1].id = 0x1112131415161718;
         });
       },
       sample_bytes +
           Bytes{0x82, 0, 0, 0, 0, 0, 0, 0, 0x18, 0x17, 0x16, 0x15, 0x14, 0x13, 0x12, 0x11}},
      {"empty base and declared class",
       [](uint8_t fill) {
         return Written<HoldsDeclared>(fill, [](HoldsDeclared& h) {
           h.declared = Declared(0x01020304);
           h.n = 0x81;
         });
       },
       {4, 3, 2, 1, 0x81, 0, 0, 0}},
      {"member in a declared member's tail",
       [](uint8_t fill) {
         return Written<Borrower>(fill, [](Borrower& b) {
           b.lending = Lending(1, 2);
           b.a = 3;
           b.b = 0x0504;
           b.z = 6;
           b.y = 7;
         });
       },
       {1, 0, 0, 0, 2, 3, 4, 5, 6, 0, 0, 0, 7, 0, 0, 0}},
      {"declared member with an operator&",
       [](uint8_t fill) {
         return Written<Entry>(fill, [](Entry& e) {
           e.kind = 0x81;
           e.id = Id(0x01020304);
         });
       },
       {0x81, 0, 0, 0, 4, 3, 2, 1}},
      {"empty member",
       [](uint8_t fill) { return Written<Marked>(fill, [](Marked& m) { m.n = 0x1122; }); },
       {0, 0, 0x22, 0x11}},
      {"declared union and tail padding",
       [](uint8_t fill) {
         return Written<Stamp>(fill, [](Stamp& s) {
           s.when.QuadPart = 0x0102030405060708;
           s.kind = 0x11;
         });
       },
       {8, 7, 6, 5, 4, 3, 2, 1, 0x11, 0, 0, 0}},
      {"unnamed bit-field",
       [](uint8_t fill) {
         return Written<Reserved>(fill, [](Reserved& r) {
           r.a = 1;
           r.b = 2;
         });
       },
       {1, 0, 0, 2}},
      {"padding beside an empty tag and a long array",
       [](uint8_t fill) {
         return Written<Packet>(fill, [](Packet& p) {
           p.kind = 0x81;
           p.length = 0x01020304;
           for (size_t i = 0; i < sizeof p.payload; ++i) p.payload[i] = static_cast<uint8_t>(i);
         });
       },
       [] {
         Bytes bytes = {0, 0x81, 0, 0, 4, 3, 2, 1};
         for (size_t i = 0; i < sizeof Packet::payload; ++i) {
           bytes.push_back(static_cast<uint8_t>(i));
         }
         return bytes;
       }()},
      {"packed at 2",
       [](uint8_t fill) {
         return Written<Pack2>(fill, [](Pack2& p) {
           p.a = 1;
           p.b = 0x05040302;
         });
       },
       {1, 0, 2, 3, 4, 5}},
      {"padded aggregate inside a packed one",
       [&](uint8_t fill) {
         return Written<Around>(fill, [&](Around& a) {
           a.k = 0x33;
           Sample s;
           Over<Sample>(s, fill, sample);
           a.s = s;
         });
       },
       Bytes{0x33} + sample_bytes},
      {"packed attribute",
       [](uint8_t fill) {
         return Written<Attr>(fill, [](Attr& a) {
           a.a = 1;
           a.b = 0x05040302;
         });
       },
       {1, 2, 3, 4, 5}},
      {"named bit-fields",
       [](uint8_t fill) {
         return Written<Flags>(fill, [](Flags& f) {
           f.low = 5;
           f.high = 0x11;
           f.sign = -2;
           f.last = 0x81;
         });
       },
       {0x25, 0x3A, 0x81, 0}},
      {"a default that is no constant beside an unnamed bit-field",
       [](uint8_t fill) {
         return Written<Frame>(fill, [](Frame& f) {
           f.a = 1;
           f.b = 2;
           f.c = 0x0403;
         });
       },
       {1, 0, 0, 0, 0, 2, 3, 4}},
      {"page-aligned",
       [](uint8_t fill) {
         return Written<Page>(fill, [](Page& p) {
           p.n = 0x04030201;
           p.kind = 5;
         });
       },
       [] {
         Bytes bytes(sizeof(Page), 0);
         for (uint8_t i = 0; i < 5; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
         return bytes;
       }()},
      {"array of a declared empty class beside a field",
       [](uint8_t fill) { return Written<Tags>(fill, [](Tags& t) { t.n = 0x1122; }); },
       {0, 0, 0x22, 0x11}},
      {"padded member whose sizes add up",
       [&](uint8_t fill) {
         return Written<Wrapped>(fill, [&](Wrapped& w) {
           sample(w.s);
           w.x = 0x1112131415161718;
         });
       },
       sample_bytes + Bytes{0x18, 0x17, 0x16, 0x15, 0x14, 0x13, 0x12, 0x11}},
      {"member whose tail nothing uses",
       [](uint8_t fill) {
         return Written<AfterTail>(fill, [](AfterTail& a) {
           a.lending = Lending(1, 2);
           a.y = 7;
         });
       },
       {1, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0}},
      {"std::array of padded aggregates",
       [&](uint8_t fill) {
         return Written<std::array<Sample, 2>>(fill, [&](std::array<Sample, 2>& a) {
           sample(a[0]);
           sample(a[1]);
         });
       },
       sample_bytes + sample_bytes},
      {"declared class lending its tail",
       [](uint8_t fill) {
         return Written<Lent>(fill, [](Lent& l) {
           l.a = 1;
           l.b = 2;
         });
       },
       {1, 0, 0, 0, 2, 0, 0, 0}},
      {"fixed array of it",
       [](uint8_t fill) {
         return Written<Lent[2]>(fill, [](Lent(&l)[2]) {
           l[0].a = l[1].a = 1;
           l[0].b = l[1].b = 2;
         });
       },
       {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}},
      {"std::array of it",
       [](uint8_t fill) {
         return Written<std::array<Lent, 2>>(fill, [](std::array<Lent, 2>& l) {
           l[0].a = l[1].a = 1;
           l[0].b = l[1].b = 2;
         });
       },
       {1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}},
      {"bit-field ending inside a byte, with defaults",
       [](uint8_t fill) {
         return Written<Split>(fill, [](Split& p) {
           p.a = 63;
           p.b = 127;
         });
       },
       {0xFF, 0x1F}},
      {"a declared class of the usual spelling as a field",
       [&](uint8_t fill) { return Written<Counted>(fill, counted); }, counted_bytes},
      {"the same, declared", [&](uint8_t fill) { return Written<CountedDeclared>(fill, counted); },
       counted_bytes},
      {"a class taking any value after other members",
       [](uint8_t fill) {
         return Written<Later>(fill, [](Later& l) {
           l.tag = 0x81;
           l.n = 0x0102;
           l.id = Handle(0x03040506);
         });
       },
       {0x81, 0, 2, 1, 6, 5, 4, 3}},
      {"nested",
       [&](uint8_t fill) {
         return Written<Nest>(fill, [&](Nest& n) {
           n.tag = 0x11;
           counted(n.counted);
         });
       },
       Bytes{0x11, 0, 0, 0} + counted_bytes},
      {"a std::array of no element",
       [](uint8_t fill) {
         return Written<std::array<uint32_t, 0>>(fill, [](std::array<uint32_t, 0>&) {});
       },
       {0}},
      {"the same as a field",
       [](uint8_t fill) { return Written<NoneAfter>(fill, [](NoneAfter& n) { n.a = 0x81; }); },
       {0x81, 0}},
      {"the same as a [[no_unique_address]] field",
       [](uint8_t fill) {
         return Written<NoneBetween>(fill, [](NoneBetween& n) {
           n.a = 0x81;
           n.b = 0x82;
         });
       },
       {0x81, 0, 0x82}},
      {"floats alone",
       [](uint8_t fill) {
         return Written<Point>(fill, [](Point& p) {
           p.x = 1.5f;
           p.y = -2.0f;
         });
       },
       {0, 0, 0xC0, 0x3F, 0, 0, 0, 0xC0}},
      {"packed",
       [](uint8_t fill) {
         return Written<PackedSample>(fill, [](PackedSample& s) {
           s.kind = 0x81;
           s.id = 0x0102030405060708;
         });
       },
       {0x81, 8, 7, 6, 5, 4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    for (const uint8_t fill : {0xA5, 0xFF, 0x00}) {
      EXPECT_EQ(c.write(fill), c.expected) << c.name << ", over 0x" << std::hex << int{fill};
    }
  }
}

// Every bit of a last bit-field that ends inside a byte is read back, walked, held one level
// down, or declared with the byte filled, and a default clears them all.
TEST(RawPadding, ABitFieldEndingInsideAByteIsReadAndDefaultedWhole) {
  const auto round_trip = [](auto value) {
    value.a = 63;
    value.b = 127;
    ZtBinaryArray bytes;
    ASSERT_EQ(WriteValue(&bytes, nullptr, value), Status(kStatusOk));
    bytes.SetCursor(0);
    decltype(value) back;
    ASSERT_EQ(ReadValue(&bytes, back), Status(kStatusOk));
    EXPECT_EQ(back.a, 63);
    EXPECT_EQ(back.b, 127);
  };
  round_trip(Split{});
  round_trip(SplitFlags{});

  HoldsSplitClose close;
  close.split.a = 63;
  close.split.b = 127;
  ZtBinaryArray bytes;
  ASSERT_EQ(WriteValue(&bytes, nullptr, close), Status(kStatusOk));
  bytes.SetCursor(0);
  HoldsSplitClose close_back;
  ASSERT_EQ(ReadValue(&bytes, close_back), Status(kStatusOk));
  EXPECT_EQ(close_back.split.a, 63);
  EXPECT_EQ(close_back.split.b, 127);

  TypeRegistry registry;
  registry.Register<HoldsSplit>();
  HoldsSplit holder;
  holder.split.a = 63;
  holder.split.b = 127;
  ASSERT_EQ(ReadValue(registry, nullptr, holder), Status(kStatusOk));
  EXPECT_EQ(holder.split.a, 0);
  EXPECT_EQ(holder.split.b, 0);
}

// A Carrier whose memory held `fill`, holding the same samples in every form.
void Build(Carrier* carrier, uint8_t fill) {
  const auto set = [](Sample& s) {
    s.kind = 0x81;
    s.id = 0x0102030405060708;
  };
  std::memset(static_cast<void*>(&carrier->none), fill, sizeof carrier->none);
  Over<Sample>(carrier->one, fill, set);
  for (Sample& s : carrier->pair) Over<Sample>(s, fill, set);
  ASSERT_EQ(carrier->array.Resize(2, carrier->array.Position(0)), Status(kStatusOk));
  for (int32_t i = 0; i < 2; ++i) Over<Sample>(carrier->array[i], fill, set);
  for (int i = 0; i < 2; ++i) {
    Sample* s = nullptr;
    ASSERT_EQ(carrier->list.AppendNew(&s), Status(kStatusOk));
    Over<Sample>(*s, fill, set);
  }
}

// Through the record's plan and member by member, the samples' padding goes out as zero
// wherever they lie, and the record reads back.
TEST(RawPadding, ARecordWritesTheSameBytesOfEqualSamplesInEveryForm) {
  TypeRegistry registry;
  registry.Register<Carrier>();
  Carrier clean;
  Carrier dirty;
  Build(&clean, 0x00);
  Build(&dirty, 0xA5);
  ZtBinaryArray b;
  for (const bool plans : {true, false}) {
    internal::SerializerAccess::UsePlans(plans);
    ZtBinaryArray a;
    b.Reset(false);
    ASSERT_EQ(registry.Serialize(clean, &a), Status(kStatusOk));
    ASSERT_EQ(registry.Serialize(dirty, &b), Status(kStatusOk));
    internal::SerializerAccess::UsePlans(true);
    EXPECT_EQ(Content(b), Content(a)) << "plans " << plans;
    for (const uint8_t byte : Content(b)) EXPECT_NE(byte, 0xA5) << "plans " << plans;
  }

  ZtBinaryArray value;
  ASSERT_EQ(WriteValue(registry, &value, nullptr, dirty.array), Status(kStatusOk));
  for (const uint8_t byte : Content(value)) EXPECT_NE(byte, 0xA5);
  value.Reset(false);
  ASSERT_EQ(WriteValue(registry, &value, nullptr, dirty.list), Status(kStatusOk));
  for (const uint8_t byte : Content(value)) EXPECT_NE(byte, 0xA5);

  b.SetCursor(0);
  Carrier back;
  ASSERT_EQ(registry.Deserialize(&back, &b), Status(kStatusOk));
  ASSERT_EQ(back.array.count(), 2);
  ASSERT_EQ(back.list.count(), 2u);
  for (const Sample* s : {&back.one, &back.pair[0], &back.pair[1], &back.array[0], &back.array[1],
                          back.list.GetAt(0), back.list.GetAt(1)}) {
    EXPECT_EQ(s->kind, 0x81);
    EXPECT_EQ(s->id, 0x0102030405060708u);
  }
}

}  // namespace
}  // namespace zt
