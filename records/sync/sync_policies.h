// The policies segment of a client synchronisation: six security policies of a client.
#pragma once

#include "platform/types.h"
#include "records/policy/audit_policy.h"
#include "records/policy/firewall_settings.h"
#include "records/policy/integrity.h"
#include "records/policy/logon_policy.h"
#include "records/policy/mandatory.h"
#include "records/policy/security_policy.h"
#include "serializer/registry/record.h"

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
