// The container record against protobuf at protobuf's own boundary, in one run: a filled
// message to bytes, bytes parsed into a reused message or an arena; beside them a
// hand-written writer and reader of exactly our bytes (the floor), a plain copy of the same
// bytes, the heap requests of a steady stream of reads and the start-up of the process-wide
// registry. Every case runs in interleaved rounds; the table shows each case's median.
//
//   taskset -c 7 build/default/bench/zt_serializer_ratios [rounds]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bench_catalog.h"
#include "ratio_timing.h"
#include "zt/core/copy.h"
#include "zt/platform/alloc.h"
#include "zt/serializer/codecs/string_reader_access.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/type_registry.h"

#if ZT_BENCH_PROTOBUF
#include <google/protobuf/arena.h>

#include "container_bench.pb.h"
#endif

namespace zt::bench {

using internal::CopyBytes;
using internal::Load32LE;
using internal::Load64LE;
using internal::MemberKey;
using internal::Store16LE;
using internal::Store32LE;
using internal::Store64LE;
using internal::TextLength;

namespace {

// Ends the process with status 1, so no ratio is computed from work that failed. It does not
// return, and callers need no path for going on after it.
[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "zt_serializer_ratios: %s\n", what);
  std::exit(1);
}

// ---- The floor: our bytes for exactly this record, written and read by hand ----

constexpr uint32_t kHeader = 8;
// Each key is made at compile time from a member's name and its type name together. Both strings
// have to match the record's description: a wrong one changes the bytes, and Run stops at its
// comparison with SerializeByName.
constexpr uint32_t kVersionKey = MemberKey("version", "DWORD");
constexpr uint32_t kCreatedKey = MemberKey("created", "__int64");
constexpr uint32_t kNameKey = MemberKey("name", "ZTUString");
constexpr uint32_t kEntriesKey = MemberKey("entries", "ZtListZtNew<BenchEntry>");
constexpr uint32_t kIdKey = MemberKey("id", "DWORD");
constexpr uint32_t kFlagsKey = MemberKey("flags", "DWORD");
constexpr uint32_t kSizeKey = MemberKey("size", "__int64");
constexpr uint32_t kModifiedKey = MemberKey("modified", "__int64");
constexpr uint32_t kPathKey = MemberKey("path", "ZTUString");
constexpr uint32_t kOwnerKey = MemberKey("owner", "ZTUString");
// These two identify record types, not members: the catalogue's hash opens the record, the entry's
// stands once in the list header.
constexpr uint32_t kCatalogHash = NameHash("BenchCatalog");
constexpr uint32_t kEntryHash = NameHash("BenchEntry");

// Packs size and key into one number, so that a header is written with one store and compared with
// one load. Little-endian order puts the low half first: a DWORD gives 8 + 4 = 12 in bytes 0 to 3
// and its key in bytes 4 to 7.
constexpr uint64_t EntryHeader(uint32_t key, uint32_t value_bytes) {
  return (uint64_t{key} << 32) | (kHeader + value_bytes);
}

// length() counts bytes here, not UTF-16 units, and the 2 is the terminator. The six letters of
// "nested" take 12 bytes, so the entry is 8 + 12 + 2 = 22; an empty text still takes 10.
uint32_t TextEntrySize(const ZTUString& s) { return kHeader + s.length() + 2u; }

// Two DWORD members at 12 and two __int64 members at 16 make 64 with the element's own header; the
// texts come on top, so with both empty it is 84. It has to agree with what FloorWrite stores per
// element, because the array is grown by this sum beforehand.
uint32_t EntrySize(const BenchEntry& e) {
  return kHeader + 2 * 12 + 2 * 16 + TextEntrySize(e.path) + TextEntrySize(e.owner);
}

// Returns the place for the next entry. The room must already be there: FloorWrite reserves it
// through TextEntrySize, so the two have to change together.
uint8_t* PutText(uint8_t* p, uint32_t key, const ZTUString& s) {
  const uint32_t n = s.length();
  Store32LE(p, kHeader + n + 2u);
  Store32LE(p + 4, key);
  CopyBytes(p + kHeader, s.c_str(), n);
  Store16LE(p + kHeader + n, 0);
  return p + kHeader + n + 2u;
}

// sizeof(V) sets both the size field and the step, so V must have the width of the type named in
// the key: a uint32_t moves p by 12, an int64_t by 16.
template <class V>
uint8_t* PutValue(uint8_t* p, uint32_t key, V value) {
  Store64LE(p, EntryHeader(key, sizeof(V)));
  std::memcpy(p + kHeader, &value, sizeof(V));
  return p + kHeader + sizeof(V);
}

// Works in two passes: first the sizes, so that the array grows once, then the bytes in order. The
// record goes behind whatever out already holds, and false means that the array could not grow.
bool FloorWrite(const BenchCatalog& c, ZtBinaryArray* out) {
  uint32_t list = kHeader + 16;
  for (uint32_t i = 0; i < c.entries.count(); ++i) list += EntrySize(*c.entries.GetAt(i));
  // body counts from the size field at offset 8, so it leaves out the type hash and the checksum.
  // With an empty name and no entries, list is 24, body is 8 + 12 + 16 + 10 + 24 = 70, and the
  // array grows by 78 bytes.
  const uint32_t body = kHeader + 12 + 16 + TextEntrySize(c.name) + list;
  const uint32_t start = out->size();
  if (out->Grow(kHeader + body).failed()) return false;
  // Taken after Grow, since growing may move the storage. record stays at the start for the
  // checksum while p walks on.
  uint8_t* const record = out->data() + start;
  uint8_t* p = record;
  Store32LE(p, kCatalogHash);
  // The checksum is computed with this field at zero, so the zero has to be in place before Crc32
  // runs.
  Store32LE(p + 4, 0);
  Store32LE(p + 8, body);
  Store32LE(p + 12, 0);
  p += 16;
  p = PutValue(p, kVersionKey, c.version);
  p = PutValue(p, kCreatedKey, c.created);
  p = PutText(p, kNameKey, c.name);
  // This size covers the 24-byte list header and all elements. The element type's hash is stored
  // here once, not in each element.
  Store32LE(p, list);
  Store32LE(p + 4, kEntriesKey);
  Store32LE(p + 8, c.entries.tag());
  Store32LE(p + 12, c.entries.count());
  Store32LE(p + 16, kEntryHash);
  Store32LE(p + 20, 1);
  p += 24;
  for (uint32_t i = 0; i < c.entries.count(); ++i) {
    const BenchEntry& e = *c.entries.GetAt(i);
    // An element opens with its size and a zero where a member would have its key; FloorReader
    // insists on that zero.
    Store32LE(p, EntrySize(e));
    Store32LE(p + 4, 0);
    p += 8;
    p = PutValue(p, kIdKey, e.id);
    p = PutValue(p, kFlagsKey, e.flags);
    p = PutValue(p, kSizeKey, e.size);
    p = PutValue(p, kModifiedKey, e.modified);
    p = PutText(p, kPathKey, e.path);
    p = PutText(p, kOwnerKey, e.owner);
  }
  // Comes last because it covers every byte of the record; a change made after it would no longer
  // match.
  Store32LE(record + 4, Crc32(record, kHeader + body));
  out->SetCursor(start + kHeader + body);
  return true;
}

// Reads exactly the layout above (every header checked, the checksum too) over the record's
// own strings and list elements, as our reader does for an element type whose members hold
// all of its state (Run checks that BenchEntry is one).
class FloorReader {
 public:
  // Borrows the bytes, which must outlive the reader and are not changed. A reader is good for one
  // Read: after a successful one nothing is left, and a second would fail.
  FloorReader(const uint8_t* p, uint32_t size) : p_(p), end_(p + size) {}

