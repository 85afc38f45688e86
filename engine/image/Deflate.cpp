/*
 * Runs zlib over raw deflate data held in memory. Compress finishes in one call because its buffer
 * is sized for the worst case, while Decompress cannot know the output size and appends pieces of
 * up to 16384 bytes until the stream ends. Both clear the output first, and a failed Decompress
 * leaves it empty.
 */
#include "engine/image/Deflate.h"

#include <zlib.h>

namespace ke {

bool Deflate::Compress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, int level) {
  out.clear();
  z_stream zs{};
  if (deflateInit2(&zs, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // deflateBound gives an upper limit for this input, so the single Z_FINISH call has room to
  // reach Z_STREAM_END.
  out.resize(deflateBound(&zs, uLong(size)) + 16);
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = uInt(size);
  zs.next_out = out.data();
  zs.avail_out = uInt(out.size());
  const int rc = deflate(&zs, Z_FINISH);
  out.resize(zs.total_out);
  deflateEnd(&zs);
  return rc == Z_STREAM_END;
}

std::vector<uint8_t> Deflate::Compress(const std::vector<uint8_t>& data, int level) {
  std::vector<uint8_t> out;
  Compress(data.data(), data.size(), out, level);
  return out;
}

bool Deflate::Decompress(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& err,
                         size_t maxOutput) {
  out.clear();
  z_stream zs{};
  if (inflateInit2(&zs, -15) != Z_OK) {
    err = "inflate init failed";
    return false;
  }
  zs.next_in = const_cast<Bytef*>(data);
  zs.avail_in = uInt(size);
  uint8_t chunk[16384];
  int rc = Z_OK;
  while (rc != Z_STREAM_END) {
    zs.next_out = chunk;
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      // Z_BUF_ERROR means no progress was possible; the output chunk is fresh on each pass, so the
      // input must have run out.
      err = rc == Z_BUF_ERROR ? "stream is truncated" : (zs.msg ? zs.msg : "corrupt stream");
      inflateEnd(&zs);
      out.clear();
      return false;
    }
    out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
    // Tested after each piece, so the output passes the limit by at most one chunk before it is
    // dropped.
    if (out.size() > maxOutput) {
      err = "output larger than " + std::to_string(maxOutput) + " bytes";
      inflateEnd(&zs);
      out.clear();
      return false;
    }
  }
  inflateEnd(&zs);
  return true;
}

bool Deflate::Decompress(const std::vector<uint8_t>& data, std::vector<uint8_t>& out, std::string& err) {
  return Decompress(data.data(), data.size(), out, err);
}

}  // namespace ke
