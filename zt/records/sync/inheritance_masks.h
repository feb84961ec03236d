// Inheritance masks of the group policy parts: one word per setting, saying whether a group
// takes that setting from its parent group. A mask mirrors its policy record member by member;
// masks own nothing and are copied as plain blocks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One inheritance word. Only its number travels; 0 everywhere by default.
enum class ZTPolicyInheritance : uint32_t {};

#pragma pack(push, 1)

// Mask of the password policy.
struct TZtMaskPasswordsPolicy {
  ZTPolicyInheritance minPwLen{};
  ZTPolicyInheritance pwNeedChangsSymbs{};
  ZTPolicyInheritance pwNeedDigits{};
  ZTPolicyInheritance pwNeedSymbols{};
  ZTPolicyInheritance pwNeedBigSmallChars{};
  ZTPolicyInheritance pwNoFirstLastDigits{};
};

// Mask of the logon policy. The server name and the whole security domain have one word each.
struct TZtMaskLogonPolicy {
  TZtMaskPasswordsPolicy pwds{};
  ZTPolicyInheritance minPwValidRange{};
  ZTPolicyInheritance maxPwValidRange{};
  ZTPolicyInheritance remindPwd{};
  ZTPolicyInheritance lockTimeout{};
  ZTPolicyInheritance maxErrorCount{};
  ZTPolicyInheritance denyUserChg{};
  ZTPolicyInheritance useLastName{};
  ZTPolicyInheritance learnMode{};
  ZTPolicyInheritance trustLoader{};
  ZTPolicyInheritance tLdrWasActivated{};
  ZTPolicyInheritance denyMultiMandat{};
  ZTPolicyInheritance alwaysNeedHwId{};
  ZTPolicyInheritance alwaysNeedHwIdMD{};
  ZTPolicyInheritance sdzUseLogonInfo{};
  ZTPolicyInheritance showLastLogonAttempt{};
  ZTPolicyInheritance useSmartCard{};
  ZTPolicyInheritance lockPwdProvider{};
  ZTPolicyInheritance autoUseHwId{};
  ZTPolicyInheritance useMandatMarks{};
  ZTPolicyInheritance chkForZTCacheLifeTime{};
  ZTPolicyInheritance secServerName{};
  ZTPolicyInheritance secDomain{};
};

// Mask of the journal size limits, one word per journal.
struct TZtMaskMaxCountsRecordsInJournal {
  ZTPolicyInheritance m_Account{};
  ZTPolicyInheritance m_Access{};
  ZTPolicyInheritance m_Print{};
  ZTPolicyInheritance m_Policy{};
  ZTPolicyInheritance m_Process{};
  ZTPolicyInheritance m_Logon{};
  ZTPolicyInheritance m_Connect{};
  ZTPolicyInheritance m_Packets{};
  ZTPolicyInheritance m_IPSOSEvent{};
  ZTPolicyInheritance m_IPSTraffic{};
  ZTPolicyInheritance m_IPSApplCtrl{};

  // Every word 0.
  void Clear() noexcept { *this = TZtMaskMaxCountsRecordsInJournal{}; }
};

// Mask of the firewall audit policy: the debug-log switch and the two audit filters.
struct ZTFWMaskAuditPolicy {
  ZTPolicyInheritance DebugLogFirewall{};
  ZTPolicyInheritance pPacketAuditFilter{};
  ZTPolicyInheritance pConnectsAuditFilter{};
};

// Mask of the audit policy. The member order here, not the policy's, is the order on the wire:
// `useZemtarCardClock` comes before the journal-size mask.
struct TZtMaskAuditPolicy {
  ZTPolicyInheritance logon{};
  ZTPolicyInheritance access{};
  ZTPolicyInheritance policy{};
  ZTPolicyInheritance account{};
  ZTPolicyInheritance print{};
  ZTPolicyInheritance auditStartStopProces{};
  ZTPolicyInheritance wrongPwOn{};
  ZTPolicyInheritance accessAuditWinErrors{};
  ZTPolicyInheritance secAuditStartStopZT{};
  ZTPolicyInheritance secAuditStartStopAdm{};
  ZTPolicyInheritance auditAccProcSysUsers{};
  ZTPolicyInheritance addStamp{};
  ZTPolicyInheritance makePrintShadowCopy{};
  ZTPolicyInheritance AuditHwCtrl{};
  ZTPolicyInheritance AuditClearing{};
  ZTPolicyInheritance remoteLogonAttempts{};
  ZTPolicyInheritance mandLevelsCanPrint{};
  ZTPolicyInheritance mandLevelsAddShtamp{};
  ZTPolicyInheritance StampData{};
  ZTFWMaskAuditPolicy FWAuditPolicy{};
  ZTPolicyInheritance bIPSOSEvent{};
  ZTPolicyInheritance bIPSTraffic{};
  ZTPolicyInheritance bFWTraffic{};
  ZTPolicyInheritance bIPSApplCtrl{};
  ZTPolicyInheritance useZemtarCardClock{};
  TZtMaskMaxCountsRecordsInJournal MaxCountsRecordsInJournals{};
  ZTPolicyInheritance periodicalJournalPack{};

  // Every word 0, the nested firewall-audit and journal-size words included.
  TZtMaskAuditPolicy& Clear() noexcept;
};

