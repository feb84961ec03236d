// Journal messages: adding records, the Linux-client journal, clearing a journal, copying a
// file into the logs, and fetching records page by page.
#pragma once

#include "zt/records/control/message.h"
#include "zt/records/journal/journal_props.h"
#include "zt/records/journal/local_journals.h"
#include "zt/records/journal/server_journals.h"
#include "zt/records/policy/time_values.h"

namespace zt {

// Adds one record to the access journal, with a text to be added to its process name.
struct CTL_ADD_RECORD_ACCESS_JRN {
  TZTAccessJournalRecSerial accessRec;
  ZTUString addstringtoprocessname;
};

// One attempt to log on from a remote computer. Its result starts as "result unknown".
struct ZtRemoteLogonAttemptJrnInfo {
  static constexpr DWORD kResultUnknown = 0x60000001;

  ZTUString name;
  ZTUString domainName;
  ZTUString computerName;
  DWORD mandatLevel = 0;
  DWORD mandatMark = 0;
  DWORD result = kResultUnknown;
  ZtRegUserFlg flg;
};

// A page of journal records, each held by a shared pointer: a record may sit in several pages
// at once and goes with the last one that holds it.
template <class T>
struct ZtJournalPage {
  ZtListZtNew<TPtr<T>> recordsList;
};

struct CTL_OUT_LOGON_JRN_RECORDS : ZtJournalPage<TZTLogonJournalRecSerial> {};
struct CTL_OUT_ACCOUNT_JRN_RECORDS : ZtJournalPage<TZTAccountJournalRecSerial> {};
struct CTL_OUT_ACCESS_JRN_RECORDS : ZtJournalPage<TZTAccessJournalRecSerial> {};
struct CTL_OUT_PRINT_JRN_RECORDS : ZtJournalPage<TZTPrintJournalRecSerial> {};
struct CTL_OUT_POLICY_JRN_RECORDS : ZtJournalPage<TZTPolicyJournalRecSerial> {};
struct CTL_OUT_PROCESS_JRN_RECORDS : ZtJournalPage<TZTProcessJournalRecSerial> {};
struct CTL_OUT_ZT_LINUX_JRN_RECORDS : ZtJournalPage<TZTLinuxRecSerial> {};
struct SS_CMD_OUT_LINUX_JRN_RECORDS : ZtJournalPage<TZTLinuxRecSerial> {};

#pragma pack(push, 1)

// Asks for `requiredCount` records of one journal from `getFromIndex` on.
struct ZtJournalPageRequest {
  DWORD getFromIndex = 0;
  DWORD requiredCount = 0;
};
struct CTL_GET_LOGON_JRN_RECORDS : ZtJournalPageRequest {};
struct CTL_GET_ACCOUNT_JRN_RECORDS : ZtJournalPageRequest {};
struct CTL_GET_ACCESS_JRN_RECORDS : ZtJournalPageRequest {};
struct CTL_GET_PRINT_JRN_RECORDS : ZtJournalPageRequest {};
struct CTL_GET_POLICY_JRN_RECORDS : ZtJournalPageRequest {};
struct CTL_GET_PROCESS_JRN_RECORDS : ZtJournalPageRequest {};
struct CTL_GET_PACKETS_JRN_RECORDS : ZtJournalPageRequest {};
struct CTL_GET_CONNECTS_PACKETS_JRN_RECORDS : ZtJournalPageRequest {};
struct CTL_GET_IPS_OS_EVENT_JRN_RECORDS : ZtJournalPageRequest {};
struct CTL_GET_IPS_TRAFFIC_JRN_RECORDS : ZtJournalPageRequest {};
struct CTL_GET_IPS_APPL_CTRL_JRN_RECORDS : ZtJournalPageRequest {};

#pragma pack(pop)

static_assert(sizeof(CTL_GET_LOGON_JRN_RECORDS) == 8 &&
              sizeof(CTL_GET_IPS_APPL_CTRL_JRN_RECORDS) == 8);

// The same for the Linux journal of one client.
struct ZtLinuxJournalPageRequest {
  DWORD getFromIndex = 0;
  DWORD requiredCount = 0;
  ZTUString clientName;
};
struct CTL_GET_ZT_LINUX_JRN_RECORDS : ZtLinuxJournalPageRequest {};
struct SS_CMD_GET_LINUX_JRN_RECORDS : ZtLinuxJournalPageRequest {};

#pragma pack(push, 1)

// The date and time given to an added print record.
struct CTL_OUT_ADD_RECORD_PRINT_JRN {
  TZtLockDateTime dateTime;
};

// Whether auditing is on for the printer asked about.
struct CTL_OUT_PRINTERS_AUDIT {
  WireBool auditOn = 0;
};

// Clears one journal, named by its journal-kind number.
struct CTL_CLEAR_JRN {
  DWORD jrnType = 33;
};

#pragma pack(pop)

static_assert(sizeof(CTL_OUT_ADD_RECORD_PRINT_JRN) == 7 && sizeof(CTL_OUT_PRINTERS_AUDIT) == 1 &&
              sizeof(CTL_CLEAR_JRN) == 4);

// Adds a remote logon attempt to the journal.
struct CTL_ADD_REMOTE_LOGON_ATTEMPT_TO_JRN {
  ZtRemoteLogonAttemptJrnInfo logonAttemptInfo;
};

// Adds one record to the print journal.
struct CTL_ADD_RECORD_PRINT_JRN {
  TZTPrintJournalRecSerial printRec;
};

// Saves the shadow copy of a printed document.
struct CTL_SAVE_PRINT_SHADOW_COPY {
  TZTPrintShadowCopy shadowCopy;
};

// Adds a policy-change record to the policy journal.
struct CTL_ADD_RECORD_POLICY_JRN {
  TZTPolicyJournalRecSerial chPolicyRec;
};

// Adds one record to the Linux journal of a client.
struct CTL_ADD_ZT_LINUX_JRN {
  ZTUString clientName;
  TZTLinuxRecSerial ztlLinuxRec;
};

// Clears the Linux journal of a client (CTL_CLEAR_ZT_LINUX_JRN to the driver,
// SS_CMD_CLEAR_LINUXJRN to the security server).
struct ZtLinuxJournalClient {
  ZTUString clientName;
};
struct CTL_CLEAR_ZT_LINUX_JRN : ZtLinuxJournalClient {};
struct SS_CMD_CLEAR_LINUXJRN : ZtLinuxJournalClient {};

// Adds a list of records to the Linux journal of a client; the list owns its records.
struct ZtLinuxJournalList {
  ZTUString clientName;
  ZtListZtNew<TZTLinuxRecSerial> jrnList;
};
struct CTL_ADD_ZT_LINUX_JRN_LIST : ZtLinuxJournalList {};
struct SS_CMD_ADD_ZT_LINUX_JRN_LIST : ZtLinuxJournalList {};

// Puts the outcome of clearing a file into the journal: the file, the access-journal event
// to record and the clearing's status.
struct CTL_CLEARING_STATUS_TO_JRN {
  static constexpr TZtAccessJrnEvent kDefaultEvent{24};

