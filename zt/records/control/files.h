// Files, folders, shared folders and resource file copies: messages of the product service.
//
// File and folder paths are only carried: nothing here opens, reads, deletes or creates a
// file, a folder or a share.
#pragma once

#include "zt/records/control/descriptors.h"
#include "zt/records/control/message.h"

namespace zt {

// The bytes read from a file, their count, and the error code of the read.
struct CTLS_OUT_FILE_CONTENT {
  DWORD winError = 0;
  DWORD readed = 0;
  ZtBinaryArray binArray;
};

// One entry of a folder listing: attributes, size and name.
struct ZtFileInfoStruct {
  DWORD attr = 0;
  LARGE_INTEGER size{};
  ZTUPath fname;
};

// A folder listing with the error code of the listing.
struct CTLS_OUT_DIR_FILES {
  DWORD winError = 0;
  ZtListZtNew<ZtFileInfoStruct> filesList;
};

// The network shares of the computer: the shared paths and the share names.
struct CTLS_OUT_WIN_NET_SHARE_ENUM {
  ZtListZtNew<ZTUString> pathList;
  ZtListZtNew<ZTUString> netNameList;
};

#pragma pack(push, 1)

// Replies that carry only the Windows error code of the operation. The reply of
// CTLS_OVERWRITE_FILE is spelled OVERWTITE, as its peers spell it.
struct CTLS_OUT_DELETE_FILE : ZtWinErrorReply {};
struct CTLS_OUT_OVERWTITE_FILE : ZtWinErrorReply {};
struct CTLS_OUT_DELETE_FOLDER : ZtWinErrorReply {};
struct CTLS_OUT_CREATE_FOLDER : ZtWinErrorReply {};
struct CTLS_OUT_CREATE_SHARED_FOLDER : ZtWinErrorReply {};
struct CTLS_OUT_DELETE_SHARED_FOLDER : ZtWinErrorReply {};

// A file's attributes with the error code of the query.
struct CTLS_OUT_FILE_ATTRIBUTES {
  DWORD winError = 0;
  DWORD attr = 0;
};

// The size of a shared folder's contents and the number of its files.
struct ZtSharedFolderData {
  LARGE_INTEGER filesSize{};
  DWORD filesCount = 0;
};

// The state of a protected resource's shared folder.
struct CTLS_OUT_TEST_SHARED_FOLDER {
  DWORD winError = 0;
  ZtSharedFolderData sharedFolderData;
};

// Whether a reset is needed after a restore.
struct CTLS_OUT_RESTORE_FILECOPY {
  WireBool needReset = 0;
};

// The identifier of the copy made.
struct CTLS_OUT_CREATE_RES_FILECOPY {
  DWORD resCopyId = 0;
};

// Sets whether the continue file is locked.
struct CTL_SET_LOCK_CONTINUE_FILE {
  WireBool lockContinueFile = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTLS_OUT_OVERWTITE_FILE) == 4 && sizeof(CTLS_OUT_FILE_ATTRIBUTES) == 8);
static_assert(sizeof(ZtSharedFolderData) == 12 && offsetof(ZtSharedFolderData, filesCount) == 8);
static_assert(sizeof(CTLS_OUT_TEST_SHARED_FOLDER) == 16 &&
              offsetof(CTLS_OUT_TEST_SHARED_FOLDER, sharedFolderData) == 4);
static_assert(sizeof(CTLS_OUT_RESTORE_FILECOPY) == 1 && sizeof(CTLS_OUT_CREATE_RES_FILECOPY) == 4 &&
              sizeof(CTL_SET_LOCK_CONTINUE_FILE) == 1);

// Makes a copy of a protected resource with its integrity data: registry keys recursively or
// not, and whether the copy is to be removed.
struct CTLS_CREATE_RES_FILECOPY {
  TZtDescrId descrId;
  TZtDescrIntegrityInfo integrityInfo;
  WireBool registryRecursive = 0;
  WireBool removeCopy = 0;
};

// Restores a protected resource from the copy `resCopyId`, folders recursively or not.
struct CTLS_RESTORE_FILECOPY {
  TZtDescrId descrId;
  DWORD resCopyId = 0;
  DWORD checkFrom = 0;
  WireBool isFolderRecursive = 0;
};

// Reads up to `bufSize` bytes of `file` from byte `offset`.
struct CTLS_GET_FILE_CONTENT {
  DWORD bufSize = 0;
  DWORD offset = 0;
  ZTUPath file;
};

// Lists the folder `path`.
struct CTLS_GET_DIR_FILES {
  DWORD first = 0;
  ZTUPath path;
};

// Asks for the computer's network shares.
ZT_MEMBERLESS_RECORD(CTLS_WIN_NET_SHARE_ENUM);

// Deletes a file.
struct CTLS_DELETE_FILE {
  ZTUPath filePath;
};

// Overwrites the file `destPath` with the file `srcPath`.
struct CTLS_OVERWRITE_FILE {
  ZTUPath destPath;
  ZTUPath srcPath;
};

// Deletes a folder, forced or not.
struct CTLS_DELETE_FOLDER {
  WireBool forcedDelete = 0;
  ZTUPath folderPath;
};

