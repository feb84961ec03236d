#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "zt/core/binary_array.h"
#include "zt/core/endian.h"
#include "zt/driver/main_driver.h"
#include "zt/driver/simulated_driver.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/serializer/registry/name_hash.h"

namespace zt {
namespace {

using Bytes = std::vector<uint8_t>;

// Stands in front of the simulated driver and notes device calls that run at the same time,
// and exchanges that start while another still has pages to fetch.
class OverlapDetector : public platform::DeviceProvider {
 public:
  explicit OverlapDetector(SimulatedDriver& driver) : driver_(driver) {}

  platform::HANDLE Open(const char16_t* path, uint32_t access, uint32_t share, uint32_t creation,
                        uint32_t flags) override {
    return driver_.Open(path, access, share, creation, flags);
  }
  bool Close(platform::HANDLE device) override { return driver_.Close(device); }

  bool IoControl(platform::HANDLE device, uint32_t code, const void* in, uint32_t in_length,
                 void* out, uint32_t out_length, uint32_t* returned) override {
    if (in_flight_.fetch_add(1) != 0) ++overlapping_calls_;
    const bool continues = in_length >= 4 && Load32LE(in) == kNextPage;
    if (continues != awaiting_continuation_.load()) ++interleaved_exchanges_;
    std::this_thread::sleep_for(std::chrono::microseconds(100));
    const bool ok = driver_.IoControl(device, code, in, in_length, out, out_length, returned);
    awaiting_continuation_ =
        ok && *returned >= 8 && Load32LE(static_cast<uint8_t*>(out) + *returned - 8) != 0;
    in_flight_.fetch_sub(1);
    return ok;
  }

  int overlapping_calls() const { return overlapping_calls_; }
  int interleaved_exchanges() const { return interleaved_exchanges_; }

 private:
  static constexpr uint32_t kNextPage = NameHash("CTL_GET_NEXT_SERIALIZE_DATA");

  SimulatedDriver& driver_;
  std::atomic<int> in_flight_{0};
  std::atomic<int> overlapping_calls_{0};
  std::atomic<int> interleaved_exchanges_{0};
  std::atomic<bool> awaiting_continuation_{false};
  platform::ScopedDeviceProvider installed_{*this};
};

// One thread's typed requests: each round stores a blob of the thread's own that needs two
// pages to come back, then fetches it. A round that fails or brings back other bytes counts.
void StoreAndFetchRounds(TZtMainDriver& channel, int t, int rounds, std::atomic<int>& failures) {
  const char16_t path[] = {u'p', static_cast<char16_t>(u'0' + t), 0};
  for (int round = 0; round < rounds; ++round) {
    Bytes blob(150000, static_cast<uint8_t>(t * 16 + round));
    CTL_SET_ZT_SERIALIZED_DATA set;
    set.m_type = kSettingsIpsPolicy;
    CTL_OUT_EMPTY empty;
    if (set.m_path.Assign(path).failed() ||
        set.m_BinaryData.AssignBytes(blob.data(), static_cast<uint32_t>(blob.size())).failed() ||
        channel.Request<CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY>(set, &empty).failed()) {
      ++failures;
      continue;
    }
    CTL_GET_ZT_SERIALIZED_DATA get;
    get.m_type = kSettingsIpsPolicy;
    ZtBinaryArray back;
    if (get.m_path.Assign(path).failed() ||
        channel.Request<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(get, &back).failed() ||
        Bytes(back.data(), back.data() + back.size()) != blob) {
      ++failures;
    }
  }
}

TEST(ChannelThreads, RequestsOfSeveralThreadsOnOneChannelNeverInterleave) {
  SimulatedDriver driver;
  OverlapDetector detector(driver);
  TZtMainDriver channel;
  constexpr int kThreads = 4;
  constexpr int kRounds = 8;
  std::atomic<int> failures{0};

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] { StoreAndFetchRounds(channel, t, kRounds, failures); });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(failures, 0);
  EXPECT_EQ(detector.overlapping_calls(), 0);
  EXPECT_EQ(detector.interleaved_exchanges(), 0);
  EXPECT_EQ(driver.Calls().size(), static_cast<size_t>(kThreads * kRounds * 3));
}

}  // namespace
}  // namespace zt
