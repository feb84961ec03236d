// Every registered type's record written and read, in one run: the default record of each
// type and a filled one (texts of 20 characters, containers of 10 elements), against
// protobuf at its own boundary on a schema made from the registry at start (one message per
// registered type, mirroring its nesting and carrying the same values), and against a floor
// (a copy of our bytes and their checksum). Prints geometric means, totals, percentiles,
// the ten worst types and the targets. Our writes and reads go by name twice: by the
// registered name's pointer (type.name(), which the registry answers from the type it found
// last) and by the caller's own copy of the name (another pointer, as a program that keeps
// type names in strings of its own passes them); the rows "by a copied name" show the latter
// (geometric means over types, and one record of each type). Each type is timed in a loop of
// its own, where the registry's last found type is that type; the last blocks time one record
// of each type in turn instead, each call another type than the one before, so that nothing
// the registry found last answers a lookup.
//
//   taskset -c 7 build/pb/bench/zt_catalog_ratios [rounds] [--dynamic]
//
// The build writes the schema (zt_catalog_schema --schema FILE), compiles it with protoc and
// links protobuf's own classes for it into the benchmark, which checks at start that they
// are the registry's. With --dynamic it times protobuf's reflection-driven messages of the
// same schema built at run time instead (far slower than the compiled classes).
//
// The mirror, member by member: fixed-width scalars as fixed32/fixed64, other raw blocks as
// bytes, UTF-16 texts as bytes (their code units), bool as bool, nested records and base
// parts as messages, fixed arrays of records and containers of records as repeated
// messages, containers of scalars as packed repeated fixed32/fixed64, containers of texts
// as repeated bytes, and any other member (a value with an encoding of its own) as bytes
// holding our value bytes. Every field is set (proto2), zeros included, as our records
// carry every member.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ratio_timing.h"
#include "support/any_record.h"
#include "support/catalogue_fill.h"
#include "zt/zt.h"

#if ZT_BENCH_PROTOBUF
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/message.h>
#endif

namespace zt::bench {

using internal::Load32LE;
using internal::Load64LE;
using internal::TextLength;

namespace {

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "zt_catalog_ratios: %s\n", what.c_str());
  std::exit(1);
}

// ---- The shape and the filled records of every type (shared with the tests) ----

using test::AnyRecord;
using test::Catalogue;
using test::CatalogueOf;
using test::Field;
using test::Filler;
using test::Kind;
using test::Shape;

using Bytes = std::string;

Bytes Write(const ZtStructRegBase& type, const void* record) {
  ZtBinaryArray out;
  if (type.registry().SerializeByName(record, &out, type.name()).failed()) {
    Fail(std::string("write of ") + type.name());
  }
  return Bytes(reinterpret_cast<const char*>(out.data()), out.size());
}

// ---- Timing ----

// Each operation of one record is timed with that record's others in interleaved rounds
// (ratio_timing.h), in batches of about 8 us rather than a millisecond: there are thousands
// of them. Two calls warm one up, and the sizing of its batches warms it further.
constexpr Batching kBatching{.warm_up = 2, .batch_ns = 8000};

struct Result {
  const ZtStructRegBase* type;
  uint32_t bytes = 0;
  uint32_t pb_bytes = 0;
  double write = 0, read = 0, floor = 0, pb_write = 0, pb_read = 0;
  // The same write and read by a copy of the name.
  double write_copy = 0, read_copy = 0;
  // Protobuf carrying the checksum ours carries: its bytes checksummed after the write and
  // before the read.
  double pb_write_crc = 0, pb_read_crc = 0;
};

double Percentile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(q * (v.size() - 1) + 0.5))];
}

double GeoMean(const std::vector<double>& v) {
  if (v.empty()) return 0;
  double sum = 0;
  for (double x : v) sum += std::log(x);
  return std::exp(sum / v.size());
}

#if ZT_BENCH_PROTOBUF
namespace pb = google::protobuf;

