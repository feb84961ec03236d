// Member descriptors: the operations of each kind of member, around its value codec.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zt/core/status.h"
#include "zt/serializer/codecs/element_codec.h"
#include "zt/serializer/codecs/value_codec.h"
#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/type_registry.h"
#include "zt/serializer/registry/wire.h"

namespace zt::internal {

// Member text operations of kinds without a text form: setting from text is not supported,
// a difference produces nothing.
Status NoMemberFromText(const ZtMemberInfo& m, void* record, const char* text,
                        const ZtStructRegBase** nested);
Status NoDiffMember(const ZtMemberInfo& m, ZTUString* text, const void* a, const void* b,
                    const ZtStructRegBase** nested);
// The fixed arrays answer both text operations as not supported.
Status UnsupportedDiffMember(const ZtMemberInfo& m, ZTUString* text, const void* a, const void* b,
                             const ZtStructRegBase** nested);

// What a member's codec is told of the records it reaches: the member's reached type, and the
// levels left inside the record holding it.
inline Reach ReachOf(const ZtMemberInfo& m, Levels levels) {
  return Reach{m.reached_type(), levels};
}

// The description of a member's own record type T (or of its fixed array's elements): its
// reached type, once registered from T itself; null for any other type.
template <class T>
const ZtStructRegBase* RecordTypeOf(const ZtMemberInfo& m) {
  if constexpr (RegisteredRecord<T>) {
    return m.reached_type();
  } else {
    return nullptr;
  }
}

// Raw values are moved by address: in a byte-packed record they may lie unaligned.
template <class M>
Status WriteValueAt(const void* value, ZtBinaryArray* out, uint32_t* acc, Reach reach, Room room) {
  if constexpr (kRawCodec<M>) {
    return WriteRawAt<M>(value, out, acc);
  } else {
    return ValueCodec<M>::Write(*static_cast<const M*>(value), out, acc, reach, room);
  }
}

template <class M>
Status ReadValueAt(void* value, ZtBinaryArray* in, Reach reach) {
  if constexpr (kRawCodec<M>) {
    return ReadRawAt<M>(value, in);
  } else {
    return ValueCodec<M>::Read(*static_cast<M*>(value), in, reach);
  }
}

// A plain member: one member entry around the value's codec.
template <class M>
Status WriteMemberEntry(const ZtMemberInfo& m, const void* record, ZtBinaryArray* out,
                        uint32_t* acc, Levels levels, Room room) {
  InnerRecordWriter entry;
  ZT_TRY(entry.Begin(out, acc, m.key()));
  ZT_TRY(WriteValueAt<M>(m.In<M>(record), out, acc, ReachOf(m, levels), room));
  entry.End(out);
  return kStatusOk;
}

template <class M>
Status ReadMemberEntry(const ZtMemberInfo& m, void* record, ZtBinaryArray* in, Levels levels) {
  return ReadInnerRecord(in, m.key(),
                         [&] { return ReadValueAt<M>(m.In<M>(record), in, ReachOf(m, levels)); });
}

template <class M>
struct TZtMemberInfo {
  static constexpr MemberOps kOps{&WriteMemberEntry<M>, &ReadMemberEntry<M>, &NoMemberFromText,
                                  &NoDiffMember, ReachedRecordInfoOf<M>()};
};

// A member whose type is a record: its struct record tagged with the member key, or its raw
// bytes in a member entry when the type is not registered.
template <RegisteredRecord M>
struct TZtMemberInfo<M> {
  static Status Write(const ZtMemberInfo& m, const void* record, ZtBinaryArray* out, uint32_t* acc,
                      Levels levels, Room room) {
    if (const ZtStructRegBase* type = RecordTypeOf<M>(m)) {
      return SerializerAccess::WriteStruct(*type, m.In<M>(record), out, acc, m.key(), levels, room);
    }
    return WriteMemberEntry<M>(m, record, out, acc, levels, room);
  }
  static Status Read(const ZtMemberInfo& m, void* record, ZtBinaryArray* in, Levels levels) {
    if (const ZtStructRegBase* type = RecordTypeOf<M>(m)) {
      return SerializerAccess::ReadStruct(*type, m.In<M>(record), in, m.key(), levels);
    }
    return ReadMemberEntry<M>(m, record, in, levels);
  }
  // Both text operations belong to the nested type's own members.
  static Status FromText(const ZtMemberInfo& m, void*, const char*,
                         const ZtStructRegBase** nested) {
    if (nested != nullptr) *nested = RecordTypeOf<M>(m);
    return kStatusNotSupported;
  }
  static Status Diff(const ZtMemberInfo& m, ZTUString*, const void*, const void*,
                     const ZtStructRegBase** nested) {
    if (nested != nullptr) *nested = nullptr;
    const ZtStructRegBase* type = RecordTypeOf<M>(m);
    if (type == nullptr) return kStatusOk;
    if (nested != nullptr) *nested = type;
    return kStatusNotSupported;
  }

