// Windows users, groups, display information and profiles: member descriptions.
#include "zt/records/control/windows_users.h"

#include "zt/serializer/members/builder.h"

// Describes the messages that query and change Windows users, local groups and profiles, and
// registers them together with the records they carry. Requests are named CTLS_WIN_ and replies
// CTLS_OUT_WIN_ for the most part, and replies that return nothing but a winError share one member
// list. The four record types used as elements of pointer lists get their list instance first, and
// the replies further down refer to those lists by type name. A new record used as a list element
// therefore needs an instance line, a description and a place in the registration.
ZT_POINTER_LIST_INSTANCE(zt::ZtDisplayWinUserInfo, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZtDisplayWinGroupInfo, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ProfileListData, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZtSSUserGroup, kDestroy, kMembers);

ZT_DESCRIBE(zt::CTLS_OUT_WIN_USER) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(usri3_flags, "DWORD");
  ZT_MEMBER(fullName, "ZTUString");
  ZT_MEMBER(comment, "ZTUString");
}

// The groups come back as three separate lists: names, identifiers and a DWORD list. Nothing in
// the description ties their lengths together, so check each length before using one index across
// them.
ZT_DESCRIBE(zt::CTLS_OUT_WIN_USER_GROUPS) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(groupsList, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(sidList, "ZtListZtNew<TZtSID>");
  ZT_MEMBER(sidInfoList, "ZtListZtNew<DWORD>");
}

ZT_DESCRIBE(zt::ProfileListData) {
  ZT_MEMBER(profileDir, "ZTUString");
  ZT_MEMBER(userSid, "TZtSID");
}

// Unlike the other CTLS_OUT_ records described here, this reply has no winError, so an empty list
// by itself does not tell whether the query failed.
ZT_DESCRIBE(zt::CTLS_OUT_PROFILE_LIST) { ZT_MEMBER(profileList, "ZtListZtNew<ProfileListData>"); }

// Serves eight replies, three for local groups here and five for users further down. A member
// added to this list would have to exist in all eight records; a reply that needs more than the
// error code gets a description of its own.
ZT_SHARED_MEMBERS(WinErrorReply) { ZT_MEMBER(winError, "DWORD"); }
ZT_DESCRIBE_WITH(zt::CTLS_OUT_WIN_LOCAL_GROUP_ADD, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_WIN_LOCAL_GROUP_DEL, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_WIN_LOCAL_GROUP_SET, WinErrorReply);

ZT_DESCRIBE(zt::ZtDisplayWinUserInfo) {
  ZT_MEMBER(flag, "DWORD");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(fullName, "ZTUString");
  ZT_MEMBER(comment, "ZTUString");
}

// nextIndex has the same DWORD type as the index member of the matching request, described in
// WinQueryDisplInfo below.
ZT_DESCRIBE(zt::CTLS_OUT_WIN_QUERY_DISPL_INFO_USERS) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(nextIndex, "DWORD");
  ZT_MEMBER(winUsersList, "ZtListZtNew<ZtDisplayWinUserInfo>");
}

ZT_DESCRIBE(zt::ZtDisplayWinGroupInfo) {
  ZT_MEMBER(attrib, "DWORD");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(comment, "ZTUString");
}

// Both lists use the same element type, so a group entry does not itself say whether it came from
// userGroups or fixGroups; only the list holding it does.
ZT_DESCRIBE(zt::ZtSSGroups) {
  ZT_MEMBER(userGroups, "ZtListZtNew<ZtDisplayWinGroupInfo>");
  ZT_MEMBER(fixGroups, "ZtListZtNew<ZtDisplayWinGroupInfo>");
}

// The DWORD list is called sidListInfo here but sidInfoList in CTLS_OUT_WIN_USER_GROUPS. Each name
// follows its struct field, so the two descriptions cannot be swapped or shared.
ZT_DESCRIBE(zt::ZtSSUserGroup) {
  ZT_MEMBER(userDomain, "ZTUString");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(groupsList, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(sidList, "ZtListZtNew<TZtSID>");
  ZT_MEMBER(sidListInfo, "ZtListZtNew<DWORD>");
}

ZT_DESCRIBE(zt::ZtSSUserGroupsDB) { ZT_MEMBER(list, "ZtListZtNew<ZtSSUserGroup>"); }

ZT_DESCRIBE(zt::CTLS_OUT_WIN_QUERY_DISPL_INFO_GROUPS) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(nextIndex, "DWORD");
  ZT_MEMBER(winGroupsList, "ZtListZtNew<ZtDisplayWinGroupInfo>");
}

// Uses the same group entries as the display query above, but its position is a 64-bit
// resumeHandle instead of a DWORD index. The request CTLS_WIN_LOCAL_GROUP_ENUM describes its
// handle with the same width, and the two must stay equal or a large handle would be cut off.
ZT_DESCRIBE(zt::CTLS_OUT_WIN_LOCAL_GROUP_ENUM) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(resumeHandle, "__int64");
  ZT_MEMBER(winGroupsList, "ZtListZtNew<ZtDisplayWinGroupInfo>");
}

ZT_DESCRIBE_WITH(zt::CTLS_OUT_WIN_USER_ADD, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_WIN_USER_DEL, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_WIN_USER_SET, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_WIN_USER_SET_PWD, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_WIN_USER_SET_GROUPS, WinErrorReply);

// Without an account in the stream the member is a value-constructed account: every field
// zero or empty.
ZT_DESCRIBE(zt::CTLS_WIN_USER_ADD) { ZT_MEMBER(accountItem, "ZtAccountItm"); }

