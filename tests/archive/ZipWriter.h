#pragma once

// A small ZIP writer for tests that need archives of an exact shape: members of
// any method and flags, altered CRCs, data descriptors, extra fields and
// comments of chosen lengths, and a chosen directory offset in the end record.

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace kv::test {

inline std::uint32_t Crc32Of(const std::string& data) {
  return static_cast<std::uint32_t>(
      crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// Raw DEFLATE (no zlib or gzip wrapper), as ZIP method 8 stores it.
inline std::string RawDeflate(const std::string& data, int level = Z_DEFAULT_COMPRESSION) {
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::runtime_error("deflateInit2");
  }
  std::string out(deflateBound(&z, static_cast<uLong>(data.size())), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int status = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ZipMember {
  std::string name{};  // written as given ('/' separators)
  std::string data{};  // the uncompressed bytes
  // Methods 0 and 8 are encoded here; for any other method give `payload`.
  std::uint16_t method = 0;
  std::optional<std::string> payload{};  // compressed bytes written as they are
  std::uint16_t flags = 0;             // bit 3 is added by `descriptor`
  // Bit 3: CRC and sizes are 0 in the local header and follow the data in a descriptor.
  bool descriptor = false;
  bool descriptor_signature = true;
  bool local_sizes_with_descriptor = false;  // keep the true sizes in the local header all the same
  std::optional<std::uint32_t> crc{};  // written everywhere instead of the data's CRC-32
  std::optional<std::uint32_t> central_size{};  // the directory's uncompressed size instead of the true one
  std::string local_extra{};
  std::string central_extra{};
  std::string comment{};
  std::uint8_t host_system = 0;  // 0 MS-DOS, 3 Unix
  std::uint32_t external_attributes = 0;
  std::uint32_t dos_date_time = 0x5A8C6B20;
};

struct ZipLayout {
  std::vector<std::uint32_t> local_header_offsets;
  std::uint32_t directory_offset = 0;
  std::uint32_t end_record_offset = 0;
};

class ZipWriter {
 public:
  ZipWriter& Add(ZipMember member) {
    members_.push_back(std::move(member));
    return *this;
  }
  ZipWriter& ArchiveComment(std::string comment) {
    archive_comment_ = std::move(comment);
    return *this;
  }
  // Written into the end record instead of the true directory offset.
  ZipWriter& DirectoryOffset(std::uint32_t offset) {
    directory_offset_ = offset;
    return *this;
  }
  std::vector<ZipMember>& members() { return members_; }

  // Bytes of the central directory (the end record excluded).
  std::size_t DirectorySize() const {
    std::size_t size = 0;
    for (const ZipMember& m : members_) size += 46 + m.name.size() + m.central_extra.size() + m.comment.size();
    return size;
  }

  std::string Build(ZipLayout* layout = nullptr) const {
    std::string out;
    ZipLayout where;
    std::vector<std::string> payloads;
    for (const ZipMember& m : members_) {
      where.local_header_offsets.push_back(static_cast<std::uint32_t>(out.size()));
      payloads.push_back(PayloadOf(m));
      const std::string& payload = payloads.back();
      const std::uint32_t crc = m.crc.value_or(Crc32Of(m.data));
      const bool in_descriptor = m.descriptor;
      const bool zero_sizes = in_descriptor && !m.local_sizes_with_descriptor;
      Put32(out, 0x04034B50);
      Put16(out, 20);
      Put16(out, FlagsOf(m));
      Put16(out, m.method);
      Put32(out, m.dos_date_time);
      Put32(out, in_descriptor ? 0 : crc);
      Put32(out, zero_sizes ? 0 : static_cast<std::uint32_t>(payload.size()));
      Put32(out, zero_sizes ? 0 : static_cast<std::uint32_t>(m.data.size()));
      Put16(out, static_cast<std::uint16_t>(m.name.size()));
      Put16(out, static_cast<std::uint16_t>(m.local_extra.size()));
      out += m.name + m.local_extra + payload;
      if (in_descriptor) {
        if (m.descriptor_signature) Put32(out, 0x08074B50);
        Put32(out, crc);
        Put32(out, static_cast<std::uint32_t>(payload.size()));
        Put32(out, static_cast<std::uint32_t>(m.data.size()));
      }
    }
    where.directory_offset = static_cast<std::uint32_t>(out.size());
    for (std::size_t i = 0; i < members_.size(); ++i) {
      const ZipMember& m = members_[i];
      Put32(out, 0x02014B50);
      Put16(out, static_cast<std::uint16_t>((m.host_system << 8) | 20));
      Put16(out, 20);
      Put16(out, FlagsOf(m));
      Put16(out, m.method);
      Put32(out, m.dos_date_time);
      Put32(out, m.crc.value_or(Crc32Of(m.data)));
      Put32(out, static_cast<std::uint32_t>(payloads[i].size()));
      Put32(out, m.central_size.value_or(static_cast<std::uint32_t>(m.data.size())));
      Put16(out, static_cast<std::uint16_t>(m.name.size()));
      Put16(out, static_cast<std::uint16_t>(m.central_extra.size()));
      Put16(out, static_cast<std::uint16_t>(m.comment.size()));
      Put16(out, 0);  // disk number
      Put16(out, 0);  // internal attributes
      Put32(out, m.external_attributes);
      Put32(out, where.local_header_offsets[i]);
      out += m.name + m.central_extra + m.comment;
    }
    where.end_record_offset = static_cast<std::uint32_t>(out.size());
    const auto count = static_cast<std::uint16_t>(members_.size());
    Put32(out, 0x06054B50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, count);
    Put16(out, count);
    Put32(out, where.end_record_offset - where.directory_offset);
    Put32(out, directory_offset_.value_or(where.directory_offset));
    Put16(out, static_cast<std::uint16_t>(archive_comment_.size()));
    out += archive_comment_;
    if (layout != nullptr) *layout = where;
    return out;
  }

  ZipLayout WriteTo(const std::string& path) const {
    ZipLayout layout;
    WriteBytes(path, Build(&layout));
    return layout;
  }

 private:
  static std::string PayloadOf(const ZipMember& m) {
    if (m.payload) return *m.payload;
    if (m.method == 0) return m.data;
    if (m.method == 8) return RawDeflate(m.data);
    throw std::invalid_argument("ZipWriter: method " + std::to_string(m.method) + " needs a payload");
  }
  static std::uint16_t FlagsOf(const ZipMember& m) {
    return static_cast<std::uint16_t>(m.flags | (m.descriptor ? 8 : 0));
  }
  static void Put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
  }
  static void Put32(std::string& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
  }

  std::vector<ZipMember> members_;
  std::string archive_comment_;
  std::optional<std::uint32_t> directory_offset_;
};

}  // namespace kv::test
