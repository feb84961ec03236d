// Name lookups, domains and computer names: member descriptions.
#include "zt/records/control/name_lookups.h"

#include "zt/serializer/members/builder.h"

// Deleting a domain of the list releases its controller name, its SID and its name.
ZT_POINTER_LIST_INSTANCE(zt::ZtDomainInfo, kDestroy, kMembers);

ZT_DESCRIBE(zt::CTLS_OUT_WIN_LOOKUP_NAME) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(nameUse, "DWORD");
  ZT_MEMBER(domain, "ZTUString");
  // A reply without userSid leaves a value-constructed TZtSID here, so winError has to be read
  // before the SID is used.
  ZT_MEMBER(userSid, "TZtSID");
}

ZT_DESCRIBE(zt::CTLS_OUT_WIN_LOOKUP_SID) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(nameUse, "DWORD");
  ZT_MEMBER(domain, "ZTUString");
  ZT_MEMBER(userName, "ZTUString");
}

ZT_DESCRIBE(zt::ZtDomainInfo) {
  ZT_MEMBER(domName, "ZTUString");
  ZT_MEMBER(sid, "TZtSID");
  ZT_MEMBER(flag, "DWORD");
  // The odd spelling is part of the wire format and must stay. Nothing in the description ties the
  // flag to dcName, so a reader has to test it before using the name.
  ZT_MEMBER(dcGetted, "bool");
  ZT_MEMBER(dcName, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_OUT_ENUM_DOMAIN_TRUSTS) {
  ZT_MEMBER(winError, "DWORD");
  // This text is hashed as written, so it must match the peers' spelling to the character.
  ZT_MEMBER(domainsList, "ZtListZtNew<ZtDomainInfo>");
}

ZT_DESCRIBE(zt::CTLS_OUT_DC_NAME) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(compName, "ZTUString");
}

// This reply has no winError, unlike the lookup replies above; the outcome travels in the
// channel's trailer, and an empty name alone does not say why.
ZT_DESCRIBE(zt::CTLS_OUT_WIN_SUBJECT_NAME) { ZT_MEMBER(name, "ZTUString"); }

ZT_DESCRIBE(zt::CTLS_WIN_LOOKUP_NAME) {
  ZT_MEMBER(clearCache, "bool");
  ZT_MEMBER(system, "ZTUString");
  ZT_MEMBER(userName, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_WIN_LOOKUP_SID) {
  ZT_MEMBER(clearCache, "bool");
  ZT_MEMBER(builtinGroupDomain, "bool");
  ZT_MEMBER(system, "ZTUString");
  ZT_MEMBER(userSid, "TZtSID");
}

ZT_DESCRIBE(zt::CTLS_ENUM_DOMAIN_TRUSTS) { ZT_MEMBER(clearCache, "bool"); }

ZT_DESCRIBE(zt::CTLS_GET_DC_NAME) {
  ZT_MEMBER(clearCache, "bool");
  ZT_MEMBER(domainName, "ZTUString");
}

// Without a subject in the stream: type 0, priority 4, size 0 and a zero buffer.
ZT_DESCRIBE(zt::CTLS_WIN_SUBJECT_NAME) { ZT_MEMBER(subject, "TZtAccessSubject"); }

ZT_DESCRIBE(zt::CTLS_OUT_GET_COMP_NAMES) { ZT_MEMBER(names, "ZtCompNames"); }

namespace zt {

// CTLS_CMD_GET_COMP_NAMES has no members and so no description above; this list is the only place
// in the file that names it.
void RegisterNameLookupRecords(TypeRegistry& registry) {
  RegisterRecords<CTLS_OUT_WIN_LOOKUP_NAME, CTLS_OUT_WIN_LOOKUP_SID, ZtDomainInfo,
                  CTLS_OUT_ENUM_DOMAIN_TRUSTS, CTLS_OUT_DC_NAME, CTLS_OUT_WIN_SUBJECT_NAME,
                  CTLS_WIN_LOOKUP_NAME, CTLS_WIN_LOOKUP_SID, CTLS_ENUM_DOMAIN_TRUSTS,
                  CTLS_GET_DC_NAME, CTLS_WIN_SUBJECT_NAME, CTLS_CMD_GET_COMP_NAMES,
                  CTLS_OUT_GET_COMP_NAMES>(registry);
}

}  // namespace zt
