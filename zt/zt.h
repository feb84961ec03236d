// The public API of the runtime layer in one header. The record types are declared by group:
// zt/records/<group>.h holds one group's (zt/records/policy.h, ...), zt/records/all.h every
// group's.
//
// What a program calls:
// - to write and read: the typed calls and the calls by name (Serialize, Deserialize,
//   ResetToDefaults, SerializeByName, DeserializeByName: free on the process-wide registry,
//   Registry(), or on a TypeRegistry of one's own, with its SerializeType and DeserializeType),
//   WriteRecord, WritePlanned and ReadRecord on a description, WriteValue and ReadValue for a
//   value on its own with the container calls beside them (WriteArray, ReadList, WritePtr,
//   ReadLinkedList, WriteHashMap...), and a settings holder's. Each refuses, before it touches
//   anything, a record or value that cannot travel whole (ZtStructRegBase::CheckCarried);
// - to declare and register its own types: ZT_RECORD_TYPE (zt/serializer/registry/record.h),
//   ZT_DESCRIBE, ZT_MEMBER and the other declaration forms (zt/serializer/members/builder.h),
//   kTravelsRaw, TypeRegistry::Register and AddType, ZtStructRegBase::AddMember and
//   AddBaseStruct;
// - to look: FindType and FindTypeOf, the descriptions' metadata (names, keys, sizes, members,
//   bases), and the member text form (MemberFromText sets a member from text, DiffMember
//   shows one);
// - the strings, containers, statuses, the read budget (ReadLimit), the driver channel and the
//   settings holders.
// Namespace zt::internal is the library's own: its calls check nothing first.
//
// Records, containers, strings and settings holders are not synchronised: a caller that shares
// one between threads guards it. The driver channel (TZtMainDriver) guards itself, one whole
// request at a time, and nothing beyond it. Failures are status codes, named in
// zt/core/status.h (kStatusNoMemory for 0xC0000017, ...); only registration throws, where the
// heap refuses it (std::bad_alloc).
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
