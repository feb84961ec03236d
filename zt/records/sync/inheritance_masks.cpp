// Inheritance masks of the group policy parts.
#include "zt/records/sync/inheritance_masks.h"

#include "zt/serializer/members/builder.h"

namespace zt {

// Gives the inheritance-mask records their member descriptions and hands them to a type registry.
// Each description pairs a struct member with the type name declared for it, in the order of the
// struct's members, and nested masks are named by their own record type. Two functions register
// the records, and the audit mask draws on both: its firewall part is registered beside it, its
// journal-size part with the password and logon masks. Clear works apart from that: it assigns a
// value-initialised mask over the old one, which zeroes the nested words too, and returns the same
// object so that calls can be chained.
TZtMaskAuditPolicy& TZtMaskAuditPolicy::Clear() noexcept {
  *this = TZtMaskAuditPolicy{};
  return *this;
}

}  // namespace zt

// Six words of 4 bytes give the 24 bytes the header asserts. Swapping two words would leave that
// size unchanged, so the assertion does not catch a changed order; keep this list and the struct
// in step by hand.
ZT_DESCRIBE(zt::TZtMaskPasswordsPolicy) {
  ZT_MEMBER(minPwLen, "ZTPolicyInheritance");
  ZT_MEMBER(pwNeedChangsSymbs, "ZTPolicyInheritance");
  ZT_MEMBER(pwNeedDigits, "ZTPolicyInheritance");
  ZT_MEMBER(pwNeedSymbols, "ZTPolicyInheritance");
  ZT_MEMBER(pwNeedBigSmallChars, "ZTPolicyInheritance");
  ZT_MEMBER(pwNoFirstLastDigits, "ZTPolicyInheritance");
}

ZT_DESCRIBE(zt::TZtMaskLogonPolicy) {
  // The password mask is nested as a record of its own, not flattened into this one. It takes the
  // first 24 bytes and the 22 words after it take 88, which makes the asserted 112.
  ZT_MEMBER(pwds, "TZtMaskPasswordsPolicy");
  ZT_MEMBER(minPwValidRange, "ZTPolicyInheritance");
  ZT_MEMBER(maxPwValidRange, "ZTPolicyInheritance");
  ZT_MEMBER(remindPwd, "ZTPolicyInheritance");
  ZT_MEMBER(lockTimeout, "ZTPolicyInheritance");
  ZT_MEMBER(maxErrorCount, "ZTPolicyInheritance");
  ZT_MEMBER(denyUserChg, "ZTPolicyInheritance");
  ZT_MEMBER(useLastName, "ZTPolicyInheritance");
  ZT_MEMBER(learnMode, "ZTPolicyInheritance");
  ZT_MEMBER(trustLoader, "ZTPolicyInheritance");
  ZT_MEMBER(tLdrWasActivated, "ZTPolicyInheritance");
  ZT_MEMBER(denyMultiMandat, "ZTPolicyInheritance");
  ZT_MEMBER(alwaysNeedHwId, "ZTPolicyInheritance");
  ZT_MEMBER(alwaysNeedHwIdMD, "ZTPolicyInheritance");
  ZT_MEMBER(sdzUseLogonInfo, "ZTPolicyInheritance");
  ZT_MEMBER(showLastLogonAttempt, "ZTPolicyInheritance");
  ZT_MEMBER(useSmartCard, "ZTPolicyInheritance");
  ZT_MEMBER(lockPwdProvider, "ZTPolicyInheritance");
  ZT_MEMBER(autoUseHwId, "ZTPolicyInheritance");
  ZT_MEMBER(useMandatMarks, "ZTPolicyInheritance");
  ZT_MEMBER(chkForZTCacheLifeTime, "ZTPolicyInheritance");
  ZT_MEMBER(secServerName, "ZTPolicyInheritance");
  ZT_MEMBER(secDomain, "ZTPolicyInheritance");
}

// Eleven words, 44 bytes. TZtMaskAuditPolicy embeds this record, so a word added here also moves
// the audit mask's last member and changes its asserted size.
ZT_DESCRIBE(zt::TZtMaskMaxCountsRecordsInJournal) {
  ZT_MEMBER(m_Account, "ZTPolicyInheritance");
  ZT_MEMBER(m_Access, "ZTPolicyInheritance");
  ZT_MEMBER(m_Print, "ZTPolicyInheritance");
  ZT_MEMBER(m_Policy, "ZTPolicyInheritance");
  ZT_MEMBER(m_Process, "ZTPolicyInheritance");
  ZT_MEMBER(m_Logon, "ZTPolicyInheritance");
  ZT_MEMBER(m_Connect, "ZTPolicyInheritance");
  ZT_MEMBER(m_Packets, "ZTPolicyInheritance");
  ZT_MEMBER(m_IPSOSEvent, "ZTPolicyInheritance");
  ZT_MEMBER(m_IPSTraffic, "ZTPolicyInheritance");
  ZT_MEMBER(m_IPSApplCtrl, "ZTPolicyInheritance");
}

