// Clipboard, drag-and-drop, print-now and isolated processes: copies and member descriptions.
#include "zt/records/control/clipboard.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Copies the clipboard process settings and describes the members of the clipboard, drag-and-drop
// and print-now messages. Messages with the same content derive from one base struct and share one
// member list, so only their type tells them apart. RegisterClipboardRecords finally passes the
// record types to the registry.
Status ZtCProcesses::CopyFrom(const ZtCProcesses& other) noexcept {
  if (&other == this) return kStatusOk;
  // The flag is set before the list is copied, so when DeepCopy fails the record holds the new
  // flag with its old processes.
  allProcessIsolated = other.allProcessIsolated;
  return internal::DeepCopy(processesList, other.processesList);
}

}  // namespace zt

ZT_DESCRIBE(zt::CTL_OUT_ISOLATED_PROCESS_LIST) {
  ZT_MEMBER(isolatedProcesses, "ZtListZtNew<ZTUPath>");
}

// The list links are neither registered nor carried.
ZT_DESCRIBE(zt::ZtCProcessData) { ZT_MEMBER(ProcessPath, "ZTUString"); }

// The default empties the list, deleting its nodes.
ZT_DESCRIBE(zt::ZtCProcesses) {
  // A 32-bit BOOL, unlike the one-byte "bool" that carries the similar setting in the messages
  // below.
  ZT_MEMBER(allProcessIsolated, "BOOL");
  ZT_MEMBER(processesList, "linked_list<ZtCProcessData>");
}

ZT_SHARED_MEMBERS(LockReply) { ZT_MEMBER(lock, "bool"); }
ZT_DESCRIBE_WITH(zt::CTL_OUT_TEST_CLIPBOARD, LockReply);
ZT_DESCRIBE_WITH(zt::CTL_OUT_TEST_DRAG_AND_DROP, LockReply);

// The reply, the query result and the request to change the setting are each this single byte.
ZT_SHARED_MEMBERS(ClipboardSettings) { ZT_MEMBER(allProcessesIsolated, "bool"); }
ZT_DESCRIBE_WITH(zt::CTL_OUT_SET_CLIPBOARD_SETTINGS, ClipboardSettings);
ZT_DESCRIBE_WITH(zt::CTL_OUT_CLIPBOARD_SETTINGS, ClipboardSettings);
ZT_DESCRIBE_WITH(zt::CTL_SET_CLIPBOARD_SETTINGS, ClipboardSettings);

ZT_SHARED_MEMBERS(ClipboardSession) { ZT_MEMBER(SessionID, "DWORD"); }
ZT_DESCRIBE_WITH(zt::CTL_SET_CLIPBOARD, ClipboardSession);
ZT_DESCRIBE_WITH(zt::CTL_TEST_CLIPBOARD, ClipboardSession);
ZT_DESCRIBE_WITH(zt::CTL_TEST_DRAG_AND_DROP, ClipboardSession);

ZT_DESCRIBE(zt::CTL_DRAG_AND_DROP) {
  ZT_MEMBER(SessionID, "DWORD");
  // Four bytes wide, which makes the packed message 8 bytes.
  ZT_MEMBER(Begin, "BOOL");
}

ZT_SHARED_MEMBERS(ClipboardProcess) { ZT_MEMBER(processName, "ZTUPath"); }
ZT_DESCRIBE_WITH(zt::CTL_ADD_CLIPBOARD_PROCESS, ClipboardProcess);
ZT_DESCRIBE_WITH(zt::CTL_DEL_CLIPBOARD_PROCESS, ClipboardProcess);

ZT_DESCRIBE(zt::CTL_EDIT_CLIPBOARD_PROCESS) {
  ZT_MEMBER(oldProcessName, "ZTUPath");
  ZT_MEMBER(newProcessName, "ZTUPath");
}

ZT_DESCRIBE(zt::CTL_SET_PROCESS_PRINT_NOW) {
  // Named "HANDLE" but held as a HANDLE32, so the field is 4 bytes in a 64-bit build too and
  // isPrintNow stays at offset 4.
  ZT_MEMBER(ProcessId, "HANDLE");
  ZT_MEMBER(isPrintNow, "bool");
}

namespace zt {

void RegisterClipboardRecords(TypeRegistry& registry) {
  // CTL_GET_CLIPBOARD_SETTINGS and CTL_GET_ISOLATED_PROCESS_LIST appear only here, since a
  // memberless record needs no description above.
  RegisterRecords<CTL_OUT_ISOLATED_PROCESS_LIST, ZtCProcessData, ZtCProcesses,
                  CTL_OUT_TEST_CLIPBOARD, CTL_OUT_TEST_DRAG_AND_DROP,
                  CTL_OUT_SET_CLIPBOARD_SETTINGS, CTL_OUT_CLIPBOARD_SETTINGS, CTL_SET_CLIPBOARD,
                  CTL_DRAG_AND_DROP, CTL_TEST_CLIPBOARD, CTL_TEST_DRAG_AND_DROP,
                  CTL_GET_CLIPBOARD_SETTINGS, CTL_SET_CLIPBOARD_SETTINGS,
                  CTL_GET_ISOLATED_PROCESS_LIST, CTL_ADD_CLIPBOARD_PROCESS,
                  CTL_DEL_CLIPBOARD_PROCESS, CTL_EDIT_CLIPBOARD_PROCESS, CTL_SET_PROCESS_PRINT_NOW>(
      registry);
}

}  // namespace zt
