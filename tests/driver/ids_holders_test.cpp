/*
 * Drives the IDS settings holders through a simulated driver and compares the bytes each one
 * writes before and after an operation. Most checks are templates run for each holder type in one
 * macro list: Fill puts known content in, a TZtMainDriver channel carries it to or from the
 * SimulatedDriver, and Write gives the bytes to compare. Where a fault or a limit is tested, it is
 * set up before the load or save it should affect. Other tests follow single list nodes by address
 * and reference count, export and import enabled states, and measure heap use and message size
 * limits.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <future>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/record_io.h"
#include "zt/driver/simulated_driver.h"
#include "zt/driver/typed_requests.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {
namespace {

using test::Bytes;
using test::Content;
using test::Write;
using test::operator+;

// A failed ASSERT returns from this helper only, so the caller carries on with the text unset and
// the test is marked failed.
void Text(ZTUString& text, const char16_t* value) {
  ASSERT_EQ(text.Assign(value), Status(kStatusOk));
}

// Rules with the given ids, enabled or not.
template <class Rule>
void AddRules(ZtArray<Rule>& rules, std::vector<std::pair<uint32_t, bool>> states) {
  // Rules are appended in the order given, with no sorting or check for repeated ids, so tests can
  // rely on positions: {{7, true}, {3, false}} puts rule 7 at index 0.
  for (const auto& [rid, enabled] : states) {
    Rule rule;
    rule.m_rid = rid;
    rule.m_bEnabled = enabled ? 1 : 0;
    Text(rule.m_usDescription, u"rule");
    ASSERT_EQ(rules.Append(rule), Status(kStatusOk));
  }
}

void AddVariables(CTL_IDS_VARIABLES_LIST& set, std::vector<const char16_t*> names) {
  for (const char16_t* name : names) {
    // The set links heap nodes rather than copying values, so each variable needs its own
    // allocation. PushBack hands the node over and nothing here deletes it; the list frees it
    // unless a TPtr still holds it.
    auto* variable = new (std::nothrow) CIDSVariable;
    ASSERT_NE(variable, nullptr);
    Text(variable->m_Name, name);
    Text(variable->m_Value, u"[10.0.0.0/8]");
    set.m_List.PushBack(variable);
  }
}

void AddHosts(CIDSBlockingList& list, std::vector<uint32_t> ids) {
  for (uint32_t id : ids) {
    // Hosts are held by value in an array, unlike the variables and white addresses, so a local
    // record is enough and there is no node to outlive the list.
    CIDSBlocking host;
    host.m_id = id;
    Text(host.m_msg, u"port scan");
    ASSERT_EQ(list.m_List.Append(host), Status(kStatusOk));
  }
}

void AddAddresses(CIDSWhiteAddressList& list, std::vector<uint32_t> ids) {
  for (uint32_t id : ids) {
    auto* address = new (std::nothrow) CIDSWhiteIPAddress;
    ASSERT_NE(address, nullptr);
    address->m_id = id;
    // Only the low eight bits of the id reach the address: id 9 gives a last byte of 9, while 300
    // would give 44. Ids up to 255 keep the addresses distinct.
    address->m_addr.bytes[3] = static_cast<uint8_t>(id);
    Text(address->m_Comment, u"trusted");
    list.m_List.PushBack(address);
  }
}

// Fill appends and does not clear first, so calling it twice doubles the content. The ids in the
// lists of two are not ascending, so an operation that sorted them would change the written bytes.
void Fill(TZtIdsRuleList& h) { AddRules(h.m_List, {{7, true}, {3, false}}); }
void Fill(TZtNetRuleList& h) { AddRules(h.m_List, {{12, true}}); }
void Fill(CTL_IDS_VARIABLES_LIST& h) { AddVariables(h, {u"HOME_NET", u"DNS_SERVERS"}); }
void Fill(CIDSBlockingList& h) { AddHosts(h, {40, 17}); }
void Fill(CIDSWhiteAddressList& h) { AddAddresses(h, {9, 4}); }

// The get request each holder loads with.
template <class T>
struct LoadRequest;
// The primary template is only declared, so a holder type without a specialization here stops the
// build when Answer or a load check is instantiated for it.
template <>
struct LoadRequest<TZtIdsRuleList> {
  using Type = CTL_GET_IdsRuleList;
};
template <>
struct LoadRequest<TZtNetRuleList> {
  using Type = CTL_GET_IdsNetRuleList;
};
template <>
struct LoadRequest<CTL_IDS_VARIABLES_LIST> {
  using Type = CTL_GET_IDS_VARIABLES_LIST;
};
template <>
struct LoadRequest<CIDSBlockingList> {
  using Type = CTL_GET_IDS_BLOCKING_LIST;
};
template <>
struct LoadRequest<CIDSWhiteAddressList> {
  using Type = CTL_GET_IDS_WHITE_IP_ADDRESS_LIST;
};

// Makes the driver's current answer to T's load the content of `holder`.
template <class T>
void Answer(SimulatedDriver& driver, const T& holder) {
  using Get = typename LoadRequest<T>::Type;
  // The host rule request is answered with a generic blob record whose payload is the written
  // list, so the list is serialized first and wrapped. The other holders are themselves the reply
  // record.
  if constexpr (std::is_same_v<T, TZtIdsRuleList>) {
    CTL_ZT_SERIALIZED_DATA blob;
    const Bytes bytes = Write(holder);
    ASSERT_EQ(blob.m_BinaryData.AssignBytes(bytes.data(), static_cast<uint32_t>(bytes.size())),
              Status(kStatusOk));
    ASSERT_EQ(driver.SetAnswer<Get>(blob), Status(kStatusOk));
  } else {
    ASSERT_EQ(driver.SetAnswer<Get>(holder), Status(kStatusOk));
  }
}

// Builds the name a stored blob is expected under: a fixed prefix, then the type name's hash as
// eight upper-case hex digits. The padding keeps the length constant, so a hash of 0x1A2B would
// end in 00001A2B; the ninth char of the buffer is for the terminating zero.
std::u16string BlobName(const char* type_name) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X", NameHash(type_name));
  std::u16string name = u"ZtIpsPlc_zts_";
  for (const char* d = digits; *d != 0; ++d) name.push_back(static_cast<char16_t>(*d));
  return name;
}

// A type added here is instantiated in every ZT_EACH_HOLDER check, so it also needs a Fill
// overload and a LoadRequest specialization.
#define ZT_IDS_HOLDERS(X)   \
  X(TZtIdsRuleList)         \
  X(TZtNetRuleList)         \
  X(CTL_IDS_VARIABLES_LIST) \
  X(CIDSBlockingList)       \
  X(CIDSWhiteAddressList)

// Runs `check.operator()<T>()` for every holder type T.
template <class F>
void ForEachHolder(const F& check) {
// The braces end each trace before the next type starts, so a failure names just the holder it
// came from. The word `template` is required because the type of `check` depends on F.
#define ZT_RUN_FOR(T)               \
  {                                 \
    SCOPED_TRACE(#T);               \
    check.template operator()<T>(); \
  }
  ZT_IDS_HOLDERS(ZT_RUN_FOR)
#undef ZT_RUN_FOR
}
// A function template cannot be passed as an argument, so a generic lambda carries it. A fatal
// assertion inside Check<T> returns from that one instantiation, and the remaining holder types
// still run.
#define ZT_EACH_HOLDER(Check) ForEachHolder([]<class T>() { Check<T>(); })

template <class T>
void CheckInTheProcessList() {
  T* instance = T::Instance();
  ASSERT_NE(instance, nullptr);
  EXPECT_EQ(instance->HolderId(), T::kHolderId);
  // Looking the id up must give the very object Instance() returns, not merely an equal one.
  EXPECT_EQ(SettingsHolders().Find(T::kHolderId), instance);
}

TEST(IdsHolders, EachIsInTheProcessListUnderItsId) {
  ZT_EACH_HOLDER(CheckInTheProcessList);
  // The template compares ids only with the constants themselves, so these literals are what
  // catches a renumbering. None of these holders uses id 2.
  EXPECT_EQ(TZtIdsRuleList::kHolderId, 0u);
  EXPECT_EQ(TZtNetRuleList::kHolderId, 1u);
  EXPECT_EQ(CTL_IDS_VARIABLES_LIST::kHolderId, 3u);
  EXPECT_EQ(CIDSBlockingList::kHolderId, 4u);
  EXPECT_EQ(CIDSWhiteAddressList::kHolderId, 5u);
}

// Save, then load into another holder; holder 4 is loaded from the driver's own list.
template <class T>
void CheckLoadAndSave() {
  SimulatedDriver driver;
  TZtMainDriver channel;
  T holder;
  Fill(holder);
  // Saving the blocking list sends nothing to the driver, so there would be no stored answer to
  // load. Its answer is planted directly instead.
  if constexpr (std::is_same_v<T, CIDSBlockingList>) {
    Answer(driver, holder);
  } else {
    ASSERT_EQ(holder.SaveToDriver(channel), Status(kStatusOk));
    T sent;
    // Reads back what the driver received, which separates a bad save from a bad load.
    ASSERT_EQ(driver.Stored(&sent), Status(kStatusOk));
    EXPECT_EQ(Write(sent), Write(holder));
  }
  T loaded;
  // Filling twice leaves old content that the load must replace. For the host rules that is four
  // entries before and two after; a load that appended would end with six.
  Fill(loaded);
  Fill(loaded);
  ASSERT_EQ(loaded.LoadFromDriver(channel), Status(kStatusOk));
  EXPECT_EQ(Write(loaded), Write(holder));
  EXPECT_EQ(driver.Requests<typename LoadRequest<T>::Type>(), 1u);
}

TEST(IdsHolders, LoadAndSaveOverTheDriver) { ZT_EACH_HOLDER(CheckLoadAndSave); }

// A load that fails or whose reply does not read leaves the holder as it was.
template <class T>
void CheckFailedLoads() {
  using Get = typename LoadRequest<T>::Type;
  // One way for a load to fail: `make` prepares the driver before the channel is used, and
  // `expected` is the status the load must then return.
  struct Fault {
    const char* name;
    std::function<void(SimulatedDriver&)> make;
    uint32_t expected;
  };
  // The driver's own error code must come back unchanged, while a damaged reply and a well-formed
  // reply of the wrong type both end as kStatusBadData. The damaged case plants an empty holder's
  // answer first, so there is a reply of the right type to spoil.
  const Fault faults[] = {
      {"the driver fails the request", [](SimulatedDriver& d) { d.FailRequest<Get>(0xC0000022); },
       0xC0000022},
      {"a damaged reply",
       [](SimulatedDriver& d) {
         T other;
         Answer(d, other);
         d.GarbleReply<Get>();
       },
       kStatusBadData},
      {"a reply of another type",
       [](SimulatedDriver& d) {
         ASSERT_EQ(d.SetForeignAnswer<Get>(CTL_OUT_EMPTY{}), Status(kStatusOk));
       },
       kStatusBadData},
      {"no device", [](SimulatedDriver& d) { d.SetOpenFails(true); }, kStatusInvalidParameter},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    SimulatedDriver driver;
    fault.make(driver);
    TZtMainDriver channel;
    T holder;
    Fill(holder);
    // The snapshot is taken from a filled holder, so a load that cleared the list before finding
    // the fault would show as a difference.
    const Bytes before = Write(holder);
    EXPECT_EQ(holder.LoadFromDriver(channel), Status(fault.expected));
    EXPECT_EQ(Write(holder), before);
  }
}

TEST(IdsHolders, AFailedOrUnreadableLoadLeavesTheHolderAsItWas) {
  ZT_EACH_HOLDER(CheckFailedLoads);
}

TEST(IdsHolders, TheHostRuleBlobMustHoldARuleList) {
  SimulatedDriver driver;
  TZtMainDriver channel;
  CTL_ZT_SERIALIZED_DATA blob;
  // The outer blob record is of the right type and only its payload is some other record, so the
  // error has to come from reading the inner bytes.
  const Bytes other = Write(CTL_OUT_EMPTY{});
  ASSERT_EQ(blob.m_BinaryData.AssignBytes(other.data(), static_cast<uint32_t>(other.size())),
            Status(kStatusOk));
  ASSERT_EQ(driver.SetAnswer<CTL_GET_IdsRuleList>(blob), Status(kStatusOk));
  TZtIdsRuleList holder;
  Fill(holder);
  const Bytes before = Write(holder);
  EXPECT_EQ(channel.LoadIdsRuleList(holder), Status(kStatusBadData));
  EXPECT_EQ(Write(holder), before);
}

TEST(IdsHolders, TheBlockingListIsNeverWrittenBack) {
  for (bool device : {true, false}) {
    SCOPED_TRACE(device ? "device open" : "no device");
    SimulatedDriver driver;
    // The save must report success even when the device cannot be opened, so its result may not
    // depend on reaching the driver.
    driver.SetOpenFails(!device);
    TZtMainDriver channel;
    CIDSBlockingList holder;
    Fill(holder);
    EXPECT_EQ(holder.SaveToDriver(channel), Status(kStatusOk));
    EXPECT_TRUE(driver.Calls().empty());
  }
}

template <class T>
void CheckStoredBlob() {
  SimulatedDriver driver;
  TZtMainDriver channel;
  T holder;
  Fill(holder);
  ASSERT_EQ(holder.SaveStored(channel), Status(kStatusOk));
  // The stored blob holds exactly the bytes Write gives, with no wrapper even for the host rules.
  // The blocking list is stored this way too, although SaveToDriver sends nothing for it.
  EXPECT_EQ(driver.Blob(BlobName(RecordTraits<T>::kName), kSettingsIpsPolicy), Write(holder));

  T loaded;
  ASSERT_EQ(loaded.LoadStored(channel), Status(kStatusOk));
  EXPECT_EQ(Write(loaded), Write(holder));
}

TEST(IdsHolders, StoredUnderTheirBlobNames) {
  // CheckStoredBlob builds its expected names with NameHash, so it could miss a change in the hash
  // itself. This literal fixes one known result.
  EXPECT_EQ(BlobName("CIDSBlockingList"), u"ZtIpsPlc_zts_95F27474");
  ZT_EACH_HOLDER(CheckStoredBlob);
}

template <class T>
void CheckResetAndClone() {
  T holder;
  Fill(holder);
  const Bytes filled = Write(holder);

  // The caller owns the clone and deletes it through the base class. Writing the source again
  // after that delete shows that the two shared no content that went away with the clone.
  ZtSecSrvSettings* clone = holder.CloneHolder();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->owner(), nullptr);
  EXPECT_EQ(clone->HolderId(), T::kHolderId);
  EXPECT_EQ(Write(static_cast<T&>(*clone)), filled);
  delete clone;
  EXPECT_EQ(Write(holder), filled);

  EXPECT_EQ(holder.ResetToDefaults(), Status(kStatusOk));
  EXPECT_EQ(Write(holder), Write(T{}));
}

TEST(IdsHolders, ResetEmptiesAndACloneIsAnUnlistedCopy) {
  ZT_EACH_HOLDER(CheckResetAndClone);
  // A clone of a listed holder is not listed either.
  TZtIdsRuleList* listed = TZtIdsRuleList::Instance();
  ASSERT_NE(listed, nullptr);
  ZtSecSrvSettings* clone = listed->CloneHolder();
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->owner(), nullptr);
  // Compares addresses, because a clone has the same id and content as its source and could not be
  // told apart by value.
  for (const ZtSecSrvSettings& holder : SettingsHolders()) EXPECT_NE(&holder, clone);
  delete clone;
}

// A node of the variable set or the white list kept through TPtr outlives every road by which
// the holder lets its nodes go: the holder drops the node, which lives on, unlinked and whole,
// until the last TPtr lets it go.
template <class T>
void CheckAKeptNodeOutlivesTheHolder() {
  using Node = std::remove_cvref_t<decltype(*std::declval<T&>().m_List.begin())>;
  // The holder pointer is passed by reference so that the destruction road can delete the holder
  // and set the caller's pointer to null.
  struct Road {
    const char* name;
    std::function<void(T*& holder, const Bytes& other)> go;
  };
  const Road roads[] = {
      {"reset", [](T*& h, const Bytes&) { EXPECT_EQ(h->ResetToDefaults(), Status(kStatusOk)); }},
      {"load",
       [](T*& h, const Bytes& other) {
         SimulatedDriver driver;
         TZtMainDriver channel;
         T answer;
         ASSERT_EQ(test::Read(other, answer), Status(kStatusOk));
         Answer(driver, answer);
         EXPECT_EQ(h->LoadFromDriver(channel), Status(kStatusOk));
       }},
      {"holder read",
       [](T*& h, const Bytes& other) {
         // `other` is const and Attach is given a writable pointer, so a copy is attached. It is
         // declared before `in` and therefore destroyed after it.
         Bytes copy = other;
         ZtBinaryArray in;
         in.Attach(copy.data(), static_cast<uint32_t>(copy.size()));
         EXPECT_EQ(h->DeserializeHolder(&in), Status(kStatusOk));
       }},
      {"registered default",
       [](T*& h, const Bytes&) { EXPECT_EQ(h->DeserializeHolder(nullptr), Status(kStatusOk)); }},
      {"record read in place",
       [](T*& h, const Bytes& other) { EXPECT_EQ(test::Read(other, *h), Status(kStatusOk)); }},
      {"copy",
       [](T*& h, const Bytes& other) {
         T source;
         ASSERT_EQ(test::Read(other, source), Status(kStatusOk));
         *h = source;
       }},
      {"destruction",
       [](T*& h, const Bytes&) {
         delete h;
         h = nullptr;
       }},
  };
  T filled_other;
  // Two fills give four nodes, two of them equal in value to the node being kept. That is why the
  // later search of the holder's list goes by address and not by content.
  Fill(filled_other);
  Fill(filled_other);
  const Bytes other = Write(filled_other);
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    // The probe has to exist before the holder is filled, so that the node's allocation is among
    // the live blocks it reports.
    test::HeapProbe heap;
    T* holder = new (std::nothrow) T;
    ASSERT_NE(holder, nullptr);
    Fill(*holder);
    Node* const node = &*holder->m_List.begin();
    const Bytes value = Write(*node);
    // The TPtr itself lives on the heap so that the failure branch can abandon it with release().
    // A local one would run its destructor and touch the freed node.
    auto kept = std::make_unique<TPtr<Node>>();
    *kept = node;
    road.go(holder, other);
    // Liveness is checked by address alone before anything reads the node. The checks below
    // dereference it and rely on this one having passed.
    if (heap.live().count(node) == 0) {
      ADD_FAILURE() << "the holder freed a node a TPtr holds";
      (void)kept.release();  // its release would reach freed memory
      delete holder;
      continue;
    }
    EXPECT_EQ((*kept)->owner(), nullptr);
    // A count of 1 means the list has given up its own reference and `kept` holds the last one.
    EXPECT_EQ(internal::RefCount(**kept).load(), 1);
    EXPECT_EQ(Write(**kept), value);
    if (holder != nullptr) {
      for (const Node& n : holder->m_List) EXPECT_NE(&n, node);
    }
    kept.reset();
    EXPECT_EQ(heap.live().count(node), 0u) << "the last TPtr did not free the node";
    // After the destruction road the pointer is null, and deleting null does nothing.
    delete holder;
  }
}

TEST(IdsHolders, ANodeKeptThroughTPtrOutlivesTheHolderLettingItGo) {
  CheckAKeptNodeOutlivesTheHolder<CTL_IDS_VARIABLES_LIST>();
  CheckAKeptNodeOutlivesTheHolder<CIDSWhiteAddressList>();
}

TEST(IdsHolders, AHostRuleCloneHasItsOwnLock) {
  TZtIdsRuleList holder;
  Fill(holder);
  auto* clone = static_cast<TZtIdsRuleList*>(holder.CloneHolder());
  ASSERT_NE(clone, nullptr);
  // The source's lock is held here; the clone's destructor takes only its own.
  holder.m_HolderLock.Enter();
  // If the clone shared the source's lock, this thread would block until Leave. The wait is
  // bounded and the lock is released before the result is checked, so such a failure is reported
  // after five seconds instead of hanging the test.
  auto done = std::async(std::launch::async, [clone] { delete clone; });
  const bool finished = done.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  holder.m_HolderLock.Leave();
  EXPECT_TRUE(finished);
  done.wait();
}

// Flattens each entry to four words: rule id, active flag, inherited flag and size of the binary
// data. Expected lists are read in fours, so 7, 1, 1, 0 is rule 7, active, inherited, with no
// data.
Bytes States(const ZtArray<TSSFWGroupPolicy>& states) {
  Bytes out;
  for (int32_t i = 0; i < states.count(); ++i) {
    const TSSFWGroupPolicy& s = states[i];
    out = out + test::Words({s.m_rid, s.m_bRuleActive, s.m_bInherited, s.m_binArray.size()});
  }
  return out;
}

ZtArray<TSSFWGroupPolicy> Entries(std::vector<std::pair<uint32_t, uint32_t>> states) {
  ZtArray<TSSFWGroupPolicy> out;
  for (const auto& [rid, active] : states) {
    TSSFWGroupPolicy entry;
    entry.m_rid = rid;
    entry.m_bRuleActive = active;
    EXPECT_EQ(out.Append(entry), Status(kStatusOk));
  }
  return out;
}

template <class Rule>
std::vector<int> Enabled(const ZtArray<Rule>& rules) {
  std::vector<int> out;
  for (int32_t i = 0; i < rules.count(); ++i) out.push_back(rules[i].m_bEnabled);
  return out;
}

template <class T>
void CheckRuleStates() {
  T holder;
  AddRules(holder.m_List, {{7, true}, {3, false}, {9, true}});
  // The export must replace what the array already holds, so the entry for rule 1 may not appear
  // in the result.
  ZtArray<TSSFWGroupPolicy> states = Entries({{1, 1}});
  ASSERT_EQ(holder.CollectRuleStates(states), Status(kStatusOk));
  EXPECT_EQ(States(states), test::Words({7, 1, 1, 0, 3, 0, 1, 0, 9, 1, 1, 0}));

  // Rule 7 is turned off so that an untouched rule shows.
  holder.m_List[0].m_bEnabled = 0;
  // Entries are matched by id. For rule 3 the first of the two entries wins and its 5 is stored as
  // 1, id 42 matches nothing and is ignored, and rules 7 and 9 keep their states, which gives 0,
  // 1, 1.
  ASSERT_EQ(holder.ApplyRuleStates(Entries({{3, 5}, {3, 0}, {42, 0}})), Status(kStatusOk));
  EXPECT_EQ(Enabled(holder.m_List), (std::vector<int>{0, 1, 1}));
  // The entries' order need not follow the rules' order: 9 goes off and 7 goes on, while rule 3 is
  // not named and stays on.
  ASSERT_EQ(holder.ApplyRuleStates(Entries({{9, 0}, {7, 1}})), Status(kStatusOk));
  EXPECT_EQ(Enabled(holder.m_List), (std::vector<int>{1, 1, 0}));
  ASSERT_EQ(holder.ApplyRuleStates(Entries({})), Status(kStatusOk));
  EXPECT_EQ(Enabled(holder.m_List), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(holder.m_List.count(), 3);
}

TEST(IdsHolders, RuleListsExportAndImportEnabledStates) {
  CheckRuleStates<TZtIdsRuleList>();
  CheckRuleStates<TZtNetRuleList>();
}

// The bytes the heap hands out while a holder of n rules exports their states, one entry
// appended per rule: in proportion to n when the entries' storage grows geometrically,
// quadratic when it grows by a fixed step.
template <class T>
std::size_t BytesToCollectStates(int32_t n) {
  T holder;
  EXPECT_EQ(holder.m_List.Resize(n, holder.m_List.Position(0)), Status(kStatusOk));
  for (int32_t i = 0; i < n; ++i) holder.m_List[i].m_rid = static_cast<uint32_t>(i) + 1;
  // Started only after the rules exist, so the total covers the export and not the building of the
  // list.
  test::HeapProbe heap;
  heap.KeepReleased(false);
  ZtArray<TSSFWGroupPolicy> states;
  EXPECT_EQ(holder.CollectRuleStates(states), Status(kStatusOk));
  EXPECT_EQ(states.count(), n);
  return heap.total_bytes();
}

template <class T>
void CheckCollectingStatesGrowsLinearly() {
  const std::size_t at_n = BytesToCollectStates<T>(4000);
  // Twice the rules may take 2.25 times the bytes. If 4000 rules took 400,000 bytes, the limit for
  // 8000 is 900,000; growth by a fixed step would need about four times as much, 1,600,000.
  EXPECT_LE(BytesToCollectStates<T>(8000), 2 * at_n + at_n / 4) << at_n << " bytes for 4000";
}

TEST(IdsHolders, ExportingStatesTakesMemoryInProportionToTheRules) {
  CheckCollectingStatesGrowsLinearly<TZtIdsRuleList>();
  CheckCollectingStatesGrowsLinearly<TZtNetRuleList>();
}

TEST(IdsHolders, ListHoldersNumberTheirElements) {
  // `exported` is the expected export in the four-word form of States. `import_empties` tells
  // whether applying states clears the holder or leaves it unchanged.
  struct Case {
    const char* name;
    std::function<void(ZtSecSrvSettings*&)> make;
    Bytes exported;
    bool import_empties;
  };
  const Case cases[] = {
      {"three variables, numbered from 1",
       [](ZtSecSrvSettings*& h) {
         auto* v = new (std::nothrow) CTL_IDS_VARIABLES_LIST;
         AddVariables(*v, {u"A", u"B", u"C"});
         h = v;
       },
       test::Words({1, 1, 1, 0, 2, 1, 1, 0, 3, 1, 1, 0}), false},
      {"no variables",
       [](ZtSecSrvSettings*& h) { h = new (std::nothrow) CTL_IDS_VARIABLES_LIST; },
       {},
       false},
      {"blocked hosts by their ids",
       [](ZtSecSrvSettings*& h) {
         auto* b = new (std::nothrow) CIDSBlockingList;
         AddHosts(*b, {40, 17});
         h = b;
       },
       test::Words({40, 1, 1, 0, 17, 1, 1, 0}), true},
      {"white addresses by their ids",
       [](ZtSecSrvSettings*& h) {
         auto* w = new (std::nothrow) CIDSWhiteAddressList;
         AddAddresses(*w, {9, 4});
         h = w;
       },
       test::Words({9, 1, 1, 0, 4, 1, 1, 0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZtSecSrvSettings* holder = nullptr;
    c.make(holder);
    ASSERT_NE(holder, nullptr);
    // The entry already in the array must be gone after the export, also for the holder with no
    // variables, whose result is empty.
    ZtArray<TSSFWGroupPolicy> states = Entries({{5, 0}});
    ASSERT_EQ(holder->CollectRuleStates(states), Status(kStatusOk));
    EXPECT_EQ(States(states), c.exported);

    ZtBinaryArray before;
    ASSERT_EQ(holder->SerializeHolder(before), Status(kStatusOk));
    // The entries switch off 40, 1 and 9, numbers that the filled holders export. The variables
    // and white addresses still keep everything, while the blocking list loses all its hosts,
    // including 17, which no entry names.
    ASSERT_EQ(holder->ApplyRuleStates(Entries({{40, 0}, {1, 0}, {9, 0}})), Status(kStatusOk));
    ZtArray<TSSFWGroupPolicy> after;
    ASSERT_EQ(holder->CollectRuleStates(after), Status(kStatusOk));
    EXPECT_EQ(States(after), c.import_empties ? Bytes{} : c.exported);
    delete holder;
  }
}

// A holder is saved and loaded by two roads: as its stored blob, and as the driver's own.
struct Road {
  const char* name;
  Status (ZtSecSrvSettings::*save)(TZtMainDriver&);
  Status (ZtSecSrvSettings::*load)(TZtMainDriver&);
};
// Each row pairs a save with the load that reads the same place. The pointers are to base class
// members, so a virtual method called through them still runs the holder's own override.
constexpr Road kRoads[] = {
    {"stored blob", &ZtSecSrvSettings::SaveStored, &ZtSecSrvSettings::LoadStored},
    {"driver", &ZtSecSrvSettings::SaveToDriver, &ZtSecSrvSettings::LoadFromDriver},
};

// With the channel's limit at the size of the save request, the list is saved and loads back
// whole over several pages (the host rules come back inside a blob); a byte lower, nothing is
// sent. A channel whose limit is below the reply keeps the loading holder as it was.
template <class T>
void CheckSavedAtTheLimitLoadsBack() {
  T saved;
  std::vector<std::pair<uint32_t, bool>> states;
  // Every third rule is disabled, so both states have to survive the trip. With 1000 two-byte
  // characters of description each, the 200 rules come to about 400 KB.
  for (uint32_t rid = 1; rid <= 200; ++rid) states.emplace_back(rid, rid % 3 != 0);
  AddRules(saved.m_List, states);
  for (int32_t i = 0; i < saved.m_List.count(); ++i) {
    Text(saved.m_List[i].m_usDescription, std::u16string(1000, u'd').c_str());
  }
  const Bytes written = Write(saved);

  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    // The size is measured by a first save with the limit untouched, which includes whatever the
    // request adds around the list. It must exceed three reply windows, or the load would not need
    // several pages.
    uint32_t request_size = 0;  // as the driver receives it
    {
      SimulatedDriver driver;
      TZtMainDriver channel;
      ASSERT_EQ((saved.*road.save)(channel), Status(kStatusOk));
      ASSERT_EQ(driver.Calls().size(), 1u);
      request_size = static_cast<uint32_t>(driver.Calls()[0].request.size());
      ASSERT_GT(request_size, 3 * TZtMainDriver::kReplyWindow);
    }
    {
      SimulatedDriver driver;
      TZtMainDriver channel;
      // One byte too few must be noticed before anything is sent: the driver records no call and
      // the list being saved is unchanged.
      channel.SetMessageLimit(request_size - 1);
      EXPECT_EQ((saved.*road.save)(channel), Status(kStatusOverflow));
      EXPECT_TRUE(driver.Calls().empty());
      EXPECT_EQ(Write(saved), written);
    }
    SimulatedDriver driver;
    TZtMainDriver channel;
    channel.SetMessageLimit(request_size);
    ASSERT_EQ((saved.*road.save)(channel), Status(kStatusOk));
    T loaded;
    EXPECT_EQ((loaded.*road.load)(channel), Status(kStatusOk));
    EXPECT_EQ(Write(loaded), written);

    TZtMainDriver lower;
    // The driver still holds the full list from the save above, so half the request size is too
    // small for the reply. The load has to fail without touching the holder's earlier content.
    lower.SetMessageLimit(request_size / 2);
    T kept;
    Fill(kept);
    const Bytes before = Write(kept);
    EXPECT_EQ((kept.*road.load)(lower), Status(kStatusOverflow));
    EXPECT_EQ(Write(kept), before);
  }
}

// `count` network rules of about 60 KB each as written, nearly all of it their metadata text: the
// bytes of an ordinary large rule set in far fewer rules, to keep the test quick.
void AddLargeNetRules(TZtNetRuleList& list, int32_t count) {
  CIDSNetTrafficRule rule;
  rule.m_bEnabled = 1;
  Text(rule.m_usDescription, u"ET POLICY outbound connection to a suspicious host");
  Text(rule.m_metadata, std::u16string(30000, u'm').c_str());
  // Resize fills the list with copies of one rule, which all carry the same id, so the ids 1 to
  // `count` are set afterwards.
  ASSERT_EQ(list.m_List.Resize(count, list.m_List.Position(0), &rule), Status(kStatusOk));
  for (int32_t i = 0; i < count; ++i) list.m_List[i].m_rid = static_cast<uint32_t>(i) + 1;
}

// A rule set of an ordinary size, larger than 64 MiB written, comes back by either road it
// was saved.
TEST(RuleListSize, AListPast64MiBSavedEitherWayLoadsBack) {
  TZtNetRuleList saved;
  // 1150 rules of 30,000 two-byte characters are 69,000,000 bytes of metadata, just over the
  // 67,108,864 of 64 MiB. With the same text, 1118 rules would give only 67,080,000.
  AddLargeNetRules(saved, 1150);
  {
    // The block frees this serialized copy before the roads run, as each of them needs large
    // buffers of its own.
    ZtBinaryArray written;
    ASSERT_EQ(saved.SerializeHolder(written), Status(kStatusOk));
    ASSERT_GT(written.size(), uint32_t{64} << 20);
  }
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    SimulatedDriver driver;
    TZtMainDriver channel;
    ASSERT_EQ((saved.*road.save)(channel), Status(kStatusOk));
    // Drops the recorded save request, which is itself over 64 MiB, before the load adds its own
    // traffic. The saved data is kept apart from this record, so the load still finds it.
    driver.ClearCalls();
    TZtNetRuleList loaded;
    EXPECT_EQ((loaded.*road.load)(channel), Status(kStatusOk));
    EXPECT_EQ(loaded.m_List.count(), saved.m_List.count());
    // Compares the rules directly, without writing both lists out again.
    EXPECT_TRUE(loaded.m_List == saved.m_List);
  }
}

TEST(RuleListSize, ASaveAtTheChannelsLimitLoadsBackAndOnePastItSendsNothing) {
  CheckSavedAtTheLimitLoadsBack<TZtIdsRuleList>();
  CheckSavedAtTheLimitLoadsBack<TZtNetRuleList>();
}
}  // namespace
}  // namespace zt
