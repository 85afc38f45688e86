// libpng reports errors through longjmp; each call sets its own jump point
// and nothing with a destructor lives across it, so a bad file unwinds cleanly.
#include "engine/image/Png.h"

#include <png.h>

#include <cstring>
#include <fstream>

namespace ke {
namespace {

// Read position in the caller's bytes, used by ReadBytes. It borrows the data, which must stay
// valid during the whole decode.
struct ReadState {
  const uint8_t* data;
  size_t size;
  size_t pos;
};

// A plain array, so a jump out of OnError skips no destructor. An empty message makes the caller
// use its fallback text.
struct ErrorState {
  char message[256];
};

// libpng requires that an error handler does not return. This one stores the text, then jumps to
// the setjmp point in Decode or Encode, which frees everything and returns false.
void OnError(png_structp png, png_const_charp msg) {
  auto* e = static_cast<ErrorState*>(png_get_error_ptr(png));
  if (e) std::snprintf(e->message, sizeof e->message, "%s", msg ? msg : "unknown error");
  png_longjmp(png, 1);
}
// Warnings are dropped and the work goes on; only errors end it.
void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* s = static_cast<ReadState*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below runs only when n bytes are left.
  if (s->pos + n > s->size) png_error(png, "file is truncated");
  std::memcpy(out, s->data + s->pos, n);
  s->pos += n;
}

void WriteBytes(png_structp png, png_bytep in, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  // The io pointer is Encode's output vector; libpng delivers the file in pieces, appended in
  // order.
  out->insert(out->end(), in, in + n);
}
// Has nothing to flush, but must exist: given a null function, libpng uses its default, which
// treats the io pointer as a FILE.
void FlushNothing(png_structp) {}

// Selects the transforms and the output vector in Decode: 4 bytes per pixel for Rgba8, 2 for
// Gray16.
enum class Want { Rgba8, Gray16 };

// Decodes into out8 (RGBA8) or out16 (native-endian grey); false with `err`.
bool Decode(const uint8_t* data, size_t size, Want want, int& width, int& height, std::vector<uint8_t>& out8,
            std::vector<uint16_t>& out16, std::string& err) {
  if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    err = "not a PNG file";
    return false;
  }
  // The header chunk always comes first: refuse an oversized picture before
  // libpng reads any further.
  if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
    auto be32 = [&](size_t at) {
      return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
    };
    // 8 signature bytes, a 4-byte length and a 4-byte type put the width at offset 16 and the
    // height at 20, both big-endian. The 64-bit product cannot overflow; 8192 x 8192 is exactly
    // the limit of 67108864 and passes.
    if (uint64_t(be32(16)) * be32(20) > Png::kMaxPixels) {
      err = "picture has more pixels than the decode budget";
      return false;
    }
  }
  ErrorState es{};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &es, OnError, OnWarning);
  if (!png) {
    err = "out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    err = "out of memory";
    return false;
  }
  ReadState rs{data, size, 0};
  // Raw buffers only between setjmp and the end: vectors are sized before.
  png_bytep* volatile rows = nullptr;
  // Both pointers change after setjmp, and without volatile their values would be indeterminate
  // after the jump back.
  uint8_t* volatile pixels = nullptr;
  // Gives 0 at first and 1 when OnError jumps back, so this block cleans up after every libpng
  // error below. Errors that come before the buffers exist land here too, where delete[] on null
  // does nothing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    delete[] rows;
    delete[] pixels;
    err = es.message[0] ? es.message : "decode error";
    return false;
  }
  png_set_read_fn(png, &rs, ReadBytes);
  // Text and profile chunks are inflated in memory: keep them small.
  png_set_chunk_malloc_max(png, size_t(8) << 20);
  png_read_info(png, info);
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  const int colorType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  // png_error leaves through the cleanup block above. A 16384 x 16384 picture passes this test but
  // fails the next one, with 268435456 pixels.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) png_error(png, "picture size out of range");
  if (uint64_t(w) * h > Png::kMaxPixels) png_error(png, "picture has more pixels than the decode budget");

  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (want == Want::Rgba8) {
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    // Turns a transparent colour or palette transparency into a real alpha channel, so the filler
    // below does not make those pixels opaque.
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte only to pixels that have no alpha yet.
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  } else {
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (colorType & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    // Action 1 converts without a warning or error when the channels differ, and negative weights
    // select libpng's default ones.
    if (colorType & PNG_COLOR_MASK_COLOR || colorType == PNG_COLOR_TYPE_PALETTE) png_set_rgb_to_gray(png, 1, -1, -1);
    // Repeats the byte in both halves, so 0x80 becomes 0x8080 and 0xFF becomes 0xFFFF.
    if (depth < 16) png_set_expand_16(png);
    png_set_swap(png);  // native little-endian samples
  }
  png_set_interlace_handling(png);
  // Must follow the transforms: only after this call does the row size describe the converted
  // pixels instead of the file's own layout.
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const size_t expected = want == Want::Rgba8 ? size_t(w) * 4 : size_t(w) * 2;
  // The row pointers and the final copies rely on exactly 4 or 2 bytes per pixel, so any other
  // layout stops before memory is taken.
  if (rowBytes != expected) png_error(png, "unsupported pixel layout");
  pixels = new uint8_t[rowBytes * h];
  rows = new png_bytep[h];
  for (png_uint_32 y = 0; y < h; ++y) rows[y] = pixels + y * rowBytes;
  png_read_image(png, rows);
  // Reads the chunks after the pixels, so a file cut off there still counts as truncated.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  // The caller's size and pixel vectors are first touched here, after the last libpng step that
  // can fail, so an error leaves them as they were.
  width = int(w);
  height = int(h);
  if (want == Want::Rgba8) {
    out8.assign(pixels, pixels + rowBytes * h);
  } else {
    out16.resize(size_t(w) * h);
    std::memcpy(out16.data(), pixels, rowBytes * h);
  }
  delete[] rows;
  delete[] pixels;
  return true;
}

