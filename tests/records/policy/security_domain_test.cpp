/*
 * Checks the command cache item's defaults, the copying of its data buffer inside lists, and the
 * wire form of a request without members. A data buffer either owns its bytes or is attached to
 * memory held elsewhere, and a list copy must preserve that difference. Copies of an attached
 * buffer share the foreign memory, while copies of an owned one get new storage.
 */
#include "zt/records/policy/security_domain.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/bytes.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/zt.h"

namespace zt {
namespace {

using test::Bytes;
using test::Content;
using test::EmptyRecord;
using test::Words;

TEST(CommandCache, PriorityIsOneConstructedAndWhenTheStreamLacksIt) {
  EXPECT_EQ(TSSCmdCacheItem{}.cmdPriority, 1u);
  EXPECT_EQ(TSSCmdCacheItem{}.cmdData.granularity(), 256u);

  TSSCmdCacheItem item;
  // Replaces the constructed 1, so the 1 after the read must be the default for a missing member.
  item.cmdPriority = 7;
  ASSERT_EQ(test::Read(EmptyRecord("TSSCmdCacheItem"), &item, "TSSCmdCacheItem"),
            Status(kStatusOk));
  EXPECT_EQ(item.cmdPriority, 1u);
}

TEST(CommandCache, ListCopyKeepsAnAttachedBufferAttached) {
  // Attached buffers only point here, so this array has to outlive both lists.
  uint8_t foreign[4] = {1, 2, 3, 4};
  ZtListZtNew<TSSCmdCacheItem> list;
  TSSCmdCacheItem attached;
  attached.cmdData.Attach(foreign, sizeof(foreign));
  // A position other than zero shows that the copy also carries the cursor.
  attached.cmdData.SetCursor(2);
  attached.cmdPriority = 5;
  attached.timeStamp.priority = 9;
  TSSCmdCacheItem owned;
  ASSERT_EQ(owned.cmdData.AssignBytes("\x0A\x0B\x0C", 3), Status(kStatusOk));
  ASSERT_EQ(list.AppendCopy(&attached), Status(kStatusOk));
  ASSERT_EQ(list.AppendCopy(&owned), Status(kStatusOk));

  ZtListZtNew<TSSCmdCacheItem> copy;
  ASSERT_EQ(copy.CopyFrom(list), Status(kStatusOk));
  ASSERT_EQ(copy.count(), 2u);
  const TSSCmdCacheItem& first = *copy.GetAt(0);
  EXPECT_TRUE(first.cmdData.IsAttached());
  // The same address means the copy refers to the foreign bytes and has not duplicated them.
  EXPECT_EQ(first.cmdData.data(), foreign);
  EXPECT_EQ(first.cmdData.cursor(), 2u);
  EXPECT_EQ(first.cmdPriority, 5u);
  EXPECT_EQ(first.timeStamp.priority, 9u);
  const TSSCmdCacheItem& second = *copy.GetAt(1);
  EXPECT_FALSE(second.cmdData.IsAttached());
  // Sharing this address would leave two owners for one block.
  EXPECT_NE(second.cmdData.data(), list.GetAt(1)->cmdData.data());
  EXPECT_EQ(Content(second.cmdData), (Bytes{0x0A, 0x0B, 0x0C}));

  // Released, the copies leave the foreign memory alone.
  copy.DeleteAll();
  list.DeleteAll();
  EXPECT_EQ(foreign[3], 4);
}

TEST(SecurityDomainSync, TheRequestTravelsWithoutMembers) {
  const SS_CMD_GET_SECURITYDOMAIN_SYNC request;
  ZtBinaryArray out;
  ASSERT_EQ(Serialize(request, &out), Status(kStatusOk));
  // Comparing the complete content rules out any member entry after the record's headers.
  EXPECT_EQ(Content(out), EmptyRecord("SS_CMD_GET_SECURITYDOMAIN_SYNC"));
}

}  // namespace
}  // namespace zt
