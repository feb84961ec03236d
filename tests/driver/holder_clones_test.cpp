// Clones of every settings holder, and the holders a holder list makes, are whole or absent:
// with any one heap request refused, CloneHolder gives null and the list leaves the holder
// out, and nothing is left allocated.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <new>
#include <string>

#include "support/bytes.h"
#include "support/heap_probe.h"
#include "support/stored_blobs.h"
#include "zt/driver/app_control_holders.h"
#include "zt/driver/settings_holder.h"
#include "zt/records/ipsids/ids_blocking.h"
#include "zt/records/ipsids/ids_heuristics.h"
#include "zt/records/ipsids/ids_host_rules.h"
#include "zt/records/ipsids/ids_net_rules.h"
#include "zt/records/ipsids/ids_variables.h"

namespace zt {
namespace {

using test::Bytes;
using test::Serialized;

template <class S>
void Text(S& text, const char16_t* value) {
  ASSERT_EQ(text.Assign(value), Status(kStatusOk));
}

template <class T>
void Add(ZtArray<T>& array, const T& value) {
  ASSERT_EQ(array.Append(value), Status(kStatusOk));
}

// Every holder with more than one element, and elements with texts, arrays and nested
// elements of their own (working fields included), so that a copy makes many requests.

void Fill(TZtIdsRuleList& h) {
  for (DWORD rid : {7u, 3u}) {
    CIDSWinLogRule rule;
    rule.m_rid = rid;
    Text(rule.m_usDescription, u"failed logons");
    Text(rule.m_usInfoLink, u"https://example.test/rule");
    Add(rule.m_parentRID, DWORD{1});
    Add(rule.m_EventId, DWORD{4625});
    Text(rule.m_usRegEx, u"user=.*");
    ZTUString pattern;
    Text(pattern, u"admin");
    Add(rule.m_arrRegEx, pattern);
    Add(rule.m_arrRuntime, DWORD{9});
    Add(h.m_List, rule);
  }
}

void Fill(TZtNetRuleList& h) {
  CIDSNetTrafficRule rule;
  rule.m_rid = 12;
  Text(rule.m_usDescription, u"scan");
  Text(rule.m_SrcIpAddr.m_Str, u"$HOME_NET");
  Text(rule.m_TgtPort.m_Str, u"445");
  Text(rule.m_reference, u"ref");
  Text(rule.m_metadata, u"meta");
  for (const char16_t* text : {u"|00 01|", u"GET"}) {
    ZtUnifiedStorageContent content;
    Text(content.m_content, text);
    Text(content.m_uriLen.m_Str, u"<10");
    Add(content.m_ContentDeployed, ZTIPSContentDeployed{});
    Add(content.m_arrRuntime, int32_t{4});
    Add(rule.m_ContentList, content);
  }
  Add(rule.m_PortRanges1, ZTIPSPortsRange{});
  Add(rule.m_AddressRanges2, ZTIPSAddressRange{});
  Add(h.m_List, rule);
}

void Fill(ZtAppRules& h) {
  ASSERT_EQ(h.ResetToDefaults(), Status(kStatusOk));
  for (DWORD rid : {5u, 6u}) {
    ZtAppIpsRule rule;
    rule.RID = rid;
    Text(rule.Desc, u"browser");
    Add(rule.AppControlMask, WireBool{1});
    ZTUPath path;
    Text(path, u"C:\\Apps\\browser.exe");
    Add(rule.AppsPath, path);
    Add(rule.UserAccessList, TZtAccessSubject{});
    Add(h.Rules, rule);
  }
}

void Fill(CTL_IDS_VARIABLES_LIST& h) {
  for (const char16_t* name : {u"HOME_NET", u"DNS_SERVERS"}) {
    auto* variable = new (std::nothrow) CIDSVariable;
    ASSERT_NE(variable, nullptr);
    Text(variable->m_Name, name);
    Text(variable->m_Value, u"[10.0.0.0/8]");
    Add(variable->m_CompValue, ZTUIPSVariableValue{});
    h.m_List.PushBack(variable);
  }
}

void Fill(CIDSBlockingList& h) {
  for (DWORD id : {40u, 17u}) {
    CIDSBlocking host;
    host.m_id = id;
    Text(host.m_DNSName, u"host.example.test");
    Text(host.m_msg, u"port scan");
    Text(host.m_Comment, u"blocked");
    Add(h.m_List, host);
  }
}

void Fill(CIDSWhiteAddressList& h) {
  for (DWORD id : {9u, 4u}) {
    auto* address = new (std::nothrow) CIDSWhiteIPAddress;
    ASSERT_NE(address, nullptr);
    address->m_id = id;
    Text(address->m_Comment, u"trusted");
    h.m_List.PushBack(address);
  }
}

void Fill(ZtAppIPSRegStorageKeysCtrl& h) {
  for (DWORD id : {1u, 2u}) {
    ZtAppIPSRegGroupKeysCtrl group;
    group.m_id = id;
    Text(group.m_Name, u"Group");
    for (DWORD key_id : {10 * id, 10 * id + 1}) {
      ZtAppIPSRegKeyCtrl key;
      key.m_id = key_id;
      Text(key.m_Name, u"HKLM\\Software\\Key");
      Add(group.m_Keys, key);
    }
    Add(h.m_GroupsKeys, group);
  }
}

void Fill(CSsIDSHeuristics& h) {
  ASSERT_EQ(h.ResetToDefaults(), Status(kStatusOk));
  Text(h.m_Update.Url, u"https://updates.example.test");
  Add(h.m_Update.Settings, CIDSUpdateData{});
  ASSERT_EQ(h.m_AppControlNotifications.Fill(), Status(kStatusOk));
}

// Refuses each request of the clone in turn: every refusal gives null with nothing left
// allocated, and the clone made without one serializes as the holder does.
template <class T>
void CheckCloneIsWholeOrNull() {
  T holder;
  Fill(holder);
  const Bytes whole = Serialized(holder);
  uint32_t k = 1;
  for (;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " refused");
    ZtSecSrvSettings* clone = nullptr;
    uint32_t refusals = 0;
    std::size_t left = 0;
    {
      test::HeapProbe probe;
      probe.FailRequest(k);
      clone = holder.CloneHolder();
      refusals = probe.refusals();
      left = probe.live_blocks();
    }
    if (refusals == 0) {
      ASSERT_NE(clone, nullptr);
      EXPECT_EQ(Serialized(*clone), whole);
      EXPECT_EQ(clone->owner(), nullptr);
      delete clone;
      break;
    }
    EXPECT_EQ(clone, nullptr);
    if (clone != nullptr) {
      EXPECT_NE(Serialized(*clone), whole) << "a whole clone despite a refusal";
      delete clone;
    } else {
      EXPECT_EQ(left, 0u);
    }
  }
  // Past the holder and its lists: the element texts were probed too.
  EXPECT_GT(k, 5u);
}

template <class... T>
void CheckEach() {
  (..., [] {
    SCOPED_TRACE(RecordTraits<T>::kName);
    CheckCloneIsWholeOrNull<T>();
  }());
}

TEST(HolderClones, EveryHolderCloneIsWholeOrNullWhicheverRequestIsRefused) {
  CheckEach<TZtIdsRuleList, TZtNetRuleList, ZtAppRules, CTL_IDS_VARIABLES_LIST, CIDSBlockingList,
            CIDSWhiteAddressList, ZtAppIPSRegStorageKeysCtrl, CSsIDSHeuristics>();
}

// Refuses each request of a list's making in turn: the holder whose making met the refusal
// is left out and reported, and every holder the list holds is as a holder made whole is.
TEST(HolderList, LeavesOutEveryHolderWhoseMakingMetARefusal) {
  const HolderRow table[] = {
      HolderRowOf<TZtIdsRuleList>(),
      HolderRowOf<TZtNetRuleList>(),
      HolderRowOf<ZtAppRules>(),
      HolderRowOf<CTL_IDS_VARIABLES_LIST>(),
      HolderRowOf<CIDSBlockingList>(),
      HolderRowOf<CIDSWhiteAddressList>(),
      HolderRowOf<ZtAppIPSRegStorageKeysCtrl>(),
      HolderRowOf<CSsIDSHeuristics>(),
  };
  std::map<uint32_t, Bytes> whole;
  for (const HolderRow& row : table) {
    ZtSecSrvSettings* holder = row.make();
    ASSERT_NE(holder, nullptr);
    whole[row.id] = Serialized(*holder);
    delete holder;
  }
  uint32_t k = 1;
  for (;; ++k) {
    SCOPED_TRACE("request " + std::to_string(k) + " refused");
    test::HeapProbe probe;
    probe.FailRequest(k);
    {
      SettingsHolderList list(table);
      const uint32_t refusals = probe.refusals();
      probe.FailRequest(0);
      std::size_t held = 0;
      for (const ZtSecSrvSettings& holder : list) {
        ++held;
        EXPECT_EQ(Serialized(holder), whole[holder.HolderId()]) << "holder " << holder.HolderId();
      }
      if (refusals == 0) {
        EXPECT_EQ(list.status(), Status(kStatusOk));
        EXPECT_EQ(held, std::size(table));
        break;
      }
      EXPECT_EQ(list.status(), Status(kStatusNoMemory));
      EXPECT_EQ(held, std::size(table) - 1);
    }
    EXPECT_EQ(probe.live_blocks(), 0u);
  }
  // Past the holders themselves: the constructors' own requests were refused too.
  EXPECT_GT(k, std::size(table) + 1);
}

}  // namespace
}  // namespace zt
