// Server registration, the network notices between clients and servers, client
// status changes and synchronisation-item stamps.
#pragma once

#include <cstdint>

#include "zt/core/ptr_list.h"
#include "zt/core/secret_string.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/control/server_link.h"
#include "zt/records/policy/time_values.h"
#include "zt/serializer/codecs/value_codec.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// A security server's registration in a security domain. The access-key block
// is a secret: a copy replaces all 64 bytes, and the block is wiped when the
// record goes.
struct TZtRegisterServer {
  DWORD action = 0;
  TZtPwdHashUnion ssAccessKey;
  ZTUString compName;
  ZTUString ssName;
  BOOL bFromZtInst = 0;

  TZtRegisterServer() noexcept = default;
  TZtRegisterServer(const TZtRegisterServer& other) noexcept { *this = other; }
  // Every member; names that cannot be copied for lack of memory are left
  // empty, unreported.
  TZtRegisterServer& operator=(const TZtRegisterServer& other) noexcept;
  ~TZtRegisterServer() { internal::WipeBytes(&ssAccessKey, sizeof(ssAccessKey)); }
};

// A client's user credentials. The password is a secret string: it shows in no
// text form and leaves nothing behind when it is replaced, emptied or released.
struct TZtNetUserPwdPacket {
  ZTUString clientName;
  ZTUString clientNameWithDomain;
  ZtListZtNew<ZTUString> ipList;
  ZTUString userName;
  ZtSecretString password;
  ZTUString domain;

  TZtNetUserPwdPacket() noexcept = default;
  TZtNetUserPwdPacket(const TZtNetUserPwdPacket& other) noexcept { *this = other; }
  // Every member; texts that cannot be copied for lack of memory are left
  // empty, unreported.
  TZtNetUserPwdPacket& operator=(const TZtNetUserPwdPacket& other) noexcept;
};

// The start of journal collection: the client and the server that collects.
struct TZtNetInitJrnCollecting {
  ZTUString clientName;
  ZTUString clientNameWithDomain;
  ZtListZtNew<ZTUString> ipList;
  ZTUString serverName;
};

// A server's broadcast notice.
struct TZtNetSrvBroadcastData {
  BOOL fLastServer = 0;
};

// The status of one named client.
struct ZtChangeClientStatus {
  ZTUString compName;
  ZTUString compNameWithDomain;
  ZtListZtNew<ZTUString> ipList;
  ZtClientStatus clientStatus;
};

// The control message that carries a client status.
struct CTL_SEND_CLIENTSTATUS {
  ZtClientStatus clientStatus;
};

// A synchronisation item; the values are not named, the registered default is
// 0xFFFFFFFF.
enum class ZtSyncItems : uint32_t {};

// The version stamp of one synchronisation item.
struct TZtSSVTimeStampItem {
  ZtSyncItems tsId = ZtSyncItems{0xFFFFFFFF};
  TZtSSVTimeStamp timeStamp;
};

static_assert(sizeof(TZtSSVTimeStampItem) == 16);

// The stamps of several synchronisation items.
struct TZtSSVTimeStampsList {
  ZtListZtNew<TZtSSVTimeStampItem> list;
};

// Status changes of several clients.
struct ZtSSVSyncClientsStatus {
  ZtListZtNew<ZtChangeClientStatus> list;
};

ZT_RECORD_TYPE(TZtRegisterServer);
ZT_RECORD_TYPE(TZtNetUserPwdPacket);
ZT_RECORD_TYPE(TZtNetInitJrnCollecting);
ZT_RECORD_TYPE(TZtNetSrvBroadcastData);
ZT_RECORD_TYPE(ZtChangeClientStatus);
ZT_RECORD_TYPE(CTL_SEND_CLIENTSTATUS);
ZT_RECORD_TYPE(TZtSSVTimeStampItem);
ZT_RECORD_TYPE(TZtSSVTimeStampsList);
ZT_RECORD_TYPE(ZtSSVSyncClientsStatus);

// Registers this file's record types in declaration order.
void RegisterServerRegistrationRecords(TypeRegistry& registry);

}  // namespace zt
