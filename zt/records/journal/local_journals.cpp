// Local journal records.
#include "zt/records/journal/local_journals.h"

#include "zt/serializer/members/builder.h"

// Describes seven kinds of local journal record to the serializer and hands their types to a
// registry. Each description lists a record's members with the type name as text and, for some,
// the value a member takes when a stream lacks it. Every record starts with cmnFld, which comes
// from the base ZtJournalRecord and so does not appear in the structs themselves.
// RegisterLocalJournalRecords is the one function here; it works on the registry its caller passes
// in.
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTLogonJournalRecSerial);
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTAccessJournalRecSerial);
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTProcessJournalRecSerial);
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTAccountJournalRecSerial);
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTPolicyJournalRecSerial);
ZT_JOURNAL_SHARED_INSTANCES(zt::TZTPrintJournalRecSerial);

ZT_DESCRIBE(zt::TZTLogonJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(computerName, "ZTUString");
  // In memory this is a ZtSecretString, but it is described under the plain string name. The
  // wiping and the hiding in text come from the C++ type alone, so they would be lost if the field
  // became a ZTUString, with this line unchanged.
  ZT_MEMBER(wrongUserPW, "ZTUString");
  // 0xFFFF equals the constructed value, so a record read without a mode counts as unset and not
  // as mode 0.
  ZT_MEMBER(logonMode, "TZtlogonMode", 0xFFFF);
  ZT_MEMBER(flg, "ZtRegUserFlg");
}

ZT_DESCRIBE(zt::TZTAccessJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(computerName, "ZTUString");
  ZT_MEMBER(resource, "ZTUString");
  ZT_MEMBER(processName, "ZTUPath");
  ZT_MEMBER(processArguments, "ZTUString");
  ZT_MEMBER(action, "TZtAccessJrnEvent", 0xFFFF);
  ZT_MEMBER(flags, "DWORD");
  ZT_MEMBER(isFolder, "bool");
  ZT_MEMBER(zemtarBlock, "bool");
  ZT_MEMBER(createRightsMasked, "bool");
  ZT_MEMBER(recordType, "TZtAccountJrnRecordType", 0xFFFF);
  ZT_MEMBER(comment, "ZTUString");
  ZT_MEMBER(winError, "DWORD");
  ZT_MEMBER(shadowCopyName, "ZTUPath");
}

ZT_DESCRIBE(zt::TZTProcessJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(processName, "ZTUPath");
  ZT_MEMBER(processID, "__int64");
  ZT_MEMBER(action, "TZtAccessJrnEvent", 0xFFFF);
  // The lengths and processID are all int64_t, yet they are described under two names, "long long"
  // here and "__int64" above.
  ZT_MEMBER(llInDataLen, "long long");
  ZT_MEMBER(llOutDataLen, "long long");
  ZT_MEMBER(flags, "DWORD");
}

ZT_DESCRIBE(zt::TZTAccountJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(targetUserName, "ZTUString");
  ZT_MEMBER(computerName, "ZTUString");
  ZT_MEMBER(action, "TZtAccountJrnEvent", 0xFFFF);
  ZT_MEMBER(comment, "ZTUString");
}

ZT_DESCRIBE(zt::TZTPolicyJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(computerName, "ZTUString");
  ZT_MEMBER(parameter, "DWORD");
  // Unlike the two-byte actions of the other records, this is a plain DWORD that starts at 0, so
  // 0xFFFF does not mark it as unset.
  ZT_MEMBER(action, "DWORD");
  ZT_MEMBER(comment, "ZTUString");
}

ZT_DESCRIBE(zt::TZTPrintJournalRecSerial) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(userName, "ZTUString");
  ZT_MEMBER(computerName, "ZTUString");
  ZT_MEMBER(processName, "ZTUPath");
  ZT_MEMBER(printerName, "ZTUString");
  ZT_MEMBER(document, "ZTUString");
  ZT_MEMBER(port, "ZTUString");
  ZT_MEMBER(pages, "DWORD");
  ZT_MEMBER(pagesPrinted, "DWORD");
  ZT_MEMBER(copies, "DWORD");
  ZT_MEMBER(size, "DWORD");
  ZT_MEMBER(statusEndDoc, "bool");
  ZT_MEMBER(isHaveShadowCopy, "bool");
}

// The print record says only whether a copy exists, through isHaveShadowCopy; the folder, the path
// and the file contents are held here, in a record of its own.
ZT_DESCRIBE(zt::TZTPrintShadowCopy) {
  ZT_MEMBER(cmnFld, "TZTJournalCmnSerial");
  ZT_MEMBER(folderName, "ZTUPath");
  ZT_MEMBER(filePath, "ZTUPath");
  ZT_MEMBER(fileData, "ZtArray<BYTE>");
}

namespace zt {

void RegisterLocalJournalRecords(TypeRegistry& registry) {
  RegisterRecords<TZTLogonJournalRecSerial, TZTAccessJournalRecSerial, TZTProcessJournalRecSerial,
                  TZTAccountJournalRecSerial, TZTPolicyJournalRecSerial, TZTPrintJournalRecSerial,
                  TZTPrintShadowCopy>(registry);
}

}  // namespace zt
