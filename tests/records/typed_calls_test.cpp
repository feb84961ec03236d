// The typed record calls against the calls by name, over record types of every group.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "support/bytes.h"
#include "support/guid_sources.h"
#include "support/record_io.h"
#include "zt/records/all.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;

// Every typed call, each on its own: a type refused by one of them is seen even where the
// others accept it.
template <class T>
concept SerializeTakes = requires(const T& record, ZtBinaryArray* out) {
  Serialize(record, out);
};
template <class T>
concept DeserializeTakes = requires(T* record, ZtBinaryArray* in) {
  Deserialize(record, in);
};
template <class T>
concept ResetTakes = requires(T* record) {
  ResetToDefaults(record);
};
template <class T>
concept RegistrySerializeTakes = requires(const TypeRegistry& registry, const T& record,
                                          ZtBinaryArray* out) {
  registry.Serialize(record, out);
};
template <class T>
concept RegistryDeserializeTakes = requires(const TypeRegistry& registry, T* record,
                                            ZtBinaryArray* in) {
  registry.Deserialize(record, in);
};
template <class T>
concept RegistryResetTakes = requires(const TypeRegistry& registry, T* record) {
  registry.ResetToDefaults(record);
};
template <class T>
constexpr bool kEveryTypedCallTakes = SerializeTakes<T>&& DeserializeTakes<T>&& ResetTakes<T>&&
    RegistrySerializeTakes<T>&& RegistryDeserializeTakes<T>&& RegistryResetTakes<T>;
template <class T>
constexpr bool kAnyTypedCallTakes =
    SerializeTakes<T> || DeserializeTakes<T> || ResetTakes<T> || RegistrySerializeTakes<T> ||
    RegistryDeserializeTakes<T> || RegistryResetTakes<T>;

struct PlainStruct {
  uint32_t value = 0;
};
// Shaped as a registered record and holding one, but not registered itself.
struct DerivedFromRecord : TZtAccessSubject {};

static_assert(kEveryTypedCallTakes<TZtAccessSubject>);
static_assert(kEveryTypedCallTakes<ZtHwClassAdditionalInfo>);  // registered under another name
static_assert(!kAnyTypedCallTakes<int>);
static_assert(!kAnyTypedCallTakes<PlainStruct>);
static_assert(!kAnyTypedCallTakes<DerivedFromRecord>);
// A read or a reset needs a record it may change: a const record of a registered type is
// refused (by overloads that name the reason; const_record_message shows what the compiler
// says), and a write still takes one.
static_assert(!DeserializeTakes<const TZtAccessSubject>);
static_assert(!ResetTakes<const TZtAccessSubject>);
static_assert(!RegistryDeserializeTakes<const TZtAccessSubject>);
static_assert(!RegistryResetTakes<const TZtAccessSubject>);
static_assert(!DeserializeTakes<const ZtHwClassAdditionalInfo>);
static_assert(!RegistryResetTakes<const ZtHwClassAdditionalInfo>);
static_assert(SerializeTakes<const TZtAccessSubject> &&
              RegistrySerializeTakes<const TZtAccessSubject>);

template <class... T>
struct TypeList {};

// A few record types of each group: policy, journal, firewall, control, ipsids, sync, server.
using SampleTypes =
    TypeList<TZtAccessSubject, ZtAccountItm, ZtFilterRule, ZtHwACLAccessEntry,
             TSSJournalDBConnectParams, ZtHwClassAdditionalInfo, ZtNetworkProfile,
             CTLS_SS_FWRULE_VIOLATION, CTL_FILE_DIGITALLY_SIGNED, CLT_OUT_LASTWINDOWSHOW,
             TZtLogonParams, CTL_GET_LOGON_COUNT, CIDSBlocking, ZtAppIpsRule,
             CTL_IDS_VARIABLES_LIST, TSSEventListItem, ZtSyncClientMainPrms, TZtMaskLogonPolicy,
             SS_CMD_GET_CLIENT_INFO, SdzClientGroup, SS_SRV_CMD_SYNCRONIZATION>;

// Moves the members of `record` off their defaults, in its base parts and nested records
// too: each byte of a member whose value is its own bytes set to 1 (a valid value of every
// such member), each string to "moved". Returns how many members it moved.
int MoveMembers(const ZtStructRegBase& type, void* record) {
  int moved = 0;
  for (const ZtMemberInfo& m : type.members()) {
    if (m.raw_size() != 0) {
      std::memset(m.In<uint8_t>(record), 1, m.raw_size());
      ++moved;
    } else if (m.is_text()) {
      EXPECT_EQ(m.In<ZTUString>(record)->Assign(u"moved"), Status(kStatusOk));
      ++moved;
    } else if (m.nested_hash() != 0) {
      const ZtStructRegBase* nested = type.registry().FindType(m.nested_hash());
      EXPECT_NE(nested, nullptr) << m.name();
      if (nested == nullptr) continue;
      const uint32_t count = m.nested_count() == 0 ? 1 : m.nested_count();
      for (uint32_t i = 0; i < count; ++i) {
        moved += MoveMembers(*nested, m.In<uint8_t>(record) + i * nested->record_size());
      }
    }
  }
  for (const ZtStructInfo& b : type.bases()) {
    moved += MoveMembers(*b.base, static_cast<char*>(record) + b.offset);
  }
  return moved;
}

