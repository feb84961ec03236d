// Driver and service control messages: the group's registration, in the order the messages
// are built on each other.
#include "zt/records/control/group.h"

#include "zt/records/control/account_messages.h"
#include "zt/records/control/clipboard.h"
#include "zt/records/control/descriptors.h"
#include "zt/records/control/disks.h"
#include "zt/records/control/files.h"
#include "zt/records/control/initialisation.h"
#include "zt/records/control/integrity_messages.h"
#include "zt/records/control/journal_messages.h"
#include "zt/records/control/logon.h"
#include "zt/records/control/name_lookups.h"
#include "zt/records/control/paging.h"
#include "zt/records/control/policy_messages.h"
#include "zt/records/control/removable_keys.h"
#include "zt/records/control/reports.h"
#include "zt/records/control/resource_settings.h"
#include "zt/records/control/server_link.h"
#include "zt/records/control/service_tools.h"
#include "zt/records/control/sessions.h"
#include "zt/records/control/status.h"
#include "zt/records/control/virtual_disks.h"
#include "zt/records/control/windows_users.h"

namespace zt {

// Fills one registry with the control group's record types by passing it through one registration
// function per topic, in a fixed sequence. Nothing is kept between the calls and nothing is
// returned, so a caller gets no word here of a registration that failed. The sequence is part of
// the result: moving a call changes the registration order of the whole group.
void RegisterControlRecords(TypeRegistry& registry) {
  // Comes ahead of the initialisation records, whose ZtSystemInfo holds a ZtStatusInfo by value.
  RegisterStatusRecords(registry);
  RegisterPagingRecords(registry);
  RegisterDiskRecords(registry);
  // Precedes the file records: requests such as CTLS_RESTORE_FILECOPY hold a TZtDescrId, and
  // files.h builds on descriptors.h.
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
  RegisterClipboardRecords(registry);
}

}  // namespace zt