// The schema: one message per registered type, in one file made at run time.
class Mirror {
 public:
  // The schema as a file description: one message per registered type, in registration
  // order.
  static pb::FileDescriptorProto Schema(const Catalogue& c) {
    pb::FileDescriptorProto file;
    file.set_name("zt_catalogue.proto");
    file.set_package("zt_catalogue");
    file.set_syntax("proto2");
    for (const Shape& s : c.shapes) {
      pb::DescriptorProto* message = file.add_message_type();
      message->set_name(MessageName(s));
      for (const Field& f : s.fields) {
        pb::FieldDescriptorProto* field = message->add_field();
        field->set_name(std::string("f").append(std::to_string(f.number)));
        field->set_number(f.number);
        field->set_label(pb::FieldDescriptorProto::LABEL_OPTIONAL);
        switch (f.kind) {
          case Kind::kFixed32:
            field->set_type(pb::FieldDescriptorProto::TYPE_FIXED32);
            break;
          case Kind::kFixed64:
            field->set_type(pb::FieldDescriptorProto::TYPE_FIXED64);
            break;
          case Kind::kBool:
            field->set_type(pb::FieldDescriptorProto::TYPE_BOOL);
            break;
          case Kind::kRecord:
            field->set_type(pb::FieldDescriptorProto::TYPE_MESSAGE);
            field->set_type_name(".zt_catalogue." + MessageName(c.Of(f.type)));
            break;
          case Kind::kRecordArray:
          case Kind::kRecords:
            field->set_label(pb::FieldDescriptorProto::LABEL_REPEATED);
            field->set_type(pb::FieldDescriptorProto::TYPE_MESSAGE);
            field->set_type_name(".zt_catalogue." + MessageName(c.Of(f.type)));
            break;
          case Kind::kScalars:
            field->set_label(pb::FieldDescriptorProto::LABEL_REPEATED);
            field->set_type(f.element_size == 8 ? pb::FieldDescriptorProto::TYPE_FIXED64
                                                : pb::FieldDescriptorProto::TYPE_FIXED32);
            field->mutable_options()->set_packed(true);
            break;
          case Kind::kTexts:
            field->set_label(pb::FieldDescriptorProto::LABEL_REPEATED);
            field->set_type(pb::FieldDescriptorProto::TYPE_BYTES);
            break;
          case Kind::kBytes:
          case Kind::kText:
          case Kind::kOpaque:
            field->set_type(pb::FieldDescriptorProto::TYPE_BYTES);
            break;
        }
      }
    }
    return file;
  }

  // Messages of the schema compiled into this program (the protobuf build's own classes)
  // or, with `dynamic`, of the schema built here (protobuf's reflection-driven messages).
  Mirror(const Catalogue& c, bool dynamic) : c_(c) {
    const pb::FileDescriptorProto made = Schema(c_);
    const pb::FileDescriptor* file = nullptr;
    if (dynamic) {
      file = pool_.BuildFile(made);
      if (file == nullptr) Fail("schema refused by protobuf");
      factory_ = &dynamic_factory_;
    } else {
      file = pb::DescriptorPool::generated_pool()->FindFileByName(made.name());
      if (file == nullptr) Fail("no compiled schema in this program");
      pb::FileDescriptorProto compiled;
      file->CopyTo(&compiled);
      bool same = compiled.message_type_size() == made.message_type_size();
      for (int i = 0; same && i < made.message_type_size(); ++i) {
        pb::DescriptorProto m = compiled.message_type(i);
        for (pb::FieldDescriptorProto& f : *m.mutable_field()) f.clear_json_name();
        same = m.SerializeAsString() == made.message_type(i).SerializeAsString();
      }
      if (!same) Fail("the compiled schema is not the registry's: rebuild");
      factory_ = pb::MessageFactory::generated_factory();
    }
    for (const Shape& s : c_.shapes) {
      const pb::Descriptor* message = file->FindMessageTypeByName(MessageName(s));
      messages_.push_back(message);
      fields_.emplace_back();
      for (const Field& f : s.fields)
        fields_.back().push_back(message->FindFieldByNumber(f.number));
    }
  }

  std::unique_ptr<pb::Message> New(const Shape& s) {
    return std::unique_ptr<pb::Message>(factory_->GetPrototype(messages_[s.index])->New());
  }

