// Every value codec: record declarations see them all, so no member falls back to raw bytes
// by a missing include.
#pragma once

#include "instances/codecs/value_codec.h"
#include "registry/core_codecs.h"

// Containers, whose elements may be any of the values above or other containers.
#include "instances/codecs/array_codec.h"
#include "instances/codecs/element_codec.h"
#include "instances/codecs/hash_map_codec.h"
#include "instances/codecs/linked_list_codec.h"
#include "instances/codecs/list_codec.h"
#include "instances/codecs/ptr_codec.h"
