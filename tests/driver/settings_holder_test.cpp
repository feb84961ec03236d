#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/bytes.h"
#include "support/hash_twin.h"
#include "support/heap_probe.h"
#include "support/stored_blobs.h"
#include "support/wire_builder.h"
#include "zt/driver/settings_holder.h"
#include "zt/driver/simulated_driver.h"
#include "zt/records/ipsids/ids_blocking.h"
#include "zt/serializer/members/builder.h"
#include "zt/serializer/registry/crc32.h"

namespace zt {

using internal::MemberKey;

const TypeRegistry& SampleRegistry();

// A holder of the tests' own: nothing of it talks to the driver or takes rule states.
template <class T, uint32_t N>
class TTestHolder : public TSecSrvSettings<T, N> {
 public:
  Status LoadFromDriver(TZtMainDriver&) override { return kStatusNotSupported; }
  Status SaveToDriver(TZtMainDriver&) override { return kStatusNotSupported; }
  Status ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>&) override { return kStatusOk; }
  Status CollectRuleStates(ZtArray<TSSFWGroupPolicy>&) override { return kStatusOk; }
};

// Holders over a registry of their own. Their type names are chosen for their hashes: that of
// TSampleFlagHolder, 0x0FCB7511, has a leading zero digit.
class TSampleFlagHolder : public TTestHolder<TSampleFlagHolder, 3> {
 public:
  static const TypeRegistry& HolderRegistry() { return SampleRegistry(); }

  TSampleFlagHolder() = default;
  TSampleFlagHolder(const TSampleFlagHolder&) = default;
  TSampleFlagHolder& operator=(const TSampleFlagHolder&) = default;
  // Takes the other's values without allocating.
  TSampleFlagHolder& operator=(TSampleFlagHolder&& other) noexcept {
    level = other.level;
    label = std::move(other.label);
    flags.Swap(other.flags);
    return *this;
  }

  uint32_t level = 5;  // registered default 7
  ZTUString label;     // registered default "none"
  ZtArray<uint32_t> flags;
};

// A holder whose reference-counted part comes first: its holder part lies past its start.
class TSharedSampleHolder : public Referenceable, public TTestHolder<TSharedSampleHolder, 4> {
 public:
  static const TypeRegistry& HolderRegistry() { return SampleRegistry(); }

  uint32_t value = 0;
};

ZT_RECORD_TYPE(TSampleFlagHolder);
ZT_RECORD_TYPE(TSharedSampleHolder);

// A holder whose registry holds another type first: under the holder's name, or (kTwin)
// under another name of its hash.
template <bool kTwin>
class TClashingHolder : public TTestHolder<TClashingHolder<kTwin>, 5> {
 public:
  static const TypeRegistry& HolderRegistry();

  uint32_t head = 5;
};
// What the registry holds first: members covering far more than the holder.
struct ClashingFirst {
  uint64_t words[16] = {};
};

ZT_RECORD_TYPE(TClashingHolder<false>);
ZT_RECORD_TYPE(TClashingHolder<true>);

// A holder, alone in a registry of its own, under the name of a catalogue holder or (kTwin)
// under another name of its hash: its blob would be named as the catalogue holder's.
template <bool kTwin>
class TOwnWhiteList : public TTestHolder<TOwnWhiteList<kTwin>, 5> {
 public:
  static const TypeRegistry& HolderRegistry();

  uint32_t value = 0;
};

ZT_RECORD_TYPE_NAMED(TOwnWhiteList<false>, "CIDSWhiteAddressList");
ZT_RECORD_TYPE_NAMED(TOwnWhiteList<true>, "CJBTWhiteAddressList");
static_assert(NameHash("CJBTWhiteAddressList") == NameHash("CIDSWhiteAddressList"));

// Record types that no registry holds: one that holds a text, and so cannot travel as its
// bytes, and one that is its bytes; and a registered one that holds the first.
struct UnlistedText {
  ZTUString text;
};
struct UnlistedWord {
  uint32_t word = 0;
};
struct ListedOuter {
  UnlistedText inner;
};
ZT_RECORD_TYPE(UnlistedText);
ZT_RECORD_TYPE(UnlistedWord);
ZT_RECORD_TYPE(ListedOuter);

