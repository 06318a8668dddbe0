/*
 * Draws a sheet's pictures and writes them out as one page with a description of what it holds.
 * For an atlas, each picture is drawn on its own surface and cut down to its inked rectangle, then
 * the rectangles are packed by trying many bin widths and orders, copied to the page and listed in
 * an XML file. A single picture skips the trimming and packing and gets small text files in place
 * of the XML. Placements point into the image list they were made from, so that list has to
 * outlive the layout. Problems with words or surfaces are gathered first and thrown together
 * before anything is written.
 */
#include "SheetBuilder.h"

#include <lz4hc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "Painter.h"
#include "engine/assets/PictureFormat.h"

namespace artgen {

namespace fs = std::filesystem;

// Apostrophes pass through unchanged, which is enough here because atlasXml puts its attribute
// values in double quotes.
std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char ch : s) {
    switch (ch) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += ch;
    }
  }
  return out;
}

// The bytes go to a sibling ".tmp" file that is then renamed over the target, so a throw during
// the write leaves the former file as it was.
void writeFileAtomic(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  const std::string tmp = path + ".tmp";
  {
    // The stream lives in its own block so that it is closed before the rename.
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!o) throw std::runtime_error("cannot write " + tmp);
  }
  fs::rename(tmp, path);
}

namespace {

// Skyline bottom-left packing into a bin `width` wide: each picture goes where its top edge ends
// highest. The page is cut to what the pictures use. Nothing when they do not fit under kMaxPage.
std::optional<Layout> skyline(const std::vector<const Image*>& order, int width) {
  // Padding is added on the right and bottom of a picture only; the page's left and top edges get
  // none.
  constexpr int kPad = SheetBuilder::kPadding, kMax = SheetBuilder::kMaxPage;
  struct Segment {
    int x, y, w;
  };
  // The segments run left to right without gaps from 0 to `width`, and `y` is the first free row
  // below what is already placed in those columns. The steps below must keep both properties.
  std::vector<Segment> sky{{0, 0, width}};
  Layout l;
  for (const Image* im : order) {
    const int w = im->width + kPad, h = im->height + kPad;
    // Larger than any page, so when no segment takes the picture the height check after the loop
    // fails and the bin is given up.
    int bestY = 1 << 30, bestX = 0, bestSpan = 0;
    size_t bestI = 0;
    for (size_t i = 0; i < sky.size(); ++i) {
      // the padding of a picture in the rightmost column may fall off the bin, nothing else
      const int need = std::min(w, width - sky[i].x);
      // With a bin of 100, padding 2 and a picture 40 wide, a start at x = 60 needs min(42, 40) =
      // 40 and is accepted, while x = 61 leaves 39 and is refused. Later segments start further
      // right and have even less room, so the search ends here.
      if (need < im->width) break;
      int top = 0, span = 0;
      // The picture may lie across several segments, and the lowest-reaching of them decides how
      // far down its top edge must go.
      for (size_t k = i; k < sky.size() && span < need; ++k) {
        top = std::max(top, sky[k].y);
        span += sky[k].w;
      }
      if (span < need) break;
      // The strict comparison keeps the leftmost place among equally high ones.
      if (top < bestY) {
        bestY = top;
        bestX = sky[i].x;
        bestSpan = need;
        bestI = i;
      }
    }
    // Measured without the padding, which may hang over the bottom limit as it may over the right
    // one.
    if (bestY + im->height > kMax) return std::nullopt;
    l.places.push_back({im, bestX, bestY});
    l.width = std::max(l.width, bestX + im->width);
    l.height = std::max(l.height, bestY + im->height);
    // raise the skyline under the new picture
    std::vector<Segment> next(sky.begin(), sky.begin() + bestI);
    const int right = bestX + bestSpan;
    next.push_back({bestX, bestY + h, bestSpan});
    // Segments wholly under the picture disappear and one that sticks out keeps its right part. A
    // 40x30 picture with padding 2 in an empty bin of 100 turns {0, 0, 100} into {0, 32, 42} and
    // {42, 0, 58}.
    for (size_t k = bestI; k < sky.size(); ++k) {
      const int segRight = sky[k].x + sky[k].w;
      if (segRight <= right) continue;
      const int nx = std::max(sky[k].x, right);
      next.push_back({nx, sky[k].y, segRight - nx});
    }
    // merge neighbours of equal height
    sky.clear();
    // Merging loses no position: a start at the joint of two equal segments could not end higher
    // than one at their left end.
    for (const auto& seg : next) {
      if (!sky.empty() && sky.back().y == seg.y)
        sky.back().w += seg.w;
      else
        sky.push_back(seg);
    }
  }
  return l;
}

}  // namespace

