/*
 * Checks how print-stamp settings are filled when parts of the record are missing, how stamps keep
 * their order and bytes on a round trip, and who owns the stamps in the list. A missing back-page
 * stamp becomes zero bytes, whereas a present one without members takes the stamp's own
 * blank-filled texts. Copies must hold stamps of their own. Reading into a list that merely views
 * stamps must detach it from them without releasing any.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "zt/records/policy/print_stamps.h"

namespace zt {
namespace {

using test::Bytes;

// Gives several members values other than zero, so a default written over them can be seen.
TZtStamp Stamp(uint32_t flag, std::u16string_view text) {
  TZtStamp s;
  s.flag = flag;
  test::SetWideField(s.stamp, text);
  test::SetWideField(s.fontName, u"Arial");
  s.rectLeft = -10;
  s.rectBottom = 700;
  s.angle = 45;
  return s;
}

// Settings holding only the back-page stamp, written as a stamp without member records.
struct BackPageOnly {
  // Declared with the same name and type as the real member, so its entry has the key the real
  // settings look for.
  TZtStamp stampBackPage;
};

TEST(PrintStamps, AStampMissingItsTextsGetsBlanksWhileAMissingBackPageIsZero) {
  // Blank-filled to the last character: no terminating zero.
  TZtStamp stamp = Stamp(3, u"SECRET");
  // The stamp had text and numbers before the read, so the blanks and zeros must be defaults that
  // the read wrote.
  ASSERT_EQ(test::Read(test::EmptyRecord("TZtStamp"), &stamp, "TZtStamp"), Status(kStatusOk));
  EXPECT_EQ(test::WideField(stamp.fontName), std::u16string(32, u' '));
  EXPECT_EQ(test::WideField(stamp.stamp), std::u16string(972, u' '));
  EXPECT_EQ(stamp.flag, 0u);
  EXPECT_EQ(stamp.rectLeft, 0);
  EXPECT_EQ(stamp.angle, 0);

  // Missing from the settings, the back-page stamp is 2044 zero bytes.
  TZtStampInfo info;
  info.gostStamp = 1;
  // Filled first, so that the zero bytes checked below are the work of the read.
  info.stampBackPage = Stamp(1, u"back");
  ASSERT_EQ(test::AddCopy(info.stampElements, Stamp(2, u"one")), Status(kStatusOk));
  ASSERT_EQ(test::Read(test::EmptyRecord("TZtStampInfo"), &info, "TZtStampInfo"),
            Status(kStatusOk));
  EXPECT_EQ(info.gostStamp, 0);
  EXPECT_EQ(info.stampElements.count(), 0u);
  const auto* back = reinterpret_cast<const uint8_t*>(&info.stampBackPage);
  // Of the 2044 bytes, the two texts take 64 + 1944 = 2008. Comparing the whole object also covers
  // the other 36.
  EXPECT_EQ(Bytes(back, back + sizeof(TZtStamp)), Bytes(sizeof(TZtStamp), 0));

  // Present without members, it takes the stamp's own defaults: blanks.
  TypeRegistry look_alike;
  // Registering no members makes the stamp's record empty, which the sender needs in order to
  // write a back page that is present but has no content.
  look_alike.Register<TZtStamp>("TZtStamp", [](RecordBuilder<TZtStamp>&) {});
  look_alike.Register<BackPageOnly>("TZtStampInfo", [](RecordBuilder<BackPageOnly>& b) {
    b.Member(&BackPageOnly::stampBackPage, "stampBackPage", "TZtStamp");
  });
  const BackPageOnly only{};
  const Bytes wire = test::Write(&only, "TZtStampInfo", look_alike);
  // The previous read left the back page zero; new content shows that this read replaces it with
  // blanks and a zero flag.
  info.stampBackPage = Stamp(1, u"back");
  // Only the writing uses the look-alike registry; the reader gets the real settings type and its
  // defaults.
  ASSERT_EQ(test::Read(wire, &info, "TZtStampInfo"), Status(kStatusOk));
  EXPECT_EQ(test::WideField(info.stampBackPage.fontName), std::u16string(32, u' '));
  EXPECT_EQ(test::WideField(info.stampBackPage.stamp), std::u16string(972, u' '));
  EXPECT_EQ(info.stampBackPage.flag, 0u);
}

TEST(PrintStamps, SettingsRoundTripWithTheStampsInOrder) {
  TZtStampInfo sent;
  sent.albumListOrient = 1;
  sent.stampBackPageShtamp = 1;
  for (uint32_t i = 1; i <= 3; ++i) {
    // The texts are "b", "cc" and "ddd", so the stamps differ in flag, length and letter, and a
    // swapped order would fail.
    ASSERT_EQ(test::AddCopy(sent.stampElements, Stamp(i, std::u16string(i, u'a' + i))),
              Status(kStatusOk));
  }
  sent.stampBackPage = Stamp(9, std::u16string(972, u'x'));  // the whole field, no zero
  TZtStampInfo received;
  ASSERT_EQ(test::Read(test::Write(&sent, "TZtStampInfo"), &received, "TZtStampInfo"),
            Status(kStatusOk));
  ASSERT_EQ(received.stampElements.count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    // The byte comparison covers the whole of each text field, including whatever lies after the
    // text.
    EXPECT_EQ(
        std::memcmp(received.stampElements.GetAt(i), sent.stampElements.GetAt(i), sizeof(TZtStamp)),
        0)
        << i;
  }
  EXPECT_EQ(std::memcmp(&received.stampBackPage, &sent.stampBackPage, sizeof(TZtStamp)), 0);
  EXPECT_EQ(received.albumListOrient, 1);
  EXPECT_EQ(received.stampBackPageShtamp, 1);
}

TEST(PrintStamps, AssignmentReplacesTheStamps) {
  TZtStampInfo target;
  ASSERT_EQ(test::AddCopy(target.stampElements, Stamp(1, u"a")), Status(kStatusOk));
  ASSERT_EQ(test::AddCopy(target.stampElements, Stamp(2, u"b")), Status(kStatusOk));
  TZtStampInfo empty;
  empty.gostStamp = 1;
  empty.stampBackPage = Stamp(7, u"back");
  // Assigning an empty list must remove the target's two stamps, not merely add nothing.
  target = empty;
  EXPECT_EQ(target.stampElements.count(), 0u);
  EXPECT_EQ(target.gostStamp, 1);
  EXPECT_EQ(target.stampBackPage.flag, 7u);

  TZtStampInfo two;
  ASSERT_EQ(test::AddCopy(two.stampElements, Stamp(1, u"a")), Status(kStatusOk));
  ASSERT_EQ(test::AddCopy(two.stampElements, Stamp(2, u"b")), Status(kStatusOk));
  TZtStampInfo& alias = two;
  // The list is now its own source, so releasing the old stamps before copying would leave nothing
  // to copy.
  two = alias;
  ASSERT_EQ(two.stampElements.count(), 2u);
  EXPECT_EQ(two.stampElements.GetAt(1)->flag, 2u);
  const TZtStampInfo copied(two);
  ASSERT_EQ(copied.stampElements.count(), 2u);
  // Separate addresses show that the copy has stamps of its own, so each list can release its
  // elements.
  EXPECT_NE(copied.stampElements.GetAt(0), two.stampElements.GetAt(0));
  EXPECT_EQ(copied.stampElements.GetAt(0)->flag, 1u);
}

// Settings whose list views stamps held elsewhere, as a caller builds them to write those
// stamps (the list flagged SetDoesNotOwn): a read into them lets go of the viewed stamps,
// releasing none, and owns the stamps it reads, through the plans or member by member, an
// empty view as well; a stream without the list leaves it empty and owning. Nothing is
// released twice, and nothing read outlives the settings.
TEST(PrintStamps, AReadIntoAViewOfStampsLeavesThemToTheirOwner) {
  TZtStampInfo sent;
  for (uint32_t i = 1; i <= 3; ++i) {
    ASSERT_EQ(test::AddCopy(sent.stampElements, Stamp(i, u"read")), Status(kStatusOk));
  }
  // Both records and the owner's stamps are made before any heap probe exists, so they do not
  // count among its live blocks.
  const Bytes with_stamps = test::Write(&sent, "TZtStampInfo");
  const Bytes without = test::EmptyRecord("TZtStampInfo");
  ZtListZtNew<TZtStamp> owner;
  ASSERT_EQ(test::AddCopy(owner, Stamp(7, u"owned")), Status(kStatusOk));
  ASSERT_EQ(test::AddCopy(owner, Stamp(8, u"owned")), Status(kStatusOk));

  struct Case {
    bool plans;
    bool empty_view;
    const Bytes* wire;
    uint32_t count;
  };
  // The pairs run each situation with and without plans. The empty view is read only with stamps
  // present, where new ones have to be added and then owned.
  const Case cases[] = {
      {true, false, &with_stamps, 3}, {false, false, &with_stamps, 3},
      {true, true, &with_stamps, 3},  {false, true, &with_stamps, 3},
      {true, false, &without, 0},     {false, false, &without, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << (c.plans ? "plans, " : "member by member, ")
                 << (c.empty_view ? "empty view, " : "view of two, ") << c.count << " stamps read");
    // Chooses the reading path for this case. The setting outlasts the case, so it is put back to
    // true after the loop.
    internal::SerializerAccess::UsePlans(c.plans);
    test::HeapProbe heap;
    {
      // The inner scope destroys the settings before the live blocks are checked, so stamps they
      // failed to release would still be counted.
      TZtStampInfo info;
      // The list must not own what is appended next; otherwise both it and the owner would release
      // the same stamps.
      info.stampElements.SetDoesNotOwn(true);
      if (!c.empty_view) {
        for (TZtStamp* stamp : owner)
          ASSERT_EQ(info.stampElements.Append(stamp), Status(kStatusOk));
      }
      ASSERT_EQ(test::Read(*c.wire, &info, "TZtStampInfo"), Status(kStatusOk));
      EXPECT_FALSE(info.stampElements.doesNotOwn());
      ASSERT_EQ(info.stampElements.count(), c.count);
      for (uint32_t i = 0; i < c.count; ++i) {
        EXPECT_EQ(info.stampElements.GetAt(i)->flag, i + 1);
        // The owner has two stamps, so the index wraps: 0, 1, then 0 again.
        EXPECT_NE(info.stampElements.GetAt(i), owner.GetAt(i % 2));
      }
    }
    EXPECT_TRUE(heap.live().empty());
    // Readable flags and texts show that the owner's stamps survived both the read and the end of
    // the settings.
    EXPECT_EQ(owner.GetAt(0)->flag, 7u);
    EXPECT_EQ(test::WideText(owner.GetAt(1)->fontName), u"Arial");
  }
  internal::SerializerAccess::UsePlans(true);
}

}  // namespace
}  // namespace zt
