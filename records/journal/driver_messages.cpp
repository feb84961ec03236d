// Driver memory information and initialisation messages: member descriptions.
#include "records/journal/driver_messages.h"

#include "registry/builder.h"

ZT_DESCRIBE(zt::CTL_OUT_EMPTY) { (void)zt_record; }

namespace zt {

void RegisterDriverMessageRecords(TypeRegistry& registry) {
  RegisterRecords<CTL_OUT_EMPTY>(registry);
}

}  // namespace zt
