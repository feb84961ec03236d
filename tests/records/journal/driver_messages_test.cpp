/*
 * Checks the byte layout of the memory information reply, its round trip and reset, and the
 * refusal of a truncated block. Both tests build the expected entry by hand from a length, the
 * shared key and the block bytes.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "support/bytes.h"
#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/zt.h"

namespace zt {

using internal::MemberKey;

namespace {

using test::Bytes;
using test::operator+;
using test::Content;
using test::Entry;
using test::TopLevel;
using test::U32;

constexpr uint32_t kInfoKey = MemberKey("info", "TZtMemInfoOut");

// The length counts the entry's own header: 4 bytes of length, 4 of key and 288 of block give 296.
TEST(MemoryInformation, TheBlockTravelsAsOne296ByteEntry) {
  CTLS_OUT_MEM_INFO reply;
  for (uint32_t i = 0; i < sizeof reply.info.bytes; ++i) reply.info.bytes[i] = uint8_t(i * 3);
  ZtBinaryArray out;
  ASSERT_EQ(Serialize(reply, &out), Status(kStatusOk));
  const Bytes written = Content(out);
  const Bytes block(reply.info.bytes, reply.info.bytes + 288);
  EXPECT_EQ(written, TopLevel("CTLS_OUT_MEM_INFO", Entry(0, U32(296) + U32(kInfoKey) + block)));

  out.SetCursor(0);
  CTLS_OUT_MEM_INFO back;
  ASSERT_EQ(Deserialize(&back, &out), Status(kStatusOk));
  EXPECT_EQ(std::memcmp(back.info.bytes, reply.info.bytes, 288), 0);

  // A reset clears the whole block.
  ASSERT_EQ(ResetToDefaults(&back), Status(kStatusOk));
  EXPECT_EQ(Bytes(back.info.bytes, back.info.bytes + 288), Bytes(288, 0));
}

// The entry still declares 296 bytes while the block is cut short, from nothing at all up to 287
// bytes, one too few.
TEST(MemoryInformation, AnEntryWithFewerThan288BytesLeftIsRefused) {
  for (uint32_t present : {0u, 100u, 287u}) {
    SCOPED_TRACE(present);
    Bytes record =
        TopLevel("CTLS_OUT_MEM_INFO", Entry(0, U32(296) + U32(kInfoKey) + Bytes(present, 0xAB)));
    CTLS_OUT_MEM_INFO out;
    EXPECT_EQ(test::Read(record, &out, "CTLS_OUT_MEM_INFO"), Status(kStatusBadData));
  }
}

}  // namespace
}  // namespace zt
