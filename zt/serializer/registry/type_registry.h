// The registry of record types: 256 buckets by name hash, with a last-found cache.
#pragma once

#include <array>
#include <atomic>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "zt/core/status.h"
#include "zt/serializer/registry/name_hash.h"
#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/run_time_name_hash.h"

namespace zt {

// The nesting limit of a registry that sets none (TypeRegistry::nesting_limit). The
// catalogue's records nest 12 levels at most.
inline constexpr uint32_t kDefaultNestingLimit = 100;

// Filled once at start-up, then only read; see Registry() for what threads may do.
//
// In a registry of one's own, register a record type before the types that hold it in a
// pointer list or an array (RegisterRecordGroups does so): the records those containers hold
// are then read over in place wherever the type's description allows it. A type registered
// only after its holders has them renewed before each read instead, which leaves the same
// records, only more slowly.
//
// A base is registered before the types derived from it: a type registered first keeps a
// placeholder for it until ZtStructRegBase::AddBaseStruct fills it with this registry's
// description of the base's own C++ type. Meanwhile every write, read and reset of a record
// that meets the placeholder gives kStatusBadData before anything is touched, and so does one
// that reaches a record type this registry does not hold and that cannot travel as its bytes,
// until that type is registered (ZtStructRegBase::CheckCarried).
//
// The first type registered under a name, or under another name of the same hash, is the one
// found there: a later C++ type under it counts as not registered wherever it is met
// (FindTypeOf), and a call or a lookup by that other name finds none (SerializeByName,
// FindType).
class TypeRegistry {
 public:
  static constexpr uint32_t kBucketCount = 256;
  static constexpr uint32_t Bucket(uint32_t hash) { return (hash >> 2) & 0xFF; }

  TypeRegistry();
  ~TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // The description registered first under `hash`, or null. A hit is remembered. What a peer
  // sends is looked up so: its stream names a type by hash alone.
  const ZtStructRegBase* FindType(uint32_t hash) const noexcept;
  // The description registered under `name`, or null: for no name too, and for a name whose
  // hash finds a type registered under another name of it, as the calls by name refuse it.
  const ZtStructRegBase* FindType(const char* name) const noexcept {
    return name != nullptr ? FindTypeNamed(name) : nullptr;
  }
  // The description registered first under `hash` when it was built from the C++ type whose
  // tag is `cxx_type` (internal::kRecordTypeTag), else null. Another C++ type under that name or
  // hash, or a type added by hand, counts as not registered for it: the typed calls write and read
  // a record's memory only through a description of its own type.
  const ZtStructRegBase* FindTypeOf(uint32_t hash, const char* cxx_type) const noexcept {
    const ZtStructRegBase* type = FindType(hash);
    return type != nullptr && type->IsOf(hash, cxx_type) ? type : nullptr;
  }
  // The same for T under the name its declaration gives it (RecordTraits<T>::kName). Every
  // lookup by which the library goes from a C++ type to a record's memory is one of the two
  // (or, while registering, FindReached, which makes the same test);
  // the calls that take a record untyped (by name, SerializeType, a description's
  // WriteRecord...) take it as the type their caller names.
  template <RegisteredRecord T>
  const ZtStructRegBase* FindTypeOf() const noexcept {
    static constexpr uint32_t kHash = NameHash(RecordTraits<T>::kName);
    return FindTypeOf(kHash, &internal::kRecordTypeTag<T>);
  }

  // Registers T as its declaration describes it, and returns its description. Called again
  // for T under the same name (its text), by either form, it registers nothing and returns the
  // description held already, so that a base filled through it (AddBaseStruct) fills the one
  // in use. Both Register forms are defined with the declaration form
  // (zt/serializer/members/builder.h), which zt/zt.h includes.
  template <RegisteredRecord T>
  ZtStructRegBase& Register();
  // Registers T under a name of the caller's choice, as `describe` describes it, called with
  // a RecordBuilder<T> twice: once to count what it declares, once to build (when T is held
  // under that name already, what it describes is dropped for the description held).
  template <class T, class Describe>
  ZtStructRegBase& Register(const char* name, Describe&& describe);
  // Registers a type with no C++ counterpart: it has a name and members added by hand
  // (ZtStructRegBase::AddMember).
  ZtStructRegBase& AddType(const char* name);
  // A registry keeps the names it is given, not copies: a name stays as it is while the
  // registry lives (a string literal does). Registration needs the heap: where it refuses a
  // request, these throw std::bad_alloc and leave the registry as it was.

