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
//   anything, a record or value that cannot travel whole (ZtStructRegBase::CheckCarried,
//   CheckValueCarried);
// - to declare and register its own types: ZT_RECORD_TYPE, ZT_RECORD_TYPE_NAMED and
//   ZT_MEMBERLESS_RECORD (zt/serializer/registry/record.h), ZT_DESCRIBE, ZT_MEMBER and the
//   other member forms (zt/serializer/members/builder.h), the element forms of its array and
//   list elements (zt/serializer/elements/instances.h), kTravelsRaw, TypeRegistry::Register,
//   RegisterRecords and AddType, ZtStructRegBase::AddMember and AddBaseStruct, and
//   RegisterRecordGroups for the catalogue's types in a registry of one's own;
// - to look: FindType and FindTypeOf, a registry's types() and what it still lacks
//   (HasBasePlaceholders, HasUncarriedTypes), the descriptions' metadata (names, keys, sizes,
//   members, bases), NameHash and Crc32, and the member text form (MemberFromText sets a member
//   from text, DiffMember shows one);
// - the strings, containers (an array's Resize takes a typed initial value), statuses, New
//   and Delete for what a pointer list owns, the read budget (ReadLimit), the driver channel
//   (TZtMainDriver; SendRequest in zt/driver/typed_requests.h) and the settings holders;
// - of the platform: its Windows types, the SID form's sizes, CreateGuid and HeapCharge, and
//   the seams a program's tests install: SetHeap (Heap, DefaultHeap), SetGuidSource
//   (GuidSource, SystemGuidSource), and a DeviceProvider stood by a ScopedDeviceProvider. A
//   heap or a source missing a function is ignored; SetHeap and SetGuidSource are not
//   synchronised (zt/platform/alloc.h, zt/platform/guid.h).
// Namespace zt::internal is the library's own, in every layer: its calls check nothing first.
//
// Records, containers, strings and settings holders are not synchronised: a caller that shares
// one between threads guards it. The driver channel (TZtMainDriver) guards itself, one whole
// request, exchange or device call at a time, and nothing beyond it (not the buffers its
// RequestBuffer and ResponseBuffer show). Failures are status codes, named in
// zt/core/status.h (kStatusNoMemory for 0xC0000017, ...); only registration throws, where the
// heap refuses it (std::bad_alloc), and with it the first call that reaches Registry(), which
// registers the catalogue.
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
