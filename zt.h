// The public API of the runtime layer in one header.
#pragma once

#include "core/binary_array.h"
#include "core/guarded.h"
#include "core/refcount.h"
#include "core/sid.h"
#include "core/status.h"
#include "core/status_text.h"
#include "core/wide_string.h"
#include "driver/main_driver.h"
#include "instances/codecs/value_codec.h"
#include "registry/core_codecs.h"
#include "registry/crc32.h"
#include "registry/name_hash.h"
#include "registry/record.h"
#include "registry/type_registry.h"
