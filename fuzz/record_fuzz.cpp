// Fuzzes the record reader over every registered type: the catalogue's, in a registry of the
// target's own, and records that hold records of their own type, so that nesting as deep as
// the input goes is explored up to the registry's limit and past it.
//
// Input: two bytes (little-endian) choosing the type, index modulo the number of registered
// types, so a type registered later is reached without touching this file; one byte of
// options; then the top-level record. Unless the low four option bits are all set, the
// type hash and the checksum are patched in (with option bit 4, the struct record's length
// too, to cover the rest of the input), so that most inputs get past the header to the
// member readers.
//
// A record read successfully is written, read into a fresh record and written again: the
// two byte strings must be equal. The input is then read a second time into the first
// record, exercising replacement of every member; where reading the input is deterministic
// (no fresh values among the defaults), the result must be what the first read gave. A
// record a read refused is still written and reset, and must release all it holds.
//
// Every input is also read through the per-type plans and member by member, each way into
// a fresh record and then again over what that read left: the statuses, the cursors and
// what the records then hold must be the same; so must the bytes and statuses of writing a
// record both ways.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "harness.h"
#include "support/any_record.h"
#include "support/guid_sources.h"
#include "zt/driver/main_driver.h"
#include "zt/platform/device.h"
#include "zt/records/policy/print_stamps.h"
#include "zt/serializer/members/builder.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/serializer_access.h"
#include "zt/serializer/registry/type_registry.h"
#include "zt/serializer/registry/wire.h"

