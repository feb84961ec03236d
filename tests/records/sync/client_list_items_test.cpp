// Client list items: one new state however an item comes about, the Windows item's base part
// on the wire, the client summary, copies that keep every member, and lists of Windows items.
#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string_view>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/sync/client_list_items.h"
#include "zt/records/sync/client_lists.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

// Program types named as a derived item type of the catalogue's family would be, and as a hash
// twin of that name; their own base is never registered.
struct ProgramItemBase {
  // The shared base holds one DWORD member. Both program items derive from it, so each has a base
  // that its own registry must be told about before the item can be written.
  uint32_t a = 0;
};
struct ProgramLinItem : ProgramItemBase {
  uint8_t tiny = 0;
};
struct ProgramTwinItem : ProgramItemBase {
  uint8_t tiny = 0;
};
ZT_RECORD_TYPE(ProgramItemBase);
ZT_RECORD_TYPE_NAMED(ProgramLinItem, "SSClientListItemLin");
ZT_RECORD_TYPE_NAMED(ProgramTwinItem, "SSClientListItemMgo");
// The twin case rests on this collision: two different names with one hash, so a lookup by hash
// alone cannot tell the twin from the catalogue's own type. Should the hash function change, the
// build stops here instead of the test passing without a collision.
static_assert(NameHash("SSClientListItemMgo") == NameHash("SSClientListItemLin"));

}  // namespace zt

ZT_DESCRIBE(zt::ProgramItemBase) { ZT_MEMBER(a, "DWORD"); }
// Describing the base by its C++ type does not register it. A registry that was given only the
// item holds an unresolved placeholder for this base.
ZT_DESCRIBE(zt::ProgramLinItem) {
  ZT_MEMBER(tiny, "BYTE");
  ZT_BASE(zt::ProgramItemBase);
}
ZT_DESCRIBE(zt::ProgramTwinItem) {
  ZT_MEMBER(tiny, "BYTE");
  ZT_BASE(zt::ProgramItemBase);
}

