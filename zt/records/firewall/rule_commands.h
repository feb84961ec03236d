// Rule commands, notifications for the security server, file checks and CRC queries of the
// firewall and the IPS.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// Four-byte enumeration naming one IDS/IPS settings item. Only its numbers travel.
enum class ZtIpsSettingsId : uint32_t {};

// Asks the service to run a rule's command. The command is only carried here: nothing in
// this layer runs it or looks inside it.
struct CTLS_RUN_RULE_CMD {
  ZTUString strCmd;
};

// Tells the security server that a firewall rule was violated.
struct CTLS_SS_FWRULE_VIOLATION {
  DWORD rid = 0;
  ZTUString descr;
  BOOL bLocalNotification = 0;
};

// Tells the security server of an IPS event.
struct CTLS_SS_IPS_NOTIFICATION {
  DWORD rid = 0;
  DWORD subsystem = 0;
  ZTUString descr;
  BOOL bLocalNotification = 0;
};

// The same notification, addressed to the user.
struct CTLS_SS_IPS_NOTIFICATION_USER {
  CTLS_SS_IPS_NOTIFICATION notify;
};

// Asks whether the file at `FilePath` is digitally signed; answered with
// CTL_OUT_FILE_DIGITALLY_SIGNED. The path is only carried: nothing here opens it.
struct CTL_FILE_DIGITALLY_SIGNED {
  ZTUString FilePath;
};

// Asks the service to copy a file. Both paths are only carried: nothing here opens them.
struct CTLS_COPY_FILE {
  ZTUString source;
  ZTUString destination;
  WireBool failIfExists = 0;
};

// Asks the service for the names of the installed antivirus products.
struct CTLS_OUT_ANTIVIRUS_INFO {
  ZtArray<ZTUString> AntiVirusList;
};

#pragma pack(push, 1)

// Whether the file asked about is signed, with the check's own result.
struct CTL_OUT_FILE_DIGITALLY_SIGNED {
  ULONG ReturnVal = 0;
  BOOL bFileSigned = 0;
};

// The status of an IPS installation; answers CTL_IPS_INSTALL.
struct CTL_IPS_INSTALL_OUT {
  NTSTATUS errCode = 0;
};

// CRC queries: each carries a CRC-32 and is answered with CTLS_OUT_FW_CRC32. How the values
// are computed is not this layer's business: the records only carry them.
struct CTLS_IN_FW_GET_RULES_CRC32 {  // the filter rules
  DWORD crc32 = 0;
};
struct CTLS_IN_FW_GET_FILTERS_CRC32 {  // the application filters
  DWORD crc32 = 0;
};
struct CTLS_IN_FW_GET_EXCEPTION_CRC32 {  // the exceptions
  DWORD crc32 = 0;
};
struct CTLS_IN_FW_GET_WEB_RULE_ARRAY_CRC32 {  // the web-rule array
  DWORD crc32 = 0;
};
struct CTLS_IN_FW_GET_POLICY_CRC32 {  // the firewall policy
  DWORD crc32 = 0;
};
// The answer to every CRC query.
struct CTLS_OUT_FW_CRC32 {
  DWORD crc32 = 0;
};
// The CRC query of one IDS/IPS synchronisation item.
struct CTLS_IN_FW_GET_IPS_SYNC_ITEM_CRC32 {
  ZtIpsSettingsId m_SyncItems{};
  DWORD m_crc32 = 0;
};

// The Windows automatic-update option.
struct CTLS_OUT_WINDOWS_UPDATE_INFO {
  DWORD AUOptions = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTL_OUT_FILE_DIGITALLY_SIGNED) == 8 &&
              offsetof(CTL_OUT_FILE_DIGITALLY_SIGNED, bFileSigned) == 4);
static_assert(sizeof(CTL_IPS_INSTALL_OUT) == 4 && sizeof(CTLS_OUT_FW_CRC32) == 4 &&
              sizeof(CTLS_OUT_WINDOWS_UPDATE_INFO) == 4);
static_assert(sizeof(CTLS_IN_FW_GET_IPS_SYNC_ITEM_CRC32) == 8 &&
              offsetof(CTLS_IN_FW_GET_IPS_SYNC_ITEM_CRC32, m_crc32) == 4);

// Requests without content.
struct CTL_IPS_INSTALL {};               // answered with CTL_IPS_INSTALL_OUT
struct CTLS_GET_ANTIVIRUS_INFO {};       // answered with CTLS_OUT_ANTIVIRUS_INFO
struct CTLS_GET_WINDOWS_UPDATE_INFO {};  // answered with CTLS_OUT_WINDOWS_UPDATE_INFO

ZT_RECORD_TYPE(CTLS_RUN_RULE_CMD);
ZT_RECORD_TYPE(CTLS_SS_FWRULE_VIOLATION);
ZT_RECORD_TYPE(CTLS_SS_IPS_NOTIFICATION);
ZT_RECORD_TYPE(CTLS_SS_IPS_NOTIFICATION_USER);
ZT_RECORD_TYPE(CTL_FILE_DIGITALLY_SIGNED);
ZT_RECORD_TYPE(CTL_OUT_FILE_DIGITALLY_SIGNED);
ZT_RECORD_TYPE(CTLS_COPY_FILE);
ZT_RECORD_TYPE(CTL_IPS_INSTALL_OUT);
ZT_RECORD_TYPE(CTLS_IN_FW_GET_RULES_CRC32);
ZT_RECORD_TYPE(CTLS_IN_FW_GET_FILTERS_CRC32);
ZT_RECORD_TYPE(CTLS_IN_FW_GET_EXCEPTION_CRC32);
ZT_RECORD_TYPE(CTLS_IN_FW_GET_WEB_RULE_ARRAY_CRC32);
ZT_RECORD_TYPE(CTLS_IN_FW_GET_POLICY_CRC32);
ZT_RECORD_TYPE(CTLS_OUT_FW_CRC32);
ZT_RECORD_TYPE(CTLS_IN_FW_GET_IPS_SYNC_ITEM_CRC32);
ZT_RECORD_TYPE(CTLS_OUT_ANTIVIRUS_INFO);
ZT_RECORD_TYPE(CTLS_OUT_WINDOWS_UPDATE_INFO);
ZT_RECORD_TYPE(CTL_IPS_INSTALL);
ZT_RECORD_TYPE(CTLS_GET_ANTIVIRUS_INFO);
ZT_RECORD_TYPE(CTLS_GET_WINDOWS_UPDATE_INFO);

// Registers this file's record types in declaration order.
void RegisterRuleCommandRecords(TypeRegistry& registry);

}  // namespace zt
