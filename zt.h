// The public API of the runtime layer in one header. The record types are declared by group:
// records/<group>.h holds one group's (records/policy.h, ...), records/all.h every group's.
#pragma once

#include "core/array.h"
#include "core/binary_array.h"
#include "core/guarded.h"
#include "core/hash_map.h"
#include "core/linked_list.h"
#include "core/ptr_list.h"
#include "core/refcount.h"
#include "core/sid.h"
#include "core/status.h"
#include "core/status_text.h"
#include "core/wide_string.h"
#include "driver/main_driver.h"
#include "driver/settings_holder.h"
#include "serializer/codecs/all_codecs.h"
#include "serializer/registry/crc32.h"
#include "serializer/registry/name_hash.h"
#include "serializer/registry/record.h"
#include "serializer/registry/type_registry.h"
