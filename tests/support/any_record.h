// A record of any registered type in raw storage, built and destroyed through its description.
#pragma once

#include <cstddef>
#include <cstdlib>

#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/serializer_access.h"

namespace zt::test {

// Allocates raw memory sized by a type's description, has the serializer construct a record in it,
// and on destruction destroys the record before freeing the memory. Only a reference to the
// description is kept, so the description must outlive the object.
class AnyRecord {
 public:
  explicit AnyRecord(const ZtStructRegBase& type)
      : type_(type), storage_(std::aligned_alloc(Align(type), Rounded(type))) {
    internal::SerializerAccess::Construct(type_, storage_);
  }
  ~AnyRecord() {
    internal::SerializerAccess::Destroy(type_, storage_);
    std::free(storage_);
  }
  AnyRecord(const AnyRecord&) = delete;
  AnyRecord& operator=(const AnyRecord&) = delete;
  void* get() const { return storage_; }

 private:
  static size_t Align(const ZtStructRegBase& t) {
    return t.record_align() < 16 ? 16 : t.record_align();
  }
  // aligned_alloc wants a size that is a multiple of the alignment: size 40 with alignment 8 gives
  // a = 16 and 48 bytes.
  static size_t Rounded(const ZtStructRegBase& t) {
    const size_t a = Align(t);
    return (t.record_size() + a - 1) / a * a;
  }
  const ZtStructRegBase& type_;
  void* storage_;
};

}  // namespace zt::test