// Creates a folder and, with `setMandatLevel`, gives it a mandatory level and mark.
struct CTLS_CREATE_FOLDER {
  ZTUPath folderPath;
  WireBool setMandatLevel = 0;
  DWORD mandatLevel = 0;
  DWORD mandatMark = 0;
};

// Asks for a file's attributes.
struct CTLS_GET_FILE_ATTRIBUTES {
  ZTUPath path;
};

// Tests the shared folder of a protected resource.
struct CTLS_TEST_SHARED_FOLDER {
  TZtDescrId descrId;
  BOOL bSkipCheck = 0;
};

// The shared folder of a protected resource: CTLS_CREATE_SHARED_FOLDER creates it,
// CTLS_DELETE_SHARED_FOLDER deletes it.
struct ZtSharedFolderRequest {
  TZtDescrId descrId;
};
struct CTLS_CREATE_SHARED_FOLDER : ZtSharedFolderRequest {};
struct CTLS_DELETE_SHARED_FOLDER : ZtSharedFolderRequest {};

#pragma pack(push, 1)

// Creates the shared folders for a mandatory level and mark.
struct CTLS_CREATE_SHARED_FOLDERS_MANDATLEVELMARK {
  ULONG mandatLevel = 0;
  ULONG mandatMark = 0;
};

#pragma pack(pop)

static_assert(sizeof(CTLS_CREATE_SHARED_FOLDERS_MANDATLEVELMARK) == 8);

// Creates the shared folder of a protected resource with a mandatory level and mark.
struct CTLS_CREATE_SHARED_FOLDER_MANDATLEVELMARK {
  TZtDescrId descrId;
  ULONG mandatLevel = 0;
  ULONG mandatMark = 0;
};

// Changes the mandatory mark of a protected resource's shared folder; the action is 1 unless
// a request says otherwise.
struct CTLS_MODIFY_SHARED_FOLDER_MANDATMARK {
  TZtDescrId descrId;
  DWORD actionType = 1;
  DWORD mandatMark = 0;
};

// Creates the authentication file mapping holding the given bytes.
struct CTLS_CREATE_AUTH_FILE_MAPPING {
  ZtBinaryArray authData;
};

// Deletes the authentication file mapping.
ZT_MEMBERLESS_RECORD(CTLS_DELETE_AUTH_FILE_MAPPING);

ZT_RECORD_TYPE(CTLS_OUT_FILE_CONTENT);
ZT_RECORD_TYPE(ZtFileInfoStruct);
ZT_RECORD_TYPE(CTLS_OUT_DIR_FILES);
ZT_RECORD_TYPE(CTLS_OUT_WIN_NET_SHARE_ENUM);
ZT_RECORD_TYPE(CTLS_OUT_DELETE_FILE);
ZT_RECORD_TYPE(CTLS_OUT_OVERWTITE_FILE);
ZT_RECORD_TYPE(CTLS_OUT_DELETE_FOLDER);
ZT_RECORD_TYPE(CTLS_OUT_CREATE_FOLDER);
ZT_RECORD_TYPE(CTLS_OUT_FILE_ATTRIBUTES);
ZT_RECORD_TYPE(ZtSharedFolderData);
ZT_RECORD_TYPE(CTLS_OUT_TEST_SHARED_FOLDER);
ZT_RECORD_TYPE(CTLS_OUT_CREATE_SHARED_FOLDER);
ZT_RECORD_TYPE(CTLS_OUT_DELETE_SHARED_FOLDER);
ZT_RECORD_TYPE(CTLS_OUT_RESTORE_FILECOPY);
ZT_RECORD_TYPE(CTLS_OUT_CREATE_RES_FILECOPY);
ZT_RECORD_TYPE(CTL_SET_LOCK_CONTINUE_FILE);
ZT_RECORD_TYPE(CTLS_CREATE_RES_FILECOPY);
ZT_RECORD_TYPE(CTLS_RESTORE_FILECOPY);
ZT_RECORD_TYPE(CTLS_GET_FILE_CONTENT);
ZT_RECORD_TYPE(CTLS_GET_DIR_FILES);
ZT_RECORD_TYPE(CTLS_DELETE_FILE);
ZT_RECORD_TYPE(CTLS_OVERWRITE_FILE);
ZT_RECORD_TYPE(CTLS_DELETE_FOLDER);
ZT_RECORD_TYPE(CTLS_CREATE_FOLDER);
ZT_RECORD_TYPE(CTLS_GET_FILE_ATTRIBUTES);
ZT_RECORD_TYPE(CTLS_TEST_SHARED_FOLDER);
ZT_RECORD_TYPE(CTLS_CREATE_SHARED_FOLDER);
ZT_RECORD_TYPE(CTLS_CREATE_SHARED_FOLDERS_MANDATLEVELMARK);
ZT_RECORD_TYPE(CTLS_CREATE_SHARED_FOLDER_MANDATLEVELMARK);
ZT_RECORD_TYPE(CTLS_DELETE_SHARED_FOLDER);
ZT_RECORD_TYPE(CTLS_MODIFY_SHARED_FOLDER_MANDATMARK);
ZT_RECORD_TYPE(CTLS_CREATE_AUTH_FILE_MAPPING);

// Registers this file's record types in their registration order.
void RegisterFileRecords(TypeRegistry& registry);

}  // namespace zt
