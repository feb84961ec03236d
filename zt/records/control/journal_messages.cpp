// Journal messages: adding records, the Linux-client journal, clearing a journal, copying a
// file into the logs, and fetching records page by page.
#include "zt/records/control/journal_messages.h"

#include "zt/serializer/members/builder.h"

// Describes the journal messages member by member, then registers their types in one list. Pages
// are fetched by a request with a start index and a count, and come back as a recordsList. Where a
// driver message (CTL_) and its SS_CMD_ counterpart have the same members, both draw on one shared
// list, so the two cannot drift apart. A third argument to a member gives the value it takes when
// the input lacks it.
ZT_DESCRIBE(zt::CTL_ADD_RECORD_ACCESS_JRN) {
  ZT_MEMBER(accessRec, "TZTAccessJournalRecSerial");
  ZT_MEMBER(addstringtoprocessname, "ZTUString");
}

ZT_DESCRIBE(zt::ZtRemoteLogonAttemptJrnInfo) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(domainName, "ZTUString");
  ZT_MEMBER(computerName, "ZTUString");
  ZT_MEMBER(mandatLevel, "DWORD");
  ZT_MEMBER(mandatMark, "DWORD");
  // An attempt that arrives without a result is marked with the named constant for an unknown one,
  // so it isn't read as some real outcome.
  ZT_MEMBER(result, "DWORD", zt::ZtRemoteLogonAttemptJrnInfo::kResultUnknown);
  ZT_MEMBER(flg, "ZtRegUserFlg");
}

ZT_DESCRIBE(zt::CTL_OUT_LOGON_JRN_RECORDS) {
  // The list's elements are named as TPtr of a record, as in the other page replies; the record
  // type is what differs between them.
  ZT_MEMBER(recordsList, "ZtListZtNew<TPtr<TZTLogonJournalRecSerial>>");
}
ZT_DESCRIBE(zt::CTL_OUT_ACCOUNT_JRN_RECORDS) {
  ZT_MEMBER(recordsList, "ZtListZtNew<TPtr<TZTAccountJournalRecSerial>>");
}
ZT_DESCRIBE(zt::CTL_OUT_ACCESS_JRN_RECORDS) {
  ZT_MEMBER(recordsList, "ZtListZtNew<TPtr<TZTAccessJournalRecSerial>>");
}
ZT_DESCRIBE(zt::CTL_OUT_PRINT_JRN_RECORDS) {
  ZT_MEMBER(recordsList, "ZtListZtNew<TPtr<TZTPrintJournalRecSerial>>");
}
ZT_DESCRIBE(zt::CTL_OUT_POLICY_JRN_RECORDS) {
  ZT_MEMBER(recordsList, "ZtListZtNew<TPtr<TZTPolicyJournalRecSerial>>");
}
ZT_DESCRIBE(zt::CTL_OUT_PROCESS_JRN_RECORDS) {
  ZT_MEMBER(recordsList, "ZtListZtNew<TPtr<TZTProcessJournalRecSerial>>");
}

// Serves both forms of the reply, so each struct must have a recordsList of exactly this type.
ZT_SHARED_MEMBERS(LinuxJournalPage) {
  ZT_MEMBER(recordsList, "ZtListZtNew<TPtr<TZTLinuxRecSerial>>");
}
ZT_DESCRIBE_WITH(zt::CTL_OUT_ZT_LINUX_JRN_RECORDS, LinuxJournalPage);
ZT_DESCRIBE_WITH(zt::SS_CMD_OUT_LINUX_JRN_RECORDS, LinuxJournalPage);

// The plain page request plus clientName, which says whose Linux journal is meant.
ZT_SHARED_MEMBERS(LinuxJournalPageRequest) {
  ZT_MEMBER(getFromIndex, "DWORD");
  ZT_MEMBER(requiredCount, "DWORD");
  ZT_MEMBER(clientName, "ZTUString");
}
ZT_DESCRIBE_WITH(zt::CTL_GET_ZT_LINUX_JRN_RECORDS, LinuxJournalPageRequest);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_LINUX_JRN_RECORDS, LinuxJournalPageRequest);