  ZTUString filePath;
  TZtAccessJrnEvent accessJrnEvent = kDefaultEvent;
  NTSTATUS result = 0;
};

// Copies the file at `path` into the log folder; the path is only carried.
struct CTL_COPY_FILE_TO_LOGS {
  ZTUPath path;
};

// The security server's command that adds one record to a client's Linux journal.
struct SS_CMD_ADD_LINUX_JRN {
  ZTUString clientName;
  TZTLinuxRecSerial hyperVisorRec;
};

ZT_RECORD_TYPE(CTL_ADD_RECORD_ACCESS_JRN);
ZT_RECORD_TYPE(ZtRemoteLogonAttemptJrnInfo);
ZT_RECORD_TYPE(CTL_OUT_LOGON_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_OUT_ACCOUNT_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_OUT_ACCESS_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_OUT_PRINT_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_OUT_POLICY_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_OUT_PROCESS_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_GET_ZT_LINUX_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_OUT_ZT_LINUX_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_OUT_ADD_RECORD_PRINT_JRN);
ZT_RECORD_TYPE(CTL_OUT_PRINTERS_AUDIT);
ZT_RECORD_TYPE(CTL_CLEAR_JRN);
ZT_RECORD_TYPE(CTL_ADD_REMOTE_LOGON_ATTEMPT_TO_JRN);
ZT_RECORD_TYPE(CTL_ADD_RECORD_PRINT_JRN);
ZT_RECORD_TYPE(CTL_SAVE_PRINT_SHADOW_COPY);
ZT_RECORD_TYPE(CTL_ADD_RECORD_POLICY_JRN);
ZT_RECORD_TYPE(CTL_ADD_ZT_LINUX_JRN);
ZT_RECORD_TYPE(CTL_CLEAR_ZT_LINUX_JRN);
ZT_RECORD_TYPE(CTL_ADD_ZT_LINUX_JRN_LIST);
ZT_RECORD_TYPE(CTL_CLEARING_STATUS_TO_JRN);
ZT_RECORD_TYPE(CTL_GET_LOGON_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_GET_ACCOUNT_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_GET_ACCESS_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_GET_PRINT_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_GET_POLICY_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_GET_PROCESS_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_GET_PACKETS_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_GET_CONNECTS_PACKETS_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_GET_IPS_OS_EVENT_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_GET_IPS_TRAFFIC_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_GET_IPS_APPL_CTRL_JRN_RECORDS);
ZT_RECORD_TYPE(CTL_COPY_FILE_TO_LOGS);
ZT_RECORD_TYPE(SS_CMD_ADD_LINUX_JRN);
ZT_RECORD_TYPE(SS_CMD_GET_LINUX_JRN_RECORDS);
ZT_RECORD_TYPE(SS_CMD_CLEAR_LINUXJRN);
ZT_RECORD_TYPE(SS_CMD_ADD_ZT_LINUX_JRN_LIST);
ZT_RECORD_TYPE(SS_CMD_OUT_LINUX_JRN_RECORDS);

// Registers this file's record types in declaration order.
void RegisterJournalMessageRecords(TypeRegistry& registry);

}  // namespace zt
