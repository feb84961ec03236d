// Security-server commands: the member lists that several commands share. For the sources
// that describe commands only.
#pragma once

#include "zt/records/server/command.h"
#include "zt/serializer/members/builder.h"

ZT_SHARED_MEMBERS(ClientNameMembers) { ZT_MEMBER(clientName, "ZTUString"); }
ZT_SHARED_MEMBERS(GroupNameMembers) { ZT_MEMBER(groupName, "ZTUString"); }
