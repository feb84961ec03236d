// Every secret of the catalogue, found through the registry: no text form, and no copy left
// behind in the heap or in the record by a read, a reset, a copy or the record's release; and
// none left in the driver channel by a request or a reply that carries one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "support/guid_sources.h"
#include "support/heap_probe.h"
#include "zt/driver/main_driver.h"
#include "zt/driver/simulated_driver.h"
#include "zt/records/control/logon.h"
#include "zt/records/firewall/domain_settings.h"
#include "zt/zt.h"

namespace zt {
namespace {

using Bytes = std::vector<uint8_t>;

// One secret of a record, at its offset in the whole record (base parts included).
struct SecretAt {
  const ZtMemberInfo* member;
  uint32_t offset;
  bool text() const { return std::strcmp(member->type_name(), "ZTUString") == 0; }
};

void CollectSecrets(const ZtStructRegBase& type, uint32_t at, std::vector<SecretAt>& out) {
  for (const ZtMemberInfo& m : type.members()) {
    if (m.is_secret()) out.push_back({&m, at + static_cast<uint32_t>(m.offset())});
  }
  for (const ZtStructInfo& b : type.bases()) {
    if (b.base != nullptr) CollectSecrets(*b.base, at + static_cast<uint32_t>(b.offset), out);
  }
}

// A record in raw storage that outlives the record, so that what its release left behind
// can be looked at.
class Storage {
 public:
  explicit Storage(const ZtStructRegBase& type)
      : size_(type.record_size()), block_(std::aligned_alloc(64, (size_ + 63) / 64 * 64)) {}
  ~Storage() { std::free(block_); }
  Storage(const Storage&) = delete;
  Storage& operator=(const Storage&) = delete;
  void* get() const { return block_; }
  bool Holds(const Bytes& needle) const {
    const auto* p = static_cast<const uint8_t*>(block_);
    return std::search(p, p + size_, needle.begin(), needle.end()) != p + size_;
  }

 private:
  size_t size_;
  void* block_;
};

// The value planted in one secret: a text of 16 characters or a field's worth of bytes, none
// of them zero, different for every secret and every round.
class Planted {
 public:
  Planted(const SecretAt& secret, uint32_t seed) : secret_(secret) {
    uint32_t x = seed * 2654435761u + 0x9E3779B9u;
    const auto next = [&x] {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      return x;
    };
    if (secret.text()) {
      for (int i = 0; i < 16; ++i) text_ += static_cast<char16_t>(u'!' + next() % 90);
      const auto* p = reinterpret_cast<const uint8_t*>(text_.data());
      bytes_.assign(p, p + text_.size() * 2);
    } else {
      bytes_.resize(static_cast<size_t>(secret.member->size()));
      for (uint8_t& b : bytes_) b = static_cast<uint8_t>(1 + next() % 255);
    }
  }

  void Into(void* record) const {
    auto* at = static_cast<uint8_t*>(record) + secret_.offset;
    if (secret_.text()) {
      ASSERT_EQ(reinterpret_cast<ZtSecretString*>(at)->Assign(text_.c_str()), Status(kStatusOk));
    } else {
      std::memcpy(at, bytes_.data(), bytes_.size());
    }
  }

  // Pieces of eight bytes (the whole value when shorter): any of them found is a copy left.
  std::vector<Bytes> Pieces() const {
    std::vector<Bytes> pieces;
    const size_t n = bytes_.size() < 8 ? bytes_.size() : 8;
    for (size_t i = 0; i + n <= bytes_.size(); i += n / 2 == 0 ? 1 : n / 2) {
      pieces.emplace_back(bytes_.begin() + static_cast<std::ptrdiff_t>(i),
                          bytes_.begin() + static_cast<std::ptrdiff_t>(i + n));
    }
    return pieces;
  }

