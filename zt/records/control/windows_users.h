// Windows users, groups, display information and profiles: messages of the product service.
//
// Every record only describes what travels: nothing here creates, reads or changes an account.
// The credentials some requests carry (authPwd, authPassword, password) travel as strings
// and are held as secret strings: nothing of them stays behind, and no text form shows them.
#pragma once

#include "zt/records/control/message.h"
#include "zt/records/policy/accounts.h"

namespace zt {

// Display information of one user account; `flag` holds the account's Windows user flags.
struct ZtDisplayWinUserInfo {
  DWORD flag = 0;
  ZTUString name;
  ZTUString fullName;
  ZTUString comment;
};

// Display information of one group; `attrib` holds the group's Windows attributes.
struct ZtDisplayWinGroupInfo {
  DWORD attrib = 0;
  ZTUString name;
  ZTUString comment;
};

// One user profile of the computer: its folder and the SID of its user.
struct ProfileListData {
  ZTUString profileDir;
  TZtSID userSid;
};

// Two lists of group display information for the security server.
struct ZtSSGroups {
  ZtListZtNew<ZtDisplayWinGroupInfo> userGroups;
  ZtListZtNew<ZtDisplayWinGroupInfo> fixGroups;
};

// One user with the groups it belongs to: names, SIDs and one information word per SID.
struct ZtSSUserGroup {
  ZTUString userDomain;
  ZTUString userName;
  ZtListZtNew<ZTUString> groupsList;
  ZtListZtNew<TZtSID> sidList;
  ZtListZtNew<DWORD> sidListInfo;
};

// The group memberships of many users for the security server.
struct ZtSSUserGroupsDB {
  ZtListZtNew<ZtSSUserGroup> list;
};

// Creates a Windows user from an account record.
struct CTLS_WIN_USER_ADD {
  ZtAccountItm accountItem;
};

// Deletes the Windows user `winUserName`.
struct CTLS_WIN_USER_DEL {
  ZTUString winUserName;
};

// Reads user `name` on computer `system`, authenticating there as `authName`.
struct CTLS_WIN_USER_GET {
  ZTUString system;
  ZTUString name;
  ZTUString authName;
  ZtSecretString authPwd;
};

// A user's account flags, full name and comment, with the error code of the read.
struct CTLS_OUT_WIN_USER {
  DWORD winError = 0;
  DWORD usri3_flags = 0;
  ZTUString fullName;
  ZTUString comment;
};

// Writes the account flags, full name and comment of user `name` on computer `system`.
struct CTLS_WIN_USER_SET {
  DWORD flags = 0;
  ZTUString system;
  ZTUString name;
  ZTUString fullName;
  ZTUString comment;
};

// Sets the password of user `name`.
struct CTLS_WIN_USER_SET_PWD {
  ZTUString name;
  ZtSecretString password;
};

// Hands the password of the account `name` in `domain` to the security server.
struct CTLS_SS_SEND_PWD {
  ZTUString name;
  ZTUString domain;
  ZtSecretString password;
};

// Reads the groups of user `userName` on computer `system`: global and/or local ones, with
// their SIDs and the SIDs' information words when asked.
struct CTLS_WIN_USER_GET_GROUPS {
  WireBool getGlobal = 0;
  WireBool getLocal = 0;
  WireBool getSid = 0;
  WireBool getSidInfo = 0;
  ZTUString system;
  ZTUString userName;
  ZTUString authName;
  ZtSecretString authPwd;
};

// The groups of a user: names, SIDs and information words, with the error code.
struct CTLS_OUT_WIN_USER_GROUPS {
  DWORD winError = 0;
  ZtListZtNew<ZTUString> groupsList;
  ZtListZtNew<TZtSID> sidList;
  ZtListZtNew<DWORD> sidInfoList;
};

// Makes `groupsList` the groups of user `userName` on computer `system`.
struct CTLS_WIN_USER_SET_GROUPS {
  ZTUString system;
  ZTUString userName;
  ZtListZtNew<ZTUString> groupsList;
};

// Creates local group `name` with `comment`.
struct CTLS_WIN_LOCAL_GROUP_ADD {
  ZTUString name;
  ZTUString comment;
};

// Deletes local group `name`.
struct CTLS_WIN_LOCAL_GROUP_DEL {
  ZTUString name;
};

// Renames local group `oldName` to `newName` and sets its comment.
struct CTLS_WIN_LOCAL_GROUP_SET {
  ZTUString oldName;
  ZTUString newName;
  ZTUString comment;
};

// Enumerates the local groups of computer `system` from `resumeHandle` (0 to start).
struct CTLS_WIN_LOCAL_GROUP_ENUM {
  DWORD flags = 0;
  int64_t resumeHandle = 0;
  ZTUString system;
  ZTUString authName;
  ZtSecretString authPassword;
};

// The local groups found and the handle from which the next request continues.
struct CTLS_OUT_WIN_LOCAL_GROUP_ENUM {
  DWORD winError = 0;
  int64_t resumeHandle = 0;
  ZtListZtNew<ZtDisplayWinGroupInfo> winGroupsList;
};

// One page of the display information of the users (CTLS_WIN_QUERY_DISPL_INFO_USERS) or of
// the groups (CTLS_WIN_QUERY_DISPL_INFO_GROUPS) of computer `system`, from `index` (0 first).
struct ZtWinQueryDisplInfo {
  DWORD index = 0;
  ZTUString system;
  ZTUString authName;
  ZtSecretString authPassword;
};
struct CTLS_WIN_QUERY_DISPL_INFO_USERS : ZtWinQueryDisplInfo {};
struct CTLS_WIN_QUERY_DISPL_INFO_GROUPS : ZtWinQueryDisplInfo {};

// A page of user display information; `nextIndex` is the index of the next query.
struct CTLS_OUT_WIN_QUERY_DISPL_INFO_USERS {
  DWORD winError = 0;
  DWORD nextIndex = 0;
  ZtListZtNew<ZtDisplayWinUserInfo> winUsersList;
};

// A page of group display information; `nextIndex` is the index of the next query.
struct CTLS_OUT_WIN_QUERY_DISPL_INFO_GROUPS {
  DWORD winError = 0;
  DWORD nextIndex = 0;
  ZtListZtNew<ZtDisplayWinGroupInfo> winGroupsList;
};

// The user profiles of the computer.
struct CTLS_OUT_PROFILE_LIST {
  ZtListZtNew<ProfileListData> profileList;
};

#pragma pack(push, 1)

// Replies that carry only the Windows error code of the operation.
struct CTLS_OUT_WIN_USER_ADD : ZtWinErrorReply {};
struct CTLS_OUT_WIN_USER_DEL : ZtWinErrorReply {};
struct CTLS_OUT_WIN_USER_SET : ZtWinErrorReply {};
struct CTLS_OUT_WIN_USER_SET_PWD : ZtWinErrorReply {};
struct CTLS_OUT_WIN_USER_SET_GROUPS : ZtWinErrorReply {};
struct CTLS_OUT_WIN_LOCAL_GROUP_ADD : ZtWinErrorReply {};
struct CTLS_OUT_WIN_LOCAL_GROUP_DEL : ZtWinErrorReply {};
struct CTLS_OUT_WIN_LOCAL_GROUP_SET : ZtWinErrorReply {};

#pragma pack(pop)

static_assert(sizeof(CTLS_OUT_WIN_USER_ADD) == 4 && sizeof(CTLS_OUT_WIN_LOCAL_GROUP_SET) == 4);

// Asks for the user profiles of the computer.
ZT_MEMBERLESS_RECORD(CTLS_GET_PROFILE_LIST);

ZT_RECORD_TYPE(CTLS_OUT_WIN_USER);
ZT_RECORD_TYPE(CTLS_OUT_WIN_USER_GROUPS);
ZT_RECORD_TYPE(ProfileListData);
ZT_RECORD_TYPE(CTLS_OUT_PROFILE_LIST);
ZT_RECORD_TYPE(CTLS_OUT_WIN_LOCAL_GROUP_ADD);
ZT_RECORD_TYPE(CTLS_OUT_WIN_LOCAL_GROUP_DEL);
ZT_RECORD_TYPE(CTLS_OUT_WIN_LOCAL_GROUP_SET);
ZT_RECORD_TYPE(ZtDisplayWinUserInfo);
ZT_RECORD_TYPE(CTLS_OUT_WIN_QUERY_DISPL_INFO_USERS);
ZT_RECORD_TYPE(ZtDisplayWinGroupInfo);
ZT_RECORD_TYPE(ZtSSGroups);
ZT_RECORD_TYPE(ZtSSUserGroup);
ZT_RECORD_TYPE(ZtSSUserGroupsDB);
ZT_RECORD_TYPE(CTLS_OUT_WIN_QUERY_DISPL_INFO_GROUPS);
ZT_RECORD_TYPE(CTLS_OUT_WIN_LOCAL_GROUP_ENUM);
ZT_RECORD_TYPE(CTLS_OUT_WIN_USER_ADD);
ZT_RECORD_TYPE(CTLS_OUT_WIN_USER_DEL);
ZT_RECORD_TYPE(CTLS_OUT_WIN_USER_SET);
ZT_RECORD_TYPE(CTLS_OUT_WIN_USER_SET_PWD);
ZT_RECORD_TYPE(CTLS_OUT_WIN_USER_SET_GROUPS);
ZT_RECORD_TYPE(CTLS_WIN_USER_ADD);
ZT_RECORD_TYPE(CTLS_WIN_USER_DEL);
ZT_RECORD_TYPE(CTLS_WIN_USER_GET);
ZT_RECORD_TYPE(CTLS_WIN_USER_SET);
ZT_RECORD_TYPE(CTLS_WIN_USER_GET_GROUPS);
ZT_RECORD_TYPE(CTLS_WIN_USER_SET_GROUPS);
ZT_RECORD_TYPE(CTLS_WIN_USER_SET_PWD);
ZT_RECORD_TYPE(CTLS_SS_SEND_PWD);
ZT_RECORD_TYPE(CTLS_WIN_LOCAL_GROUP_ADD);
ZT_RECORD_TYPE(CTLS_WIN_LOCAL_GROUP_DEL);
ZT_RECORD_TYPE(CTLS_WIN_LOCAL_GROUP_SET);
ZT_RECORD_TYPE(CTLS_WIN_QUERY_DISPL_INFO_USERS);
ZT_RECORD_TYPE(CTLS_WIN_QUERY_DISPL_INFO_GROUPS);
ZT_RECORD_TYPE(CTLS_WIN_LOCAL_GROUP_ENUM);

// Registers this file's record types in their registration order.
void RegisterWindowsUserRecords(TypeRegistry& registry);

}  // namespace zt
