// Security-server commands: how they are declared.
//
// - A command is a record type registered under its C++ name; the hash of that name is all
//   that tells the receiver which command a record holds (there are no command codes). A
//   request is named SS_CMD_<operation>, its reply SS_OUT_<operation>; a request without a
//   reply type is answered outside this layer. Nothing here sends, dispatches or answers a
//   command: the records are registered so that every component can write, read and reset
//   them by type name.
// - Members travel in declaration order under the declared type texts the peers use; several
//   commands carry one member list (ZT_SHARED_MEMBERS): the layouts below are theirs.
// - Defaults: 0, the empty string, list or array; a member whose type is a record takes the
//   value-constructed object. Other defaults are stated in the member's line.
// - Passwords and keys are wiped before they are replaced and when the record is released,
//   and have no text form.
#pragma once

#include "zt/core/wide_string.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// A command that names one client.
struct SsClientNameCommand {
  ZTUString clientName;
};

// A command that names one group.
struct SsGroupNameCommand {
  ZTUString groupName;
};

}  // namespace zt
