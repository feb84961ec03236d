// Which values travel as their bytes: a table of types the rule takes and refuses, checked while
// compiling, and a program's own pointer-free aggregate and declared class written and read as
// their bytes.
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <stack>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "support/bytes.h"
#include "support/wire_builder.h"
#include "zt/zt.h"

namespace raw_cases {

enum Plain : uint16_t { kOne = 1 };
enum class Scoped : uint8_t { kTwo = 2 };

struct Pair {
  uint32_t a;
  uint16_t b;
};
#pragma pack(push, 1)
struct Packed {
  uint8_t tag;
  Pair pair;
  char16_t name[3];
};
#pragma pack(pop)
struct Empty {};
struct Nested {
  Pair pairs[2];
  Packed packed;
  uint8_t flag;
  Scoped kind;
  double ratio;
  Plain plain;
};
struct Based : Pair {
  uint8_t extra;
};
struct TwoBases : Empty, Based {};
struct HoldsEmpty {
  Empty empty;
  uint32_t n;
  [[no_unique_address]] Empty none;
};
struct Bits {
  uint32_t low : 3;
  uint32_t high : 5;
  uint8_t on : 1;
  Scoped kind : 2;
  uint32_t : 0;
  uint8_t after;
};
struct Initialised {
  uint32_t n = 7;
  char16_t text[4] = u"abc";
};
struct Wide {
  uint8_t bytes[6448];
};
// The platform's unions are declared.
struct HoldsPlatform {
  zt::LARGE_INTEGER when;
  zt::SOCKADDR_INET address;
  zt::GUID id;
};
// A class whose fields the rule cannot see, declared below, and an aggregate holding it.
struct Declared {
  Declared() noexcept {}
  uint32_t v = 0;
};
struct HoldsDeclared {
  Declared items[2];
  uint8_t n;
};
union DeclaredUnion {
  uint32_t n;
  float f;
};

// Pointers, where or however held.
struct HoldsPointer {
  const char* p;
  uint32_t n;
};
struct HoldsFunction {
  void (*f)();
};
struct HoldsMemberPointer {
  uint32_t Pair::*m;
};
struct HoldsNull {
  std::nullptr_t n;
};
inline constexpr uint32_t kAnchor = 0;
struct HoldsReference {
  const uint32_t& r;
};
struct HoldsInitialisedReference {
  const uint32_t& r = kAnchor;
};
struct HoldsView {
  std::string_view text;
  uint32_t id;
};
struct HoldsSpan {
  std::span<const uint8_t> bytes;
};
struct PointerDeep {
  Pair pair;
  HoldsPointer inner[2];
};
struct PointerBase : HoldsPointer {
  uint32_t n;
};
struct PointerArray {
  uint32_t n;
  const char* names[2];
};
struct PointersInStdArray {
  std::array<const char*, 2> names;
};
struct HoldsReferenceWrapper {
  std::reference_wrapper<const int> r;
};
// Fields whose every byte a peer sends is not a value of theirs: a bool (a reader sets one
// standing alone to 0 or 1), an array of them, a bit of one, an enumeration whose underlying
// type is bool (read as a bool is) or is not fixed.
enum class Toggle : bool { kOff, kOn };
enum Unfixed { kFirst, kSecond };
struct HoldsBool {
  uint32_t n;
  bool on;
};
struct HoldsBools {
  bool flags[2];
};
struct HoldsBoolBit {
  uint32_t n : 7;
  bool on : 1;
};
struct HoldsToggle {
  uint8_t n;
  Toggle on;
};
struct HoldsToggles {
  Toggle toggles[2];
};
struct HoldsUnfixed {
  Unfixed kind;
};
// Classes a declaration cannot make travel as bytes: a polymorphic one (its table pointer), one
// that cannot be assigned (a reference or const field, which a read would set).
struct Polymorphic {
  virtual ~Polymorphic() = default;
  uint32_t n = 0;
};
struct HoldsReferenceMember {
  uint32_t& r;
};
// Aggregates with an assignment of their own: not carried undeclared, but their fields are
// looked at for a declaration.
struct AssignsRaw {
  AssignsRaw& operator=(const AssignsRaw&) noexcept { return *this; }
  uint32_t n;
};
struct AssignsPointer {
  AssignsPointer& operator=(const AssignsPointer&) noexcept { return *this; }
  const char* p;
};
struct HoldsText {
  zt::ZTUString text;
  uint32_t n;
};
// Unions, named or not, show only their first member to an initialisation: never seen through.
union Either {
  uint32_t n;
  const char* p;
};
struct HoldsUnion {
  DeclaredUnion plain;
  Either either;
};
struct AnonymousPointer {
  union {
    uint32_t n;
    const char* p;
  };
  uint32_t after;
};
// Classes whose fields the rule cannot see, undeclared.
class Private {
 public:
  uint32_t n() const { return n_; }

 private:
  uint32_t n_ = 0;
};
struct HoldsOptional {
  std::optional<uint32_t> n;
};
struct ConstField {
  const uint32_t n = 0;
};
// A class that can be assigned but not copied, on its own and as a field.
struct Token {
  Token() {}
  Token(const Token&) = delete;
  Token& operator=(const Token&) = default;
  uint32_t value;
};
struct HoldsToken {
  uint8_t count;
  Token token;
};
// Fields of classes whose constructor templates take a probe: one taking anything, which cannot
// be told from a base where it leads, and one taking only what converts to a plain aggregate,
// without a default constructor, which no count passes.
struct TakesAnything {
  TakesAnything() = default;
  template <class X>
  TakesAnything(X&&) noexcept {}
  void* p = nullptr;
};
struct HoldsTakesAnything {
  TakesAnything t;
};
struct TakesPairs {
  template <class X>
  requires std::is_convertible_v<X, Pair> TakesPairs(X&&)
  noexcept {}
  void* p = nullptr;
};
struct HoldsTakesPairs {
  uint32_t n;
  TakesPairs t = TakesPairs(Pair{});
};

// Fields whose default is no constant: the binding sees a pointer beside one, before it or after
// it; without one, the bits are counted while compiling all the same, the default never run.
uint32_t Seed() { return 7; }
struct SeededAfterPointer {
  const char* p;
  uint32_t n = Seed();
};
struct SeededBeforePointer {
  uint32_t n = Seed();
  const char* p;
};
struct Seeded {
  uint32_t id;
  uint32_t n = Seed();
};
// A long double, some of whose bytes are unused, and a field of one.
struct HoldsLongDouble {
  long double x;
};
// A class derived from Base with a constructor of its own, so that the rule cannot see its
// fields: only its base shows what it holds.
template <class Base>
struct Derived : Base {
  Derived() {}
};
// Classes with two bases: different ones, or one reached twice (Again beside Derived).
template <class First, class Second>
struct Both : First, Second {
  Both() {}
};
template <class Base>
struct Again : Base {};
// A holder behind a private base, which the rule leaves to the class.
class PrivateSpan : std::span<const uint8_t> {
 public:
  PrivateSpan() {}
};
// An iterator known by the standard's concept alone (it names neither a category nor a
// concept), a class the program says is a view, and a view base of a program's own.
class Cursor {
 public:
  using difference_type = std::ptrdiff_t;
  Cursor() {}
  const uint8_t& operator*() const { return *at_; }
  Cursor& operator++() {
    ++at_;
    return *this;
  }
  Cursor operator++(int) {
    Cursor was = *this;
    ++at_;
    return was;
  }

