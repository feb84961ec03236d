// Synchronisation CRC records: one CRC-32 word per kind of synchronised data of a computer,
// the server's per-client and per-group words, and a computer's CRC report.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/ptr_list.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/control/status.h"
#include "zt/records/sync/sync_headers.h"
#include "zt/serializer/codecs/value_codec.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One word per segment slot of the synchronisation header, under the slot's name and in
// slot order, two more words and one per IDS/IPS settings item. A constructed record has
// all words 0 and eight IDS/IPS entries of 0; its registered default has none, so a
// record reset by its type name or read from a stream without `ipsSettings` has none.
struct ZtClientCrc32 {
#define ZT_SLOT_WORD(slot) DWORD slot = 0;
  ZT_SYNC_SLOTS(ZT_SLOT_WORD)
#undef ZT_SLOT_WORD
  DWORD eventLogPolicy = 0;
  DWORD nodeParams = 0;
  ZtArray<DWORD> ipsSettings;

  static constexpr int32_t kConstructedIpsEntries = 8;

  // The registered defaults, then eight zero IDS/IPS entries (none when memory runs out).
  ZtClientCrc32() noexcept;
};

// The server's words of one client.
struct ZtSSClientCrc32 : ZtClientCrc32 {
  DWORD clnMainPrms = 0;
  DWORD clnCrcPrms = 0;
};

// The server's words of one group.
struct ZtSSGroupCrc32 : ZtClientCrc32 {
  DWORD grpMainPrms = 0;
};

// A client's name with its server-side words.
struct ZtClientCrc32Params {
  ZTUString compName;
  ZtSSClientCrc32 crc32;
};

// A group's name with its server-side words.
struct ZtGroupCrc32Params {
  ZTUString compName;
  ZtSSGroupCrc32 crc32;
};

// A computer's CRC report: its names and addresses, its CRC words, its version numbers and
// its installed components.
struct ZtClientCrc32Header {
  ZTUString compName;
  ZTUString compNameWithDomain;
  ZtListZtNew<ZTUString> ipList;
  ZtClientCrc32 crc32;
  WORD buildNumber = 0;
  WORD updateNumber = 0;
  ComponentsMap componentMap = 0;
};

static_assert(offsetof(ZtClientCrc32, nodeParams) == 27 * sizeof(DWORD));

ZT_RECORD_TYPE(ZtClientCrc32);
ZT_RECORD_TYPE(ZtSSClientCrc32);
ZT_RECORD_TYPE(ZtSSGroupCrc32);
ZT_RECORD_TYPE(ZtClientCrc32Params);
ZT_RECORD_TYPE(ZtGroupCrc32Params);
ZT_RECORD_TYPE(ZtClientCrc32Header);

// Registers this file's record types in declaration order.
void RegisterCrcRecords(TypeRegistry& registry);

}  // namespace zt