ZT_DESCRIBE(zt::CTL_OUT_ADD_RECORD_PRINT_JRN) { ZT_MEMBER(dateTime, "TZtLockDateTime"); }
ZT_DESCRIBE(zt::CTL_OUT_PRINTERS_AUDIT) { ZT_MEMBER(auditOn, "bool"); }
// A request without jrnType is taken as 33, not 0, so a sender that means any other journal has to
// state its type.
ZT_DESCRIBE(zt::CTL_CLEAR_JRN) { ZT_MEMBER(jrnType, "DWORD", 33); }

ZT_DESCRIBE(zt::CTL_ADD_REMOTE_LOGON_ATTEMPT_TO_JRN) {
  ZT_MEMBER(logonAttemptInfo, "ZtRemoteLogonAttemptJrnInfo");
}
ZT_DESCRIBE(zt::CTL_ADD_RECORD_PRINT_JRN) { ZT_MEMBER(printRec, "TZTPrintJournalRecSerial"); }
ZT_DESCRIBE(zt::CTL_SAVE_PRINT_SHADOW_COPY) { ZT_MEMBER(shadowCopy, "TZTPrintShadowCopy"); }
ZT_DESCRIBE(zt::CTL_ADD_RECORD_POLICY_JRN) { ZT_MEMBER(chPolicyRec, "TZTPolicyJournalRecSerial"); }

// The single-record form has no shared list: its record is called ztlLinuxRec here and
// hyperVisorRec in SS_CMD_ADD_LINUX_JRN, though both are a TZTLinuxRecSerial.
ZT_DESCRIBE(zt::CTL_ADD_ZT_LINUX_JRN) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(ztlLinuxRec, "TZTLinuxRecSerial");
}

ZT_SHARED_MEMBERS(LinuxJournalClient) { ZT_MEMBER(clientName, "ZTUString"); }
ZT_DESCRIBE_WITH(zt::CTL_CLEAR_ZT_LINUX_JRN, LinuxJournalClient);
ZT_DESCRIBE_WITH(zt::SS_CMD_CLEAR_LINUXJRN, LinuxJournalClient);

ZT_SHARED_MEMBERS(LinuxJournalList) {
  ZT_MEMBER(clientName, "ZTUString");
  // Holds the records themselves, without the TPtr that the page replies put around theirs. The
  // two list types are not interchangeable.
  ZT_MEMBER(jrnList, "ZtListZtNew<TZTLinuxRecSerial>");
}
ZT_DESCRIBE_WITH(zt::CTL_ADD_ZT_LINUX_JRN_LIST, LinuxJournalList);
ZT_DESCRIBE_WITH(zt::SS_CMD_ADD_ZT_LINUX_JRN_LIST, LinuxJournalList);

ZT_DESCRIBE(zt::CTL_CLEARING_STATUS_TO_JRN) {
  ZT_MEMBER(filePath, "ZTUString");
  // Falls back to the struct's own kDefaultEvent, so the default is kept in one place.
  ZT_MEMBER(accessJrnEvent, "TZtAccessJrnEvent", zt::CTL_CLEARING_STATUS_TO_JRN::kDefaultEvent);
  ZT_MEMBER(result, "NTSTATUS");
}

