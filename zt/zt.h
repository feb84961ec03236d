// The public API of the runtime layer in one header. The record types are declared by group:
// zt/records/<group>.h holds one group's (zt/records/policy.h, ...), zt/records/all.h every
// group's.
//
// What a program calls                         -> its header, under zt/ (this one includes each
//                                                  but typed_requests.h)
// Registry(), TypeRegistry (Register, AddType,  -> serializer/registry/type_registry.h
//   FindType, FindTypeOf, Serialize...), the
//   same calls free on Registry(),
//   RegisterRecordGroups, kDefaultNestingLimit
// ZtStructRegBase (WriteRecord, ReadRecord,     -> serializer/registry/record.h
//   CheckCarried, AddMember...), ZtMemberInfo,
//   ZtStructInfo, ZT_RECORD_TYPE and its kin
// ZT_DESCRIBE, ZT_MEMBER, the other member      -> serializer/members/builder.h
//   forms, RecordBuilder, RegisterRecords
// WriteValue, ReadValue, CheckValueCarried,     -> serializer/codecs/value_codec.h
//   kTravelsRaw
// WriteArray, WriteList, WritePtr,              -> serializer/codecs/<container>_codec.h
//   WriteLinkedList, WriteHashMap, their reads
// the element forms and instances               -> serializer/elements/instances.h
// NameHash, Crc32                               -> serializer/registry/name_hash.h, crc32.h
// statuses, strings, containers, byte buffers,  -> core/<name>.h
//   SIDs, ReadLimit, New and Delete for what a
//   pointer list owns
// the platform's Windows types, the SID form's  -> platform/types.h, sid.h, guid.h, alloc.h
//   sizes, CreateGuid, HeapCharge
// the seams a program's tests install: SetHeap  -> platform/alloc.h, guid.h, device.h
//   (Heap, DefaultHeap), SetGuidSource
//   (GuidSource, SystemGuidSource), a
//   DeviceProvider stood by a
//   ScopedDeviceProvider
// TZtMainDriver, SendRequest, settings holders  -> driver/main_driver.h, typed_requests.h,
//                                                  settings_holder.h
//
// Each write or read refuses, before it touches anything, a record or value that cannot travel
// whole (CheckCarried, CheckValueCarried). Everything else, in namespace zt::internal, is the
// library's own: its calls check nothing first.
//
// Records, containers, strings and settings holders are not synchronised: a caller that shares
// one between threads guards it. The driver channel (TZtMainDriver) guards itself, one whole
// request, exchange or device call at a time, and nothing beyond it (not the buffers its
// RequestBuffer and ResponseBuffer show). SetHeap and SetGuidSource are called while no other
// thread uses the framework's heap or makes an identifier. Failures are status codes, named in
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
