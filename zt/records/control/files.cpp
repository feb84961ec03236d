// Files, folders, shared folders and resource file copies: member descriptions.
#include "zt/records/control/files.h"

#include "zt/serializer/members/builder.h"

// Describes the members of the file, folder, shared-folder and resource-copy records for the
// serializer, then enters the record types in a registry. Replies that hold just an error code
// share one description, as do the two requests that hold just a resource identity. Several
// requests nest records described with the descriptors, so those must be registered too. List
// elements here own a path, which is why they are destroyed and not merely freed.
ZT_POINTER_LIST_INSTANCE(zt::ZtFileInfoStruct, kDestroy, kMembers);

ZT_DESCRIBE(zt::CTLS_OUT_FILE_CONTENT) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(readed, "DWORD");
  ZT_MEMBER(binArray, "ZtBinaryArray");
}

ZT_DESCRIBE(zt::ZtFileInfoStruct) {
  ZT_MEMBER(attr, "DWORD");
  ZT_MEMBER(size, "LARGE_INTEGER");
  ZT_MEMBER(fname, "ZTUPath");
}

ZT_DESCRIBE(zt::CTLS_OUT_DIR_FILES) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(filesList, "ZtListZtNew<ZtFileInfoStruct>");
}

// Two separate lists, not one list of pairs. Nothing here keeps their lengths equal, so code that
// matches entries by index must check both counts.
ZT_DESCRIBE(zt::CTLS_OUT_WIN_NET_SHARE_ENUM) {
  ZT_MEMBER(pathList, "ZtListZtNew<ZTUString>");
  ZT_MEMBER(netNameList, "ZtListZtNew<ZTUString>");
}

// Serves the six replies below. A member added here reaches all six; a reply that needs more, such
// as CTLS_OUT_FILE_ATTRIBUTES, has a description of its own.
ZT_SHARED_MEMBERS(WinErrorReply) { ZT_MEMBER(winError, "DWORD"); }
ZT_DESCRIBE_WITH(zt::CTLS_OUT_DELETE_FILE, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_OVERWTITE_FILE, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_DELETE_FOLDER, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_CREATE_FOLDER, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_CREATE_SHARED_FOLDER, WinErrorReply);
ZT_DESCRIBE_WITH(zt::CTLS_OUT_DELETE_SHARED_FOLDER, WinErrorReply);

ZT_DESCRIBE(zt::CTLS_OUT_FILE_ATTRIBUTES) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(attr, "DWORD");
}

ZT_DESCRIBE(zt::ZtSharedFolderData) {
  // A 64-bit total, so it can pass 4 GiB, while filesCount is a 32-bit number.
  ZT_MEMBER(filesSize, "LARGE_INTEGER");
  ZT_MEMBER(filesCount, "DWORD");
}

ZT_DESCRIBE(zt::CTLS_OUT_TEST_SHARED_FOLDER) {
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(sharedFolderData, "ZtSharedFolderData");
}

ZT_DESCRIBE(zt::CTLS_OUT_RESTORE_FILECOPY) { ZT_MEMBER(needReset, "bool"); }
ZT_DESCRIBE(zt::CTLS_OUT_CREATE_RES_FILECOPY) { ZT_MEMBER(resCopyId, "DWORD"); }
ZT_DESCRIBE(zt::CTL_SET_LOCK_CONTINUE_FILE) { ZT_MEMBER(lockContinueFile, "bool"); }

// Without a resource identity in the stream: empty paths and zero numbers; without integrity
// data: all zero.
ZT_DESCRIBE(zt::CTLS_CREATE_RES_FILECOPY) {
  ZT_MEMBER(descrId, "TZtDescrId");
  ZT_MEMBER(integrityInfo, "TZtDescrIntegrityInfo");
  ZT_MEMBER(registryRecursive, "bool");
  ZT_MEMBER(removeCopy, "bool");
}

ZT_DESCRIBE(zt::CTLS_RESTORE_FILECOPY) {
  ZT_MEMBER(descrId, "TZtDescrId");
  // Same name and type text as the member in CTLS_OUT_CREATE_RES_FILECOPY and in
  // TZtDescrIntegrityInfo; keep the three alike.
  ZT_MEMBER(resCopyId, "DWORD");
  ZT_MEMBER(checkFrom, "DWORD");
  ZT_MEMBER(isFolderRecursive, "bool");
}

ZT_DESCRIBE(zt::CTLS_GET_FILE_CONTENT) {
  ZT_MEMBER(bufSize, "DWORD");
  // A DWORD, so the highest start offset a request can state is 4294967295, unlike the 64-bit
  // offset of CTL_READ_DISK.
  ZT_MEMBER(offset, "DWORD");
  ZT_MEMBER(file, "ZTUPath");
}

ZT_DESCRIBE(zt::CTLS_GET_DIR_FILES) {
  ZT_MEMBER(first, "DWORD");
  ZT_MEMBER(path, "ZTUPath");
}

ZT_DESCRIBE(zt::CTLS_DELETE_FILE) { ZT_MEMBER(filePath, "ZTUPath"); }

// Both paths have the same type, so a swap would go unnoticed by the compiler. The destination
// stands first, the reverse of the Windows CopyFile order.
ZT_DESCRIBE(zt::CTLS_OVERWRITE_FILE) {
  ZT_MEMBER(destPath, "ZTUPath");
  ZT_MEMBER(srcPath, "ZTUPath");
}

