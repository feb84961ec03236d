/*
 * Checks what construction, SetDefaults and the registered defaults leave in an integrity policy,
 * what assignment carries over, and what survives being written to a stream and read back. SetAll
 * first fills a policy with non-zero values, so that ExpectZeroAndEmpty and SameValues can show
 * what each operation really wrote. The schedule tests send a two-entry record under the name of
 * the full fifty-entry one to see how a shorter array is received.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "support/record_io.h"
#include "zt/records/policy/integrity.h"

namespace zt {
namespace {

using test::Bytes;

ZtScheduleItem Item(uint32_t hour, uint32_t min) {
  ZtScheduleItem item;
  item.hour = hour;
  item.min = min;
  return item;
}

// A policy in which every member is set.
void SetAll(TZtIntegrityPolicy& p) {
  p.checkFsOnBoot = p.checkSwHwOnBoot = p.checkRegistryOnBoot = p.forceCheckByCheckOnAccess = 1;
  p.periodicalFsCheck = 10;
  p.periodicalSwHwCheck = 20;
  p.periodicalRegistryCheck = 30;
  for (uint32_t i = 0; i < 19; ++i) p.integrSignType[i] = i + 1;
  p.fsIntegrSchedule.used = 1;
  p.fsIntegrSchedule.count = 1;
  p.fsIntegrSchedule.items[0] = Item(8, 30);
  // Slot 49 is the last of fifty, so a clear that stops early is caught.
  p.swhwIntegrSchedule.items[49].Friday = 1;
  p.regIntegrSchedule.count = 3;
  p.integrityFilesAccess = ZtIntegrityFilesAccess{1};
  ASSERT_EQ(p.checkDigitalSignExts.Assign(u"exe;dll;sys"), Status(kStatusOk));
  p.bIsDelta = 1;
}

// Whether two policies hold the same values, bIsDelta aside.
bool SameValues(const TZtIntegrityPolicy& a, const TZtIntegrityPolicy& b) {
  // Everything up to the end of regIntegrSchedule is compared as raw bytes, so no member that
  // holds a pointer may be placed there. The text is compared by content because its two buffers
  // have different addresses.
  constexpr size_t kPlain = offsetof(TZtIntegrityPolicy, regIntegrSchedule) + sizeof(ZtSchedule);
  return std::memcmp(&a, &b, kPlain) == 0 && a.integrityFilesAccess == b.integrityFilesAccess &&
         a.checkDigitalSignExts.SmartCompare(b.checkDigitalSignExts, false) == 0;
}

void ExpectZeroAndEmpty(const TZtIntegrityPolicy& p, uint8_t boot, uint32_t access) {
  for (uint8_t v :
       {p.checkFsOnBoot, p.checkSwHwOnBoot, p.checkRegistryOnBoot, p.forceCheckByCheckOnAccess}) {
    EXPECT_EQ(v, boot);
  }
  EXPECT_EQ(p.integrityFilesAccess, access);
  // The 12 covers the three 4-byte intervals directly before integrSignType. They are read
  // together with the array as one run, so this member order has to stay.
  EXPECT_TRUE(test::IsZero(&p.periodicalFsCheck, 12 + sizeof(p.integrSignType)));
  EXPECT_TRUE(test::IsZero(&p.fsIntegrSchedule, sizeof(ZtSchedule)));
  EXPECT_TRUE(test::IsZero(&p.swhwIntegrSchedule, sizeof(ZtSchedule)));
  EXPECT_TRUE(test::IsZero(&p.regIntegrSchedule, sizeof(ZtSchedule)));
  EXPECT_EQ(p.checkDigitalSignExts.length(), 0u);
  EXPECT_EQ(p.bIsDelta, 0);
}

TEST(IntegrityPolicy, RegisteredDefaultsCheckAtBootWhileConstructionChecksNothing) {
  const TZtIntegrityPolicy constructed;
  ExpectZeroAndEmpty(constructed, 0, 0);

  TZtIntegrityPolicy read;
  SetAll(read);
  ASSERT_EQ(test::Read(test::EmptyRecord("TZtIntegrityPolicy"), &read, "TZtIntegrityPolicy"),
            Status(kStatusOk));
  ExpectZeroAndEmpty(read, 1, 2);

  TZtIntegrityPolicy reset;
  SetAll(reset);
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  ExpectZeroAndEmpty(reset, 1, 2);
}

TEST(IntegrityPolicy, SetDefaultsClearsEverythingAndKeepsTheTextBuffer) {
  TZtIntegrityPolicy policy;
  SetAll(policy);
  const char16_t* buffer = policy.checkDigitalSignExts.buffer();
  policy.SetDefaults();
  ExpectZeroAndEmpty(policy, 0, 0);
  // The same address means that the text was cut to length 0 in place. The buffer was not freed,
  // which is why buffer[0] can still be read.
  EXPECT_EQ(policy.checkDigitalSignExts.buffer(), buffer);
  EXPECT_EQ(buffer[0], 0);
}

TEST(IntegrityPolicy, AssignmentCopiesAllButTheDeltaSwitch) {
  TZtIntegrityPolicy source;
  SetAll(source);
  TZtIntegrityPolicy target;
  // The target's bIsDelta stays 0 although the source has 1, whereas the stream further down
  // delivers the 1.
  target = source;
  EXPECT_EQ(target.bIsDelta, 0);
  EXPECT_TRUE(SameValues(target, source));
  EXPECT_NE(target.checkDigitalSignExts.buffer(), source.checkDigitalSignExts.buffer());

  TZtIntegrityPolicy& alias = target;
  target = alias;
  EXPECT_TRUE(SameValues(target, source));

  // Round trip: every member, bIsDelta included, travels.
  TZtIntegrityPolicy received;
  ASSERT_EQ(test::Read(test::Write(&source, "TZtIntegrityPolicy"), &received, "TZtIntegrityPolicy"),
            Status(kStatusOk));
  EXPECT_TRUE(SameValues(received, source));
  EXPECT_EQ(received.bIsDelta, 1);
}

// A schedule with room for two entries.
#pragma pack(push, 1)
struct TwoItemSchedule {
  WireBool used = 0;
  uint32_t count = 0;
  ZtScheduleItem items[2];
};
#pragma pack(pop)

TEST(Schedule, AStreamOfTwoEntriesFillsTheFirstTwoAndTheCountIsKeptAsSent) {
  // 51 is one more than the fifty slots, and 0xFFFFFFFF is far beyond. Neither is cut down, so
  // code that walks `items` by `count` has to apply its own limit.
  for (uint32_t count : {2u, 51u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(count);
    TwoItemSchedule sent;
    sent.used = 1;
    sent.count = count;
    sent.items[0] = Item(23, 59);
    sent.items[0].Sunday = 1;
    sent.items[1] = Item(0, 1);
    sent.items[1].Monday = sent.items[1].Saturday = 1;
    const Bytes wire = test::WriteLookAlike<TwoItemSchedule, ZtScheduleItem>(
        sent, "ZtSchedule", [](RecordBuilder<TwoItemSchedule>& b) {
          b.Member(&TwoItemSchedule::used, "used", "bool");
          b.Member(&TwoItemSchedule::count, "count", "DWORD");
          b.Member(&TwoItemSchedule::items, "items", "ZtScheduleItem");
        });
    ZtSchedule received;
    // With each byte at 0x5A beforehand, zeros in slots 2 to 49 can only come from the read: 50 -
    // 2 = 48 entries.
    std::memset(static_cast<void*>(&received), 0x5A, sizeof(received));
    ASSERT_EQ(test::Read(wire, &received, "ZtSchedule"), Status(kStatusOk));
    EXPECT_EQ(received.used, 1);
    EXPECT_EQ(+received.count, count);  // a copy: the member lies unaligned
    EXPECT_EQ(std::memcmp(received.items, sent.items, sizeof(sent.items)), 0);
    EXPECT_TRUE(test::IsZero(&received.items[2], 48 * sizeof(ZtScheduleItem)));
  }
}

TEST(Schedule, AnEntryRoundTripsUnchanged) {
  ZtScheduleItem item = Item(23, 59);
  item.Sunday = 1;
  ZtScheduleItem received = Item(1, 1);
  // Monday is set only in the receiver, so the byte comparison fails if the read leaves old
  // switches standing.
  received.Monday = 1;
  ASSERT_EQ(test::Read(test::Write(&item, "ZtScheduleItem"), &received, "ZtScheduleItem"),
            Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&received, &item, sizeof(item)), 0);
}

}  // namespace
}  // namespace zt
