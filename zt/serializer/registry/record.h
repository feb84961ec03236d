// Record descriptions: the registered type, its members and its base parts.
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "zt/core/binary_array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/status.h"
#include "zt/platform/alloc.h"
#include "zt/serializer/registry/read_over.h"

namespace zt {

class ZTUString;
class ZtMemberInfo;
class ZtStructRegBase;
class TypeRegistry;
template <class T>
class RecordBuilder;

// A record type names itself with ZT_RECORD_TYPE beside its declaration; its members are
// described by ZT_DESCRIBE in its group's source file.
template <class T>
struct RecordTraits;

template <class T>
concept RegisteredRecord = requires {
  RecordTraits<T>::kName;
};

namespace internal {

class SerializerAccess;  // zt/serializer/registry/serializer_access.h

// The record type a member reaches, described at run time: itself, the elements of a fixed
// array or a container, or a shared pointer's pointee, followed down to the record (the C++
// type is ReachedRecordType, zt/serializer/codecs/value_codec.h). A member that reaches none
// has no tag.
struct ReachedRecordInfo {
  uint32_t hash = 0;          // the name hash its declaration gives it
  const char* tag = nullptr;  // its C++ type (kRecordTypeTag)
  bool travels_raw = false;   // where it is not registered, it travels raw (kTravelsRaw's rule)
};

// One address for each C++ type, by which a description knows the type it was built from.
template <class T>
inline constexpr char kRecordTypeTag = 0;

// Whether the buffer a write goes to holds the room measured for it already, with the record
// around it: a struct record written there then goes straight in, unmeasured.
enum class Room : bool { kToMake, kMade };

class Levels;
// Where the levels of a write or a read start: defined with the registry (type_registry.h),
// declared here for Levels to let it in.
inline Levels TopLevels(const TypeRegistry& registry);

// How many more struct records a write or a read may open, one inside another: each takes a
// level (a top-level record, a nested record, a base part, a record in a fixed array or a
// container, a shared pointer's pointee). With none left the next one is refused
// (kStatusTooDeep), so that neither a peer's bytes nor a record a program built nest the
// writer or the reader past its registry's nesting limit (TypeRegistry::nesting_limit).
// A write or a read starts from that limit (TopLevels); Enter is the one way into a record
// from there, and it checks: the levels never go below none.
class Levels {
 public:
  constexpr Levels() noexcept = default;  // none left
  // Takes a level for a struct record: what is left inside it goes to `*inside`; with none
  // left, kStatusTooDeep and `*inside` untouched.
  [[nodiscard]] constexpr Status Enter(Levels* inside) const noexcept {
    if (left_ == 0) return kStatusTooDeep;
    *inside = Levels(left_ - 1);
    return kStatusOk;
  }

 private:
  // `left` levels: only the registry's limit (TopLevels) and Enter, one fewer, make them.
  friend Levels TopLevels(const TypeRegistry& registry);
  constexpr explicit Levels(uint32_t left) noexcept : left_(left) {}

  uint32_t left_ = 0;
};

// What a value's codec is told of the records it reaches (its elements, a pointee, their
// elements...): their registered description, null where they travel untyped, and the levels
// they may open. A member's is its reached type; a value written on its own looks it up.
struct Reach {
  const ZtStructRegBase* type;
  Levels levels;
};

// The writes and reads of records, members and values (ZtStructRegBase, MemberOps, ValueCodec,
// ElementCodec) take their arguments in one order: the member or codec that acts, where one
// is passed, then what is written or read, then the stream (`out` and `acc`, or `in`), then
// the tag, the levels or reach, and last the room.

// Operations of one member kind: the member entry on the wire and the text form.
struct MemberOps {
  // Appends the member entry (with `out`) and/or adds its size (with `acc`); `levels` are
  // what the records inside it may open.
  Status (*write)(const ZtMemberInfo& m, const void* record, ZtBinaryArray* out, uint32_t* acc,
                  Levels levels, Room room);
  // Reads the member entry at the cursor of `in` (never null here).
  Status (*read)(const ZtMemberInfo& m, void* record, ZtBinaryArray* in, Levels levels);
  Status (*from_text)(const ZtMemberInfo& m, void* record, const char* text,
                      const ZtStructRegBase** nested);
  Status (*diff)(const ZtMemberInfo& m, ZTUString* text, const void* a, const void* b,
                 const ZtStructRegBase** nested);
  // The record type a member of this kind reaches (ZtMemberInfo::reached).
  ReachedRecordInfo reached;
};

// The default setter of one member: writes the member's registered default into a record.
class TZtSetDefMember {
 public:
  using Fn = void (*)(void* record, const ZtMemberInfo& member, const TZtSetDefMember& def);
  constexpr TZtSetDefMember() = default;
  constexpr TZtSetDefMember(Fn fn, uint64_t constant = 0, const void* data = nullptr)
      : fn_(fn), constant_(constant), data_(data) {}

