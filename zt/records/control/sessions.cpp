// Sessions: the session list and parameters, terminal sessions and the terminal server, the
// remaining work time, closing and blocking, and the session exclusions.
#include "zt/records/control/sessions.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Unlike TZtRegisterClient::CopyFrom, this copy stops at the first string that fails and returns
// its status. The target is then a mixture: if sidMask fails, the flags and the first three masks
// are already new, while comment, winVers and logonType still have their old values. A caller
// should not use the target as an exclusion unless the result is kStatusOk.
Status ZtExclusionSessionData::CopyFrom(const ZtExclusionSessionData* other) noexcept {
  // The source comes as a pointer, so null is refused before anything is read or changed.
  if (other == nullptr) return kStatusInvalidParameter;
  if (other == this) return kStatusOk;
  flags = other->flags;
  ZT_TRY(nameMask.Assign(&other->nameMask));
  ZT_TRY(domainMask.Assign(&other->domainMask));
  ZT_TRY(logonPackageMask.Assign(&other->logonPackageMask));
  ZT_TRY(sidMask.Assign(&other->sidMask));
  ZT_TRY(comment.Assign(&other->comment));
  // These two cannot fail, but they come after the strings and so change only when every string
  // was copied.
  winVers = other->winVers;
  logonType = other->logonType;
  return kStatusOk;
}

}  // namespace zt

// Session and work-time entries are handled as flat bytes and simply freed. An exclusion owns five
// strings, so its list has to destroy each element and work member by member.
ZT_POINTER_LIST_INSTANCE(zt::TZtSessionInfo, kFree, kBytes);
ZT_POINTER_LIST_INSTANCE(zt::ZtSessionWorkTime, kFree, kBytes);
ZT_POINTER_LIST_INSTANCE(zt::ZtExclusionSessionData, kDestroy, kMembers);

// Starting and stopping a terminal session identify the user with the same three members, so one
// description serves both requests.
ZT_SHARED_MEMBERS(TermSessionUser) {
  ZT_MEMBER(name, "WCHAR");
  ZT_MEMBER(domainName, "WCHAR");
  ZT_MEMBER(mandatLevel, "DWORD");
}
ZT_DESCRIBE_WITH(zt::CTL_START_TERM_SESS, TermSessionUser);
ZT_DESCRIBE_WITH(zt::CTL_STOP_TERM_SESS, TermSessionUser);

ZT_DESCRIBE(zt::CTLS_OUT_STOP_TERM_SESS) { ZT_MEMBER(mandatLevel, "DWORD"); }

// This is the fuller form of a session, with its texts as ZTUString. Of its members, description,
// fullName, hwID and calcPrm have no counterpart in TZtSessionInfo.
ZT_DESCRIBE(zt::TZtSessionPars) {
  ZT_MEMBER(accFlag, "ZtAccountInfoFlag");
  ZT_MEMBER(regFlag, "ZtRegUserFlg");
  ZT_MEMBER(userDomain, "ZTUString");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(accDomain, "ZTUString");
  ZT_MEMBER(accName, "ZTUString");
  ZT_MEMBER(description, "ZTUString");
  ZT_MEMBER(fullName, "ZTUString");
  ZT_MEMBER(hwID, "TZtHwUserId");
  ZT_MEMBER(sessionID, "TZtSessionID");
  ZT_MEMBER(dwTermSessionID, "DWORD");
  ZT_MEMBER(logonType, "DWORD");
  ZT_MEMBER(computer, "ZTUString");
  ZT_MEMBER(calcPrm, "TZtComputedUserParams");
  ZT_MEMBER(mandatLevel, "DWORD");
  ZT_MEMBER(mandatMark, "DWORD");
  ZT_MEMBER(logonTime, "LARGE_INTEGER");
  ZT_MEMBER(prepareLogoff, "bool");
  ZT_MEMBER(unknownSession, "bool");
  ZT_MEMBER(specialSession, "bool");
  ZT_MEMBER(bIsWTSDisconnected, "bool");
}