  static constexpr MemberOps kOps{&Write, &Read, &FromText, &Diff, ReachedRecordInfoOf<M>()};
};

// A fixed array of N elements: one entry holding every element, no count. Registered
// record elements are struct records tagged with the member key.
template <class E, uint32_t N>
struct TZtArrayMembersInfo {
  static E* Element(const ZtMemberInfo& m, void* record, uint32_t i) {
    return reinterpret_cast<E*>(static_cast<char*>(record) + m.offset() + i * sizeof(E));
  }
  static const E* Element(const ZtMemberInfo& m, const void* record, uint32_t i) {
    return reinterpret_cast<const E*>(static_cast<const char*>(record) + m.offset() +
                                      i * sizeof(E));
  }

  static Status Write(const ZtMemberInfo& m, const void* record, ZtBinaryArray* out, uint32_t* acc,
                      Levels levels, Room room) {
    const ZtStructRegBase* type = RecordTypeOf<E>(m);
    InnerRecordWriter entry;
    ZT_TRY(entry.Begin(out, acc, m.key()));
    if constexpr (!RegisteredRecord<E> && kRawDescription<E>.raw() &&
                  kRawDescription<E>.bytes == RawBytes::kAll) {
      // Plain elements lie back to back: one copy of the whole array.
      ZT_TRY(AppendBytes(out, acc, Element(m, record, 0), N * sizeof(E)));
      entry.End(out);
      return kStatusOk;
    }
    for (uint32_t i = 0; i < N; ++i) {
      const E* element = Element(m, record, i);
      if (type != nullptr) {
        ZT_TRY(SerializerAccess::WriteStruct(*type, element, out, acc, m.key(), levels, room));
      } else {
        ZT_TRY(WriteValueAt<E>(element, out, acc, ReachOf(m, levels), room));
      }
    }
    entry.End(out);
    return kStatusOk;
  }

  // The whole member takes its default first; the entry then overlays the elements it
  // carries, at most N.
  static Status Read(const ZtMemberInfo& m, void* record, ZtBinaryArray* in, Levels levels) {
    const ZtStructRegBase* type = RecordTypeOf<E>(m);
    uint32_t end;
    ZT_TRY(OpenInnerRecord(in, m.key(), &end));
    ZT_TRY(SerializerAccess::SetDefault(m, record));
    {
      ReadWindow window(in, end);
      for (uint32_t i = 0; i < N && in->cursor() < end; ++i) {
        E* element = Element(m, record, i);
        if (type != nullptr) {
          ZT_TRY(SerializerAccess::ReadStruct(*type, element, in, m.key(), levels));
        } else {
          ZT_TRY(ReadValueAt<E>(element, in, ReachOf(m, levels)));
        }
      }
    }
    in->SetCursor(end);
    return kStatusOk;
  }

  static constexpr MemberOps kOps{
      &Write, &Read, &NoMemberFromText, &UnsupportedDiffMember, ReachedRecordInfoOf<E[N]>(),
  };
};

// The members with a text form of their own.
extern const MemberOps kUnsignedLongMemberOps;       // declared DWORD, ULONG, unsigned long
extern const MemberOps kInt64MemberOps;              // declared __int64, long long, __time64_t
extern const MemberOps kStringMemberOps;             // ZTUString
extern const MemberOps kUnsignedLongArrayMemberOps;  // ZtArray<unsigned long>: text accepted

}  // namespace zt::internal
