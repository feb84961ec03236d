#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/bytes.h"
#include "support/stored_blobs.h"
#include "zt/core/binary_array.h"
#include "zt/core/endian.h"
#include "zt/driver/main_driver.h"
#include "zt/driver/simulated_driver.h"
#include "zt/records/control/paging.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/records/firewall/web_ips_messages.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/serializer/registry/name_hash.h"

namespace zt {

using internal::Load32LE;

// Program types of one byte named as a catalogue record is, or as a hash twin of its name.
struct SdNamedAsIdsSettings {
  uint8_t value = 0x5A;
};
struct SdTwinOfSetGlobalSettings {
  uint8_t value = 0x5A;
};
ZT_RECORD_TYPE_NAMED(SdNamedAsIdsSettings, "ZT_IDS_Settings");
ZT_RECORD_TYPE_NAMED(SdTwinOfSetGlobalSettings, "CTL_IPS_SET_GLOBAL_SETTIOET");
static_assert(NameHash("CTL_IPS_SET_GLOBAL_SETTIOET") == NameHash("CTL_IPS_SET_GLOBAL_SETTINGS"));

namespace {

using test::Bytes;
using test::Content;
using test::StoreBlob;

Bytes Pattern(size_t n) {
  Bytes bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return bytes;
}

Status Fetch(TZtMainDriver& channel, const char16_t* path, ZtBinaryArray* blob) {
  CTL_GET_ZT_SERIALIZED_DATA get;
  ZT_TRY(get.m_path.Assign(path));
  get.m_type = kSettingsIpsPolicy;
  return channel.Request<CTL_GET_ZT_SERIALIZED_DATA, CTL_ZT_SERIALIZED_DATA>(get, blob);
}

constexpr uint32_t kNextPage = NameHash("CTL_GET_NEXT_SERIALIZE_DATA");

TEST(SimulatedDriver, EveryChannelReachesTheSameStore) {
  SimulatedDriver driver;
  {
    TZtMainDriver writer;
    TZtMainDriver reader;
    ASSERT_EQ(StoreBlob(writer, u"ZtIpsPlc_zts_0000ABCD", {1, 2, 3}), Status(kStatusOk));
    ZtBinaryArray blob;
    ASSERT_EQ(Fetch(reader, u"ZtIpsPlc_zts_0000ABCD", &blob), Status(kStatusOk));
    EXPECT_EQ(Content(blob), (Bytes{1, 2, 3}));
    EXPECT_EQ(driver.Blob(u"ZtIpsPlc_zts_0000ABCD", kSettingsIpsPolicy), (Bytes{1, 2, 3}));

    // The type is part of the key.
    EXPECT_FALSE(driver.Blob(u"ZtIpsPlc_zts_0000ABCD", 0).has_value());
    EXPECT_EQ(Fetch(reader, u"ZtIpsPlc_zts_00000000", &blob),
              Status(SimulatedDriver::kStatusNoSuchBlob));
    EXPECT_EQ(Content(blob), (Bytes{1, 2, 3}));  // a failed fetch leaves the buffer alone
  }
  EXPECT_EQ(driver.opens(), 2u);
  EXPECT_EQ(driver.closes(), 2u);
}

TEST(SimulatedDriver, ALargeBlobTravelsIntactOverSeveralPages) {
  SimulatedDriver driver;
  TZtMainDriver channel;
  const Bytes blob = Pattern(400000);
  ASSERT_EQ(StoreBlob(channel, u"large", blob), Status(kStatusOk));
  driver.ClearCalls();

  ZtBinaryArray back;
  ASSERT_EQ(Fetch(channel, u"large", &back), Status(kStatusOk));
  EXPECT_TRUE(Content(back) == blob);

  // 400,028 bytes of reply in windows of 126,968 payload bytes: four pages.
  const auto calls = driver.Calls();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].command, NameHash("CTL_GET_ZT_SERIALIZED_DATA"));
  std::set<uint32_t> ids;
  for (size_t i = 1; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i].command, kNextPage);
    ids.insert(Load32LE(calls[i].request.data() + calls[i].request.size() - 4));
  }
  EXPECT_EQ(ids.size(), 3u);  // a fresh identifier for every page
  EXPECT_EQ(ids.count(0), 0u);
}

