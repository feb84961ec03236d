/*
 * Checks how account, logon and pin code messages default, copy and travel between memory and
 * their written form. Several tests first fill a record with other values, then reset it or read a
 * stream lacking those members over it, so that a value wrongly kept would show. Others compare
 * written bytes with a stream built by hand, where a member's key comes from its name and the text
 * of its type. FullItem and ExpectSameItem work as a pair for the copy tests, and Pin makes the
 * entries for the pin list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/control/account_messages.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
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
using test::Words;
using test::Write;

// ctlFlag is set to 7 first because a new record already holds 1, so a reset or read that skipped
// it would otherwise pass. The stream carries bIsDelta alone, which is why that member ends as 1
// after the read and as 0 after the reset.
TEST(CreateAccountEx, ControlFlagDefaultsToOne) {
  EXPECT_EQ(CTL_CREATE_ACCOUNT_EX{}.ctlFlag, 1u);
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "reset" : "stream without ctlFlag");
    CTL_CREATE_ACCOUNT_EX create;
    create.ctlFlag = 7;
    ASSERT_EQ(create.DCName.Assign(u"dc1"), Status(kStatusOk));
    ASSERT_EQ(create.accountItem.name.Assign(u"user"), Status(kStatusOk));
    ASSERT_EQ(ResetOrRead(create, reset, Entry(MemberKey("bIsDelta", "bool"), {1})),
              Status(kStatusOk));
    EXPECT_EQ(create.ctlFlag, 1u);
    EXPECT_EQ(create.bIsDelta, reset ? 0 : 1);
    EXPECT_TRUE(create.DCName.empty());
    EXPECT_TRUE(create.accountItem.name.empty());
    EXPECT_EQ(create.accGrpList.count(), 0u);
  }
}

// Equal keys and sizes let the entry of one request be understood as another's. The requests then
// differ only by the type named in the stream's headers.
TEST(AccountRequests, ThreeNamesShareTheAccountIdentityAndTwoTheAccountRecord) {
  const ZtStructRegBase* by_id[] = {FindTypeOf<CTL_GET_ACCOUNT_PARAMS>(),
                                    FindTypeOf<CTL_DELETE_ACCOUNT>(),
                                    FindTypeOf<CTL_GET_USER_LOGON_INFO>()};
  for (const ZtStructRegBase* type : by_id) {
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(type->member_count(), 1);
    EXPECT_EQ(type->members()[0].key(), MemberKey("accountId", "TZtAccountIdentificator"));
    EXPECT_EQ(type->members()[0].size(), 192);
  }
  CTL_SET_ACCOUNT_PARAMS set;
  ASSERT_EQ(set.accountItem.name.Assign(u"admin"), Status(kStatusOk));
  // The members of one read as the other's.
  const Bytes written = Write(set);
  // The first 16 bytes are the two headers. Stream puts those of CTL_CREATE_ACCOUNT before the
  // same entries, and the read takes them as its own.
  CTL_CREATE_ACCOUNT create;
  ASSERT_EQ(Read(Stream<CTL_CREATE_ACCOUNT>(Bytes(written.begin() + 16, written.end())), create),
            Status(kStatusOk));
  EXPECT_EQ(create.accountItem.name, set.accountItem.name);
}

// The constructor sets isFirstLogon to 1, but a read gives a member absent from the stream its
// registered default, 0. The value set by the constructor therefore does not survive a read.
TEST(LogonInfoItem, ConstructedIsAFirstLogonWhileTheRegisteredDefaultIsNot) {
  const TZtLogonInfoItm fresh;
  EXPECT_EQ(fresh.isFirstLogon, 1);
  EXPECT_EQ(fresh.isBlocked, 0);
  // The braces make a temporary, so the macro's reference binds to that and not to the record's
  // member.
  EXPECT_EQ(LONGLONG{fresh.lastAttemptTime.QuadPart}, 0);
  EXPECT_EQ(LONGLONG{fresh.lastLogonTime.QuadPart}, 0);
  EXPECT_EQ(LONGLONG{fresh.curLogonTime.QuadPart}, 0);

  TZtLogonInfoItm read;
  ASSERT_EQ(Read(Stream<TZtLogonInfoItm>(Entry(MemberKey("pwdErrCount", "DWORD"), U32(2))), read),
            Status(kStatusOk));
  EXPECT_EQ(read.isFirstLogon, 0);
  EXPECT_EQ(read.pwdErrCount, 2u);
}

// The two arrays get opposite signs (100 against -100) and the two signatures different fields, so
// that a copy mixing up the cur and last members would show. EXPECT is used because the ASSERT
// macros of gtest cannot leave a function that returns a value.
TZtLogonInfoItm FullItem() {
  TZtLogonInfoItm item;
  EXPECT_EQ(item.name.Assign(u"user"), Status(kStatusOk));
  EXPECT_EQ(item.domain.Assign(u"DOMAIN"), Status(kStatusOk));
  item.blockReason = static_cast<ZtBlockReason>(3);
  item.pwdErrCount = 4;
  item.isBlocked = 1;
  item.isFirstLogon = 0;
  item.lastAttemptTime.QuadPart = 11;
  item.lastLogonTime.QuadPart = 12;
  item.curLogonTime.QuadPart = 13;
  item.curlogonType = 2;
  item.lastlogonType = 10;
  for (int64_t t : {100, 200, 300}) {
    LARGE_INTEGER v{};
    v.QuadPart = t;
    EXPECT_EQ(item.curLogonAttemptTimes.Append(v), Status(kStatusOk));
    v.QuadPart = -t;
    EXPECT_EQ(item.lastLogonAttemptTimes.Append(v), Status(kStatusOk));
  }
  item.curLogonUserSignature.signType = 1;
  item.curLogonUserSignature.sign[31] = 0xAB;
  item.lastLogonUserSignature.signSize = 32;
  item.lastLogonUserSignature.sign[0] = 0xCD;
  return item;
}

// Every member, the arrays and signatures included; the written forms are equal.
void ExpectSameItem(const TZtLogonInfoItm& a, const TZtLogonInfoItm& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.domain, b.domain);
  // The count of 3 is FullItem's, so this helper suits only items that come from it. The times
  // themselves are compared through the written forms below.
  EXPECT_EQ(a.curLogonAttemptTimes.count(), 3);
  EXPECT_EQ(a.lastLogonAttemptTimes.count(), 3);
  EXPECT_EQ(std::memcmp(&a.curLogonUserSignature, &b.curLogonUserSignature, 44), 0);
  EXPECT_EQ(std::memcmp(&a.lastLogonUserSignature, &b.lastLogonUserSignature, 44), 0);
  EXPECT_EQ(Write(a), Write(b));
}

TEST(LogonInfoItem, CopiesAreWhole) {
  const TZtLogonInfoItm source = FullItem();
  TZtLogonInfoItm assigned;
  ASSERT_EQ(assigned.CopyFrom(source), Status(kStatusOk));
  ExpectSameItem(assigned, source);
  // A copy onto itself must not empty the texts and arrays before it has read them.
  EXPECT_EQ(assigned.CopyFrom(assigned), Status(kStatusOk));
  ExpectSameItem(assigned, source);

  // The list copy goes through the item's own copy.
  ZtLogonInfo all;
  ASSERT_EQ(all.list.AppendCopy(&source), Status(kStatusOk));
  ASSERT_EQ(all.list.AppendCopy(&source), Status(kStatusOk));
  const ZtLogonInfo copy = all;
  ASSERT_EQ(copy.list.count(), 2u);
  // Index 1 is the second item, so a list copy that stopped after the first would show here.
  ExpectSameItem(*copy.list.GetAt(1), source);
  EXPECT_EQ(Write(copy), Write(all));
}

// The source is filled before the probe exists, so the first request counted is the copy's own.
// Only that one fails, and the members after the name still arrive. A caller that gets
// kStatusNoMemory therefore holds a partly copied target, not its former content.
TEST(LogonInfoItem, FailedCopyReportsTheFirstFailureAndGoesOn) {
  const TZtLogonInfoItm source = FullItem();
  TZtLogonInfoItm target;
  test::HeapProbe heap;
  heap.FailRequest(1);  // the name
  EXPECT_EQ(target.CopyFrom(source), Status(kStatusNoMemory));
  EXPECT_TRUE(target.name.empty());
  EXPECT_EQ(target.domain, source.domain);
  EXPECT_EQ(target.lastLogonAttemptTimes.count(), 3);
  EXPECT_EQ(target.lastLogonUserSignature.sign[0], 0xCD);
}

TEST(UnblockUser, MissingPayloadIsEmpty) {
  CTL_UNBLOCK_USER unblock;
  unblock.unblockUser.action = 5;
  unblock.unblockUser.blockReason = static_cast<ZtBlockReason>(2);
  ASSERT_EQ(unblock.unblockUser.name.Assign(u"user"), Status(kStatusOk));
  // The stream has its headers but no entry, so the nested record as a whole falls back to its
  // defaults.
  ASSERT_EQ(Read(Stream<CTL_UNBLOCK_USER>({}), unblock), Status(kStatusOk));
  EXPECT_EQ(unblock.unblockUser.action, 0u);
  EXPECT_EQ(static_cast<uint32_t>(unblock.unblockUser.blockReason), 0u);
  EXPECT_TRUE(unblock.unblockUser.name.empty());
  EXPECT_TRUE(unblock.unblockUser.domain.empty());
}

// The values wrap at 256: with seed 1, byte 254 is 255 and byte 255 is 0. Pins of different seeds
// differ at every position, so entries swapped or repeated in the list are noticed.
ZTPinCode Pin(uint8_t seed) {
  ZTPinCode pin;
  for (size_t i = 0; i < sizeof(pin.bytes); ++i) pin.bytes[i] = static_cast<uint8_t>(seed + i);
  return pin;
}

TEST(PinCodes, ListTravelsUntypedAsRawEntries) {
  CTL_OUT_PINCODES_LIST list;
  Bytes raw;
  for (uint8_t seed : {1, 2, 3}) {
    const ZTPinCode pin = Pin(seed);
    ASSERT_EQ(list.pinCodes.AppendCopy(&pin), Status(kStatusOk));
    raw.insert(raw.end(), pin.bytes, pin.bytes + sizeof(pin.bytes));
  }
  const Bytes written = Write(list);
  // Four words come first, the count second and zeros in the last two places for untyped elements.
  // Then follow 3 * 454 = 1362 bytes with no header between the pins, so a reader can split them
  // only by the element size.
  const Bytes value = Words({list.pinCodes.tag(), 3, 0, 0}) + raw;
  EXPECT_EQ(written, Stream<CTL_OUT_PINCODES_LIST>(
                         Entry(MemberKey("pinCodes", "ZtListZtNew<ZTPinCode>"), value)));

  CTL_OUT_PINCODES_LIST back;
  ASSERT_EQ(Read(written, back), Status(kStatusOk));
  ASSERT_EQ(back.pinCodes.count(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(std::memcmp(back.pinCodes.GetAt(i)->bytes, raw.data() + 454 * i, 454), 0) << i;
  }

  // A header that claims typed elements, or data that ends before the third entry: malformed.
  const uint32_t key = MemberKey("pinCodes", "ZtListZtNew<ZTPinCode>");
  // The first stream differs from a good one in the two type words, the second in its length: 1361
  // bytes where three pins need 1362.
  const Bytes typed = Words({0, 3, NameHash("ZTPinCode"), 1}) + raw;
  const Bytes shorter = Words({0, 3, 0, 0}) + Bytes(raw.begin(), raw.end() - 1);
  for (const Bytes* bad : {&typed, &shorter}) {
    CTL_OUT_PINCODES_LIST target;
    EXPECT_EQ(Read(Stream<CTL_OUT_PINCODES_LIST>(Entry(key, *bad)), target),
              Status(kStatusBadData));
  }
}

TEST(PinCodes, PinIsOneTwentyEightByteEntryAndIsWipedWhenReleased) {
  // The record is built in a buffer of the test's own, so that its bytes can still be looked at
  // once the destructor has run.
  alignas(TZtSetPincode) unsigned char storage[sizeof(TZtSetPincode)];
  auto* set = new (storage) TZtSetPincode;
  std::memcpy(set->pinPwd, "1234", 4);  // the rest of the field stays zero
  std::memcpy(set->oldPinPwd, "98765432109876543210", 20);
  CTL_SET_PINCODE message;
  message.pin = *set;
  const Bytes written = Write(message);
  // The pin travels as the member's struct record; its pinPwd entry is 8 + 20 bytes.
  const Bytes pin_record = test::EntryOf(written, MemberKey("pin", "TZtSetPincode"));
  ASSERT_FALSE(pin_record.empty());
  // The eight zeros take the place of the outer header and the pin entry's own length and key that
  // of the second, so the nested entries start at offset 16, as in a whole stream.
  Bytes as_top_level = Bytes(8, 0) + pin_record;  // lets EntryOf walk the nested members
  const Bytes pwd = test::EntryOf(as_top_level, MemberKey("pinPwd", "char"));
  ASSERT_EQ(pwd.size(), 28u);
  EXPECT_EQ(Load32LE(pwd.data()), 28u);
  EXPECT_TRUE(std::memcmp(pwd.data() + 8, set->pinPwd, 20) == 0);

  set->~TZtSetPincode();
  // The 40 bytes from pinPwd on are its 20 and the 20 that follow. They are read through the
  // buffer, since the object no longer exists.
  const unsigned char* pins = storage + offsetof(TZtSetPincode, pinPwd);
  EXPECT_TRUE(std::all_of(pins, pins + 40, [](unsigned char b) { return b == 0; }));
}

}  // namespace
}  // namespace zt
