// The application-control settings holders' loads from the driver and stores to it: rule set
// (holder 2) and registry keys (holder 6).
#include "zt/driver/app_control_holders.h"

namespace zt {

Status ZtAppRules::LoadFromDriver(TZtMainDriver& driver) { return driver.LoadAppRules(*this); }
Status ZtAppRules::SaveToDriver(TZtMainDriver& driver) { return driver.StoreAppRules(*this); }

Status ZtAppIPSRegStorageKeysCtrl::LoadFromDriver(TZtMainDriver& driver) {
  return driver.LoadRegStorageKeysCtrl(*this);
}

Status ZtAppIPSRegStorageKeysCtrl::SaveToDriver(TZtMainDriver& driver) {
  return driver.StoreRegStorageKeysCtrl(*this);
}

}  // namespace zt
