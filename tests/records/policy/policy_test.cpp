/*
 * Checks the identity, time and user-rights records where their behaviour differs from a plain
 * byte copy or comparison. Subjects compare by type, size and value, with text compared without
 * regard to case. Hardware identifiers copy 31 of their 32 carrier characters, and this bound also
 * shows in a reset of the enclosing user id and in raw reads. The remaining tests pin down the
 * entry layout of a session identifier and the difference between constructed and reset user
 * rights.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/time_values.h"
#include "zt/records/policy/user_rights.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;

namespace {

using test::AddMarks;
using test::Marks;
using Bytes = std::vector<uint8_t>;

// The size is narrowed to one byte and the copy has no bound of its own, so the value must fit the
// buffer. An empty value skips memcpy, since data() may then be null.
TZtAccessSubject Subject(uint8_t type, uint8_t priority, std::vector<uint8_t> value) {
  TZtAccessSubject s;
  s.subjPref.type = type;
  s.subjPref.priority = priority;
  s.subjPref.size = static_cast<uint8_t>(value.size());
  if (!value.empty()) std::memcpy(s.buffer, value.data(), value.size());
  return s;
}

// Two bytes for each character, in the machine's own byte order, which is how the subject buffer
// holds text.
std::vector<uint8_t> Utf16(std::u16string_view text) {
  std::vector<uint8_t> b(text.size() * 2);
  std::memcpy(b.data(), text.data(), b.size());
  return b;
}

TEST(AccessSubject, EqualityTable) {
  TZtAccessSubject tail_a = Subject(2, 4, {1, 2});
  TZtAccessSubject tail_b = Subject(2, 4, {1, 2});
  tail_b.buffer[2] = 9;  // beyond size: takes no part
  // Five bytes hold two whole characters and one byte left over. The characters match without
  // regard to case, and the last bytes, x and y, are not compared.
  TZtAccessSubject odd_a = Subject(1, 4, {'a', 0, 'b', 0, 'x'});
  TZtAccessSubject odd_b = Subject(1, 4, {'A', 0, 'B', 0, 'y'});
  struct Case {
    const char* what;
    TZtAccessSubject a, b;
    bool equal;
  };
  // Equality is not reflexive: with a value present, type 0 or type 4 is unequal even to an
  // identical subject. With size 0, the same type is enough, whatever its number.
  const Case cases[] = {
      {"type 1 ignores case", Subject(1, 4, Utf16(u"Администратор")),
       Subject(1, 4, Utf16(u"АДМИНИСТРАТОР")), true},
      {"type 1 different text", Subject(1, 4, Utf16(u"abc")), Subject(1, 4, Utf16(u"abd")), false},
      {"type 1 odd size compares whole characters", odd_a, odd_b, true},
      {"type 2 by bytes", Subject(2, 4, {1, 2, 3}), Subject(2, 4, {1, 2, 3}), true},
      {"type 2 case matters", Subject(2, 4, {'a'}), Subject(2, 4, {'A'}), false},
      {"type 3 by bytes", Subject(3, 4, {7}), Subject(3, 4, {8}), false},
      {"bytes after size ignored", tail_a, tail_b, true},
      {"priority ignored", Subject(2, 1, {5}), Subject(2, 9, {5}), true},
      {"size 0 with type 0", Subject(0, 4, {}), Subject(0, 4, {}), true},
      {"size 0 with type 7", Subject(7, 4, {}), Subject(7, 1, {}), true},
      {"type 0 with a value", Subject(0, 4, {1}), Subject(0, 4, {1}), false},
      {"type above 3 with a value", Subject(4, 4, {1}), Subject(4, 4, {1}), false},
      {"types differ", Subject(2, 4, {1}), Subject(3, 4, {1}), false},
      {"sizes differ", Subject(2, 4, {1}), Subject(2, 4, {1, 0}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.a == c.b, c.equal) << c.what;

  // A size beyond the buffer compares only the buffer.
  TZtAccessSubject big_a = Subject(2, 4, {});
  TZtAccessSubject big_b = Subject(2, 4, {});
  // Set by hand, because passing 250 bytes to the helper would make it copy past the buffer. The
  // comparison must cap the size in the same way.
  big_a.subjPref.size = big_b.subjPref.size = 250;
  EXPECT_TRUE(big_a == big_b);
}

TEST(AccessSubject, ArraysConstructFreshSubjectsAndCompareWithTheSubjectEquality) {
  ZtArray<TZtAccessSubject> a;
  // Growing the array has to run the subject's constructor, which gives priority 4; zero-filled
  // elements would have 0.
  ASSERT_EQ(a.Resize(2, a.Position(0), nullptr), Status(kStatusOk));
  EXPECT_EQ(a[1].subjPref.priority, 4);
  ZtArray<TZtAccessSubject> b;
  // The two subjects differ in case and priority, so a byte comparison of the arrays would call
  // them unequal.
  const TZtAccessSubject upper = Subject(1, 9, Utf16(u"USER"));
  const TZtAccessSubject lower = Subject(1, 4, Utf16(u"user"));
  // Drops the two fresh subjects, so that each array ends up with a single element.
  ASSERT_EQ(a.Resize(0, a.Position(0), nullptr), Status(kStatusOk));
  ASSERT_EQ(a.Append(upper), Status(kStatusOk));
  ASSERT_EQ(b.Append(lower), Status(kStatusOk));
  EXPECT_TRUE(a == b);

  // Lists of subjects copy them as bytes.
  ZtListZtNew<TZtAccessSubject> list;
  ASSERT_EQ(list.AppendCopy(&upper), Status(kStatusOk));
  ZtListZtNew<TZtAccessSubject> copy = list;
  ASSERT_EQ(copy.count(), 1u);
  // Equality would miss a changed priority or letter case, so the copy is checked byte by byte.
  EXPECT_EQ(std::memcmp(copy.GetAt(0), &upper, sizeof(upper)), 0);
}

TEST(AccessSubject, ConstructedAndResetAreByteIdentical) {
  TZtAccessSubject fresh;
  TZtAccessSubject reset;
  // The pattern covers the whole object, so any byte the reset fails to write stays 0x5A and
  // breaks the comparison.
  std::memset(static_cast<void*>(&reset), 0x5A, sizeof(reset));
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&fresh, &reset, sizeof(fresh)), 0);
  EXPECT_EQ(reset.subjPref.priority, 4);
}

// Fills the last character as well, leaving no terminating zero, so the copy's own bound has to
// end it.
void FillCarrier(TZtHwId& id, char16_t c) {
  for (auto& ch : id.theCarrierType) ch = c;
}

// Different letters in source and target show exactly where the copy stops: index 30 becomes S,
// while index 31 keeps T.
TEST(HardwareId, CopyIsBoundedTo31Characters) {
  TZtHwId source;
  FillCarrier(source, u'S');
  // The binary identifier is copied in full, so its index 31 does change, unlike the carrier
  // text's.
  source.theBinaryHwId[31] = 7;
  source.dwHwIdLen = 32;
  TZtHwId target;
  FillCarrier(target, u'T');
  target = source;
  EXPECT_EQ(target.theCarrierType[30], u'S');
  EXPECT_EQ(target.theCarrierType[31], u'T');  // never written
  EXPECT_EQ(target.theBinaryHwId[31], 7);
  EXPECT_EQ(target.dwHwIdLen, 32u);

  // A short text: zeros after it, up to the 31st character.
  TZtHwId short_text;
  short_text.theCarrierType[0] = u'U';
  short_text.theCarrierType[1] = u'S';
  short_text.theCarrierType[2] = u'B';
  // The target still holds S up to index 30. After "USB" the copy must put zeros at 3 to 30, or
  // old letters would trail the new text.
  target = short_text;
  EXPECT_EQ(target.theCarrierType[2], u'B');
  for (int i = 3; i < 31; ++i) EXPECT_EQ(target.theCarrierType[i], 0) << i;
  EXPECT_EQ(target.theCarrierType[31], u'T');
}

TEST(HardwareId, UserIdDefaultKeepsThe32ndCharacterWhileOwnResetClearsIt) {
  TZtHwUserId user;
  FillCarrier(user.hwid, u'X');
  // Index 30 is cleared and index 31 is not, which fits assigning a default identifier through the
  // bounded copy. The identifier's own reset, below, clears all 32 characters.
  ASSERT_EQ(ResetToDefaults(&user), Status(kStatusOk));
  EXPECT_EQ(user.hwid.theCarrierType[30], 0);
  EXPECT_EQ(user.hwid.theCarrierType[31], u'X');

  TZtHwId id;
  FillCarrier(id, u'X');
  ASSERT_EQ(ResetToDefaults(&id), Status(kStatusOk));
  EXPECT_EQ(id.theCarrierType[31], 0);
}

TEST(HardwareId, UnregisteredRawFormReadsThroughTheBoundedCopy) {
  const TypeRegistry empty;  // TZtHwId is not registered here: 100 raw bytes
  TZtHwId source;
  FillCarrier(source, u'S');
  ZtBinaryArray out;
  ASSERT_EQ(WriteValue(empty, &out, nullptr, source), Status(kStatusOk));
  // The raw form is 64 bytes of carrier text, 32 of binary identifier and 4 of length.
  EXPECT_EQ(out.size(), 100u);
  TZtHwId target;
  FillCarrier(target, u'T');
  // Reading starts at the cursor, so it must go back to the start of what was written.
  out.SetCursor(0);
  ASSERT_EQ(ReadValue(empty, &out, target), Status(kStatusOk));
  EXPECT_EQ(target.theCarrierType[30], u'S');
  // All 32 characters fit in the raw bytes, yet the last one keeps T: the value is assigned to the
  // target, not copied over its memory.
  EXPECT_EQ(target.theCarrierType[31], u'T');
  EXPECT_EQ(out.cursor(), 100u);
}

TEST(TimeRange, EqualityCoversAllSixteenBytes) {
  ZtTimeRange a, b;
  EXPECT_TRUE(a == b);
  b.startTime.bytes[3] = 1;  // flags clear, yet unequal
  EXPECT_FALSE(a == b);
}

TEST(PolicyRecords, WireFormOfASessionIdentifier) {
  TZtSessionID id;
  id.luid1 = {1, 2};
  id.luid2 = {3, -1};
  ZtBinaryArray out;
  ASSERT_EQ(Serialize(id, &out), Status(kStatusOk));
  // Header, struct record, two entries of 8 + 8 bytes.
  ASSERT_EQ(out.size(), 8u + 8u + 2 * 16u);
  // An entry is a size word, the key, then the value. The first starts at 16, so its key is at 20
  // and its two halves at 24 and 28.
  EXPECT_EQ(Load32LE(out.data() + 16 + 4), MemberKey("luid1", "LUID"));
  EXPECT_EQ(Load32LE(out.data() + 16 + 8), 1u);
  EXPECT_EQ(Load32LE(out.data() + 16 + 12), 2u);
  // The second entry starts at 32, which puts its high half at 44; -1 is stored there as four FF
  // bytes.
  EXPECT_EQ(Load32LE(out.data() + 32 + 12), 0xFFFFFFFFu);
}

TEST(ComputedUserRights, ConstructorAllowsPrintingResetDoesNot) {
  TZtComputedUserParams constructed;
  EXPECT_EQ(constructed.userCanPrint, 1);
  EXPECT_EQ(constructed.mandatMarks.growStep(), 20u);

  TZtComputedUserParams reset;
  ASSERT_EQ(AddMarks(reset.mandatMarks, {1, 2}), Status(kStatusOk));
  // Unlike the constructed 20, 33 shows whether the reset keeps the step or builds the list anew.
  reset.mandatMarks.SetGrowStep(33);
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(reset.userCanPrint, 0);
  EXPECT_EQ(reset.mandatMarks.count(), 0u);
  EXPECT_EQ(reset.mandatMarks.growStep(), 33u);  // emptied, its grow step kept

  // A record read from an empty struct record gets the reset values too.
  TZtComputedUserParams read;
  ASSERT_EQ(test::Read(test::EmptyRecord("TZtComputedUserParams"), &read, "TZtComputedUserParams"),
            Status(kStatusOk));
  // Construction had set this to 1, so the 0 shows that the read applied the registered defaults.
  EXPECT_EQ(read.userCanPrint, 0);
}

TEST(ComputedUserRights, CopyReplacesTheMarksAndRoundTrips) {
  TZtComputedUserParams source;
  source.thisIsAdmin = 1;
  source.editIPSSettings = 1;
  source.maxAccessLevel = 3;
  ASSERT_EQ(AddMarks(source.mandatMarks, {7, 8, 9}), Status(kStatusOk));
  TZtComputedUserParams target;
  // Longer than the source, so marks 4 and 5 would remain if the copy did not replace the list.
  ASSERT_EQ(AddMarks(target.mandatMarks, {1, 2, 3, 4, 5}), Status(kStatusOk));
  target = source;
  EXPECT_EQ(Marks(target.mandatMarks), (std::vector<uint32_t>{7, 8, 9}));
  EXPECT_EQ(target.thisIsAdmin, 1);
  EXPECT_EQ(target.editIPSSettings, 1);
  EXPECT_EQ(target.maxAccessLevel, 3u);

  ZtBinaryArray out;
  ASSERT_EQ(Serialize(source, &out), Status(kStatusOk));
  TZtComputedUserParams back;
  out.SetCursor(0);
  ASSERT_EQ(Deserialize(&back, &out), Status(kStatusOk));
  EXPECT_EQ(Marks(back.mandatMarks), (std::vector<uint32_t>{7, 8, 9}));
  EXPECT_EQ(back.thisIsAdmin, 1);
  // The source has this 1 from its constructor. A record without the member would give 0, so the 1
  // must have travelled.
  EXPECT_EQ(back.userCanPrint, 1);
}

}  // namespace
}  // namespace zt