  uint64_t constant() const { return constant_; }
  const void* data() const { return data_; }
  void SetDefault(void* record, const ZtMemberInfo& member) const { fn_(record, member, *this); }

 private:
  Fn fn_ = nullptr;
  uint64_t constant_ = 0;       // a stated constant or fill byte
  const void* data_ = nullptr;  // a stated block, or the record's own setter function
};

// What the serializer needs of an owning list of records without knowing its element type.
struct ZtRecordListOps {
  void (*end_view)(ZtList& list);  // a view forgets its elements and owns from then on
  void (*delete_from)(ZtList& list, uint32_t index);  // releases the elements from `index` on
  // Turns the element in slot `index` into a new default-constructed one, in its own memory
  // where it can (ZtListZtNew<T>::RenewAt); null, the slot emptied, when the heap refuses.
  void* (*renew_at)(ZtList& list, uint32_t index);
  void* (*new_default)();          // a new element, or null when the heap refuses
  void (*release)(void* element);  // destroys and frees an element not in the list
  int32_t (*list_offset)();        // where the untyped list lies in the member
};

// What the per-type plans need of a container member (a dynamic array, a pointer list, an
// intrusive list, a bucket map) without knowing its type: an empty container's entry is its
// header words alone, which the plans write and read themselves. The container's codec
// supplies each operation.
struct ZtContainerOps {
  // Whether its elements are records (typed where their type is registered: the member's
  // reached type), and whether its reader reads the elements it holds over (a pointer list,
  // an array), as their type's ReadOverPlan says; else it builds new ones.
  bool record_elements;
  bool reads_over;
  uint32_t header_words;
  // The header `words` of the container when it is empty, its elements named by `hash` and
  // `flag`: returns how many (0, nothing written, when it holds elements).
  uint32_t (*empty_header)(const void* container, uint32_t hash, uint32_t flag, uint32_t* words);
  // Reads the header `words` into an empty container when they are that of an empty one with
  // elements named by `hash` and `flag`, as the codec's reader would; false (nothing done)
  // otherwise.
  bool (*take_empty)(void* container, const uint32_t* words, uint32_t hash, uint32_t flag);
};

// What a declaration states about one member, everything but where it lies: the record
// declarations make it while compiling (constant data), and registration copies it into the
// member's description.
struct ZtMemberDecl {
  int32_t size;
  const char* name;
  uint32_t name_hash;
  const char* type_name;
  uint32_t type_hash;
  const MemberOps* ops;
  TZtSetDefMember setter;
  uint32_t raw_size;                              // see ZtMemberInfo::raw_size
  bool is_text;                                   // see ZtMemberInfo::is_text
  uint32_t element_hash;                          // see ZtMemberInfo::element_hash
  const ZtRecordListOps* list_ops;                // for a list of records, else null
  bool is_secret;                                 // see ZtMemberInfo::is_secret
  uint32_t nested_hash = 0;                       // see ZtMemberInfo::nested_hash
  uint32_t nested_count = 0;                      // see ZtMemberInfo::nested_count
  const ZtContainerOps* container_ops = nullptr;  // for a container the plans move, else null
  bool is_bytes = false;                          // see ZtMemberInfo::is_bytes
  bool read_replaces = false;                     // see ZtMemberInfo::read_replaces
  bool default_replaces = false;                  // see ZtMemberInfo::default_replaces
};

}  // namespace internal

// One registered member: where it lies, what it is, and its text form. Its kind's operations
// on the wire are the serializer's own.
class ZtMemberInfo {
 public:
  ZtMemberInfo(const ZtMemberInfo&) noexcept = default;
  ZtMemberInfo& operator=(const ZtMemberInfo&) = delete;

