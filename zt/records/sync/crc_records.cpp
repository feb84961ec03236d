// Synchronisation CRC records: construction and member descriptions.
#include "zt/records/sync/crc_records.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Runs for the derived server records too, before their own words are initialised. The registered
// defaults come first because they leave ipsSettings empty; filling it earlier would lose the
// eight entries.
ZtClientCrc32::ZtClientCrc32() noexcept {
  ApplyRegisteredDefaults(this);
  const DWORD zero = 0;
  ipsSettings.Clear();
  // Growing from empty to 8 at position 0 fills each entry with zero. A failure is ignored, as a
  // constructor has no result to return.
  ipsSettings.Resize(kConstructedIpsEntries, ipsSettings.Position(0), &zero).Ignore();
}

}  // namespace zt

ZT_DESCRIBE(zt::ZtClientCrc32) {
#define ZT_SLOT_MEMBER(slot) ZT_MEMBER(slot, "DWORD");
  // The same slot list declares the fields in the header, so both stay in step. It yields 26
  // words: with eventLogPolicy that puts nodeParams at word 27, which the header asserts.
  ZT_SYNC_SLOTS(ZT_SLOT_MEMBER)
#undef ZT_SLOT_MEMBER
  ZT_MEMBER(eventLogPolicy, "DWORD");
  ZT_MEMBER(nodeParams, "DWORD");
  ZT_MEMBER(ipsSettings, "ZtArray<DWORD>");
}

ZT_DESCRIBE(zt::ZtSSClientCrc32) {
  ZT_MEMBER(clnMainPrms, "DWORD");
  ZT_MEMBER(clnCrcPrms, "DWORD");
  ZT_BASE(zt::ZtClientCrc32);
}

ZT_DESCRIBE(zt::ZtSSGroupCrc32) {
  ZT_MEMBER(grpMainPrms, "DWORD");
  ZT_BASE(zt::ZtClientCrc32);
}

// The `crc32` defaults are constructed records: eight zero IDS/IPS entries each.
ZT_DESCRIBE(zt::ZtClientCrc32Params) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(crc32, "ZtSSClientCrc32");
}

ZT_DESCRIBE(zt::ZtGroupCrc32Params) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(crc32, "ZtSSGroupCrc32");
}

ZT_DESCRIBE(zt::ZtClientCrc32Header) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(compNameWithDomain, "ZTUString");
  ZT_MEMBER(ipList, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(crc32, "ZtClientCrc32");
  ZT_MEMBER(buildNumber, "WORD");
  ZT_MEMBER(updateNumber, "WORD");
  ZT_MEMBER(componentMap, "ComponentsMap");
}

namespace zt {

void RegisterCrcRecords(TypeRegistry& registry) {
  // ZtClientCrc32 goes first because the next two records name it as their base.
  RegisterRecords<ZtClientCrc32, ZtSSClientCrc32, ZtSSGroupCrc32, ZtClientCrc32Params,
                  ZtGroupCrc32Params, ZtClientCrc32Header>(registry);
}

}  // namespace zt
