// Named blobs of serialized data kept by the filter driver: member descriptions.
#include "records/firewall/serialized_data.h"

#include "registry/builder.h"

ZT_DESCRIBE(zt::CTL_SET_ZT_SERIALIZED_DATA) {
  ZT_MEMBER(m_path, "ZTUString");
  ZT_MEMBER(m_type, "SettingsType");
  ZT_MEMBER(m_BinaryData, "ZtBinaryArray");
}

ZT_DESCRIBE(zt::CTL_GET_ZT_SERIALIZED_DATA) {
  ZT_MEMBER(m_path, "ZTUString");
  ZT_MEMBER(m_type, "SettingsType");
}

ZT_DESCRIBE(zt::CTL_ZT_SERIALIZED_DATA) { ZT_MEMBER(m_BinaryData, "ZtBinaryArray"); }

namespace zt {

void RegisterSerializedDataRecords(TypeRegistry& registry) {
  RegisterRecords<CTL_SET_ZT_SERIALIZED_DATA, CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(registry);
}

}  // namespace zt
