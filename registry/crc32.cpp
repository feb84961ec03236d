// CRC-32/BZIP2 through ISA-L's non-reflected IEEE routine.
#include "registry/crc32.h"

#include <isa-l/crc.h>

namespace zt {

// crc32_ieee complements its seed on entry and its result on exit; the register form
// used here is the raw shift register, hence the two complements.
uint32_t Crc32Update(const void* data, uint32_t length, uint32_t crc) noexcept {
  return ~crc32_ieee(~crc, static_cast<const unsigned char*>(data), length);
}

}  // namespace zt
