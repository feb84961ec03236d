// The record serializer: top-level records and struct records, driven by the descriptions.
#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "zt/core/binary_array.h"
#include "zt/core/copy.h"
#include "zt/core/guarded.h"
#include "zt/core/heap.h"
#include "zt/core/ptr_list.h"
#include "zt/core/read_budget.h"
#include "zt/platform/alloc.h"
#include "zt/serializer/codecs/core_codecs.h"
#include "zt/serializer/codecs/list_codec.h"
#include "zt/serializer/codecs/string_reader_access.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/serializer_access.h"
#include "zt/serializer/registry/type_registry.h"
#include "zt/serializer/registry/wire.h"

namespace zt {

using internal::AddWireSize;
using internal::CheckInnerRecord;
using internal::CheckWireSize;
using internal::CopyBytes;
using internal::CopyOneToEight;
using internal::Crc32Update;
using internal::GuardedAlloc;
using internal::GuardedFree;
using internal::InnerRecordWriter;
using internal::kInnerHeaderSize;
using internal::kRecordHeaderSize;
using internal::Levels;
using internal::Load32LE;
using internal::Load64LE;
using internal::ReadInnerRecord;
using internal::ReadWindow;
using internal::Room;
using internal::SetBufferSize;
using internal::Store32LE;
using internal::Store64LE;
using internal::TextLength;
using internal::WideStringCodec;
using internal::WireSize;
using internal::ZtContainerOps;
using internal::ZtRecordListOps;

namespace {

// Read flags of one struct record (members first, then bases): on the stack for the usual
// type, in a guarded block for a very wide one.
class ReadFlags {
 public:
  static constexpr uint32_t kLocal = 128;

  [[nodiscard]] Status Init(uint32_t count) {
    if (count <= kLocal) {
      std::memset(local_, 0, count);
      flags_ = local_;
      return kStatusOk;
    }
    return GuardedAlloc(count, &flags_);
  }
  ~ReadFlags() {
    if (flags_ != local_ && flags_ != nullptr) GuardedFree(flags_);
  }
  uint8_t* get() { return flags_; }