 private:
  const uint8_t* at_ = nullptr;
};
class Window {
 public:
  Window() {}
  const uint8_t* begin() const { return at_; }
  const uint8_t* end() const { return at_; }

 private:
  const uint8_t* at_ = nullptr;
};
struct Lens : std::ranges::view_base {};
// An iterator known by its concept alone.
struct ConceptIterator {
  using iterator_concept = std::forward_iterator_tag;
  ConceptIterator() {}
  const uint32_t* at = nullptr;
};
struct Referenced : zt::Referenceable {};
// The library's own shared pointer and hash map behind a private base: found all the same.
#pragma pack(push, 1)
struct PrivateShared : private zt::TPtr<Referenced> {
  uint32_t x = 0;
  PrivateShared() = default;
};
#pragma pack(pop)
struct MapNode : zt::list_node<MapNode, 0>, zt::HeapAllocated {};
using NodeMap = zt::ZtHashMap<MapNode, uint32_t, 64, 0, zt::linked_list<MapNode, 0>,
                              zt::ZtNodeOwnership::kOwnsNodes>;
class PrivateMap : NodeMap {};
// Fields of a class whose constructor template takes any value: after the first field, a
// member; first, refused, as it cannot be told from a base.
class Id {
 public:
  Id() = default;
  template <class U>
  constexpr Id(U u) : v_(static_cast<uint32_t>(u)) {}

