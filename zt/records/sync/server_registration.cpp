// Server registration, network notices, client status changes and stamps:
// copies and member descriptions.
#include "zt/records/sync/server_registration.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies two of the records member by member, and describes nine record types to the serializer as
// lists of members with declared type names. RegisterServerRegistrationRecords then passes the
// nine types to a registry in one call. The copy constructors go through these assignments as
// well, starting from default-constructed members.
TZtRegisterServer& TZtRegisterServer::operator=(const TZtRegisterServer& other) noexcept {
  if (&other == this) return *this;
  action = other.action;
  ssAccessKey = other.ssAccessKey;
  // The status is dropped because the operator can only return the record, so a failed name does
  // not stop the members after it.
  compName.Assign(&other.compName).Ignore();
  ssName.Assign(&other.ssName).Ignore();
  bFromZtInst = other.bFromZtInst;
  return *this;
}

TZtNetUserPwdPacket& TZtNetUserPwdPacket::operator=(const TZtNetUserPwdPacket& other) noexcept {
  if (&other == this) return *this;
  clientName.Assign(&other.clientName).Ignore();
  clientNameWithDomain.Assign(&other.clientNameWithDomain).Ignore();
  ipList = other.ipList;
  userName.Assign(&other.userName).Ignore();
  // The secret string is passed by reference, while the plain strings beside it are passed by
  // address.
  password.Assign(other.password).Ignore();
  domain.Assign(&other.domain).Ignore();
  return *this;
}

}  // namespace zt

// The item holds only an identifier and a stamp, 16 bytes in all, so bytes are enough to copy it.
// A member that owns memory would need the kDestroy and kMembers form used for the next type,
// which holds strings and a list.
ZT_POINTER_LIST_INSTANCE(zt::TZtSSVTimeStampItem, kFree, kBytes);
ZT_POINTER_LIST_INSTANCE(zt::ZtChangeClientStatus, kDestroy, kMembers);

ZT_DESCRIBE(zt::TZtRegisterServer) {
  ZT_MEMBER(action, "DWORD");
  ZT_SECRET_FIELD(ssAccessKey, "TZtPwdHashUnion");
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(ssName, "ZTUString");
  ZT_MEMBER(bFromZtInst, "BOOL");
}

ZT_DESCRIBE(zt::TZtNetUserPwdPacket) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(clientNameWithDomain, "ZTUString");
  ZT_MEMBER(ipList, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(userName, "ZTUString");
  // Declared under the plain string's type name although the field is a ZtSecretString.
  ZT_MEMBER(password, "ZTUString");
  ZT_MEMBER(domain, "ZTUString");
}

ZT_DESCRIBE(zt::TZtNetInitJrnCollecting) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(clientNameWithDomain, "ZTUString");
  ZT_MEMBER(ipList, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(serverName, "ZTUString");
}

ZT_DESCRIBE(zt::TZtNetSrvBroadcastData) { ZT_MEMBER(fLastServer, "BOOL"); }

ZT_DESCRIBE(zt::ZtChangeClientStatus) {
  ZT_MEMBER(compName, "ZTUString");
  ZT_MEMBER(compNameWithDomain, "ZTUString");
  ZT_MEMBER(ipList, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(clientStatus, "ZtClientStatus");
}

ZT_DESCRIBE(zt::CTL_SEND_CLIENTSTATUS) { ZT_MEMBER(clientStatus, "ZtClientStatus"); }

ZT_DESCRIBE(zt::TZtSSVTimeStampItem) {
  // The default repeats the field's own initializer, so a change to one needs the same change in
  // the other.
  ZT_MEMBER(tsId, "ZtSyncItems", 0xFFFFFFFFu);
  ZT_MEMBER(timeStamp, "TZtSSVTimeStamp");
}

ZT_DESCRIBE(zt::TZtSSVTimeStampsList) { ZT_MEMBER(list, "ZtListZtNew<TZtSSVTimeStampItem>"); }
ZT_DESCRIBE(zt::ZtSSVSyncClientsStatus) { ZT_MEMBER(list, "ZtListZtNew<ZtChangeClientStatus>"); }

namespace zt {

void RegisterServerRegistrationRecords(TypeRegistry& registry) {
  // The two element records stand before the list records that hold them.
  RegisterRecords<TZtRegisterServer, TZtNetUserPwdPacket, TZtNetInitJrnCollecting,
                  TZtNetSrvBroadcastData, ZtChangeClientStatus, CTL_SEND_CLIENTSTATUS,
                  TZtSSVTimeStampItem, TZtSSVTimeStampsList, ZtSSVSyncClientsStatus>(registry);
}

}  // namespace zt