  // Checks and copies in one forward pass. The checksum is verified before c is touched, but a
  // mismatch found after that returns false with c partly overwritten.
  bool Read(BenchCatalog* c) {
    // The 16 fixed bytes must be present before the loads; this also keeps Left() - 8 below from
    // wrapping round.
    if (Left() < 16 || Load32LE(p_) != kCatalogHash) return false;
    const uint32_t body = Load32LE(p_ + 8);
    // body may be neither smaller than its own 8-byte header nor reach past the input. An input of
    // 78 bytes admits a body of at most 70.
    if (body < kHeader || body > Left() - 8 || Load32LE(p_ + 12) != 0) return false;
    // The register after the type hash and a zero checksum field is a constant.
    static const uint32_t header_crc = [] {
      // These are the first 8 bytes as the writer hashed them. Starting from their register means
      // that the input's checksum field need not be zeroed first.
      uint8_t header[8] = {};
      Store32LE(header, kCatalogHash);
      return internal::Crc32Update(header, sizeof(header), 0xFFFFFFFFu);
    }();
    if (~internal::Crc32Update(p_ + 8, body, header_crc) != Load32LE(p_ + 4)) return false;
    // From here on Left() counts to the end of this record, not of the input, so bytes that follow
    // it are ignored and no member can run into them.
    end_ = p_ + 8 + body;
    p_ += 16;
    // Members are expected in exactly the writer's order, with no search by key; the first that
    // does not fit ends the read.
    if (!Value(kVersionKey, &c->version) || !Value(kCreatedKey, &c->created) ||
        !Text(kNameKey, &c->name)) {
      return false;
    }
    // The list has to fill the rest of the record, which makes it the last member. Its 24 header
    // bytes are tested first because the other loads need them.
    if (Left() < 24 || Load32LE(p_ + 4) != kEntriesKey || Load32LE(p_) != Left() ||
        Load32LE(p_ + 16) != kEntryHash || Load32LE(p_ + 20) != 1) {
      return false;
    }
    c->entries.SetTag(Load32LE(p_ + 8));
    const uint32_t count = Load32LE(p_ + 12);
    // An element takes at least 8 bytes, so a count that cannot fit is refused before the list is
    // changed. The bound is coarse, as Left() still includes the list header: 240 bytes admit 30,
    // though only 216 hold elements. The checks per element settle the rest.
    if (count > Left() / kHeader) return false;
    p_ += 24;
    // Drops only the surplus and keeps the other elements for overwriting, so their string buffers
    // can serve again. With 5 held and 3 to read, three remain; with 3 held and 5 to read, none is
    // dropped and the loop appends two.
    c->entries.DeleteFrom(std::min(count, c->entries.count()));
    for (uint32_t i = 0; i < count; ++i) {
      BenchEntry* e = c->entries.GetAt(i);
      if (e == nullptr) {
        e = internal::ZtListElement<BenchEntry>::NewDefault();
        if (e == nullptr || c->entries.Append(e).failed()) return false;
      }
      if (Left() < 8 || Load32LE(p_ + 4) != 0) return false;
      const uint32_t n = Load32LE(p_);
      if (n < kHeader || n > Left()) return false;
      // Fixed before p_ moves, since n includes the element's header. The members must end exactly
      // here, so an element that is too short or too long for them is refused.
      const uint8_t* const entry_end = p_ + n;
      p_ += 8;
      if (!Value(kIdKey, &e->id) || !Value(kFlagsKey, &e->flags) || !Value(kSizeKey, &e->size) ||
          !Value(kModifiedKey, &e->modified) || !Text(kPathKey, &e->path) ||
          !Text(kOwnerKey, &e->owner) || p_ != entry_end) {
        return false;
      }
    }
    // Bytes left over inside the record are an error too, not padding.
    return p_ == end_;
  }

