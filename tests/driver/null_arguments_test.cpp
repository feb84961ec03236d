// Null arguments of the public calls: a null buffer, record, reply or name is refused with
// 0xC000000D before anything is written, read, sent or asked of the heap, unless the call gives
// it a meaning of its own (measuring, a reset, a dropped reply, a type with no members).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/plans.h"
#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/hash_map.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/sid.h"
#include "zt/core/wide_string.h"
#include "zt/driver/settings_holder.h"
#include "zt/driver/simulated_driver.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/serializer/codecs/all_codecs.h"
#include "zt/serializer/members/builder.h"

namespace zt {

// Runs a table of calls, each with a null in some argument, and checks both the status returned
// and what the call changed. Cases() lists the calls with their expected status, and a fresh World
// per case supplies records, containers, streams, an accumulator and a simulated driver with known
// contents. Take() turns a World into named byte strings before the call, a case's leaves function
// edits that snapshot into the expected one, and a second Take() after the call must match it.
// Calls expected to refuse also run with the heap set to fail and must make no request of it. The
// whole table runs twice, with plans on and then off.
const TypeRegistry& NaTypes();

// A record with members of each road (a raw word, a string, a container) and defaults that
// differ from what the tests put in them.
struct NaSample {
  // Three values keep the outcomes apart: the world's record holds 11, the stream to read from
  // holds 22 and the registered default is 7, so an unwanted read or reset shows up in the
  // snapshot.
  uint32_t level = 0;  // registered default 7
  ZTUString label;     // registered default "none"
  // Registered without a default value of its own. World appends one element, so a reset that left
  // the array alone would not match a record built from defaults.
  ZtArray<uint32_t> flags;
};

// A type with no members and no bases: its records are never touched.
ZT_MEMBERLESS_RECORD(NaEmpty);

// A type whose base is a placeholder where it is registered without it: it cannot travel.
struct NaBase {
  uint32_t b = 0;
};
// Inherits NaBase in C++ as well as in its description, so one object carries both b and d; Take()
// reads the two words directly because this type cannot be serialized.
struct NaDerived : NaBase {
  uint32_t d = 0;
};

// The pointee of a shared pointer, and the node of an intrusive list and of a map.
struct NaShared : Referenceable {
  uint32_t v = 0;
};
// The links live in the list_node base, so the list and the map chain the node object itself, and
// a node has to be a separate heap object rather than a value copied in.
struct NaNode : list_node<NaNode>, HeapAllocated {
  uint32_t v = 0;
};
using NaNodes = linked_list<NaNode>;
using NaMap = ZtHashMap<NaNode, ZTUString, 64, 0, NaNodes, ZtNodeOwnership::kOwnsNodes>;

// A settings holder of the tests' own, in NaTypes: nothing of it talks to the driver.
class TNaHolder : public TSecSrvSettings<TNaHolder, 8> {
 public:
  // NaTypes() is declared ahead of this class because this inline body names it, while its
  // definition has to wait until the types it registers are described.
  static const TypeRegistry& HolderRegistry() { return NaTypes(); }

  // The overrides only satisfy the base class. The two driver ones answer kStatusNotSupported, a
  // status no case expects, so a call that reached them and passed their answer on would fail its
  // case. The two rule state ones succeed and change nothing.
  Status LoadFromDriver(TZtMainDriver&) override { return kStatusNotSupported; }
  Status SaveToDriver(TZtMainDriver&) override { return kStatusNotSupported; }
  Status ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>&) override { return kStatusOk; }
  Status CollectRuleStates(ZtArray<TSSFWGroupPolicy>&) override { return kStatusOk; }

  // World sets this to 11, so DeserializeHolder without a stream has a visible effect: the value
  // must return to 7.
  uint32_t level = 0;  // registered default 7
};

// NaEmpty has no line here and no description below; ZT_MEMBERLESS_RECORD is all it is given.
ZT_RECORD_TYPE(NaSample);
ZT_RECORD_TYPE(NaBase);
ZT_RECORD_TYPE(NaDerived);
ZT_RECORD_TYPE(NaShared);
ZT_RECORD_TYPE(NaNode);
ZT_RECORD_TYPE(TNaHolder);

}  // namespace zt

