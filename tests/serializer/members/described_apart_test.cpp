// A program's own record types, registered in a file that includes only the library's public
// header (zt/zt.h) and theirs: the registration links, and the types travel through the
// program's registry alone.
#include <gtest/gtest.h>

#include "serializer/members/described_apart.h"
#include "zt/zt.h"

namespace zt {
namespace {

TEST(OwnRecordTypes, RegisteredApartFromTheirDescriptionTheyTravelThroughTheirRegistry) {
  TypeRegistry registry;
  registry.Register<own::Point>();
  registry.Register<own::Shape>();
  ASSERT_NE(registry.FindTypeOf<own::Shape>(), nullptr);

  own::Shape shape;
  ASSERT_EQ(shape.name.AssignUtf8("triangle"), Status(kStatusOk));
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_EQ(shape.corners.Append(own::Point{i, 10 * i}), Status(kStatusOk));
  }
  ZtBinaryArray bytes;
  ASSERT_EQ(registry.Serialize(shape, &bytes), Status(kStatusOk));
  own::Shape back;
  bytes.SetCursor(0);
  ASSERT_EQ(registry.Deserialize(&back, &bytes), Status(kStatusOk));
  EXPECT_EQ(back.name.ToUtf8(), "triangle");
  ASSERT_EQ(back.corners.count(), 3);
  EXPECT_EQ(back.corners[2].x, 2u);
  EXPECT_EQ(back.corners[2].y, 20u);

  // The process-wide registry holds the catalogue only: the calls compile and refuse the type.
  const uint32_t written = bytes.size();
  EXPECT_EQ(Serialize(shape, &bytes), Status(kStatusBadData));
  EXPECT_EQ(bytes.size(), written);
  bytes.SetCursor(0);
  EXPECT_EQ(Deserialize(&back, &bytes), Status(kStatusBadData));
  EXPECT_EQ(back.corners.count(), 3);
}

}  // namespace
}  // namespace zt
