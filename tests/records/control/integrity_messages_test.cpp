/*
 * Checks the integrity messages: a signature table read from a shorter entry, the handling of a
 * PIN, a four-byte BOOL and two requests with equal bodies. Most tests write a record, take one
 * entry out of it by key and compare that with an entry built by hand. The PIN test also looks at
 * the object's memory after its destructor has run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/control/integrity_messages.h"
#include "zt/zt.h"

namespace zt {

using internal::Load32LE;
using internal::MemberKey;

namespace {

using test::Bytes;
using test::Read;
using test::Stream;
using test::Write;

TEST(EnvironmentSignatures, EntryWithFewerSignaturesLeavesTheRestZero) {
  TZtSwHwIntegrSigns written;
  for (uint32_t i = 0; i < TZtSwHwIntegrSigns::kItems; ++i) {
    // Type and sign bytes differ for each element, so one stored at the wrong index would be
    // noticed.
    written.integrity[i].signType = i + 1;
    written.integrity[i].signSize = 32;
    std::memset(written.integrity[i].sign, static_cast<int>(0xA0 + i), 32);
  }
  const uint32_t key = MemberKey("integrity", "TZtSignature");
  const Bytes entry = test::EntryOf(Write(written), key);
  ASSERT_FALSE(entry.empty());
  // Skips the 8 bytes ahead of the entry's data and the first word of the first element.
  EXPECT_EQ(Load32LE(entry.data() + 8 + 4), key);  // each element is tagged with the member key

  TZtSwHwIntegrSigns target;
  std::memset(static_cast<void*>(&target), 0x5C, sizeof(target));
  ASSERT_EQ(Read(Stream<TZtSwHwIntegrSigns>(test::FirstElements(entry, 5)), target),
            Status(kStatusOk));
  EXPECT_EQ(std::memcmp(target.integrity, written.integrity, 5 * sizeof(TZtSignature)), 0);
  // The 14 elements after the five supplied must be zero and not the 0x5C written above.
  EXPECT_TRUE(test::IsZero(&target.integrity[5], 14 * sizeof(TZtSignature)));

  std::memset(static_cast<void*>(&target), 0x5C, sizeof(target));
  ASSERT_EQ(Read(Stream<TZtSwHwIntegrSigns>({}), target), Status(kStatusOk));
  EXPECT_TRUE(test::IsZero(&target, sizeof(target)));
}

TEST(TrustLoader, PinTravelsAsTwentyBytesAndIsWipedWhenReleased) {
  CTLS_ENABLE_TRUST_LOADER request;
  request.Flag = 1;
  std::memcpy(request.adminPinPwd, "1234", 4);
  Bytes pin = {'1', '2', '3', '4'};
  // Pads the expected PIN with zeros, since the whole array of 20 bytes travels whatever the
  // length of the PIN.
  pin.resize(20);
  // Compared without printing: a failure message never shows the PIN.
  EXPECT_TRUE(test::EntryOf(Write(request), MemberKey("adminPinPwd", "char")) ==
              test::Member("adminPinPwd", "char", pin));

  // Starts as a copy that holds the PIN, so the zeros after reading an empty stream show that Read
  // cleared it.
  CTLS_ENABLE_TRUST_LOADER target = request;
  ASSERT_EQ(Read(Stream<CTLS_ENABLE_TRUST_LOADER>({}), target), Status(kStatusOk));
  EXPECT_TRUE(test::IsZero(target.adminPinPwd, sizeof(target.adminPinPwd)));

  // The object is built in storage owned by the test, which stays in place after the destructor
  // call and can be examined.
  alignas(CTLS_ENABLE_TRUST_LOADER) unsigned char storage[sizeof(CTLS_ENABLE_TRUST_LOADER)];
  auto* held = new (storage) CTLS_ENABLE_TRUST_LOADER(request);
  held->~CTLS_ENABLE_TRUST_LOADER();
  // The PIN array lies at offset 8. The byte at offset 0 belongs to Flag and is still 1, so the
  // destructor clears the PIN and not the whole object.
  EXPECT_TRUE(test::IsZero(storage + 8, 20));
  EXPECT_EQ(storage[0], 1);
}

TEST(SignatureRequests, BoolOfFourBytesKeepsItsValue) {
  CTLS_CALC_SWHW_SIGNATURE request;
  // With 2 instead of 1, a conversion to a plain bool on the way would turn the value into 1 and
  // be noticed.
  request.bTestConnectWMIServer = 2;
  EXPECT_EQ(test::EntryOf(Write(request), MemberKey("bTestConnectWMIServer", "BOOL")),
            test::Member("bTestConnectWMIServer", "BOOL", test::U32(2)));
  CTLS_CALC_SWHW_SIGNATURE back;
  ASSERT_EQ(Read(Write(request), back), Status(kStatusOk));
  EXPECT_EQ(back.bTestConnectWMIServer, 2);
}

TEST(SignatureRequests, CheckAllMessagesDifferOnlyInTheirTypeHash) {
  CTL_CHECKALL_SWHW_SIGNATURE environment;
  environment.checkFrom = 3;
  CTL_CHECKALL_REGISTRY_KEYS_SIGNATURE registry;
  registry.checkFrom = 3;
  const Bytes a = Write(environment);
  const Bytes b = Write(registry);
  // Leaves out the first 8 bytes, where the type hashes differ; equal checkFrom values must give
  // equal bytes after that.
  EXPECT_TRUE(Bytes(a.begin() + 8, a.end()) == Bytes(b.begin() + 8, b.end()));
  EXPECT_NE(Load32LE(a.data()), Load32LE(b.data()));
}

}  // namespace
}  // namespace zt
