// Live connection records: constructor values against registered defaults, copies that keep
// the target's links and count, destruction out of a list, the owning connection list, and
// the packet-journal information's defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string_view>
#include <vector>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/firewall/live_connections.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;

namespace {

using test::Bytes;
using test::Member;
using test::operator+;
using test::Struct;
using test::TopLevel;
using test::U32;

// The number of member entries in the struct record of a top-level record.
size_t MemberEntries(const Bytes& record) {
  // Expects a well-formed record, since a size of zero would never advance the loop.
  size_t n = 0;
  // The word at offset 8 is the struct record's size, counted from offset 8 itself. With one
  // 12-byte entry it is 20, so the end is 28.
  const uint32_t end = 8 + Load32LE(record.data() + 8);
  // Entries start at 16, and each begins with its own size, which is the step to the next. In that
  // example the entry at 16 is counted, then 28 + 8 passes the end and the loop stops at 1.
  for (uint32_t at = 16; at + 8 <= end; at += Load32LE(record.data() + at)) ++n;
  return n;
}

class LiveConnections : public ::testing::Test {
 protected:
  // Checked once the body's lists, holders and records are gone, so it also proves that whatever a
  // list or pointer owned was deleted.
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

// A connection list that counts the nodes taken out of it.
class CountingList : public linked_list<ZtNetConnectionRec, 0> {
 public:
  int removed = 0;
  // Clearing here, not in the base destructor, keeps the override below in effect while the nodes
  // are taken out.
  ~CountingList() { Clear(); }

