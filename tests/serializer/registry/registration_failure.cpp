// Registration the heap refuses halfway leaves nothing half done. A start-up that an allocation
// failure stops leaves nothing behind: the next Registry() call starts up again and gives the
// whole registry. A type whose registration is refused at any request is either not registered
// at all, the registry as it was, or registered whole: a holder of a type the registry lacks is
// then refused as it is after a registration the heap let through. A program of its own, run
// by the tests: it replaces the process's operator new, and the process registry it breaks is
// shared by every test of a test process.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "zt/zt.h"

namespace {

// The throwing operator new refuses request number `refused` after Arm(); the nothrow forms do
// not count, as they never throw.
std::atomic<bool> armed{false};
std::atomic<long> requests{0};
std::atomic<long> refused_at{0};

void Arm(long refused) {
  requests = 0;
  refused_at = refused;
  armed = true;
}
// True when the request to refuse was reached.
bool Disarm() {
  armed = false;
  return requests >= refused_at;
}

void* Take(std::size_t n) noexcept { return std::malloc(n != 0 ? n : 1); }

}  // namespace

void* operator new(std::size_t n) {
  if (armed && ++requests == refused_at) throw std::bad_alloc();
  if (void* p = Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Take(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace zt {

// A type never registered that cannot travel as its bytes, a holder of an array of it, and a
// type registered first so that the registry holds something to keep as it was.
struct LfMissing {
  ZTUString text;
};
struct LfHolder {
  uint32_t head = 7;
  ZtArray<LfMissing> missing;
};
struct LfFirst {
  uint32_t a = 1;
};
// A type registered before its holder, whose records the holder's array reads over in place:
// registering the holder decides how (a plan that asks the heap).
struct LfElement {
  uint32_t value = 3;
};
struct LfElementHolder {
  uint32_t head = 7;
  ZtArray<LfElement> elements;
};
ZT_RECORD_TYPE(LfMissing);
ZT_RECORD_TYPE(LfHolder);
ZT_RECORD_TYPE(LfFirst);
ZT_RECORD_TYPE(LfElement);
ZT_RECORD_TYPE(LfElementHolder);
ZT_DESCRIBE(LfMissing) { ZT_MEMBER(text, "ZTUString"); }
ZT_DESCRIBE(LfHolder) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(missing, "ZtArray<LfMissing>");
}
ZT_DESCRIBE(LfFirst) { ZT_MEMBER(a, "DWORD"); }
ZT_DESCRIBE(LfElement) { ZT_MEMBER(value, "DWORD"); }
ZT_DESCRIBE(LfElementHolder) {
  ZT_MEMBER(head, "DWORD");
  ZT_MEMBER(elements, "ZtArray<LfElement>");
}

}  // namespace zt

namespace {

int failures = 0;

void Check(bool holds, const char* what, long at) {
  if (holds) return;
  std::printf("FAIL: %s (request %ld refused)\n", what, at);
  ++failures;
}

// A new holder, its array empty, is refused untouched by `registry`, by type and by name.
void CheckHolderRefused(const zt::TypeRegistry& registry, const char* name, long at) {
  const zt::LfHolder holder;
  zt::ZtBinaryArray out;
  Check(registry.SerializeByName(&holder, &out, name) == zt::Status(zt::kStatusBadData) &&
            out.size() == 0,
        "a new holder is refused by name", at);
  if (registry.FindTypeOf<zt::LfHolder>() != nullptr) {
    Check(registry.Serialize(holder, &out) == zt::Status(zt::kStatusBadData) && out.size() == 0,
          "a new holder is refused by type", at);
  }
}

// Register<LfHolder> refused at each of its requests in turn, until one goes through.
void RegisterRefusedAtEachRequest() {
  for (long at = 1;; ++at) {
    zt::TypeRegistry registry;
    registry.Register<zt::LfFirst>();
    Arm(at);
    bool refused = false;
    try {
      registry.Register<zt::LfHolder>();
    } catch (const std::bad_alloc&) {
      refused = true;
    }
    const bool reached = Disarm();
    const bool linked = registry.FindTypeOf<zt::LfHolder>() != nullptr;
    if (refused) {
      Check(!linked && registry.types().size() == 1, "a refused type is not registered", at);
    }
    Check(registry.HasUncarriedTypes() == linked, "the registry notes the type it lacks", at);
    CheckHolderRefused(registry, "LfHolder", at);
    if (!reached) return;
  }
}

// Register<LfElementHolder> refused at each of its requests in turn, its element type
// registered before it: a refused type is not registered, the registry finding nothing under
// its name, and one registered whole reads its elements over.
void RegisterHolderOfARegisteredTypeRefusedAtEachRequest() {
  for (long at = 1;; ++at) {
    zt::TypeRegistry registry;
    registry.Register<zt::LfElement>();
    Arm(at);
    bool refused = false;
    try {
      registry.Register<zt::LfElementHolder>();
    } catch (const std::bad_alloc&) {
      refused = true;
    }
    const bool reached = Disarm();
    const bool linked = registry.FindTypeOf<zt::LfElementHolder>() != nullptr ||
                        registry.FindType("LfElementHolder") != nullptr;
    if (refused) {
      Check(!linked && registry.types().size() == 1, "a refused holder is not registered", at);
    } else {
      zt::LfElementHolder holder;
      zt::LfElement element;
      element.value = 9;
      zt::LfElementHolder back;  // holding an element to read over
      zt::ZtBinaryArray bytes;
      bool read = holder.elements.Append(element).ok() &&
                  back.elements.Append(zt::LfElement()).ok() &&
                  registry.Serialize(holder, &bytes).ok();
      bytes.SetCursor(0);
      read = read && registry.Deserialize(&back, &bytes).ok();
      Check(linked && read && back.elements.count() == 1 && back.elements[0].value == 9,
            "a holder registered whole reads its elements", at);
    }
    if (!reached) return;
  }
}

// A member added by hand (AddMember) refused at each of its requests in turn: the type keeps
// the members it had and travels as before, or takes the member and is refused.
void AddMemberRefusedAtEachRequest() {
  for (long at = 1;; ++at) {
    zt::TypeRegistry registry;
    zt::ZtStructRegBase& by_hand = registry.AddType("ByHand");
    if (by_hand.AddMember<uint32_t>(0, "head", "DWORD").failed()) {
      Check(false, "a member added by hand", at);
      return;
    }
    Arm(at);
    bool refused = false;
    try {
      zt::Status added = by_hand.AddMember<zt::ZtArray<zt::LfMissing>>(
          zt::internal::record_decl::OffsetOf(&zt::LfHolder::missing), "missing",
          "ZtArray<LfMissing>");
      added.Ignore();
    } catch (const std::bad_alloc&) {
      refused = true;
    }
    const bool reached = Disarm();
    if (refused) {
      Check(by_hand.members().size() == 1 && !registry.HasUncarriedTypes(),
            "a refused member is not added", at);
      const zt::LfHolder holder;
      zt::ZtBinaryArray out;
      Check(registry.SerializeByName(&holder, &out, "ByHand") == zt::Status(zt::kStatusOk),
            "a type refused a member travels as before", at);
    } else {
      CheckHolderRefused(registry, "ByHand", at);
    }
    if (!reached) return;
  }
}

// The process registry's start-up refused at one request, then built again whole.
void StartUpRefused() {
  constexpr long kRefused = 2000;
  Arm(kRefused);
  bool refused = false;
  try {
    static_cast<void>(zt::Registry());
  } catch (const std::bad_alloc&) {
    refused = true;
  }
  Disarm();
  if (!refused) {
    std::printf("FAIL: start-up made fewer than %ld allocations\n", kRefused);
    ++failures;
    return;
  }
  const zt::TypeRegistry& registry = zt::Registry();
  zt::TypeRegistry whole;
  zt::RegisterRecordGroups(whole);
  const size_t types = registry.types().size();
  const bool found = registry.FindType("TZtAccessSubject") != nullptr;
  std::printf("after a failed start-up: %zu types of %zu, TZtAccessSubject %s\n", types,
              whole.types().size(), found ? "found" : "missing");
  Check(types == whole.types().size() && found, "the start-up again is whole", kRefused);
}

}  // namespace

int main() {
  RegisterRefusedAtEachRequest();
  RegisterHolderOfARegisteredTypeRefusedAtEachRequest();
  AddMemberRefusedAtEachRequest();
  StartUpRefused();
  return failures == 0 ? 0 : 1;
}
