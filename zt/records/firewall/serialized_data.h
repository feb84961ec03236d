// Named blobs of serialized data kept by the filter driver, named events and the small
// firewall and IPS service messages.
#pragma once

#include <cstdint>

#include "zt/core/binary_array.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/policy/time_values.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The kind of a stored blob.
enum SettingsType : uint32_t {
  kSettingsUnset = 0,
  kSettingsIpsPolicy = 3,  // the stored copies of the IDS/IPS settings
};

// What a policy-journal entry of the firewall records.
enum TZtChangePolicyJrnEvent : uint32_t {
  kPolicyJrnEventDefault = 0xC4,
};

// Stores `m_BinaryData` under `m_path` and `m_type`; answered with CTL_OUT_EMPTY.
struct CTL_SET_ZT_SERIALIZED_DATA {
  ZTUString m_path;
  SettingsType m_type = kSettingsUnset;
  ZtBinaryArray m_BinaryData;
};

// Asks for the blob stored under `m_path` and `m_type`; answered with CTL_ZT_SERIALIZED_DATA.
struct CTL_GET_ZT_SERIALIZED_DATA {
  ZTUString m_path;
  SettingsType m_type = kSettingsUnset;
};

// Resets the IPS update parameters to their defaults.
struct CTL_IPS_RESET_UPDATE_PARAM_DEFAULT {};

// Sets the named event `m_name`; answered with CTL_OUT_ZT_NAMED_EVENT.
struct CTL_SET_ZT_NAMED_EVENT {
  ZTUString m_name;
};

// Resets the named event `m_name`; answered with CTL_OUT_ZT_NAMED_EVENT.
struct CTL_RESET_ZT_NAMED_EVENT {
  ZTUString m_name;
};

// Whether a user is attempting to log on.
struct CTL_SET_USERLOGIN_ATTEMPT {
  WireBool m_bLoginAttempt = 1;
};

// Asks for the driver's date and time; answered with CTL_OUT_ZT_SDZ_DATETIME.
struct CTL_GET_ZT_SDZ_DATETIME {};

// The driver's date and time.
struct CTL_OUT_ZT_SDZ_DATETIME {
  TZtLockDateTime m_ztDateTime;
};

// Adds one event to the firewall's policy journal.
struct CTL_FW_ADD_LOG_EVENT_POLICE_JOURNAL {
  uint32_t param = 0;
  TZtChangePolicyJrnEvent action = kPolicyJrnEventDefault;
  NTSTATUS evnt = 0;
  ZTUString comment;
};

// The state of a named event before it was set or reset.
struct CTL_OUT_ZT_NAMED_EVENT {
  WireBool PrevState = 0;
};

// Whether this computer holds the vCenter role.
struct CTL_FW_SET_VCENTER_ROLE {
  WireBool vCenterRole = 0;
};

// Asks which firewall and IPS settings changed; answered with CTL_OUT_GET_FW_IPS_CHANGES.
struct CTL_GET_FW_IPS_CHANGES {};

// One flag per kind of firewall or IPS change.
struct CTL_OUT_GET_FW_IPS_CHANGES {
  WireBool IpsUpdateSettings = 0;
  WireBool IpsUpdateStart = 0;
  WireBool IpsWinLogSignatures = 0;
  WireBool IpsTrafficSignatures = 0;
  WireBool IpsOnOff = 0;
  WireBool FwFilterSettings = 0;
  WireBool FwFilterOnOff = 0;
  WireBool FwOnOff = 0;
  WireBool FwIpsStopService = 0;
};

// Stops the thread `threadId` waiting for firewall and IPS changes.
struct CTL_STOP_GET_FW_IPS_CHANGES {
  uint32_t threadId = 0;
};

// Tells the IPS that its library was attached to a process.
struct CTL_SET_IPS_DLL_PROCESS_ATTACH {};

// Asks for the DNS names of an address; answered with CTL_FW_OUT_DNS_NAMES.
struct CTL_FW_GET_DNS_NAMES {
  SOCKADDR_INET addr{};
};

// The DNS names of an address.
struct CTL_FW_OUT_DNS_NAMES {
  ZtArray<ZTUString> DnsNames;
};

// Stops the firewall and IPS service.
struct CTL_STOP_FW_IPS_SERVICE {};

// Asks whether the caller may stop the firewall and IPS service.
struct CTL_IS_STOP_FW_IPS_SERVICE_RIGHTS {};

// One fetched blob. Its only member lies at its start, so a ZtBinaryArray may stand in for it.
struct CTL_ZT_SERIALIZED_DATA {
  ZtBinaryArray m_BinaryData;
};

static_assert(sizeof(CTL_SET_USERLOGIN_ATTEMPT) == 1 && sizeof(CTL_OUT_ZT_SDZ_DATETIME) == 7 &&
              sizeof(CTL_OUT_ZT_NAMED_EVENT) == 1 && sizeof(CTL_FW_SET_VCENTER_ROLE) == 1 &&
              sizeof(CTL_STOP_GET_FW_IPS_CHANGES) == 4 && sizeof(CTL_FW_GET_DNS_NAMES) == 28);
static_assert(sizeof(CTL_OUT_GET_FW_IPS_CHANGES) == 9 &&
              offsetof(CTL_OUT_GET_FW_IPS_CHANGES, FwIpsStopService) == 8);

ZT_RECORD_TYPE(CTL_SET_ZT_SERIALIZED_DATA);
ZT_RECORD_TYPE(CTL_GET_ZT_SERIALIZED_DATA);
ZT_RECORD_TYPE(CTL_IPS_RESET_UPDATE_PARAM_DEFAULT);
ZT_RECORD_TYPE(CTL_SET_ZT_NAMED_EVENT);
ZT_RECORD_TYPE(CTL_RESET_ZT_NAMED_EVENT);
ZT_RECORD_TYPE(CTL_SET_USERLOGIN_ATTEMPT);
ZT_RECORD_TYPE(CTL_GET_ZT_SDZ_DATETIME);
ZT_RECORD_TYPE(CTL_OUT_ZT_SDZ_DATETIME);
ZT_RECORD_TYPE(CTL_FW_ADD_LOG_EVENT_POLICE_JOURNAL);
ZT_RECORD_TYPE(CTL_OUT_ZT_NAMED_EVENT);
ZT_RECORD_TYPE(CTL_FW_SET_VCENTER_ROLE);
ZT_RECORD_TYPE(CTL_GET_FW_IPS_CHANGES);
ZT_RECORD_TYPE(CTL_OUT_GET_FW_IPS_CHANGES);
ZT_RECORD_TYPE(CTL_STOP_GET_FW_IPS_CHANGES);
ZT_RECORD_TYPE(CTL_SET_IPS_DLL_PROCESS_ATTACH);
ZT_RECORD_TYPE(CTL_FW_GET_DNS_NAMES);
ZT_RECORD_TYPE(CTL_FW_OUT_DNS_NAMES);
ZT_RECORD_TYPE(CTL_STOP_FW_IPS_SERVICE);
ZT_RECORD_TYPE(CTL_IS_STOP_FW_IPS_SERVICE_RIGHTS);
ZT_RECORD_TYPE(CTL_ZT_SERIALIZED_DATA);

// Registers this file's record types in declaration order.
void RegisterSerializedDataRecords(TypeRegistry& registry);

}  // namespace zt
