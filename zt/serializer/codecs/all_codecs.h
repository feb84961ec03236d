// Every value codec: record declarations see them all, so no member falls back to raw bytes
// by a missing include.
#pragma once

#include "zt/serializer/codecs/core_codecs.h"
#include "zt/serializer/codecs/value_codec.h"

// Containers, whose elements may be any of the values above or other containers.
#include "zt/serializer/codecs/array_codec.h"
#include "zt/serializer/codecs/element_codec.h"
#include "zt/serializer/codecs/hash_map_codec.h"
#include "zt/serializer/codecs/linked_list_codec.h"
#include "zt/serializer/codecs/list_codec.h"
#include "zt/serializer/codecs/ptr_codec.h"
