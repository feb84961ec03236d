// IDS/IPS settings holders: the names of their stored blobs.
#include "zt/records/ipsids/settings_holder.h"

namespace zt {

Status StoredBlobName(uint32_t hash, ZTUString* name) noexcept {
  if (name == nullptr) return kStatusInvalidParameter;
  ZT_TRY(name->Assign(kStoredBlobPrefix));
  return name->AppendHex(hash);
}

}  // namespace zt
