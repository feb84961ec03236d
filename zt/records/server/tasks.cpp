// Tasks: member descriptions and list instances.
#include "zt/records/server/tasks.h"

#include "zt/serializer/members/builder.h"

// Describes a task, the lists that hold tasks and the commands that add, list, delete or query
// them. The list instance for TSSTask supports the ZtListZtNew<TSSTask> members further down, and
// the task's own description serves wherever a task is nested. Commands select tasks either by
// client and group name or by GUID, each through one shared member list.
ZT_POINTER_LIST_INSTANCE(zt::TSSTask, kDestroy, kMembers);

ZT_DESCRIBE(zt::TSSTask) {
  ZT_MEMBER(guid, "GUID");
  // No default is given, so it agrees with cmpt{} in the struct, which is zero; the SIEM requests
  // start their component at 1 instead.
  ZT_MEMBER(cmpt, "TSSComponent");
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(authorName, "ZTUString");
  ZT_MEMBER(assignTime, "TZtLockDateTime");
  ZT_MEMBER(completeTime, "TZtLockDateTime");
  ZT_MEMBER(status, "DWORD");
  ZT_MEMBER(type, "DWORD");
}

ZT_DESCRIBE(zt::TSSTaskList) { ZT_MEMBER(tasks, "ZtListZtNew<TSSTask>"); }

ZT_DESCRIBE(zt::SS_CMD_ADD_TASK) {
  ZT_MEMBER(clients, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(task, "TSSTask");
  ZT_MEMBER(data, "ZtBinaryArray");
}

ZT_DESCRIBE(zt::SS_CMD_OUT_ADD_TASK) { ZT_MEMBER(warning, "ZTUString"); }

// Listing and both bulk deletions carry the same two names, so a selection used to list tasks can
// be filled in the same way to delete them.
ZT_SHARED_MEMBERS(TaskOwner) {
  ZT_MEMBER(clientName, "ZTUString");
  ZT_MEMBER(groupName, "ZTUString");
}
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_TASK_LIST, TaskOwner);
ZT_DESCRIBE_WITH(zt::SS_CMD_DEL_COMPLETED_TASKS, TaskOwner);
ZT_DESCRIBE_WITH(zt::SS_CMD_DEL_ALL_TASKS, TaskOwner);

ZT_DESCRIBE(zt::SS_CMD_OUT_GET_TASK_LIST) { ZT_MEMBER(tasks, "ZtListZtNew<TSSTask>"); }

ZT_SHARED_MEMBERS(TaskId) { ZT_MEMBER(guid, "GUID"); }
ZT_DESCRIBE_WITH(zt::SS_CMD_DEL_TASK, TaskId);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_TASK_PROPS, TaskId);
ZT_DESCRIBE_WITH(zt::SS_CMD_GET_TASK_RESULTS, TaskId);

ZT_DESCRIBE(zt::SS_CMD_OUT_TASK_PROPS) {
  ZT_MEMBER(task, "TSSTask");
  ZT_MEMBER(taskData, "ZtBinaryArray");
}

// The reply carries no GUID, so the requester has to remember which task it asked about.
ZT_DESCRIBE(zt::SS_CMD_OUT_GET_TASK_RESULTS) {
  ZT_MEMBER(taskStat, "DWORD");
  ZT_MEMBER(complTime, "TZtLockDateTime");
  ZT_MEMBER(resData, "ZtBinaryArray");
}

namespace zt {

void RegisterTaskRecords(TypeRegistry& registry) {
  RegisterRecords<TSSTask, TSSTaskList, SS_CMD_ADD_TASK, SS_CMD_OUT_ADD_TASK, SS_CMD_GET_TASK_LIST,
                  SS_CMD_OUT_GET_TASK_LIST, SS_CMD_DEL_COMPLETED_TASKS, SS_CMD_DEL_ALL_TASKS,
                  SS_CMD_DEL_TASK, SS_CMD_GET_TASK_PROPS, SS_CMD_OUT_TASK_PROPS,
                  SS_CMD_GET_TASK_RESULTS, SS_CMD_OUT_GET_TASK_RESULTS>(registry);
}

}  // namespace zt