  int32_t offset() const { return offset_; }
  int32_t size() const { return size_; }
  uint32_t type_hash() const { return type_hash_; }
  uint32_t name_hash() const { return name_hash_; }
  uint32_t key() const { return key_; }
  const char* name() const { return name_; }
  const char* type_name() const { return type_name_; }
  const ZtStructRegBase& owner() const { return *owner_; }
  inline const TypeRegistry& registry() const;
  // Size of a member whose value is its own bytes (plain scalars, blocks, arrays of them),
  // else 0: the serializer moves such members without calling their descriptor. One that may
  // hold padding is not among them: its descriptor writes the padding as zero.
  uint32_t raw_size() const { return raw_size_; }
  // True for a string member (ZTUString or ZTUPath), which the serializer also moves itself.
  bool is_text() const { return is_text_; }
  // True for a byte array member (ZtBinaryArray) written in a plain member entry, which the
  // serializer also writes itself.
  bool is_bytes() const { return is_bytes_; }
  // True for a member holding a secret (a password, a PIN, a key, a password hash): a
  // ZtSecretString, or a fixed field declared secret. It has no text form.
  bool is_secret() const { return is_secret_; }
  // True when a read of the member's entry leaves the member as it leaves a new one: nothing
  // it held before stays, but memory. A nested record (or a fixed array of them) is read
  // member by member where it lies, and its own description says the rest.
  bool read_replaces() const { return read_replaces_; }
  // True when the member's default, where the stream lacks it, does the same (a pointer
  // list's keeps its tag; a nested record's own assignment, or a function setting the
  // default, may keep anything).
  bool default_replaces() const { return default_replaces_; }
  // For a pointer list of registered records, the name hash of the element type (else 0)
  // and where the untyped list lies in the member.
  uint32_t element_hash() const { return element_hash_; }
  int32_t list_offset() const { return list_offset_; }
  // For a member that is a registered record, or a fixed array of them, the name hash of
  // that record type (else 0) and the array's element count (0 for a single record).
  uint32_t nested_hash() const { return nested_hash_; }
  uint32_t nested_count() const { return nested_count_; }
  // The record type the member reaches (a nested record, the records of a fixed array, of a
  // container or of a container of containers, a shared pointer's pointee).
  const internal::ReachedRecordInfo& reached() const;
  // Its description in this registry once it is registered there from that C++ type, else
  // null (another type under its name or hash counts as not registered). Found when the
  // member's own type is registered, or when the reached type is, whichever comes later.
  const ZtStructRegBase* reached_type() const { return reached_type_; }
  // The registered record type of the elements that the member's reader reads over where they
  // lie, as their type's ReadOverPlan says (a pointer list or an array of records); null for
  // any other member, and while that type is not registered.
  const ZtStructRegBase* read_over_type() const;

  // A secret is never set from text and never shows in one. No text or no record gives
  // kStatusInvalidParameter (0xC000000D) for every kind of member, the record untouched. A
  // string member takes the text whole or keeps its value: kStatusStringTooLong (0xE0000303)
  // past its limit, kStatusNoMemory (0xC0000017) when memory runs out.
  [[nodiscard]] Status MemberFromText(void* record, const char* text,
                                      const ZtStructRegBase** nested) const;
  // Appends the member's entry to `text` when its value in `b` differs from that in `a` (no
  // `a`: no reference, the entry always appended; no `b`: nothing appended). An entry the
  // text cannot take is left out whole, the text as it was, and the failure returned:
  // kStatusStringTooLong (0xE0000303) past ZTUString::kMaxAppendBytes, kStatusNoMemory
  // (0xC0000017). No text gives kStatusInvalidParameter (0xC000000D) for every kind of member.
  // A string is compared and shown up to its first zero code unit: "ab\0cd" and "ab\0XY" do
  // not differ here.
  [[nodiscard]] Status DiffMember(ZTUString* text, const void* a, const void* b,
                                  const ZtStructRegBase** nested) const;

