// Client parameters and list histories: need-flags that start off, parameter buffers empty,
// attached and owned, and the vCenter key wiped when its item goes.
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string_view>

#include "support/heap_probe.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/sync/client_list_items.h"
#include "zt/records/sync/client_lists.h"
#include "zt/records/sync/client_sync_params.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;

// The check runs after the test body's locals are gone, so parameter buffers and list items must
// have been freed by then.
class ClientSyncParams : public ::testing::Test {
 protected:
  void TearDown() override { EXPECT_EQ(heap_.live_blocks(), 0u); }
  test::HeapProbe heap_;
};

TEST_F(ClientSyncParams, MainParametersStartWithEveryNeedFlagOff) {
  ZtSyncClientMainPrms p;
  // Set away from the defaults first, so that the reset has something to undo.
  p.needSyncRmvKeys = p.needSyncHwReaders = true;
  p.needRecalcCRC = 4;
  ASSERT_EQ(p.ssUserPwd.Assign(u"pw", 4), Status(kStatusOk));
  ASSERT_EQ(ResetToDefaults(&p), Status(kStatusOk));
  EXPECT_FALSE(p.needSyncRmvKeys || p.needDelRmvKeys || p.needSyncHwReaders || p.needSyncRmv);
  EXPECT_EQ(p.needRecalcCRC, 0u);
  EXPECT_EQ(p.ssUserPwd.length(), 0u);
}

TEST_F(ClientSyncParams, HistoryParametersTravelAndCopyByTheirOwnership) {
  TSSListHist hist;
  TSSListHistItem empty;
  ASSERT_EQ(empty.name.Assign(u"e"), Status(kStatusOk));
  uint8_t outside[3] = {7, 8, 9};
  TSSListHistItem attached;
  // Attach makes the item point at the caller's array without owning it, so the array must outlive
  // the item and its copies.
  attached.params.Attach(outside, sizeof(outside));
  ASSERT_EQ(hist.list.AppendCopy(&empty), Status(kStatusOk));
  ASSERT_EQ(hist.list.AppendCopy(&attached), Status(kStatusOk));
  // Copying an attached item shares the pointer: the list's item still refers to `outside`.
  EXPECT_EQ(hist.list.GetAt(1)->params.data(), outside);

  const Bytes written = test::Write(&hist, "TSSListHist");
  ASSERT_FALSE(written.empty());
  TSSListHist back;
  ASSERT_EQ(test::Read(written, &back, "TSSListHist"), Status(kStatusOk));
  ASSERT_EQ(back.list.count(), 2u);
  EXPECT_EQ(back.list.GetAt(0)->params.size(), 0u);
  ASSERT_EQ(back.list.GetAt(1)->params.size(), 3u);
  EXPECT_EQ(std::memcmp(back.list.GetAt(1)->params.data(), outside, 3), 0);
  // Reading gives the item a buffer of its own, equal in content but at another address.
  EXPECT_NE(back.list.GetAt(1)->params.data(), outside);

  // Deleting the items must leave the attached bytes alone; the sum is still 24.
  hist.list.DeleteAll();
  EXPECT_EQ(outside[0] + outside[1] + outside[2], 7 + 8 + 9);
}

TEST_F(ClientSyncParams, VCenterKeyIsWipedWhenTheItemGoes) {
  // The item is built in storage that outlives it, so its bytes can be looked at after the
  // destructor has run.
  alignas(TSSVCenterClientListItem) unsigned char space[sizeof(TSSVCenterClientListItem)];
  auto* item = new (space) TSSVCenterClientListItem;
  // Each key byte becomes nonzero, so zeros found later can only come from the destructor.
  std::memset(static_cast<void*>(&item->seckey), 0x6B, sizeof(item->seckey));
  item->~TSSVCenterClientListItem();
  EXPECT_TRUE(test::IsZero(space + offsetof(TSSVCenterClientListItem, seckey), sizeof(TZtKey)));
}

}  // namespace
}  // namespace zt
