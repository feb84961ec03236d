// The container benchmark's record: a list of nested records with strings, registered in a
// registry of its own.
#pragma once

#include <cstdint>

#include "zt/serializer/members/builder.h"
#include "zt/zt.h"

namespace zt {

struct BenchEntry {
  uint32_t id = 0;
  uint32_t flags = 0;
  int64_t size = 0;
  int64_t modified = 0;
  ZTUString path;
  ZTUString owner;
};
struct BenchCatalog {
  uint32_t version = 0;
  int64_t created = 0;
  ZTUString name;
  ZtListZtNew<BenchEntry> entries;
};
ZT_RECORD_TYPE(BenchEntry);
ZT_RECORD_TYPE(BenchCatalog);

namespace bench {

inline constexpr int kEntries = 10;

// The registry holding the two types above.
const TypeRegistry& CatalogRegistry();
// The record every container benchmark writes and reads, with `entries` list elements.
BenchCatalog SampleCatalog(int entries = kEntries);

}  // namespace bench
}  // namespace zt