// Three words, 12 bytes, embedded in the audit mask between StampData and bIPSOSEvent.
ZT_DESCRIBE(zt::ZTFWMaskAuditPolicy) {
  ZT_MEMBER(DebugLogFirewall, "ZTPolicyInheritance");
  ZT_MEMBER(pPacketAuditFilter, "ZTPolicyInheritance");
  ZT_MEMBER(pConnectsAuditFilter, "ZTPolicyInheritance");
}

// The order is that of the mask struct, which the header names as the wire order; do not rearrange
// it to match the audit policy record.
ZT_DESCRIBE(zt::TZtMaskAuditPolicy) {
  ZT_MEMBER(logon, "ZTPolicyInheritance");
  ZT_MEMBER(access, "ZTPolicyInheritance");
  ZT_MEMBER(policy, "ZTPolicyInheritance");
  ZT_MEMBER(account, "ZTPolicyInheritance");
  ZT_MEMBER(print, "ZTPolicyInheritance");
  ZT_MEMBER(auditStartStopProces, "ZTPolicyInheritance");
  ZT_MEMBER(wrongPwOn, "ZTPolicyInheritance");
  ZT_MEMBER(accessAuditWinErrors, "ZTPolicyInheritance");
  ZT_MEMBER(secAuditStartStopZT, "ZTPolicyInheritance");
  ZT_MEMBER(secAuditStartStopAdm, "ZTPolicyInheritance");
  ZT_MEMBER(auditAccProcSysUsers, "ZTPolicyInheritance");
  ZT_MEMBER(addStamp, "ZTPolicyInheritance");
  ZT_MEMBER(makePrintShadowCopy, "ZTPolicyInheritance");
  ZT_MEMBER(AuditHwCtrl, "ZTPolicyInheritance");
  ZT_MEMBER(AuditClearing, "ZTPolicyInheritance");
  ZT_MEMBER(remoteLogonAttempts, "ZTPolicyInheritance");
  ZT_MEMBER(mandLevelsCanPrint, "ZTPolicyInheritance");
  ZT_MEMBER(mandLevelsAddShtamp, "ZTPolicyInheritance");
  ZT_MEMBER(StampData, "ZTPolicyInheritance");
  // Nineteen words precede this nested mask, so it starts at byte 19 * 4 = 76 and ends at 88.
  ZT_MEMBER(FWAuditPolicy, "ZTFWMaskAuditPolicy");
  ZT_MEMBER(bIPSOSEvent, "ZTPolicyInheritance");
  ZT_MEMBER(bIPSTraffic, "ZTPolicyInheritance");
  ZT_MEMBER(bFWTraffic, "ZTPolicyInheritance");
  ZT_MEMBER(bIPSApplCtrl, "ZTPolicyInheritance");
  ZT_MEMBER(useZemtarCardClock, "ZTPolicyInheritance");
  // Five words follow the firewall mask, so this one starts at 88 + 20 = 108, the offset asserted
  // in the header. The function given as the third argument resets just this nested mask through
  // its own Clear and leaves the other audit words alone. It spells out zt:: because the
  // descriptions stand outside the namespace.
  ZT_MEMBER(MaxCountsRecordsInJournals, "TZtMaskMaxCountsRecordsInJournal",
            [](zt::TZtMaskAuditPolicy& r) { r.MaxCountsRecordsInJournals.Clear(); });
  ZT_MEMBER(periodicalJournalPack, "ZTPolicyInheritance");
}

ZT_DESCRIBE(zt::TZtMaskIntegrityPolicy) {
  ZT_MEMBER(checkFsOnBoot, "ZTPolicyInheritance");
  ZT_MEMBER(checkSwHwOnBoot, "ZTPolicyInheritance");
  ZT_MEMBER(checkRegistryOnBoot, "ZTPolicyInheritance");
  ZT_MEMBER(forceCheckByCheckOnAccess, "ZTPolicyInheritance");
  ZT_MEMBER(periodicalFsCheck, "ZTPolicyInheritance");
  ZT_MEMBER(periodicalSwHwCheck, "ZTPolicyInheritance");
  ZT_MEMBER(periodicalRegistryCheck, "ZTPolicyInheritance");
  // An array of 19 words, described under the type name of one element. Seven words precede it, so
  // it covers bytes 28 to 103 and fsIntegrSchedule starts at 104. Changing the element count
  // breaks the header's size and offset assertions.
  ZT_MEMBER(integrSignType, "ZTPolicyInheritance");
  ZT_MEMBER(fsIntegrSchedule, "ZTPolicyInheritance");
  ZT_MEMBER(swhwIntegrSchedule, "ZTPolicyInheritance");
  ZT_MEMBER(regIntegrSchedule, "ZTPolicyInheritance");
  ZT_MEMBER(integrityFilesAccess, "ZTPolicyInheritance");
}

