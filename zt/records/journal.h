// Journal, NAT, printer and device-control records: the group's record types in one header.
#pragma once

#include "zt/records/journal/device_control.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/records/journal/journal_database.h"
#include "zt/records/journal/journal_header.h"
#include "zt/records/journal/journal_props.h"
#include "zt/records/journal/local_journals.h"
#include "zt/records/journal/nat_messages.h"
#include "zt/records/journal/network_journals.h"
#include "zt/records/journal/printers.h"
#include "zt/records/journal/server_journals.h"
