/*
 * Describes two record types member by member, registers them in their own registry, and builds a
 * sample catalog whose contents depend only on the entry count, so repeated runs handle equal
 * data.
 */
#include "bench_catalog.h"

namespace zt {

ZT_DESCRIBE(BenchEntry) {
  ZT_MEMBER(id, "DWORD");
  ZT_MEMBER(flags, "DWORD");
  ZT_MEMBER(size, "__int64");
  ZT_MEMBER(modified, "__int64");
  ZT_MEMBER(path, "ZTUString");
  ZT_MEMBER(owner, "ZTUString");
}
ZT_DESCRIBE(BenchCatalog) {
  ZT_MEMBER(version, "DWORD");
  ZT_MEMBER(created, "__int64");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(entries, "ZtListZtNew<BenchEntry>");
}

namespace bench {

const TypeRegistry& CatalogRegistry() {
  // Built on the first call and never deleted, so the returned reference stays valid even during
  // static destruction.
  static TypeRegistry* registry = [] {
    auto* r = new TypeRegistry;
    r->Register<BenchEntry>();
    r->Register<BenchCatalog>();
    return r;
  }();
  return *registry;
}

BenchCatalog SampleCatalog(int entries) {
  BenchCatalog c;
  c.version = 3;
  c.created = 133500000000000000;
  c.name.Assign(u"Workstation inventory").Ignore();
  const char16_t* paths[] = {u"C:\\Windows\\System32\\drivers\\etc\\hosts",
                             u"C:\\Program Files\\Zemtar\\agent.exe",
                             u"C:\\Users\\Public\\Documents\\report.docx"};
  // A zero or negative count leaves the list empty.
  for (int i = 0; i < entries; ++i) {
    BenchEntry e;
    e.id = 1000 + i;
    // Bit 4 is already set, so entry 3 gets 0x13 and entry 16 repeats entry 0's 0x10.
    e.flags = 0x10 | i;
    e.size = 4096LL * (i + 1);
    e.modified = 133500000000000000 + i;
    e.path.Assign(paths[i % 3]).Ignore();
    e.owner.Assign(u"BUILTIN\\Administrators").Ignore();
    c.entries.AppendCopy(&e).Ignore();
  }
  return c;
}

}  // namespace bench
}  // namespace zt