// A holder, in a registry of its own, whose member `held` is or holds one of those.
template <class M>
class TReachHolder : public TTestHolder<TReachHolder<M>, 6> {
 public:
  static const TypeRegistry& HolderRegistry();

  M held{};
  uint32_t value = 4;
};

// A holder, in a registry of its own that nests three levels at most, holding branches that
// hold branches.
struct HolderBranch {
  ZtListZtNew<HolderBranch> kids;
};
class TBranchingHolder : public TTestHolder<TBranchingHolder, 7> {
 public:
  static const TypeRegistry& HolderRegistry();

  ZtListZtNew<HolderBranch> branches;
};
ZT_RECORD_TYPE(HolderBranch);
ZT_RECORD_TYPE(TBranchingHolder);

ZT_RECORD_TYPE(TReachHolder<UnlistedText>);
ZT_RECORD_TYPE(TReachHolder<UnlistedText[2]>);
ZT_RECORD_TYPE(TReachHolder<ListedOuter>);
ZT_RECORD_TYPE(TReachHolder<UnlistedWord>);
ZT_RECORD_TYPE(TReachHolder<ZtListZtNew<UnlistedText>>);
ZT_RECORD_TYPE(TReachHolder<ZtArray<UnlistedWord>>);

}  // namespace zt

ZT_SHARED_MEMBERS(ClashingHolderMembers) { ZT_MEMBER(head, "DWORD", 9); }
ZT_DESCRIBE_WITH(zt::TClashingHolder<false>, ClashingHolderMembers);
ZT_DESCRIBE_WITH(zt::TClashingHolder<true>, ClashingHolderMembers);
ZT_SHARED_MEMBERS(OwnWhiteListMembers) { ZT_MEMBER(value, "DWORD"); }
ZT_DESCRIBE_WITH(zt::TOwnWhiteList<false>, OwnWhiteListMembers);
ZT_DESCRIBE_WITH(zt::TOwnWhiteList<true>, OwnWhiteListMembers);
ZT_SHARED_MEMBERS(ReachHolderMembers) {
  ZT_MEMBER(held, "Held");
  ZT_MEMBER(value, "DWORD");
}
ZT_DESCRIBE_WITH(zt::TReachHolder<zt::UnlistedText>, ReachHolderMembers);
ZT_DESCRIBE_WITH(zt::TReachHolder<zt::UnlistedText[2]>, ReachHolderMembers);
ZT_DESCRIBE_WITH(zt::TReachHolder<zt::ListedOuter>, ReachHolderMembers);
ZT_DESCRIBE_WITH(zt::TReachHolder<zt::UnlistedWord>, ReachHolderMembers);
ZT_DESCRIBE_WITH(zt::TReachHolder<zt::ZtListZtNew<zt::UnlistedText>>, ReachHolderMembers);
ZT_DESCRIBE_WITH(zt::TReachHolder<zt::ZtArray<zt::UnlistedWord>>, ReachHolderMembers);
ZT_DESCRIBE(zt::ListedOuter) { ZT_MEMBER(inner, "UnlistedText"); }
ZT_DESCRIBE(zt::HolderBranch) { ZT_MEMBER(kids, "ZtListZtNew<HolderBranch>"); }
ZT_DESCRIBE(zt::TBranchingHolder) { ZT_MEMBER(branches, "ZtListZtNew<HolderBranch>"); }

namespace zt {

template <bool kTwin>
const TypeRegistry& TClashingHolder<kTwin>::HolderRegistry() {
  struct Types {
    Types() : name(RecordTraits<TClashingHolder>::kName) {
      if (kTwin) name = test::HashTwin(name);
      registry.Register<ClashingFirst>(name.c_str(), [](RecordBuilder<ClashingFirst>& b) {
        b.Member(&ClashingFirst::words, "words", "ULONGLONG");
      });
      registry.Register<TClashingHolder>();
    }
    std::string name;
    TypeRegistry registry;
  };
  static const Types types;
  return types.registry;
}

template <bool kTwin>
const TypeRegistry& TOwnWhiteList<kTwin>::HolderRegistry() {
  struct Types {
    Types() { registry.Register<TOwnWhiteList>(); }
    TypeRegistry registry;
  };
  static const Types types;
  return types.registry;
}

// The branching holder's types, nesting at most `levels` levels.
TypeRegistry& BranchingTypes(TypeRegistry& registry, uint32_t levels) {
  RegisterRecords<HolderBranch, TBranchingHolder>(registry);
  EXPECT_EQ(registry.SetNestingLimit(levels), Status(kStatusOk));
  return registry;
}

const TypeRegistry& TBranchingHolder::HolderRegistry() {
  static TypeRegistry registry;
  static const TypeRegistry& types = BranchingTypes(registry, 3);
  return types;
}

template <class M>
const TypeRegistry& TReachHolder<M>::HolderRegistry() {
  struct Types {
    Types() {
      registry.Register<ListedOuter>();
      registry.Register<TReachHolder>();
    }
    TypeRegistry registry;
  };
  static const Types types;
  return types.registry;
}

}  // namespace zt