  // Sets `message` from the entries of a struct record; false where they do not take the
  // expected shape.
  bool Fill(const Shape& s, const uint8_t* p, const uint8_t* end, pb::Message* message) const {
    const pb::Reflection* r = message->GetReflection();
    while (p < end) {
      if (end - p < 8) return false;
      const uint32_t length = Load32LE(p);
      if (length < 8 || length > static_cast<uint32_t>(end - p)) return false;
      const auto found = s.by_key.find(Load32LE(p + 4));
      if (found == s.by_key.end()) return false;
      const Field& f = s.fields[found->second];
      const uint8_t* const v = p + 8;
      const uint32_t n = length - 8;
      const pb::FieldDescriptor* fd = fields_[s.index][f.number - 1];
      switch (f.kind) {
        case Kind::kFixed32: {
          uint8_t word[4] = {};
          std::memcpy(word, v, std::min<uint32_t>(n, 4));
          r->SetUInt32(message, fd, Load32LE(word));
          break;
        }
        case Kind::kFixed64:
          if (n != 8) return false;
          r->SetUInt64(message, fd, Load64LE(v));
          break;
        case Kind::kBool:
          r->SetBool(message, fd, n != 0 && v[0] != 0);
          break;
        case Kind::kText:
          if (n < 2) return false;
          r->SetString(message, fd, std::string(reinterpret_cast<const char*>(v), n - 2));
          break;
        case Kind::kBytes:
        case Kind::kOpaque:
          r->SetString(message, fd, std::string(reinterpret_cast<const char*>(v), n));
          break;
        case Kind::kRecord:
          if (!Fill(c_.Of(f.type), v, p + length, r->MutableMessage(message, fd))) return false;
          break;
        case Kind::kRecordArray:
          for (const uint8_t* q = v; q < p + length;) {
            const uint32_t l = Load32LE(q);
            if (l < 8 || l > p + length - q) return false;
            if (!Fill(c_.Of(f.type), q + 8, q + l, r->AddMessage(message, fd))) return false;
            q += l;
          }
          break;
        case Kind::kRecords:
        case Kind::kScalars:
        case Kind::kTexts:
          if (!FillContainer(f, fd, v, p + length, message)) return false;
          break;
      }
      p += length;
    }
    return true;
  }

 private:
  static std::string MessageName(const Shape& s) {
    return std::string("T").append(std::to_string(s.index));
  }

  bool FillContainer(const Field& f, const pb::FieldDescriptor* fd, const uint8_t* v,
                     const uint8_t* end, pb::Message* message) const {
    const pb::Reflection* r = message->GetReflection();
    if (static_cast<uint32_t>(end - v) < 4 * f.header_words) return false;
    const uint32_t count = Load32LE(v + 4 * f.count_word);
    const uint32_t flag = Load32LE(v + 4 * f.flag_word);
    const uint8_t* q = v + 4 * f.header_words;
    for (uint32_t k = 0; k < count; ++k) {
      if (f.bucketed) q += 4;
      if (q > end) return false;
      if (f.kind == Kind::kRecords) {
        if (flag == 0 || end - q < 8 || Load32LE(q) < 8 || Load32LE(q) > end - q) return false;
        if (!Fill(c_.Of(f.type), q + 8, q + Load32LE(q), r->AddMessage(message, fd))) {
          return false;
        }
        q += Load32LE(q);
      } else if (f.kind == Kind::kScalars) {
        if (flag != 0 || end - q < f.element_size) return false;
        uint8_t word[8] = {};
        std::memcpy(word, q, f.element_size);
        if (f.element_size == 8) {
          r->AddUInt64(message, fd, Load64LE(word));
        } else {
          r->AddUInt32(message, fd, Load32LE(word));
        }
        q += f.element_size;
      } else {
        const uint32_t text = TextLength(q, static_cast<uint32_t>(end - q));
        if (flag != 0 || text + 2 > end - q) return false;
        r->AddString(message, fd, std::string(reinterpret_cast<const char*>(q), text));
        q += text + 2;
      }
    }
    return q == end;
  }

  const Catalogue& c_;
  // Each shape's message and its fields by number (less one), in the catalogue's order.
  std::vector<const pb::Descriptor*> messages_;
  std::vector<std::vector<const pb::FieldDescriptor*>> fields_;
  pb::DescriptorPool pool_;
  pb::DynamicMessageFactory dynamic_factory_{&pool_};
  pb::MessageFactory* factory_ = nullptr;
};
#endif

struct Sample {
  const ZtStructRegBase* type;
  AnyRecord record;
  Bytes bytes;
};

class Runner {
 public:
  explicit Runner(int rounds) : rounds_(rounds) {}

