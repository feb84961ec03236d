// Registry-key control: controlled keys, key groups, and the requests that change them and
// test registry access. The store of all groups is the settings holder
// ZtAppIPSRegStorageKeysCtrl.
#pragma once

#include <cstdint>

#include "zt/core/array.h"
#include "zt/core/wide_string.h"
#include "zt/platform/types.h"
#include "zt/serializer/elements/instances.h"
#include "zt/serializer/registry/record.h"

namespace zt {

class TypeRegistry;

// One controlled registry key. Groups and keys share one identifier space. A key built in
// code (or by growing an array) is switched off; a key record that lacks `m_Enable` reads as
// switched on.
struct ZtAppIPSRegKeyCtrl {
  DWORD m_id = 0;
  WireBool m_Enable = 0;
  ZTUString m_Name;

  // `m_Name` with case respected.
  bool operator==(const ZtAppIPSRegKeyCtrl&) const noexcept = default;
};

// A named group of controlled keys; built switched off, as a key is.
struct ZtAppIPSRegGroupKeysCtrl {
  DWORD m_id = 0;
  WireBool m_Enable = 0;
  ZTUString m_Name;
  ZtArray<ZtAppIPSRegKeyCtrl> m_Keys;

  bool operator==(const ZtAppIPSRegGroupKeysCtrl&) const noexcept = default;
};

// Asks for the whole store; answered with CTL_APP_IPS_OUT_GET_REG_STORAGE_KEYS_CTRL.
struct CTL_APP_IPS_IN_GET_REG_STORAGE_KEYS_CTRL {};

// Adds a group by name.
struct CTL_APP_IPS_ADD_REG_GROUP_KEYS_CTRL {
  ZTUString m_Name;
};

// Deletes a group.
struct CTL_APP_IPS_DEL_REG_GROUP_KEYS_CTRL {
  DWORD m_id = 0;
};

// Sets a group's name.
struct CTL_APP_IPS_SET_REG_GROUP_KEYS_CTRL {
  DWORD m_id = 0;
  ZTUString m_Name;
};

// Adds a key to a group.
struct CTL_APP_IPS_ADD_REG_KEY_CTRL {
  DWORD m_idGroup = 0;
  ZtAppIPSRegKeyCtrl m_data;
};

// Deletes keys.
struct CTL_APP_IPS_DEL_REG_KEY_CTRL {
  ZtArray<DWORD> m_idKeys;
};

// Changes a key.
struct CTL_APP_IPS_SET_REG_KEY_CTRL {
  ZtAppIPSRegKeyCtrl m_data;
};

// Switches keys on or off.
struct CTL_IPS_ACTIVATE_REGISTRY_KEY {
  WireBool m_bActivate = 0;
  ZtArray<DWORD> m_id;
};

// Asks for the access check of a registry path; answered with
// CTL_APP_IPS_RESULT_CHECK_REGISTRY_CTRL.
struct CTL_APP_IPS_CHECK_REGISTRY_ACCESS_CTRL {
  ZTUString m_path;
};

// The result of an access check, as a status.
struct CTL_APP_IPS_RESULT_CHECK_REGISTRY_CTRL {
  NTSTATUS m_status = 0;
};

// Carries one key.
struct CTL_APP_IPS_REG_KEY_CTRL {
  ZtAppIPSRegKeyCtrl m_data;
};

static_assert(sizeof(CTL_APP_IPS_DEL_REG_GROUP_KEYS_CTRL) == 4 &&
              sizeof(CTL_APP_IPS_RESULT_CHECK_REGISTRY_CTRL) == 4);

ZT_RECORD_TYPE(ZtAppIPSRegKeyCtrl);
ZT_RECORD_TYPE(ZtAppIPSRegGroupKeysCtrl);
ZT_RECORD_TYPE(CTL_APP_IPS_IN_GET_REG_STORAGE_KEYS_CTRL);
ZT_RECORD_TYPE(CTL_APP_IPS_ADD_REG_GROUP_KEYS_CTRL);
ZT_RECORD_TYPE(CTL_APP_IPS_DEL_REG_GROUP_KEYS_CTRL);
ZT_RECORD_TYPE(CTL_APP_IPS_SET_REG_GROUP_KEYS_CTRL);
ZT_RECORD_TYPE(CTL_APP_IPS_ADD_REG_KEY_CTRL);
ZT_RECORD_TYPE(CTL_APP_IPS_DEL_REG_KEY_CTRL);
ZT_RECORD_TYPE(CTL_APP_IPS_SET_REG_KEY_CTRL);
ZT_RECORD_TYPE(CTL_IPS_ACTIVATE_REGISTRY_KEY);
ZT_RECORD_TYPE(CTL_APP_IPS_CHECK_REGISTRY_ACCESS_CTRL);
ZT_RECORD_TYPE(CTL_APP_IPS_RESULT_CHECK_REGISTRY_CTRL);
ZT_RECORD_TYPE(CTL_APP_IPS_REG_KEY_CTRL);

// Registers the registry-key types, the store's holder and its messages.
void RegisterRegKeyRecords(TypeRegistry& registry);

}  // namespace zt
