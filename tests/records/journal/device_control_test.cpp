/*
 * Checks how the device rule records are named, defaulted, written and read back. Records are
 * either filled, serialized and deserialized again from cursor 0, or built as bytes entry by
 * entry, which lets a test leave a member out. Several targets get stale values first, so that a
 * value left untouched differs from one read or reset. A member's key mixes its own name with its
 * type's name, so the spelling of a type decides whether its data is found.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "support/record_io.h"
#include "support/value_probes.h"
#include "support/wire_builder.h"
#include "zt/records/journal/device_control.h"
#include "zt/serializer/members/builder.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::AddMarks;
using test::Bytes;
using test::Entry;
using test::Marks;
using test::TopLevel;
using test::U32;
using test::Utf16z;

constexpr std::string_view kClassInfoName(kHwClassAdditionalInfoName);

// Types are looked up by the hash of their name, and a member's key is the hash of its own name
// XORed with that of its type name. One differing byte in the class-info name thus changes both
// the type lookup and the key of caInfo in SDeviceClass.
TEST(DeviceControl, ClassInfoNameHoldsTheSingleByteD1AndHashesItSigned) {
  ASSERT_EQ(kClassInfoName.size(), 23u);
  EXPECT_EQ(static_cast<uint8_t>(kClassInfoName[4]), 0xD1);
  EXPECT_EQ(kClassInfoName.substr(5), "lassAdditionalInfo");

  // The byte adds -47 to the running sums.
  constexpr uint32_t kSigned = 0xCF87772B;
  EXPECT_EQ(NameHash(kClassInfoName), kSigned);
  const ZtStructRegBase* type = FindTypeOf<ZtHwClassAdditionalInfo>();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->hash(), kSigned);
  EXPECT_EQ(std::string_view(type->name()), kClassInfoName);
  const ZtStructRegBase* device_class = FindTypeOf<SDeviceClass>();
  ASSERT_NE(device_class, nullptr);
  EXPECT_EQ(device_class->members()[2].key(), NameHash("caInfo") ^ kSigned);

  struct Variant {
    const char* what;
    uint32_t hash;
  };
  const Variant variants[] = {
      {"the same 23 bytes, 0xD1 adding 209", 0xE287782B},
      {"UTF-8 form D0 A1", 0x384F76CA},
      {"Latin C", 0xD7FD7799},
  };
  // The escape \xA1 ends before 'l', which is no hex digit, so this spelling has 24 bytes against
  // 23. The first variant has no call here, since its bytes are the same and only the hashing
  // differs.
  EXPECT_EQ(NameHash("ZtHw\xD0\xA1lassAdditionalInfo"), variants[1].hash);
  EXPECT_EQ(NameHash("ZtHwClassAdditionalInfo"), variants[2].hash);
  for (const Variant& v : variants) {
    EXPECT_NE(v.hash, kSigned) << v.what;
    EXPECT_EQ(FindType(v.hash), nullptr) << v.what;
  }
}

// A registry whose class-info type and SDeviceClass member use the given spelling.
void RegisterSpelled(TypeRegistry& r, const char* spelling) {
  // The type and the member that refers to it must get the same spelling, because the member's key
  // is derived from the type name.
  r.Register<ZtHwClassAdditionalInfo>(spelling, [](RecordBuilder<ZtHwClassAdditionalInfo>& b) {
    b.Member(&ZtHwClassAdditionalInfo::bGlobalAccessControl, "bGlobalAccessControl", "BOOL");
    b.Member(&ZtHwClassAdditionalInfo::hwIconState, "hwIconState", "ZtHwIconState");
  });
  r.Register<SDeviceClass>("SDeviceClass", [spelling](RecordBuilder<SDeviceClass>& b) {
    b.Member(&SDeviceClass::strGUID, "strGUID", "ZTUString");
    b.Member(&SDeviceClass::strClassName, "strClassName", "ZTUString");
    b.Member(&SDeviceClass::caInfo, "caInfo", spelling);
  });
}

// Writes with a local registry and reads with the free Deserialize, so the two sides can disagree
// on the key of caInfo. An entry with an unmatched key is stepped over to the end of the stream,
// the strings beside it still arrive, and caInfo gets its defaults.
TEST(DeviceControl, ClassInfoWrittenUnderAnotherSpellingIsSkipped) {
  struct Case {
    const char* spelling;
    bool kept;
  };
  const Case cases[] = {
      {kHwClassAdditionalInfoName, true},
      {"ZtHwClassAdditionalInfo", false},
      {"ZtHw\xD0\xA1lassAdditionalInfo", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spelling);
    TypeRegistry writer;
    RegisterSpelled(writer, c.spelling);
    SDeviceClass source;
    ASSERT_EQ(source.strGUID.Assign(u"{36fc9e60-c465-11cf-8056-444553540000}"), Status(kStatusOk));
    ASSERT_EQ(source.strClassName.Assign(u"USB"), Status(kStatusOk));
    source.caInfo.bGlobalAccessControl = 1;
    source.caInfo.hwIconState = ZtHwIconState{3};
    ZtBinaryArray out;
    ASSERT_EQ(writer.Serialize(source, &out), Status(kStatusOk));

    SDeviceClass back;
    // 7 is neither the written 1 nor the default 0, so finding it afterwards would mean a skipped
    // member kept its stale value.
    back.caInfo.bGlobalAccessControl = 7;
    out.SetCursor(0);
    ASSERT_EQ(Deserialize(&back, &out), Status(kStatusOk));
    EXPECT_EQ(out.cursor(), out.size());
    EXPECT_TRUE(back.strGUID == source.strGUID);
    EXPECT_TRUE(back.strClassName == source.strClassName);
    EXPECT_EQ(back.caInfo.bGlobalAccessControl, c.kept ? 1 : 0);
    EXPECT_EQ(back.caInfo.hwIconState, ZtHwIconState{c.kept ? 3 : 0});
  }
}

// The same type has two defaults. Reset on its own, the record gets a zero mask; reset as a member
// of ZtHwACLInfo, it goes back to what its constructor sets, 0xFF.
TEST(DeviceControl, MandatStateConstructedAllowsEveryLevelWhileItsOwnResetGivesZero) {
  const ZtHwMandatState constructed;
  EXPECT_EQ(constructed.m_AccessMask, 0xFFu);
  EXPECT_EQ(constructed.m_marks.count(), 0u);
  EXPECT_EQ(constructed.m_marks.growStep(), 20u);
  EXPECT_EQ(constructed.m_bUsed, 0);

  ZtHwMandatState reset;
  ASSERT_EQ(AddMarks(reset.m_marks, {4, 5}), Status(kStatusOk));
  reset.m_bUsed = 1;
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(reset.m_AccessMask, 0u);
  EXPECT_EQ(reset.m_marks.count(), 0u);
  EXPECT_EQ(reset.m_bUsed, 0);

  // A member of this type defaults to the constructed value, marks dropped.
  ZtHwACLInfo info;
  info.mandatState.m_AccessMask = 3;
  info.mandatState.m_bUsed = 1;
  ASSERT_EQ(AddMarks(info.mandatState.m_marks, {1}), Status(kStatusOk));
  ASSERT_EQ(ResetToDefaults(&info), Status(kStatusOk));
  EXPECT_EQ(info.mandatState.m_AccessMask, 0xFFu);
  EXPECT_EQ(info.mandatState.m_marks.count(), 0u);
  EXPECT_EQ(info.mandatState.m_bUsed, 0);
}

// Reading follows the same split. Without a mandatState entry the member takes its constructed
// mask, 0xFF; with an entry that holds just m_bUsed, the absent mask becomes 0. The stale 0x1234
// survives in neither case.
TEST(DeviceControl, MissingMandatStateIsConstructedWhileAMissingMaskInsideItIsZero) {
  const uint32_t kGuid = MemberKey("guid", "ZTUString");
  const uint32_t kState = MemberKey("mandatState", "ZtHwMandatState");
  const uint32_t kUsed = MemberKey("m_bUsed", "BOOL");
  struct Case {
    const char* what;
    Bytes record;
    uint32_t mask;
    int32_t used;
  };
  const Case cases[] = {
      {"state missing", TopLevel("ZtHwACLInfo", Entry(0, Entry(kGuid, Utf16z(u"g")))), 0xFF, 0},
      {"state present, mask missing",
       TopLevel("ZtHwACLInfo",
                Entry(0, {Entry(kGuid, Utf16z(u"g")), Entry(kState, Entry(kUsed, U32(1)))})),
       0, 1},
  };
  for (const Case& c : cases) {
    ZtHwACLInfo info;
    info.mandatState.m_AccessMask = 0x1234;
    ASSERT_EQ(test::Read(c.record, &info, "ZtHwACLInfo"), Status(kStatusOk)) << c.what;
    EXPECT_EQ(info.mandatState.m_AccessMask, c.mask) << c.what;
    EXPECT_EQ(info.mandatState.m_bUsed, c.used) << c.what;
    EXPECT_TRUE(info.guid == ZTUString(4, u"g")) << c.what;
  }
}

TEST(DeviceControl, AccessEntryDefaultsToAllowAndAFreshSubject) {
  const ZtHwACLAccessEntry constructed;
  EXPECT_EQ(constructed.m_Access.m_Allow, ZtHwAccessState{1});
  EXPECT_EQ(constructed.m_Subject.subjPref.priority, 4);

  ZtHwACLAccessEntry reset;
  // Comparing all sizeof(reset) bytes after this fill catches a field, or padding, that the reset
  // leaves at 0x5A. The method suits only a record that keeps its data inline, since the fill
  // would destroy an owning pointer.
  std::memset(static_cast<void*>(&reset), 0x5A, sizeof(reset));
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&reset, &constructed, sizeof(reset)), 0);
}

TEST(DeviceControl, RulesOfAllDevicesRoundTripWithMarksInOrder) {
  ZtHwData data;
  ZtHwACLInfo info;
  ASSERT_EQ(info.guid.Assign(u"{4d36e967-e325-11ce-bfc1-08002be10318}"), Status(kStatusOk));
  ASSERT_EQ(info.hwid.Assign(u"USBSTOR\\Disk"), Status(kStatusOk));
  ZtHwACLAccessEntry deny;
  deny.m_Access.m_Allow = ZtHwAccessState{0};
  deny.m_Subject.subjPref = {2, 1, 2};
  deny.m_Subject.buffer[0] = 0xAB;
  deny.m_Subject.buffer[1] = 0xCD;
  ASSERT_EQ(info.accessList.AppendCopy(&deny), Status(kStatusOk));
  ASSERT_EQ(info.accessList.AppendCopy(&deny), Status(kStatusOk));
  info.auditInfo.bAuditUnsuccessMount = 1;
  // 9, 1, 5 is neither ascending nor descending, so sorting on either side would show. The mask is
  // never assigned here and must come back as the constructed 0xFF.
  ASSERT_EQ(AddMarks(info.mandatState.m_marks, {9, 1, 5}), Status(kStatusOk));
  info.mandatState.m_bUsed = 1;
  ASSERT_EQ(data.hwList.AppendCopy(&info), Status(kStatusOk));

  ZtBinaryArray out;
  ASSERT_EQ(Serialize(data, &out), Status(kStatusOk));
  ZtHwData back;
  out.SetCursor(0);
  ASSERT_EQ(Deserialize(&back, &out), Status(kStatusOk));
  ASSERT_EQ(back.hwList.count(), 1u);
  const ZtHwACLInfo& got = *back.hwList.GetAt(0);
  EXPECT_TRUE(got.hwid == info.hwid);
  ASSERT_EQ(got.accessList.count(), 2u);
  EXPECT_EQ(std::memcmp(got.accessList.GetAt(1), &deny, sizeof(deny)), 0);
  EXPECT_EQ(got.auditInfo.bAuditUnsuccessMount, 1);
  EXPECT_EQ(Marks(got.mandatState.m_marks), (std::vector<uint32_t>{9, 1, 5}));
  EXPECT_EQ(got.mandatState.m_AccessMask, 0xFFu);
  EXPECT_EQ(got.mandatState.m_bUsed, 1);
}

}  // namespace
}  // namespace zt
