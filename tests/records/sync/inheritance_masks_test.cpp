// Inheritance masks: word arrays read short, long and exact, the audit mask's own member
// order on the wire, clearing, and nested masks read with missing members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/sync/inheritance_masks.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::Member;
using test::operator+;
using test::Struct;
using test::TopLevel;
using test::U32;

constexpr const char* kWord = "ZTPolicyInheritance";

// Joins count consecutive words into one payload: Counting(3, 10) is 10, 11, 12, and a count of 0
// gives an empty payload.
Bytes Counting(uint32_t count, uint32_t first) {
  Bytes out;
  for (uint32_t i = 0; i < count; ++i) out = out + U32(first + i);
  return out;
}

// Turns a mask word into a plain number that can be compared with unsigned literals.
uint32_t Word(ZTPolicyInheritance w) { return static_cast<uint32_t>(w); }

// The carried counts lie on both sides of the array's 19 entries. The member after the array must
// still read as 77, which holds only if the reader goes on from the end of the entry and not from
// the last word it stored: with 23 words carried, the last four have to be stepped over.
TEST(InheritanceMasks, WordArraysTakeWhatTheEntryCarriesAndSkipTheRest) {
  struct Case {
    uint32_t carried;
  };
  for (const Case c : {Case{0}, Case{7}, Case{19}, Case{23}}) {
    SCOPED_TRACE(c.carried);
    TZtMaskIntegrityPolicy mask;
    // Stale values in all entries, so those the stream does not reach must be actively zeroed and
    // not just left alone.
    std::fill(std::begin(mask.integrSignType), std::end(mask.integrSignType),
              ZTPolicyInheritance{0xEE});
    const Bytes stream = TopLevel("TZtMaskIntegrityPolicy",
                                  Struct({Member("checkFsOnBoot", kWord, U32(5)),
                                          Member("integrSignType", kWord, Counting(c.carried, 1)),
                                          Member("fsIntegrSchedule", kWord, U32(77))}));
    ASSERT_EQ(test::Read(stream, &mask, "TZtMaskIntegrityPolicy"), Status(kStatusOk));
    EXPECT_EQ(Word(mask.checkFsOnBoot), 5u);
    for (uint32_t i = 0; i < 19; ++i) {
      // With 7 carried, entry 6 holds 7 and entry 7 holds 0; with 23 carried, entry 18 holds 19
      // and the words 20 to 23 appear nowhere.
      EXPECT_EQ(Word(mask.integrSignType[i]), i < c.carried ? i + 1 : 0u) << "entry " << i;
    }
    EXPECT_EQ(Word(mask.fsIntegrSchedule), 77u);
    // The stream has no entry for this member, so it ends at zero.
    EXPECT_EQ(Word(mask.integrityFilesAccess), 0u);
  }

  // The same rule for an array of five: 3 carried words give 10, 11, 12, 0, 0, while 8 give 10 to
  // 14 and the other three are skipped before m_isLogWatchOn is read.
  for (const uint32_t carried : {3u, 5u, 8u}) {
    SCOPED_TRACE(carried);
    ZTIPS_MaskSettings ips;
    const Bytes stream =
        TopLevel("ZTIPS_MaskSettings", Struct({Member("m_UpdateArr", kWord, Counting(carried, 10)),
                                               Member("m_isLogWatchOn", kWord, U32(2))}));
    ASSERT_EQ(test::Read(stream, &ips, "ZTIPS_MaskSettings"), Status(kStatusOk));
    for (uint32_t i = 0; i < 5; ++i) {
      EXPECT_EQ(Word(ips.m_UpdateArr[i]), i < carried ? 10 + i : 0u) << "kind " << i;
    }
    EXPECT_EQ(Word(ips.m_isLogWatchOn), 2u);
  }
}