// Shared by eleven requests that differ only in the journal they ask for. With getFromIndex 200
// and requiredCount 50, a request asks for 50 records starting from index 200.
ZT_SHARED_MEMBERS(JournalPageRequest) {
  ZT_MEMBER(getFromIndex, "DWORD");
  ZT_MEMBER(requiredCount, "DWORD");
}
ZT_DESCRIBE_WITH(zt::CTL_GET_LOGON_JRN_RECORDS, JournalPageRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_ACCOUNT_JRN_RECORDS, JournalPageRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_ACCESS_JRN_RECORDS, JournalPageRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_PRINT_JRN_RECORDS, JournalPageRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_POLICY_JRN_RECORDS, JournalPageRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_PROCESS_JRN_RECORDS, JournalPageRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_PACKETS_JRN_RECORDS, JournalPageRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_CONNECTS_PACKETS_JRN_RECORDS, JournalPageRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_IPS_OS_EVENT_JRN_RECORDS, JournalPageRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_IPS_TRAFFIC_JRN_RECORDS, JournalPageRequest);
ZT_DESCRIBE_WITH(zt::CTL_GET_IPS_APPL_CTRL_JRN_RECORDS, JournalPageRequest);

ZT_DESCRIBE(zt::CTL_COPY_FILE_TO_LOGS) { ZT_MEMBER(path, "ZTUPath"); }

ZT_DESCRIBE(zt::SS_CMD_ADD_LINUX_JRN) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(hyperVisorRec, "TZTLinuxRecSerial");
}

namespace zt {

void RegisterJournalMessageRecords(TypeRegistry& registry) {
  // This list, not the order of the descriptions above, sets the registration order.
  // ZtRemoteLogonAttemptJrnInfo comes before the message that holds it, the Linux page request
  // before its reply, and the five SS_CMD_ types close the list. Add a new type with these
  // positions in mind, since inserting one shifts those after it.
  RegisterRecords<
      CTL_ADD_RECORD_ACCESS_JRN, ZtRemoteLogonAttemptJrnInfo, CTL_OUT_LOGON_JRN_RECORDS,
      CTL_OUT_ACCOUNT_JRN_RECORDS, CTL_OUT_ACCESS_JRN_RECORDS, CTL_OUT_PRINT_JRN_RECORDS,
      CTL_OUT_POLICY_JRN_RECORDS, CTL_OUT_PROCESS_JRN_RECORDS, CTL_GET_ZT_LINUX_JRN_RECORDS,
      CTL_OUT_ZT_LINUX_JRN_RECORDS, CTL_OUT_ADD_RECORD_PRINT_JRN, CTL_OUT_PRINTERS_AUDIT,
      CTL_CLEAR_JRN, CTL_ADD_REMOTE_LOGON_ATTEMPT_TO_JRN, CTL_ADD_RECORD_PRINT_JRN,
      CTL_SAVE_PRINT_SHADOW_COPY, CTL_ADD_RECORD_POLICY_JRN, CTL_ADD_ZT_LINUX_JRN,
      CTL_CLEAR_ZT_LINUX_JRN, CTL_ADD_ZT_LINUX_JRN_LIST, CTL_CLEARING_STATUS_TO_JRN,
      CTL_GET_LOGON_JRN_RECORDS, CTL_GET_ACCOUNT_JRN_RECORDS, CTL_GET_ACCESS_JRN_RECORDS,
      CTL_GET_PRINT_JRN_RECORDS, CTL_GET_POLICY_JRN_RECORDS, CTL_GET_PROCESS_JRN_RECORDS,
      CTL_GET_PACKETS_JRN_RECORDS, CTL_GET_CONNECTS_PACKETS_JRN_RECORDS,
      CTL_GET_IPS_OS_EVENT_JRN_RECORDS, CTL_GET_IPS_TRAFFIC_JRN_RECORDS,
      CTL_GET_IPS_APPL_CTRL_JRN_RECORDS, CTL_COPY_FILE_TO_LOGS, SS_CMD_ADD_LINUX_JRN,
      SS_CMD_GET_LINUX_JRN_RECORDS, SS_CMD_CLEAR_LINUXJRN, SS_CMD_ADD_ZT_LINUX_JRN_LIST,
      SS_CMD_OUT_LINUX_JRN_RECORDS>(registry);
}

}  // namespace zt