  template <class M>
  M* In(void* record) const {
    return reinterpret_cast<M*>(static_cast<char*>(record) + offset_);
  }
  template <class M>
  const M* In(const void* record) const {
    return reinterpret_cast<const M*>(static_cast<const char*>(record) + offset_);
  }

 private:
  friend class ZtStructRegBase;
  friend class TypeRegistry;
  friend class internal::SerializerAccess;

  // Only a record's description makes one, while its registry registers it.
  ZtMemberInfo(const ZtStructRegBase* owner, int32_t offset,
               const internal::ZtMemberDecl& decl) noexcept;

  // The member's entry, by its kind's operations; with no stream, the member takes its default.
  // `levels` are what the records inside it may open.
  [[nodiscard]] Status WriteMember(const void* record, ZtBinaryArray* out, uint32_t* acc,
                                   internal::Levels levels, internal::Room room) const {
    return ops_->write(*this, record, out, acc, levels, room);
  }
  [[nodiscard]] Status ReadMember(void* record, ZtBinaryArray* in, internal::Levels levels) const {
    if (in == nullptr) return SetDefault(record);
    return ops_->read(*this, record, in, levels);
  }
  // Gives the member its registered default. A setter drops what the heap refuses (a default
  // text, a container's storage, a nested record's construction): kStatusNoMemory
  // (0xC0000017) when a request was refused meanwhile, the member short of its default.
  [[nodiscard]] Status SetDefault(void* record) const {
    const internal::RefusalWatch watch;
    setter_.SetDefault(record, *this);
    return watch.refused() ? Status(kStatusNoMemory) : Status(kStatusOk);
  }
  // For a list of records, its operations; for a container the plans move, theirs.
  const internal::ZtRecordListOps* list_ops() const { return list_ops_; }
  const internal::ZtContainerOps* container_ops() const { return container_ops_; }

  // What the reads and writes look at first, then what only registration, the text form and
  // the defaults read.
  const ZtStructRegBase* owner_;
  const internal::MemberOps* ops_;
  ZtStructRegBase* reached_type_ = nullptr;  // set by the registry while registering
  const internal::ZtContainerOps* container_ops_;
  const internal::ZtRecordListOps* list_ops_;
  int32_t offset_;
  int32_t size_;
  uint32_t key_;
  uint32_t raw_size_;
  uint32_t nested_hash_;
  uint32_t nested_count_;
  uint32_t element_hash_;
  int32_t list_offset_;
  bool is_text_;
  bool is_bytes_;
  bool is_secret_;
  bool read_replaces_;
  bool default_replaces_;
  uint32_t type_hash_;
  uint32_t name_hash_;
  const char* name_;
  const char* type_name_;
  internal::TZtSetDefMember setter_;
};

// One base part of a registered type; a null base type is a placeholder.
struct ZtStructInfo {
  int32_t offset = 0;
  const ZtStructRegBase* base = nullptr;
  // The C++ type of the base, as its tag (internal::kRecordTypeTag): set by the declaration
  // (ZT_BASE), so that a placeholder is filled only by a description of that type. Not read from an
  // argument of AddBaseStruct, which takes the tag of the description it is given.
  const char* cxx_type = nullptr;
};

// The description of one registered record type. Built while it is registered, and only read
// after that, but that AddBaseStruct fills a placeholder and a type added by hand takes members
// (AddMember), both while its registry is filled.
class ZtStructRegBase {
 public:
  ZtStructRegBase(const ZtStructRegBase&) = delete;
  ZtStructRegBase& operator=(const ZtStructRegBase&) = delete;

  const char* name() const { return name_; }
  uint32_t hash() const { return hash_; }
  const TypeRegistry& registry() const { return *registry_; }
  const std::vector<ZtMemberInfo>& members() const { return members_; }
  const std::vector<ZtStructInfo>& bases() const { return bases_; }
  int32_t member_count() const { return static_cast<int32_t>(members_.size()); }
  int32_t base_count() const { return static_cast<int32_t>(bases_.size()); }
  // True for a type without members or bases: writing or reading it touches no record.
  bool IgnoresRecord() const { return members_.empty() && bases_.empty(); }

