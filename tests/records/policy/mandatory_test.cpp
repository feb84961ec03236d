/*
 * Checks the defaults and wire layout of the clearing policy, the reading of a level array shorter
 * than the receiver's, and the copying of mark sets. Records are written to bytes and read back
 * under their type names, so a look-alike type with fewer levels can stand for the sender.
 * Receivers are often filled with other values first, which proves that the read itself wrote the
 * defaults.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "zt/records/policy/mandatory.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;

TZtMandatLevelPlc Level(std::u16string_view name) {
  TZtMandatLevelPlc level;
  test::SetWideField(level.name, name);
  return level;
}

// Gives the whole 64-character field, zeros included, so comparing two names also compares what
// follows the text.
std::u16string Name(const TZtMandatLevelPlc& level) { return test::WideField(level.name); }

TEST(ClearingPolicy, DefaultsClearOnceWithTheErasePatternInItsByteOrder) {
  TZtClearingPolicy policy;
  EXPECT_EQ(policy.clCount, 0u);  // constructed: all zero
  EXPECT_EQ(policy.clEraseSequence, 0u);

  // Set to 1 beforehand, so the zeros below must come from the read and not from construction.
  policy.clSwap = policy.clTesting = policy.bIsDelta = 1;
  ASSERT_EQ(test::Read(test::EmptyRecord("TZtClearingPolicy"), &policy, "TZtClearingPolicy"),
            Status(kStatusOk));
  EXPECT_EQ(policy.clSwap, 0);
  EXPECT_EQ(policy.clTesting, 0);
  EXPECT_EQ(policy.bIsDelta, 0);
  EXPECT_EQ(policy.clCount, 1u);
  // Stored low byte first, this number becomes AA 39 C6 FF, the bytes expected on the wire below.
  EXPECT_EQ(policy.clEraseSequence, 0xFFC639AAu);

  // Four 9-byte switch entries and the 12-byte count entry precede the pattern's entry.
  const Bytes wire = test::Write(&policy, "TZtClearingPolicy");
  // The entry starts at 16 + 36 + 12 = 64 and takes 12 bytes: size word, key and four bytes of
  // value.
  const size_t entry = 16 + 4 * 9 + 12;
  // The iterators below must stay inside the buffer, so a short record has to end the test here.
  ASSERT_GE(wire.size(), entry + 12);
  const Bytes pattern = {0xAA, 0x39, 0xC6, 0xFF};
  EXPECT_EQ(Bytes(wire.begin() + entry, wire.begin() + entry + 12),
            test::Words({12, MemberKey("clEraseSequence", "DWORD")}) + pattern);
}

// Levels as a record with room for three only.
struct ThreeLevels {
  // The member must keep the name and declared type of the real one, because the entry key is made
  // from both.
  TZtMandatLevelPlc level[3];
};

TEST(MandatoryLevels, AStreamOfThreeLevelsFillsTheFirstThreeAndZeroesTheRest) {
  ThreeLevels sent;
  sent.level[0] = Level(u"Public");
  sent.level[1] = Level(u"Restricted");
  sent.level[2] = Level(std::u16string(64, u'S'));  // the whole field, no zero
  // The look-alike is written under the real policy's name, which is the name the read below
  // expects.
  const Bytes wire = test::WriteLookAlike<ThreeLevels, TZtMandatLevelPlc>(
      sent, "TZtMandatLevelsPolicy", [](RecordBuilder<ThreeLevels>& b) {
        b.Member(&ThreeLevels::level, "level", "TZtMandatLevelPlc");
      });

  TZtMandatLevelsPolicy received;
  // Without the stale names, levels 3 to 7 could pass simply because construction had left them
  // zero.
  for (auto& level : received.level) level = Level(u"stale");
  ASSERT_EQ(test::Read(wire, &received, "TZtMandatLevelsPolicy"), Status(kStatusOk));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Name(received.level[i]), Name(sent.level[i])) << i;
  for (int i = 3; i < 8; ++i) EXPECT_EQ(Name(received.level[i]), std::u16string(64, 0)) << i;

  // All eight travel and come back.
  TZtMandatLevelsPolicy again;
  ASSERT_EQ(
      test::Read(test::Write(&received, "TZtMandatLevelsPolicy"), &again, "TZtMandatLevelsPolicy"),
      Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&again, &received, sizeof(again)), 0);
}

TEST(MandatoryMarks, TheSetRoundTripsAndCopiesItsMarks) {
  TZtMandatMarkSet sent;
  for (uint32_t id : {1u, 2u}) {
    TZtMandatMark mark;
    mark.id = id;
    ASSERT_EQ(mark.name.Assign(id == 1 ? u"A" : u"B"), Status(kStatusOk));
    ASSERT_EQ(test::AddCopy(sent.marks, mark), Status(kStatusOk));
  }
  // Differs from the highest id, 2, so it shows that maxId travels as stored and is not worked out
  // from the marks.
  sent.maxId = 7;
  TZtMandatMarkSet received;
  ASSERT_EQ(test::Read(test::Write(&sent, "TZtMandatMarkSet"), &received, "TZtMandatMarkSet"),
            Status(kStatusOk));
  ASSERT_EQ(received.marks.count(), 2u);
  EXPECT_EQ(received.marks.GetAt(0)->id, 1u);
  EXPECT_EQ(received.marks.GetAt(1)->id, 2u);
  EXPECT_EQ(received.marks.GetAt(0)->name.SmartCompare(sent.marks.GetAt(0)->name, false), 0);
  EXPECT_EQ(received.marks.GetAt(1)->name.SmartCompare(sent.marks.GetAt(1)->name, false), 0);
  EXPECT_EQ(received.maxId, 7u);

  // A copy owns its own names.
  TZtMandatMarkSet copy;
  copy = sent;
  ASSERT_EQ(copy.marks.count(), 2u);
  EXPECT_NE(copy.marks.GetAt(0), sent.marks.GetAt(0));
  // Once the source marks are gone, the copy's names can only be right if they have storage of
  // their own. The comparison uses the received set because the sent one is now empty.
  sent.marks.DeleteAll();
  EXPECT_EQ(copy.marks.GetAt(1)->name.SmartCompare(received.marks.GetAt(1)->name, false), 0);
  EXPECT_EQ(copy.maxId, 7u);
}

}  // namespace
}  // namespace zt