// The order matters to the tests: Level() takes members()[0], so level has to stay the first
// member described.
ZT_DESCRIBE(zt::NaSample) {
  ZT_MEMBER(level, "DWORD", 7);
  ZT_MEMBER(label, "ZTUString", zt::Text{u"none"});
  ZT_MEMBER(flags, "ZtArray<DWORD>");
}
ZT_DESCRIBE(zt::NaBase) { ZT_MEMBER(b, "DWORD"); }
ZT_DESCRIBE(zt::NaDerived) {
  ZT_MEMBER(d, "DWORD");
  // NaWaiting() registers NaDerived without NaBase, so this reference to the base stays unresolved
  // there. That is what makes the type unable to travel; registering NaBase as well would take
  // away the condition those cases need.
  ZT_BASE(NaBase);
}
ZT_DESCRIBE(zt::NaShared) { ZT_MEMBER(v, "DWORD"); }
ZT_DESCRIBE(zt::NaNode) { ZT_MEMBER(v, "DWORD"); }
ZT_DESCRIBE(zt::TNaHolder) { ZT_MEMBER(level, "DWORD", 7); }

namespace zt {

// NaBase and NaDerived are left out on purpose of the set: the cases about a type that cannot
// travel go through NaWaiting() instead. A type added to World and serialized through this
// registry must be registered here too, or its lookup has nothing to find.
const TypeRegistry& NaTypes() {
  struct Types {
    Types() {
      registry.Register<NaSample>();
      registry.Register<NaEmpty>();
      registry.Register<NaShared>();
      registry.Register<NaNode>();
      registry.Register<TNaHolder>();
    }
    TypeRegistry registry;
  };
  // A function-local static is built once, at the first call, so the order in which other static
  // objects are initialized does not matter. Callers share this one registry and get it as const.
  static const Types types;
  return types.registry;
}

// NaDerived without its base: a placeholder waits for NaBase.
const TypeRegistry& NaWaiting() {
  // A separate registry keeps the unresolved base away from NaTypes(), whose types all have to
  // serialize for the snapshots to work.
  struct Types {
    Types() { registry.Register<NaDerived>(); }
    TypeRegistry registry;
  };
  static const Types types;
  return types.registry;
}

namespace {

using test::Bytes;
using test::Content;
using test::U32;
using test::operator+;

// Not zero, so that adding to the accumulator can be told from overwriting it: measuring a 16-byte
// record must leave 116, where an overwrite would leave 16.
constexpr uint32_t kAcc = 100;  // what the accumulator holds before each call

// These helpers dereference the lookup without a check, so the type named must be registered in
// the registry asked. Derived() therefore asks NaWaiting(), since NaTypes() does not hold
// NaDerived.
const ZtStructRegBase& Sample() { return *NaTypes().FindTypeOf<NaSample>(); }
const ZtStructRegBase& Empty() { return *NaTypes().FindTypeOf<NaEmpty>(); }
const ZtStructRegBase& Derived() { return *NaWaiting().FindTypeOf<NaDerived>(); }
// The member whose text form the MemberFromText and DiffMember cases use; it is the DWORD level
// because that is described first.
const ZtMemberInfo& Level() { return Sample().members()[0]; }

// A value as WriteValue writes it on its own.
template <class T>
Bytes ValueBytes(const T& value, const TypeRegistry& registry = NaTypes()) {
  ZtBinaryArray out;
  // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot be used
  // in a function that returns Bytes. After a failure the helper goes on and returns whatever was
  // written.
  EXPECT_EQ(WriteValue(registry, &out, nullptr, value), Status(kStatusOk));
  return Content(out);
}

// A record as its top-level record.
template <class T>
Bytes RecordBytes(const T& record, const TypeRegistry& registry = NaTypes()) {
  // Goes through the typed Serialize, which writes the record in its top-level form; ValueBytes()
  // above writes the same object as a bare value. The measuring cases must compare with the
  // matching form: WriteRecord with RecordBytes, WriteValue with ValueBytes.
  ZtBinaryArray out;
  EXPECT_EQ(registry.Serialize(record, &out), Status(kStatusOk));
  return Content(out);
}

// A record given every registered default, as its top-level record.
template <class T>
Bytes DefaultBytes(const TypeRegistry& registry = NaTypes()) {
  T record;
  // The expected bytes come from ResetToDefaults instead of being spelled out, so a case that
  // reads without a stream is checked for agreeing with an explicit reset. For NaSample this means
  // level 7 and label "none".
  EXPECT_EQ(registry.ResetToDefaults(&record), Status(kStatusOk));
  return RecordBytes(record, registry);
}

// Builds the expected side of the DiffMember case: the snapshot keeps w.diff as value bytes, so
// the text "(:level 11)" has to be put in the same form before they can be compared.
Bytes TextBytes(const char16_t* text) {
  ZTUString s;
  EXPECT_EQ(s.Assign(text), Status(kStatusOk));
  return ValueBytes(s);
}

// Returns a node on the heap for PushBack, which takes the pointer. The two nodes in a World carry
// different values, 6 in the list and 7 in the map.
NaNode* Node(uint32_t v) {
  NaNode* const node = new (std::nothrow) NaNode;
  node->v = v;
  return node;
}

// Everything a call could touch, each holding something other than its defaults: the
// records, the values, the holder, a buffer written after, streams read from, the
// accumulator and the driver behind a channel.
struct World {
  World() {
    record.level = 11;
    EXPECT_EQ(record.label.Assign(u"kept"), Status(kStatusOk));
    EXPECT_EQ(record.flags.Append(1), Status(kStatusOk));
    // Set to 1 and 2 so that the snapshot of the two words would show a write to either part of
    // the object.
    derived.b = 1;
    derived.d = 2;
    EXPECT_EQ(request.m_path.Assign(u"kept"), Status(kStatusOk));
    request.m_type = kSettingsIpsPolicy;
    holder.level = 11;
    EXPECT_EQ(array.Append(2), Status(kStatusOk));
    // The tag is set to show that it outlives the contents: a string list read without a stream
    // loses its elements but must still carry tag 4.
    list.SetTag(4);
    uint32_t* element = nullptr;
    // AppendNew adds the element first and hands back its address, so the value is filled in place
    // through the pointer afterwards.
    EXPECT_EQ(list.AppendNew(&element), Status(kStatusOk));
    *element = 3;
    strings.SetTag(4);
    ZTUString* entry = nullptr;
    EXPECT_EQ(strings.AppendNew(&entry), Status(kStatusOk));
    EXPECT_EQ(entry->Assign(u"s"), Status(kStatusOk));
    // Starts with a pointee, because ReadPtr without a stream must leave the pointer null and an
    // empty start would hide whether it did anything.
    ptr = new (std::nothrow) NaShared;
    ptr->v = 5;
    nodes.PushBack(Node(6));
    // Placed straight into bucket 3 with no key given: the map is keyed by ZTUString, while NaNode
    // has no string member to take a key from.
    map.Bucket(3)->PushBack(Node(7));
    EXPECT_EQ(text.Assign(u"t"), Status(kStatusOk));

    EXPECT_EQ(out.AssignBytes(prefix.data(), static_cast<uint32_t>(prefix.size())),
              Status(kStatusOk));
    // The cursor stands at 1, neither at the start nor at the end of the three bytes. A successful
    // write must still append after byte 3 and leave the cursor at the new end, so one that
    // started at the cursor would be caught.
    out.SetCursor(1);
    // Only level is set, to 22; label and flags stay as constructed. If a refused read went ahead
    // all the same, both the target record and the cursor of the stream would show it.
    NaSample other;
    other.level = 22;
    stream = RecordBytes(other);
    in.Attach(stream.data(), static_cast<uint32_t>(stream.size()));
    bare_stream = RecordBytes(NaEmpty{});
    // A separate stream for the memberless type, because reading it without a record succeeds and
    // moves the cursor, while the cases on the other stream must leave theirs where it was.
    bare_in.Attach(bare_stream.data(), static_cast<uint32_t>(bare_stream.size()));
    // One word at offset 0. The AddMember cases try to put a second word at offset 4, right after
    // it, with a name missing, and the snapshot counts the members to show that there is still
    // one.
    EXPECT_EQ(by_hand.AddMember<uint32_t>(0, "head", "DWORD"), Status(kStatusOk));
  }
  // A copied World would keep referring to the first one: by_hand would still be bound to the type
  // inside the original's registry, and in and bare_in were attached to the original's bytes.
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // Members are destroyed in reverse order, so standing first also keeps the simulated driver
  // alive until the channel is gone. Moving it below channel would break both ends.
  SimulatedDriver driver;  // stands before the channel opens its device
  TZtMainDriver channel;
  NaSample record;
  // Used with NaWaiting() alone, and left out of the serialized snapshots for that reason.
  NaDerived derived;
  CTL_GET_ZT_SERIALIZED_DATA request;  // a record of the process registry
  TNaHolder holder;
  ZtArray<uint32_t> array;
  ZtListZtNew<uint32_t> list;
  ZtStringList strings;
  TPtr<NaShared> ptr;
  NaNodes nodes;
  NaMap map;
  ZTUString text;
  uint32_t word = 8;
  // Starts empty, so after DiffMember without a reference it holds just the one entry for level,
  // and after DiffMember without a value it must still be empty.
  ZTUString diff;
  // Default member initializers run before the constructor body, so the body can already copy
  // these bytes into out. It is also read when the expected buffer of an appended record is put
  // together.
  const Bytes prefix = {1, 2, 3};
  ZtBinaryArray out;  // holds the prefix, its cursor at 1
  // Declared before the array attached to it, so the bytes are destroyed after that array.
  Bytes stream;       // a NaSample record of other values
  ZtBinaryArray in;
  Bytes bare_stream;  // a NaEmpty record
  ZtBinaryArray bare_in;
  uint32_t acc = kAcc;
  TypeRegistry own;
  // Has to follow own, because its initializer calls AddType on that registry and members are
  // initialized in the order of declaration.
  ZtStructRegBase& by_hand = own.AddType("NaByHand");  // a type added by hand, one member
};

// What a world holds, by name.
using Snapshot = std::map<std::string, Bytes>;

// Serializes most of the world with the library's own calls, which allocate, so it must run
// outside the failing heap probe. NaDerived is taken word by word since it cannot travel, and the
// request goes through the process registry, where its type is known. The "sent" entry counts the
// calls the driver received; any new World member that a call could change needs an entry here to
// be watched.
Snapshot Take(const World& w) {
  return {
      {"record", RecordBytes(w.record)},
      {"derived", U32(w.derived.b) + U32(w.derived.d)},
      {"request", RecordBytes(w.request, Registry())},
      {"holder", RecordBytes(w.holder)},
      {"array", ValueBytes(w.array)},
      {"list", ValueBytes(w.list)},
      {"strings", ValueBytes(w.strings)},
      {"ptr", ValueBytes(w.ptr)},
      {"nodes", ValueBytes(w.nodes)},
      {"map", ValueBytes(w.map)},
      {"text", ValueBytes(w.text)},
      {"word", U32(w.word)},
      {"diff", ValueBytes(w.diff)},
      {"out", Content(w.out)},
      {"out cursor", U32(w.out.cursor())},
      {"in cursor", U32(w.in.cursor())},
      {"bare in cursor", U32(w.bare_in.cursor())},
      {"acc", U32(w.acc)},
      {"sent", U32(static_cast<uint32_t>(w.driver.Calls().size()))},
      {"by hand", U32(static_cast<uint32_t>(w.by_hand.members().size()))},
  };
}

// One call with a null argument: the status it gives, and what it changes in the world
// (`leaves` edits the snapshot taken before the call; none: nothing at all, nothing sent). A
// call refused with 0xC000000D asks nothing of the heap either.
struct Case {
  const char* what;
  // Takes the World as a parameter instead of capturing one, so the same table entry can run on a
  // new World in either pass.
  std::function<Status(World&)> call;
  uint32_t expected;
  // Called before the call under test, so the World it is given still holds its starting values;
  // the measuring cases use this to work out the size the accumulator should grow by.
  std::function<void(const World&, Snapshot&)> leaves = nullptr;
};

// The accumulator after `size` bytes were measured.
void Measured(Snapshot& s, size_t size) { s["acc"] = U32(kAcc + static_cast<uint32_t>(size)); }

std::vector<Case> Cases() {
  constexpr uint32_t kInvalid = kStatusInvalidParameter;
  constexpr uint32_t kOk = kStatusOk;
  // The status for a type that cannot travel and for a name not registered. A null record of such
  // a type expects kInvalid instead, so the argument check has to come before the type check. With
  // no buffer the type is still checked: a missing name gives this status, a registered one gives
  // success.
  constexpr uint32_t kBad = kStatusBadData;
  // Null pointers with a static type: the typed calls name no type of their own, so the record
  // type has to come from the pointer, which a bare nullptr could not supply.
  NaSample* const no_sample = nullptr;
  NaEmpty* const no_empty = nullptr;
  NaDerived* const no_derived = nullptr;
  CTL_GET_ZT_SERIALIZED_DATA* const no_request = nullptr;
  // Shared by the calls that read into w.record without a stream: level goes from 11 back to 7 and
  // label from "kept" to "none".
  const auto reset = [](const World&, Snapshot& s) { s["record"] = DefaultBytes<NaSample>(); };
  const auto bare_appended = [](const World& w, Snapshot& s) {
    s["out"] = w.prefix + RecordBytes(NaEmpty{});
    // A record with no members takes 16 bytes, so writing one after the three-byte prefix leaves
    // the cursor at 3 + 16 = 19.
    s["out cursor"] = U32(static_cast<uint32_t>(w.prefix.size() + 16));
  };
  // Reading the same 16 bytes leaves the cursor at 16, although no record was passed: the stream
  // is still consumed.
  const auto bare_read = [](const World&, Snapshot& s) { s["bare in cursor"] = U32(16); };
  // Exactly one call must reach the driver; the refusal cases of the channel and the blobs leave
  // this count as it was.
  const auto sent_one = [](const World&, Snapshot& s) { s["sent"] = U32(1); };
  return {
      // The top-level record on a description.
      {"WritePlanned, no buffer",
       [](World& w) { return Sample().WritePlanned(&w.record, nullptr); }, kInvalid},
      {"WritePlanned, no record", [](World& w) { return Sample().WritePlanned(nullptr, &w.out); },
       kInvalid},
      {"WritePlanned, neither", [](World&) { return Sample().WritePlanned(nullptr, nullptr); },
       kInvalid},
      {"WriteRecord, no record",
       [](World& w) { return Sample().WriteRecord(nullptr, &w.out, &w.acc); }, kInvalid},
      {"WriteRecord, no record, measured",
       [](World& w) { return Sample().WriteRecord(nullptr, nullptr, &w.acc); }, kInvalid},
      {"WriteRecord, no buffer: measured into the accumulator",
       [](World& w) { return Sample().WriteRecord(&w.record, nullptr, &w.acc); }, kOk,
       [](const World&, Snapshot& s) { Measured(s, s["record"].size()); }},
      {"WriteRecord, neither buffer nor accumulator: nothing written",
       [](World& w) { return Sample().WriteRecord(&w.record, nullptr, nullptr); }, kOk},
      {"ReadRecord, no record", [](World& w) { return Sample().ReadRecord(nullptr, &w.in); },
       kInvalid},
      {"ReadRecord, neither", [](World&) { return Sample().ReadRecord(nullptr, nullptr); },
       kInvalid},
      {"ReadRecord, no stream: every default",
       [](World& w) { return Sample().ReadRecord(&w.record, nullptr); }, kOk, reset},
      // A type with no members takes no record.
      {"WritePlanned, no record of a memberless type",
       [](World& w) { return Empty().WritePlanned(nullptr, &w.out); }, kOk, bare_appended},
      {"WriteRecord, no record of a memberless type, measured",
       [](World& w) { return Empty().WriteRecord(nullptr, nullptr, &w.acc); }, kOk,
       [](const World&, Snapshot& s) { Measured(s, 16); }},
      {"ReadRecord, no record of a memberless type",
       [](World& w) { return Empty().ReadRecord(nullptr, &w.bare_in); }, kOk, bare_read},

      // A type that cannot travel (a base placeholder): no record is refused first.
      {"WritePlanned, no record of a type that cannot travel",
       [](World& w) { return Derived().WritePlanned(nullptr, &w.out); }, kInvalid},
      {"WriteRecord, no record of a type that cannot travel",
       [](World& w) { return Derived().WriteRecord(nullptr, &w.out, &w.acc); }, kInvalid},
      {"ReadRecord, no record of a type that cannot travel",
       [](World& w) { return Derived().ReadRecord(nullptr, &w.in); }, kInvalid},
      {"SerializeByName, no record of a type that cannot travel",
       [](World& w) { return NaWaiting().SerializeByName(nullptr, &w.out, "NaDerived"); },
       kInvalid},
      {"DeserializeByName, no record of a type that cannot travel",
       [](World& w) { return NaWaiting().DeserializeByName(nullptr, &w.in, "NaDerived"); },
       kInvalid},
      {"ResetToDefaults, no record of a type that cannot travel",
       [no_derived](World&) { return NaWaiting().ResetToDefaults(no_derived); }, kInvalid},
      {"WritePlanned, a record of a type that cannot travel",
       [](World& w) { return Derived().WritePlanned(&w.derived, &w.out); }, kBad},
      {"SerializeByName, no buffer, a type that cannot travel",
       [](World& w) { return NaWaiting().SerializeByName(&w.derived, nullptr, "NaDerived"); },
       kBad},
      {"DeserializeByName, no stream, a type that cannot travel",
       [](World& w) { return NaWaiting().DeserializeByName(&w.derived, nullptr, "NaDerived"); },
       kBad},

      // The calls by name, and by type once it is found.
      {"SerializeByName, no record",
       [](World& w) { return NaTypes().SerializeByName(nullptr, &w.out, "NaSample"); }, kInvalid},
      {"SerializeByName, no record, no buffer",
       [](World&) { return NaTypes().SerializeByName(nullptr, nullptr, "NaSample"); }, kInvalid},
      {"SerializeByName, no name",
       [](World& w) { return NaTypes().SerializeByName(&w.record, &w.out, nullptr); }, kInvalid},
      {"SerializeByName, no buffer: nothing written",
       [](World& w) { return NaTypes().SerializeByName(&w.record, nullptr, "NaSample"); }, kOk},
      {"SerializeByName, no buffer, a name not registered",
       [](World& w) { return NaTypes().SerializeByName(&w.record, nullptr, "NaMissing"); }, kBad},
      {"SerializeByName, no record of a memberless type",
       [](World& w) { return NaTypes().SerializeByName(nullptr, &w.out, "NaEmpty"); }, kOk,
       bare_appended},
      {"DeserializeByName, no record",
       [](World& w) { return NaTypes().DeserializeByName(nullptr, &w.in, "NaSample"); }, kInvalid},
      {"DeserializeByName, no name",
       [](World& w) { return NaTypes().DeserializeByName(&w.record, &w.in, nullptr); }, kInvalid},
      {"DeserializeByName, no stream: every default",
       [](World& w) { return NaTypes().DeserializeByName(&w.record, nullptr, "NaSample"); }, kOk,
       reset},
      {"DeserializeByName, no record of a memberless type",
       [](World& w) { return NaTypes().DeserializeByName(nullptr, &w.bare_in, "NaEmpty"); }, kOk,
       bare_read},
      {"SerializeType, no record",
       [](World& w) { return TypeRegistry::SerializeType(&Sample(), nullptr, &w.out); }, kInvalid},
      {"SerializeType, no buffer: nothing written",
       [](World& w) { return TypeRegistry::SerializeType(&Sample(), &w.record, nullptr); }, kOk},
      {"DeserializeType, no record",
       [](World& w) { return TypeRegistry::DeserializeType(&Sample(), nullptr, &w.in); }, kInvalid},
      {"DeserializeType, no stream: every default",
       [](World& w) { return TypeRegistry::DeserializeType(&Sample(), &w.record, nullptr); }, kOk,
       reset},

      // The typed calls: no buffer is refused too.
      {"Serialize, no buffer", [](World& w) { return NaTypes().Serialize(w.record, nullptr); },
       kInvalid},
      {"Deserialize, no stream", [](World& w) { return NaTypes().Deserialize(&w.record, nullptr); },
       kInvalid},
      {"Deserialize, no record",
       [no_sample](World& w) { return NaTypes().Deserialize(no_sample, &w.in); }, kInvalid},
      {"ResetToDefaults, no record",
       [no_sample](World&) { return NaTypes().ResetToDefaults(no_sample); }, kInvalid},
      {"ResetToDefaults, no record of a memberless type",
       [no_empty](World&) { return NaTypes().ResetToDefaults(no_empty); }, kOk},
      {"Serialize (process registry), no buffer",
       [](World& w) { return Serialize(w.request, nullptr); }, kInvalid},
      {"Deserialize (process registry), no stream",
       [](World& w) { return Deserialize(&w.request, nullptr); }, kInvalid},
      {"Deserialize (process registry), no record",
       [no_request](World& w) { return Deserialize(no_request, &w.in); }, kInvalid},
      {"ResetToDefaults (process registry), no record",
       [no_request](World&) { return ResetToDefaults(no_request); }, kInvalid},
      {"SerializeByName (process registry), no record",
       [](World& w) { return SerializeByName(nullptr, &w.out, "CTL_GET_ZT_SERIALIZED_DATA"); },
       kInvalid},
      {"DeserializeByName (process registry), no record",
       [](World& w) { return DeserializeByName(nullptr, &w.in, "CTL_GET_ZT_SERIALIZED_DATA"); },
       kInvalid},

      // Values on their own: no buffer measures, no stream means what the value's codec says.
      {"WriteValue, no buffer: a record measured",
       [](World& w) { return WriteValue(NaTypes(), nullptr, &w.acc, w.record); }, kOk,
       [](const World& w, Snapshot& s) { Measured(s, ValueBytes(w.record).size()); }},
      {"WriteValue, neither buffer nor accumulator: nothing written",
       [](World& w) { return WriteValue(NaTypes(), nullptr, nullptr, w.record); }, kOk},
      {"WriteValue (process registry), no buffer: measured",
       [](World& w) { return WriteValue(nullptr, &w.acc, w.request); }, kOk,
       [](const World& w, Snapshot& s) { Measured(s, ValueBytes(w.request, Registry()).size()); }},
      {"ReadValue, no stream: a record takes every default",
       [](World& w) { return ReadValue(NaTypes(), nullptr, w.record); }, kOk, reset},
      {"ReadValue (process registry), no stream: a record takes every default",
       [](World& w) { return ReadValue(nullptr, w.request); }, kOk,
       [](const World&, Snapshot& s) {
         // The request type belongs to the process registry, so its defaults and its bytes are
         // taken from there and not from NaTypes().
         s["request"] = DefaultBytes<CTL_GET_ZT_SERIALIZED_DATA>(Registry());
       }},
      {"ReadValue, no stream: a string list is emptied, its tag kept",
       [](World& w) { return ReadValue(NaTypes(), nullptr, w.strings); }, kOk,
       [](const World&, Snapshot& s) {
         // Built as a new list with the tag put back to 4, because comparing with a plain empty
         // list would miss the rule that the tag stays.
         ZtStringList emptied;
         emptied.SetTag(4);
         s["strings"] = ValueBytes(emptied);
       }},
      {"ReadValue, no stream: a string stays",
       [](World& w) { return ReadValue(NaTypes(), nullptr, w.text); }, kOk},
      {"ReadValue, no stream: a word stays",
       [](World& w) { return ReadValue(NaTypes(), nullptr, w.word); }, kOk},
      {"WriteArray, no buffer: measured",
       [](World& w) { return WriteArray(NaTypes(), nullptr, &w.acc, w.array); }, kOk,
       [](const World&, Snapshot& s) { Measured(s, s["array"].size()); }},
      {"ReadArray, no stream: the array stays",
       [](World& w) { return ReadArray(NaTypes(), nullptr, w.array); }, kOk},
      {"WriteList, no buffer: measured",
       [](World& w) { return WriteList(NaTypes(), nullptr, &w.acc, w.list); }, kOk,
       [](const World&, Snapshot& s) { Measured(s, s["list"].size()); }},
      {"ReadList, no stream: the list stays",
       [](World& w) { return ReadList(NaTypes(), nullptr, w.list); }, kOk},
      {"WritePtr, no buffer: measured",
       [](World& w) { return WritePtr(NaTypes(), nullptr, &w.acc, w.ptr); }, kOk,
       [](const World&, Snapshot& s) { Measured(s, s["ptr"].size()); }},
      {"ReadPtr, no stream: the pointer becomes null",
       [](World& w) { return ReadPtr(NaTypes(), nullptr, w.ptr); }, kOk,
       [](const World&, Snapshot& s) { s["ptr"] = ValueBytes(TPtr<NaShared>()); }},
      {"WriteLinkedList, no buffer: measured",
       [](World& w) { return WriteLinkedList(NaTypes(), nullptr, &w.acc, w.nodes); }, kOk,
       [](const World&, Snapshot& s) { Measured(s, s["nodes"].size()); }},
      {"ReadLinkedList, no stream: the list stays",
       [](World& w) { return ReadLinkedList(NaTypes(), nullptr, w.nodes); }, kOk},
      {"WriteHashMap, no buffer: measured",
       [](World& w) { return WriteHashMap(NaTypes(), nullptr, &w.acc, w.map); }, kOk,
       [](const World&, Snapshot& s) { Measured(s, s["map"].size()); }},
      {"ReadHashMap, no stream: the map stays",
       [](World& w) { return ReadHashMap(NaTypes(), nullptr, w.map); }, kOk},

      // The member text form.
      {"MemberFromText, no record",
       [](World&) { return Level().MemberFromText(nullptr, "5", nullptr); }, kInvalid},
      {"MemberFromText, no text",
       [](World& w) { return Level().MemberFromText(&w.record, nullptr, nullptr); }, kInvalid},
      {"DiffMember, no text",
       [](World& w) { return Level().DiffMember(nullptr, nullptr, &w.record, nullptr); }, kInvalid},
      {"DiffMember, no reference: the entry appended",
       [](World& w) { return Level().DiffMember(&w.diff, nullptr, &w.record, nullptr); }, kOk,
       [](const World&, Snapshot& s) { s["diff"] = TextBytes(u"(:level 11)"); }},
      {"DiffMember, no value: nothing appended",
       [](World& w) { return Level().DiffMember(&w.diff, &w.record, nullptr, nullptr); }, kOk},

      // A member added by hand.
      {"AddMember, no name",
       [](World& w) { return w.by_hand.AddMember<uint32_t>(4, nullptr, "DWORD"); }, kInvalid},
      {"AddMember, no type name",
       [](World& w) { return w.by_hand.AddMember<uint32_t>(4, "tail", nullptr); }, kInvalid},

      // SIDs, whose encodings take their value by address.
      {"WriteValue of a SID, no SID",
       [](World& w) { return WriteValue(&w.out, &w.acc, static_cast<const TZtSID*>(nullptr)); },
       kInvalid},
      {"ReadValue of a SID, no SID",
       [](World& w) { return ReadValue(&w.in, static_cast<TZtSID*>(nullptr)); }, kInvalid},
      {"WriteValue of a SID list, no list",
       [](World& w) { return WriteValue(&w.out, &w.acc, static_cast<const TZtSIDList*>(nullptr)); },
       kInvalid},
      {"ReadValue of a SID list, no list",
       [](World& w) { return ReadValue(&w.in, static_cast<TZtSIDList*>(nullptr)); }, kInvalid},

      // The driver channel and the stored blobs: nothing is sent for a null reply or record.
      {"StoredBlobName, no name", [](World&) { return StoredBlobName(1, nullptr); }, kInvalid},
      {"GetSerializedData, no reply",
       [](World& w) { return w.channel.GetSerializedData(w.request.m_path, nullptr); }, kInvalid},
      {"LoadNamedBlob, no blob",
       [](World& w) { return LoadNamedBlob(w.channel, nullptr, Sample().hash()); }, kInvalid},
      {"SaveNamedBlob, no record",
       [](World& w) { return SaveNamedBlob(w.channel, &Sample(), nullptr); }, kInvalid},
      {"SaveNamedBlob, no record of a memberless type: stored",
       [](World& w) { return SaveNamedBlob(w.channel, &Empty(), nullptr); }, kOk, sent_one},
      {"Request, no reply: sent, the reply dropped",
       [](World& w) {
         CTL_SET_ZT_SERIALIZED_DATA set;
         return w.channel.Request<CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY>(set, nullptr);
       },
       kOk, sent_one},
      {"Request, a null reply record: sent, the reply dropped",
       [](World& w) {
         CTL_SET_ZT_SERIALIZED_DATA set;
         // Differs from the case before only in the static type of the null: overload resolution
         // sees a CTL_OUT_EMPTY pointer here and a bare nullptr there, and both forms must send
         // the request and succeed.
         CTL_OUT_EMPTY* const no_reply = nullptr;
         return w.channel.Request<CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY>(set, no_reply);
       },
       kOk, sent_one},

      // A settings holder.
      {"DeserializeHolder, no stream: every default",
       [](World& w) { return w.holder.DeserializeHolder(nullptr); }, kOk,
       [](const World&, Snapshot& s) {
         // A second holder reset on purpose, rather than just constructed, since a new one starts
         // with level 0 while the registered default is 7.
         TNaHolder fresh;
         EXPECT_EQ(fresh.ResetToDefaults(), Status(kStatusOk));
         s["holder"] = RecordBytes(fresh);
       }},
  };
}

TEST(NullArguments, AreRefusedFirstOrMeanWhatTheCallSays) {
  // Both ways of handling records must give the same statuses and effects, so one table serves the
  // two passes.
  for (const bool plans : {true, false}) {
    SCOPED_TRACE(plans ? "plans" : "member by member");
    // A named object, so it lasts for the whole pass; an unnamed temporary would be destroyed at
    // the end of this statement, before the first case ran.
    const test::UsingPlans using_plans(plans);
    for (const Case& c : Cases()) {
      SCOPED_TRACE(c.what);
      // Built anew for each case, so effects such as a moved cursor or a sent request do not carry
      // over into the next one.
      World w;
      Snapshot expected = Take(w);
      // An empty function means that nothing may change, so the snapshot from before the call is
      // itself the expected result.
      if (c.leaves) c.leaves(w, expected);
      if (c.expected == kStatusInvalidParameter) {
        // A refusal comes before anything else: the heap is not asked either.
        test::HeapProbe probe;
        // Comes after the World and the expected snapshot are built, as both need the heap. The
        // probe is local to this branch, so it is gone again before the second snapshot allocates.
        probe.FailAll();
        EXPECT_EQ(c.call(w), Status(c.expected));
        // Checked apart from the status, because a call could ask for memory, be turned down and
        // still return the expected refusal.
        EXPECT_EQ(probe.requests(), 0u);
      } else {
        // Successful calls may need memory, so they run on the normal heap; the bad-data refusals
        // also land here and their heap use is not checked.
        EXPECT_EQ(c.call(w), Status(c.expected));
      }
      const Snapshot left = Take(w);
      // Looks up each expected name in the new snapshot. A leaves function that misspells a name
      // adds an entry that Take() does not produce, and at() then throws instead of letting the
      // mistake pass unnoticed.
      for (const auto& [name, bytes] : expected) EXPECT_EQ(left.at(name), bytes) << name;
    }
  }
}

}  // namespace
}  // namespace zt
