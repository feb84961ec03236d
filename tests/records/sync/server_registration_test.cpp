/*
 * Checks what sync records hold after a reset, a partial read, an assignment and their
 * destruction. The tests give members values other than their defaults, pass the record through
 * one of these steps, then look at the members, the written bytes or the raw memory. The tests on
 * the access key and the password go down to the bytes, because an empty string or a destroyed
 * record does not show whether its old content was overwritten.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string_view>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/secret_checks.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/sync/server_registration.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::Entry;
using test::Member;
using test::operator+;
using test::Read;
using test::Reset;
using test::Stream;
using test::U32;
using test::Words;
using test::Write;

// The view points into the text of s, so use it before s changes or goes away. Comparing two views
// compares characters, where comparing two pointers would compare addresses.
std::u16string_view Text(const ZTUString& s) { return s.c_str(); }

TEST(TimeStampItem, MissingIdIsAllOnes) {
  TZtSSVTimeStampItem item;
  item.tsId = ZtSyncItems{3};
  item.timeStamp.priority = 9;
  ASSERT_EQ(Reset(item), Status(kStatusOk));
  EXPECT_EQ(item.tsId, ZtSyncItems{0xFFFFFFFF});
  EXPECT_EQ(item.timeStamp.priority, 0u);

  // Each element of a list keeps its own id; the one without gets 0xFFFFFFFF,
  // not 0.
  const uint32_t hash = NameHash("TZtSSVTimeStampItem");
  // An element with a timeStamp but no tsId: the one in the middle of the list below that has to
  // fall back to the default id.
  const Bytes stamp =
      Entry(MemberKey("timeStamp", "TZtSSVTimeStamp"), Member("priority", "DWORD", U32(4)));
  TZtSSVTimeStampsList list;
  // In the list header the second word is the element count, 3, and the third is the name hash of
  // the element type. The elements follow as entries with tag 0.
  ASSERT_EQ(Read(Stream<TZtSSVTimeStampsList>(Member(
                     "list", "ZtListZtNew<TZtSSVTimeStampItem>",
                     Words({0, 3, hash, 1}) + Entry(0, Member("tsId", "ZtSyncItems", U32(7))) +
                         Entry(0, stamp) + Entry(0, Member("tsId", "ZtSyncItems", U32(0))))),
                 list),
            Status(kStatusOk));
  ASSERT_EQ(list.list.count(), 3u);
  EXPECT_EQ(list.list.GetAt(0)->tsId, ZtSyncItems{7});
  EXPECT_EQ(list.list.GetAt(1)->tsId, ZtSyncItems{0xFFFFFFFF});
  EXPECT_EQ(list.list.GetAt(1)->timeStamp.priority, 4u);
  // An id of 0 that did travel stays 0; it is not taken for a missing one.
  EXPECT_EQ(list.list.GetAt(2)->tsId, ZtSyncItems{0});
}

TEST(RegisterServer, KeyIsCopiedWholeAndResetToZero) {
  TZtRegisterServer source;
  source.action = 2;
  for (size_t i = 0; i < sizeof(source.ssAccessKey.bytes); ++i) {
    // Every third byte is zero, the first included: 00 A1 A2 00 A4 and so on. A copy that treated
    // the key as text would stop at once and fail the comparison of all 64 bytes.
    source.ssAccessKey.bytes[i] = static_cast<uint8_t>(i % 3 == 0 ? 0 : 0xA0 + i);
  }
  ASSERT_EQ(source.compName.Assign(u"srv-host"), Status(kStatusOk));
  ASSERT_EQ(source.ssName.Assign(u"SS"), Status(kStatusOk));
  source.bFromZtInst = 1;

  TZtRegisterServer target;
  target = source;
  EXPECT_EQ(std::memcmp(&target.ssAccessKey, &source.ssAccessKey, 64), 0);
  EXPECT_EQ(Text(target.compName), u"srv-host");
  EXPECT_EQ(target.bFromZtInst, 1);
  // Source and target are now the same object. An assignment that cleared the target before
  // reading the source would lose the strings here.
  const TZtRegisterServer& alias = target;
  target = alias;
  EXPECT_EQ(Text(target.ssName), u"SS");
  EXPECT_EQ(Write(target), Write(source));

  ASSERT_EQ(Reset(target), Status(kStatusOk));
  EXPECT_TRUE(test::IsZero(&target.ssAccessKey, 64));
  EXPECT_TRUE(target.compName.empty());
  EXPECT_TRUE(target.ssName.empty());
  EXPECT_EQ(target.action, 0u);
  EXPECT_EQ(target.bFromZtInst, 0);
}

TEST(RegisterServer, KeyIsWipedWhenTheRecordGoes) {
  // The record is built in a local byte array, so its memory can still be read after the
  // destructor has run. The array needs the record's alignment for the placement new.
  alignas(TZtRegisterServer) unsigned char storage[sizeof(TZtRegisterServer)];
  auto* record = ::new (storage) TZtRegisterServer();
  std::memset(record->ssAccessKey.bytes, 0x6B, 64);
  // Ends the record without releasing its storage. The array holds plain bytes, so no second
  // destructor runs when the test returns.
  record->~TZtRegisterServer();
  EXPECT_TRUE(test::IsZero(storage + offsetof(TZtRegisterServer, ssAccessKey), 64));
}

constexpr char16_t kOldPassword[] = u"old-secret-pass";
constexpr char16_t kNewPassword[] = u"n3w-pass";

TEST(UserPwdPacket, PasswordNeverShowsAndIsWipedWhenReplacedOrReleased) {
  // Declared outside the inner block, so it outlives the records: the two searches at the end run
  // after source and target are destroyed.
  test::HeapProbe heap;
  {
    TZtNetUserPwdPacket source;
    ASSERT_EQ(source.userName.Assign(u"user"), Status(kStatusOk));
    ASSERT_EQ(source.password.Assign(kNewPassword), Status(kStatusOk));
    TZtNetUserPwdPacket target;
    ASSERT_EQ(target.password.Assign(kOldPassword), Status(kStatusOk));
    const TZtNetUserPwdPacket empty;
    EXPECT_TRUE(test::ShowsNoText("TZtNetUserPwdPacket", "password", &empty, &source));
    // The counterpart of the line above: the same check must fail for the user name, which proves
    // that it does notice text in an ordinary string.
    EXPECT_FALSE(test::ShowsNoText("TZtNetUserPwdPacket", "userName", &empty, &source));

    // The target already holds the old password, so this assignment has to replace a secret as
    // well as copy one.
    target = source;
    EXPECT_TRUE(target.password == source.password);
    const TZtNetUserPwdPacket& alias = target;
    target = alias;
    EXPECT_TRUE(target.password == source.password);

    // Reset by type name: the text goes whole, the buffer may stay.
    ASSERT_EQ(Reset(target), Status(kStatusOk));
    EXPECT_TRUE(target.password.empty());
    EXPECT_TRUE(test::BufferAllZero(target.password));
  }
  EXPECT_FALSE(heap.AnyBlockHolds(kOldPassword));
  EXPECT_FALSE(heap.AnyBlockHolds(kNewPassword));
}

TEST(ClientStatusRecords, EmptyAddressListsTravelAsCountZeroAndStatusDefaultsToZero) {
  ZtChangeClientStatus status;
  ASSERT_EQ(status.compName.Assign(u"pc"), Status(kStatusOk));
  status.clientStatus.status = 5;
  ASSERT_EQ(status.clientStatus.usParam.Assign(u"p"), Status(kStatusOk));
  const Bytes written = Write(status);
  // An empty list is still written, as a header of four zero words. The third word, the element
  // type's hash in lists of records, is 0 for this list of strings.
  EXPECT_EQ(test::EntryOf(written, MemberKey("ipList", "ZtListZtNew<ZTUString>")),
            Member("ipList", "ZtListZtNew<ZTUString>", Words({0, 0, 0, 0})));
  // This stream carries compName alone, so the status of 5 and the parameter set above must give
  // way to the defaults and not survive the read.
  ASSERT_EQ(Read(Stream<ZtChangeClientStatus>(Member("compName", "ZTUString", test::Utf16z(u"x"))),
                 status),
            Status(kStatusOk));
  EXPECT_EQ(status.clientStatus.status, 0u);
  EXPECT_TRUE(status.clientStatus.usParam.empty());
  EXPECT_EQ(status.ipList.count(), 0u);
}

}  // namespace
}  // namespace zt