  // The most struct records a write or a read of this registry's records and values opens one
  // inside another (kDefaultNestingLimit unless set): each record nested in another, a base
  // part, a record in a container, a fixed array or behind a shared pointer takes a level below
  // the one holding it. A record or value that nests deeper is refused with kStatusTooDeep
  // (0xC00000FD): a write or a measure takes back what it wrote, the buffer and the count as
  // they were; a read stops there and leaves what a read failing inside a record leaves
  // (DeserializeByName), what it read before the record past the limit.
  uint32_t nesting_limit() const { return nesting_limit_; }
  // Sets it, while the registry is filled: a program whose records nest deeper than the default
  // raises it (each level takes some stack of the thread that writes or reads). 0 gives
  // kStatusInvalidParameter (0xC000000D), the limit as it was.
  [[nodiscard]] Status SetNestingLimit(uint32_t levels) {
    if (levels == 0) return kStatusInvalidParameter;
    nesting_limit_ = levels;
    return kStatusOk;
  }

  // Every description in registration order.
  const std::vector<std::unique_ptr<const ZtStructRegBase>>& types() const { return types_; }
  // The descriptions whose hash falls in bucket `index` (below kBucketCount).
  std::span<const ZtStructRegBase* const> bucket(uint32_t index) const {
    assert(index < kBucketCount);
    return {buckets_[index].data(), buckets_[index].size()};
  }
  // True when some base part still waits for its type.
  bool HasBasePlaceholders() const { return placeholders_ != 0; }
  // True while some registered type cannot travel whole: a base part waits for its type, or a
  // member reaches a record type not registered here that cannot travel as its bytes
  // (ZtStructRegBase::CheckCarried then looks at what each record reaches). False, the
  // writes and reads check nothing more than this.
  bool HasUncarriedTypes() const { return placeholders_ != 0 || !awaiting_uncarried_.empty(); }

  // Appends one top-level record of the named type after the content of `out`, the cursor
  // after it. A string (a member, an element, a secret, a path) is written as every reader
  // takes it: its text before its first zero code unit, then one zero; a text holding such a
  // unit loses what follows it. No name gives kStatusInvalidParameter (0xC000000D), a name not
  // registered kStatusBadData (0xC000003F), no record of a type with members or bases
  // kStatusInvalidParameter; none of them touches `out`. A name whose hash finds a type
  // registered under another name counts as not registered: the record must be of the named
  // type, and only that name's description is applied to it. As with a read, `out` must not
  // lie inside the record, nor in memory it owns: the write measures the record first.
  [[nodiscard]] Status SerializeByName(const void* record, ZtBinaryArray* out,
                                       const char* type_name) const;
  // Reads one top-level record of the named type at the cursor of `in`; with no stream, applies
  // every default. No name gives kStatusInvalidParameter (0xC000000D), a name not registered
  // (as SerializeByName says) kStatusBadData (0xC000003F), no record of a type with members or
  // bases kStatusInvalidParameter; the record and the cursor stay as they were. A record whose
  // header, length or checksum does not hold is kStatusBadData with the record and the cursor
  // unchanged. A failure inside a record that passed those checks (kStatusBadData for an entry
  // that does not fit or a read past its budget, kStatusNoMemory, kStatusStringTooLong) is
  // returned at once, and the record is left partly read: the members read before it hold their
  // new values, the failing one may hold part of its own, the others keep what they held (no
  // default is applied), and the cursor stands inside the record. A caller that needs all or
  // nothing reads into a fresh record and takes it on success. The stream must not lie inside
  // the record read into (a byte buffer member of that record, or memory it owns): the read
  // replaces members while it reads, and what it reads after that is not the stream that was
  // given.
  [[nodiscard]] Status DeserializeByName(void* record, ZtBinaryArray* in,
                                         const char* type_name) const;

