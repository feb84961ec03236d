#include "zt/records/policy/install_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "zt/zt.h"

namespace zt {
namespace {

// Builds a T in raw storage, lets `fill` put a key in it at `offset`, destroys it and tells
// whether the key's bytes are zero afterwards.
template <class T, class Fill>
bool KeyGoneAfterRelease(Fill fill, size_t offset, size_t size) {
  alignas(T) unsigned char storage[sizeof(T)];
  T* record = ::new (storage) T();
  fill(*record);
  record->~T();
  for (size_t i = 0; i < size; ++i) {
    if (storage[offset + i] != 0) return false;
  }
  return true;
}

TEST(InstallData, KeysAreWipedWhenTheRecordGoes) {
  EXPECT_TRUE(KeyGoneAfterRelease<ZtInstallData>(
      [](ZtInstallData& d) {
        for (auto& c : d.secServKey) c = u'k';
      },
      offsetof(ZtInstallData, secServKey), sizeof(ZtInstallData::secServKey)));

  ZtViUnitOptions probe;
  const size_t key_offset = static_cast<size_t>(
      reinterpret_cast<const char*>(&probe.ssGeneratedKey) - reinterpret_cast<const char*>(&probe));
  EXPECT_TRUE(KeyGoneAfterRelease<ZtViUnitOptions>(
      [](ZtViUnitOptions& o) { std::memset(o.ssGeneratedKey.bytes, 0x6B, sizeof(TZtKey)); },
      key_offset, sizeof(TZtKey)));
}

}  // namespace
}  // namespace zt
