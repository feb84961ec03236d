// Classes known to hold pointers declared to travel as their bytes: a standard view, the
// library's own classes that hold pointers, an aggregate of a program's own whose fields show
// one, and classes derived from ones known to hold pointers (the standard views, owners and
// wrappers of a pointer, the library's buffers, SIDs, containers, nodes and shared pointers),
// which the rule cannot see into; classes with several of them among their bases, alike or not
// (which no one conversion finds); iterators and range views the standard's concepts know, and
// classes derived from them; a std::optional, a std::variant and a pair of a bool, whose flag or
// index a peer's bytes would set to no value of it. No declaration compiles, and the compiler says
// why, once for each, also where another refusal applies (a polymorphic class, one that cannot be
// assigned). clang++ cannot build the standard's range views: they are declared under g++ alone.
// Not part of the test program: the declared_pointer_holder_message test compiles it and reads
// what the compiler says.
#include <any>
#include <array>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "zt/zt.h"

namespace own {
struct Pointed {
  const char* p = nullptr;
  uint32_t n = 0;
};

struct Shared : zt::Referenceable {};
struct Node : zt::list_node<Node, 0>, zt::HeapAllocated {};
using NodeMap =
    zt::ZtHashMap<Node, uint32_t, 64, 0, zt::linked_list<Node, 0>, zt::ZtNodeOwnership::kOwnsNodes>;

// Each derived class has a constructor, so that the rule cannot see its fields.
struct Name : std::string_view {
  Name() {}
};
struct DeeperName : Name {
  DeeperName() {}
};
struct Bytes : std::span<const uint8_t> {
  Bytes() {}
};
struct Handle : zt::TPtr<Shared> {
  Handle() {}
};
struct OtherHandle : zt::CTPtr<Shared> {
  OtherHandle() {}
};
struct Map : NodeMap {
  Map() {}
};
struct Buffer : zt::ZtBinaryArray {
  Buffer() {}
};
struct Numbers : zt::ZtListZtNew<uint32_t> {
  Numbers() {}
};
struct Nodes : zt::linked_list<Node, 0> {
  Nodes() {}
};
struct Sid : zt::TZtSID {
  Sid() {}
};
struct Sids : zt::TZtSIDList {
  Sids() {}
};
struct Label : std::string {
  Label() {}
};
struct Items : std::vector<uint32_t> {
  Items() {}
};
struct Owner : std::unique_ptr<uint32_t> {
  Owner() {}
};
struct Callback : std::function<void()> {
  Callback() {}
};
struct Anything : std::any {
  Anything() {}
};
struct MaybeText : std::optional<const char*> {
  MaybeText() {}
};
struct Named : std::pair<uint32_t, Label> {
  Named() {}
};
// A std::array of fixed arrays of views: its element's element holds the pointers.
struct ViewArrays : std::array<std::string_view[2], 1> {
  ViewArrays() {}
};

// Several holders among the bases: two of a kind, different or alike (a diamond), or of two.
struct TextAndItems : std::string, std::vector<int> {
  TextAndItems() = default;
};
struct TwoOwners : std::shared_ptr<uint32_t>, std::shared_ptr<uint16_t> {
  TwoOwners() {}
};
struct TwoCallbacks : std::function<void()>, std::function<int()> {
  TwoCallbacks() {}
};
struct TwoSpans : std::span<const uint8_t>, std::span<const char16_t> {
  TwoSpans() {}
};
struct TwoNames : std::string_view, std::u16string_view {
  TwoNames() {}
};
struct LeftBytes : std::span<const uint8_t> {};
struct RightBytes : std::span<const uint8_t> {};
struct BytesDiamond : LeftBytes, RightBytes {
  BytesDiamond() {}
};
struct TwoHandles : zt::TPtr<Shared>, zt::TPtr<zt::Referenceable> {
  TwoHandles() {}
};
// The library's own shared pointer and hash map behind a private base.
#pragma pack(push, 1)
struct Sneaky : private zt::TPtr<Shared> {
  uint32_t x = 0;
  Sneaky() = default;
};
#pragma pack(pop)
class HiddenMap : NodeMap {};
// A pointer holder beside a field that no probe can look at (a constructor that may throw, one
// taking any value, deleted), and one among more fields than are counted with empty lists.
class Opaque {
 public:
  Opaque() {}
  template <class U>
  Opaque(U) = delete;

