// The firewall's filters, exceptions and web rules in tests: one-line elements, and the
// names, addresses and identifiers of an array for comparisons.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zt/core/array.h"
#include "zt/records/firewall/web_rules.h"
#include "zt/records/policy/firewall_filters.h"

namespace zt::test {

// A filter of the given name.
inline ZtFwFilter Filter(const char16_t* name) {
  ZtFwFilter f;
  EXPECT_EQ(f.m_Name.Assign(name), Status(kStatusOk));
  return f;
}
// An enabled exception for the given URL.
inline ZtFwException Exception(const char16_t* url) {
  ZtFwException e;
  EXPECT_EQ(e.m_URL.Assign(url), Status(kStatusOk));
  e.m_enabled = 1;
  return e;
}
// A web rule with the given identifier.
inline FwWebRule WebRule(DWORD id) {
  FwWebRule r;
  r.m_id = id;
  return r;
}

inline std::vector<std::u16string> Names(const ZtArray<ZtFwFilter>& filters) {
  std::vector<std::u16string> out;
  for (const ZtFwFilter& f : filters) out.emplace_back(f.m_Name.c_str(), f.m_Name.size());
  return out;
}
inline std::vector<std::u16string> Urls(const ZtArray<ZtFwException>& exceptions) {
  std::vector<std::u16string> out;
  for (const ZtFwException& e : exceptions) out.emplace_back(e.m_URL.c_str(), e.m_URL.size());
  return out;
}
inline std::vector<DWORD> Ids(const ZtArray<FwWebRule>& rules) {
  std::vector<DWORD> out;
  for (const FwWebRule& r : rules) out.push_back(r.m_id);
  return out;
}

}  // namespace zt::test
