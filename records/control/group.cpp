// Driver and service control messages: the group's registration, in declaration order.
#include "records/control/group.h"

#include "records/control/account_messages.h"
#include "records/control/descriptors.h"
#include "records/control/disks.h"
#include "records/control/initialisation.h"
#include "records/control/integrity_messages.h"
#include "records/control/journal_messages.h"
#include "records/control/logon.h"
#include "records/control/paging.h"
#include "records/control/policy_messages.h"
#include "records/control/remote_admin.h"
#include "records/control/removable_keys.h"
#include "records/control/resource_settings.h"
#include "records/control/server_link.h"
#include "records/control/sessions.h"
#include "records/control/status.h"
#include "records/control/virtual_disks.h"

namespace zt {

void RegisterControlRecords(TypeRegistry& registry) {
  RegisterStatusRecords(registry);
  RegisterPagingRecords(registry);
  RegisterDiskRecords(registry);
  RegisterDescriptorRecords(registry);
  RegisterResourceSettingRecords(registry);
  RegisterLogonRecords(registry);
  RegisterAccountMessageRecords(registry);
  RegisterSessionRecords(registry);
  RegisterPolicyMessageRecords(registry);
  RegisterInitialisationRecords(registry);
  RegisterRemovableKeyRecords(registry);
  RegisterVirtualDiskRecords(registry);
  RegisterJournalMessageRecords(registry);
  RegisterServerLinkRecords(registry);
  RegisterIntegrityMessageRecords(registry);
  RegisterRemoteAdminRecords(registry);
}

}  // namespace zt