  Result Run(const Sample& s
#if ZT_BENCH_PROTOBUF
             ,
             const pb::Message& message
#endif
  ) {
    const ZtStructRegBase& type = *s.type;
    const char* const name = type.name();
    const TypeRegistry& registry = type.registry();
    Result result{&type};
    result.bytes = static_cast<uint32_t>(s.bytes.size());
    ZtBinaryArray out;
    ZtBinaryArray in;
    Bytes input = s.bytes;
    in.Attach(input.data(), static_cast<uint32_t>(input.size()));
    AnyRecord back(type);
    std::vector<uint8_t> copy(s.bytes.size() + 64);
    Case w{"write", [&] {
             out.Reset(false);
             if (registry.SerializeByName(s.record.get(), &out, name).failed()) Fail("write");
             Keep(out.data());
           }};
    Case r{"read", [&] {
             in.SetCursor(0);
             if (registry.DeserializeByName(back.get(), &in, name).failed()) Fail("read");
             Keep(back.get());
           }};
    Case f{"floor", [&] {
             std::memcpy(copy.data(), input.data(), input.size());
             Keep(Crc32(copy.data(), static_cast<uint32_t>(input.size())));
           }};
    // The caller's own copy of the name, made once: its pointer is not the registered name's.
    const std::string copied_name = name;
    Case wn{"write by a copied name", [&] {
              out.Reset(false);
              if (registry.SerializeByName(s.record.get(), &out, copied_name.c_str()).failed()) {
                Fail("write by a copied name");
              }
              Keep(out.data());
            }};
    Case rn{"read by a copied name", [&] {
              in.SetCursor(0);
              if (registry.DeserializeByName(back.get(), &in, copied_name.c_str()).failed()) {
                Fail("read by a copied name");
              }
              Keep(back.get());
            }};
    std::vector<Case*> cases{&w, &r, &f, &wn, &rn};
#if ZT_BENCH_PROTOBUF
    std::string pb_out(message.ByteSizeLong() + 64, '\0');
    auto* const pb_target = reinterpret_cast<uint8_t*>(pb_out.data());
    const std::string pb_bytes = message.SerializeAsString();
    result.pb_bytes = static_cast<uint32_t>(pb_bytes.size());
    std::unique_ptr<pb::Message> reused(message.New());
    // Both writes measure the message once and write it at the sizes that measure cached, as
    // SerializeToArray does; the second one checksums its bytes as well.
    auto pb_write = [&] {
      const size_t n = message.ByteSizeLong();
      if (message.SerializeWithCachedSizesToArray(pb_target) != pb_target + n) {
        Fail("protobuf write");
      }
      return n;
    };
    Case pw{"protobuf write", [&] {
              pb_write();
              Keep(pb_out.data());
            }};
    Case pr{"protobuf read", [&] {
              if (!reused->ParseFromArray(pb_bytes.data(), static_cast<int>(pb_bytes.size()))) {
                Fail("protobuf read");
              }
              Keep(reused.get());
            }};
    Case pwc{"protobuf write with a checksum", [&] {
               const size_t n = pb_write();
               Keep(Crc32(pb_out.data(), static_cast<uint32_t>(n)));
             }};
    Case prc{"protobuf read with a checksum", [&] {
               Keep(Crc32(pb_bytes.data(), static_cast<uint32_t>(pb_bytes.size())));
               if (!reused->ParseFromArray(pb_bytes.data(), static_cast<int>(pb_bytes.size()))) {
                 Fail("protobuf read");
               }
               Keep(reused.get());
             }};
    cases.insert(cases.end(), {&pw, &pr, &pwc, &prc});
#endif
    Measure(cases, rounds_, kBatching);
    result.write = w.Median();
    result.read = r.Median();
    result.floor = f.Median();
    result.write_copy = wn.Median();
    result.read_copy = rn.Median();
#if ZT_BENCH_PROTOBUF
    result.pb_write = pw.Median();
    result.pb_read = pr.Median();
    result.pb_write_crc = pwc.Median();
    result.pb_read_crc = prc.Median();
#endif
    return result;
  }

 private:
  int rounds_;
};

[[maybe_unused]] const char* Mark(bool met) { return met ? "met" : "MISSED"; }

