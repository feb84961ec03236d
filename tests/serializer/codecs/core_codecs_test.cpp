#include "zt/serializer/codecs/core_codecs.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace zt {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(CoreCodecs, StringEncodings) {
  const TypeRegistry reg;
  ZTUString s;
  ZtBinaryArray out;
  ASSERT_EQ(WriteValue(reg, &out, nullptr, s), Status(kStatusOk));
  ASSERT_EQ(s.Assign(u"ab"), Status(kStatusOk));
  ASSERT_EQ(WriteValue(reg, &out, nullptr, s), Status(kStatusOk));
  EXPECT_EQ(Bytes(out.data(), out.data() + out.size()), (Bytes{0, 0, 0x61, 0, 0x62, 0, 0, 0}));

  out.SetCursor(0);
  ZTUString back;
  ASSERT_EQ(ReadValue(reg, &out, back), Status(kStatusOk));
  EXPECT_EQ(back.length(), 0);
  EXPECT_EQ(out.cursor(), 2u);
  ASSERT_EQ(ReadValue(reg, &out, back), Status(kStatusOk));
  EXPECT_EQ(std::u16string_view(back.c_str()), u"ab");

  Bytes unterminated = {0x61, 0, 0x62, 0};
  ZtBinaryArray in;
  in.Attach(unterminated.data(), 4);
  EXPECT_EQ(ReadValue(reg, &in, back), Status(kStatusBadData));
  EXPECT_EQ(in.cursor(), 0u);
}

TEST(CoreCodecs, ByteBufferEncodings) {
  const TypeRegistry reg;
  ZtBinaryArray value;
  ZtBinaryArray out;
  ASSERT_EQ(WriteValue(reg, &out, nullptr, value), Status(kStatusOk));
  EXPECT_EQ(Bytes(out.data(), out.data() + out.size()), (Bytes{0, 0, 0, 0}));

  Bytes three = {3, 0, 0, 0, 7, 8, 9, 0xAA};
  ZtBinaryArray in;
  in.Attach(three.data(), static_cast<uint32_t>(three.size()));
  ASSERT_EQ(value.AssignBytes("0123456789", 10), Status(kStatusOk));
  value.SetCursor(5);
  ASSERT_EQ(ReadValue(reg, &in, value), Status(kStatusOk));
  EXPECT_EQ(Bytes(value.data(), value.data() + value.size()), (Bytes{7, 8, 9}));
  EXPECT_EQ(value.cursor(), 0u);
  EXPECT_EQ(in.cursor(), 7u);

  Bytes too_many = {5, 0, 0, 0, 1, 2};
  ZtBinaryArray short_in;
  short_in.Attach(too_many.data(), static_cast<uint32_t>(too_many.size()));
  EXPECT_EQ(ReadValue(reg, &short_in, value), Status(kStatusBadData));
  EXPECT_EQ(short_in.cursor(), 0u);
  EXPECT_EQ(value.size(), 3u);
}

// A buffer written into itself: its encoding holds what it held before the write, in a buffer
// whose content grows as it is written (whether it moves or stays).
TEST(CoreCodecs, AByteBufferWrittenIntoItselfHoldsItsBytesBeforeTheWrite) {
  const TypeRegistry reg;
  for (const uint32_t room : {0u, 300u}) {
    SCOPED_TRACE(room);
    ZtBinaryArray b;
    if (room != 0) {
      ASSERT_EQ(b.Grow(room), Status(kStatusOk));
      b.Reset(false);
    }
    const Bytes held = {1, 2, 3, 4, 5};
    ASSERT_EQ(b.AssignBytes(held.data(), 5), Status(kStatusOk));
    b.SetCursor(5);
    ASSERT_EQ(WriteValue(reg, &b, nullptr, b), Status(kStatusOk));
    EXPECT_EQ(Bytes(b.data(), b.data() + b.size()),
              (Bytes{1, 2, 3, 4, 5, 5, 0, 0, 0, 1, 2, 3, 4, 5}));
  }
}

// A SID or a SID list passed by a pointer that is not const goes to its own encoding, as one
// passed by a pointer to const does, never to the value template (which takes no pointer).
TEST(CoreCodecs, SidsByChangeablePointerWriteTheirEncoding) {
  const Bytes system = {1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};  // S-1-5-18
  TZtSID sid(system.data());
  ASSERT_EQ(sid.status(), Status(kStatusOk));
  TZtSIDList list;
  ZtBinaryArray in;
  Bytes one = {1, 0, 0, 0, 12, 0, 0, 0, 12, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 5, 18, 0, 0, 0};
  in.Attach(one.data(), static_cast<uint32_t>(one.size()));
  ASSERT_EQ(ReadValue(&in, &list), Status(kStatusOk));

  TZtSID* const changeable_sid = &sid;
  TZtSIDList* const changeable_list = &list;
  ZtBinaryArray out;
  ASSERT_EQ(WriteValue(&out, nullptr, changeable_sid), Status(kStatusOk));
  ASSERT_EQ(WriteValue(&out, nullptr, changeable_list), Status(kStatusOk));
  Bytes expected = {12, 0, 0, 0};
  expected.insert(expected.end(), system.begin(), system.end());
  expected.insert(expected.end(), one.begin(), one.end());
  EXPECT_EQ(Bytes(out.data(), out.data() + out.size()), expected);
}

}  // namespace
}  // namespace zt
