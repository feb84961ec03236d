// Software and hardware integrity, the trusted loader and registry signatures.
#include "zt/records/control/integrity_messages.h"

#include "zt/serializer/members/builder.h"

// Names the members of the integrity requests and replies, then enters their types in the
// registry. Most are fixed-size packed records; the registry key request, which carries two
// strings, is not.
ZT_DESCRIBE(zt::CTL_OUT_CHECK_SWHW_INTEGRITY) { ZT_MEMBER(algorithm, "DWORD"); }

// One member covers the whole array: 19 signatures of 44 bytes, 836 bytes in all.
ZT_DESCRIBE(zt::TZtSwHwIntegrSigns) { ZT_MEMBER(integrity, "TZtSignature"); }

// Fixed arrays have no text form: the PIN never shows in one.
ZT_DESCRIBE(zt::CTLS_ENABLE_TRUST_LOADER) {
  ZT_MEMBER(Flag, "DWORD");
  ZT_MEMBER(AlgType, "DWORD");
  ZT_SECRET_FIELD(adminPinPwd, "char");
}

ZT_DESCRIBE(zt::CTL_SET_SWHW_INTEGRITY) {
  ZT_MEMBER(integrityType, "DWORD");
  ZT_MEMBER(algorithm, "DWORD");
}

ZT_DESCRIBE(zt::CTL_CHECK_SWHW_INTEGRITY) { ZT_MEMBER(integrityType, "DWORD"); }

// Both requests inherit checkFrom from ZtCheckAllRequest, so one list serves them and a member
// added here reaches both.
ZT_SHARED_MEMBERS(CheckAllRequest) { ZT_MEMBER(checkFrom, "DWORD"); }
ZT_DESCRIBE_WITH(zt::CTL_CHECKALL_SWHW_SIGNATURE, CheckAllRequest);
ZT_DESCRIBE_WITH(zt::CTL_CHECKALL_REGISTRY_KEYS_SIGNATURE, CheckAllRequest);

ZT_DESCRIBE(zt::CTLS_OUT_CALC_SWHW_SIGNATURE) { ZT_MEMBER(signature, "TZtSignature"); }

ZT_DESCRIBE(zt::CTLS_CALC_REGISTRY_KEY_SIGNATURE) {
  ZT_MEMBER(checkEntry, "bool");
  ZT_MEMBER(algorithm, "DWORD");
  ZT_MEMBER(keyName, "ZTUString");
  ZT_MEMBER(valueName, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_CALC_SWHW_SIGNATURE) {
  ZT_MEMBER(integrityType, "DWORD");
  ZT_MEMBER(cryptoAlgorithm, "DWORD");
  // A four-byte BOOL, not the one-byte flag used for checkEntry: three fields of 4 bytes make the
  // record's 12.
  ZT_MEMBER(bTestConnectWMIServer, "BOOL");
}

namespace zt {

void RegisterIntegrityMessageRecords(TypeRegistry& registry) {
  RegisterRecords<CTL_OUT_CHECK_SWHW_INTEGRITY, TZtSwHwIntegrSigns, CTLS_ENABLE_TRUST_LOADER,
                  CTL_SET_SWHW_INTEGRITY, CTL_CHECK_SWHW_INTEGRITY, CTL_CHECKALL_SWHW_SIGNATURE,
                  CTLS_OUT_CALC_SWHW_SIGNATURE, CTLS_CALC_REGISTRY_KEY_SIGNATURE,
                  CTL_CHECKALL_REGISTRY_KEYS_SIGNATURE, CTLS_CALC_SWHW_SIGNATURE>(registry);
}

}  // namespace zt
