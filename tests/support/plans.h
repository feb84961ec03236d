// Struct records written and read with the per-type plans on or off while it lives.
// The setting is the whole process's: the one it found comes back however the test ends.
#pragma once

#include "zt/serializer/registry/record.h"
#include "zt/serializer/registry/serializer_access.h"

namespace zt::test {

class UsingPlans {
 public:
  explicit UsingPlans(bool on) : previous_(internal::SerializerAccess::PlansInUse()) {
    internal::SerializerAccess::UsePlans(on);
  }
  ~UsingPlans() { internal::SerializerAccess::UsePlans(previous_); }
  UsingPlans(const UsingPlans&) = delete;
  UsingPlans& operator=(const UsingPlans&) = delete;

 private:
  bool previous_;
};

}  // namespace zt::test
