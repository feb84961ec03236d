// Security-policy messages: every policy of a computer read and set by message, the network
// access key, learning mode, the index policy and the current mandatory level and mark.
#pragma once

#include "zt/records/control/message.h"
#include "zt/records/policy/audit_policy.h"
#include "zt/records/policy/blocked_exts.h"
#include "zt/records/policy/identity.h"
#include "zt/records/policy/integrity.h"
#include "zt/records/policy/logon_policy.h"
#include "zt/records/policy/mandatory.h"
#include "zt/records/policy/security_policy.h"

namespace zt {

#pragma pack(push, 1)

// Whether learning mode is on.
struct CTL_OUT_LEARN_MODE {
  WireBool learnModeEnabled = 0;
};

#pragma pack(pop)

// The index policy: the access subjects of each of its 25 indexes.
struct ZtIndexPolicy {
  static constexpr uint32_t kIndexes = 25;
  ZtListZtNew<TZtAccessSubject> policies[kIndexes];
};

// The access subjects of one index.
struct CTL_OUT_INDEX_POLICY {
  ZtListZtNew<TZtAccessSubject> subjectsList;
};

// The reads of the policies, one per policy; the catalogue names none of their replies.
ZT_MEMBERLESS_RECORD(CTL_GET_LOGON_POLICY);

// Sets the logon policy. A missing policy is the constructed one, all zero and empty, not the
// policy's registered member defaults.
struct CTL_SET_LOGON_POLICY {
  TZtLogonPolicy logonPolicy;
};

// Sets the network access key, a secret string.
struct CTL_SET_NET_ACCESS_KEY {
  ZtSecretString key;
};

ZT_MEMBERLESS_RECORD(CTL_GET_AUDIT_POLICY);

// Sets the audit policy. A missing policy is the constructed one: the event switches off but
// the clearing audit, not the registered defaults.
struct CTL_SET_AUDIT_POLICY {
  TZtAuditPolicy auditPolicy;
};

ZT_MEMBERLESS_RECORD(CTL_GET_EVENTLOG_POLICY);

// Sets the event-log policy.
struct CTL_SET_EVENTLOG_POLICY {
  TZtEventLogPolicy eventLog;
};

ZT_MEMBERLESS_RECORD(CTL_GET_NET_POLICY);

#pragma pack(push, 1)

// Sets the network policy.
struct CTL_SET_NET_POLICY {
  TZtNetPolicy netPolicy;
};

#pragma pack(pop)

static_assert(sizeof(CTL_SET_NET_POLICY) == 76);
ZT_MEMBERLESS_RECORD(CTL_GET_MANDAT_POLICY);

#pragma pack(push, 1)

// Sets the mandatory-level policy.
struct CTL_SET_MANDAT_POLICY {
  TZtMandatLevelsPolicy mandatPolicy;
};

#pragma pack(pop)

ZT_MEMBERLESS_RECORD(CTL_GET_MANDAT_MARKS);

// Sets the mandatory marks.
struct CTL_SET_MANDAT_MARKS {
  TZtMandatMarkSet mandatMarks;
};

// Changes one mandatory mark of the set, with an action code.
struct CTL_MODIFY_MANDAT_MARK {
  TZtMandatMark mark;
  DWORD action = 0;
};

ZT_MEMBERLESS_RECORD(CTL_GET_CLEARING_POLICY);

#pragma pack(push, 1)

// Sets the clearing policy. A missing policy is all zero; the policy's registered defaults
// (one pass, the erase pattern) apply only inside a policy record that lacks them.
struct CTL_SET_CLEARING_POLICY {
  TZtClearingPolicy clearingPolicy;
};

#pragma pack(pop)

ZT_MEMBERLESS_RECORD(CTL_GET_INTEGRITY_POLICY);

// Sets the integrity policy.
struct CTL_SET_INTEGRITY_POLICY {
  TZtIntegrityPolicy integrityPolicy;
};

// Asks for the access flag of the integrity policy to be cleaned.
ZT_MEMBERLESS_RECORD(CTL_CLEANACCESSFLAG_INTEGRITY_POLICY);
ZT_MEMBERLESS_RECORD(CTL_GET_BLOCKED_EXTENTIONS);

#pragma pack(push, 1)

// Sets the blocked-extension table.
struct CTL_SET_BLOCKED_EXTENTIONS {
  TZtBlockedExts blockedExts;
};

#pragma pack(pop)

ZT_MEMBERLESS_RECORD(CTL_GET_DEACTIVATED_INFO);

#pragma pack(push, 1)

// Sets the deactivated-mode switches.
struct CTL_SET_DEACTIVATED_INFO {
  TZtDeactivatedModeInfo deactivatedModeInfo;
};

#pragma pack(pop)

// Asks whether learning mode is on.
ZT_MEMBERLESS_RECORD(CTL_GET_LEARN_MODE);

#pragma pack(push, 1)

// Turns learning mode on or off.
struct CTL_SET_LEARN_MODE {
  WireBool turnOnLearnMode = 0;
};

// Asks for the access subjects of one index.
struct CTL_GET_INDEX_POLICY {
  DWORD index = 0;
};

#pragma pack(pop)

// Sets the access subjects of one index.
struct CTL_SET_INDEX_POLICY {
  DWORD index = 0;
  ZtListZtNew<TZtAccessSubject> subjectsList;
};

// Asks for the subjects of every index.
ZT_MEMBERLESS_RECORD(CTL_GET_ALL_INDEX_POLICY);

#pragma pack(push, 1)

// Changes the current mandatory level.
struct CTL_CHANGE_MANDAT_LEVEL {
  DWORD newMandatLevel = 0;
};

// Changes the current mandatory mark.
struct CTL_CHANGE_MANDAT_MARK {
  DWORD newMandatMark = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTL_OUT_LEARN_MODE) == 1 && sizeof(CTL_SET_MANDAT_POLICY) == 1024 &&
              sizeof(CTL_SET_CLEARING_POLICY) == 13 && sizeof(CTL_SET_BLOCKED_EXTENTIONS) == 5764 &&
              sizeof(CTL_SET_DEACTIVATED_INFO) == 16 && sizeof(CTL_SET_LEARN_MODE) == 1 &&
              sizeof(CTL_GET_INDEX_POLICY) == 4 && sizeof(CTL_CHANGE_MANDAT_LEVEL) == 4 &&
              sizeof(CTL_CHANGE_MANDAT_MARK) == 4);

