// The security server's parameters and information: resets, copies and member
// descriptions.
#include "zt/records/sync/server_params.h"

#include "zt/serializer/members/builder.h"

namespace zt {
namespace {

// A text that cannot be copied for lack of memory is left empty.
void CopyText(ZTUString& to, const ZTUString& from) { to.Assign(&from).Ignore(); }
// The overload lets one macro line copy all eight texts: the member's type picks the function, and
// MailPass is the one that lands here.
void CopyText(ZtSecretString& to, const ZtSecretString& from) { to.Assign(from).Ignore(); }

// A text keeps its buffer; a secret's goes, wiped.
void EmptyText(ZTUString& text) { text.Empty(); }
// Chosen by type in the same way when SetDefaults empties the texts.
void EmptyText(ZtSecretString& text) { text.Clear(); }

}  // namespace

// The two member lists in the header drive most of the copy, so a switch or text added there is
// copied without a change here. Any member outside those lists needs its own line.
TSSSecServerParams& TSSSecServerParams::operator=(const TSSSecServerParams& other) noexcept {
  if (&other == this) return *this;
#define ZT_COPY_SWITCH(type, name, declared) name = other.name;
  ZT_SERVER_NOTIFY_SWITCHES(ZT_COPY_SWITCH)
#undef ZT_COPY_SWITCH
  schedules = other.schedules;
#define ZT_COPY_TEXT(name, type) CopyText(name, other.name);
  ZT_SERVER_TEXTS(ZT_COPY_TEXT)
#undef ZT_COPY_TEXT
  winCommonData = other.winCommonData;
  winSiemParams = other.winSiemParams;
  commonParams = other.commonParams;
  return *this;
}

// Also runs as the constructor's body, so fresh and reset records share one set of values.
void TSSSecServerParams::SetDefaults() noexcept {
#define ZT_RESET_SWITCH(type, name, declared) name = 0;
  ZT_SERVER_NOTIFY_SWITCHES(ZT_RESET_SWITCH)
#undef ZT_RESET_SWITCH
  schedules = TSSSchedules{};
  // Releases the buffer too, unlike the plain texts below, which are emptied but keep theirs.
  schedules.cfgStoreFileName.Free();
#define ZT_EMPTY_TEXT(name, type) EmptyText(name);
  ZT_SERVER_TEXTS(ZT_EMPTY_TEXT)
#undef ZT_EMPTY_TEXT
  ZtNsdSiemDmnNodeData& node = winCommonData.siemParams;
  // This flag and netNameType are the two values set to 1 here; zeroing the whole record would not
  // give the defaults.
  node.priority.inherit = 1;
  node.priority.list.DeleteAll();
  node.inspectObject = 0;
  winSiemParams.unreadOnly = 0;
  winSiemParams.clientGroup = 0;
  winSiemParams.colors.params.DeleteAll();
  winSiemParams.period = TSSOperationPeriod{};
  winSiemParams.dtFrom = TZtLockDateTime{};
  winSiemParams.dtTo = TZtLockDateTime{};
  commonParams.netNameType = 1;
  // Has to be reset explicitly, since assigning a default record would leave it as it was.
  bIsDelta = 0;
}

TSSServerInfo& TSSServerInfo::operator=(const TSSServerInfo& other) noexcept {
  if (&other == this) return *this;
  serverName.Assign(&other.serverName).Ignore();
  clients = other.clients;
  clientsOldBuild = other.clientsOldBuild;
  sdzClients = other.sdzClients;
  // Keeps the target's bIsDelta. The copy constructor therefore copies params in its initialiser
  // first and only then assigns.
  params = other.params;
  enableSkn1 = other.enableSkn1;
  enableSkn2 = other.enableSkn2;
  enableFW = other.enableFW;
  enableIPS = other.enableIPS;
  haveViService = other.haveViService;
  haveLinux = other.haveLinux;
  return *this;
}

void TSSServerInfo::Clear() noexcept {
  serverName.Empty();
  clients = 0;
  clientsOldBuild = 0;
  sdzClients = 0;
  // Resets in place, which clears bIsDelta as well.
  params.SetDefaults();
  enableSkn1 = 0;
  enableSkn2 = 0;
  enableFW = 0;
  enableIPS = 0;
  haveViService = 0;
  haveLinux = 0;
}

namespace {

// A missing `params` is a constructed one, `bIsDelta` included (an assignment
// would keep the target's).
void DefaultServerParams(TSSServerInfo& info) noexcept {
  info.params = TSSSecServerParams{};
  // If bIsDelta was 1, the assignment above leaves it 1 although the temporary holds 0; this line
  // makes it 0.
  info.params.bIsDelta = 0;
}

}  // namespace

}  // namespace zt

