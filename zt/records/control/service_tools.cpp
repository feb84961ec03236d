// Registry browsing, cryptographic providers, remote administration and system commands:
// member descriptions.
#include "zt/records/control/service_tools.h"

#include "zt/serializer/members/builder.h"

// The two registry elements own a ZTUString and so are destroyed and handled member by member. The
// two provider elements below are flat byte blocks with nothing to destroy, which is why they use
// kFree with kBytes. Giving either of them a string member would call for the other pair.
ZT_POINTER_LIST_INSTANCE(zt::TZtRegKeyInfo, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TZtRegValueInfo, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TCryptoProviderInfo, kFree, kBytes);
ZT_POINTER_LIST_INSTANCE(zt::TPROV_ENUMALGS_EX, kFree, kBytes);

// Without a key in the stream: an all-zero key item.
ZT_DESCRIBE(zt::CTLS_IN_CAPI_INITPROV) { ZT_MEMBER(rmvKeyItm, "TZTRmvKeyListItm"); }

// The provider context is not registered: it travels as its 48 bytes, unchanged.
ZT_SHARED_MEMBERS(CapiContext) { ZT_MEMBER(mCProvApi, "TCryptoProviderApi"); }
ZT_DESCRIBE_WITH(zt::CTLS_OUT_CAPI_INITPROV, CapiContext);
ZT_DESCRIBE_WITH(zt::CTLS_IN_CAPI_RELEASEPROV, CapiContext);

// Each encrypt or decrypt request carries the whole provider context next to its buffer, so the
// request itself says which context to work in.
ZT_SHARED_MEMBERS(CapiTransform) {
  ZT_MEMBER(mCProvApi, "TCryptoProviderApi");
  ZT_MEMBER(pInOutDataBuffer, "ZtBinaryArray");
}
ZT_DESCRIBE_WITH(zt::CTLS_IN_CAPI_ENCRYPT, CapiTransform);
ZT_DESCRIBE_WITH(zt::CTLS_IN_CAPI_DECRYPT, CapiTransform);

// The reply holds only the resulting bytes; neither the context nor an error code comes back with
// them.
ZT_SHARED_MEMBERS(CapiResult) { ZT_MEMBER(pOutDataBuffer, "ZtBinaryArray"); }
ZT_DESCRIBE_WITH(zt::CTLS_OUT_CAPI_ENCRYPT, CapiResult);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_CAPI_DECRYPT, CapiResult);

ZT_DESCRIBE(zt::CTLS_SYSTEM_CMD_EXECUTE) { ZT_MEMBER(cmd, "ZTUString"); }

ZT_DESCRIBE(zt::CTL_OUT_SYSTEM_CMD_EXECUTE) {
  ZT_MEMBER(retValue, "int");
  ZT_MEMBER(errnoValue, "int");
}

// cbIn and cbOut are only byte counts; the buffers they measure are not members of this record.
ZT_DESCRIBE(zt::TZtRemoteAdmIn) {
  ZT_MEMBER(ctlCode, "DWORD");
  ZT_MEMBER(cbIn, "DWORD");
  ZT_MEMBER(cbOut, "DWORD");
  ZT_MEMBER(luid, "LUID");
}

ZT_DESCRIBE(zt::TZtRegKeyInfo) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(childs, "bool");
}

ZT_DESCRIBE(zt::CTLS_OUT_REGISTRY_KEYS_LIST) {
  ZT_MEMBER(regList, "ZtListZtNew<TZtRegKeyInfo>");
  // The error code travels beside the list, so a reader can tell a key without subkeys from a
  // listing that failed.
  ZT_MEMBER(winError, "DWORD");
}

ZT_DESCRIBE(zt::TZtRegValueInfo) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(type, "DWORD");
}

ZT_DESCRIBE(zt::CTLS_OUT_REGISTRY_VALUES_LIST) {
  ZT_MEMBER(regList, "ZtListZtNew<TZtRegValueInfo>");
  ZT_MEMBER(winError, "DWORD");
}

