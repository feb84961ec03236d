// Protected-resource descriptors: resource identities, per-resource settings, descriptors and
// descriptor lists.
#include "zt/records/control/descriptors.h"

#include <cstring>

#include "zt/serializer/members/builder.h"

namespace zt {

using internal::ZtListElement;

namespace {

// Copies a list whose elements report their own copy failures: the target's elements are
// released, then a copy of each source element is appended in order. The first failure ends
// the copy and is returned; the copies appended before it stay.
template <class T>
Status CopyElements(ZtListZtNew<T>& target, const ZtListZtNew<T>& source) noexcept {
  // DeleteAll on the next line would empty the source as well if both were the same list, so
  // copying a list onto itself must end here.
  if (&target == &source) return kStatusOk;
  // The old elements go before any copy is made, so a later failure cannot bring them back. An
  // empty source leaves the target empty and counts as success.
  target.DeleteAll();
  for (uint32_t i = 0; i < source.count(); ++i) {
    const T* const from = source.GetAt(i);
    if (from == nullptr) return kStatusInvalidParameter;
    // The element starts as a default one and is then filled by CopyFrom, because T's copy
    // constructor ignores the status and would hide a failed copy.
    T* const element = ZtListElement<T>::NewDefault();
    if (element == nullptr) return kStatusNoMemory;
    Status status = element->CopyFrom(*from);
    // Append runs only on a complete copy. Until it succeeds the element belongs to this function,
    // so a failure of either step releases it below. If the second of three elements fails, the
    // target ends with one element.
    if (status.ok()) status = target.Append(element);
    if (status.failed()) {
      ZtListElement<T>::Release(element);
      return status;
    }
  }
  return kStatusOk;
}

}  // namespace

// The path results are noted, not returned at once, so the volume fields and pathNew are still
// copied after path has failed. If both paths fail, the caller gets the status of path.
Status TZtDescrId::CopyFrom(const TZtDescrId& other) noexcept {
  if (&other == this) return kStatusOk;
  FirstFailure copy;
  copy.Note(path.Assign(&other.path));
  driveType = other.driveType;
  serialNumber = other.serialNumber;
  ltr = other.ltr;
  copy.Note(pathNew.Assign(&other.pathNew));
  return copy.status();
}

// The list comes last because it is the one step that can fail: by then the switches, level, mark
// and reason already hold the new values, whatever status is returned.
Status ZtMandatInfo::CopyFrom(const ZtMandatInfo& other) noexcept {
  if (&other == this) return kStatusOk;
  used = other.used;
  sharedFolder = other.sharedFolder;
  mandatLevel = other.mandatLevel;
  mandatMark = other.mandatMark;
  // reason is an array member, so sizeof gives all 64 characters, 128 bytes. If it became a
  // pointer, this would copy only the pointer's size.
  std::memcpy(reason, other.reason, sizeof(reason));  // the characters after the end too
  sharedFolderNoCopy = other.sharedFolderNoCopy;
  return sharedFolderNoCopyInfo.CopyFrom(other.sharedFolderNoCopyInfo);
}

// The fixed fields are copied first and stay copied when the subject's bytes find no memory.
// Success is judged from the state of the two buffers after the copy.
Status TZtDescrUserAccessCompact::CopyFrom(const TZtDescrUserAccessCompact& other) noexcept {
  if (&other == this) return kStatusOk;
  allow = other.allow;
  deny = other.deny;
  std::memcpy(priority, other.priority, sizeof(priority));
  subjPref = other.subjPref;
  subject.Reset(true);
  subject.CopyFrom(other.subject);
  // A view shares the source's memory; an owned copy that found no memory is empty.
  const bool copied = other.subject.IsAttached() || subject.size() == other.subject.size();
  // An owned source of 20 bytes whose copy found no memory compares 0 with 20 and gives
  // kStatusNoMemory. An empty source compares 0 with 0 and succeeds.
  return copied ? Status(kStatusOk) : Status(kStatusNoMemory);
}

// Nested parts go through their CopyFrom instead of plain assignment, because their assignment
// operators drop the status. If mandatInfo and then accessList fail, the status of mandatInfo is
// returned.
Status ZtDescrList4Item::CopyFrom(const ZtDescrList4Item& other) noexcept {
  if (&other == this) return kStatusOk;
  FirstFailure copy;
  copy.Note(descrId.CopyFrom(other.descrId));
  flag = other.flag;
  forceInheritIntegrity = other.forceInheritIntegrity;
  integrityInfo = other.integrityInfo;
  auditInfo = other.auditInfo;
  copy.Note(mandatInfo.CopyFrom(other.mandatInfo));
  copy.Note(CopyElements(accessList, other.accessList));
  return copy.status();
}

}  // namespace zt

