// The IDS heuristics settings holder: driver load and save, reset, and the group settings as
// rule-state entries.
#include <iterator>
#include <utility>

#include "zt/core/endian.h"
#include "zt/driver/typed_requests.h"
#include "zt/records/ipsids/ids_heuristics.h"
#include "zt/serializer/registry/name_hash.h"
#include "zt/serializer/registry/type_registry.h"

namespace zt {

using internal::Load32LE;
using internal::Store32LE;

namespace {

// Texts of the common parameters after a reset, by position; null: empty.
constexpr const char16_t* kDefaultParams[CSsIDSHeuristics::kCommonParams] = {
    u"450", nullptr, nullptr, u"15", nullptr, u"5", u"138, 139, 445"};

// Makes `list` hold exactly `count` elements: later ones removed, new ones as constructed.
template <class T>
Status ResizeTo(ZtArray<T>& list, int32_t count) noexcept {
  // The position is the smaller of the two counts. Going from 5 elements to 3 works at position 3,
  // so elements 3 and 4 go; going from 2 to 7 works at position 2, so the first two stay and five
  // follow them. Elements that stay keep their values, which is why callers that want fresh ones
  // resize to 0 first.
  return list.Resize(count, list.Position(list.count() < count ? list.count() : count));
}

// Replaces the whole payload with four little-endian bytes, the form GetU32 reads back; 10 becomes
// 0A 00 00 00.
Status PutU32(ZtBinaryArray& payload, uint32_t value) noexcept {
  uint8_t bytes[4];
  Store32LE(bytes, value);
  return payload.AssignBytes(bytes, sizeof bytes);
}

// The 32-bit number at the start of a payload, when it holds one.
bool GetU32(const ZtBinaryArray& payload, uint32_t* value) noexcept {
  // `value` is left untouched on a short payload, so callers must test the result before using it.
  // Bytes after the fourth are ignored.
  if (payload.size() < 4) return false;
  *value = Load32LE(payload.data());
  return true;
}

// The zero-terminated UTF-16LE text at the start of a payload, into `text`, taken only when it
// reads. A payload without a zero character within its bytes leaves `text` unchanged; so does
// a text that cannot be copied (too long, or refused by the heap), whose failure is returned.
Status GetText(const ZtBinaryArray& payload, ZTUString& text) noexcept {
  const uint8_t* p = payload.data();
  // An odd last byte is no whole character and is not looked at.
  const uint32_t chars = payload.size() / 2;
  for (uint32_t i = 0; i < chars; ++i) {
    // Both bytes must be zero: a character such as '4' (34 00) has a zero high byte and does not
    // end the text.
    if (p[2 * i] == 0 && p[2 * i + 1] == 0) {
      // Assign reads the characters bytewise: the payload need not be aligned for them. It
      // empties its string when it fails, so it copies into one of its own.
      ZTUString read;
      // The length is in bytes and leaves out the terminator. For 34 00 35 00 00 00 the loop stops
      // at i = 2 and 4 bytes are copied, the text "45". A terminator at the very start gives an
      // empty text, which does replace the old one.
      ZT_TRY(read.Assign(reinterpret_cast<const char16_t*>(p), 2 * i));
      text = std::move(read);
      return kStatusOk;
    }
  }
  // No terminator was found: success is returned with `text` unchanged, so the caller cannot tell
  // this case from a text that was taken.
  return kStatusOk;
}

// Keeps the first failure of several steps that all run.
void Keep(Status& first, Status status) noexcept {
  if (first.ok() && status.failed()) first = status;
}

// State values other than 1 count as on too; callers store the result as 1 or 0.
bool IsOn(uint32_t state) noexcept { return state != 0; }

}  // namespace

// A refusal leaves the arrays short, and is seen by whoever watches the construction: the
// holder list leaves such a holder out (MakeHolder).
CSsIDSHeuristics::CSsIDSHeuristics() noexcept {
  ResizeTo(m_Heuristics.m_AttackTypes, kAttackTypes).Ignore();
  ResizeTo(m_Heuristics.m_CommonParams, kCommonParams).Ignore();
}

// Plain values are copied and arrays are swapped, so `other` is left holding this holder's former
// arrays rather than empty ones. A field added to one of the four parts must be added here as
// well, or it is silently lost on assignment.
CSsIDSHeuristics& CSsIDSHeuristics::operator=(CSsIDSHeuristics&& other) noexcept {
  CIDSHeuristics& h = m_Heuristics;
  h.m_GlobalLevelBLock = other.m_Heuristics.m_GlobalLevelBLock;
  h.m_bUserModifiedLevelBLock = other.m_Heuristics.m_bUserModifiedLevelBLock;
  h.m_GlobalLevelJournal = other.m_Heuristics.m_GlobalLevelJournal;
  h.m_bUserModifiedLevelJournal = other.m_Heuristics.m_bUserModifiedLevelJournal;
  h.m_AttackTypes.Swap(other.m_Heuristics.m_AttackTypes);
  h.m_CommonParams.Swap(other.m_Heuristics.m_CommonParams);
  m_IDS_Settings = other.m_IDS_Settings;
  m_Update.Url = std::move(other.m_Update.Url);
  m_Update.FreqUpdateHour = other.m_Update.FreqUpdateHour;
  m_Update.EnableUpdateLog = other.m_Update.EnableUpdateLog;
  m_Update.Settings.Swap(other.m_Update.Settings);
  m_AppControlNotifications.NotificationsOn = other.m_AppControlNotifications.NotificationsOn;
  m_AppControlNotifications.AppControlNotifications.Swap(
      other.m_AppControlNotifications.AppControlNotifications);
  return *this;
}

// Resets the heuristics' levels, attack types and common parameters. The user-modified flags, the
// global settings, the update settings and the notifications keep their values.
Status CSsIDSHeuristics::ResetToDefaults() {
  CIDSHeuristics& h = m_Heuristics;
  // Emptying both arrays first makes the later resizes construct every element anew; resizing
  // straight to the same count would keep the old values. A failure further down leaves the holder
  // partly reset.
  ZT_TRY(ResizeTo(h.m_AttackTypes, 0));
  ZT_TRY(ResizeTo(h.m_CommonParams, 0));
  h.m_GlobalLevelBLock = 10;
  h.m_GlobalLevelJournal = 2;
  ZT_TRY(ResizeTo(h.m_AttackTypes, kAttackTypes));
  ZT_TRY(ResizeTo(h.m_CommonParams, kCommonParams));
  for (int32_t i = 0; i < kCommonParams; ++i) {
    // Positions 1, 2 and 4 have no default text and stay as constructed, while position 0 becomes
    // "450" and position 3 becomes "15".
    if (kDefaultParams[i] != nullptr) ZT_TRY(h.m_CommonParams[i].m_Param.Assign(kDefaultParams[i]));
  }
  return kStatusOk;
}

// Fetches four parts in turn, each into a local that is taken over once its request succeeds. The
// load as a whole is not atomic: if the update settings cannot be read, the new global settings
// and heuristics are already in place, while the update settings and notifications are still the
// old ones.
Status CSsIDSHeuristics::LoadFromDriver(TZtMainDriver& driver) {
  ZT_IDS_Settings settings;
  Status status = SendRequest(driver, CTL_IPS_GET_GLOBAL_SETTINGS{}, &settings);
  if (status.failed()) return status;
  m_IDS_Settings = settings;

  status = driver.LoadIdsHeuristics(m_Heuristics);
  if (status.failed()) return status;

  CIDSUpdateSettings update;
  status = SendRequest(driver, CTL_IPS_GET_UPDATE_SETTINGS{}, &update);
  if (status.failed()) return status;
  m_Update.Url = std::move(update.Url);
  m_Update.FreqUpdateHour = update.FreqUpdateHour;
  m_Update.EnableUpdateLog = update.EnableUpdateLog;
  m_Update.Settings.Swap(update.Settings);

  ZtAppIpsNotifications notifications;
  status = driver.LoadAppNotifications(notifications);
  if (status.failed()) return status;
  m_AppControlNotifications.NotificationsOn = notifications.NotificationsOn;
  m_AppControlNotifications.AppControlNotifications.Swap(notifications.AppControlNotifications);
  return status;
}

// For each part, reads what the driver holds and sends this holder's version when the two differ,
// so an unchanged part costs a read and no store. The first failure ends the save; parts stored
// before it stay stored in the driver.
Status CSsIDSHeuristics::SaveToDriver(TZtMainDriver& driver) {
  CTL_OUT_IPS_GET_ACTIVATE active;
  Status status = SendRequest(driver, CTL_IN_IPS_GET_ACTIVATE{}, &active);
  if (status.failed()) return status;
  // The driver's activation state has a request pair of its own, apart from the global settings
  // that also carry m_IDSGlobalisOn. Both are brought in line with the same field.
  if (active.m_bIPSActive != m_IDS_Settings.m_IDSGlobalisOn) {
    CTL_IN_IPS_SET_ACTIVATE activate;
    activate.m_bIPSActive = m_IDS_Settings.m_IDSGlobalisOn;
    CTL_OUT_EMPTY reply;
    status = SendRequest(driver, activate, &reply);
    if (status.failed()) return status;
  }

  // Read after the activation request, so the comparison uses what the driver reports once the
  // switch has been handled.
  ZT_IDS_Settings settings;
  status = SendRequest(driver, CTL_IPS_GET_GLOBAL_SETTINGS{}, &settings);
  if (status.failed()) return status;
  if (!(settings == m_IDS_Settings)) {
    status = driver.StoreIdsSettings(m_IDS_Settings);
    if (status.failed()) return status;
  }

  // Compared as a whole: one changed level or parameter sends the complete heuristics again.
  CIDSHeuristics heuristics;
  status = driver.LoadIdsHeuristics(heuristics);
  if (status.failed()) return status;
  if (heuristics != m_Heuristics) {
    status = driver.StoreIdsHeuristics(m_Heuristics);
    if (status.failed()) return status;
  }

  CIDSUpdateSettings update;
  status = SendRequest(driver, CTL_IPS_GET_UPDATE_SETTINGS{}, &update);
  if (status.failed()) return status;
  if (!(update == m_Update)) {
    status = driver.StoreUpdateSettings(m_Update);
    if (status.failed()) return status;
  }

  ZtAppIpsNotifications notifications;
  status = driver.LoadAppNotifications(notifications);
  if (status.failed()) return status;
  if (!(notifications == m_AppControlNotifications)) {
    status = driver.StoreAppNotifications(m_AppControlNotifications);
  }
  // This is the result of the store, or of the successful load when nothing differed.
  return status;
}

// Exports the settings as kRuleStates entries in which the id equals the index, so the code below
// can address an entry by its id. Each entry starts active and inherited; the blocks below then
// overwrite the state or fill the payload. ApplyRuleStates is the reverse and must use the same
// layout.
Status CSsIDSHeuristics::CollectRuleStates(ZtArray<TSSFWGroupPolicy>& states) {
  // Drops entries from an earlier use, so that none of their payloads survive into this export.
  ZT_TRY(ResizeTo(states, 0));
  ZT_TRY(ResizeTo(states, static_cast<int32_t>(kRuleStates)));
  for (uint32_t rid = 0; rid < kRuleStates; ++rid) {
    TSSFWGroupPolicy& entry = states[static_cast<int32_t>(rid)];
    entry.m_rid = rid;
    entry.m_bRuleActive = 1;
    entry.m_bInherited = 1;
  }

  // Attack types the heuristics lack are exported off at level 0.
  const CIDSHeuristics& h = m_Heuristics;
  for (int32_t i = 0; i < kAttackTypes; ++i) {
    // Takes a copy so that a missing attack type can be replaced by a default-constructed one; the
    // array may be shorter than kAttackTypes after a load from the driver.
    const CIDSHrsAttackType attack =
        i < h.m_AttackTypes.count() ? h.m_AttackTypes[i] : CIDSHrsAttackType{};
    states[i].m_bRuleActive = attack.m_Enable ? 1 : 0;
    ZT_TRY(PutU32(states[i].m_binArray, attack.m_Level));
  }

  // Changes the holder itself, not just the export: missing parameters are added and surplus ones
  // removed. The loop below indexes all kCommonParams positions and depends on it; `h` refers to
  // the same object and sees the new size.
  ZT_TRY(ResizeTo(m_Heuristics.m_CommonParams, kCommonParams));
  for (int32_t i = 0; i < kCommonParams; ++i) {
    ZT_TRY(states[kParamStates + i].PutString(h.m_CommonParams[i].m_Param));
  }

  // Levels travel in the payload, and the state of these two entries stays at its initial 1.
  ZT_TRY(PutU32(states[kLevelStates].m_binArray, h.m_GlobalLevelBLock));
  ZT_TRY(PutU32(states[kLevelStates + 1].m_binArray, h.m_GlobalLevelJournal));

  const ZT_IDS_Settings& s = m_IDS_Settings;
  // The order is part of the exported layout and must match the pointer list in ApplyRuleStates.
  // m_IDSGlobalisOn, at index 7, is entry kSwitchStates + 7 in both; reordering one list alone
  // would mix up the switches.
  const BOOL switches[] = {
      s.m_isLogWatchOn,           s.m_isNetworkWatchOn,      s.m_isAttackScansWatchOn,
      s.m_isProcessRightsWatchOn, s.m_isNotVisibleAppRepeat, s.m_isPrintScreenLock,
      s.m_isExtIpSpoof,           s.m_IDSGlobalisOn,         s.m_isHiddenFromUser};
  for (uint32_t i = 0; i < std::size(switches); ++i) {
    // The raw value is exported without reducing it to 0 or 1, and the import writes it back the
    // same way.
    states[kSwitchStates + i].m_bRuleActive = static_cast<uint32_t>(switches[i]);
  }

  // This state field carries a number, not a flag: a frequency of 24 is exported as 24 and read
  // back as 24.
  states[kUpdateStates].m_bRuleActive = m_Update.FreqUpdateHour;
  states[kUpdateStates + 1].m_bRuleActive = m_Update.EnableUpdateLog ? 1 : 0;
  const uint32_t* kinds = UpdateKindIds();
  // Entries start as active, so without this a kind that the update settings do not list would be
  // exported as on.
  for (int k = 0; k < kUpdateKindCount; ++k) states[kUpdateKindStates + k].m_bRuleActive = 0;
  for (int32_t i = 0; i < m_Update.Settings.count(); ++i) {
    const CIDSUpdateData& data = m_Update.Settings[i];
    for (int k = 0; k < kUpdateKindCount; ++k) {
      // If two elements have the same type, the later one decides. Elements whose type is not
      // among the known kinds are left out of the export.
      if (data.m_TypeID == kinds[k])
        states[kUpdateKindStates + k].m_bRuleActive = data.m_Enable ? 1 : 0;
    }
  }

  TSSFWGroupPolicy& notes = states[kNotificationState];
  notes.m_bRuleActive = m_AppControlNotifications.NotificationsOn ? 1 : 0;
  // The payload holds the whole notification record, including the switch also shown in the state.
  // The import takes both the switch and the entries from this payload and does not look at the
  // state.
  return Serialize(m_AppControlNotifications, &notes.m_binArray);
}

// Takes entries by their id, not their position, so their order matters only when an id repeats:
// the later one is then applied over the earlier. A failure does not stop the loop; the remaining
// entries are still applied and the first failure kept is returned at the end.
Status CSsIDSHeuristics::ApplyRuleStates(const ZtArray<TSSFWGroupPolicy>& states) {
  // A list shorter than a full export is ignored as a whole and reported as success.
  if (states.count() < static_cast<int32_t>(kRuleStates)) return kStatusOk;
  CIDSHeuristics& h = m_Heuristics;
  ZT_IDS_Settings& s = m_IDS_Settings;
  // Pointers in the same order as the switch values in CollectRuleStates, so an id's offset from
  // kSwitchStates picks the field to write.
  BOOL* const switches[] = {
      &s.m_isLogWatchOn,           &s.m_isNetworkWatchOn,      &s.m_isAttackScansWatchOn,
      &s.m_isProcessRightsWatchOn, &s.m_isNotVisibleAppRepeat, &s.m_isPrintScreenLock,
      &s.m_isExtIpSpoof,           &s.m_IDSGlobalisOn,         &s.m_isHiddenFromUser};
  Status first;
  for (int32_t i = 0; i < states.count(); ++i) {
    const TSSFWGroupPolicy& entry = states[i];
    const uint32_t rid = entry.m_rid;
    const uint32_t state = entry.m_bRuleActive;
    uint32_t number = 0;
    if (rid < static_cast<uint32_t>(kAttackTypes)) {
      // Positions past the heuristics' own attack types are ignored.
      if (static_cast<int32_t>(rid) >= h.m_AttackTypes.count()) continue;
      CIDSHrsAttackType& attack = h.m_AttackTypes[static_cast<int32_t>(rid)];
      attack.m_Enable = IsOn(state) ? 1 : 0;
      // With a payload under four bytes the attack type keeps its level, though its enable flag
      // has already been taken.
      if (GetU32(entry.m_binArray, &number)) attack.m_Level = number;
    } else if (rid >= kParamStates && rid < kParamStates + kCommonParams) {
      const int32_t index = static_cast<int32_t>(rid - kParamStates);
      if (index >= h.m_CommonParams.count()) continue;
      Keep(first, GetText(entry.m_binArray, h.m_CommonParams[index].m_Param));
    } else if (rid == kLevelStates || rid == kLevelStates + 1) {
      // The state of a level entry is not used: without a readable number the level stays as it
      // is.
      if (!GetU32(entry.m_binArray, &number)) continue;
      (rid == kLevelStates ? h.m_GlobalLevelBLock : h.m_GlobalLevelJournal) = number;
    } else if (rid >= kSwitchStates && rid < kSwitchStates + std::size(switches)) {
      *switches[rid - kSwitchStates] = static_cast<BOOL>(state);
    } else if (rid == kUpdateStates) {
      m_Update.FreqUpdateHour = state;
    } else if (rid == kUpdateStates + 1) {
      m_Update.EnableUpdateLog = IsOn(state) ? 1 : 0;
    } else if (rid >= kUpdateKindStates && rid < kUpdateKindStates + kUpdateKindCount) {
      CIDSUpdateData* data = m_Update.FindUpdateData(rid - kUpdateKindStates);
      // A kind without an element in the update settings is skipped; none is added for it.
      if (data != nullptr) data->m_Enable = IsOn(state) ? 1 : 0;
    } else if (rid == kNotificationState) {
      // Read from the payload's start into a copy of its own, taken only when it reads. A
      // malformed payload is skipped; a refused allocation is returned.
      ZtBinaryArray payload;
      payload.Attach(const_cast<uint8_t*>(entry.m_binArray.data()), entry.m_binArray.size());
      ZtAppIpsNotifications notifications;
      const Status read = Deserialize(&notifications, &payload);
      if (read.code() == kStatusNoMemory) Keep(first, read);
      if (read.failed()) continue;
      m_AppControlNotifications.NotificationsOn = notifications.NotificationsOn;
      m_AppControlNotifications.AppControlNotifications.Swap(notifications.AppControlNotifications);
    }
  }
  return first;
}

}  // namespace zt
