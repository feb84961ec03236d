// Installation data and the unit options of a virtualisation infrastructure.
#pragma once

#include <cstdint>

#include "zt/core/wide_string.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

#pragma pack(push, 1)

// A 76-byte key block, opaque here; never registered, so it travels as its bytes.
struct _TZtKey {
  uint8_t bytes[76] = {};
};
using TZtKey = _TZtKey;

// The data of one installation of the product. The server key is wiped when the record goes.
struct ZtInstallData {
  uint32_t ztVersion = 0;
  uint8_t unused_[20] = {};  // bytes 4 to 23 hold nothing that travels
  char16_t superAdminName[96] = {};
  char16_t secServer[256] = {};
  char16_t secServKey[32] = {};
  char16_t confFile[260] = {};
  uint8_t ztDefaultCfgMode = 0;

  ZtInstallData() noexcept = default;
  ZtInstallData(const ZtInstallData&) noexcept = default;
  ZtInstallData& operator=(const ZtInstallData&) noexcept = default;
  ~ZtInstallData() { internal::WipeBytes(secServKey, sizeof(secServKey)); }
};

#pragma pack(pop)

static_assert(sizeof(TZtKey) == 76);
static_assert(sizeof(ZtInstallData) == 1313 && offsetof(ZtInstallData, superAdminName) == 24 &&
              offsetof(ZtInstallData, secServer) == 216 &&
              offsetof(ZtInstallData, secServKey) == 728 &&
              offsetof(ZtInstallData, confFile) == 792 &&
              offsetof(ZtInstallData, ztDefaultCfgMode) == 1312);

// The options of a unit in a virtualisation infrastructure: its role, its security server and
// the key that server generated. The key is wiped when the options go.
struct ZtViUnitOptions {
  uint32_t unitRole = 0;
  ZTUString ssName;
  TZtKey ssGeneratedKey;

  ZtViUnitOptions() noexcept = default;
  ZtViUnitOptions(const ZtViUnitOptions& source) noexcept { *this = source; }
  // The name (left empty when no memory is found for it), then the key and the role.
  ZtViUnitOptions& operator=(const ZtViUnitOptions& source) noexcept;
  ~ZtViUnitOptions() { internal::WipeBytes(&ssGeneratedKey, sizeof(ssGeneratedKey)); }
};

ZT_RECORD_TYPE(ZtInstallData);
ZT_RECORD_TYPE(ZtViUnitOptions);

// Registers this file's record types in declaration order.
void RegisterInstallDataRecords(TypeRegistry& registry);

}  // namespace zt