// The source must hold height rows without padding, each width * 4 bytes, or width * 2 for gray16;
// only null and non-positive sizes are checked.
bool Encode(const uint8_t* src, int width, int height, bool gray16, std::vector<uint8_t>& out, std::string& err) {
  if (!src || width <= 0 || height <= 0) {
    err = "empty picture";
    return false;
  }
  ErrorState es{};
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &es, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // png may be null here, which libpng accepts.
    png_destroy_write_struct(&png, nullptr);
    err = "out of memory";
    return false;
  }
  out.clear();
  // Allocated before the jump point, so the cleanup block has a valid array to delete.
  png_bytep* volatile rows = new png_bytep[height];
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    delete[] rows;
    err = es.message[0] ? es.message : "encode error";
    return false;
  }
  png_set_write_fn(png, &out, WriteBytes, FlushNothing);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), gray16 ? 16 : 8,
               gray16 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // PNG stores the high byte first, so a sample held as 01 00 in memory is written as 00 01. Write
  // transforms are set after png_write_info.
  if (gray16) png_set_swap(png);
  const size_t rowBytes = size_t(width) * (gray16 ? 2 : 4);
  // libpng's row type is not const, but writing only reads the source.
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(src + size_t(y) * rowBytes);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  delete[] rows;
  return true;
}

}  // namespace

bool Png::DecodeRGBA8(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint8_t>& rgba,
                      std::string& err) {
  std::vector<uint16_t> unused;
  return Decode(data, size, Want::Rgba8, width, height, rgba, unused, err);
}

bool Png::DecodeGray16(const uint8_t* data, size_t size, int& width, int& height, std::vector<uint16_t>& grey,
                       std::string& err) {
  std::vector<uint8_t> unused;
  return Decode(data, size, Want::Gray16, width, height, unused, grey, err);
}

bool Png::EncodeRGBA8(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out, std::string& err) {
  return Encode(rgba, width, height, false, out, err);
}

bool Png::EncodeGray16(const uint16_t* grey, int width, int height, std::vector<uint8_t>& out, std::string& err) {
  return Encode(reinterpret_cast<const uint8_t*>(grey), width, height, true, out, err);
}

bool Png::ReadFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& err) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    err = "cannot open " + path;
    return false;
  }
  f.seekg(0, std::ios::end);
  const std::streamoff size = f.tellg();
  // Tested before the resize, so a huge file costs no memory; exactly 67108864 bytes still passes.
  if (size < 0 || size > kMaxFileBytes) {
    err = path + ": larger than " + std::to_string(kMaxFileBytes) + " bytes";
    return false;
  }
  f.seekg(0);
  bytes.resize(size_t(size));
  // A short read also fails, for example when the file shrank after it was measured; bytes then
  // already has its new size, so use it only on true.
  if (!f.read(reinterpret_cast<char*>(bytes.data()), size)) {
    err = "cannot read " + path;
    return false;
  }
  return true;
}

}  // namespace ke