 protected:
  // Only counts; the node argument is not touched, so it does not matter how far its destruction
  // has gone.
  void NodeRemoved(list_node_base*) noexcept override { ++removed; }
};

// The caller owns the result until a list or shared pointer takes it. The check is an EXPECT
// because ASSERT cannot be used in a function that returns a value.
ZtNetConnectionRec* NewConnection(DWORD rid) {
  auto* c = new (std::nothrow) ZtNetConnectionRec;
  EXPECT_NE(c, nullptr);
  c->dwRID = rid;
  return c;
}

TEST_F(LiveConnections, ANewRecordIsZeroButForItsRuleAndOneTailByte) {
  // Constructed over dirty storage: nothing the constructor leaves is kept from it.
  alignas(ZtNetConnectionRec) unsigned char storage[sizeof(ZtNetConnectionRec)];
  // A non-zero fill makes any member that the constructor forgets stand out as 0x5A bytes.
  std::memset(storage, 0x5A, sizeof(storage));
  auto* c = ::new (storage) ZtNetConnectionRec;
  EXPECT_EQ(c->owner(), nullptr);
  EXPECT_EQ(c->prev(), nullptr);
  EXPECT_EQ(internal::RefCount(*c).load(), 0);
  // The rule number and `btRuntime2` below are the two values that do not start at zero.
  EXPECT_EQ(uint32_t{c->dwRID}, 0xFFFFFFFEu);
  EXPECT_EQ(c->btRuntime2, 2);
  EXPECT_EQ(c->ProcName.length(), 0u);
  EXPECT_EQ(uint32_t{c->Pid}, 0u);
  EXPECT_EQ(uint32_t{c->bAllow}, 0u);
  EXPECT_EQ(c->bIsTcp, 0);
  EXPECT_EQ(c->ConDirection, ConnectionDir{0});
  EXPECT_TRUE(test::IsZero(&c->luid, sizeof(c->luid)));
  EXPECT_TRUE(test::IsZero(&c->LocalAddress, sizeof(c->LocalAddress)));
  EXPECT_TRUE(test::IsZero(&c->RemoteAddress, sizeof(c->RemoteAddress)));
  EXPECT_TRUE(test::IsZero(&c->liTimeStamp, sizeof(c->liTimeStamp)));
  // The braced list copies the members into plain DWORDs, so they can be compared by reference.
  for (DWORD w : {c->dwRuntime1, c->dwRuntime3, c->dwRuntime4, c->dwRuntime5, c->dwRuntime6,
                  c->dwRuntime10}) {
    EXPECT_EQ(w, 0u);
  }
  EXPECT_EQ(c->btRuntime1, 0);
  EXPECT_EQ(c->btRuntime3, 0);
  EXPECT_EQ(c->RuleCache.count(), 0);
  EXPECT_EQ(c->pProcArgs.get(), nullptr);
  EXPECT_EQ(c->pSession.get(), nullptr);
  // Placement new has no matching delete: the destructor is called by hand, and the storage goes
  // with the stack frame.
  c->~ZtNetConnectionRec();
}

TEST_F(LiveConnections, MissingMembersTakeTheirRegisteredDefaults) {
  ZtNetConnectionRec c;
  // The first two hold the constructor's zeros. Since the registered defaults are 1, the read has
  // to change them, which shows that the two sets differ.
  c.bAllow = 0;
  c.bIsTcp = 0;
  c.ConDirection = ConnectionDir{1};
  c.dwRID = 7;
  c.Permit = 3;
  // Only the name and process number are in the stream; every other registered member has to take
  // its default. The text bytes are one UTF-16 unit and its terminator.
  ASSERT_EQ(test::Read(TopLevel("ZtNetConnectionRec",
                                Struct({Member("ProcName", "ZTUString", Bytes{'p', 0, 0, 0}),
                                        Member("Pid", "HANDLE", U32(0x1234))})),
                       &c, "ZtNetConnectionRec"),
            Status(kStatusOk));
  EXPECT_EQ(std::u16string_view(c.ProcName.c_str()), u"p");
  EXPECT_EQ(uint32_t{c.Pid}, 0x1234u);
  EXPECT_EQ(uint32_t{c.bAllow}, 1u);
  EXPECT_EQ(c.bIsTcp, 1);
  // The registered direction is 2, while a constructed record has 0.
  EXPECT_EQ(c.ConDirection, ConnectionDir{2});
  // The rule number is the same on both roads, so 7 goes back to the constructor's value.
  EXPECT_EQ(uint32_t{c.dwRID}, 0xFFFFFFFEu);
  EXPECT_EQ(int{c.Permit}, 0);
}

TEST_F(LiveConnections, OnlyTheRegisteredMembersTravel) {
  ZtNetConnectionRec c;
  ASSERT_EQ(c.DnsName.Assign(u"host"), Status(kStatusOk));
  c.hRem = 0x1122334455667788ull;
  c.RemoteAddress.Ipv4.sin_family = 2;
  // This member, the argument pointer and the rule cache are set only to be lost: they are not
  // registered, and so must be missing from the record read back.
  c.dwRuntime7 = 9;
  c.pProcArgs = new (std::nothrow) ZtProcArgs;
  ZtFwRuleCacheItem item;
  item.RuleId = 5;
  ASSERT_EQ(c.RuleCache.Append(item), Status(kStatusOk));

  const Bytes written = test::Write(&c, "ZtNetConnectionRec");
  ZtNetConnectionRec back;
  ASSERT_EQ(test::Read(written, &back, "ZtNetConnectionRec"), Status(kStatusOk));
  EXPECT_EQ(std::u16string_view(back.DnsName.c_str()), u"host");
  EXPECT_EQ(uint64_t{back.hRem}, 0x1122334455667788ull);
  // Written through the IPv4 view and read through the common family field, which share the same
  // bytes.
  EXPECT_EQ(back.RemoteAddress.si_family, 2);
  EXPECT_EQ(back.dwRuntime7, 0u);
  EXPECT_EQ(back.pProcArgs.get(), nullptr);
  EXPECT_EQ(back.RuleCache.count(), 0);
  // Pins the number of registered members; registering or removing one changes the format, and
  // this count with it.
  EXPECT_EQ(MemberEntries(written), 17u);
}

TEST_F(LiveConnections, ACopyKeepsTheTargetsPlaceAndCountAndSharesThePointees) {
  ZtNetConnectionRec source;
  ASSERT_EQ(source.ProcName.Assign(u"proc"), Status(kStatusOk));
  source.llIngoing = 100;
  source.dwRuntime4 = 4;
  // 9 differs from the constructed 2, so the copy must carry the value over instead of setting it
  // anew.
  source.btRuntime2 = 9;
  source.pProcArgs = new (std::nothrow) ZtProcArgs;
  source.pConnectAttempt = new (std::nothrow) ZtConnectAttemptJrnInfo;
  source.pSession = new (std::nothrow) TZtSession;
  source.pProcessData = new (std::nothrow) ZtProcessData;
  source.pNatData = new (std::nothrow) NatTranslateData;
  ZtFwRuleCacheItem item;
  item.RuleId = 11;
  ASSERT_EQ(source.RuleCache.Append(item), Status(kStatusOk));

  CountingList list;
  ZtNetConnectionRec* before = NewConnection(1);
  // The target sits between two others, so that both of its links can be checked after the
  // assignment.
  ZtNetConnectionRec* target = NewConnection(2);
  ZtNetConnectionRec* after = NewConnection(3);
  list.PushBack(before);
  list.PushBack(target);
  list.PushBack(after);
  // Declared after the list and thus destroyed before it: the holder's last release deletes the
  // target and unlinks it, and the list then clears the remaining two.
  TPtr<ZtNetConnectionRec> holder;
  holder = target;

  *target = source;
  // Assignment takes the values only. Had the links come from `source`, which is in no list, the
  // neighbours would still point to a node that no longer knew them.
  EXPECT_EQ(target->owner(), &list);
  EXPECT_EQ(target->prev(), static_cast<list_node_base*>(before));
  EXPECT_EQ(target->next(), static_cast<list_node_base*>(after));
  // The one reference is `holder`; copying the source's 0 would lose it.
  EXPECT_EQ(internal::RefCount(*target).load(), 1);
  EXPECT_EQ(source.owner(), nullptr);
  EXPECT_EQ(internal::RefCount(source).load(), 0);

  EXPECT_EQ(std::u16string_view(target->ProcName.c_str()), u"proc");
  EXPECT_EQ(int64_t{target->llIngoing}, 100);
  // The rule number is ordinary data and is replaced: the target had 2, the source the constructed
  // value.
  EXPECT_EQ(uint32_t{target->dwRID}, 0xFFFFFFFEu);
  EXPECT_EQ(target->dwRuntime4, 4u);
  EXPECT_EQ(target->btRuntime2, 9);
  // Unlike a stream, a copy carries the rule cache and the pointers too.
  ASSERT_EQ(target->RuleCache.count(), 1);
  EXPECT_EQ(uint32_t{target->RuleCache[0].RuleId}, 11u);
  EXPECT_EQ(target->pProcArgs.get(), source.pProcArgs.get());
  EXPECT_EQ(target->pConnectAttempt.get(), source.pConnectAttempt.get());
  EXPECT_EQ(target->pSession.get(), source.pSession.get());
  EXPECT_EQ(target->pProcessData.get(), source.pProcessData.get());
  EXPECT_EQ(target->pNatData.get(), source.pNatData.get());
  // One reference from the source and one from the target: the pointee is shared, not cloned.
  EXPECT_EQ(internal::RefCount(*source.pProcArgs).load(), 2);
  EXPECT_EQ(internal::RefCount(*source.pNatData).load(), 2);

  *target = *target;  // self-assignment changes nothing
  // Releasing the old values before taking the new ones would empty the record when both sides are
  // the same object; text, cache and count show that this does not happen.
  EXPECT_EQ(std::u16string_view(target->ProcName.c_str()), u"proc");
  EXPECT_EQ(internal::RefCount(*source.pProcArgs).load(), 2);
  EXPECT_EQ(target->RuleCache.count(), 1);

  // A copy made by construction is a new record: unlinked, uncounted.
  ZtNetConnectionRec copy(*target);
  EXPECT_EQ(copy.owner(), nullptr);
  EXPECT_EQ(internal::RefCount(copy).load(), 0);
  EXPECT_EQ(copy.pSession.get(), source.pSession.get());
  // Neither assignment nor construction took a node out of the list.
  EXPECT_EQ(list.removed, 0);
}

TEST_F(LiveConnections, DeletingALinkedRecordTakesItOutOfItsListOnce) {
  CountingList list;
  ZtNetConnectionRec* a = NewConnection(1);
  ZtNetConnectionRec* b = NewConnection(2);
  ZtNetConnectionRec* c = NewConnection(3);
  list.PushBack(a);
  list.PushBack(b);
  list.PushBack(c);

  // The list is not told beforehand; the record's own destruction has to unlink it and join its
  // neighbours, or `a` and `c` would point to freed memory.
  delete b;  // through the record itself
  EXPECT_EQ(list.removed, 1);
  EXPECT_EQ(a->next(), static_cast<list_node_base*>(c));
  EXPECT_EQ(c->prev(), static_cast<list_node_base*>(a));

  // The last shared reference deletes the record through its counted part.
  TPtr<ZtNetConnectionRec> holder;
  // The holder's reference is the first and only one, so the Reset below brings the count to zero
  // and deletes a record that is still linked.
  holder = c;
  holder.Reset();
  // One more removal, so the second route also unlinks exactly once.
  EXPECT_EQ(list.removed, 2);
  // With `a` alone, both of its links lead to the same place.
  EXPECT_EQ(a->next(), a->prev());
  EXPECT_EQ(&*list.begin(), a);
}

TEST_F(LiveConnections, TheConnectionListOwnsItsRecordsAndItsDefaultEmptiesIt) {
  ZtNetConnectionList list;
  list.connectionList.PushBack(NewConnection(10));
  list.connectionList.PushBack(NewConnection(20));
  const Bytes written = test::Write(&list, "ZtNetConnectionList");

  ZtNetConnectionList back;
  // A record already in the target tells replacing from appending: the result must be 10 and 20,
  // without 99.
  back.connectionList.PushBack(NewConnection(99));
  ASSERT_EQ(test::Read(written, &back, "ZtNetConnectionList"), Status(kStatusOk));
  std::vector<uint32_t> rids;
  for (const ZtNetConnectionRec& c : back.connectionList) rids.push_back(c.dwRID);
  // The order of the list survives the trip as well as its contents.
  EXPECT_EQ(rids, (std::vector<uint32_t>{10, 20}));

  // The default is an empty list, so the reset has to delete the records it drops; the fixture's
  // heap check would find them otherwise.
  ASSERT_EQ(ResetToDefaults(&back), Status(kStatusOk));
  EXPECT_TRUE(back.connectionList.IsEmpty());
}

TEST_F(LiveConnections, PacketInformationDefaultsToNoLatestProtocol) {
  ZtPacketJrnInfo info;
  EXPECT_EQ(info.LatestProtocolID, -1);
  info.LatestProtocolID = 6;
  // The fill makes every byte of the array non-zero; the cast to void* says that writing raw bytes
  // over the elements is intended.
  std::memset(static_cast<void*>(info.ProtInfo), 0x77, sizeof(info.ProtInfo));
  // Only the length is in the stream, so the protocol number must return from 6 to -1 and the
  // filled array to zeros.
  ASSERT_EQ(test::Read(TopLevel("ZtPacketJrnInfo", Struct({Member("Length", "int", U32(60))})),
                       &info, "ZtPacketJrnInfo"),
            Status(kStatusOk));
  EXPECT_EQ(info.LatestProtocolID, -1);
  EXPECT_EQ(info.Length, 60);
  EXPECT_TRUE(test::IsZero(info.ProtInfo, sizeof(info.ProtInfo)));
}

}  // namespace
}  // namespace zt
