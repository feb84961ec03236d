// The record declaration form: members in order with their declared type and default.
//
//   ZT_DESCRIBE(TZtAccessSubjPref) {
//     ZT_MEMBER(type, "BYTE");
//     ZT_MEMBER(priority, "BYTE", 4);
//     ZT_MEMBER(size, "BYTE");
//   }
//
// A member's default is, unless stated: zero bytes for trivially copyable types (scalars,
// plain blocks and structs), the empty text for strings, and for other classes a
// value-constructed object assigned through its own assignment. Stated defaults: a number,
// zt::Fill{byte}, zt::Text{u"..."} (wide character arrays and strings), zt::Block{bytes} (the
// member's size of them), or a function `void(Record&)` that sets the member itself.
// A string holding a secret is a ZtSecretString, declared with ZT_MEMBER like any string; a
// fixed field holding one (a password, a PIN, a key, a password hash) is declared with
// ZT_SECRET_FIELD(m, type_name). Either is known to the registry as secret.
//
// A fixed array is declared with its element's text and travels as one entry of all its
// elements: `char16_t compName[65]` is ZT_MEMBER(compName, "WCHAR"). A member of a type that
// is not registered travels as its raw bytes, which it may only when it holds no pointer
// (zt/serializer/codecs/raw_value.h: numbers, aggregates of them, classes declared with
// kTravelsRaw). Records without members: ZT_MEMBERLESS_RECORD; one member list under several
// names: ZT_SHARED_MEMBERS (end of this file).
#pragma once

#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>

#include "zt/core/secret_string.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/codecs/all_codecs.h"
#include "zt/serializer/members/select.h"
#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/run_time_name_hash.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

struct Fill {
  uint8_t byte;
};
struct Text {
  const char16_t* text;
};
struct Block {
  const void* bytes;
};