// This is the form used in the session list. Its texts are WCHAR members held in the entry itself
// and not ZTUString, which is what lets the list treat an entry as plain bytes. A ZTUString added
// here would break that.
ZT_DESCRIBE(zt::TZtSessionInfo) {
  ZT_MEMBER(UserName, "WCHAR");
  ZT_MEMBER(Domain, "WCHAR");
  ZT_MEMBER(AccName, "WCHAR");
  ZT_MEMBER(AccDomain, "WCHAR");
  ZT_MEMBER(Computer, "WCHAR");
  ZT_MEMBER(LogonType, "DWORD");
  ZT_MEMBER(flg, "ZtRegUserFlg");
  ZT_MEMBER(accFlag, "ZtAccountInfoFlag");
  ZT_MEMBER(sessionID, "TZtSessionID");
  ZT_MEMBER(dwTermSessionID, "DWORD");
  ZT_MEMBER(mandatLevel, "DWORD");
  ZT_MEMBER(mandatMark, "DWORD");
  ZT_MEMBER(logonTime, "LARGE_INTEGER");
  ZT_MEMBER(prepareLogoff, "bool");
  ZT_MEMBER(unknownSession, "bool");
  ZT_MEMBER(specialSession, "bool");
  ZT_MEMBER(bIsWTSDisconnected, "bool");
}

ZT_DESCRIBE(zt::CTL_OUT_SESSIONS_LIST) { ZT_MEMBER(sessionsList, "ZtListZtNew<TZtSessionInfo>"); }

ZT_DESCRIBE(zt::ZtSessionWorkTime) {
  ZT_MEMBER(sessionID, "TZtSessionID");
  ZT_MEMBER(LogonType, "DWORD");
  ZT_MEMBER(flg, "ZtRegUserFlg");
  ZT_MEMBER(accFlag, "ZtAccountInfoFlag");
  ZT_MEMBER(statusResult, "DWORD");
  ZT_MEMBER(restMins, "DWORD");
}

ZT_DESCRIBE(zt::CTL_OUT_SESSIONS_WOKR_TIME_LIST) {
  ZT_MEMBER(sessionWorkTimeList, "ZtListZtNew<ZtSessionWorkTime>");
}

// Each flag ending in Used belongs to one field of ZtExclusionSessionData: nameUsed to nameMask,
// sidUsed to sidMask, winVersUsed to winVers, and so on. The flag enabled concerns the exclusion
// as a whole, and the field comment has no flag. A new criterion needs both a field and a flag.
ZT_DESCRIBE(zt::ZtExclusionSessionFlags) {
  ZT_MEMBER(enabled, "bool");
  ZT_MEMBER(nameUsed, "bool");
  ZT_MEMBER(domainUsed, "bool");
  ZT_MEMBER(logonPackageUsed, "bool");
  ZT_MEMBER(sidUsed, "bool");
  ZT_MEMBER(winVersUsed, "bool");
  ZT_MEMBER(logonTypeUsed, "bool");
}

ZT_DESCRIBE(zt::ZtExclusionSessionData) {
  ZT_MEMBER(flags, "ZtExclusionSessionFlags");
  ZT_MEMBER(nameMask, "ZTUString");
  ZT_MEMBER(domainMask, "ZTUString");
  ZT_MEMBER(logonPackageMask, "ZTUString");
  ZT_MEMBER(sidMask, "ZTUString");
  ZT_MEMBER(comment, "ZTUString");
  // This is the one member of the record described with an explicit default, kDefaultWinVers.
  // logonType is also a DWORD but is given none.
  ZT_MEMBER(winVers, "DWORD", zt::ZtExclusionSessionData::kDefaultWinVers);
  ZT_MEMBER(logonType, "DWORD");
}

// The list node is neither registered nor carried: a node travels as its one member.
ZT_DESCRIBE(zt::ZtExclusionSessionDataNode) { ZT_MEMBER(sessionData, "ZtExclusionSessionData"); }

// The default empties the list and deletes its nodes.
ZT_DESCRIBE(zt::ZtSessionsExclusions) {
  ZT_MEMBER(exclusionsList, "linked_list<ZtExclusionSessionDataNode>");
}

// The reply holds the exclusions directly in a ZtListZtNew, whereas ZtSessionsExclusions keeps
// them in a linked list wrapped in nodes. The two lists are therefore not interchangeable,
// although they carry the same element data.
ZT_DESCRIBE(zt::CTL_OUT_SESSIONS_EXCLUSION_LIST) {
  ZT_MEMBER(sessionExclusionsList, "ZtListZtNew<ZtExclusionSessionData>");
}