 private:
  // The result is unsigned, so p_ must not pass end_. The methods keep to that by testing the
  // length before they advance.
  uint32_t Left() const { return static_cast<uint32_t>(end_ - p_); }

  // One comparison covers size and key, so a wrong width is refused like a wrong key. The length
  // test comes first because both the load and the copy depend on it; p_ moves only on success.
  template <class V>
  bool Value(uint32_t key, V* value) {
    if (Left() < kHeader + sizeof(V) || Load64LE(p_) != EntryHeader(key, sizeof(V))) return false;
    std::memcpy(value, p_ + kHeader, sizeof(V));
    p_ += kHeader + sizeof(V);
    return true;
  }

  // The text's length is not stored on its own: it follows from the entry size and must agree with
  // the place of the terminator. For "nested" n is 22, which leaves 14 bytes, 12 of text and 2 of
  // zero. An earlier terminator gives a smaller length and is refused.
  bool Text(uint32_t key, ZTUString* s) {
    if (Left() < kHeader + 2 || Load32LE(p_ + 4) != key) return false;
    const uint32_t n = Load32LE(p_);
    if (n < kHeader + 2 || n > Left()) return false;
    const uint32_t text =
        internal::StringReaderAccess::TakeTerminated(*s, p_ + kHeader, n - kHeader);
    if (text == internal::StringReaderAccess::kNotTaken) {  // a short text, or one that needs a
                                                            // larger buffer
      const uint32_t measured = TextLength(p_ + kHeader, n - kHeader);
      // Tested before Assign, so on this path a text that does not end at the entry's end leaves
      // the string as it was.
      if (measured + 2 != n - kHeader) return false;
      if (s->Assign(reinterpret_cast<const char16_t*>(p_ + kHeader), measured).failed()) {
        return false;
      }
    } else if (text + 2 != n - kHeader) {
      return false;
    }
    p_ += n;
    return true;
  }

