#include "archive/JpegDecoder.h"

#include <bit>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <stdexcept>
#include <string>

namespace kv {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return.
// It jumps back into Decode, which then throws; no C++ object with a destructor
// lives between the setjmp and the jump.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf return_point;
  char message[JMSG_LENGTH_MAX];
};

void ExitWithError(j_common_ptr info) {
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->return_point, 1);
}

// Warnings about damaged data are not errors: libjpeg carries on with what it has.
void IgnoreMessage(j_common_ptr) {}

// Called by libjpeg as it reads the picture's scans: past the limit, give up.
void LimitScans(j_common_ptr info) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
  if (decompress->input_scan_number <= kMaxJpegScans) return;
  auto* errors = reinterpret_cast<ErrorManager*>(info->err);
  std::snprintf(errors->message, sizeof errors->message, "the picture has more than %d scans", kMaxJpegScans);
  std::longjmp(errors->return_point, 1);
}

// Pixels as 32-bit 0xAARRGGBB values in memory order of this machine.
constexpr J_COLOR_SPACE kNativeArgb =
    std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Decodes into picture, which the caller has left empty. Gives false with
// errors.message set when libjpeg gave up.
bool Decode(std::span<const std::uint8_t> data, PictureNeed need, ErrorManager& errors, Picture& picture) {
  jpeg_decompress_struct info;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = ExitWithError;
  errors.base.output_message = IgnoreMessage;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = LimitScans;
  if (setjmp(errors.return_point)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  info.progress = &progress;
  jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&info, TRUE);
  if (info.jpeg_color_space != JCS_GRAYSCALE && info.jpeg_color_space != JCS_YCbCr &&
      info.jpeg_color_space != JCS_RGB) {
    std::snprintf(errors.message, sizeof errors.message, "only grey and colour JPEG pictures are supported");
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (info.image_width > kMaxPictureSide || info.image_height > kMaxPictureSide ||
      std::int64_t{info.image_width} * info.image_height > kMaxPicturePixels) {
    std::snprintf(errors.message, sizeof errors.message, "the image is too large (%u x %u)",
                  info.image_width, info.image_height);
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = kNativeArgb;
  info.scale_num = 1;
  info.scale_denom = static_cast<unsigned>(
      ReductionFor(static_cast<int>(info.image_width), static_cast<int>(info.image_height), need));
  jpeg_calc_output_dimensions(&info);
  picture.stored_width = static_cast<int>(info.image_width);
  picture.stored_height = static_cast<int>(info.image_height);
  picture.width = static_cast<int>(info.output_width);
  picture.height = static_cast<int>(info.output_height);
  try {
    picture.pixels.resize(std::size_t{info.output_width} * info.output_height);
  } catch (...) {
    jpeg_destroy_decompress(&info);
    throw;
  }
  jpeg_start_decompress(&info);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = reinterpret_cast<JSAMPROW>(picture.pixels.data() +
                                              std::size_t{info.output_scanline} * info.output_width);
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

Picture DecodeJpeg(std::span<const std::uint8_t> data, PictureNeed need) {
  ErrorManager errors{};
  Picture picture;
  if (!Decode(data, need, errors, picture))
    throw std::runtime_error(std::string("Cannot read the JPEG picture: ") + errors.message + ".");
  return picture;
}

}  // namespace kv