ZT_DESCRIBE(zt::CTLS_DELETE_FOLDER) {
  ZT_MEMBER(forcedDelete, "bool");
  ZT_MEMBER(folderPath, "ZTUPath");
}

ZT_DESCRIBE(zt::CTLS_CREATE_FOLDER) {
  ZT_MEMBER(folderPath, "ZTUPath");
  // Travels beside the level because a mandatLevel of 0 does not tell by itself whether a level is
  // to be set.
  ZT_MEMBER(setMandatLevel, "bool");
  ZT_MEMBER(mandatLevel, "DWORD");
  ZT_MEMBER(mandatMark, "DWORD");
}

ZT_DESCRIBE(zt::CTLS_GET_FILE_ATTRIBUTES) { ZT_MEMBER(path, "ZTUPath"); }

ZT_DESCRIBE(zt::CTLS_TEST_SHARED_FOLDER) {
  ZT_MEMBER(descrId, "TZtDescrId");
  // The type text is BOOL, the 4-byte Windows integer, not the bool of the other switches, so the
  // two spellings are not interchangeable.
  ZT_MEMBER(bSkipCheck, "BOOL");
}

ZT_SHARED_MEMBERS(SharedFolderRequest) { ZT_MEMBER(descrId, "TZtDescrId"); }
ZT_DESCRIBE_WITH(zt::CTLS_CREATE_SHARED_FOLDER, SharedFolderRequest);
ZT_DESCRIBE_WITH(zt::CTLS_DELETE_SHARED_FOLDER, SharedFolderRequest);

// Declared ULONG in these two requests, DWORD in CTLS_CREATE_FOLDER and
// CTLS_MODIFY_SHARED_FOLDER_MANDATMARK: the member keys differ.
ZT_DESCRIBE(zt::CTLS_CREATE_SHARED_FOLDERS_MANDATLEVELMARK) {
  ZT_MEMBER(mandatLevel, "ULONG");
  ZT_MEMBER(mandatMark, "ULONG");
}

// Differs by one letter from the request above, which names no resource; this one carries the
// identity of a single folder.
ZT_DESCRIBE(zt::CTLS_CREATE_SHARED_FOLDER_MANDATLEVELMARK) {
  ZT_MEMBER(descrId, "TZtDescrId");
  ZT_MEMBER(mandatLevel, "ULONG");
  ZT_MEMBER(mandatMark, "ULONG");
}

ZT_DESCRIBE(zt::CTLS_MODIFY_SHARED_FOLDER_MANDATMARK) {
  ZT_MEMBER(descrId, "TZtDescrId");
  // The default is 1, so a request read without this member does not end up with action 0.
  ZT_MEMBER(actionType, "DWORD", 1);
  ZT_MEMBER(mandatMark, "DWORD");
}

ZT_DESCRIBE(zt::CTLS_CREATE_AUTH_FILE_MAPPING) { ZT_MEMBER(authData, "ZtBinaryArray"); }

namespace zt {

// CTLS_WIN_NET_SHARE_ENUM and CTLS_DELETE_AUTH_FILE_MAPPING are registered without a description
// above. TZtDescrId and TZtDescrIntegrityInfo, nested in several of these requests, come from
// RegisterDescriptorRecords.
void RegisterFileRecords(TypeRegistry& registry) {
  RegisterRecords<
      CTLS_OUT_FILE_CONTENT, ZtFileInfoStruct, CTLS_OUT_DIR_FILES, CTLS_OUT_WIN_NET_SHARE_ENUM,
      CTLS_OUT_DELETE_FILE, CTLS_OUT_OVERWTITE_FILE, CTLS_OUT_DELETE_FOLDER, CTLS_OUT_CREATE_FOLDER,
      CTLS_OUT_FILE_ATTRIBUTES, ZtSharedFolderData, CTLS_OUT_TEST_SHARED_FOLDER,
      CTLS_OUT_CREATE_SHARED_FOLDER, CTLS_OUT_DELETE_SHARED_FOLDER, CTLS_OUT_RESTORE_FILECOPY,
      CTLS_OUT_CREATE_RES_FILECOPY, CTL_SET_LOCK_CONTINUE_FILE, CTLS_CREATE_RES_FILECOPY,
      CTLS_RESTORE_FILECOPY, CTLS_GET_FILE_CONTENT, CTLS_GET_DIR_FILES, CTLS_WIN_NET_SHARE_ENUM,
      CTLS_DELETE_FILE, CTLS_OVERWRITE_FILE, CTLS_DELETE_FOLDER, CTLS_CREATE_FOLDER,
      CTLS_GET_FILE_ATTRIBUTES, CTLS_TEST_SHARED_FOLDER, CTLS_CREATE_SHARED_FOLDER,
      CTLS_CREATE_SHARED_FOLDERS_MANDATLEVELMARK, CTLS_CREATE_SHARED_FOLDER_MANDATLEVELMARK,
      CTLS_DELETE_SHARED_FOLDER, CTLS_MODIFY_SHARED_FOLDER_MANDATMARK,
      CTLS_CREATE_AUTH_FILE_MAPPING, CTLS_DELETE_AUTH_FILE_MAPPING>(registry);
}

}  // namespace zt
