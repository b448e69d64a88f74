/*
 * Turns an SVG file into a straight-alpha RGBA picture in one pass: parse, settle the pixel size,
 * let librsvg draw through cairo into a memory surface, then convert the surface word by word.
 * Each step that can fail goes through one helper that throws ImageFileError with the file's name.
 * The C objects sit in unique_ptrs whose deleters call the matching release function, so a throw
 * at any step frees what was made before it.
 */
#include "engine/render/SvgFile.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <fmt/format.h>

#include <cmath>
#include <memory>
#include <string>
#include <system_error>

namespace eng {
namespace {

struct GObjectFree {
  void operator()(void* p) const { g_object_unref(p); }
};
struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& why) {
  throw ImageFileError(fmt::format("SVG file {} {}", file.string(), why));
}

}  // namespace

RgbaImage SvgFile::Read(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) Fail(file, "does not exist");
  GError* error = nullptr;
  // A null handle means failure. GLib hands over the error object, so its message is copied and
  // the object freed before the throw.
  std::unique_ptr<RsvgHandle, GObjectFree> handle(rsvg_handle_new_from_file(file.c_str(), &error));
  if (!handle) {
    const std::string why = error && error->message ? error->message : "unknown error";
    if (error) g_error_free(error);
    Fail(file, "is not a valid SVG picture: " + why);
  }
  gdouble w = 0, h = 0;
  // This call fails when the width and height cannot be resolved to pixels, such as percentages.
  // The viewBox then gives the size, one user unit to a pixel.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h)) {
    RsvgRectangle viewBox{};
    gboolean hasViewBox = FALSE;
    rsvg_handle_get_intrinsic_dimensions(handle.get(), nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
    if (!hasViewBox) Fail(file, "gives no size in pixels (width and height, or a viewBox)");
    w = viewBox.width;
    h = viewBox.height;
  }
  // Rounds to the nearest pixel: 31.6 gives 32, while 0.4 gives 0 and is refused below as having
  // no area.
  const int width = static_cast<int>(std::lround(w)), height = static_cast<int>(std::lround(h));
  if (!(width > 0 && height > 0)) Fail(file, fmt::format("has no area ({} x {})", w, h));
  if (width > kMaxSide || height > kMaxSide)
    Fail(file, fmt::format("is {} x {} pixels, larger than {} on a side", width, height, kMaxSide));

  std::unique_ptr<cairo_surface_t, SurfaceFree> surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) Fail(file, "could not get a drawing surface");
  {
    // The inner scope ends the drawing context before the surface's memory is read.
    std::unique_ptr<cairo_t, ContextFree> cr(cairo_create(surface.get()));
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &error)) {
      const std::string why = error && error->message ? error->message : "unknown error";
      if (error) g_error_free(error);
      Fail(file, "could not be drawn: " + why);
    }
  }
  cairo_surface_flush(surface.get());

  // Cairo keeps premultiplied native-endian ARGB words; the picture is straight RGBA bytes.
  RgbaImage image;
  image.width = width;
  image.height = height;
  image.pixels.resize(static_cast<size_t>(width) * height * 4);
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  for (int y = 0; y < height; ++y) {
    // Rows are found by cairo's stride, which may be larger than width * 4.
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t argb = row[x];
      const unsigned a = argb >> 24;
      std::uint8_t* out = &image.pixels[(static_cast<size_t>(y) * width + x) * 4];
      // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64 gives (64 *
      // 255 + 64) / 128 = 128. Alpha 0 would divide by zero, so such pixels become 0.
      auto straight = [a](unsigned c) { return static_cast<std::uint8_t>(a ? (c * 255 + a / 2) / a : 0); };
      out[0] = straight((argb >> 16) & 0xff);
      out[1] = straight((argb >> 8) & 0xff);
      out[2] = straight(argb & 0xff);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return image;
}

}  // namespace eng