ZT_DESCRIBE(zt::CTLS_WIN_USER_DEL) { ZT_MEMBER(winUserName, "ZTUString"); }

ZT_DESCRIBE(zt::CTLS_WIN_USER_GET) {
  ZT_MEMBER(system, "ZTUString");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(authName, "ZTUString");
  ZT_MEMBER(authPwd, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_WIN_USER_SET) {
  ZT_MEMBER(flags, "DWORD");
  ZT_MEMBER(system, "ZTUString");
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(fullName, "ZTUString");
  ZT_MEMBER(comment, "ZTUString");
}

// The four switches come first; getSid and getSidInfo have their counterparts in the sidList and
// sidInfoList of the reply CTLS_OUT_WIN_USER_GROUPS.
ZT_DESCRIBE(zt::CTLS_WIN_USER_GET_GROUPS) {
  ZT_MEMBER(getGlobal, "bool");
  ZT_MEMBER(getLocal, "bool");
  ZT_MEMBER(getSid, "bool");
  ZT_MEMBER(getSidInfo, "bool");
  ZT_MEMBER(system, "ZTUString");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(authName, "ZTUString");
  ZT_MEMBER(authPwd, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_WIN_USER_SET_GROUPS) {
  ZT_MEMBER(system, "ZTUString");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(groupsList, "ZtListZtNew<ZTUString>");
}

ZT_DESCRIBE(zt::CTLS_WIN_USER_SET_PWD) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(password, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_SS_SEND_PWD) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(domain, "ZTUString");
  ZT_MEMBER(password, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_WIN_LOCAL_GROUP_ADD) {
  ZT_MEMBER(name, "ZTUString");
  ZT_MEMBER(comment, "ZTUString");
}

ZT_DESCRIBE(zt::CTLS_WIN_LOCAL_GROUP_DEL) { ZT_MEMBER(name, "ZTUString"); }

// The old and new names are separate members, so one request can carry a rename together with a
// comment.
ZT_DESCRIBE(zt::CTLS_WIN_LOCAL_GROUP_SET) {
  ZT_MEMBER(oldName, "ZTUString");
  ZT_MEMBER(newName, "ZTUString");
  ZT_MEMBER(comment, "ZTUString");
}

// The users and groups queries take the same members and differ only in record type, which is what
// tells them apart.
ZT_SHARED_MEMBERS(WinQueryDisplInfo) {
  ZT_MEMBER(index, "DWORD");
  ZT_MEMBER(system, "ZTUString");
  ZT_MEMBER(authName, "ZTUString");
  ZT_MEMBER(authPassword, "ZTUString");
}
ZT_DESCRIBE_WITH(zt::CTLS_WIN_QUERY_DISPL_INFO_USERS, WinQueryDisplInfo);
ZT_DESCRIBE_WITH(zt::CTLS_WIN_QUERY_DISPL_INFO_GROUPS, WinQueryDisplInfo);

ZT_DESCRIBE(zt::CTLS_WIN_LOCAL_GROUP_ENUM) {
  ZT_MEMBER(flags, "DWORD");
  ZT_MEMBER(resumeHandle, "__int64");
  ZT_MEMBER(system, "ZTUString");
  ZT_MEMBER(authName, "ZTUString");
  ZT_MEMBER(authPassword, "ZTUString");
}

namespace zt {

// CTLS_GET_PROFILE_LIST is registered without a description above. Element records come before the
// records that list them, for example ProfileListData before CTLS_OUT_PROFILE_LIST and
// ZtSSUserGroup before ZtSSUserGroupsDB. ZtAccountItm, which CTLS_WIN_USER_ADD carries, is not
// registered by this function.
void RegisterWindowsUserRecords(TypeRegistry& registry) {
  RegisterRecords<
      CTLS_OUT_WIN_USER, CTLS_OUT_WIN_USER_GROUPS, ProfileListData, CTLS_OUT_PROFILE_LIST,
      CTLS_OUT_WIN_LOCAL_GROUP_ADD, CTLS_OUT_WIN_LOCAL_GROUP_DEL, CTLS_OUT_WIN_LOCAL_GROUP_SET,
      ZtDisplayWinUserInfo, CTLS_OUT_WIN_QUERY_DISPL_INFO_USERS, ZtDisplayWinGroupInfo, ZtSSGroups,
      ZtSSUserGroup, ZtSSUserGroupsDB, CTLS_OUT_WIN_QUERY_DISPL_INFO_GROUPS,
      CTLS_OUT_WIN_LOCAL_GROUP_ENUM, CTLS_OUT_WIN_USER_ADD, CTLS_OUT_WIN_USER_DEL,
      CTLS_OUT_WIN_USER_SET, CTLS_OUT_WIN_USER_SET_PWD, CTLS_OUT_WIN_USER_SET_GROUPS,
      CTLS_WIN_USER_ADD, CTLS_WIN_USER_DEL, CTLS_WIN_USER_GET, CTLS_WIN_USER_SET,
      CTLS_WIN_USER_GET_GROUPS, CTLS_WIN_USER_SET_GROUPS, CTLS_WIN_USER_SET_PWD, CTLS_SS_SEND_PWD,
      CTLS_GET_PROFILE_LIST, CTLS_WIN_LOCAL_GROUP_ADD, CTLS_WIN_LOCAL_GROUP_DEL,
      CTLS_WIN_LOCAL_GROUP_SET, CTLS_WIN_QUERY_DISPL_INFO_USERS, CTLS_WIN_QUERY_DISPL_INFO_GROUPS,
      CTLS_WIN_LOCAL_GROUP_ENUM>(registry);
}

}  // namespace zt
