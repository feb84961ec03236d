// Every registered record type: the headers of all record groups.
#pragma once

#include "zt/records/control.h"
#include "zt/records/firewall.h"
#include "zt/records/ipsids.h"
#include "zt/records/journal.h"
#include "zt/records/policy.h"
#include "zt/records/server.h"
#include "zt/records/sync.h"