 private:
  uint8_t local_[kLocal];
  uint8_t* flags_ = nullptr;
};

// The hash and flag a container member's elements travel under: those of its registered
// element type once found, none for elements that are never records. False while a record
// element type is not found: the member's descriptor then writes and reads the container.
[[gnu::always_inline]] inline bool ContainerElementForm(const ZtMemberInfo& m, uint32_t* hash,
                                                        uint32_t* flag) {
  *hash = 0;
  *flag = 0;
  if (!internal::SerializerAccess::ContainerOps(m)->record_elements) return true;
  const ZtStructRegBase* const type = m.reached_type();
  if (type == nullptr) return false;
  *hash = type->hash();
  *flag = 1;
  return true;
}

// The header `words` of a container member's entry when the container is empty and the
// plan writes it; returns how many (0: the descriptor writes the member).
uint32_t EmptyContainerHeader(const ZtMemberInfo& m, const void* container, uint32_t* words) {
  uint32_t hash, flag;
  if (!ContainerElementForm(m, &hash, &flag)) return 0;
  return internal::SerializerAccess::ContainerOps(m)->empty_header(container, hash, flag, words);
}

// The most header words a container has.
constexpr uint32_t kContainerWords = 4;

char* At(void* record, int32_t offset) { return static_cast<char*>(record) + offset; }
const char* At(const void* record, int32_t offset) {
  return static_cast<const char*>(record) + offset;
}

// Takes the text of a string entry's `n` value bytes into `string`: false when they hold no
// terminator (the descriptor then reports it); else `status` is the assignment's.
[[gnu::always_inline]] inline bool TakeText(ZTUString* string, const uint8_t* bytes, uint32_t n,
                                            Status* status) {
  if (internal::StringReaderAccess::TakeTerminated(*string, bytes, n) !=
      internal::StringReaderAccess::kNotTaken) {
    return true;
  }
  const uint32_t text = TextLength(bytes, n);
  if (text + WideStringCodec::kTerminatorSize > n) return false;
  *status = internal::StringReaderAccess::AssignMeasured(
      *string, reinterpret_cast<const char16_t*>(bytes), text);
  return true;
}

// Reads the entry at `p`, `left` bytes before the record's end, into an empty container
// member when it holds the member's empty container in the form the plan writes: true when
// it did so. Any other entry (a larger one, one with elements, a header of another form)
// is left to the member's descriptor, which reads or refuses it.
bool TakeEmptyContainer(const ZtMemberInfo& m, void* container, const uint8_t* p, uint32_t left) {
  const ZtContainerOps& ops = *internal::SerializerAccess::ContainerOps(m);
  const uint32_t length = kInnerHeaderSize + 4 * ops.header_words;
  uint32_t hash, flag;
  if (left < length || Load32LE(p) != length || Load32LE(p + 4) != m.key() ||
      !ContainerElementForm(m, &hash, &flag)) {
    return false;
  }
  uint32_t words[kContainerWords];
  for (uint32_t k = 0; k < ops.header_words; ++k) words[k] = Load32LE(p + kInnerHeaderSize + 4 * k);
  return ops.take_empty(container, words, hash, flag);
}

// Reads a raw member in an entry of exactly its size, or a string whose terminator lies in
// its entry, straight into the record. Sets `done` when it took the entry; otherwise the
// entry goes to the member's descriptor, which also reports every malformed case.
Status ReadDirect(const ZtMemberInfo& m, void* record, ZtBinaryArray* in, const uint8_t* p,
                  uint32_t length, uint32_t end, bool* done) {
  *done = false;
  if (length < kInnerHeaderSize || length > end - in->cursor()) return kStatusOk;
  const uint32_t n = length - kInnerHeaderSize;
  if (m.raw_size() != 0) {
    if (n != m.raw_size()) return kStatusOk;
    std::memcpy(At(record, m.offset()), p + kInnerHeaderSize, n);
  } else if (m.is_text()) {
    Status status;
    if (!TakeText(m.In<ZTUString>(record), p + kInnerHeaderSize, n, &status)) return kStatusOk;
    *done = true;
    if (status.failed()) {
      in->Advance(kInnerHeaderSize);  // where the descriptor's reader would have stopped
      return status;
    }
  } else {
    return kStatusOk;
  }
  *done = true;
  in->Advance(length);
  return kStatusOk;
}

}  // namespace

Status ZtStructRegBase::CheckBases() const {
  for (const ZtStructInfo& b : bases_) {
    if (b.base == nullptr) return kStatusBadData;
  }
  return kStatusOk;
}

Status ZtStructRegBase::FindUncarried() const {
  // Each type met once, depth first: a type may hold itself (in a list of its records).
  try {
    std::vector<const ZtStructRegBase*> seen;
    std::vector<const ZtStructRegBase*> next{this};
    while (!next.empty()) {
      const ZtStructRegBase* const type = next.back();
      next.pop_back();
      if (std::find(seen.begin(), seen.end(), type) != seen.end()) continue;
      seen.push_back(type);
      for (const ZtStructInfo& b : type->bases_) {
        if (b.base == nullptr) return kStatusBadData;
        next.push_back(b.base);
      }
      for (const ZtMemberInfo& m : type->members_) {
        if (const ZtStructRegBase* reached = m.reached_type()) {
          next.push_back(reached);
        } else if (m.reached().tag != nullptr && !m.reached().travels_raw) {
          return kStatusBadData;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return kStatusNoMemory;
  }
  return kStatusOk;
}

Status ZtStructRegBase::WriteRecord(const void* record, ZtBinaryArray* out, uint32_t* acc) const {
  if (record == nullptr && !IgnoresRecord()) return kStatusInvalidParameter;
  ZT_TRY(CheckCarried());  // whatever the record holds, before anything is written
  // A failure (a record nesting past the limit, a list slot holding null...) found while
  // writing leaves the buffer and the count as they were.
  const uint32_t start = out != nullptr ? out->cursor() : 0;
  ZT_TRY(internal::WriteWhole(out, acc, [&] {
    AddWireSize(acc, kRecordHeaderSize);
    if (out != nullptr) {
      ZT_TRY(out->Grow(kRecordHeaderSize));
      Store32LE(out->data() + start, hash_);
      Store32LE(out->data() + start + 4, 0);
      out->Advance(kRecordHeaderSize);
    }
    return WriteMakingRoom(record, out, acc, 0, TopLevels());
  }));
  if (out != nullptr) {
    uint8_t* p = out->data() + start;
    Store32LE(p + 4, Crc32(p, out->cursor() - start));
  }
  return kStatusOk;
}

Status ZtStructRegBase::WritePlanned(const void* record, ZtBinaryArray* out) const {
  if (out == nullptr || (record == nullptr && !IgnoresRecord())) return kStatusInvalidParameter;
  const uint32_t n = out->size();
  if (plan_.empty() && bases_.empty()) {
    // Sixteen fixed bytes: the type hash, the type's own checksum, an empty struct record.
    ZT_TRY(out->Grow(kRecordHeaderSize + kInnerHeaderSize));
    uint8_t* const p = out->data() + n;
    Store32LE(p, hash_);
    Store32LE(p + 4, bare_crc_);
    Store64LE(p + 8, kInnerHeaderSize);
    out->SetCursor(n + kRecordHeaderSize + kInnerHeaderSize);
    return kStatusOk;
  }
  // Measuring meets a placeholder or a type not registered only in the records containers hold:
  // an empty one would let the type through.
  ZT_TRY(CheckCarried());
  uint32_t size = 0;
  ZT_TRY(Measure(record, &size, TopLevels()));
  ZT_TRY(CheckWireSize(uint64_t{kRecordHeaderSize} + size));
  // A failure while writing leaves the buffer as it was: its size and its cursor.
  return internal::WriteWhole(out, nullptr, [&]() -> Status {
    ZT_TRY(out->Grow(kRecordHeaderSize + size));
    uint8_t* p = out->data() + n;
    Store32LE(p, hash_);
    if (flat_) {
      EmitFlat(record, p + kRecordHeaderSize, 0);
      out->SetCursor(n + kRecordHeaderSize + size);
    } else {
      SetBufferSize(*out, n + kRecordHeaderSize);
      out->SetCursor(n + kRecordHeaderSize);
      ZT_TRY(Emit(record, out, 0, TopLevels()));
      p = out->data() + n;
    }
    assert(out->cursor() == n + kRecordHeaderSize + size);
    // The register after the type hash and the zero field is the type's own constant.
    Store32LE(p + 4, ~Crc32Update(p + kRecordHeaderSize, size, header_crc_));
    return kStatusOk;
  });
}

Status ZtStructRegBase::WriteInRoom(const void* record, ZtBinaryArray* out, uint32_t* acc,
                                    uint32_t tag, Levels levels) const {
  if (out == nullptr || !PlansInUse() || out->size() != out->cursor()) {
    return WriteMakingRoom(record, out, acc, tag, levels);
  }
  // Inside a record whose room was made whole: this one was measured with it, its levels too.
  const uint32_t start = out->cursor();
  ZT_TRY(Emit(record, out, tag, levels));
  AddWireSize(acc, out->cursor() - start);
  return kStatusOk;
}

Status ZtStructRegBase::WriteMakingRoom(const void* record, ZtBinaryArray* out, uint32_t* acc,
                                        uint32_t tag, Levels levels) const {
  if (out == nullptr) {
    // With neither a buffer nor a count, the record is measured all the same: what the
    // measure refuses (a record nesting past the limit, a list slot holding null) is refused.
    uint32_t measured = 0;
    return Measure(record, acc != nullptr ? acc : &measured, levels);
  }
  if (!PlansInUse() || out->size() != out->cursor()) {
    return WriteGeneric(record, out, acc, tag, levels);
  }
  // Measure once, make room once, then write without further checks. Whatever the plan
  // cannot settle beforehand goes the member-by-member way, which reports it.
  uint32_t size = 0;
  const Status measured = Measure(record, &size, levels);
  if (measured.ok()) ZT_TRY(CheckWireSize(size));
  if (measured.failed() || out->Grow(size).failed()) {
    return WriteGeneric(record, out, acc, tag, levels);
  }
  const uint32_t start = out->cursor();
  SetBufferSize(*out, start);
  ZT_TRY(Emit(record, out, tag, levels));
  // Every descriptor writes what it measured: the plan writes into the room made for that.
  assert(out->cursor() == start + size);
  AddWireSize(acc, size);
  return kStatusOk;
}

// The size of the struct record of a type with only raw and string members: the entry
// headers and raw members' bytes known since registration, and each string's encoding.
[[gnu::always_inline]] inline uint64_t ZtStructRegBase::MeasureFlat(const void* record) const {
  uint64_t size = flat_fixed_bytes_;
  if (text_count_ <= kMeasuredTexts) {
    for (uint32_t i = 0; i < text_count_; ++i) {
      size += WideStringCodec::EncodedSize(
          *reinterpret_cast<const ZTUString*>(At(record, text_offsets_[i])));
    }
    return size;
  }
  for (const PlanStep& step : plan_) {
    if (step.kind == PlanStep::kText) {
      size += WideStringCodec::EncodedSize(
          *reinterpret_cast<const ZTUString*>(At(record, step.offset)));
    }
  }
  return size;
}

// The measuring pass: the bytes each step's entry takes, summed in 64 bits from what `acc`
// holds, and handed back through it (WireSize) around every nested measure.
class ZtStructRegBase::Measuring {
 public:
  Measuring(uint32_t* acc, uint32_t first) : acc_(acc), size_(uint64_t{*acc} + first) {}

  // A member entry's header; its length is the sum of what follows.
  uint32_t Open(uint32_t) {
    size_ += kInnerHeaderSize;
    return 0;
  }
  void Close(uint32_t) {}
  void Words(const uint32_t*, uint32_t n) { size_ += 4 * n; }
  // A string's whole entry (the raw members' entries are counted beforehand).
  [[gnu::always_inline]] void Entry(const PlanStep& step, const void* record) {
    assert(step.kind == PlanStep::kText);
    size_ += kInnerHeaderSize + WideStringCodec::EncodedSize(
                                    *reinterpret_cast<const ZTUString*>(At(record, step.offset)));
  }
  // A value in its codec's encoding (Codec::EncodedSize, Codec::Store).
  template <class Codec, class V>
  void Encoded(const V& value) {
    size_ += Codec::EncodedSize(value);
  }
  // The struct record of a flat type.
  [[gnu::always_inline]] void Flat(const ZtStructRegBase& type, const void* record, uint32_t) {
    size_ += type.MeasureFlat(record);
  }
  // Past the format's lengths already: what is left of a run of flat records is not measured.
  bool Full() const { return size_ >= kWireSizeOverflow; }
  // A nested struct record, taking its levels.
  [[gnu::always_inline]] [[nodiscard]] Status Record(const ZtStructRegBase& type,
                                                     const void* record, uint32_t, Levels levels) {
    *acc_ = WireSize(size_);
    ZT_TRY(type.Measure(record, acc_, levels));
    size_ = *acc_;
    return kStatusOk;
  }
  // A member its descriptor measures.
  [[gnu::always_inline]] [[nodiscard]] Status Member(const ZtMemberInfo& m, const void* record,
                                                     Levels inside) {
    *acc_ = WireSize(size_);
    ZT_TRY(m.WriteMember(record, nullptr, acc_, inside, Room::kToMake));
    size_ = *acc_;
    return kStatusOk;
  }
  // A list of records measured member by member when the plans are off, as it is written.
  static bool ListsPlanned() { return PlansInUse(); }
  void Done() { *acc_ = WireSize(size_); }

 private:
  uint32_t* acc_;
  uint64_t size_;
};

// The emitting pass: each step's entry written at `w`, in the room measuring made. Only
// descriptors write through the buffer, so the pass follows them, and nested records, which
// move a position of their own.
class ZtStructRegBase::Emitting {
 public:
  Emitting(ZtBinaryArray* out, uint32_t pos) : out_(out), data_(out->data()), w_(data_ + pos) {}

  uint32_t pos() const { return static_cast<uint32_t>(w_ - data_); }

  // A member entry's header, its length patched by Close (on success only: a failed write's
  // room is dropped, its length 0).
  uint32_t Open(uint32_t key) {
    const uint32_t entry = pos();
    Store32LE(w_, 0);
    Store32LE(w_ + 4, key);
    w_ += kInnerHeaderSize;
    return entry;
  }
  void Close(uint32_t entry) { Store32LE(data_ + entry, pos() - entry); }
  void Words(const uint32_t* words, uint32_t n) {
    for (uint32_t k = 0; k < n; ++k) Store32LE(w_ + 4 * k, words[k]);
    w_ += 4 * n;
  }
  [[gnu::always_inline]] void Entry(const PlanStep& step, const void* record) {
    w_ += EmitStep(step, record, w_);
  }
  template <class Codec, class V>
  void Encoded(const V& value) {
    w_ = Codec::Store(w_, value, Codec::EncodedSize(value));
  }
  [[gnu::always_inline]] void Flat(const ZtStructRegBase& type, const void* record, uint32_t tag) {
    w_ = type.EmitFlat(record, w_, tag);
  }
  static bool Full() { return false; }
  [[gnu::always_inline]] [[nodiscard]] Status Record(const ZtStructRegBase& type,
                                                     const void* record, uint32_t tag,
                                                     Levels levels) {
    uint32_t at = pos();
    const Status status = type.EmitAt(record, out_, &at, tag, levels);
    data_ = out_->data();
    w_ = data_ + at;
    return status;
  }
  [[gnu::always_inline]] [[nodiscard]] Status Member(const ZtMemberInfo& m, const void* record,
                                                     Levels inside) {
    SetBufferSize(*out_, pos());
    out_->SetCursor(pos());
    const Status status = m.WriteMember(record, out_, nullptr, inside, Room::kMade);
    data_ = out_->data();
    w_ = data_ + out_->cursor();
    return status;
  }
  static bool ListsPlanned() { return true; }

 private:
  ZtBinaryArray* out_;
  uint8_t* data_;
  uint8_t* w_;
};

// A list of records: the member entry, the list header (as the list codec writes it), then each
// element's struct record.
template <class Pass>
[[gnu::always_inline]] inline Status ZtStructRegBase::ListEntry(Pass& pass,
                                                                const ZtStructRegBase& element,
                                                                const ZtList& list, uint32_t key,
                                                                Levels levels) {
  // What the loops need is read before the stores, which could alias any of it.
  const uint32_t count = list.count();
  uint32_t header[internal::ListHeader::kWords];
  internal::ListHeader::Make(list.tag(), count, element.hash(), 1, header);
  const uint32_t entry = pass.Open(key);
  pass.Words(header, internal::ListHeader::kWords);
  if (element.flat_) {
    // Each element's struct record taken here, member by member of its plan.
    Levels inside;
    if (count != 0) ZT_TRY(levels.Enter(&inside));
    for (uint32_t k = 0; k < count && !pass.Full(); ++k) {
      const void* const e = list.GetAt(k);
      if (e == nullptr) return kStatusInvalidParameter;
      pass.Flat(element, e, 0);
    }
  } else {
    for (uint32_t k = 0; k < count; ++k) {
      const void* const e = list.GetAt(k);
      if (e == nullptr) return kStatusInvalidParameter;
      ZT_TRY(pass.Record(element, e, 0, levels));
    }
  }
  pass.Close(entry);
  return kStatusOk;
}

// A fixed array of records: one member entry holding each element's struct record, tagged
// with the member key.
template <class Pass>
[[gnu::always_inline]] inline Status ZtStructRegBase::ArrayEntry(Pass& pass,
                                                                 const ZtStructRegBase& element,
                                                                 const char* first, uint32_t count,
                                                                 uint32_t stride, uint32_t key,
                                                                 Levels levels) {
  const uint32_t entry = pass.Open(key);
  if (element.flat_) {
    Levels inside;
    ZT_TRY(levels.Enter(&inside));
    for (uint32_t k = 0; k < count && !pass.Full(); ++k)
      pass.Flat(element, first + k * stride, key);
  } else {
    for (uint32_t k = 0; k < count; ++k) {
      ZT_TRY(pass.Record(element, first + k * stride, key, levels));
    }
  }
  pass.Close(entry);
  return kStatusOk;
}

// Member `index` of the plan, over either pass: its own step where the plan moves it, else its
// descriptor. `inside` are the levels its records may open.
template <class Pass>
[[gnu::always_inline]] inline Status ZtStructRegBase::TakeStep(Pass& pass, uint32_t index,
                                                               const void* record,
                                                               Levels inside) const {
  const PlanStep& step = plan_[index];
  const ZtMemberInfo& m = members_[index];
  const char* const value = At(record, step.offset);
  switch (step.kind) {
    case PlanStep::kText:
      // Measured here; EmitAt writes strings and raw members itself.
      pass.Entry(step, record);
      return kStatusOk;
    case PlanStep::kRecordList:
      if (const ZtStructRegBase* element = m.reached_type();
          element != nullptr && Pass::ListsPlanned()) {
        return ListEntry(pass, *element, *reinterpret_cast<const ZtList*>(value), step.key, inside);
      }
      break;
    case PlanStep::kRecord:
      // Its struct record tagged with the member key.
      if (const ZtStructRegBase* nested = m.reached_type()) {
        return pass.Record(*nested, value, step.key, inside);
      }
      break;
    case PlanStep::kRecordArray:
      if (const ZtStructRegBase* nested = m.reached_type()) {
        return ArrayEntry(pass, *nested, value, m.nested_count(),
                          static_cast<uint32_t>(m.size()) / m.nested_count(), step.key, inside);
      }
      break;
    case PlanStep::kContainer: {
      // An empty container: its entry is its header.
      uint32_t words[kContainerWords];
      if (const uint32_t n = EmptyContainerHeader(m, value, words)) {
        const uint32_t entry = pass.Open(step.key);
        pass.Words(words, n);
        pass.Close(entry);
        return kStatusOk;
      }
      break;
    }
    case PlanStep::kBytes: {
      const uint32_t entry = pass.Open(step.key);
      pass.template Encoded<internal::ValueCodec<ZtBinaryArray>>(
          *reinterpret_cast<const ZtBinaryArray*>(value));
      pass.Close(entry);
      return kStatusOk;
    }
    case PlanStep::kRaw1:
    case PlanStep::kRaw2:
    case PlanStep::kRaw4:
    case PlanStep::kRaw8:
    case PlanStep::kRaw:
      // Measure counts raw members beforehand and EmitAt writes them itself.
      assert(false && "a raw member never reaches TakeStep");
      break;
    case PlanStep::kDescriptor:
      break;
  }
  return pass.Member(m, record, inside);
}

// Adds the size of the struct record to `*acc`.
// With none of `levels` left the record is refused (kStatusTooDeep). The raw members' entries
// have sizes known since registration; the sum is kept in 64 bits and handed back through
// WireSize, so that no size wraps.
Status ZtStructRegBase::Measure(const void* record, uint32_t* acc, Levels levels) const {
  // What the records inside this one may open; a flat one measured here takes one of them.
  Levels inside;
  ZT_TRY(levels.Enter(&inside));
  if (flat_) {
    *acc = WireSize(uint64_t{*acc} + MeasureFlat(record));
    return kStatusOk;
  }
  Measuring pass(acc, kInnerHeaderSize + raw_entry_bytes_);
  for (const uint32_t i : sized_steps_) ZT_TRY(TakeStep(pass, i, record, inside));
  pass.Done();
  for (const ZtStructInfo& b : bases_) {
    if (b.base == nullptr) return kStatusBadData;  // a placeholder: see CheckBases
    ZT_TRY(b.base->Measure(At(record, b.offset), acc, inside));
  }
  return kStatusOk;
}

// Writes the entry of a raw or string member at `p`; returns its size. The step is taken
// by value: what it holds is read before the first store, which could alias it.
[[gnu::always_inline]] inline uint32_t ZtStructRegBase::EmitStep(const PlanStep step,
                                                                 const void* record, uint8_t* p) {
  const char* const value = At(record, step.offset);
  if (step.kind <= PlanStep::kRaw8) {
    Store64LE(p, step.header);
    CopyOneToEight(p + kInnerHeaderSize, value, step.size);
    return kInnerHeaderSize + step.size;
  }
  if (step.kind == PlanStep::kText) {
    // The text before its first zero code unit, then that unit: the terminator, unless the
    // text holds a zero unit before it.
    const ZTUString& text = *reinterpret_cast<const ZTUString*>(value);
    const uint32_t n = WideStringCodec::EncodedSize(text);
    Store64LE(p, step.header | (kInnerHeaderSize + n));
    WideStringCodec::Store(p + kInnerHeaderSize, text, n);
    return kInnerHeaderSize + n;
  }
  Store64LE(p, step.header);
  CopyBytes(p + kInnerHeaderSize, value, step.size);
  return kInnerHeaderSize + step.size;
}

// Writes the struct record of a flat type at `q`, where there is room for it as measured;
// returns where it ends.
[[gnu::always_inline]] inline uint8_t* ZtStructRegBase::EmitFlat(const void* record, uint8_t* q,
                                                                 uint32_t tag) const {
  Store32LE(q + 4, tag);
  uint8_t* w = q + kInnerHeaderSize;
  const PlanStep* const last = plan_.data() + plan_.size();
  for (const PlanStep* s = plan_.data(); s != last; ++s) w += EmitStep(*s, record, w);
  Store32LE(q, static_cast<uint32_t>(w - q));
  return w;
}

// Writes the struct record at the cursor, where the buffer has room for it as measured.
Status ZtStructRegBase::Emit(const void* record, ZtBinaryArray* out, uint32_t tag,
                             Levels levels) const {
  uint32_t pos = out->cursor();
  const Status status = EmitAt(record, out, &pos, tag, levels);
  SetBufferSize(*out, pos);
  out->SetCursor(pos);
  return status;
}

// Writes the struct record at `pos`, which it moves past what it wrote. Measuring took the
// levels of every record written here: taking them again refuses nothing.
Status ZtStructRegBase::EmitAt(const void* record, ZtBinaryArray* out, uint32_t* pos_io,
                               uint32_t tag, Levels levels) const {
  Levels inside;
  ZT_TRY(levels.Enter(&inside));
  Emitting pass(out, *pos_io);
  const uint32_t start = pass.Open(tag);
  Status status;
  const PlanStep* const steps = plan_.data();
  const auto count = static_cast<uint32_t>(plan_.size());
  uint32_t i = 0;
  while (i < count && status.ok()) {
    if (steps[i].kind <= PlanStep::kText) {
      // Raw members and strings in a row, each straight after the one before.
      do {
        pass.Entry(steps[i], record);
      } while (++i < count && steps[i].kind <= PlanStep::kText);
      continue;
    }
    status = TakeStep(pass, i++, record, inside);
  }
  for (size_t j = 0; j < bases_.size() && status.ok(); ++j) {
    const ZtStructInfo& b = bases_[j];
    assert(b.base != nullptr);  // measured first, which refuses a placeholder
    status = pass.Record(*b.base, At(record, b.offset), b.base->hash(), inside);
  }
  if (status.ok()) pass.Close(start);
  *pos_io = pass.pos();
  return status;
}

Status ZtStructRegBase::WriteGeneric(const void* record, ZtBinaryArray* out, uint32_t* acc,
                                     uint32_t tag, Levels levels) const {
  Levels inside;
  ZT_TRY(levels.Enter(&inside));
  ZT_TRY(CheckBases());
  InnerRecordWriter header;
  ZT_TRY(header.Begin(out, acc, tag));
  for (const ZtMemberInfo& m : members_) {
    // Raw members and strings: the entry header, then the bytes of the value.
    const void* value;
    uint32_t n;
    if (m.raw_size() != 0) {
      value = At(record, m.offset());
      n = m.raw_size();
    } else if (m.is_text()) {
      const ZTUString& text = *m.In<ZTUString>(record);
      value = text.c_str();
      n = WideStringCodec::EncodedSize(text);
    } else {
      ZT_TRY(m.WriteMember(record, out, acc, inside, Room::kToMake));
      continue;
    }
    ZT_TRY(CheckWireSize(uint64_t{kInnerHeaderSize} + n));
    const uint32_t length = kInnerHeaderSize + n;
    AddWireSize(acc, length);
    ZT_TRY(out->Grow(length));
    uint8_t* p = out->data() + out->cursor();
    Store32LE(p, length);
    Store32LE(p + 4, m.key());
    std::memcpy(p + kInnerHeaderSize, value, n);
    out->Advance(length);
  }
  for (const ZtStructInfo& b : bases_) {
    ZT_TRY(b.base->WriteGeneric(At(record, b.offset), out, acc, b.base->hash(), inside));
  }
  header.End(out);
  return kStatusOk;
}

Status ZtStructRegBase::ReadRecord(void* record, ZtBinaryArray* in) const {
  if (record == nullptr && !IgnoresRecord()) return kStatusInvalidParameter;
  ZT_TRY(CheckCarried());  // before any of it is read
  if (in == nullptr) return ReadStruct(record, nullptr, 0, TopLevels());
  const uint32_t remaining = in->Remaining();
  if (remaining < kRecordHeaderSize + kInnerHeaderSize) return kStatusBadData;
  const uint8_t* p = in->data() + in->cursor();
  const uint32_t length = Load32LE(p + 8);
  if (length < kInnerHeaderSize || length > remaining - kRecordHeaderSize) return kStatusBadData;
  if (Load32LE(p) != hash_) return kStatusBadData;
  const bool plans = PlansInUse();
  if (length == kInnerHeaderSize && Load32LE(p + 12) == 0 && plan_.empty() && bases_.empty() &&
      plans) {
    // The sixteen fixed bytes of a record without members, its checksum the type's own.
    if (Load32LE(p + 4) != bare_crc_) return kStatusBadData;
    in->Advance(kRecordHeaderSize + kInnerHeaderSize);
    return kStatusOk;
  }
  // The checksum covers the record with its own field read as zero: the register after
  // the type hash and that zero field is the type's own constant.
  const uint32_t crc = Crc32Update(p + kRecordHeaderSize, length, header_crc_);
  if (~crc != Load32LE(p + 4)) return kStatusBadData;
  in->Advance(kRecordHeaderSize);
  // Raw members alone take no memory to read.
  if (flat_ && text_count_ == 0 && parts_ <= ReadFlags::kLocal && plans) {
    return ReadStruct(record, in, 0, TopLevels());
  }
  return internal::BudgetedRead(in, [&] { return ReadStruct(record, in, 0, TopLevels()); });
}

// Reads the entry at `*p`, `left` bytes before the record's end, when it holds `step`'s raw
// or string member in its usual form, and moves `*p` past it. False for any other entry or
// kind of member (`*p` unchanged), and when a string could not be assigned: `status` then
// says why, and `*p` stands after the entry's header, where the descriptor's reader stops.
[[gnu::always_inline]] inline bool ZtStructRegBase::ReadStep(const PlanStep& step, void* record,
                                                             const uint8_t** p_io, uint32_t left,
                                                             Status* status) {
  const uint8_t* const p = *p_io;
  char* const value = At(record, step.offset);
  if (step.raw()) {
    if (left < kInnerHeaderSize + step.size || Load64LE(p) != step.header) return false;
    if (step.kind <= PlanStep::kRaw8) {
      CopyOneToEight(value, p + kInnerHeaderSize, step.size);
    } else {
      CopyBytes(value, p + kInnerHeaderSize, step.size);
    }
    *p_io = p + kInnerHeaderSize + step.size;
    return true;
  }
  // The least entry of a string: its header, then an empty string's terminator.
  constexpr uint32_t kLeastEntry = kInnerHeaderSize + WideStringCodec::kTerminatorSize;
  if (step.kind != PlanStep::kText || left < kLeastEntry) return false;
  const uint32_t length = Load32LE(p);
  if (Load32LE(p + 4) != step.key || length < kLeastEntry || length > left ||
      !TakeText(reinterpret_cast<ZTUString*>(value), p + kInnerHeaderSize,
                length - kInnerHeaderSize, status)) {
    return false;
  }
  if (status->failed()) {
    *p_io = p + kInnerHeaderSize;
    return false;
  }
  *p_io = p + length;
  return true;
}

// Reads the entries of a type with only raw and string members in declaration order,
// straight from the bytes at `*p` up to `last`: none of them hands the stream to a
// descriptor. Stops at the first entry that is not the next member's in its usual form and
// returns that member's step (the plan's end when all were read), `*p` past the members
// read (past the header of a string that could not be assigned, with `status` saying why).
[[gnu::always_inline]] inline const ZtStructRegBase::PlanStep* ZtStructRegBase::ReadFlatAt(
    void* record, const uint8_t** p_io, const uint8_t* last, Status* status) const {
  const uint8_t* p = *p_io;
  const PlanStep* const first = plan_.data();
  const PlanStep* const steps_end = first + plan_.size();
  const PlanStep* step = first;
  while (step != steps_end) {
    if (step->run != 0 && last - p >= step->run_bytes) {
      // A row of raw members with room for all of them: only their headers to check.
      const PlanStep* const run_end = step + step->run;
      for (; step != run_end && Load64LE(p) == step->header; ++step) {
        const uint32_t size = step->size;  // read before the stores, which could alias it
        CopyOneToEight(At(record, step->offset), p + kInnerHeaderSize, size);
        p += kInnerHeaderSize + size;
      }
      if (step != run_end) break;
      continue;
    }
    if (!ReadStep(*step, record, &p, static_cast<uint32_t>(last - p), status)) break;
    ++step;
  }
  *p_io = p;
  return step;
}

// Reads the struct record of a flat type from `record_at`, its header checked and its level
// taken already (`inside` are those left), to `end`: straight from the bytes, and by key from
// the first entry out of the usual order.
// The stream's cursor is set only where the record was not read whole in declaration
// order: to the record's end by the search by key, or after the header of a string that
// could not be assigned.
[[gnu::always_inline]] inline Status ZtStructRegBase::ReadFlatStruct(
    void* record, ZtBinaryArray* in, const uint8_t* record_at, const uint8_t* end, Levels inside,
    bool* kept_default) const {
  const uint8_t* p = record_at + kInnerHeaderSize;
  Status status;
  const PlanStep* const stopped = ReadFlatAt(record, &p, end, &status);
  if (stopped == plan_.data() + plan_.size() && p == end && status.ok()) [[likely]] {
    return kStatusOk;
  }
  in->SetCursor(static_cast<uint32_t>(p - in->data()));
  ZT_TRY(status);
  const auto done = static_cast<uint32_t>(stopped - plan_.data());
  // The levels left inside go on to the search by key, as from any record: a flat record
  // holds no record, so the search takes none of them.
  return ReadByKey(record, in, static_cast<uint32_t>(end - in->data()), done, true, inside,
                   kept_default);
}

// Renews the record in slot `index` of an owning list for a read: destroyed and constructed
// anew in its own memory (ops.renew_at). With `keep_texts` the buffers of this type's first
// kMeasuredTexts registered strings stay: the new record's strings take them, emptied, where
// they start without one. Null when the heap refused the new record (the slot is then empty).
void* ZtStructRegBase::RenewElement(ZtList& list, uint32_t index, const ZtRecordListOps& ops,
                                    bool keep_texts) const {
  const uint32_t n = keep_texts ? std::min(text_count_, kMeasuredTexts) : 0;
  if (n == 0) return ops.renew_at(list, index);
  ZTUString buffers[kMeasuredTexts];
  void* const old = list.GetAt(index);
  for (uint32_t i = 0; i < n; ++i) {
    buffers[i] = std::move(*reinterpret_cast<ZTUString*>(At(old, text_offsets_[i])));
  }
  void* const fresh = ops.renew_at(list, index);
  if (fresh == nullptr) return nullptr;
  for (uint32_t i = 0; i < n; ++i) {
    ZTUString& text = *reinterpret_cast<ZTUString*>(At(fresh, text_offsets_[i]));
    if (text.capacity() == 0 && buffers[i].capacity() != 0) {
      text = std::move(buffers[i]);
      text.Empty();
    }
  }
  return fresh;
}

// Reads a list of records of this type at the cursor (tag, count, element type hash, typed
// flag, then each record's struct record) into an owning list.
// - The list takes the stream's tag first; a header of another element type, or a count the
//   bytes left cannot hold, is refused with kStatusBadData.
// - Once the header is accepted (`accepted`, when given, says so) a view forgets the records
//   it views and owns from then on.
// - The records the list holds are read over as the plan of this type says (in place, or
//   renewed first); the others are made new and appended; a surplus is released.
// - A failing record and those after it are released; the ones before it stay.
Status ZtStructRegBase::ReadRecordList(ZtList& list, const ZtRecordListOps& ops, ZtBinaryArray* in,
                                       bool* accepted, Levels levels) const {
  using internal::ListHeader;
  uint32_t header[ListHeader::kWords];
  ZT_TRY(internal::TakeWords(in, header));
  const uint32_t count = header[ListHeader::kCount];
  list.SetTag(header[ListHeader::kTag]);
  if (header[ListHeader::kFlag] == 0 || header[ListHeader::kHash] != hash_) return kStatusBadData;
  if (count > in->Remaining() / kInnerHeaderSize) return kStatusBadData;
  if (accepted != nullptr) *accepted = true;
  ops.end_view(list);
  uint32_t over = 0;
  const uint32_t most = std::min(count, list.count());
  while (over < most && list.GetAt(over) != nullptr) ++over;
  ops.delete_from(list, over);
  list.SetGrowStep(std::max(count, ZtList::kDefaultGrowStep));

  const bool as_it_lies = read_over_.as_it_lies();
  uint32_t k = 0;
  Levels inside;  // a flat record holds none: its level is all it takes
  if (as_it_lies && flat_ && parts_ <= ReadFlags::kLocal && PlansInUse() &&
      levels.Enter(&inside).ok()) {
    // Flat records read as they lie, straight from the bytes, in a loop that keeps its
    // values in registers; a record header out of form is left to the loop below.
    const uint8_t* const data = in->data();
    const uint8_t* q = data + in->cursor();
    const uint8_t* const stop = data + in->size();
    for (; k < over; ++k) {
      const auto left = static_cast<uint32_t>(stop - q);
      if (left < kInnerHeaderSize || Load32LE(q + 4) != 0 || Load32LE(q) < kInnerHeaderSize ||
          Load32LE(q) > left) {
        break;
      }
      const uint8_t* const end = q + Load32LE(q);
      const Status status = ReadFlatStruct(list.GetAt(k), in, q, end, inside, nullptr);
      if (status.failed()) {
        ops.delete_from(list, k);
        return status;
      }
      q = end;
    }
    in->SetCursor(static_cast<uint32_t>(q - data));
  }
  for (; k < count; ++k) {
    Status status = kStatusBadData;
    if (in->Remaining() != 0) {
      if (k < over) {
        status = as_it_lies
                     ? ReadStruct(list.GetAt(k), in, 0, levels)
                     : ReadOver(
                           list.GetAt(k), in,
                           [&](bool keep_texts) { return RenewElement(list, k, ops, keep_texts); },
                           levels);
      } else {
        void* const e = ops.new_default();
        status = e != nullptr ? ReadStruct(e, in, 0, levels) : Status(kStatusNoMemory);
        if (status.ok()) status = list.Append(e);
        if (status.failed() && e != nullptr) ops.release(e);
      }
    }
    if (status.failed()) {
      ops.delete_from(list, k);
      return status;
    }
  }
  return kStatusOk;
}

// Reads the entries that hold the members, then the bases, in declaration order, each
// exactly as the search by key would; stops at the first entry that holds something else.
// `done` counts the parts read.
[[gnu::always_inline]] inline Status ZtStructRegBase::ReadInOrder(void* record, ZtBinaryArray* in,
                                                                  uint32_t end, uint32_t* done,
                                                                  Levels inside,
                                                                  bool* kept_default) const {
  const uint8_t* const data = in->data();
  uint32_t pos = in->cursor();
  uint32_t i = 0;
  Status status;
  const PlanStep* const steps = plan_.data();
  const uint32_t count = static_cast<uint32_t>(plan_.size());
  for (; i < count; ++i) {
    if (end - pos < kInnerHeaderSize) break;
    const PlanStep& step = steps[i];
    const uint8_t* p = data + pos;
    const bool read = ReadStep(step, record, &p, end - pos, &status);
    pos = static_cast<uint32_t>(p - data);
    if (read) continue;
    if (status.failed()) break;
    if ((step.kind == PlanStep::kContainer || step.kind == PlanStep::kRecordList) &&
        members_[i].container_ops() != nullptr &&
        TakeEmptyContainer(members_[i], At(record, members_[i].offset()), p, end - pos)) {
      pos += Load32LE(p);
      continue;
    }
    if (step.kind == PlanStep::kRecord && Load32LE(p + 4) == step.key) {
      // A nested record: its struct record, tagged with the member key.
      if (const ZtStructRegBase* nested = members_[i].reached_type()) {
        in->SetCursor(pos);
        status = nested->ReadStruct(At(record, step.offset), in, step.key, inside, kept_default);
        pos = in->cursor();
        if (status.failed()) break;
        continue;
      }
    }
    if (step.kind == PlanStep::kRecordList && Load32LE(p + 4) == step.key) {
      // A list of records: what its descriptor reads, without its typed code around it.
      const ZtMemberInfo& m = members_[i];
      if (const ZtStructRegBase* element = m.reached_type()) {
        in->SetCursor(pos);
        status = ReadInnerRecord(in, step.key, [&] {
          return element->ReadRecordList(*reinterpret_cast<ZtList*>(At(record, step.offset)),
                                         *m.list_ops(), in, nullptr, inside);
        });
        pos = in->cursor();
        if (status.failed()) break;
        continue;
      }
    }
    // The descriptor's way, as the search by key would take it for this entry.
    if (Load32LE(p + 4) != step.key) break;
    in->SetCursor(pos);
    status = members_[i].ReadMember(record, in, inside);
    pos = in->cursor();
    if (status.failed()) break;
  }
  if (status.ok() && i == count) {
    for (const ZtStructInfo& b : bases_) {
      if (end - pos < kInnerHeaderSize) break;
      const uint32_t tag = Load32LE(data + pos + 4);
      if (b.base == nullptr || b.base->hash() != tag) break;
      in->SetCursor(pos);
      status = b.base->ReadStruct(At(record, b.offset), in, tag, inside, kept_default);
      pos = in->cursor();
      if (status.failed()) break;
      ++i;
    }
  }
  in->SetCursor(pos);
  *done = i;
  return status;
}

Status ZtStructRegBase::ReadStruct(void* record, ZtBinaryArray* in, uint32_t tag, Levels levels,
                                   bool* kept_default) const {
  if (in == nullptr) {
    ZT_TRY(CheckBases());
    return ApplyDefaults(record, nullptr, kept_default);
  }

  Levels inside;
  ZT_TRY(levels.Enter(&inside));
  uint32_t end;
  ZT_TRY(CheckInnerRecord(in, tag, &end));
  if (!PlansInUse() || parts_ > ReadFlags::kLocal) {
    return ReadByKey(record, in, end, 0, false, inside, kept_default);
  }

  // Members and bases in declaration order take the plan; the first entry out of that order
  // hands the rest of the record to the search by key, as if it had read so far.
  if (flat_) {
    ZT_TRY(ReadFlatStruct(record, in, in->data() + in->cursor(), in->data() + end, inside,
                          kept_default));
    in->SetCursor(end);
    return kStatusOk;
  }
  in->Advance(kInnerHeaderSize);
  uint32_t done = 0;
  {
    ReadWindow window(in, end);
    ZT_TRY(ReadInOrder(record, in, end, &done, inside, kept_default));
  }
  if (done == parts_ && in->cursor() == end) return kStatusOk;
  return ReadByKey(record, in, end, done, true, inside, kept_default);
}

// Reads a struct record by key from the cursor, the first `done` parts already read; the
// cursor stands at the record's header until `header_taken`.
Status ZtStructRegBase::ReadByKey(void* record, ZtBinaryArray* in, uint32_t end, uint32_t done,
                                  bool header_taken, Levels inside, bool* kept_default) const {
  ZT_TRY(CheckBases());
  ReadFlags flags;
  ZT_TRY(flags.Init(parts_));
  std::memset(flags.get(), 1, done);
  if (!header_taken) in->Advance(kInnerHeaderSize);
  {
    ReadWindow window(in, end);
    ZT_TRY(ReadInner(record, in, end, flags.get(), inside, kept_default));
    ZT_TRY(ApplyDefaults(record, flags.get(), kept_default));
  }
  in->SetCursor(end);
  return kStatusOk;
}

Status ZtStructRegBase::ReadInner(void* record, ZtBinaryArray* in, uint32_t end, uint8_t* flags,
                                  Levels inside, bool* kept_default) const {
  const size_t member_count = members_.size();
  size_t next = 0;  // streams usually hold the members in order
  while (in->cursor() < end) {
    if (end - in->cursor() < kInnerHeaderSize) return kStatusBadData;
    const uint8_t* p = in->data() + in->cursor();
    const uint32_t length = Load32LE(p);
    const uint32_t tag = Load32LE(p + 4);

    size_t found = member_count;
    if (unique_keys_ && next < member_count && members_[next].key() == tag && !flags[next]) {
      found = next;
    } else {
      for (size_t i = 0; i < member_count; ++i) {
        if (!flags[i] && members_[i].key() == tag) {
          found = i;
          break;
        }
      }
    }
    if (found < member_count) {
      const ZtMemberInfo& m = members_[found];
      bool done;
      ZT_TRY(ReadDirect(m, record, in, p, length, end, &done));
      if (!done && kept_default != nullptr && m.nested_hash() != 0 && m.nested_count() == 0) {
        // A nested record, read as its descriptor reads it, telling what its defaults kept.
        if (const ZtStructRegBase* nested = m.reached_type()) {
          ZT_TRY(nested->ReadStruct(At(record, m.offset()), in, m.key(), inside, kept_default));
          done = true;
        }
      }
      if (!done) ZT_TRY(m.ReadMember(record, in, inside));
      flags[found] = 1;
      next = found + 1;
      continue;
    }

    bool taken = false;
    for (size_t j = 0; j < bases_.size(); ++j) {
      const ZtStructInfo& b = bases_[j];
      assert(b.base != nullptr);  // ReadByKey refused a placeholder
      if (!flags[member_count + j] && b.base->hash() == tag) {
        ZT_TRY(b.base->ReadStruct(At(record, b.offset), in, tag, inside, kept_default));
        flags[member_count + j] = 1;
        taken = true;
        break;
      }
    }
    if (taken) continue;

    // Nobody here knows this record: skip it by its length, which must keep it within the
    // record around it as a member's entry must.
    if (length < kInnerHeaderSize || length > end - in->cursor()) return kStatusBadData;
    in->Advance(length);
  }
  return kStatusOk;
}

Status ZtStructRegBase::ApplyDefaults(void* record, const uint8_t* flags,
                                      bool* kept_default) const {
  for (size_t i = 0; i < members_.size(); ++i) {
    if (flags == nullptr || !flags[i]) {
      const ZtMemberInfo& m = members_[i];
      if (kept_default != nullptr && !m.default_replaces()) *kept_default = true;
      ZT_TRY(m.SetDefault(record));
    }
  }
  for (size_t j = 0; j < bases_.size(); ++j) {
    if (flags == nullptr || !flags[members_.size() + j]) {
      const ZtStructInfo& b = bases_[j];
      assert(b.base != nullptr);  // its callers refused a placeholder
      // Defaults are set by the type alone, whatever the stream: they take no level.
      ZT_TRY(b.base->CheckBases());
      ZT_TRY(b.base->ApplyDefaults(At(record, b.offset), nullptr, kept_default));
    }
  }
  return kStatusOk;
}

}  // namespace zt
