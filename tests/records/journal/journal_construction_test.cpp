// A new record holds the same values wherever it is built: every registered member is set by
// its constructor, whatever the storage held before.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "support/record_io.h"
#include "support/wire_builder.h"
#include "zt/records/firewall/connection_messages.h"
#include "zt/records/journal/local_journals.h"
#include "zt/records/journal/network_journals.h"
#include "zt/records/journal/server_journals.h"
#include "zt/zt.h"

namespace zt {
namespace {

// A T default-initialised (as `new T` builds it) over storage filled with `fill`, written
// by its type name.
template <class T>
test::Bytes WrittenOver(uint8_t fill) {
  alignas(T) unsigned char storage[sizeof(T)];
  std::memset(storage, fill, sizeof(T));
  T* record = ::new (static_cast<void*>(storage)) T;
  const test::Bytes written = test::Write(record, RecordTraits<T>::kName);
  record->~T();
  return written;
}

template <class... Ts>
void ExpectFullyConstructed() {
  auto check = []<class T>() {
    const test::Bytes clean = WrittenOver<T>(0x00);
    ASSERT_FALSE(clean.empty()) << RecordTraits<T>::kName;
    EXPECT_EQ(WrittenOver<T>(0xCC), clean) << RecordTraits<T>::kName;
  };
  (check.template operator()<Ts>(), ...);
}

TEST(JournalConstruction, ConstructorsSetEveryRegisteredMember) {
  ExpectFullyConstructed<
      TSSSyncFlagSerial, ZtRegUserFlg, TZTJournalProp, TZTJournalAllProps, TZTJournalCmnSerial,
      TZTLogonJournalRecSerial, TZTAccessJournalRecSerial, TZTProcessJournalRecSerial,
      TZTAccountJournalRecSerial, TZTPolicyJournalRecSerial, TZTPrintJournalRecSerial,
      TZTPrintShadowCopy, TSSJrnRecSerial, TZTLinuxRecSerial, TVCAgNotifJrnRecSerial,
      THVAgNotifJrnRecSerial, TViAgSrvcJrnRecSerial, THVJrnRecSerial, TViServiceJrnRecBaseSerial,
      THVSSysLogJrnRecSerial, TZTVMAgentRecSerial, TZTSdzJournalRecSerial,
      TZTPacketsJournalRecSerial, TZTConnectJournalRecSerial, TZTIPSOSEventJournalRecSerial,
      TZTIPSTrafficJournalRecSerial, TZTIPSApplCtrlJournalRecSerial, ZtFwIpAddressItem,
      ZtFwIpAddressList, ZtFirewallShedule, CTLS_Change_NetworkConnections_State,
      CTLS_GetConnectionParam, CTLS_ConnectionParam, CTL_ADD_RECORD_IPS_OS_EVENT_JRN,
      CTL_ADD_RECORD_IPS_TRAFFIC_JRN, CTL_ADD_RECORD_FW_TRAFFIC_JRN,
      CTL_ADD_RECORD_IPS_APPL_CTRL_JRN, CTL_FW_INSTALL_OUT, CTL_FW_ALTERNATEINTERCEPT>();
}

}  // namespace
}  // namespace zt
