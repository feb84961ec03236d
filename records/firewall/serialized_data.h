// Named blobs of serialized data kept by the filter driver.
#pragma once

#include <cstdint>

#include "core/binary_array.h"
#include "core/wide_string.h"
#include "registry/record.h"

namespace zt {

class TypeRegistry;

// The kind of a stored blob.
enum SettingsType : uint32_t {
  kSettingsUnset = 0,
  kSettingsIpsPolicy = 3,  // the stored copies of the IDS/IPS settings
};

// Stores `m_BinaryData` under `m_path` and `m_type`; answered with CTL_OUT_EMPTY.
struct CTL_SET_ZT_SERIALIZED_DATA {
  ZTUString m_path;
  SettingsType m_type = kSettingsUnset;
  ZtBinaryArray m_BinaryData;
};
ZT_RECORD_TYPE(CTL_SET_ZT_SERIALIZED_DATA);

// Asks for the blob stored under `m_path` and `m_type`; answered with CTL_ZT_SERIALIZED_DATA.
struct CTL_GET_ZT_SERIALIZED_DATA {
  ZTUString m_path;
  SettingsType m_type = kSettingsUnset;
};
ZT_RECORD_TYPE(CTL_GET_ZT_SERIALIZED_DATA);

// One fetched blob. Its only member lies at its start, so a ZtBinaryArray may stand in for it.
struct CTL_ZT_SERIALIZED_DATA {
  ZtBinaryArray m_BinaryData;
};
ZT_RECORD_TYPE(CTL_ZT_SERIALIZED_DATA);

// Registers this file's record types in declaration order.
void RegisterSerializedDataRecords(TypeRegistry& registry);

}  // namespace zt