  // The same for a record of a registered type T, under the name its declaration gives it
  // (RecordTraits<T>::kName); a type that is not a registered record does not compile. They
  // give the bytes, statuses and records of the calls by that name, but in two cases:
  //  - No buffer: Serialize and Deserialize refuse it with kStatusInvalidParameter
  //    (0xC000000D) before looking for the type, touching nothing. By name, a write of a
  //    type held without a buffer writes nothing and gives kStatusOk (kStatusBadData where
  //    the record cannot travel whole, as every write then), and a read without a
  //    stream applies every default, as ResetToDefaults does here.
  //  - A name this registry does not hold, or holds for a description not built from T
  //    (another C++ type, or a type added by hand): kStatusBadData (0xC000003F), touching
  //    neither `out` nor the record. By name, the latter is written and read as that
  //    description says.
  // A null record is refused as by name: kStatusInvalidParameter unless the type has no
  // members or bases.
  //
  // Appends one top-level record of `record` after the content of `out`; a failure leaves
  // `out` as it was, its content and its cursor.
  template <RegisteredRecord T>
  [[nodiscard]] Status Serialize(const T& record, ZtBinaryArray* out) const {
    if (out == nullptr) return kStatusInvalidParameter;
    return SerializeType(FindTypeOf<T>(), &record, out);
  }
  // Reads one top-level record at the cursor of `in` into `record`; members the stream lacks
  // take their defaults. A list member (and any other container: an array, an intrusive list,
  // a map) ends up holding the stream's elements and nothing else, as a read into a new record
  // leaves it: the read replaces the elements it held, it does not append to them (the same
  // by name). As with DeserializeByName, the stream must not lie inside the record read into.
  // A failure leaves the record as DeserializeByName says.
  template <class T>
  requires RegisteredRecord<std::remove_const_t<T>>
  [[nodiscard]] Status Deserialize(T* record, ZtBinaryArray* in) const {
    if (in == nullptr) return kStatusInvalidParameter;
    return DeserializeType(FindTypeOf<T>(), record, in);
  }
  // Gives every member of `record`, base parts included, its registered default. Where the
  // heap refused a request of a default (a text, a container's storage), kStatusNoMemory
  // (0xC0000017), the record partly reset.
  template <class T>
  requires RegisteredRecord<std::remove_const_t<T>>
  [[nodiscard]] Status ResetToDefaults(T* record) const {
    return DeserializeType(FindTypeOf<T>(), record, nullptr);
  }
  // A read or a reset changes its record, so a const record does not compile, and the
  // compiler says why rather than that `const T` is no registered record: the calls above
  // take a const T as well, and these, more specialised and deleted, are chosen for it; the
  // compiler's message shows the parameter's name.
  template <RegisteredRecord T>
  Status Deserialize(const T* record_read_into_must_not_be_const, ZtBinaryArray*) const = delete;
  template <RegisteredRecord T>
  Status ResetToDefaults(const T* record_read_into_must_not_be_const) const = delete;
  // A write takes its record by reference; a pointer to one does not compile, and the
  // compiler's message shows this parameter's name.
  template <RegisteredRecord T>
  Status Serialize(const T* record_written_must_be_passed_by_reference,
                   ZtBinaryArray*) const = delete;

  // The calls by name once the type is found: `type` is what FindTypeOf gave (null when it
  // found none: kStatusBadData), for a caller whose object is not of the C++ type T but has
  // its registered layout (a stand-in for T). The same bytes, statuses and records.
  [[nodiscard]] static Status SerializeType(const ZtStructRegBase* type, const void* record,
                                            ZtBinaryArray* out);
  [[nodiscard]] static Status DeserializeType(const ZtStructRegBase* type, void* record,
                                              ZtBinaryArray* in);

