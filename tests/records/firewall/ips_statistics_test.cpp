// IPS statistics records: the defaults that are not zero, and the per-user statistics that
// travel as raw 40-byte blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <string_view>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/firewall/ips_statistics.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::Member;
using test::operator+;
using test::Struct;
using test::TopLevel;
using test::Words;

class IpsStatistics : public ::testing::Test {
 protected:
  // Runs after the test body has returned and its locals are destroyed, so a block still alive
  // here was leaked by the records.
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  // As a fixture member it exists before the test body starts and so covers all its allocations.
  test::HeapProbe heap_;
};

TEST_F(IpsStatistics, ApplicationControlTypesDefaultToAllOnes) {
  CTL_ADD_IPS_APP_CONTROL_STATISTIC add;
  // The value 3 differs from both zero and 0xFFFF, so the result can be neither left over nor
  // merely cleared.
  add.Type = APP_CONTROL::Type{3};
  ASSERT_EQ(ResetToDefaults(&add), Status(kStatusOk));
  EXPECT_EQ(add.Type, APP_CONTROL::Type{0xFFFF});

  CTLS_SS_APP_IPS_NOTIFICATION note;
  note.type = APP_CONTROL::Type{3};
  note.log = EventViewerLog{2};
  // The text gives the reset something to empty; its effect is checked by the length below.
  ASSERT_EQ(note.user.Assign(u"u"), Status(kStatusOk));
  ASSERT_EQ(ResetToDefaults(&note), Status(kStatusOk));
  EXPECT_EQ(note.type, APP_CONTROL::Type{0xFFFF});
  EXPECT_EQ(note.log, EventViewerLog{0});
  EXPECT_EQ(note.user.length(), 0u);

  TZtNetIpsSendStatistic send;
  // The reset has to go through the nested antivirus status, member by member, to reach its
  // switch, state and name.
  send.m_AntivirusStatus.m_bIsKES = 1;
  send.m_AntivirusStatus.m_BaseStatus = ZTAntivirusBasesStatus{2};
  ASSERT_EQ(send.m_AntivirusStatus.m_Name.Assign(u"av"), Status(kStatusOk));
  ASSERT_EQ(ResetToDefaults(&send), Status(kStatusOk));
  EXPECT_EQ(send.m_AntivirusStatus.m_bIsKES, 0);
  EXPECT_EQ(send.m_AntivirusStatus.m_BaseStatus, ZTAntivirusBasesStatus{0});
  EXPECT_EQ(send.m_AntivirusStatus.m_Name.length(), 0u);
}

TEST_F(IpsStatistics, AUsersStatisticsTravelAsUntypedRawBlocks) {
  ZtIpsUserAppControlStatistic user;
  ZtIpsAppControlStaisticData block;
  // The bytes run from 1 to 40, all different and none zero, so a shifted, swapped or dropped byte
  // shows.
  for (uint8_t i = 0; i < 40; ++i) block.bytes[i] = static_cast<uint8_t>(i + 1);
  ASSERT_EQ(user.AppControlStatistic.Append(block), Status(kStatusOk));
  const Bytes raw(block.bytes, block.bytes + 40);
  // Three header words come before the block, and its 40 bytes follow bare, without a type hash or
  // member entries.
  const Bytes array = Words({1, 0, 0}) + raw;
  const Bytes written = test::Write(&user, "ZtIpsUserAppControlStatistic");
  // `user` is unset but still gets an entry with an empty text.
  EXPECT_EQ(written, TopLevel("ZtIpsUserAppControlStatistic",
                              Struct({Member("user", "ZTUString", test::EmptyText()),
                                      Member("AppControlStatistic",
                                             "ZtArray<ZtIpsAppControlStaisticData>", array)})));

  ZtIpsUserAppControlStatistic back;
  ASSERT_EQ(test::Read(written, &back, "ZtIpsUserAppControlStatistic"), Status(kStatusOk));
  // ASSERT guards the access to element 0.
  ASSERT_EQ(back.AppControlStatistic.count(), 1);
  EXPECT_EQ(back.AppControlStatistic[0], block);

  struct Case {
    const char* what;
    Bytes array;
  };
  // Each case changes one thing: the third header word is 1 instead of 0, or the block has 39 of
  // its 40 bytes. Both must end in bad data, not in a partly filled array.
  const Case refused[] = {
      {"typed", Words({1, 0, 1}) + raw},
      {"short block", Words({1, 0, 0}) + Bytes(raw.begin(), raw.begin() + 39)},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.what);
    // A new record for each case, so one refused read cannot affect the next.
    ZtIpsUserAppControlStatistic r;
    EXPECT_EQ(
        test::Read(TopLevel("ZtIpsUserAppControlStatistic",
                            Struct({Member("AppControlStatistic",
                                           "ZtArray<ZtIpsAppControlStaisticData>", c.array)})),
                   &r, "ZtIpsUserAppControlStatistic"),
        Status(kStatusBadData));
  }
}

TEST_F(IpsStatistics, ANewApplicationControlBlockIsZeroWhole) {
  // The placement new below needs storage with the size and alignment of the block.
  alignas(ZtIpsAppControlStaisticData) unsigned char storage[40];
  std::memset(storage, 0xCC, sizeof(storage));
  // There are no parentheses after the type, so the language itself clears nothing: the zeros have
  // to come from the type. With the 0xCC fill a skipped byte would show.
  const auto* block = ::new (storage) ZtIpsAppControlStaisticData;
  EXPECT_EQ(*block, ZtIpsAppControlStaisticData{});
  for (uint8_t b : block->bytes) EXPECT_EQ(b, 0);
}

}  // namespace
}  // namespace zt
