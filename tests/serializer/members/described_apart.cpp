// The descriptions of the record types of described_apart.h, and nothing that registers them.
#include "serializer/members/described_apart.h"

#include "zt/serializer/members/builder.h"

ZT_DESCRIBE(own::Point) {
  ZT_MEMBER(x, "DWORD");
  ZT_MEMBER(y, "DWORD");
}
ZT_DESCRIBE(own::Shape) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(corners, "ZtArray<own::Point>");
}