// What one way of reading gives for each record it reads in turn: the status, where the
// cursor stopped and the record written again (by name, in the process registry).
struct ReadOutcome {
  std::vector<Status> statuses;
  std::vector<uint32_t> cursors;
  std::vector<Bytes> records;
};

template <class T, class Read>
ReadOutcome ReadEach(const Bytes& bytes, int count, Read read) {
  Bytes copy = bytes;
  ZtBinaryArray in;
  in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
  ReadOutcome outcome;
  for (int i = 0; i < count; ++i) {
    T record{};
    outcome.statuses.push_back(read(&record, &in));
    outcome.cursors.push_back(in.cursor());
    outcome.records.push_back(test::Write(&record, RecordTraits<T>::kName));
  }
  return outcome;
}

void ExpectSame(const ReadOutcome& typed, const ReadOutcome& by_name) {
  EXPECT_EQ(typed.statuses, by_name.statuses);
  EXPECT_EQ(typed.cursors, by_name.cursors);
  EXPECT_EQ(typed.records, by_name.records);
}

// A record read from `bytes`, then reset: the status and the record written again.
template <class T, class Reset>
std::pair<Status, Bytes> ResetFrom(const Bytes& bytes, Reset reset) {
  T record{};
  EXPECT_EQ(test::Read(bytes, record), Status(kStatusOk));
  const Status status = reset(&record);
  return {status, test::Write(&record, RecordTraits<T>::kName)};
}

// Writes, reads and resets a T in its default state and moved off it, through the typed calls
// (process-wide and on the registry) and by name: the same bytes, statuses and records. In
// `without`, which does not hold T, they fail alike and touch nothing.
template <class T>
void ExpectTypedAsByName(const TypeRegistry& without) {
  const char* const name = RecordTraits<T>::kName;
  SCOPED_TRACE(name);
  const TypeRegistry& registry = Registry();
  const T fresh{};
  T moved{};
  const int moved_members = MoveMembers(*FindTypeOf<T>(), &moved);
  if (moved_members != 0) {
    EXPECT_NE(test::Write(&moved, name), test::Write(&fresh, name));
  }

  // Both records appended one after the other to one buffer, each way.
  ZtBinaryArray typed;
  ZtBinaryArray member;
  ZtBinaryArray by_name;
  for (const T* record : {&fresh, static_cast<const T*>(&moved)}) {
    const Status status = SerializeByName(record, &by_name, name);
    EXPECT_EQ(status, Status(kStatusOk));
    EXPECT_EQ(Serialize(*record, &typed), status);
    EXPECT_EQ(registry.Serialize(*record, &member), status);
  }
  const Bytes bytes = test::Content(by_name);
  EXPECT_EQ(test::Content(typed), bytes);
  EXPECT_EQ(test::Content(member), bytes);

  const auto read_by_name = [&](T* record, ZtBinaryArray* in) {
    return DeserializeByName(record, in, name);
  };
  const auto read_typed = [](T* record, ZtBinaryArray* in) { return Deserialize(record, in); };
  const auto read_member = [&](T* record, ZtBinaryArray* in) {
    return registry.Deserialize(record, in);
  };
  const ReadOutcome read = ReadEach<T>(bytes, 2, read_by_name);
  EXPECT_EQ(read.statuses, (std::vector<Status>{Status(kStatusOk), Status(kStatusOk)}));
  EXPECT_EQ(read.cursors.back(), bytes.size());
  ExpectSame(ReadEach<T>(bytes, 2, read_typed), read);
  ExpectSame(ReadEach<T>(bytes, 2, read_member), read);

  // A byte changed in the second record fails its read, alike.
  Bytes damaged = bytes;
  damaged.back() ^= 1;
  const ReadOutcome failed = ReadEach<T>(damaged, 2, read_by_name);
  EXPECT_EQ(failed.statuses.back(), Status(kStatusBadData));
  ExpectSame(ReadEach<T>(damaged, 2, read_typed), failed);
  ExpectSame(ReadEach<T>(damaged, 2, read_member), failed);

  // A reset, by each call and by a read with no stream.
  const Bytes moved_bytes = test::Write(&moved, name);
  const auto reset = ResetFrom<T>(
      moved_bytes, [&](T* record) { return DeserializeByName(record, nullptr, name); });
  EXPECT_EQ(reset.first, Status(kStatusOk));
  EXPECT_EQ(ResetFrom<T>(moved_bytes, [](T* record) { return ResetToDefaults(record); }), reset);
  EXPECT_EQ(ResetFrom<T>(moved_bytes, [&](T* record) { return registry.ResetToDefaults(record); }),
            reset);
  // A typed read with no stream is refused, where the call by name resets (see
  // TypedCalls.RefuseANullBuffer).
  EXPECT_EQ(ResetFrom<T>(moved_bytes, [](T* record) { return Deserialize(record, nullptr); }),
            std::make_pair(Status(kStatusInvalidParameter), moved_bytes));

  // A registry without T: 0xC000003F, the buffer and the record as they were.
  ZtBinaryArray out;
  ASSERT_EQ(Serialize(fresh, &out), Status(kStatusOk));
  const Bytes before = test::Content(out);
  EXPECT_EQ(without.SerializeByName(&moved, &out, name), Status(kStatusBadData));
  EXPECT_EQ(without.Serialize(moved, &out), Status(kStatusBadData));
  EXPECT_EQ(test::Content(out), before);
  const ReadOutcome refused = ReadEach<T>(bytes, 1, [&](T* record, ZtBinaryArray* in) {
    return without.DeserializeByName(record, in, name);
  });
  EXPECT_EQ(refused.statuses, std::vector<Status>{Status(kStatusBadData)});
  EXPECT_EQ(refused.cursors, std::vector<uint32_t>{0});
  ExpectSame(
      ReadEach<T>(bytes, 1,
                  [&](T* record, ZtBinaryArray* in) { return without.Deserialize(record, in); }),
      refused);
  const auto kept = ResetFrom<T>(
      moved_bytes, [&](T* record) { return without.DeserializeByName(record, nullptr, name); });
  EXPECT_EQ(kept, std::make_pair(Status(kStatusBadData), moved_bytes));
  EXPECT_EQ(ResetFrom<T>(moved_bytes, [&](T* record) { return without.ResetToDefaults(record); }),
            kept);
}

