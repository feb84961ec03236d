// Clipboard, drag-and-drop, print-now and isolated processes: messages of the driver.
//
// Process paths are only carried: nothing here looks at, opens or starts a process.
#pragma once

#include "zt/core/heap.h"
#include "zt/core/linked_list.h"
#include "zt/records/control/message.h"

namespace zt {

// The paths of the isolated processes.
struct CTL_OUT_ISOLATED_PROCESS_LIST {
  ZtListZtNew<ZTUPath> isolatedProcesses;
};

// One process of the clipboard process list: a node of one list at a time. A new or copied
// node is unlinked with the path given; destroying a node releases its path and takes it out
// of its list.
struct ZtCProcessData : list_node<ZtCProcessData, 0>, HeapAllocated {
  ZTUString ProcessPath;

  ZtCProcessData() noexcept = default;
  ZtCProcessData(const ZtCProcessData&) noexcept = default;
  ZtCProcessData& operator=(const ZtCProcessData&) noexcept = default;
  ~ZtCProcessData() override = default;
};

// The clipboard process settings: whether every process is isolated, and the processes. The
// list owns its nodes; a copy holds copies of them, in order.
struct ZtCProcesses {
  BOOL allProcessIsolated = 0;
  linked_list<ZtCProcessData, 0> processesList;

  ZtCProcesses() noexcept = default;
  ZtCProcesses(const ZtCProcesses& other) noexcept { CopyFrom(other).Ignore(); }
  ZtCProcesses& operator=(const ZtCProcesses& other) noexcept {
    CopyFrom(other).Ignore();
    return *this;
  }
  ~ZtCProcesses() = default;

  // Replaces this record's members with copies of the other's. 0xC0000017 when a node cannot
  // be allocated: the list of processes is then as it was.
  [[nodiscard]] Status CopyFrom(const ZtCProcesses& other) noexcept;
};

#pragma pack(push, 1)

// Whether clipboard use (CTL_OUT_TEST_CLIPBOARD) or drag-and-drop (CTL_OUT_TEST_DRAG_AND_DROP)
// is locked.
struct ZtLockReply {
  WireBool lock = 0;
};
struct CTL_OUT_TEST_CLIPBOARD : ZtLockReply {};
struct CTL_OUT_TEST_DRAG_AND_DROP : ZtLockReply {};

// Whether all processes are isolated: the setting in force (CTL_OUT_SET_CLIPBOARD_SETTINGS,
// CTL_OUT_CLIPBOARD_SETTINGS) or the one to set (CTL_SET_CLIPBOARD_SETTINGS).
struct ZtClipboardSettings {
  WireBool allProcessesIsolated = 0;
};
struct CTL_OUT_SET_CLIPBOARD_SETTINGS : ZtClipboardSettings {};
struct CTL_OUT_CLIPBOARD_SETTINGS : ZtClipboardSettings {};
struct CTL_SET_CLIPBOARD_SETTINGS : ZtClipboardSettings {};

// One session: CTL_SET_CLIPBOARD announces a clipboard operation in it, CTL_TEST_CLIPBOARD and
// CTL_TEST_DRAG_AND_DROP ask whether the clipboard or drag-and-drop is locked there.
struct ZtClipboardSession {
  DWORD SessionID = 0;
};
struct CTL_SET_CLIPBOARD : ZtClipboardSession {};
struct CTL_TEST_CLIPBOARD : ZtClipboardSession {};
struct CTL_TEST_DRAG_AND_DROP : ZtClipboardSession {};

// The beginning (`Begin` non-zero) or the end of a drag-and-drop operation in a session.
struct CTL_DRAG_AND_DROP {
  DWORD SessionID = 0;
  BOOL Begin = 0;
};

// Marks a process as printing now, or clears the mark. The process identifier travels as the
// 32-bit value of its handle field.
struct CTL_SET_PROCESS_PRINT_NOW {
  HANDLE32 ProcessId = 0;
  WireBool isPrintNow = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTL_OUT_TEST_CLIPBOARD) == 1 && sizeof(CTL_SET_CLIPBOARD_SETTINGS) == 1);
static_assert(sizeof(CTL_SET_CLIPBOARD) == 4 && sizeof(CTL_DRAG_AND_DROP) == 8);
static_assert(sizeof(CTL_SET_PROCESS_PRINT_NOW) == 5 &&
              offsetof(CTL_SET_PROCESS_PRINT_NOW, isPrintNow) == 4);

// A process path to add to (CTL_ADD_CLIPBOARD_PROCESS) or remove from
// (CTL_DEL_CLIPBOARD_PROCESS) the isolated processes.
struct ZtClipboardProcess {
  ZTUPath processName;
};
struct CTL_ADD_CLIPBOARD_PROCESS : ZtClipboardProcess {};
struct CTL_DEL_CLIPBOARD_PROCESS : ZtClipboardProcess {};

// Replaces a process path of the isolated processes by another.
struct CTL_EDIT_CLIPBOARD_PROCESS {
  ZTUPath oldProcessName;
  ZTUPath newProcessName;
};

// Asks for the clipboard settings.
ZT_MEMBERLESS_RECORD(CTL_GET_CLIPBOARD_SETTINGS);
// Asks for the isolated processes.
ZT_MEMBERLESS_RECORD(CTL_GET_ISOLATED_PROCESS_LIST);

ZT_RECORD_TYPE(CTL_OUT_ISOLATED_PROCESS_LIST);
ZT_RECORD_TYPE(ZtCProcessData);
ZT_RECORD_TYPE(ZtCProcesses);
ZT_RECORD_TYPE(CTL_OUT_TEST_CLIPBOARD);
ZT_RECORD_TYPE(CTL_OUT_TEST_DRAG_AND_DROP);
ZT_RECORD_TYPE(CTL_OUT_SET_CLIPBOARD_SETTINGS);
ZT_RECORD_TYPE(CTL_OUT_CLIPBOARD_SETTINGS);
ZT_RECORD_TYPE(CTL_SET_CLIPBOARD);
ZT_RECORD_TYPE(CTL_DRAG_AND_DROP);
ZT_RECORD_TYPE(CTL_TEST_CLIPBOARD);
ZT_RECORD_TYPE(CTL_TEST_DRAG_AND_DROP);
ZT_RECORD_TYPE(CTL_SET_CLIPBOARD_SETTINGS);
ZT_RECORD_TYPE(CTL_ADD_CLIPBOARD_PROCESS);
ZT_RECORD_TYPE(CTL_DEL_CLIPBOARD_PROCESS);
ZT_RECORD_TYPE(CTL_EDIT_CLIPBOARD_PROCESS);
ZT_RECORD_TYPE(CTL_SET_PROCESS_PRINT_NOW);

// Registers this file's record types in their registration order.
void RegisterClipboardRecords(TypeRegistry& registry);

}  // namespace zt
