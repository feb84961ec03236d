// The policies segment of a client synchronisation: six security policies of a client.
#pragma once

#include "zt/platform/types.h"
#include "zt/records/policy/audit_policy.h"
#include "zt/records/policy/firewall_settings.h"
#include "zt/records/policy/integrity.h"
#include "zt/records/policy/logon_policy.h"
#include "zt/records/policy/mandatory.h"
#include "zt/records/policy/security_policy.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// The members, declared types and defaults of a group's policy set, under a name of its own.
// A missing policy takes its type's constructed value (the firewall settings without asking
// the driver, the event-log policy with port 514); a missing clearing policy is all zero.
struct ZtSyncPolicies {
  TZtLogonPolicy logon;
  TZtAuditPolicy audit;
  TZtIntegrityPolicy integrity;
  TZtClearingPolicy clearing;
  ZTFW_GlobalSettings firewall;
  TZtEventLogPolicy EventLogPolicy;
};

ZT_RECORD_TYPE(ZtSyncPolicies);

// Registers this file's record type.
void RegisterSyncPolicyRecords(TypeRegistry& registry);

}  // namespace zt