void Report(const char* title, std::vector<Result>& results, bool filled) {
  std::printf("\n== %s: %zu types ==\n", title, results.size());
  if (results.empty()) return;
  std::vector<double> wr, rr, wf, rf, wc, rc;
  // By a copied name: against the call by the registered name, the floor and protobuf.
  std::vector<double> wn, rn, wnf, rnf, wnr, rnr, wnc, rnc;
  double total_w = 0, total_r = 0, total_f = 0, total_wn = 0, total_rn = 0;
#if ZT_BENCH_PROTOBUF
  double total_pw = 0, total_pr = 0, total_pwc = 0, total_prc = 0;
#endif
  uint64_t total_bytes = 0, total_pb_bytes = 0;
  for (const Result& x : results) {
    wf.push_back(x.write / x.floor);
    rf.push_back(x.read / x.floor);
    total_w += x.write;
    total_r += x.read;
    total_f += x.floor;
    total_bytes += x.bytes;
    total_pb_bytes += x.pb_bytes;
    wn.push_back(x.write_copy / x.write);
    rn.push_back(x.read_copy / x.read);
    wnf.push_back(x.write_copy / x.floor);
    rnf.push_back(x.read_copy / x.floor);
    total_wn += x.write_copy;
    total_rn += x.read_copy;
#if ZT_BENCH_PROTOBUF
    total_pw += x.pb_write;
    total_pr += x.pb_read;
    total_pwc += x.pb_write_crc;
    total_prc += x.pb_read_crc;
    wr.push_back(x.write / x.pb_write);
    rr.push_back(x.read / x.pb_read);
    wc.push_back(x.write / x.pb_write_crc);
    rc.push_back(x.read / x.pb_read_crc);
    wnr.push_back(x.write_copy / x.pb_write);
    rnr.push_back(x.read_copy / x.pb_read);
    wnc.push_back(x.write_copy / x.pb_write_crc);
    rnc.push_back(x.read_copy / x.pb_read_crc);
#endif
  }
  std::printf("bytes: ours %llu, protobuf's %llu\n", static_cast<unsigned long long>(total_bytes),
              static_cast<unsigned long long>(total_pb_bytes));
  std::printf("%-46s %10s %10s\n", "", "write", "read");
#if ZT_BENCH_PROTOBUF
  const double gw = GeoMean(wr), gr = GeoMean(rr);
  std::printf("%-46s %10.2f %10.2f\n", "ours / protobuf, geometric mean over types", gw, gr);
  std::printf("%-46s %4.2f %4.2f %4.2f %4.2f %4.2f %4.2f\n",
              "ours / protobuf, p50 p90 p99 (write, read)", Percentile(wr, 0.5),
              Percentile(wr, 0.9), Percentile(wr, 0.99), Percentile(rr, 0.5), Percentile(rr, 0.9),
              Percentile(rr, 0.99));
  const double mw = *std::max_element(wr.begin(), wr.end());
  const double mr = *std::max_element(rr.begin(), rr.end());
  std::printf("%-46s %10.2f %10.2f\n", "ours / protobuf, the worst type", mw, mr);
  const double gwc = GeoMean(wc), grc = GeoMean(rc);
  const double mwc = *std::max_element(wc.begin(), wc.end());
  const double mrc = *std::max_element(rc.begin(), rc.end());
  std::printf("%-46s %10.2f %10.2f\n", "ours / protobuf with a checksum, geometric mean", gwc, grc);
  std::printf("%-46s %10.2f %10.2f\n", "ours / protobuf with a checksum, worst type", mwc, mrc);
  std::printf("%-46s %10.2f %10.2f\n", "by a copied name / protobuf, geometric mean", GeoMean(wnr),
              GeoMean(rnr));
  std::printf("%-46s %10.2f %10.2f\n", "by a copied name / protobuf with a checksum", GeoMean(wnc),
              GeoMean(rnc));
  const double tw = total_w / total_pw, tr = total_r / total_pr;
  std::printf("%-46s %10.2f %10.2f\n", "ours / protobuf, one record of each type", tw, tr);
  std::printf("%-46s %10.2f %10.2f\n", "ours / protobuf with a checksum, one of each",
              total_w / total_pwc, total_r / total_prc);
  // By the size of our bytes.
  struct Band {
    const char* name;
    uint32_t lo, hi;
  };
  const Band bands[] = {{"under 64 bytes", 0, 64},
                        {"64-255 bytes", 64, 256},
                        {"256 bytes-4 KB", 256, 4096},
                        {"4 KB and over", 4096, UINT32_MAX}};
  for (const Band& b : bands) {
    std::vector<double> bw, br;
    for (const Result& x : results) {
      if (x.bytes >= b.lo && x.bytes < b.hi) {
        bw.push_back(x.write / x.pb_write);
        br.push_back(x.read / x.pb_read);
      }
    }
    char label[64];
    std::snprintf(label, sizeof label, "ours / protobuf, %s (%zu)", b.name, bw.size());
    std::printf("%-46s %10.2f %10.2f\n", label, GeoMean(bw), GeoMean(br));
  }
  std::vector<double> lw, lr, lpw, lpr;
  for (const Result& x : results) {
    if (x.type->member_count() == 0 && x.type->base_count() == 0) {
      lw.push_back(x.write);
      lr.push_back(x.read);
      lpw.push_back(x.pb_write);
      lpr.push_back(x.pb_read);
    }
  }
  if (!lw.empty()) {
    char label[64];
    std::snprintf(label, sizeof label, "types without members (%zu), median ns", lw.size());
    std::printf("%-46s %4.0f vs %-3.0f %4.0f vs %-3.0f\n", label, Percentile(lw, 0.5),
                Percentile(lpw, 0.5), Percentile(lr, 0.5), Percentile(lpr, 0.5));
  }
  std::printf("%-46s %10.1f %10.1f\n", "one record of each type, ours, us", total_w / 1e3,
              total_r / 1e3);
  std::printf("%-46s %10.1f %10.1f\n", "one record of each type, by a copied name, us",
              total_wn / 1e3, total_rn / 1e3);
  std::printf("%-46s %10.1f %10.1f\n", "one record of each type, protobuf, us", total_pw / 1e3,
              total_pr / 1e3);
#endif
  std::printf("%-46s %10.1f\n", "one record of each type, floor, us", total_f / 1e3);
#if !ZT_BENCH_PROTOBUF
  std::printf("%-46s %10.1f %10.1f\n", "one record of each type, ours, us", total_w / 1e3,
              total_r / 1e3);
  std::printf("%-46s %10.1f %10.1f\n", "one record of each type, by a copied name, us",
              total_wn / 1e3, total_rn / 1e3);
#endif
  std::printf("%-46s %10.2f %10.2f\n", "ours / floor, geometric mean over types", GeoMean(wf),
              GeoMean(rf));
  std::printf("%-46s %4.2f %4.2f %4.2f %4.2f %4.2f %4.2f\n",
              "ours / floor, p50 p90 p99 (write, read)", Percentile(wf, 0.5), Percentile(wf, 0.9),
              Percentile(wf, 0.99), Percentile(rf, 0.5), Percentile(rf, 0.9), Percentile(rf, 0.99));
  std::printf("%-46s %10.2f %10.2f\n", "by a copied name / floor, geometric mean", GeoMean(wnf),
              GeoMean(rnf));
  std::printf("%-46s %10.2f %10.2f\n", "by a copied name / by its pointer, geo. mean", GeoMean(wn),
              GeoMean(rn));
#if ZT_BENCH_PROTOBUF
  auto worst = [&](const char* what, auto ratio, auto ours, auto theirs) {
    std::vector<const Result*> order;
    for (const Result& x : results) order.push_back(&x);
    std::sort(order.begin(), order.end(),
              [&](const Result* a, const Result* b) { return ratio(*a) > ratio(*b); });
    std::printf("ten worst on %s (ours/protobuf, ours ns, protobuf ns, our bytes):\n", what);
    for (size_t i = 0; i < std::min<size_t>(10, order.size()); ++i) {
      const Result& x = *order[i];
      std::printf("  %6.2f %9.0f %9.0f %7u  %s\n", ratio(x), ours(x), theirs(x), x.bytes,
                  x.type->name());
    }
  };
  worst(
      "write", [](const Result& x) { return x.write / x.pb_write; },
      [](const Result& x) { return x.write; }, [](const Result& x) { return x.pb_write; });
  worst(
      "read", [](const Result& x) { return x.read / x.pb_read; },
      [](const Result& x) { return x.read; }, [](const Result& x) { return x.pb_read; });
  std::printf("targets:\n");
  if (!filled) {
    std::printf("  %-44s %6.2f <= 1.50  %s\n", "write, geometric mean", gw, Mark(gw <= 1.5));
    std::printf("  %-44s %6.2f <= 0.75  %s\n", "read, geometric mean", gr, Mark(gr <= 0.75));
    std::printf("  %-44s %6.2f <= 4.00  %s\n", "write, every type", mw, Mark(mw <= 4.0));
    std::printf("  %-44s %6.2f <= 2.00  %s\n", "read, every type", mr, Mark(mr <= 2.0));
    std::printf("  %-44s %6.2f <= 2.00  %s\n", "write / protobuf with a checksum, geo. mean", gwc,
                Mark(gwc <= 2.0));
    std::printf("  %-44s %6.2f <= 1.20  %s\n", "read / protobuf with a checksum, geo. mean", grc,
                Mark(grc <= 1.2));
  } else {
    std::printf("  %-44s %6.2f <= 1.00  %s\n", "write, geometric mean", gw, Mark(gw <= 1.0));
    std::printf("  %-44s %6.2f <= 0.50  %s\n", "read, geometric mean", gr, Mark(gr <= 0.5));
    std::printf("  %-44s %6.2f <= 0.60  %s\n", "read, one record of each type", tr,
                Mark(tr <= 0.6));
    std::printf("  %-44s %6.2f <= 5.00  %s\n", "read, every type", mr, Mark(mr <= 5.0));
  }
#else
  (void)filled;
#endif
}

