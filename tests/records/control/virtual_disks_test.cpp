/*
 * Checks how virtual disk records copy, default, travel and erase their credentials. Credentials()
 * fills a block with awkward values, namely a password with a zero inside it and an unterminated
 * carrier type, and the copy, wipe and read tests start from it. The mount tests cover a request
 * that holds its password as a string and has a switch whose default is 1. Where a check is about
 * erasing, the raw memory or the spare part of the buffer is examined and not just the text.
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
#include "zt/records/control/virtual_disks.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;

namespace {

using test::Bytes;
using test::FillChars;
using test::operator+;
using test::Read;
using test::ResetOrRead;
using test::Stream;
using test::U32;
using test::WideField;
using test::Write;

ZtVirtualDiskPwdHwID Credentials() {
  ZtVirtualDiskPwdHwID block;
  FillChars(block.pwd, 32, u'p');  // full: no terminator
  block.pwd[2] = 0;                // what follows a terminator is copied too
  FillChars(block.hwid.theCarrierType, 32, u'c');
  block.hwid.dwHwIdLen = 7;
  std::memset(block.pwdHash.bytes, 0x11, 32);
  std::memset(block.hwidpwdHash.bytes, 0x22, 32);
  return block;
}

TEST(VirtualDiskCredentials, CopyTakesThePasswordWholeAndBoundsTheCarrierType) {
  const ZtVirtualDiskPwdHwID source = Credentials();
  ZtVirtualDiskPwdHwID copy;
  copy = source;
  EXPECT_EQ(std::memcmp(copy.pwd, source.pwd, sizeof(copy.pwd)), 0);
  // The carrier type is bounded where the password is not: the source has 32 characters and no
  // terminator, and the copy keeps 31 and ends in zero.
  EXPECT_TRUE(test::CarrierType(copy.hwid) == std::u16string(31, u'c') + u'\0');
  EXPECT_EQ(DWORD{copy.hwid.dwHwIdLen}, 7u);
  EXPECT_EQ(copy.pwdHash.bytes[31], 0x11);
  EXPECT_EQ(copy.hwidpwdHash.bytes[0], 0x22);
  const ZtVirtualDiskPwdHwID& same = copy;
  // Assigns the block to itself through a second name; a copy that cleared its target first would
  // lose the password here.
  copy = same;
  EXPECT_EQ(std::memcmp(copy.pwd, source.pwd, sizeof(copy.pwd)), 0);

  // A short password entry leaves the remaining characters zero.
  ZtVirtualDiskPwdHwID target = Credentials();
  // Dropping the last two bytes below removes the terminator, so the entry holds six characters
  // and the read itself has to zero the other 26.
  const Bytes pw = test::Utf16z(u"secret");
  ASSERT_EQ(Read(Stream<ZtVirtualDiskPwdHwID>(
                     test::Member("pwd", "WCHAR", Bytes(pw.begin(), pw.end() - 2))),
                 target),
            Status(kStatusOk));
  EXPECT_TRUE(WideField(target.pwd) == u"secret" + std::u16string(26, u'\0'));
}

TEST(VirtualDiskCredentials, PasswordIsWipedWhenReleased) {
  // The object is built in an array that outlives it, so the bytes can be looked at after the
  // destructor has run.
  alignas(ZtVirtualDiskHeader) unsigned char storage[sizeof(ZtVirtualDiskHeader)];
  auto* header = new (storage) ZtVirtualDiskHeader;
  header->hash = Credentials();
  header->~ZtVirtualDiskHeader();
  // The 64 bytes are the 32 password characters. This and the offset below rely on hash being the
  // first member of the header, pwd the first of hash, and hwidpwdHash directly following pwdHash.
  EXPECT_TRUE(std::all_of(storage, storage + 64, [](unsigned char b) { return b == 0; }));
  // Both hashes go as well.
  const unsigned char* hashes = storage + offsetof(ZtVirtualDiskPwdHwID, pwdHash);
  EXPECT_TRUE(std::all_of(hashes, hashes + 2 * sizeof(TInternalHash),
                          [](unsigned char b) { return b == 0; }));
}

TEST(VirtualDiskHeader, AbsentBlocksAreAllZero) {
  ZtVirtualDiskHeader written;
  written.hash = Credentials();
  std::memset(written.random.randomArray, 0x33, 32);
  written.random.version = 2;
  written.random.diskGuid.Data1 = 0xDEADBEEF;
  const Bytes stream = Write(written);
  const Bytes hash = test::EntryOf(stream, MemberKey("hash", "ZtVirtualDiskPwdHwID"));
  const Bytes random = test::EntryOf(stream, MemberKey("random", "ZtVirtualDiskRandom"));

  // Starts with both blocks filled, so zeros after the read come from the read itself.
  ZtVirtualDiskHeader target = written;
  ASSERT_EQ(Read(Stream<ZtVirtualDiskHeader>(random), target), Status(kStatusOk));
  EXPECT_TRUE(test::IsZero(&target.hash, sizeof(target.hash)));
  EXPECT_EQ(Load32LE(reinterpret_cast<const uint8_t*>(&target.random.diskGuid)), 0xDEADBEEFu);

  target = written;
  ASSERT_EQ(Read(Stream<ZtVirtualDiskHeader>(hash), target), Status(kStatusOk));
  EXPECT_TRUE(test::IsZero(&target.random, sizeof(target.random)));
  EXPECT_EQ(std::memcmp(target.hash.pwd, written.hash.pwd, 64), 0);
}

TEST(MountDisk, MountsAfterCreatingUnlessTheStreamSaysOtherwise) {
  const uint32_t key = MemberKey("mountdiskaftercreate", "bool");
  struct Case {
    const char* what;
    bool reset;
    Bytes entries;
    uint8_t mount;
  };
  const Case cases[] = {
      {"reset by name", true, {}, 1},
      {"stream without the switch", false, {}, 1},
      {"stream with 0", false, test::Entry(key, Bytes{0}), 0},
      {"stream with 2", false, test::Entry(key, Bytes{2}), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTL_MOUNT_DISK mount;
    // Opposite to the default, so a result of 1 comes from the reset or the read. A 2 in the
    // stream stays 2: the byte is stored as it is and not reduced to 0 or 1.
    mount.mountdiskaftercreate = 0;
    mount.disksize = 1ull << 40;
    ASSERT_EQ(mount.pwd.Assign(u"pw"), Status(kStatusOk));
    ASSERT_EQ(ResetOrRead(mount, c.reset, c.entries), Status(kStatusOk));
    EXPECT_EQ(mount.mountdiskaftercreate, c.mount);
    EXPECT_EQ(mount.disksize, 0u);
    EXPECT_TRUE(mount.pwd.empty());
  }
  EXPECT_EQ(CTL_MOUNT_DISK{}.mountdiskaftercreate, 1);
}

TEST(MountDisk, ProviderIdentifiersAreKeyedByTheirAlgIdSpelling) {
  EXPECT_NE(MemberKey("cryptoprovideralgo", "ALG_ID"), MemberKey("cryptoprovideralgo", "DWORD"));
  // An entry keyed with the DWORD spelling is not this member's: it is skipped.
  CTL_MOUNT_DISK mount;
  ASSERT_EQ(Read(Stream<CTL_MOUNT_DISK>(test::Member("cryptoprovideralgo", "DWORD", U32(0x6610)) +
                                        test::Member("cryptoproviderhash", "ALG_ID", U32(0x800C))),
                 mount),
            Status(kStatusOk));
  EXPECT_EQ(mount.cryptoprovideralgo, 0u);
  EXPECT_EQ(mount.cryptoproviderhash, 0x800Cu);
}

TEST(MountDisk, CopyReplacesThePasswordAndReportsFailures) {
  CTL_MOUNT_DISK source;
  ASSERT_EQ(source.filepath.Assign(u"D:\\vd\\disk.img"), Status(kStatusOk));
  ASSERT_EQ(source.pwd.Assign(u"pw"), Status(kStatusOk));
  FillChars(source.hwid.theCarrierType, 32, u'c');
  source.cryptoprovideralgo = 0x6610;
  source.mountdiskaftercreate = 0;

  CTL_MOUNT_DISK target;
  ASSERT_EQ(target.pwd.Assign(u"a-much-longer-password"), Status(kStatusOk));
  ASSERT_EQ(target.CopyFrom(source), Status(kStatusOk));
  EXPECT_TRUE(target.pwd == source.pwd);
  const char16_t* p = target.pwd.c_str();
  // capacity() counts bytes, hence the division by two. From index 2, the end of "pw", to the end
  // of the buffer nothing of the longer password may be left.
  for (uint32_t i = target.pwd.size(); i < target.pwd.capacity() / 2u; ++i) EXPECT_EQ(p[i], 0);
  EXPECT_TRUE(test::CarrierType(target.hwid) == std::u16string(31, u'c') + u'\0');
  EXPECT_TRUE(Write(target) == Write(CTL_MOUNT_DISK(source)));  // not printed: holds the password

  test::HeapProbe heap;
  CTL_MOUNT_DISK failed;
  heap.FailAll();
  // Running out of memory does not keep the numbers from being copied, so a failed target is a
  // mix: empty strings, but the algorithm and the mount switch of the source.
  EXPECT_EQ(failed.CopyFrom(source), Status(kStatusNoMemory));
  EXPECT_TRUE(failed.pwd.empty());
  EXPECT_TRUE(failed.filepath.empty());
  EXPECT_EQ(failed.cryptoprovideralgo, 0x6610u);
  EXPECT_EQ(failed.mountdiskaftercreate, 0);
}

TEST(MountDisk, PasswordHasNoTextForm) {
  CTL_MOUNT_DISK mount;
  ASSERT_EQ(mount.pwd.Assign(u"hunter2"), Status(kStatusOk));
  const CTL_MOUNT_DISK empty;
  for (const ZtMemberInfo& m : FindTypeOf<CTL_MOUNT_DISK>()->members()) {
    if (std::strcmp(m.name(), "pwd") != 0) continue;
    ZTUString text;
    // The two records differ in pwd, so the empty text shows that the value is withheld, not that
    // nothing changed.
    EXPECT_EQ(m.DiffMember(&text, &empty, &mount, nullptr), Status(kStatusOk));
    EXPECT_TRUE(text.empty());
  }
}

}  // namespace
}  // namespace zt