TEST(InheritanceMasks, AuditMaskTravelsInItsOwnOrderAndRoundTrips) {
  TZtMaskAuditPolicy mask;
  auto* words = reinterpret_cast<uint8_t*>(&mask);
  // Sets one byte in every four, so byte 0 becomes 1, byte 4 becomes 2 and so on. Distinct words
  // let the final memcmp catch members that were swapped, not only ones that were lost.
  for (size_t i = 0; i < sizeof(mask); i += 4) words[i] = static_cast<uint8_t>(1 + i / 4);
  const Bytes written = test::Write(&mask, "TZtMaskAuditPolicy");
  ASSERT_FALSE(written.empty());

  // Gives the offset of the first place where the member's key occurs, or the size of the whole
  // stream if it occurs nowhere.
  auto at = [&](const char* name, const char* type) {
    const Bytes key = U32(MemberKey(name, type));
    return std::search(written.begin(), written.end(), key.begin(), key.end()) - written.begin();
  };
  const auto clock = at("useZemtarCardClock", kWord);
  const auto journals = at("MaxCountsRecordsInJournals", "TZtMaskMaxCountsRecordsInJournal");
  const auto pack = at("periodicalJournalPack", kWord);
  // An offset equal to the size would mean the key was not found, so this must hold before the
  // offset is used for ordering.
  ASSERT_LT(journals, static_cast<std::ptrdiff_t>(written.size()));
  EXPECT_LT(at("bIPSApplCtrl", kWord), clock);
  EXPECT_LT(clock, journals);
  EXPECT_LT(journals, pack);

  TZtMaskAuditPolicy back;
  ASSERT_EQ(test::Read(written, &back, "TZtMaskAuditPolicy"), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&back, &mask, sizeof(mask)), 0);
}

TEST(InheritanceMasks, ClearingLeavesEveryWordZero) {
  TZtMaskAuditPolicy audit;
  std::memset(static_cast<void*>(&audit), 0xA5, sizeof(audit));
  // Clear returns the mask itself, which allows calls to be chained.
  EXPECT_EQ(&audit.Clear(), &audit);
  EXPECT_TRUE(test::IsZero(&audit, sizeof(audit)));

  TZtMaskMaxCountsRecordsInJournal journals;
  std::memset(static_cast<void*>(&journals), 0x5A, sizeof(journals));
  journals.Clear();
  EXPECT_TRUE(test::IsZero(&journals, sizeof(journals)));
}

// Tries both ways to the defaults over memory filled with 0x33: a reset that zeroes everything,
// then a read in which each level of the nested mask carries just one word.
TEST(InheritanceMasks, LogonMaskDefaultsEveryWordItsStreamLacks) {
  TZtMaskLogonPolicy mask;
  std::memset(static_cast<void*>(&mask), 0x33, sizeof(mask));
  ASSERT_EQ(ResetToDefaults(&mask), Status(kStatusOk));
  EXPECT_TRUE(test::IsZero(&mask, sizeof(mask)));

  std::memset(static_cast<void*>(&mask), 0x33, sizeof(mask));
  // The pwds entry is keyed by its own struct type and not by the word type, and its payload is
  // again a member entry.
  const Bytes stream = TopLevel("TZtMaskLogonPolicy",
                                Struct({test::Entry(MemberKey("pwds", "TZtMaskPasswordsPolicy"),
                                                    Member("minPwLen", kWord, U32(9))),
                                        Member("secDomain", kWord, U32(4))}));
  ASSERT_EQ(test::Read(stream, &mask, "TZtMaskLogonPolicy"), Status(kStatusOk));
  EXPECT_EQ(Word(mask.pwds.minPwLen), 9u);
  // Covers five words in a row starting at this member, so the check depends on the order in which
  // the password mask declares its members.
  EXPECT_TRUE(test::IsZero(&mask.pwds.pwNeedChangsSymbs, 5 * sizeof(ZTPolicyInheritance)));
  EXPECT_EQ(Word(mask.secDomain), 4u);
  EXPECT_EQ(Word(mask.maxPwValidRange), 0u);
}

}  // namespace
}  // namespace zt