// ---- Every type in turn ----

// One record of each type written and read in turn, each call naming another type than the
// one before, as a program that passes records of many types goes: no type found last
// answers a lookup, whether by the registered name's pointer or by a copy of the name. The
// whole turn is one timed operation.
class InTurn {
 public:
  // Takes the record of `type` that `bytes` hold (and, with protobuf, its mirror message).
  void Add(const ZtStructRegBase& type, const Bytes& bytes
#if ZT_BENCH_PROTOBUF
           ,
           std::unique_ptr<pb::Message> message
#endif
  ) {
    auto entry = std::make_unique<Entry>(type, bytes);
#if ZT_BENCH_PROTOBUF
    entry->pb_bytes = message->SerializeAsString();
    entry->reused.reset(message->New());
    entry->message = std::move(message);
    pb_most_ = std::max(pb_most_, entry->pb_bytes.size());
#endif
    entries_.push_back(std::move(entry));
  }

  void Report(const char* title, int rounds) {
    if (entries_.empty()) return;
    ZtBinaryArray out;
    const auto write = [&](bool copied) {
      for (const auto& e : entries_) {
        out.Reset(false);
        const char* const name = copied ? e->copied_name.c_str() : e->type.name();
        if (e->type.registry().SerializeByName(e->record.get(), &out, name).failed()) {
          Fail("write in turn");
        }
        Keep(out.data());
      }
    };
    const auto read = [&](bool copied) {
      for (const auto& e : entries_) {
        e->in.SetCursor(0);
        const char* const name = copied ? e->copied_name.c_str() : e->type.name();
        if (e->type.registry().DeserializeByName(e->back.get(), &e->in, name).failed()) {
          Fail("read in turn");
        }
        Keep(e->back.get());
      }
    };
    Case w{"write in turn", [&] { write(false); }};
    Case r{"read in turn", [&] { read(false); }};
    Case wn{"write in turn by copied names", [&] { write(true); }};
    Case rn{"read in turn by copied names", [&] { read(true); }};
    std::vector<Case*> cases{&w, &r, &wn, &rn};
#if ZT_BENCH_PROTOBUF
    std::string pb_out(pb_most_ + 64, '\0');
    auto* const pb_target = reinterpret_cast<uint8_t*>(pb_out.data());
    Case pwc{"protobuf write with a checksum in turn", [&] {
               for (const auto& e : entries_) {
                 const size_t n = e->message->ByteSizeLong();
                 if (e->message->SerializeWithCachedSizesToArray(pb_target) != pb_target + n) {
                   Fail("protobuf write");
                 }
                 Keep(Crc32(pb_out.data(), static_cast<uint32_t>(n)));
               }
             }};
    Case prc{"protobuf read with a checksum in turn", [&] {
               for (const auto& e : entries_) {
                 const std::string& bytes = e->pb_bytes;
                 Keep(Crc32(bytes.data(), static_cast<uint32_t>(bytes.size())));
                 if (!e->reused->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
                   Fail("protobuf read");
                 }
                 Keep(e->reused.get());
               }
             }};
    cases.insert(cases.end(), {&pwc, &prc});
#endif
    Measure(cases, rounds, Batching{.warm_up = 3, .batch_ns = 2e6});
    std::printf("\n-- %s, every type in turn (%zu types), write / read --\n", title,
                entries_.size());
    std::printf("%-46s %10.1f %10.1f\n", "one of each in turn, by its pointer, us",
                w.Median() / 1e3, r.Median() / 1e3);
    std::printf("%-46s %10.1f %10.1f\n", "one of each in turn, by a copied name, us",
                wn.Median() / 1e3, rn.Median() / 1e3);
#if ZT_BENCH_PROTOBUF
    std::printf("%-46s %10.1f %10.1f\n", "one of each in turn, protobuf + checksum, us",
                pwc.Median() / 1e3, prc.Median() / 1e3);
    std::printf("%-46s %10.2f %10.2f\n", "in turn, by its pointer / protobuf + checksum",
                w.Median() / pwc.Median(), r.Median() / prc.Median());
    std::printf("%-46s %10.2f %10.2f\n", "in turn, by a copied name / protobuf + checksum",
                wn.Median() / pwc.Median(), rn.Median() / prc.Median());
#endif
  }

