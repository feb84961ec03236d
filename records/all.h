// Every registered record type: the headers of all record groups.
#pragma once

#include "records/control.h"
#include "records/firewall.h"
#include "records/ipsids.h"
#include "records/journal.h"
#include "records/policy.h"
#include "records/server.h"
#include "records/sync.h"