// Gives a copy whose pictures are no larger than their "inkWithin" box, so that the packing can be
// tried without drawing. A 200x100 picture with [120, 140] becomes 120x100, as each side is only
// ever lowered. drawTrimmed later throws if the real pixels exceed the box.
Sheet SheetBuilder::promised(const Sheet& sheet) {
  Sheet out = sheet;
  for (auto& im : out.images)
    if (const auto ink = im.params.find("inkWithin"); ink != im.params.end() && ink->is_array() && ink->size() == 2) {
      im.width = std::min(im.width, (*ink)[0].get<int>());
      im.height = std::min(im.height, (*ink)[1].get<int>());
    }
  return out;
}

// The placements hold pointers into `sheet.images`, so the sheet must stay alive and its list
// unchanged while the layout is used. Throws when a single sheet has no picture or an atlas does
// not fit.
Layout SheetBuilder::layout(const Sheet& sheet) {
  Layout out;
  if (sheet.single) {
    const Image& im = sheet.images.at(0);
    out.width = im.width;
    out.height = im.height;
    out.places.push_back({&im, 0, 0});
    return out;
  }
  std::vector<const Image*> order;
  long area = 0;
  int widest = 1;
  for (const auto& im : sheet.images) {
    order.push_back(&im);
    area += long(im.width + kPadding) * (im.height + kPadding);
    widest = std::max(widest, im.width);
  }
  // Every bin width from the widest picture to the page limit, in small steps, and the pictures in
  // a few orders (tallest, widest, largest and longest side first): the page that costs the fewest
  // pixels wins (a page is decoded and held whole, so its blank space costs memory).
  using Before = bool (*)(const Image*, const Image*);
  const Before orders[] = {
      [](const Image* a, const Image* b) {
        return a->height != b->height ? a->height > b->height : a->width > b->width;
      },
      [](const Image* a, const Image* b) { return a->width != b->width ? a->width > b->width : a->height > b->height; },
      [](const Image* a, const Image* b) {
        const long sa = long(a->width) * a->height, sb = long(b->width) * b->height;
        return sa != sb ? sa > sb : a->height > b->height;
      },
      [](const Image* a, const Image* b) {
        const int ma = std::max(a->width, a->height), mb = std::max(b->width, b->height);
        return ma != mb ? ma > mb : a->height > b->height;
      },
  };
  std::optional<Layout> best;
  long bestArea = 0;
  // A bin much narrower than the padded area divided by the page limit would run past the height
  // limit, so those widths are skipped. With a limit of 2048, an area of 3000000 and a widest
  // picture of 900, the search starts at 1464.
  const int from = std::min(kMaxPage, std::max(widest, int(area / kMaxPage)));
  for (const Before before : orders) {
    std::vector<const Image*> sorted = order;
    // Stable, so pictures that tie keep the sheet's order and the same input gives the same page.
    std::stable_sort(sorted.begin(), sorted.end(), before);
    // The condition does not change during the loop: it only keeps out a picture wider than the
    // page, which leaves `best` empty and ends in the throw below. The step is clamped so that the
    // limit itself is tried: from 2046 the next width is 2048, and then the break ends the loop.
    for (int width = from; widest <= kMaxPage; width = std::min(kMaxPage, width + 4)) {
      auto l = skyline(sorted, width);
      if (l && (!best || long(l->width) * l->height < bestArea)) {
        // Judged by the cut page, not by the bin, so a wide bin that is partly used can still win.
        bestArea = long(l->width) * l->height;
        best = std::move(l);
      }
      if (width == kMaxPage) break;
    }
  }
  if (!best)
    throw std::runtime_error(sheet.dir + "/" + sheet.name + ": pictures do not fit one 2048x2048 page (" +
                             std::to_string(area) + " px with padding)");
  return *best;
}