// The registered default 1 has to agree with the member initialiser and with SetDefaults.
ZT_DESCRIBE(zt::ZtCommonSecServerParams) { ZT_MEMBER(netNameType, "DWORD", 1); }

ZT_DESCRIBE(zt::TSSSecServerParams) {
// Expands to one member per switch, with the third column as its declared type: checkPowerOff
// becomes a "DWORD" member, needMailLogon a "bool".
#define ZT_SWITCH_MEMBER(type, name, declared) ZT_MEMBER(name, declared);
  ZT_SERVER_NOTIFY_SWITCHES(ZT_SWITCH_MEMBER)
#undef ZT_SWITCH_MEMBER
  ZT_MEMBER(schedules, "TSSSchedules");
  // The texts are written out because the header's list carries C++ types: MailPass is a
  // ZtSecretString there but is declared here as "ZTUString". A text added to that list needs a
  // line here too.
  ZT_MEMBER(SmptServerName, "ZTUString");
  ZT_MEMBER(MailLogin, "ZTUString");
  ZT_MEMBER(MailPass, "ZTUString");
  ZT_MEMBER(ToAddress, "ZTUString");
  ZT_MEMBER(FromAddress, "ZTUString");
  ZT_MEMBER(MailSubject, "ZTUString");
  ZT_MEMBER(MailTxt, "ZTUString");
  ZT_MEMBER(ProductName, "ZTUString");
  // Described like any other member, although operator= passes over it.
  ZT_MEMBER(bIsDelta, "bool");
  ZT_MEMBER(winCommonData, "ZtCommonDmnWinNodeData");
  ZT_MEMBER(winSiemParams, "ZtServerSiemParams");
  ZT_MEMBER(commonParams, "ZtCommonSecServerParams");
}

ZT_DESCRIBE(zt::TSSServerInfo) {
  ZT_MEMBER(serverName, "ZTUString");
  ZT_MEMBER(clients, "DWORD");
  ZT_MEMBER(clientsOldBuild, "DWORD");
  ZT_MEMBER(sdzClients, "DWORD");
  ZT_MEMBER(params, "TSSSecServerParams", &zt::DefaultServerParams);
  ZT_MEMBER(enableSkn1, "bool");
  ZT_MEMBER(enableSkn2, "bool");
  ZT_MEMBER(enableFW, "bool");
  ZT_MEMBER(enableIPS, "bool");
  ZT_MEMBER(haveViService, "bool");
  ZT_MEMBER(haveLinux, "bool");
}

ZT_DESCRIBE(zt::TSSClientGroupStatusInfo) {
  ZT_MEMBER(clients, "DWORD");
  ZT_MEMBER(clientsOldBuild, "DWORD");
}

namespace zt {

// Nested records come first: the common parameters, then the server parameters that hold them,
// then the server information.
void RegisterServerParamRecords(TypeRegistry& registry) {
  RegisterRecords<ZtCommonSecServerParams, TSSSecServerParams, TSSServerInfo,
                  TSSClientGroupStatusInfo>(registry);
}

}  // namespace zt