// A fixed-size packed record, handled as bytes. The three element types below hold paths, buffers
// or lists, so they are destroyed as objects and handled by members; kFree there would skip the
// destructors that release what they own.
ZT_POINTER_LIST_INSTANCE(zt::TZtDescrUserAccessInfo, kFree, kBytes);
ZT_POINTER_LIST_INSTANCE(zt::TZtDescrUserAccessCompact, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::ZtDescrList4Item, kDestroy, kMembers);
ZT_POINTER_LIST_INSTANCE(zt::TZtDescrList4ItemCompact, kDestroy, kMembers);

// The quoted type text is part of a member's key, so editing it changes what is looked up in a
// stream, even where the C++ type stays the same size.
ZT_DESCRIBE(zt::TZtDescrId) {
  ZT_MEMBER(path, "ZTUPath");
  ZT_MEMBER(driveType, "DWORD");
  // This nested record type is registered by RegisterDiskRecords, not by
  // RegisterDescriptorRecords.
  ZT_MEMBER(serialNumber, "TZtSerialNumber");
  ZT_MEMBER(ltr, "WCHAR");
  ZT_MEMBER(pathNew, "ZTUPath");
}

ZT_DESCRIBE(zt::TZtDescrResAccessInfo) {
  ZT_MEMBER(read, "bool");
  ZT_MEMBER(write, "bool");
  ZT_MEMBER(remove, "bool");
  ZT_MEMBER(readAccess, "bool");
  ZT_MEMBER(writeAccess, "bool");
  ZT_MEMBER(execute, "bool");
  ZT_MEMBER(directRead, "bool");
  ZT_MEMBER(directWrite, "bool");
}

// Shares names with the access set but not positions: remove is byte 3 here and byte 2 there,
// writeAccess 7 against 4. Never copy one set over the other as bytes.
ZT_DESCRIBE(zt::TZtDescrResAuditInfo) {
  ZT_MEMBER(open, "bool");
  ZT_MEMBER(close, "bool");
  ZT_MEMBER(create, "bool");
  ZT_MEMBER(remove, "bool");
  ZT_MEMBER(readData, "bool");
  ZT_MEMBER(writeData, "bool");
  ZT_MEMBER(execute, "bool");
  ZT_MEMBER(writeAccess, "bool");
}

ZT_DESCRIBE(zt::ZtDescrInfo) {
  ZT_MEMBER(discrControlUsed, "bool");
  ZT_MEMBER(mandatControlUsed, "bool");
  ZT_MEMBER(integrityControlUsed, "bool");
  ZT_MEMBER(auditUsed, "bool");
}

ZT_DESCRIBE(zt::ZtDsListFlag) {
  ZT_MEMBER(used, "bool");
  ZT_MEMBER(globalDescr, "bool");
  ZT_MEMBER(isFolder, "bool");
  ZT_MEMBER(descrForPath, "bool");
  ZT_MEMBER(isFolderRecursive, "bool");
  ZT_MEMBER(integritySet, "bool");
  ZT_MEMBER(isDangerousObject, "bool");
}

ZT_DESCRIBE(zt::ZtHaveZtRights) {
  ZT_MEMBER(flags, "ZtDsListFlag");
  ZT_MEMBER(descrInfo, "ZtDescrInfo");
}

// Packed without padding: three switches put resCopyId at offset 3 and sign at 7, for 51 bytes in
// all. resCopyId is therefore unaligned.
ZT_DESCRIBE(zt::TZtDescrIntegrityInfo) {
  ZT_MEMBER(checkOnBoot, "bool");
  ZT_MEMBER(checkOnAccess, "bool");
  ZT_MEMBER(haveResCopy, "bool");
  ZT_MEMBER(resCopyId, "DWORD");
  ZT_MEMBER(sign, "TZtSignature");
}

// Not a prefix of the full form: checkOnAccess is byte 0 here but byte 1 there, after checkOnBoot.
// Convert member by member.
ZT_DESCRIBE(zt::TZtDescrIntegrityInfoCompact) {
  ZT_MEMBER(checkOnAccess, "bool");
  ZT_MEMBER(haveResCopy, "bool");
}

ZT_DESCRIBE(zt::TZtDescrAuditInfo) {
  ZT_MEMBER(used, "bool");
  ZT_MEMBER(shadowCopy, "bool");
  ZT_MEMBER(success, "TZtDescrResAuditInfo");
  ZT_MEMBER(error, "TZtDescrResAuditInfo");
}

