// The configuration of a security server as one record, and the messages that move it.
#include "zt/records/policy/server_config.h"

#include "zt/core/wide_string.h"
#include "zt/serializer/members/builder.h"

namespace zt {

using internal::WipeBytes;

SS_CONFIGURATION& SS_CONFIGURATION::operator=(const SS_CONFIGURATION& other) noexcept {
  if (&other == this) return *this;
  params.CopyFrom(other.params);
  accesskey = other.accesskey;
#define ZT_SECTION_COPY(name) name.CopyFrom(other.name);
  ZT_SS_CONFIGURATION_SECTIONS(ZT_SECTION_COPY)
#undef ZT_SECTION_COPY
  return *this;
}

// The buffers go in reverse declaration order after this body.
SS_CONFIGURATION::~SS_CONFIGURATION() { WipeBytes(&accesskey, sizeof(accesskey)); }

}  // namespace zt

ZT_DESCRIBE(zt::SS_CONFIGURATION) {
  ZT_MEMBER(params, "ZtBinaryArray");
  ZT_SECRET_FIELD(accesskey, "TInternalHash");
#define ZT_SECTION_DESCRIBE(name) ZT_MEMBER(name, "ZtBinaryArray");
  ZT_SS_CONFIGURATION_SECTIONS(ZT_SECTION_DESCRIBE)
#undef ZT_SECTION_DESCRIBE
}

ZT_DESCRIBE(zt::SS_CMD_GET_CONFIGURATION) { (void)zt_record; }

ZT_DESCRIBE(zt::SS_OUT_GET_CONFIGURATION) { ZT_MEMBER(configuration, "SS_CONFIGURATION"); }

ZT_DESCRIBE(zt::SS_CMD_SET_CONFIGURATION) { ZT_MEMBER(configuration, "SS_CONFIGURATION"); }

ZT_DESCRIBE(zt::SS_OUT_SET_CONFIGURATION) { (void)zt_record; }

namespace zt {

void RegisterServerConfigurationRecords(TypeRegistry& registry) {
  RegisterRecords<SS_CONFIGURATION, SS_CMD_GET_CONFIGURATION, SS_OUT_GET_CONFIGURATION,
                  SS_CMD_SET_CONFIGURATION, SS_OUT_SET_CONFIGURATION>(registry);
}

}  // namespace zt