ZT_DESCRIBE(zt::CTL_GET_SESSION_PARAMS) { ZT_MEMBER(luid, "LUID"); }

ZT_DESCRIBE(zt::CTL_SET_TERM_SESSION_ID) {
  ZT_MEMBER(luids, "TZtSessionID");
  ZT_MEMBER(dwTermSessionID, "DWORD");
}

ZT_DESCRIBE(zt::CTL_SET_TERM_SESSION_DISCONNECTED) {
  ZT_MEMBER(luids, "TZtSessionID");
  ZT_MEMBER(bIsWTSDisconnected, "bool");
}

// Adding and deleting both send a complete exclusion. There is no index or identifier in the
// request, so the one to delete is given by its contents.
ZT_SHARED_MEMBERS(SessionExclusionRequest) {
  ZT_MEMBER(sessionExclusion, "ZtExclusionSessionData");
}
ZT_DESCRIBE_WITH(zt::CTL_ADD_SESSION_EXCLUSION, SessionExclusionRequest);
ZT_DESCRIBE_WITH(zt::CTL_DEL_SESSION_EXCLUSION, SessionExclusionRequest);

// An edit sends the complete old exclusion along with the new one, since the old contents are all
// that points to the entry to be replaced.
ZT_DESCRIBE(zt::CTL_EDIT_SESSION_EXCLUSION) {
  ZT_MEMBER(oldSessionExclusion, "ZtExclusionSessionData");
  ZT_MEMBER(newSessionExclusion, "ZtExclusionSessionData");
}

ZT_DESCRIBE(zt::CTL_HAVE_ZEMTAR_RIGHTS) { ZT_MEMBER(descrId, "TZtDescrId"); }

ZT_DESCRIBE(zt::CTLS_WIN_CLOSESESSION) {
  ZT_MEMBER(sessionID, "TZtSessionID");
  ZT_MEMBER(computerName, "ZTUString");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(logonType, "DWORD");
}

// Blocking carries only the session identifier, while the close request above adds the computer,
// the user and the logon type.
ZT_DESCRIBE(zt::CTLS_WIN_BLOCKALL) { ZT_MEMBER(sessionID, "TZtSessionID"); }

namespace zt {

// Types used inside other records are listed before the records that hold them:
// ZtExclusionSessionFlags before ZtExclusionSessionData, and TZtSessionInfo before
// CTL_OUT_SESSIONS_LIST. Keep to this when adding a type.
void RegisterSessionRecords(TypeRegistry& registry) {
  RegisterRecords<CTL_START_TERM_SESS, CTLS_OUT_START_TERM_SESS, CTL_STOP_TERM_SESS,
                  CTLS_OUT_STOP_TERM_SESS, CTL_SHUTDOWN_TERM_SERV, CTL_OUT_SHUTDOWN_TERM_SERV,
                  TZtSessionPars, TZtSessionInfo, CTL_OUT_SESSIONS_LIST, CTL_OUT_TERM_SESSION_ID,
                  CTL_OUT_TERM_SESSION_DISCONNECTED, ZtSessionWorkTime,
                  CTLS_GET_SESSIONS_WORK_TIME_LIST, CTL_OUT_SESSIONS_WOKR_TIME_LIST,
                  ZtExclusionSessionFlags, ZtExclusionSessionData, ZtExclusionSessionDataNode,
                  ZtSessionsExclusions, CTL_OUT_SESSIONS_EXCLUSION_LIST, CTL_GET_SESSION_PARAMS,
                  CTL_GET_SESSIONS_LIST, CTL_SET_TERM_SESSION_ID, CTL_SET_TERM_SESSION_DISCONNECTED,
                  CTL_ADD_SESSION_EXCLUSION, CTL_DEL_SESSION_EXCLUSION, CTL_EDIT_SESSION_EXCLUSION,
                  CTL_GET_SESSIONS_EXCLUSION_LIST, CTL_HAVE_ZEMTAR_RIGHTS, CTLS_WIN_CLOSESESSION,
                  CTLS_WIN_BLOCKALL>(registry);
}

}  // namespace zt