  const uint8_t* p_;
  const uint8_t* end_;
};

// ---- Heap requests of the framework ----

struct CountingHeap {
  // self is the context given to SetHeap, the CountingHeap itself. The block comes from the
  // previous heap, so it can still be released there once counting has ended.
  static void* Allocate(std::size_t size, void* self) {
    auto* h = static_cast<CountingHeap*>(self);
    ++h->requests;
    return h->previous.allocate(size, h->previous.context);
  }
  // Releases are passed on without being counted, and blocks obtained before counting began go
  // back to the heap they came from.
  static void Release(void* block, std::size_t size, void* self) {
    auto* h = static_cast<CountingHeap*>(self);
    h->previous.release(block, size, h->previous.context);
  }
  // Installs itself and keeps the heap it replaces. The heap holds this as its context, so the
  // object must stay where it is until the destructor puts the old heap back.
  CountingHeap() { previous = platform::SetHeap(platform::Heap{&Allocate, &Release, this}); }
  ~CountingHeap() { platform::SetHeap(previous); }

  platform::Heap previous{};
  uint64_t requests = 0;
};

#if ZT_BENCH_PROTOBUF
// Copies the UTF-16 units as raw bytes without converting them, so "nested" becomes 12 bytes in
// the message.
void SetText(const ZTUString& text, std::string* bytes) {
  bytes->assign(reinterpret_cast<const char*>(text.c_str()), text.length());
}
// The size handed to Assign is in bytes, as length() gave it, not in char16_t units.
void GetText(const std::string& bytes, ZTUString* text) {
  text->Assign(reinterpret_cast<const char16_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()))
      .Ignore();
}
// Adds to the message's entries without clearing them, so m has to start empty; a second call on
// the same message would double the list.
void ToMessage(const BenchCatalog& c, Catalog* m) {
  m->set_version(c.version);
  m->set_created(c.created);
  SetText(c.name, m->mutable_name());
  for (uint32_t i = 0; i < c.entries.count(); ++i) {
    const BenchEntry& e = *c.entries.GetAt(i);
    Entry* pe = m->add_entries();
    pe->set_id(e.id);
    pe->set_flags(e.flags);
    pe->set_size(e.size);
    pe->set_modified(e.modified);
    SetText(e.path, pe->mutable_path());
    SetText(e.owner, pe->mutable_owner());
  }
}
bool FromMessage(const Catalog& m, BenchCatalog* c) {
  c->version = m.version();
  c->created = m.created();
  GetText(m.name(), &c->name);
  // Unlike FloorReader, this empties the list and makes each element anew, and the struct to
  // struct read pays for that in every run.
  c->entries.DeleteAll();
  for (const Entry& pe : m.entries()) {
    BenchEntry* e = internal::ZtListElement<BenchEntry>::NewDefault();
    if (e == nullptr) return false;
    e->id = pe.id();
    e->flags = pe.flags();
    e->size = pe.size();
    e->modified = pe.modified();
    GetText(pe.path(), &e->path);
    GetText(pe.owner(), &e->owner);
    // The element belongs to the list only once Append succeeds; until then it has to be released
    // here.
    if (c->entries.Append(e).failed()) {
      internal::ZtListElement<BenchEntry>::Release(e);
      return false;
    }
  }
  return true;
}