namespace internal::record_decl {  // for record declarations only

// The offset of a data member, read from its member pointer. Data member pointers of the
// Itanium C++ ABI (gcc and clang on Linux) hold the member's offset.
template <class T, class M>
int32_t OffsetOf(M T::*member) {
  static_assert(sizeof(member) == sizeof(std::ptrdiff_t));
  return static_cast<int32_t>(std::bit_cast<std::ptrdiff_t>(member));
}

template <class Derived, class Base>
int32_t BaseOffset() {
  // Any suitably aligned address will do: the conversion is arithmetic only.
  const auto probe = static_cast<std::uintptr_t>(alignof(Derived)) * 64;
  const auto* derived = reinterpret_cast<const Derived*>(probe);
  const auto* base = static_cast<const Base*>(derived);
  return static_cast<int32_t>(reinterpret_cast<std::uintptr_t>(base) - probe);
}

// A default set as bytes reaches no further than the member's data (CopyHeld): past them, a
// [[no_unique_address]] member may lend its tail to another.
template <class M>
void SetZero(void* record, const ZtMemberInfo& m, const TZtSetDefMember&) {
  FillHeld<M>(m.In<M>(record), 0);
}
template <class M>
void SetFill(void* record, const ZtMemberInfo& m, const TZtSetDefMember& def) {
  FillHeld<M>(m.In<M>(record), static_cast<unsigned char>(def.constant()));
}
template <class M>
void SetConstant(void* record, const ZtMemberInfo& m, const TZtSetDefMember& def) {
  const M value = static_cast<M>(def.constant());
  std::memcpy(static_cast<void*>(m.In<M>(record)), &value, sizeof(M));  // may lie unaligned
}
template <class M>
void SetBlock(void* record, const ZtMemberInfo& m, const TZtSetDefMember& def) {
  CopyHeld<M>(m.In<M>(record), def.data());
}
// A wide-character array: the text, then zeros (written as bytes: the array may lie at an
// odd offset of a byte-packed record).
template <class M>
void SetWideText(void* record, const ZtMemberInfo& m, const TZtSetDefMember& def) {
  static_assert(sizeof(std::remove_extent_t<M>) == 2);
  char16_t value[std::extent_v<M>] = {};
  const auto* src = static_cast<const char16_t*>(def.data());
  for (size_t i = 0; i < std::extent_v<M> && src[i] != 0; ++i) value[i] = src[i];
  std::memcpy(static_cast<void*>(m.In<M>(record)), value, sizeof(M));
}
template <class M>
void SetValueConstructed(void* record, const ZtMemberInfo& m, const TZtSetDefMember&) {
  if constexpr (std::is_array_v<M>) {
    for (auto& element : *m.In<M>(record)) element = std::remove_extent_t<M>{};
  } else if constexpr (SetAsBytes<M>()) {
    const M value{};
    CopyHeld<M>(m.In<M>(record), &value);  // may lie unaligned
  } else {
    // A list viewing elements forgets them, none released, as a read into it does.
    if constexpr (requires(M & list) { list.EndView(); }) m.In<M>(record)->EndView();
    *m.In<M>(record) = M{};
  }
}
template <class M>
void SetStringText(void* record, const ZtMemberInfo& m, const TZtSetDefMember& def) {
  m.In<M>(record)->Assign(static_cast<const char16_t*>(def.data())).Ignore();
}
template <class R>
void CallRecordSetter(void* record, const ZtMemberInfo&, const TZtSetDefMember& def) {
  reinterpret_cast<void (*)(R&)>(const_cast<void*>(def.data()))(*static_cast<R*>(record));
}

// A record's copy through its own copy constructor and assignment, whichever the compiler
// declared (an implicit assignment beside a user-declared copy constructor included).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-copy"
template <class R>
void CopyConstruct(void* storage, const void* from) {
  ::new (storage) R(*static_cast<const R*>(from));
}
template <class R>
void CopyAssign(void* record, const void* from) {
  static_cast<void>(*static_cast<R*>(record) = *static_cast<const R*>(from));
}
#pragma GCC diagnostic pop

// The element type of a pointer list of registered records.
template <class M>
struct RecordListElement {};
template <RegisteredRecord E>
struct RecordListElement<ZtListZtNew<E>> {
  using type = E;
};

// The default of a member that states none.
template <class M>
constexpr TZtSetDefMember DefaultSetter() {
  if constexpr (!RegisteredRecord<M> && SetAsBytes<M>()) {
    return TZtSetDefMember(&SetZero<M>);
  } else if constexpr (IsWideString<M>) {
    return TZtSetDefMember(&SetStringText<M>, 0, u"");
  } else {
    return TZtSetDefMember(&SetValueConstructed<M>);
  }
}

template <class R, class M, class D>
constexpr TZtSetDefMember StatedSetter(D d) {
  if constexpr (std::is_same_v<D, Fill>) {
    static_assert(TakesAnyBytes<M>(),
                  "zt::Fill sets a member's bytes, which only a member copied byte for byte takes: "
                  "not a bool or an enumeration over bool (nor an array of them), whose bytes "
                  "hold 0 or 1, nor a class read through its own assignment");
    return TZtSetDefMember(&SetFill<M>, d.byte);
  } else if constexpr (std::is_same_v<D, Block>) {
    static_assert(TakesAnyBytes<M>(),
                  "zt::Block sets a member's bytes, which only a member copied byte for byte "
                  "takes: not a bool or an enumeration over bool (nor an array of them), whose "
                  "bytes hold 0 or 1, nor a class read through its own assignment");
    return TZtSetDefMember(&SetBlock<M>, 0, d.bytes);
  } else if constexpr (std::is_same_v<D, Text>) {
    if constexpr (IsWideString<M>) {
      return TZtSetDefMember(&SetStringText<M>, 0, d.text);
    } else {
      return TZtSetDefMember(&SetWideText<M>, 0, d.text);
    }
  } else if constexpr (std::is_convertible_v<D, void (*)(R&)>) {
    return TZtSetDefMember(&CallRecordSetter<R>, 0,
                           reinterpret_cast<const void*>(static_cast<void (*)(R&)>(d)));
  } else {
    static_assert(std::is_arithmetic_v<D> || std::is_enum_v<D>, "unknown kind of default");
    static_assert(std::is_arithmetic_v<M> || std::is_enum_v<M>, "a number defaults a scalar");
    return TZtSetDefMember(&SetConstant<M>, static_cast<uint64_t>(d));
  }
}

template <class M>
inline constexpr bool kIsPointerList = false;
template <class T>
inline constexpr bool kIsPointerList<ZtListZtNew<T>> = true;

// Whether a read of a member of type M leaves it as it leaves a new member that read the
// same bytes (see ZtMemberInfo::read_replaces). A nested record is read member by member
// where it lies: its own type decides the rest once registered. A fixed array of records
// takes its default before its entry is read, so it is such a member where that default is.
// A raw member whose tail may hold another member (RawDescription::lends_tail) is read no
// further than its data: what lies in its tail is not its read's to replace.
template <class M>
constexpr bool MemberReadReplaces() {
  if constexpr (std::is_array_v<M>) {
    using E = std::remove_extent_t<M>;
    if constexpr (RegisteredRecord<E>) return std::is_trivially_copy_assignable_v<E>;
    return RawMemberSize<M>() != 0;
  } else if constexpr (RegisteredRecord<M>) {
    return true;
  } else if constexpr (kRawDescription<M>.raw() && kRawDescription<M>.lends_tail()) {
    return false;
  } else {
    return RawMemberSize<M>() != 0 || kValueReadReplaces<M>;
  }
}

// Whether the default a member of type M takes where the stream lacks it, unless one is
// stated, leaves it as it leaves a new member (see ZtMemberInfo::default_replaces): as its
// read does, but that a nested record takes it by assignment, where only a type assigned
// byte for byte is sure to be replaced whole, and that a pointer list's default, an
// assignment too, keeps its tag and grow step.
template <class M>
constexpr bool MemberDefaultReplaces() {
  if constexpr (RegisteredRecord<M>) {
    return std::is_trivially_copy_assignable_v<M>;
  } else if constexpr (kIsPointerList<M>) {
    return false;
  } else {
    return MemberReadReplaces<M>();
  }
}

// The same for a stated default `D`: a function given the whole record may leave anything.
template <class R, class M, class D>
constexpr bool StatedDefaultReplaces() {
  if constexpr (std::is_convertible_v<D, void (*)(R&)>) {
    return false;
  } else {
    return MemberDefaultReplaces<M>();
  }
}

// Whether `ops` write and read a member of type M in a plain member entry, its value codec's
// encoding inside.
template <class M>
constexpr bool InPlainEntry(const MemberOps* ops) {
  return ops->write == &WriteMemberEntry<M> && ops->read == &ReadMemberEntry<M>;
}

// The declaration of a member of type M of record R; with a stated default `def`.
template <class R, class M, class... D>
constexpr ZtMemberDecl Declared(const char* name, uint32_t name_hash, const char* type_name,
                                uint32_t type_hash, D... def) {
  static_assert(sizeof...(D) <= 1);
  uint32_t element_hash = 0;
  const ZtRecordListOps* list_ops = nullptr;
  if constexpr (requires { typename RecordListElement<M>::type; }) {
    using E = typename RecordListElement<M>::type;
    element_hash = NameHash(RecordTraits<E>::kName);
    list_ops = &kRecordListOps<E>;
  }
  uint32_t nested_hash = 0;
  uint32_t nested_count = 0;
  if constexpr (RegisteredRecord<M>) {
    nested_hash = NameHash(RecordTraits<M>::kName);
  } else if constexpr (std::is_array_v<M> && RegisteredRecord<std::remove_extent_t<M>>) {
    nested_hash = NameHash(RecordTraits<std::remove_extent_t<M>>::kName);
    nested_count = static_cast<uint32_t>(std::extent_v<M>);
  }
  // A container that its value codec writes in a plain member entry.
  const MemberOps* const ops = SelectMemberOps<M>(type_name);
  const ZtContainerOps* container_ops = nullptr;
  if constexpr (PlannedContainer<M>) {
    if (InPlainEntry<M>(ops)) container_ops = &ContainerOpsOf<M>::kOps;
  }
  // A byte array in a plain member entry.
  bool is_bytes = false;
  if constexpr (std::is_same_v<M, ZtBinaryArray>) is_bytes = InPlainEntry<M>(ops);
  TZtSetDefMember setter;
  bool default_replaces;
  if constexpr (sizeof...(D) == 0) {
    setter = DefaultSetter<M>();
    default_replaces = MemberDefaultReplaces<M>();
  } else {
    setter = StatedSetter<R, M>(def...);
    default_replaces = (StatedDefaultReplaces<R, M, D>() && ...);
  }
  // A fixed array of records takes its default before its entry is read.
  const bool read_replaces = MemberReadReplaces<M>() && (nested_count == 0 || default_replaces);
  return ZtMemberDecl{static_cast<int32_t>(sizeof(M)),
                      name,
                      name_hash,
                      type_name,
                      type_hash,
                      ops,
                      setter,
                      PlannedRawSize<M>(),
                      IsWideString<M>,
                      element_hash,
                      list_ops,
                      std::is_same_v<M, ZtSecretString>,
                      nested_hash,
                      nested_count,
                      container_ops,
                      is_bytes,
                      read_replaces,
                      default_replaces};
}
// The same with the names hashed here (while compiling, in the declaration macros).
template <class R, class M, class... D>
constexpr ZtMemberDecl Declared(const char* name, const char* type_name, D... def) {
  return Declared<R, M>(name, NameHash(name), type_name, NameHash(type_name), def...);
}

// A fixed field holding a secret: declared as any member of its type, and marked secret. The
// record wipes it in its destructor; strings holding secrets are ZtSecretString instead.
template <class R, class M>
constexpr ZtMemberDecl SecretField(const char* name, const char* type_name) {
  static_assert(RawValue<M> && !RegisteredRecord<M>, "a secret field is a fixed block of bytes");
  ZtMemberDecl decl = Declared<R, M>(name, type_name);
  decl.is_secret = true;
  return decl;
}

// The record type of the members added by hand to a type added by hand: it has none.
struct ByHand {};

}  // namespace internal::record_decl

