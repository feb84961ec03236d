// Driver and service control messages: the group's registration, in declaration order.
#include "records/control/group.h"

#include "records/control/account_messages.h"
#include "records/control/initialisation.h"
#include "records/control/journal_messages.h"
#include "records/control/logon.h"
#include "records/control/paging.h"
#include "records/control/policy_messages.h"
#include "records/control/remote_admin.h"
#include "records/control/server_link.h"
#include "records/control/sessions.h"
#include "records/control/status.h"

namespace zt {

void RegisterControlRecords(TypeRegistry& registry) {
  RegisterStatusRecords(registry);
  RegisterPagingRecords(registry);
  RegisterInitialisationRecords(registry);
  RegisterLogonRecords(registry);
  RegisterAccountMessageRecords(registry);
  RegisterSessionRecords(registry);
  RegisterPolicyMessageRecords(registry);
  RegisterJournalMessageRecords(registry);
  RegisterServerLinkRecords(registry);
  RegisterRemoteAdminRecords(registry);
}

}  // namespace zt