 private:
  struct Entry {
    Entry(const ZtStructRegBase& t, const Bytes& bytes)
        : type(t), record(t), back(t), copied_name(t.name()), input(bytes) {
      in.Attach(reinterpret_cast<uint8_t*>(input.data()), static_cast<uint32_t>(input.size()));
      if (t.registry().DeserializeByName(record.get(), &in, t.name()).failed()) {
        Fail(std::string("read of ") + t.name());
      }
    }
    const ZtStructRegBase& type;
    AnyRecord record;
    AnyRecord back;
    std::string copied_name;  // made once: its pointer is not the registered name's
    Bytes input;              // our bytes of the record, which the reads read
    ZtBinaryArray in;         // attached to them
#if ZT_BENCH_PROTOBUF
    std::unique_ptr<pb::Message> message;
    std::unique_ptr<pb::Message> reused;
    std::string pb_bytes;
#endif
  };

  std::vector<std::unique_ptr<Entry>> entries_;
#if ZT_BENCH_PROTOBUF
  size_t pb_most_ = 0;
#endif
};

int Main(int argc, char** argv) {
  int rounds = 7;
  bool dynamic = false;
  const char* schema_path = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--dynamic") == 0) {
      dynamic = true;
    } else if (std::strcmp(argv[i], "--schema") == 0 && i + 1 < argc) {
      schema_path = argv[++i];
    } else {
      rounds = std::max(1, std::atoi(argv[i]));
    }
  }
  const TypeRegistry& registry = Registry();
  Catalogue catalogue = CatalogueOf(registry);