// Collects one record type's members and bases during start-up. A registry makes one for
// each pass over a type's description (TypeRegistry::Register: one counts, one builds) and
// hands it to the description, which may use it only while it runs: it cannot be copied, and
// it is gone once the type is registered.
template <class T>
class RecordBuilder {
 public:
  using Record = T;

  RecordBuilder(const RecordBuilder&) = delete;
  RecordBuilder& operator=(const RecordBuilder&) = delete;

  // A member, declared here rather than by ZT_MEMBER: a data member of T or of a base of T,
  // its declared type spelling, and a default as ZT_MEMBER takes one.
  template <class M, class C, class... D>
  RecordBuilder& Member(M C::*member, const char* name, const char* type_name, D... def) {
    return Add(member, internal::record_decl::Declared<T, M>(name, NameHash(name), type_name,
                                                             NameHash(type_name), def...));
  }

  // A base part. B must be registered first, under its name and from B itself: otherwise
  // the part is a placeholder (null) for B, and every write and read of T gives
  // kStatusBadData until AddBaseStruct fills it with a description built from B.
  template <RegisteredRecord B>
  RecordBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "B is a base class of T");
    assert(!internal::SerializerAccess::Sealed(type_));
    if (counting_) {
      ++bases_;
    } else {
      internal::SerializerAccess::AddBase(
          type_,
          ZtStructInfo{internal::record_decl::BaseOffset<T, B>(),
                       type_.registry().template FindTypeOf<B>(), &internal::kRecordTypeTag<B>});
    }
    return *this;
  }

 private:
  friend class TypeRegistry;
  friend class internal::SerializerAccess;  // the declaration macros add members through it

  // Whether the builder only counts what a description declares, so that the type's tables
  // can be made their exact size at once, or builds them.
  enum class Pass : bool { kCount, kBuild };

  // A builder of the description `type`, which the registry links once it is built.
  RecordBuilder(ZtStructRegBase& type, Pass pass) : type_(type), counting_(pass == Pass::kCount) {}

  // A member whose declaration was made for M, the type of `member`, which lies in T.
  template <class M, class C>
  RecordBuilder& Add(M C::*member, const internal::ZtMemberDecl& decl) {
    assert(!internal::SerializerAccess::Sealed(type_));
    if (counting_) {
      ++members_;
    } else {
      const int32_t offset = internal::record_decl::OffsetOf<T, M>(member);
      assert(offset >= 0 && sizeof(M) <= sizeof(T) &&
             static_cast<size_t>(offset) <= sizeof(T) - sizeof(M));
      internal::SerializerAccess::AddDeclared(type_, offset, decl);
    }
    return *this;
  }
  void ReserveCounted() { internal::SerializerAccess::ReserveParts(type_, members_, bases_); }

  ZtStructRegBase& type_;
  const bool counting_;
  size_t members_ = 0;
  size_t bases_ = 0;
};

