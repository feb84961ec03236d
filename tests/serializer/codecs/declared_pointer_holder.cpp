// Classes known to hold pointers declared to travel as their bytes: a standard view, the
// library's own classes that hold pointers, an aggregate of a program's own whose fields show
// one, and classes derived from ones known to hold pointers (the standard views, owners and
// wrappers of a pointer, the library's buffers, SIDs, containers, nodes and shared pointers),
// which the rule cannot see into. No declaration compiles, and the compiler says why, once for
// each, also where another refusal applies (a polymorphic class, one that cannot be assigned).
// Not part of the test program: the declared_pointer_holder_message test compiles it and reads
// what the compiler says.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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
