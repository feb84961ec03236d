// Registry browsing, cryptographic providers, remote administration and system commands:
// messages of the product service.
//
// Every record only carries what travels: registry keys are not opened, command lines are not
// run, and the provider context is an opaque block that nothing here reads or changes.
#pragma once

#include "zt/records/control/logon.h"
#include "zt/records/control/message.h"
#include "zt/records/control/remote_admin.h"
#include "zt/records/control/removable_keys.h"

namespace zt {

#pragma pack(push, 1)

// A cryptographic provider context: 48 bytes that only the answering service interprets.
struct TCryptoProviderApi {
  uint8_t bytes[48] = {};
};

// The description of one installed provider: 6448 bytes that travel as they are.
struct TCryptoProviderInfo {
  uint8_t bytes[6448] = {};
};

// One algorithm a provider offers: 96 bytes that travel as they are.
struct TPROV_ENUMALGS_EX {
  uint8_t bytes[96] = {};
};

#pragma pack(pop)

static_assert(sizeof(TCryptoProviderApi) == 48 && sizeof(TCryptoProviderInfo) == 6448 &&
              sizeof(TPROV_ENUMALGS_EX) == 96);

// Opens a provider context for the provider settings of a removable key.
struct CTLS_IN_CAPI_INITPROV {
  TZTRmvKeyListItm rmvKeyItm;
};
static_assert(sizeof(CTLS_IN_CAPI_INITPROV) == 532);

#pragma pack(push, 1)

// The provider context that initialisation returned (CTLS_OUT_CAPI_INITPROV) or that a
// release gives back (CTLS_IN_CAPI_RELEASEPROV).
struct ZtCapiContext {
  TCryptoProviderApi mCProvApi;
};
struct CTLS_OUT_CAPI_INITPROV : ZtCapiContext {};
struct CTLS_IN_CAPI_RELEASEPROV : ZtCapiContext {};

#pragma pack(pop)

static_assert(sizeof(CTLS_OUT_CAPI_INITPROV) == 48 && sizeof(CTLS_IN_CAPI_RELEASEPROV) == 48);

// A buffer to encrypt (CTLS_IN_CAPI_ENCRYPT) or decrypt (CTLS_IN_CAPI_DECRYPT) in a provider
// context.
struct ZtCapiTransform {
  TCryptoProviderApi mCProvApi;
  ZtBinaryArray pInOutDataBuffer;
};
struct CTLS_IN_CAPI_ENCRYPT : ZtCapiTransform {};
struct CTLS_IN_CAPI_DECRYPT : ZtCapiTransform {};

// The encrypted (CTLS_OUT_CAPI_ENCRYPT) or decrypted (CTLS_OUT_CAPI_DECRYPT) bytes.
struct ZtCapiResult {
  ZtBinaryArray pOutDataBuffer;
};
struct CTLS_OUT_CAPI_ENCRYPT : ZtCapiResult {};
struct CTLS_OUT_CAPI_DECRYPT : ZtCapiResult {};

// Answers a release of a provider context.
ZT_MEMBERLESS_RECORD(CTLS_OUT_CAPI_RELEASEPROV);

// A command line for the answering service to run.
struct CTLS_SYSTEM_CMD_EXECUTE {
  ZTUString cmd;
};

#pragma pack(push, 1)

// The command's return value and the error number reported with it.
struct CTL_OUT_SYSTEM_CMD_EXECUTE {
  int32_t retValue = 0;
  int32_t errnoValue = 0;
};

// A device control request made through remote administration: the control code, the input
// and output byte counts and the logon session.
struct TZtRemoteAdmIn {
  DWORD ctlCode = 0;
  DWORD cbIn = 0;
  DWORD cbOut = 0;
  LUID luid{};
};

#pragma pack(pop)

static_assert(sizeof(CTL_OUT_SYSTEM_CMD_EXECUTE) == 8 && sizeof(TZtRemoteAdmIn) == 20 &&
              offsetof(TZtRemoteAdmIn, luid) == 12);

// One subkey: its name and whether it has subkeys of its own.
struct TZtRegKeyInfo {
  ZTUString name;
  WireBool childs = 0;
};

// The subkeys of a key, with the error code of the listing.
struct CTLS_OUT_REGISTRY_KEYS_LIST {
  ZtListZtNew<TZtRegKeyInfo> regList;
  DWORD winError = 0;
};

// One value of a key: its name and its registry value type.
struct TZtRegValueInfo {
  ZTUString name;
  DWORD type = 0;
};

// The values of a key, with the error code of the listing.
struct CTLS_OUT_REGISTRY_VALUES_LIST {
  ZtListZtNew<TZtRegValueInfo> regList;
  DWORD winError = 0;
};

// Asks for the provider initialisation list; the reply carries nothing.
ZT_MEMBERLESS_RECORD(CTLS_GET_CAPI_INITLIST);
ZT_MEMBERLESS_RECORD(CTLS_OUT_CAPI_INITLIST);
// Asks for the installed providers.
ZT_MEMBERLESS_RECORD(CTLS_GET_CAPI_PROVLIST);

// The installed providers. Their descriptions are not registered: the list travels untyped,
// each as its 6448 bytes.
struct CTLS_OUT_GET_CAPI_PROVLIST {
  ZtListZtNew<TCryptoProviderInfo> cryptoProvList;
};

#pragma pack(push, 1)

// Asks which hash algorithms the named provider allows for an algorithm. The name is 128
// UTF-16 code units, all of which travel.
struct CTLS_GET_CAPI_ALLOWEDHASHLIST {
  WCHAR inCryptoProvName[128] = {};
  ALG_ID inAlgoId = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTLS_GET_CAPI_ALLOWEDHASHLIST) == 260 &&
              offsetof(CTLS_GET_CAPI_ALLOWEDHASHLIST, inAlgoId) == 256);