ZT_DESCRIBE(zt::TSampleFlagHolder) {
  ZT_MEMBER(level, "DWORD", 7);
  ZT_MEMBER(label, "ZTUString", zt::Text{u"none"});
  ZT_MEMBER(flags, "ZtArray<DWORD>");
}

ZT_DESCRIBE(zt::TSharedSampleHolder) { ZT_MEMBER(value, "DWORD"); }

namespace zt {

const TypeRegistry& SampleRegistry() {
  struct Types {
    Types() {
      registry.Register<TSampleFlagHolder>();
      registry.Register<TSharedSampleHolder>();
    }
    TypeRegistry registry;
  };
  static const Types types;
  return types.registry;
}

namespace {

using test::Bytes;
using test::Content;
using test::Entry;
using test::Serialized;
using test::operator+;
using test::StoreBlob;
using test::TopLevel;
using test::U32;

constexpr const char16_t* kSampleBlob = u"ZtIpsPlc_zts_0FCB7511";

void Fill(TSampleFlagHolder& holder, uint32_t level, const char16_t* label,
          std::vector<uint32_t> flags) {
  holder.level = level;
  ASSERT_EQ(holder.label.Assign(label), Status(kStatusOk));
  ASSERT_EQ(holder.flags.Resize(0, holder.flags.Position(0)), Status(kStatusOk));
  for (uint32_t f : flags) ASSERT_EQ(holder.flags.Append(f), Status(kStatusOk));
}

TEST(StoredBlob, NamesArePrefixAndEightUpperCaseDigitsOfTheTypeHash) {
  struct Case {
    uint32_t hash;
    const char16_t* name;
  };
  const Case cases[] = {
      {NameHash("CIDSBlockingList"), u"ZtIpsPlc_zts_95F27474"},
      {NameHash("CSsIDSHeuristics"), u"ZtIpsPlc_zts_97557490"},
      {NameHash("TSampleFlagHolder"), kSampleBlob},
      {0, u"ZtIpsPlc_zts_00000000"},
  };
  for (const Case& c : cases) {
    ZTUString name;
    ASSERT_EQ(StoredBlobName(c.hash, &name), Status(kStatusOk));
    EXPECT_EQ(std::u16string(name.c_str()), std::u16string(c.name));
    EXPECT_EQ(name.size(), kStoredBlobNameChars);
  }
}

TEST(StoredBlob, SaveThenLoadRestoresAChangedHolderAndKeepsItsLinks) {
  SimulatedDriver driver;
  TZtMainDriver channel;
  const HolderRow table[] = {HolderRowOf<TSampleFlagHolder>()};
  SettingsHolderList list(table);
  auto& holder = static_cast<TSampleFlagHolder&>(*list.Find(3));
  Fill(holder, 11, u"saved", {1, 2, 3});
  const Bytes saved = Serialized(holder);

  ASSERT_EQ(holder.SaveStored(channel), Status(kStatusOk));
  EXPECT_EQ(driver.Blob(kSampleBlob, kSettingsIpsPolicy), saved);

  Fill(holder, 12, u"changed", {9});
  ASSERT_EQ(holder.LoadStored(channel), Status(kStatusOk));
  EXPECT_EQ(holder.level, 11u);
  EXPECT_EQ(std::u16string(holder.label.c_str()), u"saved");
  EXPECT_EQ(Serialized(holder), saved);
  EXPECT_EQ(list.Find(3), &holder);
  EXPECT_NE(holder.owner(), nullptr);
}

TEST(StoredBlob, ASaveOfNoTypeSendsNothing) {
  SimulatedDriver driver;
  TZtMainDriver channel;
  TSampleFlagHolder holder;
  EXPECT_EQ(SaveNamedBlob(channel, nullptr, &holder), Status(kStatusBadData));
  EXPECT_TRUE(driver.Calls().empty());
}

TEST(StoredBlob, AFailedLoadLeavesTheHolderAsItWasWithTheReadersStatus) {
  // A first member that would change the holder, then an entry shorter than its header.
  const Bytes malformed = TopLevel(NameHash("TSampleFlagHolder"),
                                   Entry(0, U32(12) + U32(MemberKey("level", "DWORD")) + U32(99) +
                                                U32(4) + U32(MemberKey("label", "ZTUString"))));
  const Bytes damaged = [] {
    TSampleFlagHolder other;
    Bytes bytes = Serialized(other);
    bytes[4] ^= 1;
    return bytes;
  }();
  struct Case {
    const char* what;
    bool store;
    Bytes blob;
    uint32_t expected;
  };
  const Case cases[] = {
      {"no blob stored", false, {}, SimulatedDriver::kStatusNoSuchBlob},
      {"an empty blob", true, {}, kStatusBadData},
      {"a malformed body under a valid checksum", true, malformed, kStatusBadData},
      {"a damaged checksum", true, damaged, kStatusBadData},
      {"a record of another type", true, TopLevel(NameHash("CTL_OUT_EMPTY"), Entry(0, {})),
       kStatusBadData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulatedDriver driver;
    TZtMainDriver channel;
    if (c.store) {
      ASSERT_EQ(StoreBlob(channel, kSampleBlob, c.blob), Status(kStatusOk));
    }
    TSampleFlagHolder holder;
    Fill(holder, 21, u"kept", {4, 5});
    const Bytes before = Serialized(holder);
    EXPECT_EQ(holder.LoadStored(channel), Status(c.expected));
    EXPECT_EQ(Serialized(holder), before);

    // Reading the same bytes straight from a buffer keeps the holder as well.
    if (c.store) {
      Bytes bytes = c.blob;
      ZtBinaryArray in;
      in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
      EXPECT_EQ(holder.DeserializeHolder(&in), Status(c.expected));
      EXPECT_EQ(Serialized(holder), before);
    }
  }

  // A device call that fails.
  SimulatedDriver driver;
  TZtMainDriver channel;
  ASSERT_EQ(StoreBlob(channel, kSampleBlob, malformed), Status(kStatusOk));
  TSampleFlagHolder holder;
  const Bytes before = Serialized(holder);
  driver.FailCall(1);
  EXPECT_EQ(holder.LoadStored(channel), Status(kStatusInvalidParameter));
  EXPECT_EQ(Serialized(holder), before);
}

// A holder's record nests no deeper than its registry's limit: deeper, a save sends nothing and
// a load leaves the holder as it was, as for any malformed blob.
TEST(StoredBlob, AHolderNestingPastItsRegistrysLimitIsNeitherSavedNorLoaded) {
  // Branches `levels` deep below a holder (which takes the first level).
  const auto grow = [](TBranchingHolder& holder, uint32_t levels) {
    ZtListZtNew<HolderBranch>* kids = &holder.branches;
    for (uint32_t k = 0; k < levels; ++k) {
      HolderBranch* branch;
      ASSERT_EQ(kids->AppendNew(&branch), Status(kStatusOk));
      kids = &branch->kids;
    }
  };
  ZTUString path;
  ASSERT_EQ(StoredBlobName(NameHash("TBranchingHolder"), &path), Status(kStatusOk));
  TypeRegistry deeper;
  BranchingTypes(deeper, 10);
  for (const uint32_t below : {2u, 3u}) {
    SCOPED_TRACE(below);
    SimulatedDriver driver;
    TZtMainDriver channel;
    TBranchingHolder holder;
    grow(holder, below);
    ZtBinaryArray written;
    ASSERT_EQ(deeper.Serialize(holder, &written), Status(kStatusOk));
    const Bytes blob = Content(written);
    const Status expected = below < 3 ? Status(kStatusOk) : Status(kStatusTooDeep);
    EXPECT_EQ(holder.SaveStored(channel), expected);
    EXPECT_EQ(driver.Calls().empty(), expected.failed());

    ASSERT_EQ(StoreBlob(channel, path.c_str(), blob), Status(kStatusOk));
    TBranchingHolder loaded;
    grow(loaded, 1);
    EXPECT_EQ(loaded.LoadStored(channel), expected);
    EXPECT_EQ(loaded.branches.GetAt(0)->kids.count(), expected.ok() ? 1u : 0u);
    Bytes bytes = blob;
    ZtBinaryArray in;
    in.Attach(bytes.data(), static_cast<uint32_t>(bytes.size()));
    TBranchingHolder read;
    EXPECT_EQ(read.DeserializeHolder(&in), expected);
    EXPECT_EQ(read.branches.count(), expected.ok() ? 1u : 0u);
  }
}

TEST(StoredBlob, EveryRefusedAllocationOfASaveSendsNothing) {
  // Refusals before the request leaves give 0xC0000017 with nothing sent; later ones are the
  // simulated driver's own (it reads the request with the framework's strings and buffers).
  uint32_t before_send = 0;
  for (uint32_t k = 1;; ++k) {
    SCOPED_TRACE(k);
    SimulatedDriver driver;
    TZtMainDriver channel;
    TSampleFlagHolder holder;
    Fill(holder, 3, u"label", {7});
    test::HeapProbe probe;
    probe.FailRequest(k);
    const Status status = holder.SaveStored(channel);
    if (probe.refusals() == 0) {
      EXPECT_EQ(status, Status(kStatusOk));
      break;
    }
    EXPECT_EQ(status, Status(kStatusNoMemory));
    if (driver.Calls().empty()) {
      EXPECT_EQ(before_send, k - 1) << "a refusal after the request left";
      before_send = k;
    }
  }
  // The blob, its name (assigned, then the digits appended) and the channel's two buffers.
  EXPECT_GE(before_send, 5u);
}

TEST(StoredBlob, EveryRefusedAllocationOfALoadLeavesTheHolderAsItWas) {
  SimulatedDriver driver;
  {
    TZtMainDriver channel;
    TSampleFlagHolder stored;
    Fill(stored, 8, u"stored", {1, 2, 3, 4});
    ASSERT_EQ(stored.SaveStored(channel), Status(kStatusOk));
  }
  for (uint32_t k = 1;; ++k) {
    SCOPED_TRACE(k);
    TZtMainDriver channel;
    TSampleFlagHolder holder;
    Fill(holder, 1, u"mine", {6});
    const Bytes before = Serialized(holder);
    test::HeapProbe probe;
    probe.FailRequest(k);
    const Status status = holder.LoadStored(channel);
    if (probe.refusals() == 0) {
      EXPECT_EQ(status, Status(kStatusOk));
      EXPECT_EQ(holder.level, 8u);
      break;
    }
    EXPECT_EQ(status, Status(kStatusNoMemory));
    EXPECT_EQ(Serialized(holder), before);
  }
}

// A holder of one's own whose blob would be a catalogue holder's neither stores nor fetches
// it: the catalogue holder's blob stays, and still loads whole.
template <bool kTwin>
void ExpectTheCatalogueBlobLeftAlone() {
  SimulatedDriver driver;
  TZtMainDriver channel;
  CIDSWhiteAddressList white;
  for (DWORD id : {9u, 4u}) {
    auto* address = new (std::nothrow) CIDSWhiteIPAddress;
    ASSERT_NE(address, nullptr);
    address->m_id = id;
    white.m_List.PushBack(address);
  }
  ASSERT_EQ(white.SaveStored(channel), Status(kStatusOk));
  ZTUString name;
  ASSERT_EQ(StoredBlobName(NameHash("CIDSWhiteAddressList"), &name), Status(kStatusOk));
  const auto stored = driver.Blob(name.c_str(), kSettingsIpsPolicy);
  ASSERT_EQ(stored, Serialized(white));
  driver.ClearCalls();

  TOwnWhiteList<kTwin> own;
  own.value = 9;
  EXPECT_EQ(own.SaveStored(channel), Status(kStatusBadData));
  EXPECT_EQ(own.LoadStored(channel), Status(kStatusBadData));
  EXPECT_TRUE(driver.Calls().empty());
  EXPECT_EQ(own.value, 9u);
  EXPECT_EQ(driver.Blob(name.c_str(), kSettingsIpsPolicy), stored);

  CIDSWhiteAddressList loaded;
  ASSERT_EQ(loaded.LoadStored(channel), Status(kStatusOk));
  EXPECT_EQ(Serialized(loaded), Serialized(white));

  // Its own registry describes it soundly: its record is written and read as before.
  ZtBinaryArray out;
  ASSERT_EQ(own.SerializeHolder(out), Status(kStatusOk));
  TOwnWhiteList<kTwin> back;
  out.SetCursor(0);
  ASSERT_EQ(back.DeserializeHolder(&out), Status(kStatusOk));
  EXPECT_EQ(back.value, 9u);
}

TEST(StoredBlob, AHolderOfOnesOwnUnderACatalogueNameOrHashLeavesThatBlobAlone) {
  ExpectTheCatalogueBlobLeftAlone<false>();
  ExpectTheCatalogueBlobLeftAlone<true>();
}

// A holder whose record holds a record type its registry cannot carry (not registered, and
// not its bytes: a nested record, a fixed array of them, an empty list of them, or one held a
// level down) can be neither saved nor loaded: both give 0xC000003F and send nothing, though
// its blob is stored and lacks the entry that cannot be read. One that travels as its bytes
// goes both ways.
template <class M>
void ExpectTheStoredBlobTakenOnlyWhenCarried(bool carried) {
  SimulatedDriver driver;
  TZtMainDriver channel;
  const uint32_t hash = NameHash(RecordTraits<TReachHolder<M>>::kName);
  ZTUString blob_name;
  ASSERT_EQ(StoredBlobName(hash, &blob_name), Status(kStatusOk));
  ASSERT_EQ(
      StoreBlob(channel, blob_name.c_str(),
                TopLevel(hash, Entry(0, U32(12) + U32(MemberKey("value", "DWORD")) + U32(99)))),
      Status(kStatusOk));
  driver.ClearCalls();

  TReachHolder<M> holder;
  EXPECT_EQ(holder.LoadStored(channel), Status(carried ? kStatusOk : kStatusBadData));
  EXPECT_EQ(holder.value, carried ? 99u : 4u);
  holder.value = 12;
  EXPECT_EQ(holder.SaveStored(channel), Status(carried ? kStatusOk : kStatusBadData));
  EXPECT_EQ(driver.Calls().size(), carried ? 2u : 0u);
  if (carried) {
    TReachHolder<M> loaded;
    ASSERT_EQ(loaded.LoadStored(channel), Status(kStatusOk));
    EXPECT_EQ(loaded.value, 12u);
  }
}

TEST(StoredBlob, AHolderHoldingATypeItsRegistryCannotCarrySendsNothing) {
  {
    SCOPED_TRACE("a nested record");
    ExpectTheStoredBlobTakenOnlyWhenCarried<UnlistedText>(false);
  }
  {
    SCOPED_TRACE("a fixed array of records");
    ExpectTheStoredBlobTakenOnlyWhenCarried<UnlistedText[2]>(false);
  }
  {
    SCOPED_TRACE("a registered nested record holding one");
    ExpectTheStoredBlobTakenOnlyWhenCarried<ListedOuter>(false);
  }
  {
    SCOPED_TRACE("an empty pointer list of records");
    ExpectTheStoredBlobTakenOnlyWhenCarried<ZtListZtNew<UnlistedText>>(false);
  }
  {
    SCOPED_TRACE("a nested record that is its bytes");
    ExpectTheStoredBlobTakenOnlyWhenCarried<UnlistedWord>(true);
  }
  {
    SCOPED_TRACE("an empty array of records that are their bytes");
    ExpectTheStoredBlobTakenOnlyWhenCarried<ZtArray<UnlistedWord>>(true);
  }
}

TEST(HolderRecord, ResetsToRegisteredDefaultsAndAppendsItsRecord) {
  TSampleFlagHolder holder;
  EXPECT_EQ(holder.level, 5u);  // the constructor's value, not the registered one
  Fill(holder, 30, u"x", {1});
  ASSERT_EQ(holder.DeserializeHolder(nullptr), Status(kStatusOk));
  EXPECT_EQ(holder.level, 7u);
  EXPECT_EQ(std::u16string(holder.label.c_str()), u"none");
  EXPECT_EQ(holder.flags.count(), 0);

  Fill(holder, 30, u"x", {1});
  ASSERT_EQ(holder.ResetToDefaults(), Status(kStatusOk));
  EXPECT_EQ(holder.level, 7u);
  EXPECT_EQ(holder.flags.count(), 0);

  // A record appended after existing content is read back from there.
  Fill(holder, 40, u"appended", {2, 3});
  const Bytes alone = Serialized(holder);
  ZtBinaryArray out;
  ASSERT_EQ(out.AssignBytes("ab", 2), Status(kStatusOk));
  out.SetCursor(2);
  ASSERT_EQ(holder.SerializeHolder(out), Status(kStatusOk));
  EXPECT_EQ(Content(out), (Bytes{'a', 'b'} + alone));
  TSampleFlagHolder back;
  out.SetCursor(2);
  ASSERT_EQ(back.DeserializeHolder(&out), Status(kStatusOk));
  EXPECT_EQ(Serialized(back), alone);
  EXPECT_EQ(back.HolderId(), 3u);
}

TEST(HolderList, FollowsItsTableAndNothingElseJoinsIt) {
  test::HeapProbe probe;
  {
    const HolderRow table[] = {{2, nullptr},
                               HolderRowOf<TSharedSampleHolder>(),
                               {0, nullptr},
                               HolderRowOf<TSampleFlagHolder>()};
    SettingsHolderList list(table);
    EXPECT_EQ(list.status(), Status(kStatusOk));
    auto ids = [&list] {
      std::vector<uint32_t> out;
      for (const ZtSecSrvSettings& holder : list) out.push_back(holder.HolderId());
      return out;
    };
    EXPECT_EQ(ids(), (std::vector<uint32_t>{4, 3}));
    EXPECT_EQ(list.Find(2), nullptr);

    auto& original = static_cast<TSampleFlagHolder&>(*list.Find(3));
    Fill(original, 2, u"original", {5});
    ZtSecSrvSettings* clone = original.CloneHolder();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->owner(), nullptr);
    EXPECT_EQ(Serialized(*clone), Serialized(original));
    delete clone;

    TSampleFlagHolder temporary(original);
    temporary = original;
    EXPECT_EQ(temporary.owner(), nullptr);
    original = temporary;
    EXPECT_NE(original.owner(), nullptr);
    EXPECT_EQ(ids(), (std::vector<uint32_t>{4, 3}));

    // A holder reached through its holder part, which lies past the object's start, is
    // cloned and deleted whole.
    ZtSecSrvSettings* shared = list.Find(4);
    ZtSecSrvSettings* shared_clone = shared->CloneHolder();
    ASSERT_NE(shared_clone, nullptr);
    EXPECT_NE(static_cast<void*>(shared_clone),
              static_cast<void*>(dynamic_cast<TSharedSampleHolder*>(shared_clone)));
    EXPECT_EQ(internal::RefCount(*dynamic_cast<TSharedSampleHolder*>(shared_clone)).load(), 0);
    delete shared_clone;
    EXPECT_EQ(ids(), (std::vector<uint32_t>{4, 3}));

    list.DeleteAllHolders();
    EXPECT_TRUE(ids().empty());
  }
  EXPECT_EQ(probe.live_blocks(), 0u);

  {
    // A holder that cannot be made is left out; the others keep their order.
    const HolderRow table[] = {HolderRowOf<TSharedSampleHolder>(),
                               HolderRowOf<TSampleFlagHolder>()};
    probe.FailRequest(1);
    SettingsHolderList list(table);
    EXPECT_EQ(list.status(), Status(kStatusNoMemory));
    EXPECT_EQ(list.Find(4), nullptr);
    EXPECT_NE(list.Find(3), nullptr);
  }
  EXPECT_EQ(probe.live_blocks(), 0u);
}

TEST(HolderList, TheProcessListKeepsTheFixedOrder) {
  const uint32_t order[] = {2, 6, 0, 1, 3, 4, 5, 7};
  size_t next = 0;
  for (const ZtSecSrvSettings& holder : SettingsHolders()) {
    while (next < std::size(order) && order[next] != holder.HolderId()) ++next;
    ASSERT_LT(next, std::size(order)) << "holder " << holder.HolderId() << " out of order";
    ++next;
  }
  EXPECT_EQ(SettingsHolders().status(), Status(kStatusOk));
  // A holder class without a row has no process-wide instance.
  EXPECT_EQ(TSampleFlagHolder::Instance(), nullptr);
}

TEST(BlobFetch, SendsKindThreeAndReadsTheBlobReply) {
  SimulatedDriver driver;
  TZtMainDriver channel;
  ASSERT_EQ(StoreBlob(channel, kSampleBlob, {1, 2, 3}), Status(kStatusOk));
  driver.ClearCalls();
  ZTUString name;
  ASSERT_EQ(name.Assign(kSampleBlob), Status(kStatusOk));
  CTL_ZT_SERIALIZED_DATA reply;
  ASSERT_EQ(channel.GetSerializedData(name, &reply), Status(kStatusOk));
  EXPECT_EQ(Content(reply.m_BinaryData), (Bytes{1, 2, 3}));
  EXPECT_EQ(reply.m_BinaryData.cursor(), 0u);

  const auto calls = driver.Calls();
  ASSERT_EQ(calls.size(), 1u);
  Bytes sent = calls[0].request;
  ZtBinaryArray in;
  in.Attach(sent.data(), static_cast<uint32_t>(sent.size()));
  CTL_GET_ZT_SERIALIZED_DATA request;
  ASSERT_EQ(Deserialize(&request, &in), Status(kStatusOk));
  EXPECT_EQ(request.m_type, kSettingsIpsPolicy);
  EXPECT_EQ(std::u16string(request.m_path.c_str()), kSampleBlob);

  // A name that cannot be copied into the request sends nothing.
  driver.ClearCalls();
  TZtMainDriver fresh;
  test::HeapProbe probe;
  probe.FailRequest(1);
  EXPECT_EQ(fresh.GetSerializedData(name, &reply), Status(kStatusNoMemory));
  EXPECT_TRUE(driver.Calls().empty());
  EXPECT_EQ(Content(reply.m_BinaryData), (Bytes{1, 2, 3}));
}

// A holder is written and read through a description of its own class only: where its
// registry holds another type first under its name or hash, every operation that writes or
// reads it gives 0xC000003F, sends nothing and leaves the holder and the buffer as they were.
template <bool kTwin>
void ExpectAClashingHolderRefused() {
  SimulatedDriver driver;
  TZtMainDriver channel;
  TClashingHolder<kTwin> holder;
  const Bytes prefix = {1, 2, 3};
  ZtBinaryArray out;
  ASSERT_EQ(out.AssignBytes(prefix.data(), static_cast<uint32_t>(prefix.size())),
            Status(kStatusOk));
  EXPECT_EQ(holder.SerializeHolder(out), Status(kStatusBadData));
  EXPECT_EQ(Content(out), prefix);
  EXPECT_EQ(holder.SaveStored(channel), Status(kStatusBadData));
  EXPECT_TRUE(driver.Calls().empty());

  const uint32_t hash = NameHash(RecordTraits<TClashingHolder<kTwin>>::kName);
  Bytes stream = TopLevel(hash, Entry(0, U32(12) + U32(MemberKey("head", "DWORD")) + U32(99)));
  // Its blob is not fetched either, though one is stored under its name.
  ZTUString blob_name;
  ASSERT_EQ(StoredBlobName(hash, &blob_name), Status(kStatusOk));
  ASSERT_EQ(StoreBlob(channel, blob_name.c_str(), stream), Status(kStatusOk));
  driver.ClearCalls();
  EXPECT_EQ(holder.LoadStored(channel), Status(kStatusBadData));
  EXPECT_TRUE(driver.Calls().empty());

  ZtBinaryArray in;
  in.Attach(stream.data(), static_cast<uint32_t>(stream.size()));
  EXPECT_EQ(holder.DeserializeHolder(&in), Status(kStatusBadData));
  EXPECT_EQ(holder.DeserializeHolder(nullptr), Status(kStatusBadData));
  EXPECT_EQ(holder.ResetToDefaults(), Status(kStatusBadData));
  EXPECT_EQ(holder.head, 5u);
}

TEST(HolderRegistry, AHolderWhoseNameOrHashAnotherTypeHoldsIsRefused) {
  ExpectAClashingHolderRefused<false>();
  ExpectAClashingHolderRefused<true>();
}

}  // namespace
}  // namespace zt
