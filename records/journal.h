// Journal, NAT, printer and device-control records: the group's record types in one header.
#pragma once

#include "records/journal/device_control.h"
#include "records/journal/driver_messages.h"
#include "records/journal/journal_database.h"
#include "records/journal/journal_header.h"
#include "records/journal/journal_props.h"
#include "records/journal/local_journals.h"
#include "records/journal/nat_messages.h"
#include "records/journal/network_journals.h"
#include "records/journal/printers.h"
#include "records/journal/server_journals.h"
