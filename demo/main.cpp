// Demonstration of the runtime layer.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/binary_array.h"
#include "core/guarded.h"
#include "driver/main_driver.h"
#include "driver/simulated_driver.h"
#include "records/firewall/serialized_data.h"
#include "records/journal/driver_messages.h"

namespace {

// Stores a blob through the simulated filter driver and fetches it back over a paged reply.
int DriverDemo() {
  zt::SimulatedDriver driver;
  zt::TZtMainDriver channel;
  std::printf("driver channel opened on the simulated driver: status 0x%08X\n",
              channel.OpenStatus().code());

  std::vector<uint8_t> blob(300000);
  for (size_t i = 0; i < blob.size(); ++i) blob[i] = static_cast<uint8_t>(i * 31 + i / 997);

  zt::CTL_SET_ZT_SERIALIZED_DATA set;
  set.m_type = zt::kSettingsIpsPolicy;
  if (set.m_path.Assign(u"ZtDemoBlob").failed() ||
      set.m_BinaryData.AssignBytes(blob.data(), static_cast<uint32_t>(blob.size())).failed()) {
    return 1;
  }
  zt::CTL_OUT_EMPTY empty;
  const zt::Status stored =
      channel.Request<zt::CTL_SET_ZT_SERIALIZED_DATA, zt::CTL_OUT_EMPTY>(set, &empty);
  std::printf("stored a blob of %u bytes under \"ZtDemoBlob\", type 3: status 0x%08X\n",
              set.m_BinaryData.size(), stored.code());

  driver.ClearCalls();
  zt::CTL_GET_ZT_SERIALIZED_DATA get;
  get.m_type = zt::kSettingsIpsPolicy;
  if (get.m_path.Assign(u"ZtDemoBlob").failed()) return 1;
  zt::ZtBinaryArray back;
  const zt::Status fetched =
      channel.Request<zt::CTL_GET_ZT_SERIALIZED_DATA, zt::CTL_ZT_SERIALIZED_DATA>(get, &back);
  const bool intact =
      back.size() == blob.size() && std::equal(blob.begin(), blob.end(), back.data());
  std::printf("fetched it back: status 0x%08X, %u bytes in %zu reply pages, %s\n", fetched.code(),
              back.size(), driver.Calls().size(),
              intact ? "identical to what was stored" : "DIFFERENT from what was stored");

  if (get.m_path.Assign(u"NoSuchBlob").failed()) return 1;
  const zt::Status missing =
      channel.Request<zt::CTL_GET_ZT_SERIALIZED_DATA, zt::CTL_ZT_SERIALIZED_DATA>(get, &back);
  std::printf("fetching \"NoSuchBlob\": status 0x%08X\n", missing.code());
  return stored.ok() && fetched.ok() && intact ? 0 : 1;
}

}  // namespace

int main() {
  unsigned char* block = nullptr;
  if (zt::GuardedAlloc(16, &block).failed()) return 1;
  std::printf("guarded block of %u bytes allocated and released\n", zt::GuardedSize(block));
  zt::GuardedFree(block);
  return DriverDemo();
}
