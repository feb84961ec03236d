// Name lookups, domains and computer names: messages of the product service.
//
// The service answers them from the platform's account and domain services; the records
// carry the codes it passes on (winError, nameUse, flag) without reading them. A request's
// `clearCache` asks the service to forget earlier lookups first.
#pragma once

#include "zt/records/control/message.h"
#include "zt/records/policy/accounts.h"
#include "zt/records/policy/identity.h"

namespace zt {

// The SID and domain of an account name, as the lookup on a system gave them.
struct CTLS_OUT_WIN_LOOKUP_NAME {
  DWORD winError = 0;
  DWORD nameUse = 0;
  ZTUString domain;
  TZtSID userSid;
};

// The account name and domain of a SID, as the lookup on a system gave them.
struct CTLS_OUT_WIN_LOOKUP_SID {
  DWORD winError = 0;
  DWORD nameUse = 0;
  ZTUString domain;
  ZTUString userName;
};

// One domain of the trust list: name, SID, flag word and, once `dcGetted` says so, the name
// of its domain controller.
struct ZtDomainInfo {
  ZTUString domName;
  TZtSID sid;
  DWORD flag = 0;
  WireBool dcGetted = 0;
  ZTUString dcName;
};

// The domain trusts.
struct CTLS_OUT_ENUM_DOMAIN_TRUSTS {
  DWORD winError = 0;
  ZtListZtNew<ZtDomainInfo> domainsList;
};

// The computer name of a domain controller.
struct CTLS_OUT_DC_NAME {
  DWORD winError = 0;
  ZTUString compName;
};

// The name of an access subject.
struct CTLS_OUT_WIN_SUBJECT_NAME {
  ZTUString name;
};

// Asks for the SID and domain of the account `userName`, looked up on `system`.
struct CTLS_WIN_LOOKUP_NAME {
  WireBool clearCache = 0;
  ZTUString system;
  ZTUString userName;
};

// Asks for the account name and domain of `userSid`, looked up on `system`.
struct CTLS_WIN_LOOKUP_SID {
  WireBool clearCache = 0;
  WireBool builtinGroupDomain = 0;
  ZTUString system;
  TZtSID userSid;
};

#pragma pack(push, 1)

// Asks for the domain trusts.
struct CTLS_ENUM_DOMAIN_TRUSTS {
  WireBool clearCache = 0;
};

// Asks for the name of an access subject.
struct CTLS_WIN_SUBJECT_NAME {
  TZtAccessSubject subject;
};

#pragma pack(pop)

static_assert(sizeof(CTLS_ENUM_DOMAIN_TRUSTS) == 1 && sizeof(CTLS_WIN_SUBJECT_NAME) == 199);

// Asks for the name of a domain controller of `domainName`.
struct CTLS_GET_DC_NAME {
  WireBool clearCache = 0;
  ZTUString domainName;
};

// Asks for the computer's names (the reply is CTLS_OUT_GET_COMP_NAMES).
ZT_MEMBERLESS_RECORD(CTLS_CMD_GET_COMP_NAMES);

// The computer's names.
struct CTLS_OUT_GET_COMP_NAMES {
  ZtCompNames names;
};

ZT_RECORD_TYPE(CTLS_OUT_WIN_LOOKUP_NAME);
ZT_RECORD_TYPE(CTLS_OUT_WIN_LOOKUP_SID);
ZT_RECORD_TYPE(ZtDomainInfo);
ZT_RECORD_TYPE(CTLS_OUT_ENUM_DOMAIN_TRUSTS);
ZT_RECORD_TYPE(CTLS_OUT_DC_NAME);
ZT_RECORD_TYPE(CTLS_OUT_WIN_SUBJECT_NAME);
ZT_RECORD_TYPE(CTLS_WIN_LOOKUP_NAME);
ZT_RECORD_TYPE(CTLS_WIN_LOOKUP_SID);
ZT_RECORD_TYPE(CTLS_ENUM_DOMAIN_TRUSTS);
ZT_RECORD_TYPE(CTLS_GET_DC_NAME);
ZT_RECORD_TYPE(CTLS_WIN_SUBJECT_NAME);
ZT_RECORD_TYPE(CTLS_OUT_GET_COMP_NAMES);

// Registers this file's record types in their registration order.
void RegisterNameLookupRecords(TypeRegistry& registry);

}  // namespace zt