 private:
  uint32_t v_ = 0;
};
struct IdAfter {
  uint32_t n;
  Id id;
};
struct IdFirst {
  Id id;
  uint32_t n;
};
// The most members a walk binds, beside an empty base too, and one more.
#define ZT_TEST_MEMBERS_10(p) uint8_t p##0, p##1, p##2, p##3, p##4, p##5, p##6, p##7, p##8, p##9
#define ZT_TEST_MEMBERS_100(p) \
  ZT_TEST_MEMBERS_10(p##0);    \
  ZT_TEST_MEMBERS_10(p##1);    \
  ZT_TEST_MEMBERS_10(p##2);    \
  ZT_TEST_MEMBERS_10(p##3);    \
  ZT_TEST_MEMBERS_10(p##4);    \
  ZT_TEST_MEMBERS_10(p##5);    \
  ZT_TEST_MEMBERS_10(p##6);    \
  ZT_TEST_MEMBERS_10(p##7);    \
  ZT_TEST_MEMBERS_10(p##8);    \
  ZT_TEST_MEMBERS_10(p##9)
struct Members300 {
  ZT_TEST_MEMBERS_100(a);
  ZT_TEST_MEMBERS_100(b);
  ZT_TEST_MEMBERS_100(c);
};
struct Members301 : Members300 {};
struct Members301Own {
  ZT_TEST_MEMBERS_100(a);
  ZT_TEST_MEMBERS_100(b);
  ZT_TEST_MEMBERS_100(c);
  uint8_t last;
};
struct EmptyBase {};
struct Members300AndABase : EmptyBase {
  ZT_TEST_MEMBERS_100(a);
  ZT_TEST_MEMBERS_100(b);
  ZT_TEST_MEMBERS_100(c);
};
// One more beside an empty base: more elements than the count goes to.
struct Members301AndABase : EmptyBase {
  ZT_TEST_MEMBERS_100(a);
  ZT_TEST_MEMBERS_100(b);
  ZT_TEST_MEMBERS_100(c);
  uint8_t last;
};
#undef ZT_TEST_MEMBERS_100
#undef ZT_TEST_MEMBERS_10
// After an empty base, a class taking any value cannot be told from a second base where it leads
// the members; after another member it is one.
struct AnyAfterBase : EmptyBase {
  Id id;
  uint32_t n;
};
struct AnyLaterAfterBase : EmptyBase {
  uint32_t n;
  Id id;
};
// An anonymous union after an empty base and a member: looked for past the base.
struct AnonymousAfterBase : EmptyBase {
  uint32_t n;
  union {
    uint32_t word;
    float ratio;
  };
};
// Bases whose constructor templates take what converts to a number: the standard's optional,
// refused for its flag, and an empty one of the program's, told from a member all the same.
struct OptionalBase : std::optional<int> {};
struct Convertible {
  Convertible() = default;
  template <class U>
  requires std::is_convertible_v<U, int>
  constexpr Convertible(U) noexcept {}
};
struct ConvertibleBase : Convertible {
  uint32_t x;
  uint8_t d;
};
// The same base beside a member whose constructor template is deleted.
class NoZero {
 public:
  constexpr NoZero() noexcept = default;
  template <class U>
  NoZero(U) = delete;

 private:
  int v_ = 0;
};
struct ConvertibleBaseBesideNoZero : Convertible {
  uint32_t x;
  NoZero z;
};
// A mutable member, which a compiler may not read while compiling.
struct Mutable {
  uint8_t d;
  mutable uint32_t x;
};
struct MutableWhole {
  uint32_t d;
  mutable uint32_t x;
};
// More elements of a class with a constructor of its own than a walk asks a compiler to make
// while compiling, beside an integer member.
class Cell {
 public:
  constexpr Cell() : v_(0) {}

 private:
  uint32_t v_;
};
struct Cells {
  uint8_t tag;
  Cell cells[1 << 17];
};
// An array of arrays beside an integer, whose bits are counted on a value made with the array's
// first element alone.
struct Grid {
  uint8_t cells[2][3];
  uint32_t count;
};
#ifdef __SIZEOF_INT128__
// A 128-bit bit-field, which is no integral type in a strict C++ mode.
struct Wide128 {
  __extension__ unsigned __int128 low : 100;
  uint32_t high : 20;
};
#endif

// A class whose default constructor has the usual spelling (neither defaulted nor noexcept),
// declared, and aggregates holding it that are declared: a pointer or a bool beside it cannot
// hide in the declaration, nor beside a class taking any value.
class Tally {
 public:
  constexpr Tally() : v_(0) {}

 private:
  uint32_t v_;
};
struct Tallied {
  uint32_t x;
  Tally tally;
};
struct PointerBesideTallied {
  HoldsPointer held;
  Tallied other;
};
struct PointerBesideId {
  HoldsPointer held;
  Id other;
};
struct BoolBesideTallied {
  HoldsBool held;
  Tallied other;
};
// A pointer past a field that takes no empty list (an array of a class with an explicit default
// constructor and a constructor taking any value), beside a field copied by a constructor of
// its own; arrays of a class holding a pointer beside a base with a field: none is bound.
class Loose {
 public:
  explicit Loose() = default;
  template <class U>
  constexpr Loose(U) {}

 private:
  uint32_t v_ = 0;
};
struct CopiesItself {
  CopiesItself() = default;
  CopiesItself(const CopiesItself&) {}
  CopiesItself& operator=(const CopiesItself&) = default;
  uint32_t v = 0;
};
struct PointerPastLoose {
  uint32_t n;
  Loose loose[1] = {Loose(0)};
  const char* p;
  CopiesItself copied;
};
struct PointersBesideABase : Pair {
  HoldsPointer held[2];
  uint32_t n = Seed();
};
// The same before a member that takes no empty list.
class Quiet {
 public:
  explicit Quiet() = default;

 private:
  uint8_t v_ = 0;
};
struct PointersBeforeQuiet : Pair {
  const char* names[2];
  Quiet quiet;
};
// An aggregate holding one with a bool field is told of the bool.
struct HoldsBoolHolder {
  HoldsBool in;
  uint32_t n;
};
// A std::array member of any length, and default member initialisers that loop while
// compiling.
struct One {
  uint8_t v = 1;
};
struct ManyOnes {
  uint32_t n;
  std::array<One, std::size_t{1} << 22> ones;
};
constexpr uint32_t Mix() {
  uint32_t v = 0;
  for (uint32_t i = 0; i < 100000; ++i) v ^= i * 2654435761u;
  return v;
}
struct MixedCell {
  uint32_t v = Mix();
};
struct Mixed {
  uint8_t tag;
  MixedCell cells[20];
};
// Classes that take no value at all (a deleted constructor template) and hold a pointer, beside
// a base with a field; a class with a constructor from a pointer, declared, in the same place.
struct PickyName {
  PickyName() = default;
  template <class U>
  PickyName(U) = delete;
  const char* text = nullptr;
};
struct PickyNameBesideBase : Pair {
  PickyName name;
};
struct GuardedName {
  GuardedName() = default;
  template <class U>
  requires(!std::is_same_v<U, GuardedName>) GuardedName(const U&)
  = delete;
  const char* text = nullptr;
};
struct GuardedNameBesideBase : Pair {
  GuardedName name;
};
class Label {
 public:
  Label() = default;
  Label(const char* text) : first_(text == nullptr ? 0 : text[0]) {}

 private:
  char first_ = 0;
};
struct LabelBesideBase : Pair {
  Label label;
};
// A class whose deleted constructor template refuses all but numbers, holding a pointer, beside a
// base with a field.
struct NumbersOnly {
  NumbersOnly() = default;
  template <class U>
  requires(!std::is_constructible_v<uint32_t, U>) NumbersOnly(U)
  = delete;
  const char* text = nullptr;
};
struct NumbersOnlyBesideBase : Pair {
  NumbersOnly only;
};
// A member that takes no empty list beside a class with a converting constructor, or with a
// constructor template taking what converts to a number; a std::array and an aggregate holding
// classes taking any value; a volatile member in a declared class held by an aggregate.
struct QuietBesideLabel {
  Quiet quiet;
  Label label;
};
struct Dial {
  Dial() = default;
  template <class U>
  requires std::is_convertible_v<U, int>
  constexpr Dial(U) noexcept {}
  const char* text = nullptr;
};
struct QuietBesideDial {
  Quiet quiet;
  Dial dial;
};
struct IdsInStdArray {
  uint8_t tag;
  std::array<Id, 2> ids;
};
struct LedByAny {
  IdFirst first;
  uint8_t tag;
};
struct SharedWord {
  volatile uint32_t word;
};
struct HoldsSharedWord {
  uint8_t tag;
  SharedWord shared;
};
// An empty base that takes no value: which element is the base cannot be told.
struct Picky {
  Picky() = default;
  template <class U>
  Picky(U) = delete;
};
struct PickyBased : Picky {
  uint32_t x;
};
// Member classes whose constructors take a type not complete here, or the aggregate holding
// them.
struct Settings;
class Level {
 public:
  Level() = default;
  Level(const Settings&);

 private:
  uint32_t v_ = 0;
};
struct Leveled {
  uint32_t x;
  Level level;
};
struct Node;
class Child {
 public:
  Child() = default;
  Child(const Node&);

 private:
  uint32_t v_ = 0;
};
struct Node {
  uint32_t id;
  Child child;
};
// An array of 2^31 elements, which g++ 12 takes for no array.
struct HugeArrayHolder {
  uint32_t n;
  uint8_t bytes[std::size_t{1} << 31];
};
// Declared classes with an explicit default constructor, one and two aggregates down, in a fixed
// array, a std::array and a nested aggregate, padded or not: each aggregate is looked at on its
// own, so that both compilers refuse them alike (g++ 12 misses the constructor two down).
struct K7 {
  int v;
  explicit K7() = default;
};
struct L1 {
  K7 x;
};
struct L2 {
  int a;
  L1 l;
};
struct Ha {
  int a;
  L1 l[2];
};
struct Hs {
  int a;
  std::array<L1, 2> l;
};
struct H3 {
  L2 l;
  char c;
};
struct Hp {
  char c;
  L1 l[2];
};
// An empty base whose constexpr constructor loops: never run while compiling, so the aggregate
// is masked at run time under both compilers.
template <unsigned kSpins>
struct Spinning {
  constexpr Spinning() {
    unsigned spun = 0;
    for (unsigned i = 0; i < kSpins; ++i) spun += i;
    static_cast<void>(spun);
  }
};
struct OnTag : Spinning<100000> {
  uint32_t n;
};
// A padded aggregate that lends no tail, read as it is copied, and one that lends its tail (its
// default member initialisers), read by the bits its members hold; in arrays, both copied.
struct Gapped {
  uint8_t a;
  uint64_t b;
};
struct Lending {
  uint64_t b = 0;
  uint8_t a = 0;
};
// A standard container behind a private base of a class of its own.
class Hidden : std::vector<uint32_t> {
 public:
  Hidden() {}
};

}  // namespace raw_cases

template <>
inline constexpr bool std::ranges::enable_view<raw_cases::Window> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::Declared> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::DeclaredUnion> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::Id> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::Convertible> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::Cell> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::NoZero> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::Tally> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::Tallied> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::Loose> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::Quiet> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::Label> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::SharedWord> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::Level> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::Child> = true;
template <>
inline constexpr bool zt::kTravelsRaw<raw_cases::K7> = true;

namespace zt {
namespace {

using internal::DeclarableRaw;
using internal::RawValue;
using namespace raw_cases;

// Numbers, enumerations and fixed arrays of them.
static_assert(RawValue<int> && RawValue<bool> && RawValue<char16_t> && RawValue<double>);
static_assert(RawValue<Plain> && RawValue<Scoped> && RawValue<const uint32_t> && RawValue<Toggle>);
static_assert(RawValue<char16_t[4]> && RawValue<uint8_t[2][3]> && RawValue<Scoped[2]>);
// Aggregates whose fields travel as their bytes, at any depth: nested and packed aggregates,
// arrays of them, empty structs, initialised fields.
static_assert(RawValue<Pair> && RawValue<Packed> && RawValue<Nested> && RawValue<Nested[2]>);
static_assert(RawValue<Empty> && RawValue<HoldsEmpty> && RawValue<Initialised> &&
              RawValue<std::array<uint16_t, 3>>);
static_assert(RawValue<FILETIME> && RawValue<TIME_ZONE_INFORMATION> && RawValue<HoldsPlatform>);
// A large array is one member, whatever its length; bit-fields are members, an unnamed one's
// bits padding.
static_assert(RawValue<Wide> && RawValue<Bits>);
// Declared classes.
static_assert(RawValue<Declared> && RawValue<DeclaredUnion>);
// Aggregates of such fields whose members no binding names (fields in a base, two bases) never
// travel as their bytes, declared or not.
using internal::RawReason;
template <class T>
constexpr RawReason kWhy = internal::kRawDescription<T>.reason;
static_assert(kWhy<Based> == RawReason::kFieldsInBase &&
              kWhy<TwoBases> == RawReason::kSeveralBases);
// A field whose class takes any value is a member after the first; first, it cannot be told
// from a base: refused, declared or not. At most 300 members are bound, beside an empty base
// too.
static_assert(RawValue<IdAfter> && kWhy<IdFirst> == RawReason::kLeadingAnyTaker);
static_assert(RawValue<Members300> && RawValue<Members300AndABase> &&
              kWhy<Members301Own> == RawReason::kTooManyFields &&
              kWhy<Members301AndABase> == RawReason::kTooManyFields &&
              kWhy<Members301> == RawReason::kFieldsInBase);
// A base whose constructor template takes only what converts to a number is told from a member
// all the same: an empty one is walked past; a std::optional base is one holding a flag. A base
// that takes no value at all (a deleted constructor template) cannot be told from a member:
// refused, declared or not.
static_assert(kWhy<OptionalBase> == RawReason::kHoldsFlag && RawValue<ConvertibleBase> &&
              RawValue<ConvertibleBaseBesideNoZero> &&
              kWhy<PickyBased> == RawReason::kLeadingAnyTaker);
// Nothing of the program's runs while compiling, so that both compilers decide alike whatever
// it costs: members of classes with constructors of their own, whose bits are then found at run
// time, beside integers (the aggregate is taken to have padding), a mutable member, arrays and
// std::arrays of any length, a default member initialiser that loops.
static_assert(RawValue<HoldsDeclared> && RawValue<Mutable> && RawValue<Cells> &&
              RawValue<ManyOnes> && RawValue<Mixed> && RawValue<Grid>);
static_assert(internal::kRawDescription<HoldsDeclared>.bytes == internal::RawBytes::kMembers);
// A mutable integer member: taken to have padding, though it has none, by each compiler alike.
static_assert(internal::kRawDescription<MutableWhole>.bytes == internal::RawBytes::kMembers);
// A member class whose constructor takes a type not complete where it is looked at, or the
// aggregate itself.
static_assert(RawValue<Leveled> && RawValue<Node>);
// A class taking any value after an empty base, leading the members or not; an aggregate
// holding a bool in a field; an array of 2^31 elements or more, which g++ takes for no array.
static_assert(kWhy<AnyAfterBase> == RawReason::kLeadingAnyTaker && RawValue<AnyLaterAfterBase>);
static_assert(kWhy<HoldsBoolHolder> == RawReason::kBoolField);
static_assert(kWhy<HugeArrayHolder> == RawReason::kHugeArray &&
              kWhy<uint8_t[std::size_t{1} << 31]> == RawReason::kHugeArray);
// A std::array of volatile values is refused as a volatile member is; of no element, its one
// byte holds nothing.
static_assert(kWhy<std::array<volatile uint32_t, 2>> == RawReason::kVolatileField);
static_assert(internal::kRawDescription<std::array<uint32_t, 0>>.data_size == 0 &&
              internal::kRawDescription<std::array<uint32_t, 0>>.bytes ==
                  internal::RawBytes::kData);
#ifdef __SIZEOF_INT128__
static_assert(RawValue<Wide128> &&
              internal::kRawDescription<Wide128>.bytes == internal::RawBytes::kMembers);
#endif
// The others give the reason of the field that keeps them: a bool, a pointer, a union or a class
// the library cannot see, anonymous or undeclared.
static_assert(kWhy<HoldsBool> == RawReason::kBoolField &&
              kWhy<PointerDeep> == RawReason::kPointer && kWhy<Either> == RawReason::kUndeclared &&
              kWhy<HoldsUnion> == RawReason::kFieldUndeclared &&
              kWhy<AnonymousPointer> == RawReason::kFieldUndeclared &&
              kWhy<AnonymousAfterBase> == RawReason::kFieldUndeclared);
// A reference member, which takes no empty list, is refused as a member that cannot be
// assigned is, and so is a class that synchronises threads whether or not it can be assigned.
static_assert(kWhy<HoldsReference> == RawReason::kUnassignable &&
              kWhy<std::condition_variable> == RawReason::kSync &&
              kWhy<std::condition_variable_any> == RawReason::kSync);

// Each aggregate is decided at its own level: one holding a declared class whose default
// constructor is explicit takes no empty list, and neither do the aggregates that hold it, in
// an array, a std::array or another aggregate; none is declarable.
static_assert(RawValue<K7> && kWhy<L1> == RawReason::kNoEmptyList &&
              kWhy<L2> == RawReason::kNoEmptyList && kWhy<Ha> == RawReason::kNoEmptyList &&
              kWhy<Hs> == RawReason::kNoEmptyList && kWhy<H3> == RawReason::kNoEmptyList &&
              kWhy<Hp> == RawReason::kNoEmptyList && !DeclarableRaw<L1>);
// The bits of integer members are counted on values given to each member, so that no default
// member initialiser runs (it need be no constant) and nothing of an empty base's (it may loop):
// an aggregate with such a base is masked at run time.
static_assert(internal::kRawDescription<Seeded>.bytes == internal::RawBytes::kAll &&
              internal::kRawDescription<OnTag>.bytes == internal::RawBytes::kMembers);
// A padded aggregate is read as it is copied unless it lends its tail; an array of either is
// copied whole, its elements' tails its own. A value lends a tail only where its data end before
// its size.
static_assert(internal::kRawDescription<Gapped>.read == internal::RawRead::kCopy &&
              internal::kRawDescription<Gapped[2]>.read == internal::RawRead::kCopy &&
              internal::kRawDescription<Lending>.read == internal::RawRead::kByMask &&
              internal::kRawDescription<Lending[2]>.read == internal::RawRead::kCopy);
static_assert(!internal::kRawDescription<uint32_t>.lends_tail() &&
              !internal::kRawDescription<Gapped>.lends_tail() &&
              internal::kRawDescription<Lending>.lends_tail());
// One read by mask is still set by its bytes, by a read and a default alike: an assignment of
// its own would give a default its initialisers, not zeros, and could not reach it where it lies
// unaligned in a byte-packed record.
static_assert(internal::kRawDescription<Lending>.set_as_bytes());

// Pointers of every kind, references and null pointers, on their own or as fields.
static_assert(!RawValue<int*> && !RawValue<const char*> && !RawValue<const char* [2]>);
static_assert(!RawValue<void (*)()> && !RawValue<uint32_t Pair::*> && !RawValue<std::nullptr_t>);
static_assert(!RawValue<const int&> && !RawValue<HoldsReference> && !RawValue<HoldsNull>);
static_assert(!RawValue<HoldsInitialisedReference>);
static_assert(!RawValue<HoldsPointer> && !RawValue<HoldsFunction> && !RawValue<HoldsMemberPointer>);
static_assert(!RawValue<PointerDeep> && !RawValue<PointerBase> && !RawValue<PointerArray>);
static_assert(!RawValue<PointersInStdArray> && !RawValue<HoldsReferenceWrapper>);
// The standard views, and fields of them.
static_assert(!RawValue<std::string_view> && !RawValue<std::u16string_view> &&
              !RawValue<HoldsView>);
static_assert(!RawValue<std::span<const uint8_t>> && !RawValue<std::span<int, 2>>);
static_assert(!RawValue<HoldsSpan>);
// The library's own classes that hold pointers.
static_assert(!RawValue<Text> && !RawValue<Block> && !RawValue<ZtStructInfo>);
static_assert(!RawValue<internal::ReachedRecordInfo> && !RawValue<ZtArrayPosition> &&
              !RawValue<platform::Heap>);
static_assert(!RawValue<ZtMemberInfo>);
static_assert(!RawValue<ZtListIterator<void*>> && !RawValue<TZtSIDList::const_iterator>);
// Bools among fields, enumerations whose underlying type is not fixed.
static_assert(!RawValue<HoldsBool> && !RawValue<HoldsBools> && !RawValue<HoldsBoolBit>);
static_assert(!RawValue<HoldsToggle> && !RawValue<HoldsToggles>);
static_assert(!RawValue<Unfixed> && !RawValue<HoldsUnfixed> && !RawValue<Unfixed[2]>);
// Unions and classes whose fields the rule cannot see, undeclared, and aggregates of them.
static_assert(!RawValue<Either> && !RawValue<HoldsUnion> && !RawValue<AnonymousPointer>);
static_assert(!RawValue<Private> && !RawValue<HoldsOptional> && !RawValue<ConstField>);
// Fields of classes whose constructors take the probes.
static_assert(!RawValue<HoldsTakesAnything> && !RawValue<HoldsTakesPairs>);
// Pointers beside a field whose default may throw; without one, such fields travel.
static_assert(!RawValue<SeededAfterPointer> && !RawValue<SeededBeforePointer> && RawValue<Seeded>);
// A long double, on its own, in an array or as a field.
static_assert(!RawValue<long double> && !RawValue<long double[2]> && !RawValue<HoldsLongDouble>);

// A class known to hold pointers cannot be declared: the views, iterators, the library's own
// classes that hold pointers, an aggregate whose fields show one, a polymorphic class, one that
// cannot be assigned; nor can anything but a class or a union.
static_assert(!DeclarableRaw<std::string_view> && !DeclarableRaw<std::span<int>>);
static_assert(!DeclarableRaw<ZTUString> && !DeclarableRaw<ZtBinaryArray> &&
              !DeclarableRaw<ZtArray<uint32_t>> && !DeclarableRaw<ZtListZtNew<Pair>> &&
              !DeclarableRaw<TPtr<Referenceable>> && !DeclarableRaw<ZtSecretString>);
static_assert(!DeclarableRaw<std::vector<int>::iterator> && !DeclarableRaw<int*> &&
              !DeclarableRaw<uint32_t>);
static_assert(!DeclarableRaw<Polymorphic> && !DeclarableRaw<HoldsReferenceMember> &&
              !DeclarableRaw<ConstField> && !DeclarableRaw<Token>);
static_assert(kWhy<Token> == RawReason::kUnassignable &&
              kWhy<HoldsToken> == RawReason::kUnassignable);
static_assert(!DeclarableRaw<ZtListIterator<void*>> && !DeclarableRaw<TZtSIDList::const_iterator>);
// Nor can the library's SIDs, containers and shared pointers, the standard owners, views and
// wrappers of a pointer, or a class derived from any of them.
static_assert(!DeclarableRaw<TZtSID> && !DeclarableRaw<Derived<TZtSID>>);
static_assert(!DeclarableRaw<TZtSIDList> && !DeclarableRaw<Derived<TZtSIDList>>);
static_assert(!DeclarableRaw<TPtr<Referenced>> && !DeclarableRaw<Derived<TPtr<Referenced>>>);
static_assert(!DeclarableRaw<CTPtr<Referenced>> && !DeclarableRaw<Derived<CTPtr<Referenced>>>);
static_assert(!DeclarableRaw<NodeMap> && !DeclarableRaw<Derived<NodeMap>>);
static_assert(!DeclarableRaw<Derived<ZTUString>> && !DeclarableRaw<Derived<ZtBinaryArray>> &&
              !DeclarableRaw<Derived<ZtArray<uint32_t>>> &&
              !DeclarableRaw<Derived<ZtListZtNew<Pair>>>);
static_assert(!DeclarableRaw<Derived<std::string_view>> &&
              !DeclarableRaw<Derived<Derived<std::u16string_view>>> &&
              !DeclarableRaw<Derived<std::span<const uint8_t>>> &&
              !DeclarableRaw<Derived<std::initializer_list<int>>>);
static_assert(!DeclarableRaw<std::string> && !DeclarableRaw<Derived<std::u16string>> &&
              !DeclarableRaw<Derived<std::vector<int>>> &&
              !DeclarableRaw<Derived<std::stack<int>>>);
static_assert(!DeclarableRaw<Derived<std::vector<int>::iterator>> &&
              !DeclarableRaw<ConceptIterator>);
static_assert(!DeclarableRaw<Derived<std::unique_ptr<int>>> &&
              !DeclarableRaw<Derived<std::shared_ptr<int>>> &&
              !DeclarableRaw<Derived<std::weak_ptr<int>>>);
static_assert(!DeclarableRaw<Derived<std::function<void()>>> && !DeclarableRaw<Derived<std::any>> &&
              !DeclarableRaw<Derived<std::reference_wrapper<const int>>>);
// Nor a class with several of them among its public bases, different or alike, which no one
// conversion finds; behind a private base, a holder is the class's own affair.
static_assert(!DeclarableRaw<Both<std::string, std::vector<int>>> &&
              !DeclarableRaw<Both<std::shared_ptr<int>, std::shared_ptr<long>>> &&
              !DeclarableRaw<Both<std::function<void()>, std::function<int()>>>);
static_assert(!DeclarableRaw<Both<std::span<int>, std::span<const uint8_t>>> &&
              !DeclarableRaw<Both<std::string_view, std::u16string_view>> &&
              !DeclarableRaw<Both<TPtr<Referenced>, TPtr<Referenceable>>>);
static_assert(!DeclarableRaw<Both<Derived<std::span<int>>, Again<std::span<int>>>> &&
              !DeclarableRaw<Both<Derived<TPtr<Referenced>>, Again<CTPtr<Referenced>>>> &&
              !DeclarableRaw<Both<std::vector<int>::iterator, std::string::iterator>>);
static_assert(DeclarableRaw<PrivateSpan> && !DeclarableRaw<Hidden>);
static_assert(!DeclarableRaw<PrivateShared> && !DeclarableRaw<PrivateMap>);
// Nor what the standard's concepts call an iterator or a view, or a class with a view base
// reached twice.
static_assert(!DeclarableRaw<Cursor> && !DeclarableRaw<Window> &&
              !DeclarableRaw<Both<Derived<Lens>, Again<Lens>>>);
// Nor an iterator that names neither a category nor a concept, or a class derived from one.
static_assert(!DeclarableRaw<std::counted_iterator<int*>> &&
              !DeclarableRaw<Derived<std::counted_iterator<int*>>> &&
              !DeclarableRaw<Derived<std::common_iterator<int*, std::unreachable_sentinel_t>>>);
#if !defined(__clang__)
// Nor a range view, one derived from a view, or from two (clang++ cannot build the views).
static_assert(!DeclarableRaw<std::ranges::subrange<int*>> &&
              !DeclarableRaw<Derived<std::ranges::subrange<int*>>> &&
              !DeclarableRaw<Derived<std::ranges::ref_view<std::vector<int>>>>);
static_assert(
    !DeclarableRaw<Derived<std::ranges::take_view<std::ranges::ref_view<std::vector<int>>>>> &&
    !DeclarableRaw<Derived<std::ranges::iota_view<int*, int*>>> &&
    !DeclarableRaw<Both<std::ranges::subrange<int*>, std::ranges::iota_view<int*, int*>>>);
#endif
// A standard wrapper of a pointer, or of a class that never travels as its bytes, cannot be
// declared either, derived or not; one of values that hold none can.
static_assert(!DeclarableRaw<std::optional<const char*>> &&
              !DeclarableRaw<Derived<std::optional<HoldsPointer>>>);
static_assert(!DeclarableRaw<Derived<std::pair<uint32_t, std::string>>> &&
              !DeclarableRaw<Derived<std::tuple<uint32_t, std::string_view>>> &&
              !DeclarableRaw<Derived<std::variant<uint32_t, std::string_view>>> &&
              !DeclarableRaw<Derived<std::array<const char*, 2>>>);
static_assert(DeclarableRaw<std::pair<uint32_t, Pair>> &&
              DeclarableRaw<Derived<std::array<uint16_t, 2>>> && DeclarableRaw<Derived<Pair>>);
// Nor can a standard class whose flag or index a peer's bytes would set to no value of it: an
// optional's, a variant's, a bool's in a pair or a tuple; each is refused with its own reason,
// and so is an aggregate that holds one. A pointer held beside the flag is the graver reason.
static_assert(!DeclarableRaw<std::optional<uint32_t>> &&
              !DeclarableRaw<Derived<std::variant<uint32_t, float>>> &&
              !DeclarableRaw<std::pair<uint8_t, bool>> &&
              !DeclarableRaw<Derived<std::tuple<uint32_t, bool>>> && !DeclarableRaw<HoldsOptional>);
static_assert(kWhy<std::optional<uint32_t>> == RawReason::kHoldsFlag &&
              kWhy<std::pair<uint8_t, bool>> == RawReason::kHoldsFlag &&
              kWhy<std::pair<const char*, bool>> == RawReason::kPointer &&
              kWhy<std::optional<const char*>> == RawReason::kPointer &&
              kWhy<HoldsOptional> == RawReason::kHoldsFlag);
// Its element is what is looked at, in an array of arrays too; one reached twice is looked at,
// and several different ones, whose arguments cannot be told, are refused.
static_assert(!DeclarableRaw<Derived<std::array<std::string_view[2], 1>>> &&
              DeclarableRaw<Derived<std::array<uint16_t[2], 1>>>);
static_assert(!DeclarableRaw<
                  Both<Derived<std::pair<int, std::string>>, Again<std::pair<int, std::string>>>> &&
              DeclarableRaw<Both<Derived<std::pair<int, int>>, Again<std::pair<int, int>>>>);
static_assert(!DeclarableRaw<Both<std::pair<int, int>, std::pair<long, long>>>);
// Nor an aggregate with an assignment of its own whose fields show a pointer, or a class holding
// one; with plain fields it may be (and must be, to travel as its bytes).
static_assert(!DeclarableRaw<AssignsPointer> && !DeclarableRaw<HoldsText>);
static_assert(DeclarableRaw<AssignsRaw> && !RawValue<AssignsRaw>);
static_assert(!DeclarableRaw<Text> && !DeclarableRaw<ZtStructInfo> &&
              !DeclarableRaw<platform::Heap>);
static_assert(!DeclarableRaw<ZtMemberInfo> && !DeclarableRaw<HoldsPointer>);
static_assert(!DeclarableRaw<HoldsView> && !DeclarableRaw<AnonymousPointer>);
// Nor one with a pointer or a bool beside a class whose constructor is of the usual spelling, or
// beside a class taking any value; nor one whose members no binding names, whatever its fields:
// past a member taking no empty list, beside a base, led by a class taking any value.
static_assert(DeclarableRaw<Tallied> && !DeclarableRaw<PointerBesideTallied> &&
              !DeclarableRaw<PointerBesideId> && !DeclarableRaw<BoolBesideTallied>);
static_assert(!DeclarableRaw<PointerPastLoose> && !DeclarableRaw<PointersBesideABase> &&
              !DeclarableRaw<PointersBeforeQuiet> && !DeclarableRaw<IdFirst>);
static_assert(!DeclarableRaw<PickyNameBesideBase> && !DeclarableRaw<GuardedNameBesideBase> &&
              !DeclarableRaw<NumbersOnlyBesideBase> && !DeclarableRaw<LabelBesideBase>);
static_assert(kWhy<QuietBesideLabel> == RawReason::kNoEmptyList &&
              kWhy<QuietBesideDial> == RawReason::kNoEmptyList &&
              !DeclarableRaw<QuietBesideLabel> && !DeclarableRaw<QuietBesideDial>);
// Classes taking any value in a std::array are walked; an aggregate led by one keeps the
// aggregate holding it for its reason; a declared class's volatile member is the declaration's
// affair.
static_assert(RawValue<IdsInStdArray> && kWhy<LedByAny> == RawReason::kLeadingAnyTaker &&
              RawValue<HoldsSharedWord>);
// One whose fields it cannot see can: a union, a class with a constructor or private fields.
// So can an aggregate seen to hold no pointer (it needs none).
static_assert(DeclarableRaw<Either> && DeclarableRaw<Private>);
static_assert(DeclarableRaw<Declared> && DeclarableRaw<Pair>);

using test::Bytes;
using test::Content;
using test::operator+;

// A program's own types: a pointer-free aggregate with a nested aggregate and an array field,
// and a class with private fields that declares itself; a record holds one of each.
struct Sample {
  uint16_t id;
  uint8_t level;
  uint8_t unit;
};
struct Reading {
  Sample samples[2];
  uint32_t when;
};
// An aggregate whose default member initialisers let it lend its tail: its data ends before its
// size.
struct Tagged {
  uint32_t id = 0;
  uint8_t kind = 0;
};
static_assert(internal::kRawDescription<Tagged>.lends_tail());
class Counter {
 public:
  Counter() = default;
  explicit Counter(uint32_t n) : n_(n) {}
  uint32_t n() const { return n_; }

 private:
  uint32_t n_ = 0;
};
// A byte-packed declared class with a copy and an assignment of its own, read through them.
#pragma pack(push, 1)
class Pin {
 public:
  Pin() = default;
  explicit Pin(uint16_t digits) : digits_(digits) {}
  Pin(const Pin& other) : digits_(other.digits_) {}
  Pin& operator=(const Pin& other) {
    digits_ = other.digits_;
    return *this;
  }
  uint16_t digits() const { return digits_; }

 private:
  uint16_t digits_ = 0;
};
// One whose assignment keeps its mark: a list reading over such elements renews them.
class Kept {
 public:
  Kept() = default;
  Kept(const Kept&) = default;
  Kept& operator=(const Kept& other) {
    digits = other.digits;
    return *this;
  }
  uint16_t digits = 0;
  uint8_t mark = 0;
};
#pragma pack(pop)
struct Log {
  Reading reading{};
  Counter counter;
};

}  // namespace
}  // namespace zt

template <>
inline constexpr bool zt::kTravelsRaw<zt::Counter> = true;
template <>
inline constexpr bool zt::kTravelsRaw<zt::Pin> = true;
template <>
inline constexpr bool zt::kTravelsRaw<zt::Kept> = true;

namespace zt {
ZT_RECORD_TYPE_NAMED(Log, "Log");
}  // namespace zt

ZT_DESCRIBE(zt::Log) {
  ZT_MEMBER(reading, "Reading");
  ZT_MEMBER(counter, "Counter");
}

namespace zt {
namespace {

const Reading kReading{{{0x0102, 3, 4}, {0x0506, 7, 8}}, 0x0A0B0C0D};
const Bytes kReadingBytes = {0x02, 0x01, 3, 4, 0x06, 0x05, 7, 8, 0x0D, 0x0C, 0x0B, 0x0A};

bool SameReading(const Reading& a, const Reading& b) {
  for (int i = 0; i < 2; ++i) {
    if (a.samples[i].id != b.samples[i].id || a.samples[i].level != b.samples[i].level ||
        a.samples[i].unit != b.samples[i].unit) {
      return false;
    }
  }
  return a.when == b.when;
}

TEST(RawValues, APlainAggregateAndADeclaredClassTravelAsTheirBytesOnTheirOwn) {
  ZtBinaryArray out;
  ASSERT_EQ(WriteValue(&out, nullptr, kReading), Status(kStatusOk));
  ASSERT_EQ(WriteValue(&out, nullptr, Counter(0x11223344)), Status(kStatusOk));
  EXPECT_EQ(Content(out), kReadingBytes + test::U32(0x11223344));

  out.SetCursor(0);
  Reading reading{};
  Counter counter;
  ASSERT_EQ(ReadValue(&out, reading), Status(kStatusOk));
  ASSERT_EQ(ReadValue(&out, counter), Status(kStatusOk));
  EXPECT_TRUE(SameReading(reading, kReading));
  EXPECT_EQ(counter.n(), 0x11223344u);
  EXPECT_EQ(out.cursor(), out.size());
}

TEST(RawValues, APlainAggregateAndADeclaredClassTravelAsTheirBytesAsMembers) {
  TypeRegistry registry;
  registry.Register<Log>();
  Log log;
  log.reading = kReading;
  log.counter = Counter(0x11223344);
  ZtBinaryArray out;
  ASSERT_EQ(registry.Serialize(log, &out), Status(kStatusOk));
  const Bytes expected = test::TopLevel(
      "Log", test::Struct({test::Member("reading", "Reading", kReadingBytes),
                           test::Member("counter", "Counter", test::U32(0x11223344))}));
  EXPECT_EQ(Content(out), expected);

  out.SetCursor(0);
  Log back;
  ASSERT_EQ(registry.Deserialize(&back, &out), Status(kStatusOk));
  EXPECT_TRUE(SameReading(back.reading, kReading));
  EXPECT_EQ(back.counter.n(), 0x11223344u);
}

// A value goes after the buffer's content wherever its cursor stands, as a record does: a
// cursor set back to the start neither overwrites what is there nor leaves zeros after it.
TEST(RawValues, AValueGoesAfterTheContentWhereverTheCursorStands) {
  ZtBinaryArray out;
  ASSERT_EQ(WriteValue(&out, nullptr, uint32_t{0x11111111}), Status(kStatusOk));
  out.SetCursor(0);
  ASSERT_EQ(WriteValue(&out, nullptr, uint32_t{0x22222222}), Status(kStatusOk));
  EXPECT_EQ(Content(out), test::U32(0x11111111) + test::U32(0x22222222));
  EXPECT_EQ(out.cursor(), out.size());
}

// A peer's byte other than 0 or 1 reads as true, as a bool standing alone does, in a fixed
// array of bools too: a bool holding it would be no value of its type.
TEST(RawValues, EveryBoolOfAFixedArrayReadsAsZeroOrOne) {
  const Bytes peer = {0, 1, 2, 0xFF};
  ZtBinaryArray in;
  ASSERT_EQ(in.AssignBytes(peer.data(), static_cast<uint32_t>(peer.size())), Status(kStatusOk));
  bool flags[4] = {true, false, false, false};
  ASSERT_EQ(ReadValue(&in, flags), Status(kStatusOk));
  unsigned char held[sizeof flags];
  std::memcpy(held, flags, sizeof flags);
  EXPECT_EQ(Bytes(held, held + sizeof held), (Bytes{0, 1, 1, 1}));
  EXPECT_EQ(in.cursor(), 4u);

  std::array<bool, 4> listed = {true, false, false, false};
  in.SetCursor(0);
  ASSERT_EQ(ReadValue(&in, listed), Status(kStatusOk));
  std::memcpy(held, listed.data(), sizeof held);
  EXPECT_EQ(Bytes(held, held + sizeof held), (Bytes{0, 1, 1, 1}));
}

// An enumeration whose underlying type is bool holds only 0 and 1, as a bool does: a peer's
// other bytes read as 1 on every road (a member, a fixed array, a container's element, a value
// on its own).
enum class Flag : bool { kOff, kOn };
struct FlagRecord {
  Flag one = Flag::kOff;
  Flag many[3] = {};
  ZtArray<Flag> listed;
};

// The bytes that `n` flags hold.
Bytes Held(const Flag* flags, size_t n) {
  Bytes held(n);
  std::memcpy(held.data(), flags, n);
  return held;
}

TEST(RawValues, AnEnumerationOverBoolReadsEveryByteAsZeroOrOne) {
  TypeRegistry registry;
  registry.Register<FlagRecord>("FlagRecord", [](RecordBuilder<FlagRecord>& b) {
    b.Member(&FlagRecord::one, "one", "Flag");
    b.Member(&FlagRecord::many, "many", "Flag");
    b.Member(&FlagRecord::listed, "listed", "ZtArray<Flag>");
  });
  const Bytes peer = test::TopLevel(
      "FlagRecord",
      test::Struct(
          {test::Member("one", "Flag", {2}), test::Member("many", "Flag", {0, 2, 0xFF}),
           test::Member("listed", "ZtArray<Flag>", test::Words({3, 0, 0}) + Bytes{0x80, 0, 1})}));
  ZtBinaryArray in;
  ASSERT_EQ(in.AssignBytes(peer.data(), static_cast<uint32_t>(peer.size())), Status(kStatusOk));
  FlagRecord back;
  ASSERT_EQ(registry.DeserializeByName(&back, &in, "FlagRecord"), Status(kStatusOk));
  EXPECT_EQ(Held(&back.one, 1), Bytes{1});
  EXPECT_EQ(Held(back.many, 3), (Bytes{0, 1, 1}));
  ASSERT_EQ(back.listed.count(), 3);
  EXPECT_EQ(Held(back.listed.Data(), 3), (Bytes{1, 0, 1}));

  // Each value on its own, written holding kOn in every element, its elements' bytes (the
  // last of its encoding) then set to a peer's.
  const auto read_back = [](const auto& written, const Bytes& elements, auto& value) {
    ZtBinaryArray out;
    EXPECT_EQ(WriteValue(&out, nullptr, written), Status(kStatusOk));
    Bytes bytes = Content(out);
    std::copy(elements.begin(), elements.end(), bytes.end() - elements.size());
    ZtBinaryArray in;
    EXPECT_EQ(in.AssignBytes(bytes.data(), static_cast<uint32_t>(bytes.size())), Status(kStatusOk));
    EXPECT_EQ(ReadValue(&in, value), Status(kStatusOk));
  };
  Flag one = Flag::kOff;
  read_back(Flag::kOn, {2}, one);
  EXPECT_EQ(Held(&one, 1), Bytes{1});
  const Flag on[3] = {Flag::kOn, Flag::kOn, Flag::kOn};
  Flag many[3] = {};
  read_back(on, {0, 2, 0xFF}, many);
  EXPECT_EQ(Held(many, 3), (Bytes{0, 1, 1}));
  ZtArray<Flag> array;
  ZtListZtNew<Flag> list;
  const Flag kOn = Flag::kOn;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(array.Append(Flag::kOn), Status(kStatusOk));
    ASSERT_EQ(list.AppendCopy(&kOn), Status(kStatusOk));
  }
  ZtArray<Flag> array_back;
  read_back(array, {2, 0, 0x40}, array_back);
  ASSERT_EQ(array_back.count(), 3);
  EXPECT_EQ(Held(array_back.Data(), 3), (Bytes{1, 0, 1}));
  ZtListZtNew<Flag> list_back;
  read_back(list, {0x10, 0, 3}, list_back);
  Bytes listed;
  for (const Flag* f : list_back) listed = listed + Held(f, 1);
  EXPECT_EQ(listed, (Bytes{1, 0, 1}));
}

// A fixed array of a class read through its own assignment is read element by element, an
// array of arrays too; as a std::array, through the std::array's.
TEST(RawValues, AnArrayOfAClassReadThroughItsAssignmentIsReadElementByElement) {
  const Pin written[2][2] = {{Pin(0x0102), Pin(0x0304)}, {Pin(0x0506), Pin(0x0708)}};
  ZtBinaryArray bytes;
  ASSERT_EQ(WriteValue(&bytes, nullptr, written), Status(kStatusOk));
  EXPECT_EQ(Content(bytes), (Bytes{2, 1, 4, 3, 6, 5, 8, 7}));

  bytes.SetCursor(0);
  Pin grid[2][2];
  ASSERT_EQ(ReadValue(&bytes, grid), Status(kStatusOk));
  EXPECT_EQ(grid[0][0].digits(), 0x0102);
  EXPECT_EQ(grid[0][1].digits(), 0x0304);
  EXPECT_EQ(grid[1][0].digits(), 0x0506);
  EXPECT_EQ(grid[1][1].digits(), 0x0708);

  bytes.SetCursor(0);
  Pin row[2];
  ASSERT_EQ(ReadValue(&bytes, row), Status(kStatusOk));
  EXPECT_EQ(row[0].digits(), 0x0102);
  EXPECT_EQ(row[1].digits(), 0x0304);
  std::array<Pin, 2> listed;
  ASSERT_EQ(ReadValue(&bytes, listed), Status(kStatusOk));
  EXPECT_EQ(listed[0].digits(), 0x0506);
  EXPECT_EQ(listed[1].digits(), 0x0708);
}

// A list read over elements of a class whose own assignment keeps part of what it holds leaves
// each as a new one that read the same bytes.
TEST(RawValues, AListReadOverAClassWhoseAssignmentKeepsStateRenewsItsElements) {
  ZtListZtNew<Kept> sent;
  for (const uint16_t digits : {0x0102, 0x0304}) {
    Kept e;
    e.digits = digits;
    ASSERT_EQ(sent.AppendCopy(&e), Status(kStatusOk));
  }
  ZtBinaryArray bytes;
  ASSERT_EQ(WriteValue(&bytes, nullptr, sent), Status(kStatusOk));
  ZtListZtNew<Kept> over;
  for (int i = 0; i < 2; ++i) {
    Kept* e = nullptr;
    ASSERT_EQ(over.AppendNew(&e), Status(kStatusOk));
    e->mark = 9;
  }
  bytes.SetCursor(0);
  ASSERT_EQ(ReadValue(&bytes, over), Status(kStatusOk));
  ASSERT_EQ(over.count(), 2u);
  EXPECT_EQ(over.GetAt(0)->digits, 0x0102);
  EXPECT_EQ(over.GetAt(1)->digits, 0x0304);
  for (const Kept* e : over) EXPECT_EQ(e->mark, 0);
}

// A raw value read from one byte fewer than it has is refused, the value and the cursor as they
// were, whatever the kind of its bytes.
template <class T>
void ExpectShortReadRefused(const char* name) {
  const Bytes peer(sizeof(T) - 1, 0x5A);
  ZtBinaryArray in;
  ASSERT_EQ(in.AssignBytes(peer.data(), static_cast<uint32_t>(peer.size())), Status(kStatusOk));
  T value{};
  Bytes before(sizeof(T));
  std::memcpy(before.data(), static_cast<const void*>(&value), sizeof(T));
  EXPECT_EQ(ReadValue(&in, value), Status(kStatusBadData)) << name;
  Bytes after(sizeof(T));
  std::memcpy(after.data(), static_cast<const void*>(&value), sizeof(T));
  EXPECT_EQ(after, before) << name;
  EXPECT_EQ(in.cursor(), 0u) << name;
}
TEST(RawValues, AValueReadFromOneByteTooFewIsRefused) {
  ExpectShortReadRefused<uint16_t>("a number");
  ExpectShortReadRefused<uint64_t>("a wide number");
  ExpectShortReadRefused<bool[4]>("flags");
  ExpectShortReadRefused<Sample>("an aggregate");
  ExpectShortReadRefused<Reading>("an aggregate holding an array");
  ExpectShortReadRefused<Tagged>("an aggregate whose tail another object may hold");
  ExpectShortReadRefused<Counter>("a declared class");
  ExpectShortReadRefused<Pin[2]>("an array of a class read through its assignment");
  ExpectShortReadRefused<std::array<uint32_t, 3>>("a std::array");
  ExpectShortReadRefused<raw_cases::Seeded>("an aggregate with a default that is no constant");
}

}  // namespace
}  // namespace zt