 private:
  friend class ZtStructRegBase;  // counts the placeholders it fills
  // Register with the name's hash worked out already.
  template <class T, class Describe>
  ZtStructRegBase& Register(const char* name, uint32_t hash, Describe&& describe);
  // The description registered first under `hash`, or null: FindType without the cache, for
  // the registry, which may change it.
  ZtStructRegBase* FirstUnder(uint32_t hash) const noexcept;
  // The type last found when `name` is its own name pointer (its RecordTraits name, or
  // name()), else null: a caller naming it so is answered without hashing the name again.
  const ZtStructRegBase* LastFoundAt(const char* name) const noexcept;
  // FindType by a name given at run time (not null): LastFoundAt, else FindTypeHashingName.
  const ZtStructRegBase* FindTypeNamed(const char* name) const noexcept;
  // FindTypeByCharacters kept out of line, so that FindTypeNamed inlines only the test of the
  // last found.
  const ZtStructRegBase* FindTypeHashingName(const char* name) const noexcept;
  // The type registered under the characters at `name` (not null); null for a type registered
  // under another name of their hash. The name is hashed and looked up, and what the hash
  // finds is checked against it: the lengths, then the characters (SameCharacters).
  const ZtStructRegBase* FindTypeByCharacters(const char* name) const noexcept;
  // SerializeByName and DeserializeByName for a name other than the own pointer of the type
  // found last: the lookup and the write or read in one frame.
  [[nodiscard]] Status SerializeByCharacters(const void* record, ZtBinaryArray* out,
                                             const char* type_name) const;
  [[nodiscard]] Status DeserializeByCharacters(void* record, ZtBinaryArray* in,
                                               const char* type_name) const;
  // Adds `type` to the buckets and the types, and finds the types its members reach; a
  // description of the same C++ type under the same name held already is returned instead,
  // `type` dropped.
  ZtStructRegBase& Link(std::unique_ptr<ZtStructRegBase> type);
  // Adds a member to `type`, linked already (a type added by hand).
  void AddLinkedMember(ZtStructRegBase& type, int32_t offset, const internal::ZtMemberDecl& decl);
  // The description of the record type `reached`, or null (as FindTypeOf finds it).
  ZtStructRegBase* FindReached(const internal::ReachedRecordInfo& reached) const noexcept {
    if (reached.tag == nullptr) return nullptr;
    ZtStructRegBase* const type = FirstUnder(reached.hash);
    return type != nullptr && type->IsOf(reached.hash, reached.tag) ? type : nullptr;
  }
  // Plans for the records that the members of `type` from `first` on read over, of types not
  // decided yet (ReadOverPlan): made before anything is linked, as the heap may refuse them.
  static std::vector<std::pair<ZtStructRegBase*, internal::ReadOverPlan>> PlanReadOver(
      const ZtStructRegBase& type, size_t first);
  // Notes member `index` of `type` as awaiting its type when the record type it reaches is not
  // registered here: it travels raw meanwhile, or is uncarried (room for it is made
  // beforehand).
  void NoteAwaiting(ZtStructRegBase& type, uint32_t index) noexcept;
  // Gives `found`, just linked as the first type under its hash, to the members noted for it,
  // which are carried as that type from then on.
  void CarryMembersReaching(ZtStructRegBase& found) noexcept;

  // A member of a linked type: the type, and its place among the type's members.
  struct MemberAt {
    ZtStructRegBase* type;
    uint32_t index;
  };