TEST(SimulatedDriver, UnknownCommandsAndUnknownContinuationsGetAnErrorStatus) {
  SimulatedDriver driver;
  TZtMainDriver channel;
  CTL_OUT_EMPTY in;
  CTL_OUT_EMPTY out;
  EXPECT_EQ((channel.Request<CTL_OUT_EMPTY, CTL_OUT_EMPTY>(in, &out)),
            Status(SimulatedDriver::kStatusUnknownCommand));
  CTL_GET_NEXT_SERIALIZE_DATA next;
  next.TransactionID = 77;
  EXPECT_EQ((channel.Request<CTL_GET_NEXT_SERIALIZE_DATA, CTL_OUT_EMPTY>(next, &out)),
            Status(SimulatedDriver::kStatusNoSuchTransaction));
  EXPECT_EQ(
      (channel.Request<CTLS_STOP_REMOTE_ADMIN, CTL_OUT_EMPTY>(CTLS_STOP_REMOTE_ADMIN{}, &out)),
      Status(kStatusOk));
}

// The faults the driver can be told to make, and what a fetch returns under each.
TEST(SimulatedDriver, Faults) {
  struct Case {
    const char* name;
    std::function<void(SimulatedDriver&)> fault;
    uint32_t expected;
    bool filled;  // whether the reply reached the caller's buffer
  };
  const Case cases[] = {
      {"no fault", [](SimulatedDriver&) {}, kStatusOk, true},
      {"the device does not open", [](SimulatedDriver& d) { d.SetOpenFails(true); },
       kStatusInvalidParameter, false},
      {"the first call fails", [](SimulatedDriver& d) { d.FailCall(1); }, kStatusInvalidParameter,
       false},
      {"the second call (page 2) fails", [](SimulatedDriver& d) { d.FailCall(2); },
       kStatusInvalidParameter, false},
      {"7 bytes reported", [](SimulatedDriver& d) { d.ForceByteCount(7); }, kStatusInvalidParameter,
       false},
      {"0x1F001 bytes reported", [](SimulatedDriver& d) { d.ForceByteCount(0x1F001); },
       kStatusInvalidParameter, false},
      {"negative page status", [](SimulatedDriver& d) { d.ForcePageStatus(0xC0000022); },
       0xC0000022, false},
      {"positive page status", [](SimulatedDriver& d) { d.ForcePageStatus(0x40000001); },
       0x40000001, true},
      {"damaged reply", [](SimulatedDriver& d) { d.GarbleReplies(true); }, kStatusBadData, false},
  };
  const Bytes blob = Pattern(200000);  // two pages
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedDriver driver;
    {
      TZtMainDriver setup;
      ASSERT_EQ(StoreBlob(setup, u"k", blob), Status(kStatusOk));
    }
    c.fault(driver);
    TZtMainDriver channel;
    ZtBinaryArray back;
    EXPECT_EQ(Fetch(channel, u"k", &back), Status(c.expected));
    EXPECT_EQ(Content(back) == blob, c.filled);
  }
}

TEST(SimulatedDriver, InstallsItselfForItsLifetime) {
  {
    SimulatedDriver driver;
    TZtMainDriver channel;
    EXPECT_TRUE(channel.IsOpen());
  }
  TZtMainDriver channel;
  EXPECT_EQ(channel.OpenStatus(), Status(TZtMainDriver::kStatusOpenFailed));
}

// A driver whose answer to CTL_IN_IPS_GET_ACTIVATE is `mark`, so that a channel can tell
// which driver answers it.
std::unique_ptr<SimulatedDriver> MarkedDriver(uint32_t mark) {
  auto driver = std::make_unique<SimulatedDriver>();
  CTL_OUT_IPS_GET_ACTIVATE answer;
  answer.m_bIPSActive = mark;
  EXPECT_EQ(driver->SetAnswer<CTL_IN_IPS_GET_ACTIVATE>(answer), Status(kStatusOk));
  return driver;
}

// The mark of the driver that answers `channel`, or the request's failure.
Status AskMark(TZtMainDriver& channel, uint32_t* mark) {
  CTL_OUT_IPS_GET_ACTIVATE out;
  ZT_TRY(SendRequest(channel, CTL_IN_IPS_GET_ACTIVATE{}, &out));
  *mark = out.m_bIPSActive;
  return kStatusOk;
}