  // True when the description was built from the C++ type T (a type added by hand, with no
  // C++ counterpart, describes none).
  template <class T>
  bool Describes() const {
    return cxx_type_ == &internal::kRecordTypeTag<T>;
  }
  // Size of the record object, and whether the C++ type it was built from can be made and
  // copied in raw storage.
  uint32_t record_size() const { return record_size_; }
  uint32_t record_align() const { return record_align_; }
  bool can_construct() const { return construct_ != nullptr; }
  bool can_copy() const { return copy_construct_ != nullptr && copy_assign_ != nullptr; }

  // kStatusBadData where a record of this type cannot travel whole, whatever it holds: where
  // it, or a type it reaches at any depth (a base, a nested record, the records of a fixed
  // array or a container, a shared pointer's pointee), has a base placeholder, or reaches a
  // record type this registry does not hold that cannot travel as its bytes. Every call that
  // writes, measures, reads or resets a record, a value or a holder's blob checks it first,
  // so that a refused record is neither written nor read in part. Defined in type_registry.h.
  [[nodiscard]] inline Status CheckCarried() const;

  // The top-level record: type hash, checksum, struct record with tag 0, written at the cursor
  // of `out` (which stands at the end of its content) and/or measured into `acc`; with no
  // stream, the read applies every default. No record (where the type has members or bases)
  // gives kStatusInvalidParameter (0xC000000D), a type that cannot travel whole
  // (CheckCarried) kStatusBadData, before anything is written or read: the buffer, the record
  // and the cursor as they were. A write that fails further on (a record nesting past the
  // registry's limit, a list slot holding null) leaves the buffer and the count as they were.
  // The buffer must not lie inside the record, nor in memory it owns.
  [[nodiscard]] Status WriteRecord(const void* record, ZtBinaryArray* out, uint32_t* acc) const;
  [[nodiscard]] Status ReadRecord(void* record, ZtBinaryArray* in) const;
  // Appends the top-level record after the content of `out` through the plan: measured,
  // room made once, written, checksummed. A failure leaves the buffer as it was. No buffer
  // gives kStatusInvalidParameter, and so does no record where the type has members or bases;
  // a type that cannot travel whole is refused as by WriteRecord.
  [[nodiscard]] Status WritePlanned(const void* record, ZtBinaryArray* out) const;

  // A member of type M added by hand, lying at `offset` of the records, to a type added by
  // hand (TypeRegistry::AddType); its record is what the caller says it is, as in the calls
  // by name. A description built from a C++ type has the members its declaration gives it:
  // kStatusInvalidParameter (0xC000000D), nothing added, as for a negative offset, no name or
  // no type name. Defined with the declaration form (zt/serializer/members/builder.h), which
  // zt/zt.h includes.
  template <class M, class... D>
  [[nodiscard]] Status AddMember(int32_t offset, const char* name, const char* type_name, D... def);

  // Fills the placeholder that waits for the C++ type `info.base` was built from, at
  // `info.offset`, with that description of this type's own registry: the placeholder leaves
  // its place and the base joins the parts at the tail. kStatusOk as well when that base is
  // listed already. No base gives kStatusInvalidParameter (0xC000000D); a description that
  // another registry owns (it would go with that registry), one of a type no placeholder here
  // waits for (another C++ type, a type added by hand), or an offset other than the one the
  // declaration gives that base, kStatusBadData (0xC000003F). A refusal changes nothing.
  [[nodiscard]] Status AddBaseStruct(const ZtStructInfo& info);

 private:
  friend class TypeRegistry;
  friend class internal::SerializerAccess;

  // Made by a registry only (TypeRegistry::Register, AddType), which links it.
  ZtStructRegBase(TypeRegistry* registry, const char* name) noexcept;
  // The same with the name's hash worked out already.
  ZtStructRegBase(TypeRegistry* registry, const char* name, uint32_t hash) noexcept;

  // Takes what the C++ type T says of its records: its tag, size, alignment and special
  // members. Defined with the declaration form (zt/serializer/members/builder.h).
  template <class T>
  void BuiltFrom();

  // True when this is the description of the C++ type `cxx_type` under `hash`.
  bool IsOf(uint32_t hash, const char* cxx_type) const noexcept {
    return hash_ == hash && cxx_type != nullptr && cxx_type_ == cxx_type;
  }

