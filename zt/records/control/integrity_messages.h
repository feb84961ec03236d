// Software and hardware integrity, the trusted loader and registry signatures.
#pragma once

#include "zt/records/control/message.h"
#include "zt/records/policy/time_values.h"

namespace zt {

#pragma pack(push, 1)

// The algorithm in force for a kind of integrity.
struct CTL_OUT_CHECK_SWHW_INTEGRITY {
  DWORD algorithm = 0;
};

// The signatures of the software and hardware environment, one slot per environment item.
struct TZtSwHwIntegrSigns {
  static constexpr uint32_t kItems = 19;
  TZtSignature integrity[kItems];
};

// Switches the trusted boot loader on or off with the administrator's PIN or password, which
// is wiped when the record is released.
struct CTLS_ENABLE_TRUST_LOADER {
  DWORD Flag = 0;
  DWORD AlgType = 0;
  char adminPinPwd[20] = {};

  CTLS_ENABLE_TRUST_LOADER() = default;
  CTLS_ENABLE_TRUST_LOADER(const CTLS_ENABLE_TRUST_LOADER&) = default;
  CTLS_ENABLE_TRUST_LOADER& operator=(const CTLS_ENABLE_TRUST_LOADER&) = default;
  ~CTLS_ENABLE_TRUST_LOADER() { internal::WipeBytes(adminPinPwd, sizeof(adminPinPwd)); }
};

// Sets integrity control of the environment for one kind of integrity, with an algorithm.
struct CTL_SET_SWHW_INTEGRITY {
  DWORD integrityType = 0;
  DWORD algorithm = 0;
};

// Asks the driver to check the environment's integrity for one kind of integrity.
struct CTL_CHECK_SWHW_INTEGRITY {
  DWORD integrityType = 0;
};

// Asks for a check of every signature, saying from where it is asked:
// CTL_CHECKALL_SWHW_SIGNATURE of the environment's, CTL_CHECKALL_REGISTRY_KEYS_SIGNATURE of
// the controlled registry keys'.
struct ZtCheckAllRequest {
  DWORD checkFrom = 0;
};
struct CTL_CHECKALL_SWHW_SIGNATURE : ZtCheckAllRequest {};
struct CTL_CHECKALL_REGISTRY_KEYS_SIGNATURE : ZtCheckAllRequest {};

// The computed signature of the environment.
struct CTLS_OUT_CALC_SWHW_SIGNATURE {
  TZtSignature signature;
};

// Asks the service to compute the environment's signature for one kind of integrity, and
// to test its connection to the management-instrumentation server (a 32-bit BOOL).
struct CTLS_CALC_SWHW_SIGNATURE {
  DWORD integrityType = 0;
  DWORD cryptoAlgorithm = 0;
  BOOL bTestConnectWMIServer = 0;
};

#pragma pack(pop)

// Pointer-free, with a destructor of its own: its bytes travel as they are.
template <>
inline constexpr bool kTravelsRaw<CTLS_ENABLE_TRUST_LOADER> = true;

// Asks the service to compute the signature of a registry key or of one of its values.
struct CTLS_CALC_REGISTRY_KEY_SIGNATURE {
  WireBool checkEntry = 0;
  DWORD algorithm = 0;
  ZTUString keyName;
  ZTUString valueName;
};

static_assert(sizeof(CTL_OUT_CHECK_SWHW_INTEGRITY) == 4);
static_assert(sizeof(TZtSwHwIntegrSigns) == 836);
static_assert(sizeof(CTLS_ENABLE_TRUST_LOADER) == 28 &&
              offsetof(CTLS_ENABLE_TRUST_LOADER, adminPinPwd) == 8);
static_assert(sizeof(CTL_SET_SWHW_INTEGRITY) == 8 && sizeof(CTL_CHECK_SWHW_INTEGRITY) == 4 &&
              sizeof(CTL_CHECKALL_SWHW_SIGNATURE) == 4 &&
              sizeof(CTL_CHECKALL_REGISTRY_KEYS_SIGNATURE) == 4);
static_assert(sizeof(CTLS_OUT_CALC_SWHW_SIGNATURE) == 44);
static_assert(sizeof(CTLS_CALC_SWHW_SIGNATURE) == 12 &&
              offsetof(CTLS_CALC_SWHW_SIGNATURE, bTestConnectWMIServer) == 8);

ZT_RECORD_TYPE(CTL_OUT_CHECK_SWHW_INTEGRITY);
ZT_RECORD_TYPE(TZtSwHwIntegrSigns);
ZT_RECORD_TYPE(CTLS_ENABLE_TRUST_LOADER);
ZT_RECORD_TYPE(CTL_SET_SWHW_INTEGRITY);
ZT_RECORD_TYPE(CTL_CHECK_SWHW_INTEGRITY);
ZT_RECORD_TYPE(CTL_CHECKALL_SWHW_SIGNATURE);
ZT_RECORD_TYPE(CTLS_OUT_CALC_SWHW_SIGNATURE);
ZT_RECORD_TYPE(CTLS_CALC_REGISTRY_KEY_SIGNATURE);
ZT_RECORD_TYPE(CTL_CHECKALL_REGISTRY_KEYS_SIGNATURE);
ZT_RECORD_TYPE(CTLS_CALC_SWHW_SIGNATURE);

// Registers this file's record types in declaration order.
void RegisterIntegrityMessageRecords(TypeRegistry& registry);

}  // namespace zt