  // The registry changes its own descriptions while it is filled: it keeps them non-const, and
  // hands them out as const.
  std::array<std::vector<ZtStructRegBase*>, kBucketCount> buckets_;
  std::vector<std::unique_ptr<const ZtStructRegBase>> types_;
  // What FindType(hash) found last: the type registered first under its hash.
  mutable std::atomic<const ZtStructRegBase*> last_found_{nullptr};
  uint32_t placeholders_ = 0;  // base parts that wait for their type
  uint32_t nesting_limit_ = kDefaultNestingLimit;
  // The members awaiting the record type they reach, not registered here: those that travel
  // raw meanwhile, and those uncarried (they cannot travel) until it is. One leaves when a type
  // of that C++ type is the first registered under that hash.
  std::vector<MemberAt> awaiting_raw_;
  std::vector<MemberAt> awaiting_uncarried_;
};

inline ZtStructRegBase* TypeRegistry::FirstUnder(uint32_t hash) const noexcept {
  for (ZtStructRegBase* type : buckets_[Bucket(hash)]) {
    if (type->hash() == hash) return type;
  }
  return nullptr;
}

inline const ZtStructRegBase* TypeRegistry::FindType(uint32_t hash) const noexcept {
  const ZtStructRegBase* cached = last_found_.load(std::memory_order_acquire);
  if (cached != nullptr && cached->hash() == hash) return cached;
  const ZtStructRegBase* const type = FirstUnder(hash);
  if (type != nullptr) last_found_.store(type, std::memory_order_release);
  return type;
}

inline const ZtStructRegBase* TypeRegistry::LastFoundAt(const char* name) const noexcept {
  const ZtStructRegBase* cached = last_found_.load(std::memory_order_acquire);
  return cached != nullptr && cached->name() == name ? cached : nullptr;
}

inline const ZtStructRegBase* TypeRegistry::FindTypeNamed(const char* name) const noexcept {
  if (const ZtStructRegBase* type = LastFoundAt(name)) [[likely]] {
    return type;
  }
  return FindTypeHashingName(name);
}

// Inline, so that neither road pays for the frame of the other: the type found last, named
// by its own pointer, goes to its write or read; any other name to the lookup and then to it.
inline Status TypeRegistry::SerializeByName(const void* record, ZtBinaryArray* out,
                                            const char* type_name) const {
  if (type_name == nullptr) return kStatusInvalidParameter;
  if (const ZtStructRegBase* type = LastFoundAt(type_name)) [[likely]] {
    return SerializeType(type, record, out);
  }
  return SerializeByCharacters(record, out, type_name);
}

inline Status TypeRegistry::DeserializeByName(void* record, ZtBinaryArray* in,
                                              const char* type_name) const {
  if (type_name == nullptr) return kStatusInvalidParameter;
  if (const ZtStructRegBase* type = LastFoundAt(type_name)) [[likely]] {
    return DeserializeType(type, record, in);
  }
  return DeserializeByCharacters(record, in, type_name);
}

[[gnu::always_inline]] inline const ZtStructRegBase* TypeRegistry::FindTypeByCharacters(
    const char* name) const noexcept {
  const size_t n = std::strlen(name);
  const ZtStructRegBase* type = FindType(internal::NameHashAtRunTime(name, n));
  // Found under the hash, but registered under another name of it: not the named type.
  if (type != nullptr && type->name() != name &&
      (type->name_length_ != n || !internal::SameCharacters(type->name(), name, n))) {
    return nullptr;
  }
  return type;
}

inline Status ZtStructRegBase::CheckCarried() const {
  return registry_->HasUncarriedTypes() ? FindUncarried() : Status(kStatusOk);
}

namespace internal {
// The levels a write or a read of the registry's records starts with: its nesting limit.
inline Levels TopLevels(const TypeRegistry& registry) { return Levels(registry.nesting_limit()); }
}  // namespace internal

inline internal::Levels ZtStructRegBase::TopLevels() const {
  return internal::TopLevels(*registry_);
}

// The process-wide registry, holding every record group of the product. Built on first use
// by one start-up sequence, RegisterRecordGroups, and only read after that. A start-up that
// throws (std::bad_alloc, where the heap refuses a registration) passes the exception on and
// leaves no registry behind: the next call starts up again.
//
// Threads: the typed calls and the calls by name, here and on a TypeRegistry, may run on
// several threads at once on different records and buffers; the first use from several threads
// at once builds the registry once. One record, one buffer or one settings holder is not
// synchronised and may not be used from two threads at once. A TypeRegistry of one's own is
// filled (Register, AddType, AddMember, AddBaseStruct) before any thread uses it, and only read
// after that.
const TypeRegistry& Registry();

// The start-up sequence: registers every record group of the product in subsystem order, base
// types before the types derived from them. Defined with the records
// (zt/records/record_groups.cpp).
void RegisterRecordGroups(TypeRegistry& registry);

// The same operations on the process-wide registry (see Registry() for threads).
inline const ZtStructRegBase* FindType(uint32_t hash) noexcept { return Registry().FindType(hash); }
template <RegisteredRecord T>
const ZtStructRegBase* FindTypeOf() noexcept {
  return Registry().FindTypeOf<T>();
}
[[nodiscard]] inline Status SerializeByName(const void* record, ZtBinaryArray* out,
                                            const char* type_name) {
  return Registry().SerializeByName(record, out, type_name);
}
[[nodiscard]] inline Status DeserializeByName(void* record, ZtBinaryArray* in,
                                              const char* type_name) {
  return Registry().DeserializeByName(record, in, type_name);
}
template <RegisteredRecord T>
[[nodiscard]] Status Serialize(const T& record, ZtBinaryArray* out) {
  return Registry().Serialize(record, out);
}
template <class T>
requires RegisteredRecord<std::remove_const_t<T>>
[[nodiscard]] Status Deserialize(T* record, ZtBinaryArray* in) {
  return Registry().Deserialize(record, in);
}
template <class T>
requires RegisteredRecord<std::remove_const_t<T>>
[[nodiscard]] Status ResetToDefaults(T* record) { return Registry().ResetToDefaults(record); }
// A const record does not compile, as in the member forms: the compiler's message shows the
// parameter's name.
template <RegisteredRecord T>
Status Deserialize(const T* record_read_into_must_not_be_const, ZtBinaryArray*) = delete;
template <RegisteredRecord T>
Status ResetToDefaults(const T* record_read_into_must_not_be_const) = delete;
// A pointer to a record written does not compile either, as in the member form.
template <RegisteredRecord T>
Status Serialize(const T* record_written_must_be_passed_by_reference, ZtBinaryArray*) = delete;

}  // namespace zt