ZT_DESCRIBE(zt::ZtMandatInfo) {
  ZT_MEMBER(used, "bool");
  ZT_MEMBER(sharedFolder, "bool");
  ZT_MEMBER(mandatLevel, "DWORD");
  ZT_MEMBER(mandatMark, "DWORD");
  // The text names the element type; the 64 characters come from the member's array declaration.
  // The same holds for priority, an array of 8 bytes.
  ZT_MEMBER(reason, "WCHAR");
  ZT_MEMBER(sharedFolderNoCopy, "DWORD");
  ZT_MEMBER(sharedFolderNoCopyInfo, "ZtListZtNew<ULONGLONG>");
}

ZT_DESCRIBE(zt::TZtDescrUserAccessInfo) {
  ZT_MEMBER(allow, "TZtDescrResAccessInfo");
  ZT_MEMBER(deny, "TZtDescrResAccessInfo");
  ZT_MEMBER(subject, "TZtAccessSubject");
}

ZT_DESCRIBE(zt::TZtDescrUserAccessCompact) {
  ZT_MEMBER(allow, "TZtDescrResAccessInfo");
  ZT_MEMBER(deny, "TZtDescrResAccessInfo");
  ZT_MEMBER(priority, "BYTE");
  ZT_MEMBER(subjPref, "TZtAccessSubjPref");
  // Same member name as in TZtDescrUserAccessInfo but another type text, so the two forms have
  // different keys for subject.
  ZT_MEMBER(subject, "ZtBinaryArray");
}

ZT_DESCRIBE(zt::ZtDescrList4Item) {
  ZT_MEMBER(descrId, "TZtDescrId");
  ZT_MEMBER(flag, "ZtDsListFlag");
  ZT_MEMBER(forceInheritIntegrity, "bool");
  ZT_MEMBER(integrityInfo, "TZtDescrIntegrityInfo");
  ZT_MEMBER(mandatInfo, "ZtMandatInfo");
  ZT_MEMBER(auditInfo, "TZtDescrAuditInfo");
  ZT_MEMBER(accessList, "ZtListZtNew<TZtDescrUserAccessCompact>");
}

ZT_DESCRIBE(zt::DescrList) { ZT_MEMBER(list, "ZtListZtNew<ZtDescrList4Item>"); }

ZT_DESCRIBE(zt::TZtDescrVMItem) {
  ZT_MEMBER(fileName, "ZTUPath");
  ZT_MEMBER(actual_sign, "TZtSignature");
  ZT_MEMBER(sign, "TZtSignature");
}

ZT_DESCRIBE(zt::TZtDescrList4ItemCompact) {
  ZT_MEMBER(descrId, "TZtDescrId");
  ZT_MEMBER(hztr, "ZtHaveZtRights");
  ZT_MEMBER(integrityInfo, "TZtDescrIntegrityInfoCompact");
  // Level and mark are direct members here, while the full descriptor nests them in mandatInfo.
  ZT_MEMBER(mandatLevel, "DWORD");
  ZT_MEMBER(mandatMark, "DWORD");
  ZT_MEMBER(signType, "DWORD");
}

// One member list serves both types, which add nothing to their common base. A change here alters
// the standalone list and the reply together.
ZT_SHARED_MEMBERS(CompactDescrList) { ZT_MEMBER(list, "ZtListZtNew<TZtDescrList4ItemCompact>"); }
ZT_DESCRIBE_WITH(zt::TZtCompactDescrList, CompactDescrList);
ZT_DESCRIBE_WITH(zt::CTL_OUT_DESCR_LIST4, CompactDescrList);

ZT_DESCRIBE(zt::CTL_FILL_DESCR_ID_BY_PATH) { ZT_MEMBER(filePath, "ZTUPath"); }

ZT_DESCRIBE(zt::CTL_GET_DESCR) { ZT_MEMBER(descrId, "TZtDescrId"); }

namespace zt {

// CTL_GET_DESCRLIST_STATUS and CTL_GET_DESCR_LIST4 are memberless and have no description above. A
// new type with members needs its description, its ZT_RECORD_TYPE line in the header and an entry
// here.
void RegisterDescriptorRecords(TypeRegistry& registry) {
  RegisterRecords<
      TZtDescrId, TZtDescrResAccessInfo, TZtDescrResAuditInfo, ZtDescrInfo, ZtDsListFlag,
      ZtHaveZtRights, TZtDescrIntegrityInfo, TZtDescrIntegrityInfoCompact, TZtDescrAuditInfo,
      ZtMandatInfo, TZtDescrUserAccessInfo, TZtDescrUserAccessCompact, ZtDescrList4Item, DescrList,
      TZtDescrVMItem, TZtDescrList4ItemCompact, TZtCompactDescrList, CTL_OUT_DESCR_LIST4,
      CTL_FILL_DESCR_ID_BY_PATH, CTL_GET_DESCRLIST_STATUS, CTL_GET_DESCR_LIST4, CTL_GET_DESCR>(
      registry);
}

}  // namespace zt