struct Unrelated {
  uint32_t value = 0;
};

TEST(TypedCalls, GiveTheBytesStatusesAndRecordsOfTheCallsByName) {
  const test::SameGuid same_guid;  // GUID members default to a new identifier each time
  TypeRegistry without;            // holds another type, none of the sample
  without.Register<Unrelated>("Unrelated", [](RecordBuilder<Unrelated>& b) {
    b.Member(&Unrelated::value, "value", "DWORD");
  });
  [&]<class... T>(TypeList<T...>) { (ExpectTypedAsByName<T>(without), ...); }(SampleTypes{});
}

// Writes a T moved off its defaults typed and by name, reads each stream back the same way
// and writes what it read: the bytes of every step, appended to `out`.
template <class T>
void WriteAndReadBack(std::vector<Bytes>* out) {
  const char* const name = RecordTraits<T>::kName;
  T moved{};
  MoveMembers(*FindTypeOf<T>(), &moved);
  ZtBinaryArray typed;
  ZtBinaryArray by_name;
  EXPECT_EQ(Serialize(moved, &typed), Status(kStatusOk));
  EXPECT_EQ(SerializeByName(&moved, &by_name, name), Status(kStatusOk));
  typed.SetCursor(0);
  by_name.SetCursor(0);
  T typed_back{};
  T by_name_back{};
  EXPECT_EQ(Deserialize(&typed_back, &typed), Status(kStatusOk));
  EXPECT_EQ(DeserializeByName(&by_name_back, &by_name, name), Status(kStatusOk));
  out->push_back(test::Content(typed));
  out->push_back(test::Content(by_name));
  out->push_back(test::Write(&typed_back, name));
  out->push_back(test::Write(&by_name_back, name));
}

// Threads that each use records and buffers of their own call the process-wide registry at
// once, its first use included: each gets, every round, what one thread alone gets.
TEST(TypedCalls, ThreadsOnRecordsOfTheirOwnGetWhatOneThreadGets) {
  const test::SameGuid same_guid;  // set before any thread starts
  constexpr int kThreads = 4;
  constexpr int kRounds = 20;
  const auto run = [](std::vector<Bytes>* out) {
    [&]<class... T>(TypeList<T...>) { (WriteAndReadBack<T>(out), ...); }(SampleTypes{});
  };
  std::atomic<bool> go{false};
  std::vector<std::vector<std::vector<Bytes>>> got(kThreads,
                                                   std::vector<std::vector<Bytes>>(kRounds));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int round = 0; round < kRounds; ++round) run(&got[t][round]);
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();

  std::vector<Bytes> alone;
  run(&alone);
  ASSERT_FALSE(alone.empty());
  for (int t = 0; t < kThreads; ++t) {
    for (int round = 0; round < kRounds; ++round) {
      // Compared whole, without printing the bytes (some sample records hold secrets).
      EXPECT_TRUE(got[t][round] == alone) << "thread " << t << ", round " << round;
    }
  }
}

