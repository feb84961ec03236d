// Every value codec: record declarations see them all, so no member falls back to raw bytes
// by a missing include.
#pragma once

#include "instances/codecs/value_codec.h"
#include "registry/core_codecs.h"
