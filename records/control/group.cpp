// Driver and service control messages: the group's registration, in the order the messages
// are built on each other.
#include "records/control/group.h"

#include "records/control/account_messages.h"
#include "records/control/clipboard.h"
#include "records/control/descriptors.h"
#include "records/control/disks.h"
#include "records/control/files.h"
#include "records/control/initialisation.h"
#include "records/control/integrity_messages.h"
#include "records/control/journal_messages.h"
#include "records/control/logon.h"
#include "records/control/name_lookups.h"
#include "records/control/paging.h"
#include "records/control/policy_messages.h"
#include "records/control/removable_keys.h"
#include "records/control/reports.h"
#include "records/control/resource_settings.h"
#include "records/control/server_link.h"
#include "records/control/service_tools.h"
#include "records/control/sessions.h"
#include "records/control/status.h"
#include "records/control/virtual_disks.h"
#include "records/control/windows_users.h"

namespace zt {

// Adds the control messages to the given registry by calling one registration function for each
// topic header, and keeps no state of its own. The calls run one after another, so a later topic
// can count on the records of an earlier one being registered already. Nothing is returned, so the
// caller learns nothing here about how a registration went. A topic whose call is left out stays
// out of this group, even with its header included.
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
  RegisterWindowsUserRecords(registry);
  RegisterNameLookupRecords(registry);
  RegisterFileRecords(registry);
  RegisterServiceToolRecords(registry);
  RegisterReportRecords(registry);
  // A new topic can go last only if no topic above holds its records as members.
  RegisterClipboardRecords(registry);
}

}  // namespace zt
