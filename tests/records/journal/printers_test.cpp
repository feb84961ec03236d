/*
 * Checks the printer access records and the remote desktop switches stored with them. Printer
 * names are fixed arrays of 250 units, so the tests look at the full entry on the wire and at
 * streams that carry fewer units. Other tests follow defaults through nested structures, where a
 * missing structure and a missing member inside a present one can give different values. The copy
 * test goes down into lists inside lists and expects separate elements at both levels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/journal/printers.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::Entry;
using test::TopLevel;
using test::U32;

// The key uses the type name of a single unit, WCHAR, although the member is an array.
const uint32_t kNameKey = MemberKey("m_printerName", "WCHAR");

// Clears the whole field before copying, so the units after the text are zero and can be compared.
// The text may be at most kPrinterNameChars units long, which is not checked here; at exactly that
// length no terminator remains.
void SetName(char16_t (&name)[kPrinterNameChars], std::u16string_view text) {
  std::memset(name, 0, sizeof(name));
  std::memcpy(name, text.data(), text.size() * 2);
}

TEST(Printers, NameTravelsAsAll250UnitsInOne508ByteEntry) {
  DescrPrinterAccessItem item;
  SetName(item.m_printerName, u"HP LaserJet");
  ZtBinaryArray out;
  ASSERT_EQ(Serialize(item, &out), Status(kStatusOk));
  const Bytes bytes = test::Content(out);
  const auto entries = test::Entries(bytes, 8);
  ASSERT_EQ(entries.size(), 2u);
  // 8 bytes of entry header and 250 units of two bytes, however short the name is.
  EXPECT_EQ(entries[0].length, 508u);
  EXPECT_EQ(entries[0].tag, kNameKey);
  Bytes expected(500, 0);
  // Eleven characters of two bytes make 22. The rest of the 500 bytes stays zero, as in the
  // record.
  std::memcpy(expected.data(), u"HP LaserJet", 22);
  // The content begins after three headers of 8 bytes: record, struct record and entry. It then
  // runs for 500 bytes.
  EXPECT_EQ(Bytes(bytes.begin() + 24, bytes.begin() + 524), expected);

  // A name that fills the field has no terminator and keeps every unit.
  for (uint32_t i = 0; i < kPrinterNameChars; ++i) {
    // The letters repeat every 26 units, so the field holds no zero and the name has to be taken
    // by its size and not by a terminator.
    item.m_printerName[i] = static_cast<char16_t>(u'A' + i % 26);
  }
  ZtBinaryArray full;
  ASSERT_EQ(Serialize(item, &full), Status(kStatusOk));
  DescrPrinterAccessItem back;
  // The write leaves the cursor behind, and reading starts from it.
  full.SetCursor(0);
  ASSERT_EQ(Deserialize(&back, &full), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(back.m_printerName, item.m_printerName, 500), 0);
}

TEST(Printers, ShortNameEntryZeroesTheRestAndAnOddUnitIsMalformed) {
  struct Case {
    const char* what;
    Bytes content;
    Status status;
    std::u16string_view name;
  };
  const Case cases[] = {
      {"three units", {'H', 0, 'P', 0, 'Q', 0}, Status(kStatusOk), u"HPQ"},
      {"no units", {}, Status(kStatusOk), u""},
      {"two units and a byte", {'H', 0, 'P', 0, 'Q'}, Status(kStatusBadData), u"HP"},
  };
  for (const Case& c : cases) {
    DescrPrinterAccessItem item;
    // The field is filled with a letter that occurs in none of the names, so leftovers from before
    // the read would show.
    for (char16_t& u : item.m_printerName) u = u'X';
    const Bytes record = TopLevel("DescrPrinterAccessItem", Entry(0, Entry(kNameKey, c.content)));
    EXPECT_EQ(test::Read(record, &item, "DescrPrinterAccessItem"), c.status) << c.what;
    char16_t expected[kPrinterNameChars] = {};
    // The expectation also holds for the refused stream: its five bytes give two whole units, and
    // the odd byte is not stored.
    std::memcpy(expected, c.name.data(), c.name.size() * 2);
    EXPECT_EQ(std::memcmp(item.m_printerName, expected, sizeof(expected)), 0) << c.what;
  }
}

TEST(Printers, MandatItemDefaultsItsStateToTheConstructedValue) {
  const uint32_t kState = MemberKey("m_mandatSt", "ZtHwMandatState");
  const uint32_t kUsed = MemberKey("m_bUsed", "BOOL");
  // The mask has two defaults. With the whole state missing, the item gets the constructed 0xFF;
  // with the state present but the mask missing, the mask becomes 0.
  struct Case {
    const char* what;
    Bytes record;
    uint32_t mask;
  };
  const Case cases[] = {
      {"state missing", TopLevel("MandatPrinterItem", Entry(0, Bytes{})), 0xFF},
      {"state present, mask missing",
       TopLevel("MandatPrinterItem", Entry(0, Entry(kState, Entry(kUsed, U32(1))))), 0},
  };
  for (const Case& c : cases) {
    MandatPrinterItem item;
    // 0x77 is neither of the expected masks, so it would reveal a member the read left alone.
    item.m_mandatSt.m_AccessMask = 0x77;
    item.m_auditSt.bAuditON = 1;
    ASSERT_EQ(test::Read(c.record, &item, "MandatPrinterItem"), Status(kStatusOk)) << c.what;
    EXPECT_EQ(item.m_mandatSt.m_AccessMask, c.mask) << c.what;
    EXPECT_EQ(item.m_auditSt.bAuditON, 0) << c.what;
  }
  const MandatPrinterItem constructed;
  EXPECT_EQ(constructed.m_mandatSt.m_AccessMask, 0xFFu);

  CTL_SET_PRINTERS_MANDAT request;
  // The request holds the same kind of state directly, and a reset must give it the constructed
  // mask as well.
  request.mandatState.m_AccessMask = 1;
  ASSERT_EQ(ResetToDefaults(&request), Status(kStatusOk));
  EXPECT_EQ(request.mandatState.m_AccessMask, 0xFFu);
}

TEST(Printers, ItemsCopyTheirListsDeeply) {
  DescrPrintersData data;
  DescrPrinterAccessItem item;
  SetName(item.m_printerName, u"Office");
  ZtHwACLAccessEntry entry;
  entry.m_Access.m_Allow = ZtHwAccessState{0};
  // AppendCopy stores a copy, so the local entry and item stay independent of the lists they are
  // added to.
  ASSERT_EQ(item.m_descrPrintersSubj.AppendCopy(&entry), Status(kStatusOk));
  ASSERT_EQ(data.list.AppendCopy(&item), Status(kStatusOk));

  DescrPrintersData copy = data;
  const DescrPrintersData& same = copy;
  copy = same;  // assigned to itself: unchanged
  // A list that cleared itself before copying from its source would be empty after the
  // self-assignment.
  ASSERT_EQ(copy.list.count(), 1u);
  const DescrPrinterAccessItem& got = *copy.list.GetAt(0);
  EXPECT_NE(&got, data.list.GetAt(0));
  EXPECT_EQ(std::memcmp(got.m_printerName, item.m_printerName, 500), 0);
  ASSERT_EQ(got.m_descrPrintersSubj.count(), 1u);
  // The inner list must be copied as well. With shared entries, destroying or changing one record
  // would affect the other.
  EXPECT_NE(got.m_descrPrintersSubj.GetAt(0), data.list.GetAt(0)->m_descrPrintersSubj.GetAt(0));
  EXPECT_EQ(got.m_descrPrintersSubj.GetAt(0)->m_Access.m_Allow, ZtHwAccessState{0});

  MandatPrinterItem mandat;
  mandat.m_mandatSt.m_bUsed = 1;
  const uint32_t mark = 6;
  ASSERT_EQ(mandat.m_mandatSt.m_marks.AppendCopy(&mark), Status(kStatusOk));
  MandatPrinterItem mandat_copy;
  mandat_copy = mandat;
  ASSERT_EQ(mandat_copy.m_mandatSt.m_marks.count(), 1u);
  EXPECT_EQ(*mandat_copy.m_mandatSt.m_marks.GetAt(0), 6u);
  EXPECT_EQ(mandat_copy.m_mandatSt.m_bUsed, 1);
}

int AllowOf(const ZtHwAccessInfo& a) { return static_cast<int>(a.m_Allow); }

TEST(Printers, RemoteDesktopSwitchesAllowUnlessTheStreamSaysOtherwise) {
  const ZtHwRdpOptions constructed;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(AllowOf((&constructed.global)[i]), 1) << i;

  ZtHwRdpOptions reset;
  // Zeroing first turns the switches off, so the match with a constructed object proves that the
  // reset turned them on again.
  std::memset(static_cast<void*>(&reset), 0, sizeof(reset));
  ASSERT_EQ(ResetToDefaults(&reset), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(&reset, &constructed, sizeof(reset)), 0);

  // Only the clipboard switch, set to 0.
  const Bytes clip_only = TopLevel(
      "ZtHwRdpOptions", Entry(0, Entry(MemberKey("remoteClip", "ZtHwAccessInfo"),
                                       Entry(MemberKey("m_Allow", "ZtHwAccessState"), U32(0)))));
  ZtHwRdpOptions read;
  ASSERT_EQ(test::Read(clip_only, &read, "ZtHwRdpOptions"), Status(kStatusOk));
  EXPECT_EQ(AllowOf(read.remoteClip), 0);
  // The six switches absent from the stream are allowed, so one denied switch does not change the
  // others.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(AllowOf((&read.global)[i]), 1) << i;

  CTL_SET_HW_RDP_SINGLE_OPTION single;
  // Both members start away from their defaults, and an empty struct record must bring them back
  // to 0 and 1.
  single.deviceType = ZtHwRdpDeviceType{5};
  single.access.m_Allow = ZtHwAccessState{0};
  ASSERT_EQ(test::Read(TopLevel("CTL_SET_HW_RDP_SINGLE_OPTION", Entry(0, Bytes{})), &single,
                       "CTL_SET_HW_RDP_SINGLE_OPTION"),
            Status(kStatusOk));
  EXPECT_EQ(single.deviceType, ZtHwRdpDeviceType{0});
  EXPECT_EQ(AllowOf(single.access), 1);

  CTL_SET_HW_RDP_OPTIONS options;
  // The switch sits two levels down, inside the options of the request, and the reset has to reach
  // it.
  options.options.remotePnp.m_Allow = ZtHwAccessState{0};
  ASSERT_EQ(ResetToDefaults(&options), Status(kStatusOk));
  EXPECT_EQ(AllowOf(options.options.remotePnp), 1);
}

}  // namespace
}  // namespace zt
