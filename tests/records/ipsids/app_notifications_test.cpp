/*
 * Checks how a set of application notification entries is filled up, compared, resized and read
 * from a stream. Custom and WithEntries build entries with recognisable numbers, and WordsOf
 * flattens an entry so that a mismatch prints as plain values. To imitate a sender that lacks a
 * member, a look-alike struct is written under the real type's name and read back into the real
 * type. Different defaults meet here: an entry grown by Resize is all zero, while a member missing
 * from an entry's record takes its registered value.
 */
#include "zt/records/ipsids/app_notifications.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "support/record_io.h"

namespace zt {

// A category record without its weekly alarm.
struct CategoryWithoutWeeklyAlarm {
  // The order of the fields matters, because the test fills this struct by position.
  BOOL NotificationOn = 0;
  DWORD WarningDay = 0;
  DWORD AlarmDay = 0;
  DWORD WarningWeek = 0;
};

namespace {

using Words5 = std::vector<uint32_t>;

Words5 WordsOf(const ZtAppIpsRuleNotification& n) {
  return {static_cast<uint32_t>(n.NotificationOn), n.WarningDay, n.AlarmDay, n.WarningWeek,
          n.AlarmWeek};
}

// Seed 1010 gives {1, 1010, 1011, 1012, 1013}, which shares no value with the default entry.
ZtAppIpsRuleNotification Custom(uint32_t seed) {
  ZtAppIpsRuleNotification n;
  n.NotificationOn = 1;
  n.WarningDay = seed;
  n.AlarmDay = seed + 1;
  n.WarningWeek = seed + 2;
  n.AlarmWeek = seed + 3;
  return n;
}

ZtAppIpsNotifications WithEntries(int32_t count) {
  ZtAppIpsNotifications n;
  for (int32_t i = 0; i < count; ++i) {
    // Seeds lie 10 apart and an entry uses four consecutive numbers, so a shifted or duplicated
    // entry can't pass for its neighbour.
    EXPECT_EQ(n.AppControlNotifications.Append(Custom(1000 + 10 * i)), Status(kStatusOk));
  }
  return n;
}

TEST(AppNotifications, FillMakesExactlyTwentyEightKeepingWhatWasThere) {
  const Words5 defaults = {0, 50, 100, 350, 700};
  // Covers an empty, a partly filled, a full and an overfull array. Starting from 3, entries 0 to
  // 2 stay and 3 to 27 become defaults; starting from 30, the last two are cut off.
  for (int32_t before : {0, 3, 28, 30}) {
    SCOPED_TRACE(before);
    ZtAppIpsNotifications n = WithEntries(before);
    ASSERT_EQ(n.Fill(), Status(kStatusOk));
    ASSERT_EQ(n.AppControlNotifications.count(), 28);
    for (int32_t i = 0; i < 28; ++i) {
      const Words5 want =
          i < before ? WordsOf(Custom(1000 + 10 * static_cast<uint32_t>(i))) : defaults;
      EXPECT_EQ(WordsOf(n.AppControlNotifications[i]), want) << "entry " << i;
    }
  }
}

TEST(AppNotifications, InequalityFindsADifferenceAnywhereUpToTheLastEntry) {
  struct Case {
    const char* what;
    std::function<void(ZtAppIpsNotifications&)> change;
    bool equal;
  };
  const Case cases[] = {
      {"a copy", [](ZtAppIpsNotifications&) {}, true},
      {"the switch", [](ZtAppIpsNotifications& n) { n.NotificationsOn = 1; }, false},
      {"one entry less",
       [](ZtAppIpsNotifications& n) {
         auto& e = n.AppControlNotifications;
         // Position 27 is the last of the 28 entries, so the arrays then differ in length.
         EXPECT_EQ(e.Resize(27, e.Position(27)), Status(kStatusOk));
       },
       false},
      {"the weekly alarm of the 28th entry",
       [](ZtAppIpsNotifications& n) { n.AppControlNotifications[27].AlarmWeek += 1; }, false},
      {"the switch of the first entry",
       [](ZtAppIpsNotifications& n) { n.AppControlNotifications[0].NotificationOn = 0; }, false},
  };
  const ZtAppIpsNotifications base = WithEntries(28);
  for (const Case& c : cases) {
    ZtAppIpsNotifications other;
    other = base;
    c.change(other);
    EXPECT_EQ(other != base, !c.equal) << c.what;
    // Asked both ways round, since a comparison that walks only the left side's entries could miss
    // a shorter right side.
    EXPECT_EQ(base != other, !c.equal) << c.what;
  }
  EXPECT_FALSE(ZtAppIpsNotifications() != ZtAppIpsNotifications());
}

TEST(AppNotifications, GrownEntriesAreZeroAndMissingMembersTakeTheirDefaults) {
  // Storage that held an entry gives a grown one nothing of it.
  ZtAppIpsNotifications n = WithEntries(1);
  auto& e = n.AppControlNotifications;
  // Empties the array first, so that the entry's old words may still lie in the storage the next
  // call grows into.
  ASSERT_EQ(e.Resize(0, e.Position(0)), Status(kStatusOk));
  ASSERT_EQ(e.Resize(2, e.Position(0)), Status(kStatusOk));
  EXPECT_EQ(WordsOf(e[0]), (Words5{0, 0, 0, 0, 0}));
  EXPECT_EQ(WordsOf(e[1]), (Words5{0, 0, 0, 0, 0}));

  // An entry record without its weekly alarm.
  const CategoryWithoutWeeklyAlarm sent{1, 2, 3, 4};
  // The four members present keep the sent values 1 to 4; only the fifth falls back to its
  // default, 700.
  const test::Bytes wire = test::WriteLookAlike(
      sent, "ZtAppIpsRuleNotification", [](RecordBuilder<CategoryWithoutWeeklyAlarm>& b) {
        b.Member(&CategoryWithoutWeeklyAlarm::NotificationOn, "NotificationOn", "BOOL");
        b.Member(&CategoryWithoutWeeklyAlarm::WarningDay, "WarningDay", "DWORD");
        b.Member(&CategoryWithoutWeeklyAlarm::AlarmDay, "AlarmDay", "DWORD");
        b.Member(&CategoryWithoutWeeklyAlarm::WarningWeek, "WarningWeek", "DWORD");
      });
  ZtAppIpsRuleNotification entry;
  ASSERT_EQ(test::Read(wire, &entry, "ZtAppIpsRuleNotification"), Status(kStatusOk));
  EXPECT_EQ(WordsOf(entry), (Words5{1, 2, 3, 4, 700}));

  // A set request without its settings carries no entries: nothing fills it up.
  CTL_IPS_SET_APP_NOTIFICATION_SETTINGS set;
  // Gives the read something to remove: the switch must go back to 0 and the count to 0, not to
  // the 28 that Fill would make.
  set.Notifacations = WithEntries(2);
  set.Notifacations.NotificationsOn = 1;
  ASSERT_EQ(test::Read(test::EmptyRecord("CTL_IPS_SET_APP_NOTIFICATION_SETTINGS"), &set,
                       "CTL_IPS_SET_APP_NOTIFICATION_SETTINGS"),
            Status(kStatusOk));
  EXPECT_EQ(set.Notifacations.NotificationsOn, 0);
  EXPECT_EQ(set.Notifacations.AppControlNotifications.count(), 0);
}

}  // namespace
}  // namespace zt