template <RegisteredRecord T>
ZtStructRegBase& TypeRegistry::Register() {
  static constexpr uint32_t kHash = NameHash(RecordTraits<T>::kName);
  return Register<T>(RecordTraits<T>::kName, kHash,
                     [](RecordBuilder<T>& b) { RecordTraits<T>::Describe(b); });
}

template <class T, class Describe>
ZtStructRegBase& TypeRegistry::Register(const char* name, Describe&& describe) {
  return Register<T>(name, internal::NameHashAtRunTime(name), describe);
}

template <class T>
void ZtStructRegBase::BuiltFrom() {
  cxx_type_ = &internal::kRecordTypeTag<T>;
  record_size_ = sizeof(T);
  record_align_ = alignof(T);
  if constexpr (std::is_polymorphic_v<T>) {
    is_exactly_ = [](const void* p) { return typeid(*static_cast<const T*>(p)) == typeid(T); };
  }
  if constexpr (std::is_default_constructible_v<T> && std::is_destructible_v<T>) {
    construct_ = [](void* p) { ::new (p) T(); };
    destroy_ = [](void* p) { static_cast<T*>(p)->~T(); };
  }
  if constexpr (std::is_copy_constructible_v<T> && std::is_copy_assignable_v<T>) {
    copy_construct_ = &internal::record_decl::CopyConstruct<T>;
    copy_assign_ = &internal::record_decl::CopyAssign<T>;
  }
}