namespace zt {

// Records that hold records of their own type: through a pointer list, and through a shared
// pointer to a record that holds one by value.
struct FuzzNestShared;
struct FuzzNest {
  ZtListZtNew<FuzzNest> kids;
  TPtr<FuzzNestShared> shared;
  uint32_t tag = 0;
  ZTUString text;
};
struct FuzzNestShared : Referenceable {
  FuzzNest nest;
};
ZT_RECORD_TYPE(FuzzNest);
ZT_RECORD_TYPE(FuzzNestShared);
ZT_DESCRIBE(FuzzNest) {
  ZT_MEMBER(kids, "ZtListZtNew<FuzzNest>");
  ZT_MEMBER(shared, "TPtr<FuzzNestShared>");
  ZT_MEMBER(tag, "DWORD");
  ZT_MEMBER(text, "ZTUString");
}
ZT_DESCRIBE(FuzzNestShared) { ZT_MEMBER(nest, "FuzzNest"); }

namespace fuzz {

using internal::Load32LE;
using internal::Store32LE;

namespace {

using test::AnyRecord;

constexpr size_t kPrefix = 3;  // type index (2), options (1)
constexpr uint8_t kRawHeader = 0x0F;
constexpr uint8_t kFitLength = 0x10;

// The catalogue, then the records that hold their own type, nesting at most `levels` levels.
void RegisterTypes(TypeRegistry& registry, uint32_t levels) {
  RegisterRecordGroups(registry);
  RegisterRecords<FuzzNest, FuzzNestShared>(registry);
  ZT_FUZZ_CHECK(registry.SetNestingLimit(levels).ok());
}

const TypeRegistry& Types() {
  // Reading a record may ask the driver for defaults: no device must ever open here. The
  // process's provider until another is installed opens none; make sure of it.
  static const TypeRegistry& registry = []() -> const TypeRegistry& {
    const platform::HANDLE h = internal::CreateFileW(
        TZtMainDriver::kDevicePath, platform::kGenericRead | platform::kGenericWrite, 0,
        platform::kOpenExisting, 0);
    ZT_FUZZ_CHECK(h == platform::kInvalidHandle);
    static TypeRegistry own;
    RegisterTypes(own, kDefaultNestingLimit);
    return own;
  }();
  return registry;
}

// Patches the type hash, optionally the length, and the checksum the reader expects.
void PatchHeader(uint8_t* p, size_t size, uint32_t hash, bool fit_length) {
  if (size >= 4) Store32LE(p, hash);
  if (size < internal::kRecordHeaderSize + internal::kInnerHeaderSize) return;
  if (fit_length) Store32LE(p + 8, static_cast<uint32_t>(size - internal::kRecordHeaderSize));
  const uint32_t length = Load32LE(p + 8);
  if (length > size - internal::kRecordHeaderSize) return;  // refused before the checksum anyway
  Store32LE(p + 4, 0);
  Store32LE(p + 4, Crc32(p, internal::kRecordHeaderSize + length));
}

Status Read(const ZtStructRegBase& type, void* record, ZtBinaryArray* in) {
  return type.registry().DeserializeByName(record, in, type.name());
}

Status Write(const ZtStructRegBase& type, const void* record, Bytes* bytes) {
  return WriteBoth(
      [&](ZtBinaryArray* out, uint32_t* acc) { return type.WriteRecord(record, out, acc); }, bytes);
}

// What one read gives: status, cursor, and the record it leaves, written member by member
// (with that write's status).
struct ReadOutcome {
  Status status;
  uint32_t cursor = 0;
  Status written;
  Bytes held;
  bool operator==(const ReadOutcome&) const = default;
};

// One way of reading: into a fresh record, then over what that read left in it (lists that
// already hold elements, strings that already have buffers).
std::pair<ReadOutcome, ReadOutcome> ReadOneWay(const ZtStructRegBase& type, Stream& input,
                                               bool plans) {
  AnyRecord record(type);
  const auto read = [&] {
    ReadOutcome outcome;
    input.get()->SetCursor(0);
    internal::SerializerAccess::UsePlans(plans);
    outcome.status = Read(type, record.get(), input.get());
    outcome.cursor = input.get()->cursor();
    internal::SerializerAccess::UsePlans(false);
    outcome.written = Write(type, record.get(), &outcome.held);
    internal::SerializerAccess::UsePlans(true);
    return outcome;
  };
  ReadOutcome first = read();
  return {std::move(first), read()};
}

// Writes `record` through the plans and member by member: the same status and bytes.
void CompareWrites(const ZtStructRegBase& type, const void* record) {
  Bytes planned;
  const Status planned_status = Write(type, record, &planned);
  internal::SerializerAccess::UsePlans(false);
  Bytes generic;
  const Status generic_status = Write(type, record, &generic);
  internal::SerializerAccess::UsePlans(true);
  ZT_FUZZ_CHECK(planned_status == generic_status);
  ZT_FUZZ_CHECK(planned == generic);
}

// The planned read against the member-by-member one. New identifiers among the defaults
// are all the same here; a result that still differs between two member-by-member reads
// is not the plans' doing and is not compared.
void CompareReads(const ZtStructRegBase& type, Stream& input) {
  test::SameGuid same_guid;
  const auto planned = ReadOneWay(type, input, true);
  const auto generic = ReadOneWay(type, input, false);
  if (planned == generic) return;
  ZT_FUZZ_CHECK(!(ReadOneWay(type, input, false) == generic));
}

}  // namespace

void Seeds(const SeedSink& sink) {
  const auto& types = Types().types();
  for (size_t i = 0; i < types.size() && i <= 0xFFFF; ++i) {
    const ZtStructRegBase& type = *types[i];
    AnyRecord record(type);
    if (Read(type, record.get(), nullptr).failed()) continue;
    Bytes written;
    if (Write(type, record.get(), &written).failed()) continue;
    sink(std::string("default-") + type.name(),
         Join({static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8), 0}, written));
  }
  // Inputs of a few megabytes: a long list of stamps as written, and web rules whose array
  // announces a million elements over garbage (a read that must stay within its budget).
  for (size_t i = 0; i < types.size() && i <= 0xFFFF; ++i) {
    const std::string name = types[i]->name();
    const uint8_t prefix[2] = {static_cast<uint8_t>(i), static_cast<uint8_t>(i >> 8)};
    if (name == "TZtStampInfo") {
      TZtStamp stamp;
      if (ResetToDefaults(&stamp).failed()) continue;
      TZtStampInfo info;
      info.stampElements.SetDoesNotOwn(true);
      for (int k = 0; k < 1500; ++k) {
        if (info.stampElements.Append(&stamp).failed()) return;
      }
      Bytes written;
      if (Write(*types[i], &info, &written).failed()) continue;
      sink("large-TZtStampInfo", Join({prefix[0], prefix[1], 0}, written));
    } else if (name == "FwWebRules") {
      const ZtMemberInfo& rules = types[i]->members()[0];
      Bytes entry(8 + 12 + (size_t{4} << 20), 0x5A);
      Store32LE(entry.data(), static_cast<uint32_t>(entry.size()));
      Store32LE(entry.data() + 4, rules.key());
      Store32LE(entry.data() + 8, 1u << 20);
      Store32LE(entry.data() + 12, NameHash("FwWebRule"));
      Store32LE(entry.data() + 16, 1);
      Bytes record(internal::kRecordHeaderSize + internal::kInnerHeaderSize + entry.size());
      Store32LE(record.data() + 8,
                static_cast<uint32_t>(internal::kInnerHeaderSize + entry.size()));
      std::memcpy(record.data() + internal::kRecordHeaderSize + internal::kInnerHeaderSize,
                  entry.data(), entry.size());
      sink("amplifying-FwWebRules", Join({prefix[0], prefix[1], kFitLength}, record));
    }
  }
  // Records holding their own type as deep as the registry goes, and one level deeper: a
  // chain of lists whose last record's shared pointer holds one more, nested in its pointee.
  TypeRegistry deeper;
  RegisterTypes(deeper, kDefaultNestingLimit + 1);
  const ZtStructRegBase* nest = Types().FindTypeOf<FuzzNest>();
  const size_t index = static_cast<size_t>(
      std::find_if(types.begin(), types.end(), [&](const auto& t) { return t.get() == nest; }) -
      types.begin());
  for (const uint32_t levels : {kDefaultNestingLimit, kDefaultNestingLimit + 1}) {
    FuzzNest root;
    FuzzNest* at = &root;
    for (uint32_t k = 3; k < levels; ++k) {
      if (at->kids.AppendNew(&at).failed()) return;
      at->tag = k;
    }
    at->shared = new (std::nothrow) FuzzNestShared;
    if (at->shared.get() == nullptr) return;
    ZtBinaryArray out;
    ZT_FUZZ_CHECK(deeper.Serialize(root, &out).ok());
    sink("nested-" + std::to_string(levels) + "-levels",
         Join({static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8), 0}, Content(out)));
  }
}

}  // namespace fuzz
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zt;
  using namespace zt::fuzz;
  const auto& types = Types().types();
  if (size < kPrefix || types.empty()) return 0;
  const ZtStructRegBase& type = *types[(data[0] | data[1] << 8) % types.size()];
  const uint8_t options = data[2];

  Stream input(data + kPrefix, size - kPrefix);
  if ((options & kRawHeader) != kRawHeader) {
    PatchHeader(input.data(), input.size(), type.hash(), (options & kFitLength) != 0);
  }

  CompareReads(type, input);
  input.get()->SetCursor(0);

  AnyRecord first(type);
  const Status read = Read(type, first.get(), input.get());
  ZT_FUZZ_CHECK(input.get()->cursor() <= input.size());
  if (read.failed()) {
    // Whatever a refused read left must still be written or reset without harm.
    CompareWrites(type, first.get());
    Bytes ignored;
    Write(type, first.get(), &ignored).Ignore();
    ZT_FUZZ_CHECK(Read(type, first.get(), nullptr).ok());
    return 0;
  }

  CompareWrites(type, first.get());
  Bytes written;
  ZT_FUZZ_CHECK(Write(type, first.get(), &written).ok());
  {
    Stream again(written);
    AnyRecord second(type);
    ZT_FUZZ_CHECK(Read(type, second.get(), again.get()).ok());
    ZT_FUZZ_CHECK(again.get()->cursor() == again.size());
    Bytes rewritten;
    ZT_FUZZ_CHECK(Write(type, second.get(), &rewritten).ok());
    ZT_FUZZ_CHECK(rewritten == written);
  }

  // Is reading this input deterministic? Read it into another fresh record and compare.
  Bytes fresh;
  {
    input.get()->SetCursor(0);
    AnyRecord other(type);
    ZT_FUZZ_CHECK(Read(type, other.get(), input.get()).ok());
    ZT_FUZZ_CHECK(Write(type, other.get(), &fresh).ok());
  }
  // Replacement: the same input read into the record that already holds it.
  input.get()->SetCursor(0);
  ZT_FUZZ_CHECK(Read(type, first.get(), input.get()).ok());
  Bytes replaced;
  ZT_FUZZ_CHECK(Write(type, first.get(), &replaced).ok());
  if (fresh == written) ZT_FUZZ_CHECK(replaced == written);
  return 0;
}
