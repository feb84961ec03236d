// Account, configuration and security-policy records: the group's registration, in the
// order the records are built on each other.
#include "zt/records/policy/group.h"

#include "zt/records/policy/accounts.h"
#include "zt/records/policy/audit_policy.h"
#include "zt/records/policy/blocked_exts.h"
#include "zt/records/policy/filter_expressions.h"
#include "zt/records/policy/firewall_filters.h"
#include "zt/records/policy/firewall_settings.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/ids_settings.h"
#include "zt/records/policy/install_data.h"
#include "zt/records/policy/integrity.h"
#include "zt/records/policy/logon_policy.h"
#include "zt/records/policy/mandatory.h"
#include "zt/records/policy/print_stamps.h"
#include "zt/records/policy/security_domain.h"
#include "zt/records/policy/security_policy.h"
#include "zt/records/policy/server_config.h"
#include "zt/records/policy/time_values.h"
#include "zt/records/policy/user_rights.h"

namespace zt {

// Passes one registry through the registration function of each policy area, so a caller needs a
// single call to register the whole group. Areas whose records serve as members elsewhere come
// before the areas that use them. A new area needs its header included above and a call placed
// after those it builds on.
void RegisterPolicyRecords(TypeRegistry& registry) {
  RegisterIdentityRecords(registry);
  RegisterTimeValueRecords(registry);
  RegisterUserRightsRecords(registry);
  RegisterIdsSettingsRecords(registry);
  RegisterFilterExpressionRecords(registry);
  // Filter rules hold a list of `TZtAccessSubject`, which the identity call above registers.
  RegisterFirewallFilterRecords(registry);
  // `ZTFW_GlobalSettings` embeds `ZT_IDS_Settings`, so this call follows the one for the IDS
  // settings.
  RegisterFirewallSettingsRecords(registry);
  RegisterAccountRecords(registry);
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