ZT_RECORD_TYPE(CTL_OUT_LEARN_MODE);
ZT_RECORD_TYPE(ZtIndexPolicy);
ZT_RECORD_TYPE(CTL_OUT_INDEX_POLICY);
ZT_RECORD_TYPE(CTL_SET_LOGON_POLICY);
ZT_RECORD_TYPE(CTL_SET_AUDIT_POLICY);
ZT_RECORD_TYPE(CTL_SET_EVENTLOG_POLICY);
ZT_RECORD_TYPE(CTL_SET_NET_POLICY);
ZT_RECORD_TYPE(CTL_SET_NET_ACCESS_KEY);
ZT_RECORD_TYPE(CTL_SET_MANDAT_POLICY);
ZT_RECORD_TYPE(CTL_SET_MANDAT_MARKS);
ZT_RECORD_TYPE(CTL_MODIFY_MANDAT_MARK);
ZT_RECORD_TYPE(CTL_SET_CLEARING_POLICY);
ZT_RECORD_TYPE(CTL_SET_INTEGRITY_POLICY);
ZT_RECORD_TYPE(CTL_SET_BLOCKED_EXTENTIONS);
ZT_RECORD_TYPE(CTL_SET_DEACTIVATED_INFO);
ZT_RECORD_TYPE(CTL_SET_LEARN_MODE);
ZT_RECORD_TYPE(CTL_GET_INDEX_POLICY);
ZT_RECORD_TYPE(CTL_SET_INDEX_POLICY);
ZT_RECORD_TYPE(CTL_CHANGE_MANDAT_LEVEL);
ZT_RECORD_TYPE(CTL_CHANGE_MANDAT_MARK);

// Registers this file's record types in declaration order.
void RegisterPolicyMessageRecords(TypeRegistry& registry);

}  // namespace zt