  // Adds the member `decl` declares, lying at `offset`: every member, declared or added by
  // hand, comes here. Before the plan is made (unsealed) it only joins the members; after, its
  // registry adds it (TypeRegistry::AddLinkedMember), which makes the plan again.
  void AddDeclaredMember(int32_t offset, const internal::ZtMemberDecl& decl);

  // The struct record: length, tag, member entries, base parts. Neither looks for what the
  // record cannot carry (CheckCarried): the calls a program makes check that first. `levels`
  // are those left for this record: none left, it is refused (kStatusTooDeep), and a write
  // takes back what it wrote (a read without a stream, which only sets defaults, takes none).
  [[nodiscard]] Status WriteStruct(const void* record, ZtBinaryArray* out, uint32_t* acc,
                                   uint32_t tag, internal::Levels levels,
                                   internal::Room room) const {
    return room == internal::Room::kMade ? WriteInRoom(record, out, acc, tag, levels)
                                         : WriteMakingRoom(record, out, acc, tag, levels);
  }
  // The same where the room is to be made (measured, then grown once), and where it was made
  // (the two apart keep every argument of each in a register).
  [[nodiscard]] Status WriteMakingRoom(const void* record, ZtBinaryArray* out, uint32_t* acc,
                                       uint32_t tag, internal::Levels levels) const;
  [[nodiscard]] Status WriteInRoom(const void* record, ZtBinaryArray* out, uint32_t* acc,
                                   uint32_t tag, internal::Levels levels) const;
  // `kept_default`, when given, is set when a member of the record, of a record nested in it or
  // of a base part took a default that may keep some of what it held (see
  // ZtMemberInfo::default_replaces); the records of its containers say nothing of theirs.
  [[nodiscard]] Status ReadStruct(void* record, ZtBinaryArray* in, uint32_t tag,
                                  internal::Levels levels, bool* kept_default = nullptr) const;

  // Whether struct records are written and read through the plans made at registration
  // (on by default). Off, every record takes the member-by-member path; both give the same
  // bytes, statuses and records.
  static bool PlansInUse() noexcept { return plans_in_use_.load(std::memory_order_relaxed); }

  // One member of the plan: how its entry is moved when the stream holds it in order.
  struct PlanStep {
    // Raw members by size (moved by one fixed-size copy), strings, lists of records, nested
    // records, fixed arrays of records, other containers (empty ones moved by the plan), byte
    // arrays (written by the plan), and members whose descriptor runs.
    enum Kind : uint8_t {
      kRaw1,
      kRaw2,
      kRaw4,
      kRaw8,
      kRaw,
      kText,
      kRecordList,
      kRecord,
      kRecordArray,
      kContainer,
      kBytes,
      kDescriptor
    };
    bool raw() const { return kind <= kRaw; }
    uint64_t header;  // a raw member's whole entry header (length, then key); a string's key
    int32_t offset;
    uint32_t size;  // a raw member's value bytes
    uint32_t key;
    Kind kind;
    // The raw steps of 1, 2, 4 and 8 bytes in a row from this one, and the bytes of their
    // entries (0 and 0 where the row would pass 255 steps or 65,535 bytes): one check of the
    // room left covers them all.
    uint8_t run;
    uint16_t run_bytes;
  };