// Two or three drivers, each with the channel made right after it, go in every order. Each
// channel keeps talking to its own driver while that stands, whatever goes before it, and gets
// kStatusNoSuchDevice once it has gone; a channel made later opens the driver made last of
// those standing, or none. The channels outlive every driver.
TEST(SimulatedDriver, DriversGoInAnyOrderAndEachChannelKeepsToItsOwn) {
  for (const uint32_t count : {2u, 3u}) {
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    do {
      SCOPED_TRACE(testing::PrintToString(order));
      std::vector<std::unique_ptr<SimulatedDriver>> drivers;
      std::vector<std::optional<TZtMainDriver>> channels(count);
      for (uint32_t i = 0; i < count; ++i) {
        drivers.push_back(MarkedDriver(i + 1));
        channels[i].emplace();
      }
      for (const uint32_t going : order) {
        drivers[going].reset();
        for (uint32_t i = 0; i < count; ++i) {
          uint32_t mark = 0;
          const Status asked = AskMark(*channels[i], &mark);
          if (drivers[i] != nullptr) {
            EXPECT_EQ(asked, Status(kStatusOk));
            EXPECT_EQ(mark, i + 1);
          } else {
            EXPECT_EQ(asked, Status(kStatusNoSuchDevice));
          }
        }
        uint32_t newest = 0;
        for (uint32_t i = 0; i < count; ++i) {
          if (drivers[i] != nullptr) newest = i + 1;
        }
        TZtMainDriver later;
        uint32_t mark = 0;
        if (newest == 0) {
          EXPECT_EQ(later.OpenStatus(), Status(TZtMainDriver::kStatusOpenFailed));
        } else {
          EXPECT_EQ(AskMark(later, &mark), Status(kStatusOk));
          EXPECT_EQ(mark, newest);
        }
      }
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

// Threads that each make a driver and a channel talk to their own driver, while a thread that
// made none uses the driver of another, which may go under it.
TEST(SimulatedDriver, ThreadsWithADriverEachTalkToTheirOwn) {
  constexpr uint32_t kThreads = 2;
  constexpr int kRounds = 40;
  std::atomic<bool> done{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (uint32_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < kRounds; ++round) {
        const uint32_t mark = 100 * (t + 1) + static_cast<uint32_t>(round);
        std::unique_ptr<SimulatedDriver> driver = MarkedDriver(mark);
        TZtMainDriver channel;
        for (int k = 0; k < 3; ++k) {
          uint32_t got = 0;
          if (AskMark(channel, &got).failed() || got != mark) ++wrong;
        }
      }
    });
  }
  std::thread borrower([&] {
    while (!done) {
      TZtMainDriver channel;
      uint32_t got = 0;
      const Status asked = AskMark(channel, &got);
      // Answered by a driver that stood, or by one not given its answer yet; or its driver
      // went; or none stood.
      if (!(asked.ok() && got >= 100) && asked.code() != SimulatedDriver::kStatusUnknownCommand &&
          asked.code() != kStatusNoSuchDevice && asked.code() != kStatusInvalidParameter) {
        ADD_FAILURE() << "status " << asked.code();
      }
    }
  });
  for (std::thread& thread : threads) thread.join();
  done = true;
  borrower.join();
  EXPECT_EQ(wrong, 0);
}

// The driver writes and reads records by their C++ type: a program type under a catalogue
// name, or a name of its hash, is refused rather than written or read as the catalogue's.
TEST(SimulatedDriver, AProgramTypeUnderACatalogueNameOrItsHashIsNeitherWrittenNorRead) {
  SimulatedDriver driver;
  TZtMainDriver channel;
  EXPECT_EQ(driver.SetForeignAnswer<CTL_IPS_GET_GLOBAL_SETTINGS>(SdNamedAsIdsSettings{}),
            Status(kStatusBadData));
  CTL_IPS_SET_GLOBAL_SETTINGS set;
  CTL_OUT_EMPTY done;
  ASSERT_EQ((channel.Request<CTL_IPS_SET_GLOBAL_SETTINGS, CTL_OUT_EMPTY>(set, &done)),
            Status(kStatusOk));
  CTL_IPS_SET_GLOBAL_SETTINGS stored;
  EXPECT_EQ(driver.Stored(&stored), Status(kStatusOk));
  SdTwinOfSetGlobalSettings twin;
  EXPECT_EQ(driver.Stored(&twin), Status(kStatusBadData));
  EXPECT_EQ(twin.value, 0x5A);
}

}  // namespace
}  // namespace zt
