/*
 * Checks how the records for removable keys and devices copy, read, reset and release what they
 * hold. Key() supplies a key with its character fields filled to the last place, and ExpectCopied
 * says what a copy of that key must look like. Tests for missing entries cut a written record down
 * to one entry with EntryOf, wrap it with Stream and read it into a record that already holds
 * other values. HeapProbe counts live blocks or makes requests fail while records are copied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/control/removable_keys.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::FillChars;
using test::operator+;
using test::Read;
using test::Stream;
using test::WideField;
using test::Write;

TZTRmvKeyListItm Key() {
  TZTRmvKeyListItm key;
  key.active = 1;
  key.accessDeviceByPwd = 1;
  key.signType = 2;
  FillChars(key.name, 32, u'n');  // full: no terminator
  FillChars(key.pwd, 32, u'p');
  key.pwd[5] = 0;  // what follows a terminator is copied too
  FillChars(key.hwid.theCarrierType, 32, u'c');
  key.hwid.theBinaryHwId[31] = 0xB1;
  key.hwid.dwHwIdLen = 32;
  std::memset(key.hwidpwdHash.bytes, 0x77, sizeof(key.hwidpwdHash.bytes));
  key.fUseCryptoProvider = 1;
  key.provType = 24;
  FillChars(key.provName, 128, u'v');
  key.idAlgo = 0x6610;
  key.idHash = 0x800C;
  return key;
}

// A key as its copy must leave it: the carrier type cut to 31 characters and a zero.
void ExpectCopied(const TZTRmvKeyListItm& copy, const TZTRmvKeyListItm& source) {
  // The hardware id is left out of both memory comparisons because its carrier type differs on
  // purpose: 32 characters in the source, 31 and a zero in the copy. The bytes before and after it
  // must match exactly, padding included, so a field added outside hwid is covered without a
  // change here.
  EXPECT_EQ(std::memcmp(&copy, &source, offsetof(TZTRmvKeyListItm, hwid)), 0);
  EXPECT_TRUE(test::CarrierType(copy.hwid) == std::u16string(31, u'c') + u'\0');
  EXPECT_EQ(copy.hwid.theBinaryHwId[31], 0xB1);
  EXPECT_EQ(DWORD{copy.hwid.dwHwIdLen}, 32u);
  constexpr size_t kTail = offsetof(TZTRmvKeyListItm, hwidpwdHash);
  EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&copy) + kTail,
                        reinterpret_cast<const char*>(&source) + kTail, sizeof(copy) - kTail),
            0);
}

TEST(RemovableKey, CopyTakesEveryCharacterAndBoundsTheCarrierType) {
  const TZTRmvKeyListItm source = Key();
  TZTRmvKeyListItm copy;
  copy = source;
  ExpectCopied(copy, source);
  // Self-assignment through a second name for the same object: an assignment that cleared its
  // target first would lose the key here.
  const TZTRmvKeyListItm& same = copy;
  copy = same;
  ExpectCopied(copy, source);

  // Key lists copy each key through the same assignment.
  CTL_OUT_RMV_KEY_LIST_FULL full;
  ASSERT_EQ(test::AddCopy(full.keysList, source), Status(kStatusOk));
  CTL_OUT_RMV_KEY_LIST_FULL copied;
  copied = full;
  ASSERT_EQ(copied.keysList.count(), 1u);
  ExpectCopied(*copied.keysList.GetAt(0), source);

  // A full name travels as one entry of 32 characters.
  Bytes full_name;
  // One UTF-16 unit per step, low byte first: 32 * 2 = 64 bytes, with no terminator after them.
  for (int i = 0; i < 32; ++i) full_name = full_name + Bytes{'n', 0};
  EXPECT_EQ(test::EntryOf(Write(source), MemberKey("name", "WCHAR")),
            test::Member("name", "WCHAR", full_name));
}

TEST(RemovableKey, PasswordIsWipedWhenReleased) {
  // The key is built in storage owned by the test, so its bytes can still be examined once the
  // destructor has run.
  alignas(TZTRmvKeyListItm) unsigned char storage[sizeof(TZTRmvKeyListItm)];
  auto* key = new (storage) TZTRmvKeyListItm(Key());
  key->~TZTRmvKeyListItm();
  const unsigned char* pwd = storage + offsetof(TZTRmvKeyListItm, pwd);
  // 32 characters of two bytes make 64. The range includes the characters behind the zero at index
  // 5, so a wipe that stopped at the terminator would fail.
  EXPECT_TRUE(std::all_of(pwd, pwd + 64, [](unsigned char b) { return b == 0; }));
  // The name survives, which shows that the storage did hold the key and that the zeros above come
  // from a wipe of the password.
  EXPECT_EQ(storage[offsetof(TZTRmvKeyListItm, name)], 'n');
}

TEST(RemovableKey, AbsentKeyItemIsAllZero) {
  CTL_RMV_EDIT_KEY edit;
  edit.keyItem = Key();
  ASSERT_EQ(edit.keyName.Assign(u"old key"), Status(kStatusOk));
  // Just the name entry is kept, so the stream says nothing about keyItem, and the old key in the
  // record must give way to zeros.
  const Bytes name = test::EntryOf(Write(edit), MemberKey("keyName", "ZTUString"));
  ASSERT_EQ(Read(Stream<CTL_RMV_EDIT_KEY>(name), edit), Status(kStatusOk));
  EXPECT_TRUE(test::IsZero(&edit.keyItem, sizeof(edit.keyItem)));
  EXPECT_TRUE(edit.keyName == ZTUString(16, u"old key"));

  CTL_RMV_ADD_KEY add;
  add.keyItem = Key();
  ASSERT_EQ(test::Reset(add), Status(kStatusOk));
  EXPECT_TRUE(test::IsZero(&add, sizeof(add)));
}

// Traces a short and a long entry through a field of four characters. "E:" fills two and the other
// two become zero; "ABCDEFG" keeps "ABCD" and drops the rest, still with kStatusOk.
TEST(RemovableKey, DiskNameEntryFillsAtMostFourCharacters) {
  const struct {
    std::u16string entry;
    std::u16string read;
  } cases[] = {{u"E:", std::u16string(u"E:") + u'\0' + u'\0'}, {u"ABCDEFG", u"ABCD"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.entry.begin(), c.entry.end()));
    const Bytes chars = test::Utf16z(c.entry);
    CTL_RMV_RESET_DISK_MODE mode;
    // The filler makes an untouched character visible: after "E:" the last two must be zero, not
    // '#'.
    FillChars(mode.diskName, 4, u'#');
    ASSERT_EQ(Read(Stream<CTL_RMV_RESET_DISK_MODE>(
                       test::Member("diskName", "WCHAR", Bytes(chars.begin(), chars.end() - 2))),
                   mode),
              Status(kStatusOk));
    EXPECT_TRUE(WideField(mode.diskName) == c.read);
  }
}

TEST(DeviceAuthentication, PasswordLeavesNothingBehindWhenReplaced) {
  CTL_RMV_KEY_DEVICE_AUTHENTICATE source;
  source.serialNumber.serialHigh = 3;
  ASSERT_EQ(source.password.Assign(u"pin"), Status(kStatusOk));
  CTL_RMV_KEY_DEVICE_AUTHENTICATE target;
  // 22 characters are replaced by 3, so a reused buffer could still hold the old text from index 3
  // on.
  ASSERT_EQ(target.password.Assign(u"a-much-longer-password"), Status(kStatusOk));
  ASSERT_EQ(target.CopyFrom(source), Status(kStatusOk));
  EXPECT_EQ(target.serialNumber.serialHigh, 3u);
  EXPECT_TRUE(target.password == source.password);
  const char16_t* p = target.password.c_str();
  // The capacity is in bytes and the index in characters, hence the division by two.
  for (uint32_t i = target.password.size(); i < target.password.capacity() / 2u; ++i) {
    EXPECT_EQ(p[i], 0) << i;
  }

  test::HeapProbe heap;
  CTL_RMV_KEY_DEVICE_AUTHENTICATE failed;
  // With no heap left the password cannot be copied, yet the serial number, which needs none, must
  // still arrive.
  heap.FailAll();
  EXPECT_EQ(failed.CopyFrom(source), Status(kStatusNoMemory));
  EXPECT_TRUE(failed.password.empty());
  EXPECT_EQ(failed.serialNumber.serialHigh, 3u);
}

TEST(RemovableDevices, EmptyingTheListFreesEveryDescriptionAndBothPaths) {
  // The probe stands outside the inner block so that it outlives the records and can count their
  // blocks after they are gone.
  test::HeapProbe heap;
  {
    TZtRemDeviceDescr device;
    ASSERT_EQ(device.theDescrId.path.Assign(u"\\Device\\Usb1"), Status(kStatusOk));
    ASSERT_EQ(device.theDescrId.pathNew.Assign(u"F:\\"), Status(kStatusOk));
    ASSERT_EQ(device.descr.Assign(u"Stick"), Status(kStatusOk));
    CTL_OUT_REM_DEVICES_DESCR reply;
    const size_t before = heap.live_blocks();
    ASSERT_EQ(test::AddCopy(reply.remDevDescrList, device), Status(kStatusOk));
    ASSERT_EQ(test::AddCopy(reply.remDevDescrList, device), Status(kStatusOk));
    // Two elements with three strings apiece give 1 + 2 * 4 = 9 new blocks. A string added to the
    // element changes the factor.
    EXPECT_EQ(heap.live_blocks(), before + 1 + 2 * 4);  // the slots, then element and strings
    EXPECT_TRUE(reply.remDevDescrList.GetAt(1)->descr == device.descr);
    EXPECT_NE(reply.remDevDescrList.GetAt(1)->descr.c_str(), device.descr.c_str());
    reply.remDevDescrList.DeleteAll();
    // Emptying the list gives back 8 of the 9 blocks; the slot block stays until the list itself
    // is destroyed.
    EXPECT_EQ(heap.live_blocks(), before + 1);
  }
  EXPECT_EQ(heap.live_blocks(), 0u);
}

}  // namespace
}  // namespace zt