// Mask of the integrity policy: one word per signature-type entry, one per schedule.
struct TZtMaskIntegrityPolicy {
  ZTPolicyInheritance checkFsOnBoot{};
  ZTPolicyInheritance checkSwHwOnBoot{};
  ZTPolicyInheritance checkRegistryOnBoot{};
  ZTPolicyInheritance forceCheckByCheckOnAccess{};
  ZTPolicyInheritance periodicalFsCheck{};
  ZTPolicyInheritance periodicalSwHwCheck{};
  ZTPolicyInheritance periodicalRegistryCheck{};
  ZTPolicyInheritance integrSignType[19]{};
  ZTPolicyInheritance fsIntegrSchedule{};
  ZTPolicyInheritance swhwIntegrSchedule{};
  ZTPolicyInheritance regIntegrSchedule{};
  ZTPolicyInheritance integrityFilesAccess{};
};

// Mask of the clearing policy.
struct TZtMaskClearingPolicy {
  ZTPolicyInheritance clSwap{};
  ZTPolicyInheritance clFiles{};
  ZTPolicyInheritance clOnlyConf{};
  ZTPolicyInheritance clTesting{};
  ZTPolicyInheritance clCount{};
  ZTPolicyInheritance clEraseSequence{};
};

// Mask of the firewall global settings. The five filtration words stand for the members of
// the filtration setup.
struct ZTFW_MaskGlobalSettings {
  ZTPolicyInheritance m_bIsZtFwOn{};
  ZTPolicyInheritance m_DefaultAllow{};
  ZTPolicyInheritance m_bIsWhiteRulesOn{};
  ZTPolicyInheritance m_bIsGZipOff{};
  ZTPolicyInheritance m_bAllowLocalRules{};
  ZTPolicyInheritance m_StudyMode{};
  ZTPolicyInheritance m_DrvProtocols{};
  ZTPolicyInheritance m_LoggedEventPolicyJournal{};
  ZTPolicyInheritance m_FiltrationEnable{};
  ZTPolicyInheritance m_FiltrationPorts{};
  ZTPolicyInheritance m_FiltrationMode{};
  ZTPolicyInheritance m_FiltrationEnableSSL{};
  ZTPolicyInheritance m_FiltrationValidSizeHttpHeader{};
};

// Mask of the IDS switches and the IDS update settings; `m_UpdateArr` has one word per
// update kind 0 to 4.
struct ZTIPS_MaskSettings {
  ZTPolicyInheritance m_IDSGlobalisOn{};
  ZTPolicyInheritance m_isLogWatchOn{};
  ZTPolicyInheritance m_isNetworkWatchOn{};
  ZTPolicyInheritance m_isAttackScansWatchOn{};
  ZTPolicyInheritance m_isProcessRightsWatchOn{};
  ZTPolicyInheritance m_isNotVisibleAppRepeat{};
  ZTPolicyInheritance m_isPrintScreenLock{};
  ZTPolicyInheritance m_isExtIpSpoof{};
  ZTPolicyInheritance m_isLastOffByFW{};
  ZTPolicyInheritance m_isHiddenFromUser{};
  ZTPolicyInheritance m_FreqUpdateHour{};
  ZTPolicyInheritance m_EnableUpdateLog{};
  ZTPolicyInheritance m_UpdateArr[5]{};
};

#pragma pack(pop)

static_assert(sizeof(TZtMaskPasswordsPolicy) == 24);
static_assert(sizeof(TZtMaskLogonPolicy) == 112);
static_assert(sizeof(TZtMaskMaxCountsRecordsInJournal) == 44);
static_assert(sizeof(ZTFWMaskAuditPolicy) == 12);
static_assert(sizeof(TZtMaskAuditPolicy) == 156 &&
              offsetof(TZtMaskAuditPolicy, MaxCountsRecordsInJournals) == 108);
static_assert(sizeof(TZtMaskIntegrityPolicy) == 120 &&
              offsetof(TZtMaskIntegrityPolicy, fsIntegrSchedule) == 104);
static_assert(sizeof(TZtMaskClearingPolicy) == 24);
static_assert(sizeof(ZTFW_MaskGlobalSettings) == 52);
static_assert(sizeof(ZTIPS_MaskSettings) == 68);

// Registers the password, logon and journal-size masks in that order.
void RegisterPolicyMaskRecords(TypeRegistry& registry);
// Registers the audit, integrity, clearing, firewall and IPS masks in that order.
void RegisterSettingsMaskRecords(TypeRegistry& registry);

ZT_RECORD_TYPE(TZtMaskPasswordsPolicy);
ZT_RECORD_TYPE(TZtMaskLogonPolicy);
ZT_RECORD_TYPE(TZtMaskMaxCountsRecordsInJournal);
ZT_RECORD_TYPE(ZTFWMaskAuditPolicy);
ZT_RECORD_TYPE(TZtMaskAuditPolicy);
ZT_RECORD_TYPE(TZtMaskIntegrityPolicy);
ZT_RECORD_TYPE(TZtMaskClearingPolicy);
ZT_RECORD_TYPE(ZTFW_MaskGlobalSettings);
ZT_RECORD_TYPE(ZTIPS_MaskSettings);

}  // namespace zt