template <class T, class Describe>
ZtStructRegBase& TypeRegistry::Register(const char* name, uint32_t hash, Describe&& describe) {
  std::unique_ptr<ZtStructRegBase> type(new ZtStructRegBase(this, name, hash));
  type->BuiltFrom<T>();
  {
    RecordBuilder<T> counter(*type, RecordBuilder<T>::Pass::kCount);
    describe(counter);
    counter.ReserveCounted();
  }
  {
    RecordBuilder<T> builder(*type, RecordBuilder<T>::Pass::kBuild);
    describe(builder);
  }
  type->Seal();
  return Link(std::move(type));
}

template <class M, class... D>
Status ZtStructRegBase::AddMember(int32_t offset, const char* name, const char* type_name,
                                  D... def) {
  if (cxx_type_ != nullptr || offset < 0 || name == nullptr || type_name == nullptr) {
    return kStatusInvalidParameter;
  }
  AddDeclaredMember(offset, internal::record_decl::Declared<internal::record_decl::ByHand, M>(
                                name, type_name, def...));
  return kStatusOk;
}

// Registers the listed types in order.
template <RegisteredRecord... Ts>
void RegisterRecords(TypeRegistry& registry) {
  (registry.Register<Ts>(), ...);
}

}  // namespace zt

// Defines how record type T registers: the body lists its members and base.
#define ZT_DESCRIBE(T) void ::zt::RecordTraits<T>::Describe(::zt::RecordBuilder<T>& zt_record)

// One member in declaration order: name, declared type spelling, optional default. Its
// declaration is constant data; only a default that is a function of the record (whose
// address cannot be stored in a constant) makes it be built on first registration.
#define ZT_MEMBER(m, type_name, ...)                                                    \
  ::zt::internal::SerializerAccess::Declare(                                            \
      zt_record, &std::remove_reference_t<decltype(zt_record)>::Record::m,              \
      []() -> const ::zt::internal::ZtMemberDecl& {                                     \
        using ZtRecord = typename std::remove_reference_t<decltype(zt_record)>::Record; \
        static const ::zt::internal::ZtMemberDecl kDecl =                               \
            ::zt::internal::record_decl::Declared<ZtRecord, decltype(ZtRecord::m)>(     \
                #m, type_name __VA_OPT__(, ) __VA_ARGS__);                              \
        return kDecl;                                                                   \
      }())

// A fixed field holding a secret (a password, a PIN, a key, a password hash): it travels as
// ZT_MEMBER declares it, has no text form, and the registry reports it as secret.
#define ZT_SECRET_FIELD(m, type_name)                                                             \
  ::zt::internal::SerializerAccess::Declare(                                                      \
      zt_record, &std::remove_reference_t<decltype(zt_record)>::Record::m,                        \
      []() -> const ::zt::internal::ZtMemberDecl& {                                               \
        using ZtRecord = typename std::remove_reference_t<decltype(zt_record)>::Record;           \
        static constexpr ::zt::internal::ZtMemberDecl kDecl =                                     \
            ::zt::internal::record_decl::SecretField<ZtRecord, decltype(ZtRecord::m)>(#m,         \
                                                                                      type_name); \
        return kDecl;                                                                             \
      }())

// The record's base part. It travels after the members, wherever the description names it:
// before or after them, the bytes are the same.
#define ZT_BASE(B) zt_record.template Base<B>()

// One member list registered under several names. The record types derive from one layout
// and add nothing; the list is written once, in the source file:
//   ZT_SHARED_MEMBERS(LastWindowShow) { ZT_MEMBER(lastWindowShow, "__time64_t"); }
//   ZT_DESCRIBE_WITH(zt::CLT_OUT_LASTWINDOWSHOW, LastWindowShow);
//   ZT_DESCRIBE_WITH(zt::CLT_SET_LASTWINDOWSHOW, LastWindowShow);
#define ZT_SHARED_MEMBERS(list)   \
  template <class ZtSharedRecord> \
  static void list(::zt::RecordBuilder<ZtSharedRecord>& zt_record)
#define ZT_DESCRIBE_WITH(T, list) \
  ZT_DESCRIBE(T) { list(zt_record); }
