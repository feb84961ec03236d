// Account, configuration and security-policy records: the group's registration, in the
// order the records are built on each other.
#include "records/policy/group.h"

#include "records/policy/accounts.h"
#include "records/policy/audit_policy.h"
#include "records/policy/blocked_exts.h"
#include "records/policy/filter_expressions.h"
#include "records/policy/firewall_filters.h"
#include "records/policy/firewall_settings.h"
#include "records/policy/identity.h"
#include "records/policy/ids_settings.h"
#include "records/policy/install_data.h"
#include "records/policy/integrity.h"
#include "records/policy/logon_policy.h"
#include "records/policy/mandatory.h"
#include "records/policy/print_stamps.h"
#include "records/policy/security_domain.h"
#include "records/policy/security_policy.h"
#include "records/policy/server_config.h"
#include "records/policy/time_values.h"
#include "records/policy/user_rights.h"

namespace zt {

// Passes one registry through the registration function of each policy header in turn.
// RegisterRecordGroups runs this group first, so its types are present when the journal, firewall,
// control and server groups register theirs. The sequence is part of the contract: a call for a
// new header belongs after the calls for the headers whose records it builds on.
void RegisterPolicyRecords(TypeRegistry& registry) {
  RegisterIdentityRecords(registry);
  RegisterTimeValueRecords(registry);
  RegisterUserRightsRecords(registry);
  RegisterIdsSettingsRecords(registry);
  RegisterFilterExpressionRecords(registry);
  RegisterFirewallFilterRecords(registry);
  RegisterFirewallSettingsRecords(registry);
  RegisterAccountRecords(registry);
  // The commands in server_to_server.h build on the security-domain and time-value headers; both
  // are registered in this group, ahead of the server group.
  RegisterSecurityDomainRecords(registry);
  RegisterServerConfigurationRecords(registry);
  RegisterInstallDataRecords(registry);
  RegisterLogonPolicyRecords(registry);
  RegisterPrintStampRecords(registry);
  RegisterMandatoryRecords(registry);
  RegisterIntegrityRecords(registry);
  RegisterBlockedExtRecords(registry);
  RegisterAuditPolicyRecords(registry);
  RegisterSecurityPolicyRecords(registry);
}

}  // namespace zt