// Six independent words, 24 bytes, the same size as the password mask; size alone does not tell
// the two apart, the record type does.
ZT_DESCRIBE(zt::TZtMaskClearingPolicy) {
  ZT_MEMBER(clSwap, "ZTPolicyInheritance");
  ZT_MEMBER(clFiles, "ZTPolicyInheritance");
  ZT_MEMBER(clOnlyConf, "ZTPolicyInheritance");
  ZT_MEMBER(clTesting, "ZTPolicyInheritance");
  ZT_MEMBER(clCount, "ZTPolicyInheritance");
  ZT_MEMBER(clEraseSequence, "ZTPolicyInheritance");
}

// Thirteen words, 52 bytes. The filtration words are listed flat here, with no nested record as in
// the audit and logon masks.
ZT_DESCRIBE(zt::ZTFW_MaskGlobalSettings) {
  ZT_MEMBER(m_bIsZtFwOn, "ZTPolicyInheritance");
  ZT_MEMBER(m_DefaultAllow, "ZTPolicyInheritance");
  ZT_MEMBER(m_bIsWhiteRulesOn, "ZTPolicyInheritance");
  ZT_MEMBER(m_bIsGZipOff, "ZTPolicyInheritance");
  ZT_MEMBER(m_bAllowLocalRules, "ZTPolicyInheritance");
  ZT_MEMBER(m_StudyMode, "ZTPolicyInheritance");
  ZT_MEMBER(m_DrvProtocols, "ZTPolicyInheritance");
  ZT_MEMBER(m_LoggedEventPolicyJournal, "ZTPolicyInheritance");
  ZT_MEMBER(m_FiltrationEnable, "ZTPolicyInheritance");
  ZT_MEMBER(m_FiltrationPorts, "ZTPolicyInheritance");
  ZT_MEMBER(m_FiltrationMode, "ZTPolicyInheritance");
  ZT_MEMBER(m_FiltrationEnableSSL, "ZTPolicyInheritance");
  ZT_MEMBER(m_FiltrationValidSizeHttpHeader, "ZTPolicyInheritance");
}

ZT_DESCRIBE(zt::ZTIPS_MaskSettings) {
  ZT_MEMBER(m_IDSGlobalisOn, "ZTPolicyInheritance");
  ZT_MEMBER(m_isLogWatchOn, "ZTPolicyInheritance");
  ZT_MEMBER(m_isNetworkWatchOn, "ZTPolicyInheritance");
  ZT_MEMBER(m_isAttackScansWatchOn, "ZTPolicyInheritance");
  ZT_MEMBER(m_isProcessRightsWatchOn, "ZTPolicyInheritance");
  ZT_MEMBER(m_isNotVisibleAppRepeat, "ZTPolicyInheritance");
  ZT_MEMBER(m_isPrintScreenLock, "ZTPolicyInheritance");
  ZT_MEMBER(m_isExtIpSpoof, "ZTPolicyInheritance");
  ZT_MEMBER(m_isLastOffByFW, "ZTPolicyInheritance");
  ZT_MEMBER(m_isHiddenFromUser, "ZTPolicyInheritance");
  ZT_MEMBER(m_FreqUpdateHour, "ZTPolicyInheritance");
  ZT_MEMBER(m_EnableUpdateLog, "ZTPolicyInheritance");
  // Another array described by its element type: twelve single words take 48 bytes and these five
  // take 20, together the asserted 68.
  ZT_MEMBER(m_UpdateArr, "ZTPolicyInheritance");
}

namespace zt {

// The password mask comes before the logon mask that embeds it. The journal-size mask is
// registered here although its user, the audit mask, belongs to the other function.
void RegisterPolicyMaskRecords(TypeRegistry& registry) {
  RegisterRecords<TZtMaskPasswordsPolicy, TZtMaskLogonPolicy, TZtMaskMaxCountsRecordsInJournal>(
      registry);
}

// The firewall audit mask comes before the audit mask that embeds it. Calling only this function
// leaves the embedded TZtMaskMaxCountsRecordsInJournal unregistered by this code, so a registry
// that is to hold all nine masks needs both calls.
void RegisterSettingsMaskRecords(TypeRegistry& registry) {
  RegisterRecords<ZTFWMaskAuditPolicy, TZtMaskAuditPolicy, TZtMaskIntegrityPolicy,
                  TZtMaskClearingPolicy, ZTFW_MaskGlobalSettings, ZTIPS_MaskSettings>(registry);
}

}  // namespace zt
