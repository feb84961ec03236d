/*
 * Checks what session records hold after being constructed, reset, copied and read back from their
 * binary form. A test writes a record to bytes, or builds a stream with entries left out or
 * damaged, and compares what a second record holds after the read. Exclusion() supplies the filled
 * record for both the copy test and the list tests. The list tests share a fixture whose heap
 * probe must count no live block after the test body, which proves that the nodes were deleted.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/control/sessions.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;
using internal::Store32LE;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::Read;
using test::ResetOrRead;
using test::Stream;
using test::U32;
using test::Utf16z;
using test::Words;
using test::Write;

TEST(SessionExclusion, WindowsVersionDefaultsTo0x60000) {
  EXPECT_EQ(ZtExclusionSessionData{}.winVers, 0x60000u);
  EXPECT_EQ(ZtExclusionSessionDataNode{}.sessionData.winVers, 0x60000u);
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "stream without winVers");
    ZtExclusionSessionData data;
    data.winVers = 0x50001;
    data.logonType = 10;
    // The entry matters just for the read: a reset ignores it, so logonType ends at 0 after a
    // reset and at 3 after the read, while winVers returns to 0x60000 both ways.
    ASSERT_EQ(ResetOrRead(data, reset, Entry(MemberKey("logonType", "DWORD"), U32(3))),
              Status(kStatusOk));
    EXPECT_EQ(data.winVers, 0x60000u);
    EXPECT_EQ(data.logonType, reset ? 0u : 3u);

    // A request that lacks its exclusion holds the constructed one.
    CTL_ADD_SESSION_EXCLUSION add;
    add.sessionExclusion.winVers = 1;
    ASSERT_EQ(add.sessionExclusion.comment.Assign(u"old"), Status(kStatusOk));
    ASSERT_EQ(ResetOrRead(add, reset), Status(kStatusOk));
    EXPECT_EQ(add.sessionExclusion.winVers, 0x60000u);
    EXPECT_TRUE(add.sessionExclusion.comment.empty());
  }
}

ZtExclusionSessionData Exclusion(const char16_t* name, DWORD logon_type) {
  ZtExclusionSessionData data;
  data.flags.enabled = 1;
  data.flags.nameUsed = 1;
  // EXPECT is needed here, as gtest's ASSERT macros return without a value and so do not compile
  // in a function that returns a record.
  EXPECT_EQ(data.nameMask.Assign(name), Status(kStatusOk));
  EXPECT_EQ(data.domainMask.Assign(u"CORP*"), Status(kStatusOk));
  EXPECT_EQ(data.logonPackageMask.Assign(u"Kerberos"), Status(kStatusOk));
  EXPECT_EQ(data.sidMask.Assign(u"S-1-5-21-*"), Status(kStatusOk));
  EXPECT_EQ(data.comment.Assign(u"service accounts"), Status(kStatusOk));
  data.winVers = 0x0A0000;
  data.logonType = logon_type;
  return data;
}

// The checks fix the order in which CopyFrom works: flags and nameMask come before domainMask, the
// other strings and the two numbers after it. A failure therefore leaves a mixed target, with new
// values before the failing string and old ones after it.
TEST(SessionExclusion, CopyStopsAtTheFirstStringThatFails) {
  const ZtExclusionSessionData source = Exclusion(u"svc_*", 5);
  ZtExclusionSessionData target;  // empty strings: every copied one needs a buffer
  ASSERT_EQ(target.comment.Assign(u"kept"), Status(kStatusOk));
  target.winVers = 0x50001;
  target.logonType = 2;
  {
    test::HeapProbe heap;
    heap.FailRequest(2);  // domainMask
    EXPECT_EQ(target.CopyFrom(&source), Status(kStatusNoMemory));
  }
  EXPECT_EQ(target.flags.nameUsed, 1);
  EXPECT_EQ(target.nameMask, source.nameMask);
  EXPECT_TRUE(target.domainMask.empty());
  EXPECT_TRUE(target.logonPackageMask.empty());
  // The source comment begins with 's', so a 'k' means the old text was not touched.
  EXPECT_EQ(target.comment.c_str()[0], u'k');
  EXPECT_EQ(target.winVers, 0x50001u);
  EXPECT_EQ(target.logonType, 2u);

  EXPECT_EQ(target.CopyFrom(nullptr), Status(kStatusInvalidParameter));
  ASSERT_EQ(target.CopyFrom(&source), Status(kStatusOk));
  EXPECT_EQ(target.comment, source.comment);
  EXPECT_EQ(target.winVers, 0x0A0000u);
  EXPECT_EQ(target.logonType, 5u);
  EXPECT_EQ(target.CopyFrom(&target), Status(kStatusOk));
  EXPECT_EQ(target.sidMask, source.sidMask);
}

class ExclusionList : public ::testing::Test {
 protected:
  // gtest calls this after the locals of the test body are destroyed and before heap_ is, so lists
  // must live inside the body: one kept as a fixture member would still hold its nodes here and
  // fail the check.
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }

  // The list takes over the node, and nothing here deletes it again. ASSERT_NE returns from Add
  // alone, so the calling test would go on with one node fewer.
  static void Add(ZtSessionsExclusions& list, const char16_t* name, DWORD logon_type) {
    auto* node = new (std::nothrow) ZtExclusionSessionDataNode;
    ASSERT_NE(node, nullptr);
    node->sessionData = Exclusion(name, logon_type);
    list.exclusionsList.PushBack(node);
  }
  static std::vector<std::u16string> Names(const ZtSessionsExclusions& list) {
    std::vector<std::u16string> names;
    for (const ZtExclusionSessionDataNode& node : list.exclusionsList) {
      names.emplace_back(node.sessionData.nameMask.c_str(), node.sessionData.nameMask.size());
    }
    return names;
  }
  static const uint32_t kKey;

  test::HeapProbe heap_;
};
const uint32_t ExclusionList::kKey =
    MemberKey("exclusionsList", "linked_list<ZtExclusionSessionDataNode>");

TEST_F(ExclusionList, NodesReadBackInOrderAsNewNodes) {
  ZtSessionsExclusions list;
  // An empty list is still written, as three words with the node type's name hash in the middle.
  EXPECT_EQ(test::EntryOf(Write(list), kKey),
            Entry(kKey, Words({0, NameHash("ZtExclusionSessionDataNode"), 1})));

  Add(list, u"a*", 2);
  Add(list, u"b*", 3);
  Add(list, u"c*", 10);
  const Bytes written = Write(list);

  ZtSessionsExclusions back;
  // The node already present must be gone after the read, which replaces the list rather than
  // appending to it.
  Add(back, u"old", 1);
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  EXPECT_EQ(Names(back), (std::vector<std::u16string>{u"a*", u"b*", u"c*"}));
  const ZtExclusionSessionDataNode& last = *++ ++back.exclusionsList.begin();
  EXPECT_EQ(last.sessionData.logonType, 10u);
  EXPECT_EQ(last.sessionData.comment, list.exclusionsList.begin()->sessionData.comment);
  EXPECT_EQ(last.owner(), &back.exclusionsList);
  EXPECT_NE(&*back.exclusionsList.begin(), &*list.exclusionsList.begin());
}

TEST_F(ExclusionList, AFailingNodeEndsTheReadAndTheNodesBeforeItStay) {
  ZtSessionsExclusions list;
  Add(list, u"a*", 2);
  Add(list, u"b*", 3);
  Add(list, u"c*", 4);
  const Bytes written = Write(list);
  // The second node's comment claims more bytes than its struct record holds.
  const Bytes comment = Entry(MemberKey("comment", "ZTUString"), Utf16z(u"service accounts"));
  Bytes broken = written;
  // The entry bytes are the same in the three nodes, since Exclusion() gives each the same
  // comment. The first hit is in a*, and searching on from one byte later finds the one in b*.
  auto at = std::search(broken.begin(), broken.end(), comment.begin(), comment.end());
  at = std::search(at + 1, broken.end(), comment.begin(), comment.end());
  ASSERT_NE(at, broken.end());
  // The first word of an entry is its length, header included: here 8 + 34 = 42 for sixteen
  // characters and a terminator. It becomes 32767, far past the end of the node.
  Store32LE(&*at, 0x7FFF);
  test::Reseal(broken);

  ZtSessionsExclusions back;
  EXPECT_EQ(Read(broken, back).code(), kStatusBadData);
  EXPECT_EQ(Names(back), std::vector<std::u16string>{u"a*"});

  // A node that cannot be allocated ends it as well.
  ZtSessionsExclusions short_of_memory;
  {
    test::HeapProbe refusing;
    // With the limit one byte below the node's size, a node is the smallest request to be refused,
    // so smaller buffers can still be had.
    refusing.FailAbove(sizeof(ZtExclusionSessionDataNode) - 1);
    EXPECT_EQ(Read(written, short_of_memory).code(), kStatusNoMemory);
  }
  EXPECT_TRUE(short_of_memory.exclusionsList.IsEmpty());
}

TEST_F(ExclusionList, ResetOrAMissingListDeletesTheNodes) {
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "stream without the list");
    ZtSessionsExclusions list;
    Add(list, u"a*", 2);
    Add(list, u"b*", 3);
    const size_t with_nodes = heap_.live_blocks();
    ASSERT_EQ(ResetOrRead(list, reset), Status(kStatusOk));
    EXPECT_TRUE(list.exclusionsList.IsEmpty());
    EXPECT_LT(heap_.live_blocks(), with_nodes);
  }
  // Nothing of the nodes is left: the fixture sees no live block.
}

TEST(SessionParams, MissingRightsAllowPrintingWhileAnIncompleteRecordDoesNot) {
  TZtSessionPars params;
  EXPECT_EQ(params.calcPrm.userCanPrint, 1);
  params.calcPrm.userCanPrint = 0;
  params.calcPrm.thisIsAdmin = 1;
  ASSERT_EQ(Read(Stream<TZtSessionPars>(Entry(MemberKey("logonType", "DWORD"), U32(2))), params),
            Status(kStatusOk));
  // calcPrm is absent as a whole, so it returns to its constructed state, where userCanPrint is 1.
  EXPECT_EQ(params.calcPrm.userCanPrint, 1);
  EXPECT_EQ(params.calcPrm.thisIsAdmin, 0);
  EXPECT_EQ(params.logonType, 2u);

  const Bytes rights = Entry(MemberKey("calcPrm", "TZtComputedUserParams"),
                             Entry(MemberKey("computed", "bool"), {1}));
  ASSERT_EQ(Read(Stream<TZtSessionPars>(rights), params), Status(kStatusOk));
  // calcPrm is present but lacks userCanPrint, and a member missing inside it reads as 0 and not
  // as the constructed 1.
  EXPECT_EQ(params.calcPrm.userCanPrint, 0);
  EXPECT_EQ(params.calcPrm.computed, 1);
}

TEST(SessionInfo, FixedNamesTravelWhole) {
  TZtSessionInfo info;
  test::SetWideField(info.UserName, u"ivanov");
  info.logonTime.QuadPart = -5;
  CTL_OUT_SESSIONS_LIST list;
  ASSERT_EQ(test::AddCopy(list.sessionsList, info), Status(kStatusOk));
  const Bytes written = Write(info);
  const Bytes name = test::EntryOf(written, MemberKey("UserName", "WCHAR"));
  // The whole array travels whatever the text length: an 8-byte header and 32 characters of two
  // bytes, though "ivanov" fills just six.
  ASSERT_EQ(name.size(), 8u + 64u);
  EXPECT_EQ(name[8], 'i');

  CTL_OUT_SESSIONS_LIST back;
  ASSERT_EQ(Read(Write(list), back), Status(kStatusOk));
  ASSERT_EQ(back.sessionsList.count(), 1u);
  EXPECT_EQ(test::WideText(back.sessionsList.GetAt(0)->UserName), u"ivanov");
  EXPECT_EQ(LONGLONG{back.sessionsList.GetAt(0)->logonTime.QuadPart}, -5);
}

}  // namespace
}  // namespace zt
