/*
 * Checks the process list of the clipboard records, whose nodes are allocated one by one and
 * belong to the list that holds them, and the small print mark message. AddProcess fills a list
 * and Paths reads it back as plain strings, while Node builds the written form of one node for the
 * expected streams. The tests follow the nodes through writing, reading, reset, copying and
 * deletion, with a heap probe counting blocks or failing a chosen request.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/control/clipboard.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::Read;
using test::ResetOrRead;
using test::Stream;
using test::U32;
using test::Utf16z;
using test::Write;

Status AddProcess(ZtCProcesses& processes, const char16_t* path) {
  auto* node = new (std::nothrow) ZtCProcessData;
  if (node == nullptr) return Status(kStatusNoMemory);
  // The node joins the list even when its path could not be assigned, so the list frees it and the
  // caller only has to look at the status.
  const Status status = node->ProcessPath.Assign(path);
  processes.processesList.PushBack(node);
  return status;
}

std::vector<std::u16string> Paths(const ZtCProcesses& processes) {
  std::vector<std::u16string> out;
  for (const ZtCProcessData& node : processes.processesList)
    out.emplace_back(node.ProcessPath.c_str());
  return out;
}

// The key depends on the type's text as well as the name, so this spelling has to match the
// registered one exactly.
const uint32_t kListKey = MemberKey("processesList", "linked_list<ZtCProcessData>");

Bytes Node(const char16_t* path) {
  // A node is an entry with key 0 around its members' entries; the element type is named once, in
  // the list's header.
  return Entry(0, Entry(MemberKey("ProcessPath", "ZTUString"), Utf16z(path)));
}

TEST(ClipboardProcesses, ListTravelsInOrderAndIsReplacedOnRead) {
  ZtCProcesses processes;
  processes.allProcessIsolated = 1;
  for (const char16_t* path : {u"a.exe", u"b.exe", u"c.exe"}) {
    ASSERT_EQ(AddProcess(processes, path), Status(kStatusOk));
  }
  const Bytes written = Write(processes);
  // The list's value is the count, the hash of the element type and a 1, followed by the nodes in
  // list order.
  EXPECT_EQ(written, Stream<ZtCProcesses>(Entry(MemberKey("allProcessIsolated", "BOOL"), U32(1)) +
                                          Entry(kListKey, U32(3) + U32(NameHash("ZtCProcessData")) +
                                                              U32(1) + Node(u"a.exe") +
                                                              Node(u"b.exe") + Node(u"c.exe"))));

  ZtCProcesses back;
  ASSERT_EQ(AddProcess(back, u"old.exe"), Status(kStatusOk));
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  EXPECT_EQ(Paths(back), (std::vector<std::u16string>{u"a.exe", u"b.exe", u"c.exe"}));

  // An empty list: the header and no nodes.
  const ZtCProcesses empty;
  // An empty list still names its element type, which makes the entry 8 + 12 = 20 bytes long.
  EXPECT_EQ(test::EntryOf(Write(empty), kListKey),
            Entry(kListKey, U32(0) + U32(NameHash("ZtCProcessData")) + U32(1)));
}

TEST(ClipboardProcesses, MissingListOrResetDeletesTheNodes) {
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "stream without processesList");
    // The probe starts before the record is made, so the nodes and paths are all counted and the
    // final count can be compared with zero.
    test::HeapProbe heap;
    {
      ZtCProcesses processes;
      ASSERT_EQ(AddProcess(processes, u"a.exe"), Status(kStatusOk));
      ASSERT_EQ(AddProcess(processes, u"b.exe"), Status(kStatusOk));
      const size_t live = heap.live_blocks();
      ASSERT_EQ(
          ResetOrRead(processes, reset, Entry(MemberKey("allProcessIsolated", "BOOL"), U32(1))),
          Status(kStatusOk));
      EXPECT_TRUE(processes.processesList.IsEmpty());
      EXPECT_EQ(processes.allProcessIsolated, reset ? 0 : 1);
      EXPECT_EQ(heap.live_blocks(), live - 4);  // two nodes and their paths
    }
    EXPECT_EQ(heap.live_blocks(), 0u);
  }
}

// Here kept is the number of nodes in the list after the failed read. In the first case it is 2
// and not 3, since old.exe has gone and the two nodes that were present have taken its place.
TEST(ClipboardProcesses, MalformedListsFail) {
  struct Case {
    const char* what;
    Bytes list;
    size_t kept;
  };
  const uint32_t hash = NameHash("ZtCProcessData");
  const Case cases[] = {
      // The nodes read before the data ran out stay.
      {"three announced, two present", U32(3) + U32(hash) + U32(1) + Node(u"a") + Node(u"b"), 2},
      {"untyped header", U32(1) + U32(0) + U32(0) + Node(u"a"), 1},
      {"another element type", U32(1) + U32(NameHash("ZtCProcess")) + U32(1) + Node(u"a"), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZtCProcesses target;
    ASSERT_EQ(AddProcess(target, u"old.exe"), Status(kStatusOk));
    EXPECT_EQ(Read(Stream<ZtCProcesses>(Entry(kListKey, c.list)), target), Status(kStatusBadData));
    EXPECT_EQ(Paths(target).size(), c.kept);
  }
}

TEST(ClipboardProcesses, CopiesHoldTheirOwnNodes) {
  ZtCProcesses source;
  source.allProcessIsolated = 1;
  ASSERT_EQ(AddProcess(source, u"a.exe"), Status(kStatusOk));
  ASSERT_EQ(AddProcess(source, u"b.exe"), Status(kStatusOk));
  ZtCProcesses copy(source);
  EXPECT_EQ(Paths(copy), Paths(source));
  // Equal paths alone would not show that the copy has nodes of its own, so the addresses of the
  // first nodes are compared too.
  EXPECT_NE(&*copy.processesList.begin(), &*source.processesList.begin());

  ZtCProcesses target;
  ASSERT_EQ(AddProcess(target, u"x.exe"), Status(kStatusOk));
  {
    test::HeapProbe heap;
    // The requests run node, path, node. The failure thus comes when one new node is already
    // complete, and that node must not end up in the target.
    heap.FailRequest(3);  // the second node, after the first and its path
    EXPECT_EQ(target.CopyFrom(source), Status(kStatusNoMemory));
  }
  EXPECT_EQ(Paths(target), (std::vector<std::u16string>{u"x.exe"}));  // as it was
  // The flag has the source's value although the list was not replaced, so a failed copy does not
  // leave the whole record as it was.
  EXPECT_EQ(target.allProcessIsolated, 1);
  // Copying onto itself must not drop the nodes it is about to read.
  ASSERT_EQ(target.CopyFrom(target), Status(kStatusOk));
  EXPECT_EQ(Paths(target), (std::vector<std::u16string>{u"x.exe"}));
}

TEST(ClipboardProcesses, DestroyedNodeLeavesItsList) {
  ZtCProcesses processes;
  ASSERT_EQ(AddProcess(processes, u"a.exe"), Status(kStatusOk));
  ASSERT_EQ(AddProcess(processes, u"b.exe"), Status(kStatusOk));
  // The node's destructor unlinks it. Otherwise the list would still reach freed memory, in Paths
  // here and when it deletes its nodes at the end.
  delete &*processes.processesList.begin();
  EXPECT_EQ(Paths(processes), (std::vector<std::u16string>{u"b.exe"}));
}

TEST(PrintNow, ProcessIdTravelsAsFourBytes) {
  CTL_SET_PROCESS_PRINT_NOW mark;
  // The top bit is set on purpose: a read that extended the sign into a wider type would give
  // 0xFFFFFFFFFFFFFFF0 and fail the comparison below.
  mark.ProcessId = 0xFFFFFFF0;
  mark.isPrintNow = 1;
  const Bytes written = Write(mark);
  EXPECT_EQ(written, Stream<CTL_SET_PROCESS_PRINT_NOW>(
                         Entry(MemberKey("ProcessId", "HANDLE"), U32(0xFFFFFFF0)) +
                         Entry(MemberKey("isPrintNow", "bool"), {1})));
  CTL_SET_PROCESS_PRINT_NOW back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  EXPECT_EQ(back.ProcessId, 0xFFFFFFF0u);
  EXPECT_EQ(back.isPrintNow, 1);
}

}  // namespace
}  // namespace zt