std::string SheetBuilder::atlasXml(const Sheet& sheet, const Layout& layout, const std::map<std::string, Said>& said,
                                   const std::string& variant) {
  // Sorted in a copy, because the layout is in packing order while the entries go out by name,
  // which keeps the file's order independent of the packing.
  std::vector<Placement> places = layout.places;
  std::sort(places.begin(), places.end(),
            [](const Placement& a, const Placement& b) { return a.image->name < b.image->name; });
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TextureAtlas imagePath=\"" +
                    xmlEscape(sheet.stem(variant)) + ".pix\">\n";
  for (const auto& p : places) {
    const auto lang = said.find(p.image->name);
    const int w = p.trimmed() ? p.trimWidth : p.image->width, h = p.trimmed() ? p.trimHeight : p.image->height;
    xml += "  <SubTexture name=\"" + xmlEscape(p.image->name) + "\" x=\"" + std::to_string(p.x) + "\" y=\"" +
           std::to_string(p.y) + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
    // The frame attributes let a reader put the trimmed pixels back into the full picture. Ink
    // starting at (5, 3) of a 64x64 picture gives frameX="-5", frameY="-3" and a 64x64 frame,
    // while x, y, width and height describe the rectangle on the page.
    if (p.trimmed())
      xml += " frameX=\"" + std::to_string(-p.trimX) + "\" frameY=\"" + std::to_string(-p.trimY) + "\" frameWidth=\"" +
             std::to_string(p.image->width) + "\" frameHeight=\"" + std::to_string(p.image->height) + "\"";
    if (lang != said.end()) {
      xml += " lang=\"" + xmlEscape(lang->second.lang) + "\"";
      // Written without escaping, since the boxes are only numbers, spaces and semicolons.
      if (!lang->second.words.empty()) xml += " words=\"" + lang->second.words + "\"";
    }
    xml += "/>\n";
  }
  xml += "</TextureAtlas>\n";
  return xml;
}

// Works on a copy, so one manifest picture can be drawn in several languages in turn. An empty
// variant or a picture with its own language leaves the parameters as they are.
Image inLanguage(const Image& image, const std::string& variant) {
  Image im = image;
  if (!variant.empty() && !im.ownLang) im.params["lang"] = variant;
  return im;
}

std::string storedPicture(cairo_surface_t* surface) {
  namespace pf = engine::pictureformat;
  // cairo may hold back drawing, so the surface is flushed before its pixels are read directly.
  cairo_surface_flush(surface);
  if (cairo_image_surface_get_format(surface) != CAIRO_FORMAT_ARGB32)
    throw std::runtime_error("stored pictures are drawn on ARGB32 surfaces");
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* rows = cairo_image_surface_get_data(surface);
  // Filled with zeros, which the loop relies on when it skips transparent pixels.
  std::string raw(size_t(w) * h * 4, '\0');
  auto* out = reinterpret_cast<uint8_t*>(raw.data());
  for (int y = 0; y < h; ++y) {
    // Rows are found by the stride, because cairo may make them longer than the width needs.
    const auto* row = reinterpret_cast<const uint32_t*>(rows + size_t(y) * stride);
    for (int x = 0; x < w; ++x, out += 4) {
      const uint32_t p = row[x];
      // ARGB32 pixels are 32-bit values in the machine's own byte order with alpha on top, so
      // shifts find the channels on any machine. The output is written byte by byte as blue,
      // green, red, alpha.
      const uint32_t a = p >> 24;
      if (a == 0) continue;  // fully transparent pixels are stored as 0, colour and all
      // Undoes the premultiplication with rounding: a channel of 64 at alpha 128 gives (16320 +
      // 64) / 128 = 128. A premultiplied channel is at most its alpha, so the result stays within
      // 255.
      const auto straight = [a](uint32_t c) { return uint8_t((c * 255 + a / 2) / a); };
      out[0] = straight(p & 0xFF);
      out[1] = straight((p >> 8) & 0xFF);
      out[2] = straight((p >> 16) & 0xFF);
      out[3] = uint8_t(a);
    }
  }
  const int bound = LZ4_compressBound(static_cast<int>(raw.size()));
  // Sized for LZ4's worst case, with the header's room left in front so that the compressed bytes
  // need no second copy.
  std::string file(pf::kHeaderSize + size_t(bound), '\0');
  const int packed =
      LZ4_compress_HC(raw.data(), file.data() + pf::kHeaderSize, static_cast<int>(raw.size()), bound, LZ4HC_CLEVEL_MAX);
  if (packed <= 0) throw std::runtime_error("cannot compress a picture of " + std::to_string(raw.size()) + " bytes");
  file.resize(pf::kHeaderSize + size_t(packed));
  // The header comes last because it holds the packed size, known only after the compression.
  pf::writeHeader(reinterpret_cast<uint8_t*>(file.data()), {uint32_t(w), uint32_t(h), uint32_t(packed)});
  return file;
}

