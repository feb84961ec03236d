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

using internal::Load32LE;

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

// A program's own channel that pauses after each page that names a continuation, outside the
// device call, as a slow device would: a thread waiting for the channel then has the time to
// get in between the pages of an exchange that does not hold the channel to its end.
class PausingChannel : public TZtMainDriver {
 public:
  bool IoControl(uint32_t code, const void* in, uint32_t in_length, void* out, uint32_t out_length,
                 uint32_t* returned) override {
    const bool ok = TZtMainDriver::IoControl(code, in, in_length, out, out_length, returned);
    if (ok && *returned >= kTrailerSize &&
        Load32LE(static_cast<uint8_t*>(out) + *returned - kTrailerSize) != 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return ok;
  }
};

constexpr char16_t kDirectPath[] = u"direct";

// The fetch of the blob under kDirectPath, written as a request of the caller's own.
bool WriteFetch(ZtBinaryArray* request) {
  CTL_GET_ZT_SERIALIZED_DATA get;
  get.m_type = kSettingsIpsPolicy;
  return get.m_path.Assign(kDirectPath).ok() && Serialize(get, request).ok();
}

// Whether `reply` holds exactly the fetched `blob`.
bool HoldsBlob(ZtBinaryArray& reply, const Bytes& blob) {
  CTL_ZT_SERIALIZED_DATA data;
  return Deserialize(&data, &reply).ok() && reply.Remaining() == 0 &&
         Bytes(data.m_BinaryData.data(), data.m_BinaryData.data() + data.m_BinaryData.size()) ==
             blob;
}

// The fetch through Exchange, with buffers of the caller's own.
bool FetchByExchange(TZtMainDriver& channel, const Bytes& blob) {
  ZtBinaryArray request;
  ZtBinaryArray response;
  return WriteFetch(&request) &&
         channel.Exchange(TZtMainDriver::kControlCode, request, response).ok() &&
         HoldsBlob(response, blob);
}

// The fetch as one device call through IoControl, for a blob whose reply fits one page.
bool FetchByIoControl(TZtMainDriver& channel, const Bytes& blob) {
  ZtBinaryArray request;
  if (!WriteFetch(&request)) return false;
  Bytes window(TZtMainDriver::kReplyWindow);
  uint32_t returned = 0;
  if (!channel.IoControl(TZtMainDriver::kControlCode, request.data(), request.size(), window.data(),
                         TZtMainDriver::kReplyWindow, &returned) ||
      returned < TZtMainDriver::kTrailerSize) {
    return false;
  }
  const uint32_t payload = returned - TZtMainDriver::kTrailerSize;
  if (Load32LE(window.data() + payload) != 0 || Load32LE(window.data() + payload + 4) != 0) {
    return false;  // a continuation or a failed page
  }
  ZtBinaryArray reply;
  reply.Attach(window.data(), payload);
  return HoldsBlob(reply, blob);
}

// A program's own calls of the public exchange and device call, made on a channel while other
// threads run typed requests on it, keep to the channel lock like the typed requests: no device
// call runs beside another and no exchange starts while another has pages to fetch.
TEST(ChannelThreads, DirectCallsOnAChannelNeverInterleaveWithRequestsOfOtherThreads) {
  struct Case {
    const char* name;
    bool (*fetch)(TZtMainDriver&, const Bytes&);
    size_t blob_size;
    size_t calls_per_fetch;
  };
  const Case cases[] = {
      {"Exchange of a reply of two pages", FetchByExchange, 150000, 2},
      {"IoControl of a reply of one page", FetchByIoControl, 1000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDriver driver;
    OverlapDetector detector(driver);
    PausingChannel channel;
    constexpr int kThreads = 3;
    constexpr int kRounds = 6;
    const Bytes blob(c.blob_size, 0x5A);
    CTL_SET_ZT_SERIALIZED_DATA set;
    set.m_type = kSettingsIpsPolicy;
    CTL_OUT_EMPTY empty;
    ASSERT_TRUE(set.m_path.Assign(kDirectPath).ok());
    ASSERT_TRUE(set.m_BinaryData.AssignBytes(blob.data(), static_cast<uint32_t>(blob.size())).ok());
    ASSERT_TRUE((channel.Request<CTL_SET_ZT_SERIALIZED_DATA, CTL_OUT_EMPTY>(set, &empty).ok()));
    std::atomic<int> failures{0};
    std::atomic<bool> fetching{false};
    std::atomic<int> running{kThreads};
    int fetches = 0;
    int failed_fetches = 0;

    // The direct calls start first and go on for as long as the typed requests do.
    std::vector<std::thread> threads;
    threads.emplace_back([&] {
      fetching = true;
      do {
        ++fetches;
        if (!c.fetch(channel, blob)) ++failed_fetches;
      } while (running != 0);
    });
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        while (!fetching) std::this_thread::yield();
        StoreAndFetchRounds(channel, t, kRounds, failures);
        --running;
      });
    }
    for (std::thread& thread : threads) thread.join();

    EXPECT_EQ(failures, 0);
    EXPECT_EQ(failed_fetches, 0);
    EXPECT_EQ(detector.overlapping_calls(), 0);
    EXPECT_EQ(detector.interleaved_exchanges(), 0);
    EXPECT_EQ(driver.Calls().size(), 1 + kThreads * kRounds * 3 + fetches * c.calls_per_fetch);
  }
}

}  // namespace
}  // namespace zt