ZT_DESCRIBE(zt::CTLS_OUT_GET_CAPI_PROVLIST) {
  ZT_MEMBER(cryptoProvList, "ZtListZtNew<TCryptoProviderInfo>");
}

ZT_DESCRIBE(zt::CTLS_GET_CAPI_ALLOWEDHASHLIST) {
  // Only the element type is named, though the member is an array of 128 units. These take 128 * 2
  // = 256 bytes, and the 4 bytes of inAlgoId bring the record to 260.
  ZT_MEMBER(inCryptoProvName, "WCHAR");
  ZT_MEMBER(inAlgoId, "ALG_ID");
}

ZT_DESCRIBE(zt::CTLS_OUT_CAPI_ALLOWEDHASHLIST) {
  ZT_MEMBER(outAllowedHashList, "ZtListZtNew<TPROV_ENUMALGS_EX>");
}

ZT_DESCRIBE(zt::CTL_ZT_REMOTE_ADMIN_IN) { ZT_MEMBER(luid, "LUID"); }

ZT_DESCRIBE(zt::CTLS_START_REMOTE_ADMIN) {
  ZT_MEMBER(noEmptyFieldsFromSession, "bool");
  // The struct is packed, so authInfo starts at offset 1, right after the flag. It takes 614
  // bytes, which puts luid at 615 and id at 623. Any change to the size of TZtUserAuthInfo moves
  // both and trips the header's static_assert.
  ZT_MEMBER(authInfo, "TZtUserAuthInfo");
  ZT_MEMBER(luid, "LUID");
  ZT_MEMBER(id, "__int64");
}

ZT_DESCRIBE(zt::CTLS_GET_REGISTRY_KEYS_LIST) {
  ZT_MEMBER(key, "ZTUString");
  ZT_MEMBER(subKey, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_GET_REGISTRY_VALUES_LIST) {
  ZT_MEMBER(key, "ZTUString");
  ZT_MEMBER(subKey, "ZTUString");
  ZT_MEMBER(value, "ZTUString");
}

namespace zt {

void RegisterServiceToolRecords(TypeRegistry& registry) {
  RegisterRecords<CTLS_IN_CAPI_INITPROV, CTLS_OUT_CAPI_INITPROV, CTLS_IN_CAPI_ENCRYPT,
                  CTLS_OUT_CAPI_ENCRYPT, CTLS_IN_CAPI_DECRYPT, CTLS_OUT_CAPI_DECRYPT,
                  CTLS_IN_CAPI_RELEASEPROV, CTLS_OUT_CAPI_RELEASEPROV, CTLS_SYSTEM_CMD_EXECUTE,
                  CTL_OUT_SYSTEM_CMD_EXECUTE, TZtRemoteAdmIn, TZtRegKeyInfo,
                  CTLS_OUT_REGISTRY_KEYS_LIST, TZtRegValueInfo, CTLS_OUT_REGISTRY_VALUES_LIST,
                  CTLS_GET_CAPI_INITLIST, CTLS_OUT_CAPI_INITLIST, CTLS_GET_CAPI_PROVLIST,
                  CTLS_OUT_GET_CAPI_PROVLIST, CTLS_GET_CAPI_ALLOWEDHASHLIST,
                  CTLS_OUT_CAPI_ALLOWEDHASHLIST, CTL_ZT_REMOTE_ADMIN_IN, CTLS_START_REMOTE_ADMIN>(
      registry);
  // The remote administration types are registered between the two lists, after
  // CTLS_START_REMOTE_ADMIN and before CTLS_GET_REGISTRY_KEYS_LIST. Merging the two
  // RegisterRecords calls would change the registration order.
  RegisterRemoteAdminRecords(registry);
  RegisterRecords<CTLS_GET_REGISTRY_KEYS_LIST, CTLS_GET_REGISTRY_VALUES_LIST>(registry);
}

}  // namespace zt