  static uint32_t EmitStep(PlanStep step, const void* record, uint8_t* p);
  static bool ReadStep(const PlanStep& step, void* record, const uint8_t** p, uint32_t left,
                       Status* status);
  uint64_t MeasureFlat(const void* record) const;
  // The steps below take the levels left for their record (WriteGeneric, Measure, EmitAt) or
  // those left inside it, once it took its level (TakeStep, ReadInOrder, ReadByKey...).
  [[nodiscard]] Status WriteGeneric(const void* record, ZtBinaryArray* out, uint32_t* acc,
                                    uint32_t tag, internal::Levels levels) const;
  [[nodiscard]] Status Measure(const void* record, uint32_t* acc, internal::Levels levels) const;
  [[nodiscard]] Status Emit(const void* record, ZtBinaryArray* out, uint32_t tag,
                            internal::Levels levels) const;
  uint8_t* EmitFlat(const void* record, uint8_t* q, uint32_t tag) const;
  [[nodiscard]] Status EmitAt(const void* record, ZtBinaryArray* out, uint32_t* pos, uint32_t tag,
                              internal::Levels levels) const;
  // The two passes of a planned write over the same steps: measuring adds up what each entry
  // takes, emitting writes it in the room measuring made (record_codec.cpp). Each kind of step
  // is written once, for both.
  class Measuring;
  class Emitting;
  template <class Pass>
  [[nodiscard]] Status TakeStep(Pass& pass, uint32_t index, const void* record,
                                internal::Levels inside) const;
  template <class Pass>
  [[nodiscard]] static Status ListEntry(Pass& pass, const ZtStructRegBase& element,
                                        const ZtList& list, uint32_t key, internal::Levels levels);
  template <class Pass>
  [[nodiscard]] static Status ArrayEntry(Pass& pass, const ZtStructRegBase& element,
                                         const char* first, uint32_t count, uint32_t stride,
                                         uint32_t key, internal::Levels levels);
  const PlanStep* ReadFlatAt(void* record, const uint8_t** p, const uint8_t* last,
                             Status* status) const;
  [[nodiscard]] Status ReadInOrder(void* record, ZtBinaryArray* in, uint32_t end, uint32_t* done,
                                   internal::Levels inside, bool* kept_default) const;
  [[nodiscard]] Status ReadFlatStruct(void* record, ZtBinaryArray* in, const uint8_t* record_at,
                                      const uint8_t* end, internal::Levels inside,
                                      bool* kept_default) const;
  // Reads a record of this type that a container holds, at `element` (not null), from its
  // struct record at the cursor, leaving what a read into a new record leaves.
  // - It is read over in place when the plan lets it (read_over()), else renewed first:
  //   `renew(keep_texts)` returns the record the container makes of it, as new (null when the
  //   heap refused one: kStatusNoMemory); with `keep_texts` it may keep its strings' buffers.
  // - A read in place during which a member took a default that may keep some of what it held
  //   is made again from the same bytes into the record `renew(false)` makes.
  //   The attempt's memory goes with the old record, so what the read's budget was charged for
  //   it goes back first; the renewed record and its read are charged as a new one's.
  // - `levels` are those left for the record, as ReadStruct takes them.
  template <class Renew>
  [[nodiscard]] Status ReadOver(void* element, ZtBinaryArray* in, Renew&& renew,
                                internal::Levels levels) const {
    if (!read_over_.Prepare(element)) {
      void* const fresh = renew(true);
      return fresh != nullptr ? ReadStruct(fresh, in, 0, levels) : Status(kStatusNoMemory);
    }
    if (read_over_.defaults_replace()) return ReadStruct(element, in, 0, levels);
    const uint32_t at = in->cursor();
    const internal::HeapCapMark mark;
    bool kept_default = false;
    const Status status = ReadStruct(element, in, 0, levels, &kept_default);
    if (status.failed() || !kept_default) return status;
    mark.GiveBack();
    void* const fresh = renew(false);
    if (fresh == nullptr) return kStatusNoMemory;
    in->SetCursor(at);
    return ReadStruct(fresh, in, 0, levels);
  }
  // Reads a list of records of this type, each of them taking a level of `levels`: the reader
  // of every such list (its codec's, and the plans'), see record_codec.cpp.
  [[nodiscard]] Status ReadRecordList(ZtList& list, const internal::ZtRecordListOps& ops,
                                      ZtBinaryArray* in, bool* accepted,
                                      internal::Levels levels) const;
  void* RenewElement(ZtList& list, uint32_t index, const internal::ZtRecordListOps& ops,
                     bool keep_texts) const;
  [[nodiscard]] Status ReadByKey(void* record, ZtBinaryArray* in, uint32_t end, uint32_t done,
                                 bool header_taken, internal::Levels inside,
                                 bool* kept_default) const;
  [[nodiscard]] Status ReadInner(void* record, ZtBinaryArray* in, uint32_t end, uint8_t* flags,
                                 internal::Levels inside, bool* kept_default) const;
  [[nodiscard]] Status ApplyDefaults(void* record, const uint8_t* flags, bool* kept_default) const;
  // kStatusBadData while a base part is a placeholder (its type was not registered first):
  // a record of this type is then neither written nor read, as one of a type not registered.
  // The writes find it while measuring or writing member by member, the reads while reading
  // by key (where an in-order read goes when it meets one) or without a stream.
  [[nodiscard]] Status CheckBases() const;
  // CheckCarried once the registry holds a type that cannot travel whole: walks the types met
  // for one that cannot (a base placeholder, a reached type uncarried).
  [[nodiscard]] Status FindUncarried() const;
  // Makes the plan of the members as they stand, all or nothing (the heap may refuse it).
  void Seal();
  // The levels of a record written or read at the top, or a value on its own: its registry's
  // nesting limit. Defined in type_registry.h.
  inline internal::Levels TopLevels() const;