 private:
  int v_ = 0;
};
struct BesideOpaque {
  std::string_view name;
  Opaque opaque;
};
#define OWN_FIELDS_10(p) int p##0, p##1, p##2, p##3, p##4, p##5, p##6, p##7, p##8, p##9
// Seventy fields: more than are counted with empty lists.
#define OWN_FIELDS_70 \
  OWN_FIELDS_10(a);   \
  OWN_FIELDS_10(b);   \
  OWN_FIELDS_10(c);   \
  OWN_FIELDS_10(d);   \
  OWN_FIELDS_10(e);   \
  OWN_FIELDS_10(f);   \
  OWN_FIELDS_10(g)
struct ManyAndAView {
  OWN_FIELDS_70;
  std::string_view text;
};

// An id made from a number or from text, by constructor templates whose constraints ask how the
// value converts: it holds a pointer, beside fields in a base and among more fields than are
// counted with empty lists.
struct IdBase {
  uint32_t q = 0;
};
struct Id {
  Id() = default;
  template <class U>
  requires std::convertible_to<U, uint32_t> Id(U) {}
  template <class S>
  requires std::convertible_to<const S&, std::string_view> Id(const S&) {}
  const char* text = nullptr;
};
struct IdAfterBase : IdBase {
  Id id;
};
struct ManyAndAnId {
  OWN_FIELDS_70;
  Id id;
};
#undef OWN_FIELDS_70
#undef OWN_FIELDS_10

// A flag or an index that a peer's bytes would set to no value of it.
struct Flagged : std::pair<uint8_t, bool> {
  Flagged() {}
};

// Iterators that name neither a category nor a concept, and classes derived from them.
using Counted = std::counted_iterator<const uint8_t*>;
using Common = std::common_iterator<const uint8_t*, std::unreachable_sentinel_t>;
struct Counting : Counted {
  Counting() {}
};
struct Commoning : Common {
  Commoning() {}
};
struct TwoCounted : Counted, std::counted_iterator<const char*> {
  TwoCounted() {}
};

#if !defined(__clang__)
// Range views, classes derived from them, and one derived from two.
inline std::vector<int> numbers;
using Sub = std::ranges::subrange<int*>;
using Ref = std::ranges::ref_view<std::vector<int>>;
using Take = std::ranges::take_view<Ref>;
using Iota = std::ranges::iota_view<int*, int*>;
struct SubBased : Sub {
  SubBased() {}
};
struct RefBased : Ref {
  RefBased() : Ref(numbers) {}
};
struct TakeBased : Take {
  TakeBased() : Take(Ref(numbers), 1) {}
};
struct IotaBased : Iota {
  IotaBased() {}
};
struct TwoViews : Sub, Iota {
  TwoViews() {}
};
#endif
}  // namespace own

template <>
inline constexpr bool zt::kTravelsRaw<std::string_view> = true;
template <>
inline constexpr bool zt::kTravelsRaw<zt::Text> = true;
template <>
inline constexpr bool zt::kTravelsRaw<zt::platform::Heap> = true;
template <>
inline constexpr bool zt::kTravelsRaw<zt::ZtMemberInfo> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Pointed> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Name> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::DeeperName> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Bytes> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Handle> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::OtherHandle> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Map> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Sneaky> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::HiddenMap> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Opaque> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::BesideOpaque> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::ManyAndAView> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::IdAfterBase> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::ManyAndAnId> = true;
template <>
inline constexpr bool zt::kTravelsRaw<std::optional<uint32_t>> = true;
template <>
inline constexpr bool zt::kTravelsRaw<std::variant<uint32_t, float>> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Flagged> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Buffer> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Numbers> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Nodes> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Node> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Sid> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Sids> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Label> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Items> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Owner> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Callback> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Anything> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::MaybeText> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Named> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::ViewArrays> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::TextAndItems> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::TwoOwners> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::TwoCallbacks> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::TwoSpans> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::TwoNames> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::BytesDiamond> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::TwoHandles> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Counted> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Common> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Counting> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Commoning> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::TwoCounted> = true;
#if !defined(__clang__)
template <>
inline constexpr bool zt::kTravelsRaw<own::Sub> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Ref> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Take> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::Iota> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::SubBased> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::RefBased> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::TakeBased> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::IotaBased> = true;
template <>
inline constexpr bool zt::kTravelsRaw<own::TwoViews> = true;
#endif
