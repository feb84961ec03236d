// Tasks the security server runs on its clients, their lists and the task commands. The
// records only describe what travels: nothing here creates, runs or stores a task.
#pragma once

#include "zt/core/binary_array.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/records/journal/server_journals.h"
#include "zt/records/policy/time_values.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One task, identified by its GUID. Copies go member by member in declaration order (a
// string that cannot be copied is left empty); the strings are released in reverse order.
struct TSSTask {
  GUID guid{};
  TSSComponent cmpt{};
  ZTUString clientName;
  ZTUString authorName;
  TZtLockDateTime assignTime{};
  TZtLockDateTime completeTime{};
  DWORD status = 0;
  DWORD type = 0;
};

struct TSSTaskList {
  ZtListZtNew<TSSTask> tasks;
};

// Adds one task for several clients, with the task's input.
struct SS_CMD_ADD_TASK {
  ZtListZtNew<ZTUString> clients;
  TSSTask task;
  ZtBinaryArray data;
};

struct SS_CMD_OUT_ADD_TASK {
  ZTUString warning;
};

// The tasks of a client or group: listed, or the completed ones or all of them deleted.
struct ZtTaskOwner {
  ZTUString clientName;
  ZTUString groupName;
};
struct SS_CMD_GET_TASK_LIST : ZtTaskOwner {};
struct SS_CMD_DEL_COMPLETED_TASKS : ZtTaskOwner {};
struct SS_CMD_DEL_ALL_TASKS : ZtTaskOwner {};

struct SS_CMD_OUT_GET_TASK_LIST {
  ZtListZtNew<TSSTask> tasks;
};

// One task by its identifier: deleted, or its properties or results fetched.
struct ZtTaskId {
  GUID guid{};
};
struct SS_CMD_DEL_TASK : ZtTaskId {};
struct SS_CMD_GET_TASK_PROPS : ZtTaskId {};
struct SS_CMD_GET_TASK_RESULTS : ZtTaskId {};

struct SS_CMD_OUT_TASK_PROPS {
  TSSTask task;
  ZtBinaryArray taskData;
};

struct SS_CMD_OUT_GET_TASK_RESULTS {
  DWORD taskStat = 0;
  TZtLockDateTime complTime{};
  ZtBinaryArray resData;
};

static_assert(sizeof(ZtTaskId) == 16);

ZT_RECORD_TYPE(TSSTask);
ZT_RECORD_TYPE(TSSTaskList);
ZT_RECORD_TYPE(SS_CMD_ADD_TASK);
ZT_RECORD_TYPE(SS_CMD_OUT_ADD_TASK);
ZT_RECORD_TYPE(SS_CMD_GET_TASK_LIST);
ZT_RECORD_TYPE(SS_CMD_OUT_GET_TASK_LIST);
ZT_RECORD_TYPE(SS_CMD_DEL_COMPLETED_TASKS);
ZT_RECORD_TYPE(SS_CMD_DEL_ALL_TASKS);
ZT_RECORD_TYPE(SS_CMD_DEL_TASK);
ZT_RECORD_TYPE(SS_CMD_GET_TASK_PROPS);
ZT_RECORD_TYPE(SS_CMD_OUT_TASK_PROPS);
ZT_RECORD_TYPE(SS_CMD_GET_TASK_RESULTS);
ZT_RECORD_TYPE(SS_CMD_OUT_GET_TASK_RESULTS);

// Registers this file's record types in declaration order.
void RegisterTaskRecords(TypeRegistry& registry);

}  // namespace zt
