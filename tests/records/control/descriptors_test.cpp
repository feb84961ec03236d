/*
 * Checks how descriptor records are deep-copied, given defaults and laid out on the wire. Access()
 * and Descriptor() build filled records, and Write turns a record into bytes, so comparing two
 * byte strings compares the written members at once. The reading tests go the other way: they
 * place selected entries behind a header made by Stream and pass them to Read over a target that
 * already holds other values, so what was absent must be seen to be reset. The allocation test
 * first counts the heap requests of one good copy and then repeats the copy with each request
 * refused in turn.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/control/descriptors.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Entry;
using test::Member;
using test::Read;
using test::Stream;
using test::Write;

// The fill value goes into the deny flag, the priorities and the subject alike, so entries built
// with different fills can be told apart. The subject size is also stored in one byte of the
// prefix, so subject_bytes has to stay below 256; the callers pass 40 and 3.
TZtDescrUserAccessCompact Access(uint8_t fill, uint32_t subject_bytes) {
  TZtDescrUserAccessCompact access;
  access.allow.read = 1;
  access.deny.directWrite = fill;
  std::memset(access.priority, fill, sizeof(access.priority));
  access.subjPref = {1, 7, static_cast<uint8_t>(subject_bytes)};
  const Bytes subject(subject_bytes, fill);
  EXPECT_EQ(access.subject.AssignBytes(subject.data(), subject_bytes), Status(kStatusOk));
  return access;
}

// Fills both paths and both lists, so a copy has several separately owned members to duplicate.
// The checks here are EXPECT and not ASSERT, because a fatal assertion can only be used in a
// function that returns void.
ZtDescrList4Item Descriptor() {
  ZtDescrList4Item item;
  EXPECT_EQ(item.descrId.path.Assign(u"C:\\Data\\Secret"), Status(kStatusOk));
  EXPECT_EQ(item.descrId.pathNew.Assign(u"C:\\Data\\Moved"), Status(kStatusOk));
  item.descrId.driveType = 3;
  item.descrId.serialNumber = {0xA1B2C3D4, 0x01020304};
  item.descrId.ltr = u'C';
  item.flag.isFolderRecursive = 1;
  item.forceInheritIntegrity = 1;
  item.integrityInfo.resCopyId = 77;
  item.integrityInfo.sign.sign[31] = 0xEE;
  item.mandatInfo.mandatLevel = 2;
  test::SetWideField(item.mandatInfo.reason, u"classified");
  for (ULONGLONG v : {0x1122334455667788ull, 42ull}) {
    EXPECT_EQ(test::AddCopy(item.mandatInfo.sharedFolderNoCopyInfo, v), Status(kStatusOk));
  }
  item.auditInfo.error.writeData = 1;
  EXPECT_EQ(test::AddCopy(item.accessList, Access(0x40, 40)), Status(kStatusOk));
  EXPECT_EQ(test::AddCopy(item.accessList, Access(0x03, 3)), Status(kStatusOk));
  return item;
}

TEST(Descriptor, CopyIsDeepAndIndependentOfItsSource) {
  ZtDescrList4Item source = Descriptor();
  const Bytes original = Write(source);

  ZtDescrList4Item copy;
  // The target starts with one entry of its own. A copy that appended instead of replacing would
  // end with three entries, and its bytes would differ from the original.
  ASSERT_EQ(copy.accessList.AppendCopy(&source.accessList.GetAt(0)[0]), Status(kStatusOk));
  ASSERT_EQ(copy.CopyFrom(source), Status(kStatusOk));
  EXPECT_EQ(Write(copy), original);
  // Equal bytes alone would also come from a shared buffer, so the addresses are compared as well.
  EXPECT_NE(copy.descrId.path.c_str(), source.descrId.path.c_str());
  EXPECT_NE(copy.accessList.GetAt(0)->subject.data(), source.accessList.GetAt(0)->subject.data());

  // Changing or releasing the source leaves the copy as it was.
  ASSERT_EQ(source.descrId.path.Assign(u"D:\\Other"), Status(kStatusOk));
  // Writes into the source's subject in place, without a new assignment. If the two lists shared
  // this block, the first byte of the copy's second subject would change from 0x03 to 0xFF.
  source.accessList.GetAt(1)->subject.data()[0] = 0xFF;
  source.mandatInfo.sharedFolderNoCopyInfo.DeleteAll();
  source.accessList.DeleteAll();
  EXPECT_EQ(Write(copy), original);

  // A subject of 40 bytes copied over by one of 3 keeps exactly those 3, in a block of its own.
  TZtDescrUserAccessCompact target = Access(0x40, 40);
  const TZtDescrUserAccessCompact three = Access(0x03, 3);
  ASSERT_EQ(target.CopyFrom(three), Status(kStatusOk));
  EXPECT_TRUE(test::Content(target.subject) == Bytes(3, 0x03));
  EXPECT_NE(target.subject.data(), three.subject.data());

  // Assigns the copy to itself through a reference. An assignment that released its own blocks
  // before reading from them would lose the content here.
  const ZtDescrList4Item& same = copy;
  copy = same;
  EXPECT_EQ(Write(copy), original);
  const ZtDescrList4Item constructed(copy);
  EXPECT_EQ(Write(constructed), original);
}

TEST(Descriptor, CopyReportsAnyAllocationThatFails) {
  const ZtDescrList4Item source = Descriptor();
  // Counts the requests of a copy that succeeds; the loop below refuses each of them once. The
  // number is read while the probe still exists, and the inner scope ends that probe before the
  // next ones are created.
  uint32_t requests = 0;
  {
    ZtDescrList4Item target;
    test::HeapProbe heap;
    ASSERT_EQ(target.CopyFrom(source), Status(kStatusOk));
    requests = heap.requests();
  }
  // Without this guard a count of 0 would let the loop run zero times and the test pass without
  // checking a thing.
  ASSERT_GT(requests, 6u);
  for (uint32_t k = 1; k <= requests; ++k) {
    SCOPED_TRACE(k);
    ZtDescrList4Item target;
    test::HeapProbe heap;
    heap.FailRequest(k);
    EXPECT_EQ(target.CopyFrom(source), Status(kStatusNoMemory));
    // One refusal means that the other requests were granted. CopyFrom therefore has to keep the
    // error while it goes on with the remaining members, and return it at the end.
    EXPECT_EQ(heap.refusals(), 1u);
    // What follows a failed path or list still arrives.
    EXPECT_EQ(target.auditInfo.error.writeData, 1);
    EXPECT_EQ(target.mandatInfo.mandatLevel, 2u);
    EXPECT_TRUE(test::WideText(target.mandatInfo.reason) == u"classified");
    // The access list may be incomplete after a failure, but it must not hold more entries than
    // the source's two.
    EXPECT_LE(target.accessList.count(), 2u);
  }
}

TEST(Descriptor, AbsentMembersTakeTheirDefaults) {
  // The subject prefix of a constructed subject: type 0, priority 4, size 0.
  const Bytes prefix = {0x00, 0x04, 0x00};

  TZtDescrUserAccessInfo info;
  // Overwrites the constructed values, so the zeros and the prefix checked below must have been
  // put there by Read.
  std::memset(static_cast<void*>(&info), 0x5A, sizeof(info));
  ASSERT_EQ(Read(Stream<TZtDescrUserAccessInfo>({}), info), Status(kStatusOk));
  const auto* subject = reinterpret_cast<const uint8_t*>(&info.subject);
  EXPECT_TRUE(Bytes(subject, subject + 3) == prefix);
  EXPECT_TRUE(test::IsZero(subject + 3, 196));
  EXPECT_TRUE(test::IsZero(&info, 16));

  // This record owns a heap block for its subject, so it is prepared with real values and not
  // overwritten bytewise, which would destroy the pointer to that block.
  TZtDescrUserAccessCompact compact = Access(0x40, 40);
  ASSERT_EQ(Read(Stream<TZtDescrUserAccessCompact>({}), compact), Status(kStatusOk));
  const auto* pref = reinterpret_cast<const uint8_t*>(&compact.subjPref);
  EXPECT_TRUE(Bytes(pref, pref + 3) == prefix);
  EXPECT_EQ(compact.subject.size(), 0u);
  EXPECT_TRUE(test::IsZero(compact.priority, 8));

  // A descriptor without mandatory settings holds cleared ones.
  ZtDescrList4Item item = Descriptor();
  // Keeps just the identity entry of the full record. The item still holds its mandatory settings
  // and both lists, so finding them cleared shows that Read resets members the stream lacks.
  const Bytes id = test::EntryOf(Write(item), MemberKey("descrId", "TZtDescrId"));
  ASSERT_EQ(Read(Stream<ZtDescrList4Item>(id), item), Status(kStatusOk));
  EXPECT_EQ(item.mandatInfo.mandatLevel, 0u);
  EXPECT_TRUE(test::IsZero(item.mandatInfo.reason, sizeof(item.mandatInfo.reason)));
  EXPECT_EQ(item.mandatInfo.sharedFolderNoCopyInfo.count(), 0u);
  EXPECT_EQ(item.accessList.count(), 0u);
  // The expected path is spelled in lower case while Descriptor() assigned capitals, so the
  // equality must hold regardless of letter case.
  EXPECT_TRUE(item.descrId.path == ZTUPath(32, u"c:\\data\\secret"));
}

TEST(Descriptor, FullSubjectAndCompactSubjectDoNotShareAKey) {
  TZtDescrUserAccessInfo info;
  info.allow.execute = 1;
  info.subject.subjPref.size = 2;
  info.subject.buffer[0] = 0x99;
  const Bytes written = Write(info);
  TZtDescrUserAccessCompact compact;
  // Moves two entries of the full record behind the header of the compact one. The allow entry has
  // the same name and type in both and is taken; the subject has the same name but another type,
  // hence another key.
  ASSERT_EQ(Read(Stream<TZtDescrUserAccessCompact>(
                     test::EntryOf(written, MemberKey("allow", "TZtDescrResAccessInfo")) +
                     test::EntryOf(written, MemberKey("subject", "TZtAccessSubject"))),
                 compact),
            Status(kStatusOk));
  EXPECT_EQ(compact.allow.execute, 1);
  EXPECT_EQ(compact.subject.size(), 0u);  // the other subject's entry was skipped
  EXPECT_NE(MemberKey("subject", "TZtAccessSubject"), MemberKey("subject", "ZtBinaryArray"));
}

TEST(MandatInfo, ReasonTravelsWhole) {
  ZtMandatInfo info;
  test::SetWideField(info.reason, u"abc");
  info.reason[40] = u'z';  // past the end of the text, still carried
  const Bytes reason = test::EntryOf(Write(info), MemberKey("reason", "WCHAR"));
  // An entry has 8 bytes ahead of its data, and 64 characters of two bytes make 128.
  ASSERT_EQ(reason.size(), 8u + 128u);
  // Character 40 begins at byte 80 of the data, low byte first.
  EXPECT_EQ(reason[8 + 80], 'z');

  // An entry of ten characters leaves the other 54 at zero.
  ZtMandatInfo target;
  test::SetWideField(target.reason, std::u16string(64, u'#'));
  const Bytes ten = test::Utf16z(u"0123456789");
  // Drops the two bytes of the terminator, so the entry holds exactly ten characters in 20 bytes.
  // The target was filled with '#' beforehand, which would show in the last 54 places if they were
  // not cleared.
  ASSERT_EQ(Read(Stream<ZtMandatInfo>(Member("reason", "WCHAR", Bytes(ten.begin(), ten.end() - 2))),
                 target),
            Status(kStatusOk));
  EXPECT_TRUE(test::WideField(target.reason) == u"0123456789" + std::u16string(54, u'\0'));
}

TEST(CompactDescriptorLists, DifferOnlyInTheirTypeHash) {
  TZtCompactDescrList list;
  TZtDescrList4ItemCompact item;
  ASSERT_EQ(item.descrId.path.Assign(u"E:\\"), Status(kStatusOk));
  item.hztr.descrInfo.auditUsed = 1;
  item.signType = 5;
  ASSERT_EQ(test::AddCopy(list.list, item), Status(kStatusOk));
  CTL_OUT_DESCR_LIST4 reply;
  // Assigns through the common base, so the reply receives the same list content while staying a
  // type of its own.
  static_cast<ZtCompactDescrListBody&>(reply) = list;

  const Bytes a = Write(list);
  const Bytes b = Write(reply);
  ASSERT_EQ(a.size(), b.size());
  // The comparison starts after the first 8 bytes, because the type hash in the first four
  // differs; the two checks below cover it.
  EXPECT_TRUE(Bytes(a.begin() + 8, a.end()) == Bytes(b.begin() + 8, b.end()));
  EXPECT_EQ(Load32LE(a.data()), NameHash("TZtCompactDescrList"));
  EXPECT_EQ(Load32LE(b.data()), NameHash("CTL_OUT_DESCR_LIST4"));
}

}  // namespace
}  // namespace zt