// The typed calls refuse a null buffer with 0xC000000D and touch nothing, in a registry that
// holds the type and in one that does not; the calls by name keep what they give it: a write
// by name measures and succeeds, a read by name applies the defaults.
TEST(TypedCalls, RefuseANullBuffer) {
  const TypeRegistry& registry = Registry();
  TypeRegistry without;
  TZtAccessSubject record;
  record.subjPref.priority = 9;
  const Bytes written = test::Write(&record, "TZtAccessSubject");
  struct Case {
    const char* what;
    std::function<Status(TZtAccessSubject*)> call;
  };
  const Case refused[] = {
      {"Serialize", [](TZtAccessSubject* r) { return Serialize(*r, nullptr); }},
      {"Deserialize", [](TZtAccessSubject* r) { return Deserialize(r, nullptr); }},
      {"TypeRegistry::Serialize",
       [&](TZtAccessSubject* r) { return registry.Serialize(*r, nullptr); }},
      {"TypeRegistry::Deserialize",
       [&](TZtAccessSubject* r) { return registry.Deserialize(r, nullptr); }},
      {"Serialize, type not held",
       [&](TZtAccessSubject* r) { return without.Serialize(*r, nullptr); }},
      {"Deserialize, type not held",
       [&](TZtAccessSubject* r) { return without.Deserialize(r, nullptr); }},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.call(&record), Status(kStatusInvalidParameter));
    EXPECT_EQ(test::Write(&record, "TZtAccessSubject"), written);
  }

  EXPECT_EQ(SerializeByName(&record, nullptr, "TZtAccessSubject"), Status(kStatusOk));
  EXPECT_EQ(registry.SerializeByName(&record, nullptr, "TZtAccessSubject"), Status(kStatusOk));
  EXPECT_EQ(DeserializeByName(&record, nullptr, "TZtAccessSubject"), Status(kStatusOk));
  EXPECT_EQ(record.subjPref.priority, 4);  // its registered default
  record.subjPref.priority = 9;
  EXPECT_EQ(registry.DeserializeByName(&record, nullptr, "TZtAccessSubject"), Status(kStatusOk));
  EXPECT_EQ(record.subjPref.priority, 4);
}

// A registry may hold another C++ type under a record's name (a look-alike a test registers,
// or a name hash two names share). A call by name takes the record as the named type, as its
// caller says; a typed call reads and writes only through the description of its own type.
struct StampInfoLookAlike {
  WireBool gostStamp = 0;
  uint8_t tail[sizeof(TZtStampInfo)] = {};  // past the end of a TZtStampInfo taken as this type
};

TEST(TypedCalls, ADescriptionOfAnotherTypeUnderTheNameIsNotUsed) {
  TypeRegistry look_alike;
  look_alike.Register<StampInfoLookAlike>("TZtStampInfo", [](RecordBuilder<StampInfoLookAlike>& b) {
    b.Member(&StampInfoLookAlike::gostStamp, "gostStamp", "bool");
  });
  const StampInfoLookAlike other{1, {}};
  const Bytes wire = test::Write(&other, "TZtStampInfo", look_alike);

  TZtStampInfo info;
  info.gostStamp = 0;
  info.albumListOrient = 3;
  Bytes copy = wire;
  ZtBinaryArray in;
  in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
  EXPECT_EQ(look_alike.Deserialize(&info, &in), Status(kStatusBadData));
  EXPECT_EQ(in.cursor(), 0u);
  EXPECT_EQ(info.albumListOrient, 3u);
  EXPECT_EQ(look_alike.ResetToDefaults(&info), Status(kStatusBadData));
  EXPECT_EQ(info.albumListOrient, 3u);
  ZtBinaryArray out;
  EXPECT_EQ(look_alike.Serialize(info, &out), Status(kStatusBadData));
  EXPECT_EQ(out.size(), 0u);

  // The process-wide registry holds TZtStampInfo as itself.
  in.SetCursor(0);
  EXPECT_EQ(Registry().Deserialize(&info, &in), Status(kStatusOk));
  EXPECT_EQ(info.gostStamp, 1);
}

}  // namespace
}  // namespace zt
