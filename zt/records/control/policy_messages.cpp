// Security-policy messages: every policy of a computer read and set by message, the network
// access key, learning mode, the index policy and the current mandatory level and mark.
#include "zt/records/control/policy_messages.h"

#include "zt/serializer/members/builder.h"

// Gives the security-policy messages their wire form and registers them. Set requests such as
// CTL_SET_LOGON_POLICY wrap a whole policy record, while the get requests have no description here
// and appear in the registration list alone, except CTL_GET_INDEX_POLICY, which carries the index
// it asks for. Type and member names are part of the format, so they stay spelled as the peers
// spell them, CTL_SET_BLOCKED_EXTENTIONS included.
ZT_DESCRIBE(zt::CTL_OUT_LEARN_MODE) { ZT_MEMBER(learnModeEnabled, "bool"); }
// Holds the same list type as CTL_OUT_INDEX_POLICY but under the name policies instead of
// subjectsList, so the two cannot share one member list.
ZT_DESCRIBE(zt::ZtIndexPolicy) { ZT_MEMBER(policies, "ZtListZtNew<TZtAccessSubject>"); }
ZT_DESCRIBE(zt::CTL_OUT_INDEX_POLICY) { ZT_MEMBER(subjectsList, "ZtListZtNew<TZtAccessSubject>"); }
// If the stream has no logonPolicy, the member is the value-constructed policy; if it has one that
// lacks members, those take the registered defaults of TZtLogonPolicy. The two cases can therefore
// give different policies.
ZT_DESCRIBE(zt::CTL_SET_LOGON_POLICY) { ZT_MEMBER(logonPolicy, "TZtLogonPolicy"); }
ZT_DESCRIBE(zt::CTL_SET_AUDIT_POLICY) { ZT_MEMBER(auditPolicy, "TZtAuditPolicy"); }
ZT_DESCRIBE(zt::CTL_SET_EVENTLOG_POLICY) { ZT_MEMBER(eventLog, "TZtEventLogPolicy"); }
ZT_DESCRIBE(zt::CTL_SET_NET_POLICY) { ZT_MEMBER(netPolicy, "TZtNetPolicy"); }
// The key shows in no text form.
ZT_DESCRIBE(zt::CTL_SET_NET_ACCESS_KEY) { ZT_MEMBER(key, "ZTUString"); }
ZT_DESCRIBE(zt::CTL_SET_MANDAT_POLICY) { ZT_MEMBER(mandatPolicy, "TZtMandatLevelsPolicy"); }
ZT_DESCRIBE(zt::CTL_SET_MANDAT_MARKS) { ZT_MEMBER(mandatMarks, "TZtMandatMarkSet"); }

ZT_DESCRIBE(zt::CTL_MODIFY_MANDAT_MARK) {
  ZT_MEMBER(mark, "TZtMandatMark");
  ZT_MEMBER(action, "DWORD");
}

ZT_DESCRIBE(zt::CTL_SET_CLEARING_POLICY) { ZT_MEMBER(clearingPolicy, "TZtClearingPolicy"); }
ZT_DESCRIBE(zt::CTL_SET_INTEGRITY_POLICY) { ZT_MEMBER(integrityPolicy, "TZtIntegrityPolicy"); }
ZT_DESCRIBE(zt::CTL_SET_BLOCKED_EXTENTIONS) { ZT_MEMBER(blockedExts, "TZtBlockedExts"); }
ZT_DESCRIBE(zt::CTL_SET_DEACTIVATED_INFO) {
  ZT_MEMBER(deactivatedModeInfo, "TZtDeactivatedModeInfo");
}
ZT_DESCRIBE(zt::CTL_SET_LEARN_MODE) { ZT_MEMBER(turnOnLearnMode, "bool"); }
ZT_DESCRIBE(zt::CTL_GET_INDEX_POLICY) { ZT_MEMBER(index, "DWORD"); }

// A missing list and a list sent empty both arrive as an empty subjectsList, and a missing index
// arrives as 0.
ZT_DESCRIBE(zt::CTL_SET_INDEX_POLICY) {
  ZT_MEMBER(index, "DWORD");
  ZT_MEMBER(subjectsList, "ZtListZtNew<TZtAccessSubject>");
}

ZT_DESCRIBE(zt::CTL_CHANGE_MANDAT_LEVEL) { ZT_MEMBER(newMandatLevel, "DWORD"); }
ZT_DESCRIBE(zt::CTL_CHANGE_MANDAT_MARK) { ZT_MEMBER(newMandatMark, "DWORD"); }

namespace zt {

void RegisterPolicyMessageRecords(TypeRegistry& registry) {
  RegisterRecords<
      CTL_OUT_LEARN_MODE, ZtIndexPolicy, CTL_OUT_INDEX_POLICY, CTL_GET_LOGON_POLICY,
      CTL_SET_LOGON_POLICY, CTL_GET_AUDIT_POLICY, CTL_SET_AUDIT_POLICY, CTL_GET_EVENTLOG_POLICY,
      CTL_SET_EVENTLOG_POLICY, CTL_GET_NET_POLICY, CTL_SET_NET_POLICY, CTL_SET_NET_ACCESS_KEY,
      CTL_GET_MANDAT_POLICY, CTL_SET_MANDAT_POLICY, CTL_GET_MANDAT_MARKS, CTL_SET_MANDAT_MARKS,
      CTL_MODIFY_MANDAT_MARK, CTL_GET_CLEARING_POLICY, CTL_SET_CLEARING_POLICY,
      CTL_GET_INTEGRITY_POLICY, CTL_SET_INTEGRITY_POLICY, CTL_CLEANACCESSFLAG_INTEGRITY_POLICY,
      CTL_GET_BLOCKED_EXTENTIONS, CTL_SET_BLOCKED_EXTENTIONS, CTL_GET_DEACTIVATED_INFO,
      CTL_SET_DEACTIVATED_INFO, CTL_GET_LEARN_MODE, CTL_SET_LEARN_MODE, CTL_GET_INDEX_POLICY,
      CTL_SET_INDEX_POLICY, CTL_GET_ALL_INDEX_POLICY, CTL_CHANGE_MANDAT_LEVEL,
      CTL_CHANGE_MANDAT_MARK>(registry);
}

}  // namespace zt