// The allowed algorithms. They are not registered: the list travels untyped, each as its 96
// bytes.
struct CTLS_OUT_CAPI_ALLOWEDHASHLIST {
  ZtListZtNew<TPROV_ENUMALGS_EX> outAllowedHashList;
};

#pragma pack(push, 1)

// Remote administration of the driver for a logon session.
struct CTL_ZT_REMOTE_ADMIN_IN {
  LUID luid{};
};

// Starts remote administration for an authenticated user, with a logon session and an
// identifier. The user's password is wiped when the record is released.
struct CTLS_START_REMOTE_ADMIN {
  WireBool noEmptyFieldsFromSession = 0;
  TZtUserAuthInfo authInfo;
  LUID luid{};
  int64_t id = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTL_ZT_REMOTE_ADMIN_IN) == 8);
static_assert(sizeof(CTLS_START_REMOTE_ADMIN) == 631 &&
              offsetof(CTLS_START_REMOTE_ADMIN, authInfo) == 1 &&
              offsetof(CTLS_START_REMOTE_ADMIN, luid) == 615 &&
              offsetof(CTLS_START_REMOTE_ADMIN, id) == 623);

// Asks for the subkeys of the key named by `key` and `subKey`.
struct CTLS_GET_REGISTRY_KEYS_LIST {
  ZTUString key;
  ZTUString subKey;
};

// Asks for the values of the key named by `key` and `subKey`, with a value name.
struct CTLS_GET_REGISTRY_VALUES_LIST {
  ZTUString key;
  ZTUString subKey;
  ZTUString value;
};

ZT_RECORD_TYPE(CTLS_IN_CAPI_INITPROV);
ZT_RECORD_TYPE(CTLS_OUT_CAPI_INITPROV);
ZT_RECORD_TYPE(CTLS_IN_CAPI_ENCRYPT);
ZT_RECORD_TYPE(CTLS_OUT_CAPI_ENCRYPT);
ZT_RECORD_TYPE(CTLS_IN_CAPI_DECRYPT);
ZT_RECORD_TYPE(CTLS_OUT_CAPI_DECRYPT);
ZT_RECORD_TYPE(CTLS_IN_CAPI_RELEASEPROV);
ZT_RECORD_TYPE(CTLS_SYSTEM_CMD_EXECUTE);
ZT_RECORD_TYPE(CTL_OUT_SYSTEM_CMD_EXECUTE);
ZT_RECORD_TYPE(TZtRemoteAdmIn);
ZT_RECORD_TYPE(TZtRegKeyInfo);
ZT_RECORD_TYPE(CTLS_OUT_REGISTRY_KEYS_LIST);
ZT_RECORD_TYPE(TZtRegValueInfo);
ZT_RECORD_TYPE(CTLS_OUT_REGISTRY_VALUES_LIST);
ZT_RECORD_TYPE(CTLS_OUT_GET_CAPI_PROVLIST);
ZT_RECORD_TYPE(CTLS_GET_CAPI_ALLOWEDHASHLIST);
ZT_RECORD_TYPE(CTLS_OUT_CAPI_ALLOWEDHASHLIST);
ZT_RECORD_TYPE(CTL_ZT_REMOTE_ADMIN_IN);
ZT_RECORD_TYPE(CTLS_START_REMOTE_ADMIN);
ZT_RECORD_TYPE(CTLS_GET_REGISTRY_KEYS_LIST);
ZT_RECORD_TYPE(CTLS_GET_REGISTRY_VALUES_LIST);

// Registers this file's record types, the stop request of remote administration among them,
// in their registration order.
void RegisterServiceToolRecords(TypeRegistry& registry);

}  // namespace zt
