// A program's own ways into the machinery that checks nothing first: none of them compiles.
// On a record whose base is a placeholder, or that holds a type its registry lacks, they would
// write part of it or read into it where every call a program makes refuses it untouched;
// others would point a description at another type's layout, tell the writer that room was
// made when none was, let records nest past their registry's limit, change a description after it
// is registered, or link a node into a list of another node type, whose writer would read the node
// as one of its own. Not part of the test program: the unchecked_calls tests compile it once for
// each door, with ZT_DOOR_<name> defined, and read what the compiler says; with none defined, it
// must compile.
#include "zt/zt.h"

// Headers of the platform's services and the status table, which zt/zt.h does not include
// but a program could.
#if defined(ZT_DOOR_text) || defined(ZT_DOOR_wide_format) || defined(ZT_DOOR_system_messages) || \
    defined(ZT_DOOR_status_table)
#include "zt/core/status_table.h"
#include "zt/platform/system_messages.h"
#include "zt/platform/text.h"
#include "zt/platform/wformat.h"
#endif

namespace zt {

struct Door {
  uint32_t a = 0;
  ZtArray<uint32_t> words;
};
ZT_RECORD_TYPE(Door);
ZT_DESCRIBE(Door) {
  ZT_MEMBER(a, "DWORD");
  ZT_MEMBER(words, "ZtArray<unsigned long>");
#ifdef ZT_DOOR_builder_copy
  RecordBuilder<Door> kept(zt_record);  // kept past the description, to add a base later
#endif
#ifdef ZT_DOOR_builder_type
  zt_record.type();
#endif
#ifdef ZT_DOOR_self_base
  ZT_BASE(Door);
#endif
}

#ifdef ZT_DOOR_builder_specialization
// A builder of a program's own, which the description would befriend were it a template's.
struct Own {};
template <>
class RecordBuilder<Own> {
 public:
  static void Unseal(ZtStructRegBase& type) { type.sealed_ = false; }
};
#endif

#ifdef ZT_DOOR_declare_fake
// An object named as the macros name their builder, to be handed a member's declaration.
struct FakeBuilder {
  using Record = Door;
  template <class M, class D>
  FakeBuilder& Add(M, const D&) {
    return *this;
  }
};
void Fake(FakeBuilder& zt_record) { ZT_MEMBER(a, "DWORD"); }
#endif

#ifdef ZT_DOOR_stands_in_for
// Another type's layout for a request's reply.
template <>
inline constexpr bool kStandsInFor<Door, CTL_OUT_EMPTY> = true;
#endif

// Nodes of two types, each list of them written node by node as its own type.
struct WideNode : list_node<WideNode>, HeapAllocated {
  uint32_t words[16] = {};
};
struct TinyNode : list_node<TinyNode>, HeapAllocated {};

void ListDoors(linked_list<WideNode>& wides, linked_list<WideNode>& more_wides,
               linked_list<TinyNode>& tinies, TinyNode* tiny) {
  // What a program calls, which the doors below go around.
  tinies.PushBack(tiny);
  wides.SpliceAll(more_wides);
  linked_list_base& base = wides;
  base.UnlinkAll();
#ifdef ZT_DOOR_base_push_back
  base.PushBack(tiny);
#endif
#ifdef ZT_DOOR_base_splice
  base.SpliceAll(tinies);
#endif
#ifdef ZT_DOOR_base_clear
  base.Clear();
#endif
#ifdef ZT_DOOR_splice_other_type
  wides.SpliceAll(tinies);
#endif
}

Status Doors(const ZtStructRegBase& type, Door& record, ZtArray<uint32_t>& words,
             ZtBinaryArray* out) {
  const ZtMemberInfo& m = type.members()[1];
  Status s;
  // What a program calls, which the doors below go around.
  s = type.WriteRecord(&record, out, nullptr);
  s = type.ReadRecord(&record, out);
  s = WriteValue(out, nullptr, words);
  s = m.MemberFromText(&record, "1", nullptr);
#ifdef ZT_DOOR_write_struct
  s = type.WriteStruct(&record, out, nullptr, 0, {}, {});
#endif
#ifdef ZT_DOOR_read_struct
  s = type.ReadStruct(&record, out, 0, {});
#endif
#ifdef ZT_DOOR_write_member
  s = m.WriteMember(&record, out, nullptr, {}, {});
#endif
#ifdef ZT_DOOR_read_member
  s = m.ReadMember(&record, out, {});
#endif
#ifdef ZT_DOOR_levels
  const internal::Levels deep(1000000);
#endif
#ifdef ZT_DOOR_set_default
  s = m.SetDefault(&record);
#endif
#ifdef ZT_DOOR_setter
  m.setter();
#endif
#ifdef ZT_DOOR_container_ops
  m.container_ops();
#endif
#ifdef ZT_DOOR_list_ops
  m.list_ops();
#endif
#ifdef ZT_DOOR_cache_type
  m.cache_type(&type);
#endif
#ifdef ZT_DOOR_member_made
  const ZtMemberInfo made(&type, 0, internal::ZtMemberDecl{});
#endif
#ifdef ZT_DOOR_value_codec
  s = ValueCodec<ZtArray<uint32_t>>::Write(type.registry(), out, nullptr, words, {});
#endif
#ifdef ZT_DOOR_member_kind
  s = TZtMemberInfo<ZtArray<uint32_t>>::kOps.write(m, &record, out, nullptr, {});
#endif
#ifdef ZT_DOOR_select_member_ops
  s = SelectMemberOps<ZtArray<uint32_t>>("")->write(m, &record, out, nullptr, {});
#endif
#ifdef ZT_DOOR_member_ops_table
  s = kStringMemberOps.write(m, &record, out, nullptr, {});
#endif
#ifdef ZT_DOOR_record_decl
  record_decl::Declared<Door, uint32_t>("b", "DWORD");
#endif
#ifdef ZT_DOOR_container_ops_of
  ContainerOpsOf<ZtArray<uint32_t>>::kOps.take_empty(&words, nullptr, 0, 0);
#endif
#ifdef ZT_DOOR_record_list_ops
  kRecordListOps<Door>.new_default();
#endif
#ifdef ZT_DOOR_raw_at
  s = WriteRawAt<uint32_t>(&record, out, nullptr);
#endif
#ifdef ZT_DOOR_append_bytes
  s = AppendBytes(out, nullptr, &record, 4);
#endif
#ifdef ZT_DOOR_room_made
  const ZtStructRegBase::RoomMade room(out);
#endif
#ifdef ZT_DOOR_use_plans
  ZtStructRegBase::UsePlans(false);
#endif
#ifdef ZT_DOOR_read_over
  type.read_over();
#endif
#ifdef ZT_DOOR_construct
  type.Construct(&record);
#endif
#ifdef ZT_DOOR_registered_type_changed
  s = Registry().types()[0]->AddBaseStruct(ZtStructInfo{});
#endif
  return s;
}

// The core's machinery: element operations that take any storage for an element, list slots
// read as elements, a reference count or a deletion by hand, sizes set without bytes behind
// them, and the byte, hash and block helpers that trust the lengths they are given.
Status CoreDoors(ZtArray<ZTUString>& names, ZtArray<TPtr<ZtBinaryArray>>& buffers,
                 ZtStringList& strings, ZtBinaryArray& bytes, ZTUString& text) {
  Status s;
  uint32_t acc = 0;
  uint8_t raw[16] = {};
  // What a program calls, which the doors below go around.
  ZTUString guest;
  s = guest.Assign(u"guest");
  s = names.Resize(3, names.Position(0), &guest);
  s = strings.AppendCopy(&guest);
  for (const ZTUString* name : strings) s = text.Assign(name);
  TPtr<ZtBinaryArray> copy = buffers[0];
  s = bytes.Grow(4);
  s = WriteValue(&bytes, &acc, names);
#ifdef ZT_DOOR_array_resize_untyped
  s = names.Resize(3, names.Position(0), u"guest");
#endif
#ifdef ZT_DOOR_array_base_resize
  ZtArrayBase& base = names;
  s = base.Resize(3, base.Position(0), &guest);
#endif
#ifdef ZT_DOOR_array_traits
  buffers.traits()->Destroy(buffers.Data());
#endif
#ifdef ZT_DOOR_element_ops
  kTypeTraits<ZTUString>.Destroy(names.Data());
#endif
#ifdef ZT_DOOR_relocate_range
  RelocateRange(names.Data(), names.Data() + 1, names.Data() + 2);
#endif
#ifdef ZT_DOOR_zero_element_storage
  ZeroElementStorage(names.Data(), sizeof(ZTUString));
#endif
#ifdef ZT_DOOR_list_grow
  s = strings.Grow(1);
#endif
#ifdef ZT_DOOR_list_remove
  s = strings.Remove(&guest);
#endif
#ifdef ZT_DOOR_list_iterator_from_slots
  void* const slots[1] = {raw};
  const ZtListIterator<const ZTUString*> from_slots(slots);
#endif
#ifdef ZT_DOOR_list_iterator_slot
  strings.begin().slot();
#endif
#ifdef ZT_DOOR_list_element
  ZtListElement<ZTUString>::Release(strings.GetAt(0));
#endif
#ifdef ZT_DOOR_ref_count
  buffers[0]->refCount = 1;
#endif
#ifdef ZT_DOOR_delete_this
  buffers[0]->DeleteThis();
#endif
#ifdef ZT_DOOR_acquire_from
  TPtr<ZtBinaryArray>::AcquireFrom(copy);
#endif
#ifdef ZT_DOOR_delete_holder
  void (*release)(TPtr<ZtBinaryArray>*) = &TPtr<ZtBinaryArray>::DeleteHolder;
#endif
#ifdef ZT_DOOR_buffer_growth
  acc = ZtBinaryArray::NextGrowth(1, 1, 256, 0).capacity;
#endif
#ifdef ZT_DOOR_capacity_after_grow
  acc = bytes.CapacityAfterGrow(1);
#endif
#ifdef ZT_DOOR_set_size
  bytes.SetSize(bytes.capacity());
#endif
#ifdef ZT_DOOR_wire_size
  AddWireSize(&acc, 1);
#endif
#ifdef ZT_DOOR_copy_bytes
  CopyBytes(raw, bytes.data(), 16);
#endif
#ifdef ZT_DOOR_endian
  acc = Load32LE(bytes.data());
#endif
#ifdef ZT_DOOR_wipe_bytes
  WipeBytes(raw, 32);
#endif
#ifdef ZT_DOOR_text_length
  acc = TextLength(raw, 32);
#endif
#ifdef ZT_DOOR_guarded
  s = GuardedAlloc(16, &raw);
#endif
#ifdef ZT_DOOR_take_terminated
  acc = text.TakeTerminated(raw, 32);
#endif
#ifdef ZT_DOOR_name_hash_sums
  acc = NameHashSums().Hash();
#endif
#ifdef ZT_DOOR_member_key_hash
  acc = MemberKey("a", "DWORD");
#endif
#ifdef ZT_DOOR_name_hash_at_run_time
  acc = NameHashAtRunTime("Door", 16);
#endif
  static_cast<void>(raw);
  return s;
}

// The platform's machinery: the calls through the allocation hook and the device seam, which
// trust the sizes and handles they are given, and the services behind the library's strings.
// A program's tests install a heap, a GUID source or a device provider; they call nothing
// through them. The calls name nothing: whether the machinery is in zt or zt::platform, it
// is found unless it is in zt::internal.
namespace platform {

Status PlatformDoors(ZtBinaryArray& bytes) {
  Status s;
  char16_t text[8] = {};
  // What a program calls, which the doors below go around.
  const Heap in_place = SetHeap(DefaultHeap());
  SetHeap(in_place);
  const GUID id = CreateGuid();
  s = bytes.AssignBytes(&id, sizeof id);
#ifdef ZT_DOOR_heap_allocate
  void* block = HeapAllocate(16);
#endif
#ifdef ZT_DOOR_refusal_watch
  const RefusalWatch watch;
#endif
#ifdef ZT_DOOR_heap_cap_mark
  const HeapCapMark mark;
#endif
#ifdef ZT_DOOR_heap_cap
  const HeapCap cap(16);
#endif
#ifdef ZT_DOOR_device_calls
  DeviceIoControl(1, 0, nullptr, 0, bytes.data(), bytes.capacity() + 64, nullptr);
#endif
#ifdef ZT_DOOR_critical_section
  CriticalSection lock;
#endif
#ifdef ZT_DOOR_sid_helpers
  IsValidSid(bytes.data(), 64);
#endif
#ifdef ZT_DOOR_text
  Utf8ToUtf16("guest", text, 64);
#endif
#ifdef ZT_DOOR_wide_format
  WideFormat(text, 64, u"%s", u"guest");
#endif
#ifdef ZT_DOOR_system_messages
  SetMessageSource({});
#endif
#ifdef ZT_DOOR_status_table
  FindStatusRow(kStatusBadData);
#endif
  static_cast<void>(text);
  return s;
}

}  // namespace platform

}  // namespace zt