namespace zt {
namespace {

using test::Bytes;
using test::U32;

// Locals of a test body are destroyed before TearDown runs, while heap_ is a fixture member and
// still alive there. A block counted at that point was therefore left behind by an item, string or
// list of the test.
class ClientListItems : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

// Works for the flat and the Windows item alike because it touches members by name only. The
// ASSERT on the entry count ends this helper, not the calling test, and keeps the loop below from
// indexing a short array.
template <class Item>
void ExpectNewItem(const Item& item) {
  // Two of the need-flags start on for a list item: needSyncRmvKeys and needSyncHwReaders.
  // ZtSyncClientMainPrms has flags of the same names that start off, so the defaults of the two
  // records must not be merged.
  EXPECT_TRUE(item.needSyncRmvKeys);
  EXPECT_FALSE(item.needDelRmvKeys);
  EXPECT_TRUE(item.needSyncHwReaders);
  EXPECT_FALSE(item.needSyncRmv);
  EXPECT_EQ(item.needRecalcCRC, 0u);
  ASSERT_EQ(item.crcParams.ipsSettings.count(), 8u);
  for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(item.crcParams.ipsSettings[i], 0u);
  EXPECT_EQ(item.commonData.siemParams.priority.inherit, 1);
  EXPECT_EQ(item.commonData.siemParams.priority.list.count(), 0u);
  EXPECT_EQ(item.commonData.siemParams.inspectObject, 0);
  EXPECT_EQ(item.compName.length(), 0u);
  EXPECT_EQ(item.m_AntivirusStatus.m_Name.length(), 0u);
  EXPECT_EQ(item.IpsStatistic.count(), 0u);
}

// Moves members away from their new state so that ExpectNewItem can tell a real reset from an
// untouched item.
template <class Item>
void Dirty(Item& item) {
  item.needSyncRmvKeys = item.needSyncHwReaders = false;
  item.needRecalcCRC = 3;
  // The constructor's eight entries are dropped here, so the count of 8 expected later has to be
  // brought back by the defaulting itself.
  item.crcParams.ipsSettings = ZtArray<DWORD>{};
  item.commonData.siemParams.priority.inherit = 0;
  ASSERT_EQ(item.compName.Assign(u"pc"), Status(kStatusOk));
  ASSERT_EQ(item.m_AntivirusStatus.m_Name.Assign(u"av"), Status(kStatusOk));
}

// Three ways to a new item must agree: the constructor, DeserializeByName with a null stream, and
// a stream whose record has no members. The last two start from dirtied items, since a fresh one
// would pass without any work being done.
TEST_F(ClientListItems, NewResetAndEmptyStreamItemsAreAlike) {
  {
    SCOPED_TRACE("flat constructed");
    ExpectNewItem(TSSClientListItem{});
  }
  {
    SCOPED_TRACE("Windows constructed");
    ExpectNewItem(SSClientListItemWin{});
  }
  for (const char* type : {"TSSClientListItem", "SSClientListItemWin"}) {
    SCOPED_TRACE(type);
    // The record is well formed but empty, so each member is missing from the stream and has to
    // take its default.
    const Bytes empty = test::TopLevel(type, test::Struct({}));
    if (std::string_view(type) == "TSSClientListItem") {
      TSSClientListItem reset, read;
      Dirty(reset);
      Dirty(read);
      ASSERT_EQ(DeserializeByName(&reset, nullptr, type), Status(kStatusOk));
      ASSERT_EQ(test::Read(empty, &read, type), Status(kStatusOk));
      ExpectNewItem(reset);
      ExpectNewItem(read);
    } else {
      SSClientListItemWin reset, read;
      Dirty(reset);
      Dirty(read);
      ASSERT_EQ(DeserializeByName(&reset, nullptr, type), Status(kStatusOk));
      ASSERT_EQ(test::Read(empty, &read, type), Status(kStatusOk));
      ExpectNewItem(reset);
      ExpectNewItem(read);
    }
  }
}

// A member key is made from the member's name and its type name together. Both items have a
// `status` of 5, but DWORD in one and TSSClientStatus in the other give two keys, so neither form
// can be read as the other.
TEST_F(ClientListItems, WindowsItemCarriesItsBasePartNestedWithItsOwnStatusKey) {
  TSSClientListItem flat;
  SSClientListItemWin win;
  flat.status = 5;
  win.status = TSSClientStatus{5};
  const Bytes flat_bytes = test::Write(&flat, "TSSClientListItem");
  const Bytes win_bytes = test::Write(&win, "SSClientListItemWin");
  ASSERT_FALSE(flat_bytes.empty());
  ASSERT_FALSE(win_bytes.empty());
  // Looks for the word's four wire bytes at any offset, aligned or not, which finds keys inside
  // nested parts without walking the record.
  auto holds = [](const Bytes& b, uint32_t word) {
    const Bytes w = U32(word);
    return std::search(b.begin(), b.end(), w.begin(), w.end()) != b.end();
  };
  EXPECT_TRUE(holds(flat_bytes, MemberKey("status", "DWORD")));
  EXPECT_FALSE(holds(flat_bytes, MemberKey("status", "TSSClientStatus")));
  EXPECT_TRUE(holds(win_bytes, MemberKey("status", "TSSClientStatus")));
  EXPECT_FALSE(holds(win_bytes, MemberKey("status", "DWORD")));
  // The base part is an entry keyed by the hash of the base's type name alone, with no member name
  // in it.
  EXPECT_TRUE(holds(win_bytes, NameHash("SSClientListItemBase")));
  EXPECT_NE(flat_bytes, win_bytes);

  SSClientListItemWin back;
  // Turned off before the read, so the true expected below must come from the stream, where `win`
  // wrote its constructed value.
  back.needSyncRmvKeys = false;
  ASSERT_EQ(test::Read(win_bytes, &back, "SSClientListItemWin"), Status(kStatusOk));
  EXPECT_EQ(back.status, TSSClientStatus{5});
  EXPECT_TRUE(back.needSyncRmvKeys);
}

TEST_F(ClientListItems, CommonPartMakesAClientSummary) {
  SSClientListItemWin item;
  item.status = TSSClientStatus{5};
  ASSERT_EQ(item.compName.Assign(u"pc1"), Status(kStatusOk));
  ASSERT_EQ(item.group.Assign(u"g"), Status(kStatusOk));
  ASSERT_EQ(item.description.Assign(u"d"), Status(kStatusOk));
  // Raw, suitably aligned memory: CopyCommonTo builds the summary in place, so no TSSClientStruct
  // exists here before the call.
  alignas(TSSClientStruct) unsigned char storage[sizeof(TSSClientStruct)];
  const SSClientListItemBase& base = item;
  TSSClientStruct* summary = base.CopyCommonTo(storage);
  ASSERT_EQ(static_cast<void*>(summary), static_cast<void*>(storage));
  EXPECT_EQ(std::u16string_view(summary->compName.c_str()), u"pc1");
  EXPECT_EQ(summary->chngStatus.status, 5u);
  // Only the status number has a source in the item; the two parameters beside it stay at their
  // empty values, as do nsdCount and clientTypeMask.
  EXPECT_EQ(summary->chngStatus.usParam.length(), 0u);
  EXPECT_EQ(summary->chngStatus.dwParam, 0u);
  EXPECT_EQ(std::u16string_view(summary->group.c_str()), u"g");
  EXPECT_EQ(std::u16string_view(summary->description.c_str()), u"d");
  EXPECT_EQ(summary->nsdCount, 0u);
  EXPECT_EQ(summary->clientTypeMask, CLIENT_TYPE_MASK{0});
  // The storage is a plain byte array, so nothing destroys the summary on its own. Without this
  // call, heap blocks held by its strings would still be live at TearDown.
  summary->~TSSClientStruct();
}

// Sets one plain member, two strings and a nested array, kinds of state that a copy can lose in
// different ways. `user` is a local that ends with this function, so the appended entry has to
// stand without it.
template <class Item>
void FillTravellingState(Item& item) {
  item.m_AntivirusStatus.m_bIsKES = 1;
  ASSERT_EQ(item.m_AntivirusStatus.m_Name.Assign(u"av"), Status(kStatusOk));
  ZtIpsUserAppControlStatistic user;
  ASSERT_EQ(user.user.Assign(u"u"), Status(kStatusOk));
  ASSERT_EQ(item.IpsAllUserAppControlStatistic.IpsUsersAppControlStatistic.Append(user),
            Status(kStatusOk));
  ASSERT_EQ(item.compName.Assign(u"pc"), Status(kStatusOk));
}

// Counterpart of FillTravellingState; a member added there needs its check here. The count is
// asserted first because the next line reads entry 0.
template <class Item>
void ExpectTravellingState(const Item& item) {
  EXPECT_EQ(item.m_AntivirusStatus.m_bIsKES, 1);
  EXPECT_EQ(std::u16string_view(item.m_AntivirusStatus.m_Name.c_str()), u"av");
  ASSERT_EQ(item.IpsAllUserAppControlStatistic.IpsUsersAppControlStatistic.count(), 1u);
  EXPECT_EQ(std::u16string_view(
                item.IpsAllUserAppControlStatistic.IpsUsersAppControlStatistic[0].user.c_str()),
            u"u");
  EXPECT_EQ(std::u16string_view(item.compName.c_str()), u"pc");
}

TEST_F(ClientListItems, CopiesKeepTheAntivirusStateAndTheUserStatistics) {
  TSSClientListItem flat;
  FillTravellingState(flat);
  TSSClientListItem flat_copy;
  flat_copy = flat;
  // Source and target are now the same object. An assignment that released its strings or arrays
  // before copying would lose them here.
  const TSSClientListItem& flat_alias = flat_copy;
  flat_copy = flat_alias;
  ExpectTravellingState(flat_copy);

  SSClientListItemWin win;
  FillTravellingState(win);
  SSClientListItemWin win_copy;
  win_copy = win;
  const SSClientListItemWin& win_alias = win_copy;
  win_copy = win_alias;
  ExpectTravellingState(win_copy);

  TSSClientsList flat_list;
  SSClientsListWin win_list;
  // The list gets a copy, while `flat` and `win` stay owned by the test body. CopyFrom below then
  // makes a second generation, so the state has passed through two copies before it is checked.
  ASSERT_EQ(flat_list.clients.AppendCopy(&flat), Status(kStatusOk));
  ASSERT_EQ(win_list.clients.AppendCopy(&win), Status(kStatusOk));
  TSSClientsList flat_list_copy;
  SSClientsListWin win_list_copy;
  ASSERT_EQ(flat_list_copy.clients.CopyFrom(flat_list.clients), Status(kStatusOk));
  ASSERT_EQ(win_list_copy.clients.CopyFrom(win_list.clients), Status(kStatusOk));
  ExpectTravellingState(*flat_list_copy.clients.GetAt(0));
  ExpectTravellingState(*win_list_copy.clients.GetAt(0));

  const Bytes written = test::Write(&win_list, "SSClientsListWin");
  ASSERT_FALSE(written.empty());
  SSClientsListWin back;
  // The target already holds an item from the first CopyFrom. Whatever it held must be released,
  // or TearDown finds live blocks.
  ASSERT_EQ(win_list_copy.clients.CopyFrom(win_list.clients), Status(kStatusOk));
  ASSERT_EQ(test::Read(written, &back, "SSClientsListWin"), Status(kStatusOk));
  ASSERT_EQ(back.clients.count(), 1u);
  ExpectTravellingState(*back.clients.GetAt(0));
}

// The catalogue's start-up gives its common base only to its own derived item types, found by
// their C++ type: a program type under a name of that family, or a hash twin of it, keeps the
// placeholder of its own base and stays refused, while the catalogue's Windows item
// registered before the groups takes the common base and writes what the catalogue writes.
template <class Item>
void ExpectKeepsItsOwnPlaceholder() {
  // A registry of its own keeps the program types away from the process-wide one. The order
  // matters: the item goes in first, so that RegisterRecordGroups meets it with its base still
  // open.
  TypeRegistry registry;
  const ZtStructRegBase& item_type = registry.Register<Item>();
  RegisterRecordGroups(registry);
  ASSERT_EQ(item_type.base_count(), 1);
  // A null base marks the slot as unresolved. ProgramItemBase is never registered here, so the
  // groups' start-up must leave it null rather than fill in the catalogue's base.
  EXPECT_EQ(item_type.bases()[0].base, nullptr);
  EXPECT_TRUE(registry.HasBasePlaceholders());
  Item item;
  ZtBinaryArray out;
  // An item with an open base is refused as a whole: the output stays empty instead of holding the
  // `tiny` member without its base part.
  EXPECT_EQ(registry.Serialize(item, &out), Status(kStatusBadData));
  EXPECT_EQ(out.size(), 0u);
}

TEST(ClientListItemTypes, OnlyTheCataloguesOwnItemTypesTakeTheCommonBase) {
  ExpectKeepsItsOwnPlaceholder<ProgramLinItem>();
  ExpectKeepsItsOwnPlaceholder<ProgramTwinItem>();

  TypeRegistry registry;
  registry.Register<SSClientListItemWin>();
  RegisterRecordGroups(registry);
  // Here the placeholder is resolved, because the groups bring the base that the Windows item
  // waits for.
  EXPECT_FALSE(registry.HasBasePlaceholders());
  SSClientListItemWin item;
  ASSERT_EQ(item.compName.Assign(u"host"), Status(kStatusOk));
  ZtBinaryArray own, process;
  ASSERT_EQ(registry.Serialize(item, &own), Status(kStatusOk));
  ASSERT_EQ(Serialize(item, &process), Status(kStatusOk));
  // The local registry and the free Serialize function must give the same content, so registering
  // the item early changes nothing on the wire.
  EXPECT_EQ(test::Content(own), test::Content(process));
}

}  // namespace
}  // namespace zt
