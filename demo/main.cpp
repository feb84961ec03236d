// Demonstration of the runtime layer.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "zt/core/binary_array.h"
#include "zt/core/status_text.h"
#include "zt/driver/main_driver.h"
#include "zt/driver/simulated_driver.h"
#include "zt/records/firewall/serialized_data.h"
#include "zt/records/journal/driver_messages.h"
#include "zt/records/policy/identity.h"
#include "zt/serializer/registry/type_registry.h"

namespace {

// Writes an access subject, shows the bytes and reads them back.
int RecordDemo() {
  zt::TZtAccessSubject subject;
  const char16_t name[] = u"Administrator";
  subject.subjPref.type = 1;
  // The size leaves out the terminating zero unit: 14 units take 28 bytes, less 2 gives 26, which
  // fits the one-byte field.
  subject.subjPref.size = static_cast<uint8_t>(sizeof(name) - 2);
  std::memcpy(subject.buffer, name, sizeof(name) - 2);

  zt::ZtBinaryArray bytes;
  const zt::Status written = zt::Serialize(subject, &bytes);
  std::printf("TZtAccessSubject written: status 0x%08X, %u bytes\n", written.code(), bytes.size());
  std::printf(
      "Those bytes in hex: the hash of the type's name and a checksum of the whole, 4 bytes\n"
      "each, then the record. It and each part of it open with their length and key, 4 bytes\n"
      "each: the prefix, a record of its own whose three parts hold a byte each (type,\n"
      "priority, size), then the %u-byte buffer, the name \"Administrator\" in UTF-16 at its\n"
      "start.\n",
      zt::TZtAccessSubject::kBufferSize);
  for (uint32_t i = 0; i < bytes.size(); ++i) {
    // A line ends after 24 bytes or at the last byte, so a final full line gets one newline, not
    // two.
    std::printf("%02X%s", bytes.data()[i], (i % 24 == 23 || i + 1 == bytes.size()) ? "\n" : " ");
  }

  zt::TZtAccessSubject back;
  bytes.SetCursor(0);
  const zt::Status read = zt::Deserialize(&back, &bytes);
  std::printf(
      "Read back into a new subject: its prefix's type (1, a UTF-16 text), priority (4 by\n"
      "default) and size (the name's length in bytes, 13 UTF-16 units of 2), and whether it\n"
      "equals the subject written:\n");
  std::printf("read back: status 0x%08X, type %u, priority %u, size %u, equal: %s\n", read.code(),
              back.subjPref.type, back.subjPref.priority, back.subjPref.size,
              back == subject ? "yes" : "no");

  // Byte 20 follows the type hash and checksum (0 to 7), the record's length and key (8 to 15) and
  // the prefix's length (16 to 19), so it lies in the prefix's key. Flipping one bit there leaves
  // the stored checksum as it was, no longer matching the bytes.
  bytes.data()[20] ^= 1;
  bytes.SetCursor(0);
  const zt::Status damaged = zt::Deserialize(&back, &bytes);
  std::printf("one changed byte: %s\n", zt::ToString(damaged).c_str());
  // The comparison runs after the damaged read into the same object, so success also needs that
  // read to have left back equal to subject. The damaged status itself is only printed.
  return written.ok() && read.ok() && back == subject ? 0 : 1;
}

// Stores a blob through the simulated filter driver and fetches it back over a paged reply.
int DriverDemo() {
  // Declared before the channel, which is never handed the driver explicitly, and so destroyed
  // after it.
  zt::SimulatedDriver driver;
  zt::TZtMainDriver channel;
  std::printf("driver channel opened on the simulated driver: status 0x%08X\n",
              channel.OpenStatus().code());

  std::vector<uint8_t> blob(300000);
  // i * 31 alone repeats every 256 bytes; i / 997 shifts the pattern, so misplaced chunks are more
  // likely to show. Byte 0 is 0, byte 256 is 0 again, but byte 1024 is 1.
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

  // Forgets the store's calls, so the count printed below covers the fetch alone.
  driver.ClearCalls();
  zt::CTL_GET_ZT_SERIALIZED_DATA get;
  get.m_type = zt::kSettingsIpsPolicy;
  if (get.m_path.Assign(u"ZtDemoBlob").failed()) return 1;
  zt::ZtBinaryArray back;
  const zt::Status fetched =
      channel.Request<zt::CTL_GET_ZT_SERIALIZED_DATA, zt::CTL_ZT_SERIALIZED_DATA>(get, &back);
  // Sizes are compared first because std::equal reads blob.size() bytes from back without knowing
  // where it ends.
  const bool intact =
      back.size() == blob.size() && std::equal(blob.begin(), blob.end(), back.data());
  std::printf("fetched it back: status 0x%08X, %u bytes in %zu reply pages, %s\n", fetched.code(),
              back.size(), driver.Calls().size(),
              intact ? "identical to what was stored" : "DIFFERENT from what was stored");

  if (get.m_path.Assign(u"NoSuchBlob").failed()) return 1;
  // Reuses back, which is harmless to the result since intact is already computed; this status is
  // only printed.
  const zt::Status missing =
      channel.Request<zt::CTL_GET_ZT_SERIALIZED_DATA, zt::CTL_ZT_SERIALIZED_DATA>(get, &back);
  std::printf("fetching \"NoSuchBlob\": %s\n", zt::ToString(missing).c_str());
  return stored.ok() && fetched.ok() && intact ? 0 : 1;
}

}  // namespace

int main() {
  std::printf("%zu record types registered\n\n", zt::Registry().types().size());
  const int record = RecordDemo();
  std::printf("\n");
  const int driver = DriverDemo();
  // Both demos have run by now, so a failed first one does not skip the second; either 1 makes the
  // exit code 1.
  return record | driver;
}