#if ZT_BENCH_PROTOBUF
  if (schema_path != nullptr) {
    // The schema alone, as a .proto file for protoc (the build compiles it in).
    pb::DescriptorPool pool;
    const pb::FileDescriptor* file = pool.BuildFile(Mirror::Schema(catalogue));
    if (file == nullptr) Fail("schema refused by protobuf");
    std::FILE* out = std::fopen(schema_path, "w");
    if (out == nullptr) Fail("cannot write the schema");
    const std::string text = file->DebugString();
    std::fwrite(text.data(), 1, text.size(), out);
    std::fclose(out);
    return 0;
  }
#else
  if (schema_path != nullptr) Fail("built without protobuf");
#endif
  std::printf("catalogue: %zu types, %zu members (%zu mirrored as their value bytes)\n",
              catalogue.shapes.size(), catalogue.members, catalogue.opaque);
#if ZT_BENCH_PROTOBUF
  std::printf("protobuf: %s\n", dynamic ? "messages of the schema built at run time (reflection)"
                                        : "the schema's compiled message classes");
  Mirror mirror(catalogue, dynamic);
#else
  (void)dynamic;
#endif
  Filler filler(catalogue);
  Runner runner(rounds);
  std::vector<Result> defaults, filled;
  InTurn defaults_in_turn, filled_in_turn;
  size_t unfilled = 0, unmirrored = 0;
  for (const Shape& shape : catalogue.shapes) {
    const ZtStructRegBase& type = *shape.type;
    for (int pass = 0; pass < 2; ++pass) {
      Sample sample{&type, AnyRecord(type), {}};
      if (registry.DeserializeByName(sample.record.get(), nullptr, type.name()).failed()) {
        Fail(std::string("reset of ") + type.name());
      }
      sample.bytes = Write(type, sample.record.get());
      if (pass == 1) {
        // Our default bytes made full, read into the record, written again.
        std::optional<test::Bytes> whole = filler.Stream(shape);
        if (!whole) {
          ++unfilled;
          continue;
        }
        ZtBinaryArray in;
        in.Attach(whole->data(), static_cast<uint32_t>(whole->size()));
        if (registry.DeserializeByName(sample.record.get(), &in, type.name()).failed()) {
          ++unfilled;
          continue;
        }
        sample.bytes = Write(type, sample.record.get());
      }
#if ZT_BENCH_PROTOBUF
      std::unique_ptr<pb::Message> message = mirror.New(shape);
      const auto* p = reinterpret_cast<const uint8_t*>(sample.bytes.data());
      if (!mirror.Fill(shape, p + 16, p + sample.bytes.size(), message.get())) {
        ++unmirrored;
        std::printf("not mirrored (%s record): %s\n", pass == 0 ? "default" : "filled",
                    type.name());
        continue;
      }
      (pass == 0 ? defaults : filled).push_back(runner.Run(sample, *message));
      (pass == 0 ? defaults_in_turn : filled_in_turn).Add(type, sample.bytes, std::move(message));
#else
      (pass == 0 ? defaults : filled).push_back(runner.Run(sample));
      (pass == 0 ? defaults_in_turn : filled_in_turn).Add(type, sample.bytes);
#endif
    }
  }
  std::printf("not filled (their bytes took no filled form): %zu; not mirrored: %zu\n", unfilled,
              unmirrored);
  Report("default records", defaults, false);
  Report("filled records (texts of 20 characters, containers of 10)", filled, true);
  defaults_in_turn.Report("default records", rounds);
  filled_in_turn.Report("filled records", rounds);
  return 0;
}

}  // namespace
}  // namespace zt::bench

int main(int argc, char** argv) { return zt::bench::Main(argc, argv); }