  static inline std::atomic<bool> plans_in_use_{true};

  const char* name_;
  uint32_t hash_;
  // strlen(name_), which a lookup by another copy of the name compares before the characters.
  // It fills the room after the hash: the description is no larger for it.
  uint32_t name_length_;
  TypeRegistry* registry_;  // the owner, which alone changes the description
  const char* cxx_type_ = nullptr;
  uint32_t record_size_ = 0;
  uint32_t record_align_ = 1;
  void (*construct_)(void*) = nullptr;
  void (*destroy_)(void*) = nullptr;
  void (*copy_construct_)(void*, const void*) = nullptr;
  void (*copy_assign_)(void*, const void*) = nullptr;
  // For a polymorphic type (its table pointer lies first), whether an object is of this
  // type and not of one derived from it; null for other types.
  bool (*is_exactly_)(const void* record) = nullptr;
  internal::ReadOverPlan read_over_;
  std::vector<ZtMemberInfo> members_;
  std::vector<ZtStructInfo> bases_;
  bool unique_keys_ = true;            // lets the reader try the next member first
  uint32_t raw_entry_bytes_ = 0;       // entry bytes of the members with a raw size
  std::vector<PlanStep> plan_;         // the members in declaration order
  std::vector<uint32_t> sized_steps_;  // the steps whose entry size is not known beforehand
  bool flat_ = false;                  // only raw and string members, no base
  uint32_t parts_ = 0;                 // members and bases
  uint32_t header_crc_ = 0;            // the checksum register after the type hash and a zero field
  uint32_t bare_crc_ = 0;              // the checksum of the record of a type without members
  // Its plan made, at the end of Register or at AddType: from then on a member joins through
  // the registry (a type added by hand), which makes the plan again.
  bool sealed_ = false;
  // Where the strings of a flat type lie, for measuring it without walking its plan (and
  // where those of any type lie, for renewing a list element).
  static constexpr uint32_t kMeasuredTexts = 4;
  uint32_t text_count_ = 0;
  int32_t text_offsets_[kMeasuredTexts] = {};
  uint32_t flat_fixed_bytes_ = 0;  // a flat type's struct record but its strings' encodings
};

inline const TypeRegistry& ZtMemberInfo::registry() const { return owner_->registry(); }
inline const internal::ReachedRecordInfo& ZtMemberInfo::reached() const { return ops_->reached; }

}  // namespace zt

// Declares a record type's registered name (the C++ name). Use inside namespace zt.
#define ZT_RECORD_TYPE(T)                                    \
  template <>                                                \
  struct RecordTraits<T> {                                   \
    static constexpr const char* kName = #T;                 \
    static void Describe(::zt::RecordBuilder<T>& zt_record); \
  }

// The same for a type registered under another name.
#define ZT_RECORD_TYPE_NAMED(T, name)                        \
  template <>                                                \
  struct RecordTraits<T> {                                   \
    static constexpr const char* kName = name;               \
    static void Describe(::zt::RecordBuilder<T>& zt_record); \
  }

// A record type without members (a parameterless request, an empty reply), declared and
// named in one line. It travels as a bare top-level record of 16 bytes.
#define ZT_MEMBERLESS_RECORD(T)                      \
  struct T {};                                       \
  template <>                                        \
  struct RecordTraits<T> {                           \
    static constexpr const char* kName = #T;         \
    static void Describe(::zt::RecordBuilder<T>&) {} \
  }
