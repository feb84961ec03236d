// Registry-key control: keys, key groups and their messages.
#include "zt/records/ipsids/reg_keys.h"

#include "zt/serializer/members/builder.h"

// Describes controlled registry keys, the groups that contain them and the messages that list,
// add, change, delete, switch and test them. A group carries its keys as a nested array, while the
// messages address groups and keys by number. RegisterRegKeyRecords enters the types in a
// registry, keys before groups.
ZT_ARRAY_INSTANCE(zt::ZtAppIPSRegKeyCtrl);
ZT_ARRAY_INSTANCE(zt::ZtAppIPSRegGroupKeysCtrl);

ZT_DESCRIBE(zt::ZtAppIPSRegKeyCtrl) {
  ZT_MEMBER(m_id, "DWORD");
  // The registered default 1 differs from the struct's initializer 0: a record without this member
  // reads as on, while a key built in code starts off.
  ZT_MEMBER(m_Enable, "bool", 1);
  ZT_MEMBER(m_Name, "ZTUString");
}

ZT_DESCRIBE(zt::ZtAppIPSRegGroupKeysCtrl) {
  ZT_MEMBER(m_id, "DWORD");
  ZT_MEMBER(m_Enable, "bool", 1);
  ZT_MEMBER(m_Name, "ZTUString");
  ZT_MEMBER(m_Keys, "ZtArray< ZtAppIPSRegKeyCtrl >");
}

ZT_DESCRIBE(zt::CTL_APP_IPS_IN_GET_REG_STORAGE_KEYS_CTRL) { (void)zt_record; }
ZT_DESCRIBE(zt::CTL_APP_IPS_ADD_REG_GROUP_KEYS_CTRL) { ZT_MEMBER(m_Name, "ZTUString"); }
ZT_DESCRIBE(zt::CTL_APP_IPS_DEL_REG_GROUP_KEYS_CTRL) { ZT_MEMBER(m_id, "DWORD"); }

ZT_DESCRIBE(zt::CTL_APP_IPS_SET_REG_GROUP_KEYS_CTRL) {
  ZT_MEMBER(m_id, "DWORD");
  ZT_MEMBER(m_Name, "ZTUString");
}

ZT_DESCRIBE(zt::CTL_APP_IPS_ADD_REG_KEY_CTRL) {
  // Names the receiving group; the id inside m_data belongs to the key.
  ZT_MEMBER(m_idGroup, "DWORD");
  ZT_MEMBER(m_data, "ZtAppIPSRegKeyCtrl");
}

// No group id is needed, because groups and keys share one identifier space.
ZT_DESCRIBE(zt::CTL_APP_IPS_DEL_REG_KEY_CTRL) { ZT_MEMBER(m_idKeys, "ZtArray< DWORD >"); }
ZT_DESCRIBE(zt::CTL_APP_IPS_SET_REG_KEY_CTRL) { ZT_MEMBER(m_data, "ZtAppIPSRegKeyCtrl"); }

ZT_DESCRIBE(zt::CTL_IPS_ACTIVATE_REGISTRY_KEY) {
  ZT_MEMBER(m_bActivate, "bool");
  ZT_MEMBER(m_id, "ZtArray< DWORD >");
}

ZT_DESCRIBE(zt::CTL_APP_IPS_CHECK_REGISTRY_ACCESS_CTRL) { ZT_MEMBER(m_path, "ZTUString"); }
// A default-built result holds 0, which as an NTSTATUS means success, so set it before answering.
ZT_DESCRIBE(zt::CTL_APP_IPS_RESULT_CHECK_REGISTRY_CTRL) { ZT_MEMBER(m_status, "NTSTATUS"); }
ZT_DESCRIBE(zt::CTL_APP_IPS_REG_KEY_CTRL) { ZT_MEMBER(m_data, "ZtAppIPSRegKeyCtrl"); }

namespace zt {

void RegisterRegKeyRecords(TypeRegistry& registry) {
  RegisterRecords<ZtAppIPSRegKeyCtrl, ZtAppIPSRegGroupKeysCtrl,
                  CTL_APP_IPS_IN_GET_REG_STORAGE_KEYS_CTRL, CTL_APP_IPS_ADD_REG_GROUP_KEYS_CTRL,
                  CTL_APP_IPS_DEL_REG_GROUP_KEYS_CTRL, CTL_APP_IPS_SET_REG_GROUP_KEYS_CTRL,
                  CTL_APP_IPS_ADD_REG_KEY_CTRL, CTL_APP_IPS_DEL_REG_KEY_CTRL,
                  CTL_APP_IPS_SET_REG_KEY_CTRL, CTL_IPS_ACTIVATE_REGISTRY_KEY,
                  CTL_APP_IPS_CHECK_REGISTRY_ACCESS_CTRL, CTL_APP_IPS_RESULT_CHECK_REGISTRY_CTRL,
                  CTL_APP_IPS_REG_KEY_CTRL>(registry);
}

}  // namespace zt
