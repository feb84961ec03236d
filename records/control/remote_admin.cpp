// Remote administration messages of the product service: member descriptions.
#include "records/control/remote_admin.h"

#include "registry/builder.h"

ZT_DESCRIBE(zt::CTLS_STOP_REMOTE_ADMIN) { (void)zt_record; }