// cairo calls this repeatedly with successive pieces of the file; `closure` is the string that
// collects them.
cairo_status_t appendPng(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// cairo keeps premultiplied pixels; its PNG writer un-premultiplies them, so the file is straight alpha.
std::string pngPicture(cairo_surface_t* surface) {
  std::string png;
  if (cairo_surface_write_to_png_stream(surface, appendPng, &png) != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("cannot write a PNG picture");
  return png;
}

namespace {

// A picture drawn on a surface of its own, and the rectangle of it that holds any alpha.
struct Drawn {
  // Not released by the struct itself: whoever keeps the list must call destroyAll.
  cairo_surface_t* surface = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
};

// A drawing context that goes with its scope, also when a picture's drawing throws.
class Context {
 public:
  explicit Context(cairo_surface_t* surface) : cr_(cairo_create(surface)) {}
  ~Context() { cairo_destroy(cr_); }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;
  cairo_t* get() const { return cr_; }

 private:
  cairo_t* cr_;
};

struct SurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;

void destroyAll(std::vector<Drawn>& drawn) {
  for (auto& d : drawn)
    if (d.surface) cairo_surface_destroy(d.surface);
  drawn.clear();
}

// The smallest rectangle around the pixels with any alpha, widened to take in the rectangle
// already in `d` when `d` covers something (the same picture in another language).
bool coverage(Drawn& d, cairo_surface_t* surface, bool widen) {
  cairo_surface_flush(surface);
  const int w = cairo_image_surface_get_width(surface), h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* rows = cairo_image_surface_get_data(surface);
  // Starts as an inside-out box; `x1` stays -1 when no pixel has any alpha.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(rows + size_t(y) * stride);
    for (int x = 0; x < w; ++x)
      if (row[x] >> 24) {
        x0 = std::min(x0, x), x1 = std::max(x1, x);
        y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  }
  // An empty drawing leaves `d` alone, and the answer is then whether an earlier language had
  // covered something.
  if (x1 < 0) return widen;
  if (widen) {
    // The edges are inclusive, hence the -1 here and the +1 below. A box of x 10, width 20 (10 to
    // 29) joined with ink from 5 to 24 becomes x 5, width 25.
    x0 = std::min(x0, d.x), y0 = std::min(y0, d.y);
    x1 = std::max(x1, d.x + d.width - 1), y1 = std::max(y1, d.y + d.height - 1);
  }
  d.x = x0, d.y = y0, d.width = x1 - x0 + 1, d.height = y1 - y0 + 1;
  return true;
}

// cairo does not throw; it keeps an error as the surface's status, so this has to be asked after
// drawing.
void throwOnFailure(cairo_surface_t* surface, const std::string& what) {
  const cairo_status_t st = cairo_surface_status(surface);
  if (st != CAIRO_STATUS_SUCCESS) throw std::runtime_error(what + ": " + cairo_status_to_string(st));
}

using DrawOne = std::function<void(cairo_t*, double x, double y, const Image&)>;

// Draws every picture of an atlas alone, trims it and packs the trimmed pictures onto `page`.
// `alsoIn` draws the same picture in each other language the sheet is drawn in: a picture keeps
// the rectangle that covers its pixels in every language, so all languages share one layout.
Layout drawTrimmed(const Sheet& sheet, const DrawOne& drawOne, const std::vector<DrawOne>& alsoIn,
                   cairo_surface_t*& page) {
  std::vector<Drawn> drawn;
  // This copy takes on the trimmed sizes for the packing, while `sheet` keeps the full ones that
  // the frame attributes need.
  Sheet trimmed = sheet;
  try {
    for (size_t i = 0; i < sheet.images.size(); ++i) {
      const Image& im = sheet.images[i];
      Drawn d;
      d.surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, im.width), std::max(1, im.height));
      // Listed before anything is drawn on it, so that the catch below frees the surface if the
      // drawing throws.
      drawn.push_back(d);
      // The temporary context ends with this statement, before the pixels are examined.
      drawOne(Context(d.surface).get(), 0, 0, im);
      throwOnFailure(d.surface, sheet.name + "/" + im.name);
      bool covers = coverage(drawn.back(), drawn.back().surface, false);
      for (const DrawOne& other : alsoIn) {
        const Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, im.width), std::max(1, im.height)));
        other(Context(s.get()).get(), 0, 0, im);
        const cairo_status_t st = cairo_surface_status(s.get());
        if (st == CAIRO_STATUS_SUCCESS) covers = coverage(drawn.back(), s.get(), covers);
        if (st != CAIRO_STATUS_SUCCESS)
          throw std::runtime_error(sheet.name + "/" + im.name + ": " + cairo_status_to_string(st));
      }
      // a picture without any pixels keeps one, so that it still has a place on the page
      if (!covers) drawn.back().x = drawn.back().y = 0, drawn.back().width = drawn.back().height = 1;
      // the page was checked with the box its pixels promised to keep within
      if (const auto ink = im.params.find("inkWithin");
          ink != im.params.end() && ink->is_array() && ink->size() == 2 &&
          (drawn.back().width > (*ink)[0].get<int>() || drawn.back().height > (*ink)[1].get<int>()))
        throw std::runtime_error(sheet.name + "/" + im.name + ": its pixels cover " +
                                 std::to_string(drawn.back().width) + "x" + std::to_string(drawn.back().height) +
                                 ", more than its inkWithin box");
      trimmed.images[i].width = drawn.back().width;
      trimmed.images[i].height = drawn.back().height;
    }
    Layout l = SheetBuilder::layout(trimmed);
    page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.width, l.height);
    cairo_t* cr = cairo_create(page);
    // copied, not blended: the page holds exactly the pixels each picture was drawn with
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    for (auto& p : l.places) {
      // The layout points into `trimmed.images`, so the pointer's distance from the start is the
      // picture's index, which `drawn` and `sheet.images` share.
      const size_t i = size_t(p.image - trimmed.images.data());
      const Drawn& d = drawn[i];
      const Image& whole = sheet.images[i];
      // Shifted so that the ink's corner, not the picture's, lands on the place: ink starting at
      // column 5 and placed at x = 100 puts the source's origin at 95. The rectangle then limits
      // the copy to the trimmed box.
      cairo_set_source_surface(cr, d.surface, p.x - d.x, p.y - d.y);
      cairo_rectangle(cr, p.x, p.y, d.width, d.height);
      cairo_fill(cr);
      // A picture that fills its whole size gets no trim values.
      if (d.width != whole.width || d.height != whole.height) {
        p.trimX = d.x, p.trimY = d.y;
        p.trimWidth = d.width, p.trimHeight = d.height;
      }
      p.image = &whole;  // the copy with the trimmed size goes with this function
    }
    cairo_destroy(cr);
    destroyAll(drawn);
    return l;
  } catch (...) {
    destroyAll(drawn);
    // The page may already exist when something throws; it is freed and set to null so that the
    // caller is not left with a dangling pointer.
    if (page) cairo_surface_destroy(page);
    page = nullptr;
    throw;
  }
}

}  // namespace

