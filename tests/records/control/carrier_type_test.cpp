// The carrier type of an embedded hardware identifier stays terminated through the copies,
// reads and resets of the records that hold one, whatever the target held before.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/bytes.h"
#include "support/record_io.h"
#include "support/value_probes.h"
#include "zt/records/control/logon.h"
#include "zt/records/control/removable_keys.h"
#include "zt/records/control/virtual_disks.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::CarrierType;
using test::FillChars;
using test::ResetOrRead;

// A carrier type of 32 characters: no terminator of its own.
const std::u16string kFull(32, u'c');

// Every character of the carrier type, the 32nd included, set to `c`.
void Dirty(TZtHwId& id, char16_t c = u'x') {
  FillChars(reinterpret_cast<char*>(&id) + offsetof(TZtHwId, theCarrierType),
            TZtHwId::kCarrierChars, c);
}

void SetCarrier(TZtHwId& id, const std::u16string& text) {
  char16_t chars[TZtHwId::kCarrierChars] = {};
  text.copy(chars, TZtHwId::kCarrierChars);
  std::memcpy(reinterpret_cast<char*>(&id) + offsetof(TZtHwId, theCarrierType), chars,
              sizeof chars);
}

// What a terminated copy of `text` holds: at most 31 characters, zeros up to the end.
std::u16string Terminated(const std::u16string& text) {
  std::u16string out = text.substr(0, TZtHwId::kCarrierChars - 1);
  out.resize(TZtHwId::kCarrierChars, u'\0');
  return out;
}

// Assigns a record holding `text` as its carrier type to one whose carrier type is 32
// characters of 'x', and gives the target's carrier type.
template <class R, class Id>
std::u16string CarrierAfterAssignment(Id id, const std::u16string& text) {
  R source;
  SetCarrier(id(source), text);
  R target;
  Dirty(id(target));
  target = source;
  return CarrierType(id(target));
}

TEST(CarrierType, CopiesOfTheRecordsThatEmbedAnIdentifierAlwaysTerminateIt) {
  for (const std::u16string& text : {kFull, std::u16string(u"USB")}) {
    SCOPED_TRACE(std::string(text.begin(), text.end()));
    const std::u16string expected = Terminated(text);
    EXPECT_TRUE(CarrierAfterAssignment<TZtRegisterUser>(
                    [](TZtRegisterUser& r) -> TZtHwId& { return r.hwID.hwid; }, text) == expected);
    EXPECT_TRUE(CarrierAfterAssignment<TZtUserAuthInfo>(
                    [](TZtUserAuthInfo& r) -> TZtHwId& { return r.hwID.hwid; }, text) == expected);
    EXPECT_TRUE(CarrierAfterAssignment<ZtVirtualDiskPwdHwID>(
                    [](ZtVirtualDiskPwdHwID& r) -> TZtHwId& { return r.hwid; }, text) == expected);
    EXPECT_TRUE(CarrierAfterAssignment<ZtVirtualDiskHeader>(
                    [](ZtVirtualDiskHeader& r) -> TZtHwId& { return r.hash.hwid; }, text) ==
                expected);
    EXPECT_TRUE(CarrierAfterAssignment<TZTRmvKeyListItm>(
                    [](TZTRmvKeyListItm& r) -> TZtHwId& { return r.hwid; }, text) == expected);
  }

  // The copy that reports its status terminates as well.
  TZtRegisterUser source;
  SetCarrier(source.hwID.hwid, kFull);
  TZtRegisterUser target;
  Dirty(target.hwID.hwid);
  ASSERT_EQ(target.CopyFrom(source), Status(kStatusOk));
  EXPECT_TRUE(CarrierType(target.hwID.hwid) == Terminated(kFull));

  // The identifier's own copy still never writes the 32nd character.
  TZtHwId plain;
  Dirty(plain);
  TZtHwId full;
  SetCarrier(full, kFull);
  plain = full;
  EXPECT_TRUE(CarrierType(plain) == std::u16string(31, u'c') + u'x');
}

// Reads a record that carries no member, or resets it, over a target whose
// `block` is all 0x5A (a carrier type of 32 characters among it): the block is all zero after.
template <class R, class Block>
void CheckDefaultsClear(Block block) {
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "read without the member");
    R record;
    auto& b = block(record);
    std::memset(static_cast<void*>(&b), 0x5A, sizeof b);
    ASSERT_EQ(ResetOrRead(record, reset), Status(kStatusOk));
    EXPECT_TRUE(test::IsZero(&b, sizeof b));
  }
}

TEST(CarrierType, AnAbsentCredentialBlockIdentifierOrKeyLeavesEveryByteZero) {
  {
    SCOPED_TRACE("credential block of a disk header");
    CheckDefaultsClear<ZtVirtualDiskHeader>(
        [](ZtVirtualDiskHeader& r) -> ZtVirtualDiskPwdHwID& { return r.hash; });
  }
  {
    SCOPED_TRACE("identifier of a credential block");
    CheckDefaultsClear<ZtVirtualDiskPwdHwID>(
        [](ZtVirtualDiskPwdHwID& r) -> TZtHwId& { return r.hwid; });
  }
  {
    SCOPED_TRACE("identifier of a mount request");
    CheckDefaultsClear<CTL_MOUNT_DISK>([](CTL_MOUNT_DISK& r) -> TZtHwId& { return r.hwid; });
  }
  {
    SCOPED_TRACE("key item of an add-key request");
    CheckDefaultsClear<CTL_RMV_ADD_KEY>(
        [](CTL_RMV_ADD_KEY& r) -> TZTRmvKeyListItm& { return r.keyItem; });
  }
}

}  // namespace
}  // namespace zt