 private:
  SecretAt secret_;
  std::u16string text_;
  Bytes bytes_;
};

// Whether any piece of any planted value is still in the heap or in one of the records.
// Only a yes or no: a failure names the member, never the value.
bool LeftBehind(const test::HeapProbe& heap, const std::vector<Planted>& values,
                const std::vector<const Storage*>& records) {
  for (const Planted& value : values) {
    for (const Bytes& piece : value.Pieces()) {
      if (heap.AnyBlockHolds(piece.data(), piece.size())) return true;
      for (const Storage* r : records) {
        if (r->Holds(piece)) return true;
      }
    }
  }
  return false;
}

std::vector<Planted> Plant(const std::vector<SecretAt>& secrets, void* record, uint32_t round) {
  std::vector<Planted> values;
  for (size_t i = 0; i < secrets.size(); ++i) {
    values.emplace_back(secrets[i], round * 1000 + static_cast<uint32_t>(i) + 1);
    values.back().Into(record);
  }
  return values;
}

std::map<std::string, std::vector<std::string>> SecretsOfTheCatalogue() {
  std::map<std::string, std::vector<std::string>> found;
  for (const auto& type : Registry().types()) {
    for (const ZtMemberInfo& m : type->members()) {
      if (m.is_secret()) found[type->name()].push_back(m.name());
    }
  }
  return found;
}

TEST(Secrets, TheRegistryKnowsEverySecretAndNoneHasATextForm) {
  const auto found = SecretsOfTheCatalogue();
  // The kinds: secret strings and fixed fields (passwords, PINs, keys, password hashes).
  size_t texts = 0;
  size_t fields = 0;
  for (const auto& type : Registry().types()) {
    for (const ZtMemberInfo& m : type->members()) {
      if (!m.is_secret()) continue;
      (std::strcmp(m.type_name(), "ZTUString") == 0 ? texts : fields) += 1;
    }
  }
  EXPECT_EQ(texts, 25u);
  EXPECT_EQ(fields, 25u);
  // A few that must be there, of each kind.
  const auto has = [&](const char* type, const char* member) {
    const auto it = found.find(type);
    return it != found.end() &&
           std::find(it->second.begin(), it->second.end(), member) != it->second.end();
  };
  EXPECT_TRUE(has("ZtAccountItm", "pwd"));
  EXPECT_TRUE(has("CTL_CHECK_PASSWORD", "oldPassword"));
  EXPECT_TRUE(has("TSSSecServerParams", "MailPass"));
  EXPECT_TRUE(has("TZtSetPincode", "pinCode"));
  EXPECT_TRUE(has("ZtVirtualDiskPwdHwID", "hwidpwdHash"));
  EXPECT_TRUE(has("ZtInitializeOutParams", "secServKey"));
  EXPECT_FALSE(has("ZtAccountItm", "name"));

  for (const auto& type_ptr : Registry().types()) {
    const ZtStructRegBase& type = *type_ptr;
    std::vector<SecretAt> secrets;
    CollectSecrets(type, 0, secrets);
    if (secrets.empty() || !type.can_construct()) continue;
    SCOPED_TRACE(type.name());
    Storage reference(type), record(type);
    internal::SerializerAccess::Construct(type, reference.get());
    internal::SerializerAccess::Construct(type, record.get());
    const std::vector<Planted> values = Plant(secrets, record.get(), 0);
    for (const SecretAt& s : secrets) {
      SCOPED_TRACE(s.member->name());
      ZTUString text;
      const ZtStructRegBase* nested = &type;
      EXPECT_EQ(s.member->DiffMember(&text, reference.get(), record.get(), &nested),
                Status(kStatusOk));
      EXPECT_TRUE(text.empty());
      EXPECT_EQ(nested, nullptr);
      EXPECT_EQ(s.member->MemberFromText(record.get(), "1234", &nested),
                Status(kStatusNotSupported));
    }
    internal::SerializerAccess::Destroy(type, record.get());
    internal::SerializerAccess::Destroy(type, reference.get());
  }
}

// For every record type with a secret of its own or of a base part, each way a secret is
// replaced or let go leaves no piece of it behind.
TEST(Secrets, NoneSurvivesAReadAResetACopyOrTheRelease) {
  const test::SameGuid same_guid;
  size_t types_checked = 0;
  for (const auto& type_ptr : Registry().types()) {
    const ZtStructRegBase& type = *type_ptr;
    std::vector<SecretAt> secrets;
    CollectSecrets(type, 0, secrets);
    if (secrets.empty()) continue;
    SCOPED_TRACE(type.name());
    ASSERT_TRUE(type.can_construct());
    ASSERT_TRUE(type.can_copy());
    ++types_checked;

    {  // A read over the record.
      test::HeapProbe heap;
      Storage old(type), source(type);
      internal::SerializerAccess::Construct(type, old.get());
      internal::SerializerAccess::Construct(type, source.get());
      const std::vector<Planted> gone = Plant(secrets, old.get(), 1);
      Plant(secrets, source.get(), 2);
      {
        ZtBinaryArray stream;
        ASSERT_EQ(SerializeByName(source.get(), &stream, type.name()), Status(kStatusOk));
        stream.SetCursor(0);
        ASSERT_EQ(DeserializeByName(old.get(), &stream, type.name()), Status(kStatusOk));
      }
      EXPECT_FALSE(LeftBehind(heap, gone, {&old})) << "read";
      internal::SerializerAccess::Destroy(type, old.get());
      internal::SerializerAccess::Destroy(type, source.get());
    }
    {  // A reset by name.
      test::HeapProbe heap;
      Storage old(type);
      internal::SerializerAccess::Construct(type, old.get());
      const std::vector<Planted> gone = Plant(secrets, old.get(), 3);
      ASSERT_EQ(DeserializeByName(old.get(), nullptr, type.name()), Status(kStatusOk));
      EXPECT_FALSE(LeftBehind(heap, gone, {&old})) << "reset";
      internal::SerializerAccess::Destroy(type, old.get());
    }
    {  // An assignment over the record, a copy, and the release of all three.
      test::HeapProbe heap;
      Storage source(type), target(type), copy(type);
      internal::SerializerAccess::Construct(type, source.get());
      internal::SerializerAccess::Construct(type, target.get());
      const std::vector<Planted> kept = Plant(secrets, source.get(), 4);
      const std::vector<Planted> replaced = Plant(secrets, target.get(), 5);
      internal::SerializerAccess::CopyAssign(type, target.get(), source.get());
      EXPECT_FALSE(LeftBehind(heap, replaced, {&source, &target})) << "assignment";
      internal::SerializerAccess::CopyConstruct(type, copy.get(), source.get());
      internal::SerializerAccess::Destroy(type, source.get());
      internal::SerializerAccess::Destroy(type, target.get());
      internal::SerializerAccess::Destroy(type, copy.get());
      EXPECT_FALSE(LeftBehind(heap, kept, {&source, &target, &copy})) << "release";
    }
  }
  EXPECT_GT(types_checked, 0u);
}

// A request that carries secrets and a reply that carries one, through the simulated driver,
// on success and on each way of failing: afterwards no piece of either is in the channel's
// buffers or anywhere in the heap.
TEST(Secrets, TheChannelKeepsNoCopyOfARequestOrAReply) {
  constexpr char16_t kOld[] = u"Old-Secret-Passphrase-0123456789";
  constexpr char16_t kNew[] = u"New-Secret-Passphrase-9876543210";
  constexpr char16_t kGenerated[] = u"Generated-Password-ABCDEFGHIJKL";
  const auto piece = [](const char16_t* text) {
    const auto* p = reinterpret_cast<const uint8_t*>(text + 4);
    return Bytes(p, p + 16);
  };
  const auto in_buffer = [](const ZtBinaryArray& buffer, const Bytes& needle) {
    const uint8_t* p = buffer.data();
    if (p == nullptr) return false;
    return std::search(p, p + buffer.capacity(), needle.begin(), needle.end()) !=
           p + buffer.capacity();
  };
  enum Fault { kNone, kFailedStatus, kFailedCall, kGarbledReply };
  for (const Fault fault : {kNone, kFailedStatus, kFailedCall, kGarbledReply}) {
    SCOPED_TRACE(fault);
    SimulatedDriver driver;
    test::HeapProbe heap;
    {
      TZtMainDriver channel;
      CTL_GENERATED_PWD answer;
      ASSERT_EQ(answer.password.Assign(kGenerated), Status(kStatusOk));
      ASSERT_EQ((driver.SetForeignAnswer<CTL_GENERATE_PWD, CTL_GENERATED_PWD>(answer)),
                Status(kStatusOk));
      answer.password.Clear();
      ASSERT_EQ((driver.SetForeignAnswer<CTL_CHECK_PASSWORD, CTL_OUT_CHECK_PASSWORD>(
                    CTL_OUT_CHECK_PASSWORD{8})),
                Status(kStatusOk));
      if (fault == kFailedStatus) {
        driver.FailRequest<CTL_CHECK_PASSWORD>(0xC0000022);
        driver.FailRequest<CTL_GENERATE_PWD>(0xC0000022);
      }
      if (fault == kFailedCall) driver.FailCall(1);  // the request carrying both passwords
      if (fault == kGarbledReply) driver.GarbleReplies(true);
      {
        CTL_CHECK_PASSWORD check;
        ASSERT_EQ(check.newPassword.Assign(kNew), Status(kStatusOk));
        ASSERT_EQ(check.oldPassword.Assign(kOld), Status(kStatusOk));
        CTL_OUT_CHECK_PASSWORD result;
        channel.Request<CTL_CHECK_PASSWORD, CTL_OUT_CHECK_PASSWORD>(check, &result).Ignore();
        CTL_GENERATE_PWD generate;
        CTL_GENERATED_PWD generated;
        channel.Request<CTL_GENERATE_PWD, CTL_GENERATED_PWD>(generate, &generated).Ignore();
      }
      for (const char16_t* secret : {kOld, kNew, kGenerated}) {
        const Bytes needle = piece(secret);
        EXPECT_FALSE(in_buffer(channel.RequestBuffer(), needle));
        EXPECT_FALSE(in_buffer(channel.ResponseBuffer(), needle));
        EXPECT_FALSE(heap.AnyBlockHolds(needle.data(), needle.size()));
      }
    }
  }
}

}  // namespace
}  // namespace zt