void SheetBuilder::build(const Sheet& sheet, const Manifest& m, const std::string& outDir, const std::string& variant) {
  const std::string where = sheet.dir + "/" + sheet.stem(variant);
  const Painter& painter = Painter::instance();
  std::map<std::string, Said> said;
  std::vector<std::string> problems;
  // One picture in the sheet's language, its words recorded.
  const DrawOne drawOne = [&](cairo_t* cr, double x, double y, const Image& image) {
    const Image im = inLanguage(image, variant);
    // A picture with its own language is held to that language, falling back to the variant when
    // it names none. Without a variant this is empty, and Words then records without translating.
    const std::string speaks = variant.empty() ? std::string() : im.params.value("lang", variant);
    // Has to be in scope during the draw call, as drawText finds it through Words::current().
    Words words(m.languages, speaks);
    painter.draw(cr, x, y, im, m);
    const std::string record = words.record();
    said[im.name] = {record, words.boxes()};
    for (const auto& text : words.missing())
      problems.push_back(where + ": \"" + im.name + "\" has no " + speaks + " words for \"" + text + "\"");
    if (variant.empty() && sheet.lang.empty() && record != "none" && record != "any")
      problems.push_back(where + ": \"" + im.name + "\" carries words in " + record +
                         ", but the sheet is drawn in one language only (list it among the languages' sheets)");
  };
  Layout l;
  cairo_surface_t* surface = nullptr;
  if (sheet.single) {
    l = layout(sheet);
    // Held by the owning pointer until the drawing is done, so a throw frees it; release() then
    // hands it over to the plain pointer destroyed below.
    Surface drawn(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.width, l.height));
    drawOne(Context(drawn.get()).get(), 0, 0, sheet.images.at(0));
    surface = drawn.release();
  } else {
    // The other languages' drawings only widen the rectangles; their words are checked by their
    // own variant's build.
    std::vector<DrawOne> alsoIn;
    for (const std::string& other : sheet.variants) {
      // Building "en" of a sheet in ko, en and ja adds the ko and ja drawings, so each variant's
      // build measures the same set of languages and reaches the same rectangles.
      if (variant.empty() || other == variant) continue;
      // `other` is captured by value and the Words is local, so what these drawings record is
      // dropped and does not reach `said` or `problems`.
      alsoIn.push_back([&m, &painter, other](cairo_t* cr, double x, double y, const Image& image) {
        const Image im = inLanguage(image, other);
        Words words(m.languages, im.params.value("lang", other));
        painter.draw(cr, x, y, im, m);
      });
    }
    l = drawTrimmed(sheet, drawOne, alsoIn, surface);
  }
  const cairo_status_t st = cairo_surface_status(surface);
  if (st != CAIRO_STATUS_SUCCESS) problems.push_back(where + ": " + cairo_status_to_string(st));
  std::string picture;
  if (problems.empty()) {
    // A failure here joins the other problems instead of leaving at once, so the surface is still
    // destroyed below.
    try {
      picture = sheet.png ? pngPicture(surface) : storedPicture(surface);
    } catch (const std::exception& e) {
      problems.push_back(where + ": " + e.what());
    }
  }
  cairo_surface_destroy(surface);
  if (!problems.empty()) {
    std::string all;
    for (const auto& line : problems) all += (all.empty() ? "" : "\n") + line;
    throw std::runtime_error(all);
  }
  const std::string base = outDir + "/" + sheet.dir + "/" + sheet.stem(variant);
  writeFileAtomic(base + (sheet.png ? std::string(".png") : std::string(engine::pictureformat::kExtension)), picture);
  if (!sheet.single)
    writeFileAtomic(base + ".xml", atlasXml(sheet, l, said, variant));
  else {
    // drawOne ran exactly once for a single sheet, so the first entry is its only one. The
    // ".words" file is written only when the picture has drawn text.
    writeFileAtomic(base + ".lang", said.begin()->second.lang + "\n");
    if (!said.begin()->second.words.empty()) writeFileAtomic(base + ".words", said.begin()->second.words + "\n");
  }
}

}  // namespace artgen
