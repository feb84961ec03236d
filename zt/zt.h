// The public API of the runtime layer in one header. The record types are declared by group:
// zt/records/<group>.h holds one group's (zt/records/policy.h, ...), zt/records/all.h every
// group's. A program's own record types are declared with ZT_RECORD_TYPE and ZT_DESCRIBE
// (zt/serializer/members/builder.h) and registered in a TypeRegistry of the program's own.
//
// What a program calls:
// - to write and read: the typed calls and the calls by name (Serialize, Deserialize,
//   ResetToDefaults, SerializeByName, DeserializeByName, free or on a TypeRegistry, and
//   SerializeType, DeserializeType), WriteRecord, WritePlanned and ReadRecord on a
//   description, WriteValue and ReadValue for a value on its own with the container calls
//   beside them (WriteArray, ReadList, WritePtr, ReadLinkedList, WriteHashMap...), and a
//   settings holder's. Each refuses, before it touches anything, a record or value that
//   cannot travel whole (ZtStructRegBase::CheckCarried);
// - to register its own types: TypeRegistry::Register and AddType, RecordBuilder,
//   ZtStructRegBase::AddMember and AddBaseStruct, and the declaration macros;
// - to look: the descriptions' metadata (names, keys, sizes, members, bases) and the member
//   text form (MemberFromText, DiffMember);
// - the strings, containers, statuses, the driver channel and the settings holders.
// Namespace zt::internal is the library's own: its calls check nothing first.
//
// Records, containers, strings and settings holders are not synchronised: a caller that shares
// one between threads guards it. The driver channel (TZtMainDriver) guards itself, one whole
// request at a time, and nothing beyond it. Failures are status codes, named in
// zt/core/status.h (kStatusNoMemory for 0xC0000017, ...).
#pragma once

#include "zt/core/array.h"
#include "zt/core/binary_array.h"
#include "zt/core/guarded.h"
#include "zt/core/hash_map.h"
#include "zt/core/linked_list.h"
#include "zt/core/ptr_list.h"
#include "zt/core/refcount.h"
#include "zt/core/sid.h"
#include "zt/core/status.h"
#include "zt/core/status_text.h"
#include "zt/core/wide_string.h"
#include "zt/driver/main_driver.h"
#include "zt/driver/settings_holder.h"
#include "zt/serializer/codecs/all_codecs.h"
#include "zt/serializer/members/builder.h"
#include "zt/serializer/registry/crc32.h"
#include "zt/serializer/registry/name_hash.h"
#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/type_registry.h"
