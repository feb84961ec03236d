// A program of its own that uses the runtime: it finds a record type of every group in the
// process-wide registry, writes a record, reads it back and writes it again, and prints a
// record's text and a status in UTF-8. Its own "core/status.h" stands beside the library's
// headers without clashing with them.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/status.h"
#include "zt/records/all.h"
#include "zt/zt.h"

namespace {

// One type of each group, named through its group's header.
bool OneOfEveryGroupRegistered() {
  return zt::FindTypeOf<zt::TZtGetUserLogonInfoOut>() != nullptr &&     // control
         zt::FindTypeOf<zt::CTL_FW_SET_GLOBALSETTINGS>() != nullptr &&  // firewall
         zt::FindTypeOf<zt::ZtAppIpsNotifications>() != nullptr &&      // ipsids
         zt::FindTypeOf<zt::ZtHwACLAccessEntry>() != nullptr &&         // journal
         zt::FindTypeOf<zt::TZtAccessSubject>() != nullptr &&           // policy
         zt::FindTypeOf<zt::SS_CMD_GET_CLIENT_INFO>() != nullptr &&     // server
         zt::FindTypeOf<zt::TSSVCenterClientListItem>() != nullptr;     // sync
}

bool SameBytes(const zt::ZtBinaryArray& a, const zt::ZtBinaryArray& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

int main() {
  const bool registered = OneOfEveryGroupRegistered();
  std::printf("%zu record types registered, one of every group among them: %s\n",
              zt::Registry().types().size(), registered ? "yes" : "no");

  // An access-list entry: a journal record holding a policy record.
  zt::ZtHwACLAccessEntry entry;
  entry.m_Access.m_Allow = zt::ZtHwAccessState{2};
  entry.m_Subject.subjPref.type = 2;
  entry.m_Subject.subjPref.size = 4;
  std::memcpy(entry.m_Subject.buffer, "\x01\x02\x03\x04", 4);

  zt::ZtBinaryArray first;
  zt::ZtBinaryArray second;
  zt::ZtHwACLAccessEntry back;
  zt::Status s = zt::Serialize(entry, &first);
  if (s.ok()) {
    first.SetCursor(0);
    s = zt::Deserialize(&back, &first);
  }
  if (s.ok()) s = zt::Serialize(back, &second);
  const bool alike = s.ok() && SameBytes(first, second);
  std::printf(
      "ZtHwACLAccessEntry: status 0x%08X, %u bytes, read back and written again alike: %s\n",
      s.code(), first.size(), alike ? "yes" : "no");
  // A record's string member and a status, printed in UTF-8 by the library's own forms.
  const char* const kName = "Zürich, Москва";
  zt::TZTJournalCmnSerial header;
  const zt::Status named = header.clientName.AssignUtf8(kName);
  const std::string name = header.clientName.ToUtf8();
  std::printf("client name: %s (%s)\na refused call: %s\n", name.c_str(),
              zt::ToString(named).c_str(), zt::ToString(zt::kStatusInvalidParameter).c_str());
  const bool text = named.ok() && name == kName;

  const app::Status result{registered && alike && text};
  return result.ok ? 0 : 1;
}