// An arena starting in a block of its own, reused by every parse.
class ProtoArena {
 public:
  ProtoArena() : arena_(Options(block_)) {}
  google::protobuf::Arena* get() { return &arena_; }
  void Reset() { arena_.Reset(); }

 private:
  // The arena uses block first, so messages that fit into its 16 KiB need no further block, and
  // Reset makes it available again.
  static google::protobuf::ArenaOptions Options(char* block) {
    google::protobuf::ArenaOptions options;
    options.initial_block = block;
    options.initial_block_size = kBlockSize;
    return options;
  }
  static constexpr size_t kBlockSize = 16 << 10;
  // Declared before arena_ so that it is destroyed after it: the arena works in this storage until
  // its own end.
  alignas(16) char block_[kBlockSize];
  google::protobuf::Arena arena_;
};
#endif

// Confirms that ours and the floor produce the same bytes before anything is timed. A missed
// target is only printed; the exit status stays 0.
int Run(int rounds) {
  const TypeRegistry& registry = CatalogRegistry();
  const BenchCatalog catalog = SampleCatalog();

  // Our bytes, and the floor's bytes checked against them.
  ZtBinaryArray ours;
  if (registry.SerializeByName(&catalog, &ours, "BenchCatalog").failed()) Fail("write");
  {
    ZtBinaryArray floor;
    if (!FloorWrite(catalog, &floor)) Fail("floor write");
    // Sizes are compared first, which keeps memcmp within both arrays.
    if (floor.size() != ours.size() || std::memcmp(floor.data(), ours.data(), ours.size()) != 0) {
      Fail("the floor writer's bytes differ from SerializeByName's");
    }
    BenchCatalog back;
    if (!FloorReader(ours.data(), ours.size()).Read(&back)) Fail("floor read");
    // Writing the record back checks the floor reader's result without a comparison of each field:
    // a wrong member would show up as different bytes.
    ZtBinaryArray again;
    if (registry.SerializeByName(&back, &again, "BenchCatalog").failed() || !(again == ours)) {
      Fail("the floor reader's record differs");
    }
  }
  const uint32_t bytes = ours.size();
  if (!internal::SerializerAccess::ReadOverOf(*registry.FindType("BenchEntry")).in_place()) {
    Fail("our reader renews BenchEntry elements: the floor reader no longer does its work");
  }

  // These arrays and the target records live outside the cases, so later runs can reuse what
  // earlier ones allocated. The cases capture them by reference and must not run after they are
  // gone.
  ZtBinaryArray out;
  ZtBinaryArray in;
  if (in.AssignBytes(ours.data(), bytes).failed()) Fail("copy");
  BenchCatalog back;
  BenchCatalog floor_back;
  std::vector<uint8_t> copy(bytes);

  Case our_write{"our write: record to bytes", [&] {
                   out.Reset(false);
                   if (registry.SerializeByName(&catalog, &out, "BenchCatalog").failed()) {
                     Fail("write");
                   }
                   Keep(out.data());
                 }};
  Case our_read{"our read: bytes into the same record", [&] {
                  in.SetCursor(0);
                  if (registry.DeserializeByName(&back, &in, "BenchCatalog").failed()) {
                    Fail("read");
                  }
                  Keep(back.entries.count());
                }};
  Case floor_write{"floor write (hand-written, same bytes)", [&] {
                     out.Reset(false);
                     if (!FloorWrite(catalog, &out)) Fail("floor write");
                     Keep(out.data());
                   }};
  Case floor_read{"floor read (hand-written, same bytes)", [&] {
                    // Reads from the raw pointer, so no rewind is needed, but each run needs a new
                    // FloorReader because Read uses it up.
                    if (!FloorReader(in.data(), bytes).Read(&floor_back)) Fail("floor read");
                    Keep(floor_back.entries.count());
                  }};
  Case memcpy_case{"memcpy of our bytes", [&] {
                     std::memcpy(copy.data(), in.data(), bytes);
                     Keep(copy.data());
                   }};
  std::vector<Case*> cases = {&our_write, &our_read, &floor_write, &floor_read, &memcpy_case};

#if ZT_BENCH_PROTOBUF
  Catalog filled;
  ToMessage(catalog, &filled);
  std::string pb_bytes;
  filled.SerializeToString(&pb_bytes);
  std::string pb_out;
  Catalog reused;
  auto* arena = new ProtoArena;
  Case pb_write{"protobuf: filled message to bytes", [&] {
                  // ByteSizeLong also caches the sizes inside the message, and the serializing
                  // call relies on them and on room for n bytes. The order has to stay, with no
                  // change to the message in between.
                  const size_t n = filled.ByteSizeLong();
                  pb_out.resize(n);
                  filled.SerializeWithCachedSizesToArray(reinterpret_cast<uint8_t*>(pb_out.data()));
                  Keep(pb_out.data());
                }};
  Case pb_read{"protobuf: bytes into a reused message", [&] {
                 if (!reused.ParseFromArray(pb_bytes.data(), static_cast<int>(pb_bytes.size()))) {
                   Fail("protobuf read");
                 }
                 Keep(reused.entries_size());
               }};
  Case pb_arena{"protobuf: bytes into an arena message", [&] {
                  auto* m = google::protobuf::Arena::CreateMessage<Catalog>(arena->get());
                  if (!m->ParseFromArray(pb_bytes.data(), static_cast<int>(pb_bytes.size()))) {
                    Fail("protobuf read");
                  }
                  // Has to come before Reset, which ends the life of the arena's messages, m among
                  // them.
                  Keep(m->entries_size());
                  arena->Reset();
                }};
  BenchCatalog pb_back;
  // Includes the step from record to message, which pb_write leaves out. The message is new in
  // each run, as ToMessage needs an empty one.
  Case pb_struct_write{
      "struct to struct: record, message, bytes", [&] {
        auto* m = google::protobuf::Arena::CreateMessage<Catalog>(arena->get());
        ToMessage(catalog, m);
        pb_out.resize(m->ByteSizeLong());
        m->SerializeWithCachedSizesToArray(reinterpret_cast<uint8_t*>(pb_out.data()));
        Keep(pb_out.data());
        arena->Reset();
      }};
  Case pb_struct_read{
      "struct to struct: bytes, message, record", [&] {
        auto* m = google::protobuf::Arena::CreateMessage<Catalog>(arena->get());
        if (!m->ParseFromArray(pb_bytes.data(), static_cast<int>(pb_bytes.size())) ||
            !FromMessage(*m, &pb_back)) {
          Fail("protobuf read");
        }
        Keep(pb_back.entries.count());
        arena->Reset();
      }};
  cases.insert(cases.end(), {&pb_write, &pb_read, &pb_arena, &pb_struct_write, &pb_struct_read});
#endif

  // Fills the samples; Median needs at least one, so no case can be printed before this.
  Measure(cases, rounds);

  std::printf("Container record: %d nested records with strings; our bytes %u", kEntries, bytes);
#if ZT_BENCH_PROTOBUF
  std::printf(", protobuf's %zu", pb_bytes.size());
#endif
  std::printf("\nMedians of %d interleaved rounds, ns per operation.\n\n", rounds);
  std::printf("%-44s %10s\n", "case", "ns");
  for (Case* c : cases) std::printf("%-44s %10.1f\n", c->name, c->Median());

  const double w = our_write.Median();
  const double r = our_read.Median();
  std::printf("\n%-44s %8s %8s  %s\n", "ratio", "value", "target", "");
#if ZT_BENCH_PROTOBUF
  // A ratio below 1 means that ours is faster. The limits are inclusive: 600 ns against 800 ns
  // gives 0.75, which is printed as met.
  const double pw = pb_write.Median();
  const double pr = pb_read.Median();
  std::printf("%-44s %8.2f %8s  %s\n", "our write / protobuf message to bytes", w / pw, "<= 0.75",
              Verdict(w / pw, 0.75));
  std::printf("%-44s %8.2f %8s  %s\n", "our read / protobuf into a reused message", r / pr,
              "<= 0.50", Verdict(r / pr, 0.50));
  std::printf("%-44s %8.2f\n", "our read / protobuf into an arena message", r / pb_arena.Median());
  std::printf("%-44s %8.2f\n", "floor write / protobuf message to bytes",
              floor_write.Median() / pw);
  std::printf("%-44s %8.2f\n", "floor read / protobuf into a reused message",
              floor_read.Median() / pr);
#endif
  // Shows what the registry-driven code costs over the hand-written one: at 1.5 it takes half as
  // long again.
  std::printf("%-44s %8.2f %8s  %s\n", "our write / floor write", w / floor_write.Median(),
              "<= 1.5", Verdict(w / floor_write.Median(), 1.5));
  std::printf("%-44s %8.2f %8s  %s\n", "our read / floor read", r / floor_read.Median(), "<= 1.5",
              Verdict(r / floor_read.Median(), 1.5));
#if ZT_BENCH_PROTOBUF
  std::printf("%-44s %8.2f\n", "struct to struct write: ours / protobuf",
              w / pb_struct_write.Median());
  std::printf("%-44s %8.2f\n", "struct to struct read: ours / protobuf",
              r / pb_struct_read.Median());
  // The arena cases still refer to this pointer and must not run again. our_read and our_write,
  // which run once more below, do not use it.
  delete arena;
#endif

  // The read by the list's length: ours into the same record against protobuf into a reused
  // message, alone and with the checksum of the same bytes that ours verifies.
  {
    std::printf("\n%-10s %10s %12s %10s %12s %10s\n", "entries", "ours ns", "ns per entry",
                "/protobuf", "/pb+checksum", "/floor");
    // Records, buffers and cases are built anew for each length, so samples do not mix. The time
    // per entry shows whether cost grows in step with the list: 50,000 ns for 1,000 entries is 50.
    for (const int n : {10, 100, 1000, 10000}) {
      const BenchCatalog sized = SampleCatalog(n);
      ZtBinaryArray sized_in;
      if (registry.SerializeByName(&sized, &sized_in, "BenchCatalog").failed()) Fail("write");
      BenchCatalog sized_back;
      BenchCatalog sized_floor_back;
      Case read{"our read", [&] {
                  sized_in.SetCursor(0);
                  if (registry.DeserializeByName(&sized_back, &sized_in, "BenchCatalog").failed()) {
                    Fail("read");
                  }
                  Keep(sized_back.entries.count());
                }};
      Case floor{"floor read", [&] {
                   if (!FloorReader(sized_in.data(), sized_in.size()).Read(&sized_floor_back)) {
                     Fail("floor read");
                   }
                   Keep(sized_floor_back.entries.count());
                 }};
      std::vector<Case*> sized_cases = {&read, &floor};
#if ZT_BENCH_PROTOBUF
      Catalog sized_message;
      ToMessage(sized, &sized_message);
      std::string sized_pb;
      sized_message.SerializeToString(&sized_pb);
      Catalog sized_reused;
      Case pb{
          "protobuf read", [&] {
            if (!sized_reused.ParseFromArray(sized_pb.data(), static_cast<int>(sized_pb.size()))) {
              Fail("protobuf read");
            }
            Keep(sized_reused.entries_size());
          }};
      Case pb_crc{
          "protobuf read with a checksum", [&] {
            // Runs over protobuf's bytes, not over our record, and adds a checksum pass to the
            // same parse as above.
            Keep(Crc32(reinterpret_cast<const uint8_t*>(sized_pb.data()),
                       static_cast<uint32_t>(sized_pb.size())));
            if (!sized_reused.ParseFromArray(sized_pb.data(), static_cast<int>(sized_pb.size()))) {
              Fail("protobuf read");
            }
            Keep(sized_reused.entries_size());
          }};
      sized_cases.insert(sized_cases.end(), {&pb, &pb_crc});
#endif
      Measure(sized_cases, rounds);
      const double ours = read.Median();
#if ZT_BENCH_PROTOBUF
      const double to_pb = ours / pb.Median();
      const double to_pb_crc = ours / pb_crc.Median();
#else
      // Without protobuf both columns print 0.00, which means not measured.
      const double to_pb = 0;
      const double to_pb_crc = 0;
#endif
      std::printf("%-10d %10.0f %12.1f %10.2f %12.2f %10.2f", n, ours, ours / n, to_pb, to_pb_crc,
                  ours / floor.Median());
#if ZT_BENCH_PROTOBUF
      // The row for 10 entries gets its ratio but no verdict.
      if (n >= 100) std::printf("  target <= 0.55 of protobuf: %s", Verdict(to_pb, 0.55));
#endif
      std::printf("\n");
    }
  }

  // Heap requests of a steady stream of reads and writes.
  {
    constexpr int kReads = 1000;
    CountingHeap heap;
    // Measure has already filled this record, so first-time growth is not counted. Setting
    // requests to zero below keeps writes apart from reads; 2,000 requests over 1,000 reads would
    // print 2.00.
    for (int k = 0; k < kReads; ++k) our_read.run();
    const double reads = static_cast<double>(heap.requests) / kReads;
    heap.requests = 0;
    for (int k = 0; k < kReads; ++k) our_write.run();
    std::printf("\nheap requests per read in steady state: %.2f (target 0); per write: %.2f\n",
                reads, static_cast<double>(heap.requests) / kReads);
  }

  // Start-up: a fresh registry through the real start-up sequence.
  {
    std::vector<double> samples;
    size_t types = 0;
    size_t members = 0;
    for (int k = 0; k < 51; ++k) {
      // Constructed before the first clock reading and destroyed after the second, so only the
      // registration is timed.
      TypeRegistry fresh;
      const auto t0 = Clock::now();
      RegisterRecordGroups(fresh);
      const auto t1 = Clock::now();
      samples.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
      types = fresh.types().size();
      members = 0;
      for (const auto& t : fresh.types()) members += t->members().size();
    }
    // Must be taken before the sort, which would put the smallest time in front.
    const double first_us = samples.front();
    std::sort(samples.begin(), samples.end());
    const double us = samples[samples.size() / 2];
    // Assumes that time grows in step with the members: 200 us for 1,000 members is 200 ns each,
    // and 3,300 of them give 0.66 ms. The test avoids a division by zero for an empty registry.
    const double per_member_ns = members != 0 ? us * 1000 / static_cast<double>(members) : 0;
    const double projected_ms = per_member_ns * 3300 / 1e6;
    std::printf(
        "registry start-up: %zu types, %zu members: first build %.1f us, median of 51 "
        "%.1f us (%.0f ns per member)\n",
        types, members, first_us, us, per_member_ns);
    std::printf("%-44s %8.3f %8s  %s\n", "  at 3,300 members (1,300 types), ms", projected_ms,
                "< 1", Verdict(projected_ms, 1.0));
  }
  return 0;
}

}  // namespace
}  // namespace zt::bench

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, and values below 1 become 1, so there is a sample
  // for each median. The default of 31 is odd, which makes the median the middle sample.
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 31;
  return zt::bench::Run(rounds < 1 ? 1 : rounds);
}
