// Index:
// ---- Boxes and objects
// ---- Draw order: which layer each item is drawn in, and what lies over a text
// ---- Labels: the texts drawn, with their glyphs' boxes
// ---- Pixels: what a text adds to the frame
// ---- The checks
#include "app/FrameCheck.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PictureKeys.h"
#include "engine/render/PngFile.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/WindowHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string_view>

namespace app {
namespace {

// ---- Boxes and objects

// A screen rectangle in pixels, (0, 0) at the lower left.
struct Box {
  float x0 = std::numeric_limits<float>::max(), y0 = std::numeric_limits<float>::max();
  float x1 = std::numeric_limits<float>::lowest(), y1 = std::numeric_limits<float>::lowest();
  bool Empty() const { return x1 < x0 || y1 < y0; }
  void Add(float x, float y) { x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y); }
  void Add(const Box& b) {
    if (!b.Empty()) Add(b.x0, b.y0), Add(b.x1, b.y1);
  }
  float Width() const { return x1 - x0; }
  float Height() const { return y1 - y0; }
  // Inside `outer` grown by `slack` on every side.
  bool Within(const Box& outer, float slack) const {
    return !Empty() && x0 >= outer.x0 - slack && x1 <= outer.x1 + slack && y0 >= outer.y0 - slack &&
           y1 <= outer.y1 + slack;
  }
  // Overlap by more than a pixel each way (touching edges and anti-aliased rims do not count).
  bool Meets(const Box& b) const {
    return !Empty() && !b.Empty() && std::min(x1, b.x1) - std::max(x0, b.x0) > 1.f &&
           std::min(y1, b.y1) - std::max(y0, b.y0) > 1.f;
  }
};

Box FromRect(const eng::Rect& r) {
  Box b;
  b.Add(r.x, r.y);
  b.Add(r.x + r.width, r.y + r.height);
  return b;
}

FrameFault Fault(std::string check, std::string path, const Box& box, std::string detail) {
  return {std::move(check), std::move(path), box.x0, box.y0, box.x1, box.y1, std::move(detail)};
}

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

const eng::GameObject* ParentOf(const eng::GameObject& go) {
  const eng::Transform* parent = go.GetTransform().Parent();
  return parent ? &parent->GetGameObject() : nullptr;
}

bool IsUnderRect(const eng::GameObject& go, const eng::RectTransform* rect) {
  if (!rect) return false;
  for (const eng::GameObject* o = &go; o; o = ParentOf(*o))
    if (o == &rect->GetGameObject()) return true;
  return false;
}

class Objects {
 public:
  Objects() {
    eng::GameObject::ForEachRoot([&](eng::GameObject& root) {
      Index(root);
      return false;
    });
  }
  const eng::GameObject* Find(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
  }
  // The parts of the names of the active objects that read as code names: the pieces of a name
  // with '_' between them and every run of them ("Rank_Event_TurkeyMayhem": "Event_TurkeyMayhem",
  // "TurkeyMayhem", ...), where a piece joins words in capitals ("TurkeyMayhem") or holds a '_'.
  const std::set<std::string, std::less<>>& CodeNames() const { return codeNames_; }
  // The content of a scroll view: the rectangle whose children (the rows) move in its viewport.
  bool IsScrollContent(const eng::GameObject& go) const { return scrollContents_.count(go.InstanceId()) > 0; }
  // The row of a scroll view that `go` is or lies in; null outside every scroll view.
  const eng::GameObject* RowOf(const eng::GameObject& go) const {
    for (const eng::GameObject* o = &go; o; o = ParentOf(*o))
      if (const eng::GameObject* parent = ParentOf(*o); parent && IsScrollContent(*parent)) return o;
    return nullptr;
  }

 private:
  void Index(const eng::GameObject& go) {
    byId_[go.InstanceId()] = &go;
    if (const auto* scroll = go.GetComponent<eng::ScrollRect>(); scroll && scroll->Content())
      scrollContents_.insert(scroll->Content()->GetGameObject().InstanceId());
    if (go.ActiveInHierarchy()) AddCodeNames(go.Name());
    for (const auto& child : go.Children()) Index(*child);
  }
  void AddCodeNames(std::string name) {
    if (const auto clone = name.find("(Clone)"); clone != std::string::npos) name.erase(clone);
    std::vector<std::string> pieces;
    for (size_t start = 0;;) {
      const size_t end = name.find('_', start);
      pieces.push_back(name.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
      std::string run;
      for (size_t j = i; j < pieces.size(); ++j) {
        run += (j > i ? "_" : "") + pieces[j];
        if (j > i || JoinsWords(pieces[j])) codeNames_.insert(run);
      }
    }
  }
  // "TurkeyMayhem": a small letter followed by a capital, and nothing but letters and digits.
  static bool JoinsWords(std::string_view word) {
    bool joined = false;
    for (size_t i = 0; i < word.size(); ++i) {
      if (!std::isalnum(static_cast<unsigned char>(word[i]))) return false;
      if (i > 0 && std::islower(static_cast<unsigned char>(word[i - 1])) &&
          std::isupper(static_cast<unsigned char>(word[i])))
        joined = true;
    }
    return joined;
  }

  std::map<int, const eng::GameObject*> byId_;
  std::set<std::string, std::less<>> codeNames_;
  std::set<int> scrollContents_;
};

// ---- Draw order: which layer each item is drawn in, and what lies over a text

// The part of the screen an item belongs to: the sorting canvas it is drawn in and the child of
// that canvas's object it lies under (a popup, the stage's HUD, the cheat button), or, for the 3D
// scene, its camera pass and the object's root. What a later layer draws over a text hides it
// from the player at that moment (a popup's dim or panel over the HUD, a second popup over the
// first); what its own layer draws over it is the screen's own layout.
struct Layer {
  int canvas = 0;  // index into the plan's canvases; -1 - pass index for the 3D scene's items
  int top = 0;     // instance id of the object under the canvas (or the root), 0 when unknown
  bool operator==(const Layer&) const = default;
};

struct Placed {
  const eng::DrawItem* item = nullptr;
  const eng::Camera* camera = nullptr;  // null: screen pixels already
  Layer layer;
  int seq = 0;  // draw order on the screen
};

eng::Vector2 ToScreen(const eng::Camera* camera, const eng::Vector3& p) {
  if (!camera) return {p.x, p.y};
  const eng::Vector3 s = camera->WorldToScreenPoint(p);
  return {s.x, s.y};
}

// The items drawn on the screen, in the order they are drawn: the camera passes (their blended
// items), then the overlay canvases. Off-screen targets are pictures inside other items.
std::vector<Placed> InDrawOrder(const eng::RenderPlan& plan, const Objects& objects) {
  std::vector<Placed> out;
  auto topUnder = [&](int objectId, int rootId) {
    const eng::GameObject* go = objects.Find(objectId);
    for (const eng::GameObject* o = go; o; o = ParentOf(*o)) {
      const eng::GameObject* parent = ParentOf(*o);
      if (o->InstanceId() == rootId || (parent && parent->InstanceId() == rootId) || (rootId == 0 && !parent))
        return o->InstanceId();
    }
    return 0;
  };
  auto canvas = [&](size_t index, const eng::Camera* camera) {
    const eng::CanvasDraw& c = plan.canvases[index];
    for (const eng::DrawItem& item : c.items)
      out.push_back({&item, camera, {static_cast<int>(index), topUnder(item.objectId, c.objectId)},
                     static_cast<int>(out.size())});
  };
  for (size_t p = 0; p < plan.passes.size(); ++p)
    for (const eng::CameraPass::Blended& b : plan.passes[p].blended) {
      if (b.kind == eng::CameraPass::Blended::Kind::Canvas) {
        canvas(b.index, plan.passes[p].camera);
      } else if (b.kind == eng::CameraPass::Blended::Kind::World) {
        const eng::DrawItem& item = plan.world[b.index].item;
        out.push_back({&item, plan.passes[p].camera, {-1 - static_cast<int>(p), topUnder(item.objectId, 0)},
                       static_cast<int>(out.size())});
      }
    }
  for (size_t i : plan.overlays) canvas(i, nullptr);
  return out;
}

// A flat-coloured or pictured item as it lies on the screen, able to hide what was drawn before
// it: its triangles (screen pixels) that are not nearly clear.
struct Cover {
  int seq = 0;
  Layer layer;
  Box box;
  bool clipped = false;
  Box clip;
  std::vector<std::array<eng::Vector2, 3>> triangles;
};

// Below this alpha a drawn thing does not hide what lies under it (a clear blocker of taps).
constexpr float kCoverAlpha = 0.1f;

std::vector<Cover> CoversOf(const std::vector<Placed>& placed) {
  std::vector<Cover> covers;
  for (const Placed& p : placed) {
    if (p.item->kind != eng::DrawItem::Kind::Triangles) continue;
    Cover cover;
    cover.seq = p.seq;
    cover.layer = p.layer;
    if (p.item->clip) cover.clipped = true, cover.clip = FromRect(*p.item->clip);
    const auto& v = p.item->vertices;
    for (size_t i = 0; i + 3 <= v.size(); i += 3) {
      if (std::min({v[i].color.a, v[i + 1].color.a, v[i + 2].color.a}) < kCoverAlpha) continue;
      std::array<eng::Vector2, 3> t;
      for (int k = 0; k < 3; ++k) {
        t[k] = ToScreen(p.camera, v[i + k].position);
        cover.box.Add(t[k].x, t[k].y);
      }
      cover.triangles.push_back(t);
    }
    if (!cover.triangles.empty()) covers.push_back(std::move(cover));
  }
  return covers;
}

bool InTriangle(const std::array<eng::Vector2, 3>& t, float x, float y) {
  auto side = [&](const eng::Vector2& a, const eng::Vector2& b) { return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x); };
  const float d0 = side(t[0], t[1]), d1 = side(t[1], t[2]), d2 = side(t[2], t[0]);
  return (d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0);
}

// ---- Labels: the texts drawn, with their glyphs' boxes

struct Label {
  const eng::GameObject* object = nullptr;
  std::string path;
  std::string shown;   // the glyphs drawn, in order
  std::string source;  // the text as set on the component
  std::vector<Box> glyphs;
  Box box;                          // all glyphs
  Box layout;                       // all glyphs and the text's inline sprites: the laid-out lines
  std::optional<eng::Rect> clip;    // the mask's clip, screen pixels
  float size = 0;                   // the glyphs' size on the screen (pixels)
  const eng::Text* text = nullptr;  // a canvas text (null: a world text)
  Layer layer;
  int seq = 0;
  // The row of a scroll view the text lies in (a child of the view's content), if any.
  const eng::GameObject* row = nullptr;
  // On the screen: the glyphs no later layer covers and no mask clips away.
  std::vector<bool> visible;
  Box visibleBox;
  // Measured on the pixels:
  int visibleGlyphs = 0;
  int glyphsWithInk = 0;
  double contrast = 0;
};

// A glyph's ink box: from a fifth of its size under the baseline to three quarters above, from
// its pen point to the next glyph's on the line (the last one about half its size wide).
std::vector<Label> CollectLabels(const std::vector<Placed>& placed, const Objects& objects) {
  std::vector<Label> labels;
  std::map<int, size_t> byObject;
  for (const Placed& p : placed) {
    const eng::DrawItem& item = *p.item;
    if (item.kind != eng::DrawItem::Kind::Text) continue;
    const eng::GameObject* go = objects.Find(item.objectId);
    if (!go) continue;
    const auto* text = go->GetComponent<eng::Text>();
    const auto* world = go->GetComponent<eng::WorldText>();
    // A placeholder's own label (an object without a text, or an inline sprite's placeholder after
    // its text's glyphs): the missing art is reported instead.
    if ((!text && !world) || byObject.count(item.objectId)) continue;
    Label label;
    label.object = go;
    label.path = go->Path();
    label.text = text;
    label.source = text ? text->PlainText() : world->GetText();
    label.clip = item.clip;
    label.layer = p.layer;
    label.seq = p.seq;
    label.row = objects.RowOf(*go);
    auto toScreen = [&](float x, float y) {
      return ToScreen(p.camera, eng::Vector3(item.text.toWorld * eng::Vector4(x, y, 0.f, 1.f)));
    };
    const auto& glyphs = item.text.glyphs;
    for (size_t i = 0; i < glyphs.size(); ++i) {
      const eng::GlyphDraw& g = glyphs[i];
      if (g.color.a <= 0.05f) continue;
      label.shown += Utf8(g.codePoint);
      float right = g.origin.x + 0.55f * g.size;
      if (i + 1 < glyphs.size() && glyphs[i + 1].origin.y == g.origin.y && glyphs[i + 1].origin.x > g.origin.x)
        right = std::min(right + 0.2f * g.size, glyphs[i + 1].origin.x);
      Box box;
      for (const auto& [x, y] : {std::pair{g.origin.x + 0.04f * g.size, g.origin.y - 0.18f * g.size},
                                 std::pair{right, g.origin.y + 0.72f * g.size}}) {
        const eng::Vector2 s = toScreen(x, y);
        box.Add(s.x, s.y);
      }
      const eng::Vector2 a = toScreen(g.origin.x, g.origin.y), b = toScreen(g.origin.x, g.origin.y + g.size);
      label.size = std::max(label.size, std::hypot(b.x - a.x, b.y - a.y));
      label.glyphs.push_back(box);
      label.box.Add(box);
    }
    label.layout = label.box;
    if (!label.glyphs.empty()) {
      byObject[item.objectId] = labels.size();
      labels.push_back(std::move(label));
    }
  }
  // A text's inline sprites (icons in its line) are items of its own object.
  for (const Placed& p : placed) {
    if (p.item->kind != eng::DrawItem::Kind::Triangles) continue;
    const auto it = byObject.find(p.item->objectId);
    if (it == byObject.end()) continue;
    for (const eng::Vertex2D& v : p.item->vertices) {
      const eng::Vector2 s = ToScreen(p.camera, v.position);
      labels[it->second].layout.Add(s.x, s.y);
    }
  }
  return labels;
}

// Marks the glyphs on the screen: a glyph is hidden when items of later layers cover its box (its
// middle and four points inside its corners), or when it lies outside its mask's clip. The camera
// frames the 3D scene as a viewport frames its rows: a world text's glyphs beyond the screen's
// edge are off the screen with the part of the scene they stand on.
void FindVisible(Label& label, const std::vector<Cover>& covers, const Box& screen) {
  const bool clipped = label.clip.has_value() || !label.text;
  const Box clip = label.clip ? FromRect(*label.clip) : label.text ? Box{} : screen;
  auto covered = [&](float x, float y) {
    for (const Cover& c : covers) {
      if (c.seq <= label.seq || c.layer == label.layer) continue;
      if (x < c.box.x0 || x > c.box.x1 || y < c.box.y0 || y > c.box.y1) continue;
      if (c.clipped && (x < c.clip.x0 || x > c.clip.x1 || y < c.clip.y0 || y > c.clip.y1)) continue;
      for (const auto& t : c.triangles)
        if (InTriangle(t, x, y)) return true;
    }
    return false;
  };
  label.visible.assign(label.glyphs.size(), false);
  for (size_t i = 0; i < label.glyphs.size(); ++i) {
    const Box& g = label.glyphs[i];
    const float cx = (g.x0 + g.x1) / 2, cy = (g.y0 + g.y1) / 2;
    if (clipped && (cx < clip.x0 || cx > clip.x1 || cy < clip.y0 || cy > clip.y1)) continue;
    const float dx = g.Width() / 4, dy = g.Height() / 4;
    const bool hidden = covered(cx, cy) && covered(g.x0 + dx, g.y0 + dy) && covered(g.x1 - dx, g.y0 + dy) &&
                        covered(g.x0 + dx, g.y1 - dy) && covered(g.x1 - dx, g.y1 - dy);
    if (hidden) continue;
    label.visible[i] = true;
    ++label.visibleGlyphs;
    label.visibleBox.Add(g);
  }
}

// The plan with the glyphs of every text taken out (the placeholders' own labels stay: they are
// part of the picture behind).
eng::RenderPlan WithoutTexts(const eng::RenderPlan& plan, const Objects& objects) {
  eng::RenderPlan bare = plan;
  std::set<int> stripped;
  auto strip = [&](eng::DrawItem& item) {
    if (item.kind != eng::DrawItem::Kind::Text) return;
    if (const eng::GameObject* go = objects.Find(item.objectId);
        go && (go->GetComponent<eng::Text>() || go->GetComponent<eng::WorldText>()) &&
        stripped.insert(item.objectId).second)
      item.text.glyphs.clear();
  };
  for (eng::CanvasDraw& canvas : bare.canvases)
    for (eng::DrawItem& item : canvas.items) strip(item);
  for (eng::WorldDraw& world : bare.world) strip(world.item);
  return bare;
}

// ---- Pixels: what a text adds to the frame

float Linear(float channel) {
  const float c = channel / 255.f;
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
double Luminance(const float rgb[3]) {
  return 0.2126 * Linear(rgb[0]) + 0.7152 * Linear(rgb[1]) + 0.0722 * Linear(rgb[2]);
}

// Counts the visible glyphs that change the frame and measures the contrast of the label's ink:
// the pixels of its glyphs' cores (those the text changes nearly the most: edge pixels the glyph
// covers in part are a blend of ink and ground), as drawn, against the same pixels without the
// texts. Pixels inside another text's glyphs (`others`) are that text's ink, not this one's.
void Measure(Label& label, const eng::RgbaImage& frame, const eng::RgbaImage& back, const std::vector<Box>& others) {
  struct Ink {
    int diff;
    bool own;
    const std::uint8_t* drawn;
    const std::uint8_t* behind;
  };
  std::vector<Ink> ink;
  std::set<std::pair<int, int>> seen;  // glyph boxes of one text overlap a little: each pixel once
  for (size_t i = 0; i < label.glyphs.size(); ++i) {
    if (!label.visible[i]) continue;
    const Box& g = label.glyphs[i];
    const int x0 = std::max(0, static_cast<int>(std::floor(g.x0))),
              x1 = std::min(frame.width, static_cast<int>(std::ceil(g.x1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(g.y0))),
              y1 = std::min(frame.height, static_cast<int>(std::ceil(g.y1)));
    bool any = false;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const int row = frame.height - 1 - y;
        const std::uint8_t* a = frame.At(x, row);
        const std::uint8_t* b = back.At(x, row);
        const int diff = std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
        if (diff <= 3) continue;
        any = true;
        if (!seen.insert({x, y}).second) continue;
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        const bool own = std::none_of(others.begin(), others.end(), [&](const Box& o) {
          return px >= o.x0 && px <= o.x1 && py >= o.y0 && py <= o.y1;
        });
        ink.push_back({diff, own, a, b});
      }
    if (any) ++label.glyphsWithInk;
  }
  // Where another text's glyphs take every changed pixel, the shared ones are all there is.
  if (std::any_of(ink.begin(), ink.end(), [](const Ink& i) { return i.own; }))
    std::erase_if(ink, [](const Ink& i) { return !i.own; });
  if (ink.empty()) return;
  const int most = std::max_element(ink.begin(), ink.end(), [](const Ink& a, const Ink& b) { return a.diff < b.diff; })->diff;
  float drawn[3] = {0, 0, 0}, behind[3] = {0, 0, 0};
  int core = 0;
  for (const Ink& i : ink) {
    if (i.diff * 5 < most * 4) continue;
    ++core;
    for (int c = 0; c < 3; ++c) drawn[c] += i.drawn[c], behind[c] += i.behind[c];
  }
  for (int c = 0; c < 3; ++c) drawn[c] /= static_cast<float>(core), behind[c] /= static_cast<float>(core);
  label.contrast = FrameCheck::Contrast(drawn, behind);
}

// ---- The checks

// A text the player reads as a key: a term key or an asset key, or the code name of an object
// unless it is, as it stands, the text of a term (the names the player reads come from the terms).
bool LooksLikeKey(const std::string& text, const Objects& objects, eng::Engine& engine) {
  if (text.empty() || text.find_first_of(" \t\n") != std::string::npos) return false;
  auto* terms = engine.TryService<eng::Localization>();
  if (terms && terms->HasTerm(text)) return true;
  if (auto* assets = engine.TryService<eng::Assets>(); assets && assets->Contains(text)) return true;
  return objects.CodeNames().count(text) && !(terms && terms->IsTermText(text));
}

std::string WithoutBlanks(std::string text) {
  std::erase_if(text, [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
  return text;
}

// The box a text must stay in besides its own rectangle and the screen: the nearest of its
// ancestors that is
//   - a row of a scroll view (the view's viewport cuts its rows; nothing above the list holds them),
//   - a button that the text's own rectangle is laid inside (a caption whose rectangle is placed
//     beside the button, on its own tag under or over it or at its corner, is not held by it),
//   - a popup's panel.
struct Holder {
  const eng::RectTransform* rect = nullptr;
  const char* kind = "";
};

Holder HolderOf(const Label& label, const Objects& objects, const Box& own) {
  for (const eng::GameObject* o = ParentOf(*label.object); o; o = ParentOf(*o)) {
    const auto* rt = eng::RectTransform::Of(&o->GetTransform());
    if (!rt || objects.IsScrollContent(*o)) return {};
    if (o == label.row) return {rt, "row"};
    if (o->GetComponent<eng::Button>()) {
      if (own.Within(FromRect(rt->ScreenRect()), 2.f)) return {rt, "button"};
      continue;
    }
    if (o->Name() == "Panel") return {rt, "panel"};
  }
  return {};
}

// Whether the text is all a button shows besides its face: no other graphic under the button
// (an icon, stars, a lock) that the text would be placed around. Clear graphics and the
// button's full-size backgrounds do not count.
bool OnlyContent(const eng::GameObject& button, const Label& label) {
  const auto* buttonRect = eng::RectTransform::Of(&button.GetTransform());
  const eng::Rect b = buttonRect ? buttonRect->ScreenRect() : eng::Rect();
  for (const eng::Graphic* g : button.GetComponentsInChildren<eng::Graphic>()) {
    const eng::GameObject& o = g->GetGameObject();
    if (&o == &button || &o == label.object || !g->Enabled() || g->DrawColor().a <= kCoverAlpha) continue;
    if (const auto* rt = eng::RectTransform::Of(&o.GetTransform())) {
      const eng::Rect r = rt->ScreenRect();
      if (r.width * r.height >= 0.8f * b.width * b.height) continue;
    }
    return false;
  }
  return true;
}

// An image with no sprite that stands where an icon belongs: a small, squarish leaf (nothing drawn
// on it) that is not a part of a slider. A flat colour on purpose (a panel, a dim, a bar's track or
// fill, a line) is larger, longer, holds other things, or has a plain sprite.
bool IsFlatSquare(const eng::GameObject& go) {
  const auto* image = go.GetComponent<eng::Image>();
  const auto* rt = eng::RectTransform::Of(&go.GetTransform());
  if (!image || image->ActiveSprite() || !rt) return false;
  for (const auto& child : go.Children())
    if (child->ActiveInHierarchy()) return false;
  for (const eng::GameObject* o = &go; o; o = ParentOf(*o))
    if (const auto* slider = o->GetComponent<eng::Slider>();
        slider && (IsUnderRect(go, slider->FillRect()) || IsUnderRect(go, slider->HandleRect())))
      return false;
  const eng::Rect r = rt->ScreenRect();
  const float longer = std::max(r.width, r.height), shorter = std::min(r.width, r.height);
  return shorter >= 6.f && longer <= 160.f && longer <= 2.f * shorter;
}

void CheckArt(const eng::RenderPlan& plan, const Objects& objects, std::vector<FrameFault>& faults) {
  std::set<std::string> seen;
  auto report = [&](const std::string& path, const Box& box, const std::string& what) {
    if (seen.insert(path + " " + what).second) faults.push_back(Fault("missing-art", path, box, what));
  };
  auto check = [&](const eng::DrawItem& item, const eng::Camera* camera) {
    if (item.kind != eng::DrawItem::Kind::Triangles) return;
    const eng::GameObject* go = objects.Find(item.objectId);
    eng::SpritePtr sprite;
    // The key it asks for without a picture, by the rule `gamedata missing-art` lists by: a placeholder's key, or the art key an image was dressed from and kept its colour.
    std::string unpictured;
    if (go) {
      if (const auto* image = go->GetComponent<eng::Image>()) {
        sprite = image->ActiveSprite();
        unpictured = eng::PictureKeys::MissingKeyOf(*image);
      }
      if (const auto* renderer = go->GetComponent<eng::SpriteRenderer>()) {
        sprite = renderer->GetSprite();
        unpictured = eng::PictureKeys::MissingKeyOf(*renderer);
      }
    }
    const bool labelled = item.texture.kind == eng::TextureKind::RoundedRect;
    const bool bare = item.texture.kind == eng::TextureKind::White && sprite && !sprite->plain;
    const bool square = item.texture.kind == eng::TextureKind::White && go && IsFlatSquare(*go);
    if (!labelled && !bare && !square && unpictured.empty()) return;
    Box box;
    for (const eng::Vertex2D& v : item.vertices) {
      if (!camera) {
        box.Add(v.position.x, v.position.y);
      } else {
        const eng::Vector3 s = camera->WorldToScreenPoint(v.position);
        box.Add(s.x, s.y);
      }
    }
    // An inline sprite of a text is named by its text's object.
    report(go ? go->Path() : "?", box,
           !unpictured.empty() ? unpictured
           : square            ? "(a flat square where an icon belongs)"
           : sprite            ? sprite->name
                               : "(an inline sprite)");
  };
  for (size_t i : plan.overlays)
    for (const eng::DrawItem& item : plan.canvases[i].items) check(item, nullptr);
  for (const eng::CameraPass& pass : plan.passes) {
    for (const eng::CameraPass::Blended& b : pass.blended) {
      if (b.kind == eng::CameraPass::Blended::Kind::Canvas)
        for (const eng::DrawItem& item : plan.canvases[b.index].items) check(item, pass.camera);
      else if (b.kind == eng::CameraPass::Blended::Kind::World)
        check(plan.world[b.index].item, pass.camera);
    }
    auto meshes = [&](const std::vector<eng::MeshDraw>& list) {
      for (const eng::MeshDraw& mesh : list) {
        const eng::GameObject* go = objects.Find(mesh.objectId);
        const std::string path = go ? go->Path() : "?";
        if (mesh.missingMaterial)
          report(path, Box{}, "(no material)");
        else if (!mesh.material.Texture().empty() && mesh.texture.kind == eng::TextureKind::White)
          report(path, Box{}, mesh.material.Texture());
        else if (const std::string key = eng::PictureKeys::MissingKeyOf(mesh.material); !key.empty())
          report(path, Box{}, key);
      }
    };
    meshes(pass.opaque);
    meshes(pass.transparentMeshes);
  }
}

// The texts on the screen are checked; a text is on the screen where its glyphs are (see
// FindVisible): one that later layers cover wholly (the HUD under a popup's dim, a popup under
// the next popup), whose glyphs its mask clips away (a scroll view's rows out of view), or that
// something of its own layer covers wholly, is not checked at all. Of a text partly on the
// screen, the glyphs the player sees are checked for contrast, overlap and hiding; its layout
// (its box against its rectangle, its holder and its alignment) is checked whole.
void CheckLabels(std::vector<Label>& labels, int width, int height, const Objects& objects, eng::Engine& engine,
                 std::vector<FrameFault>& faults) {
  const Box screen{0.f, 0.f, static_cast<float>(width), static_cast<float>(height)};
  std::vector<const Label*> shown;
  for (const Label& label : labels) {
    if (label.visibleGlyphs == 0 || label.glyphsWithInk == 0) continue;  // not on the screen
    shown.push_back(&label);
    const Box& box = label.box;
    const std::string drawn = WithoutBlanks(label.shown);
    if (LooksLikeKey(label.source, objects, engine) ||
        (drawn != WithoutBlanks(label.source) && LooksLikeKey(label.shown, objects, engine)))
      faults.push_back(Fault("raw-key", label.path, box, "\"" + label.source + "\""));

    const float slack = std::max(2.f, 0.12f * label.size);
    if (label.text && !label.visibleBox.Within(screen, 1.f))
      faults.push_back(Fault("outside", label.path, box, "runs off the screen"));
    if (label.text) {
      const auto* rt = eng::RectTransform::Of(&label.object->GetTransform());
      const Box own = rt ? FromRect(rt->ScreenRect()) : Box{};
      if (rt && !box.Within(own, slack))
        faults.push_back(Fault("outside", label.path, box,
                               fmt::format("runs out of its rectangle [{:.0f}..{:.0f} x {:.0f}..{:.0f}]", own.x0,
                                           own.x1, own.y0, own.y1)));
      const Holder holder = rt ? HolderOf(label, objects, own) : Holder{};
      if (holder.rect) {
        const Box outer = FromRect(holder.rect->ScreenRect());
        const eng::GameObject& holding = holder.rect->GetGameObject();
        if (!box.Within(outer, slack))
          faults.push_back(Fault("outside", label.path, box,
                                 fmt::format("runs out of its {} {} [{:.0f}..{:.0f} x {:.0f}..{:.0f}]", holder.kind,
                                             holding.Name(), outer.x0, outer.x1, outer.y0, outer.y1)));
        // A button's one label, centred, stands in the middle of the button (a label placed
        // beside an icon or over stars stands where its own rectangle puts it: checked below).
        const bool button = std::string_view(holder.kind) == "button";
        if (button && label.text->Alignment() == eng::TextAnchor::MiddleCenter && box.Within(outer, slack) &&
            OnlyContent(holding, label)) {
          const float dx = (label.layout.x0 + label.layout.x1) / 2 - (outer.x0 + outer.x1) / 2;
          const float dy = (label.layout.y0 + label.layout.y1) / 2 - (outer.y0 + outer.y1) / 2;
          if (std::fabs(dx) > std::max(4.f, outer.Width() * 0.12f) || std::fabs(dy) > std::max(4.f, outer.Height() * 0.2f))
            faults.push_back(Fault("alignment", label.path, box,
                                   fmt::format("stands {:.0f}, {:.0f} px from the middle of its button {}", dx, dy,
                                               holding.Name())));
        }
      }
      // Inside its rectangle, where the alignment puts its lines (with their inline sprites).
      if (rt && box.Within(own, slack)) {
        const Box& lines = label.layout;
        const int a = static_cast<int>(label.text->Alignment());
        const int column = a % 3, row = a / 3;  // left, centre, right; upper, middle, lower
        const float tolX = std::max(4.f, 0.6f * label.size), tolY = std::max(4.f, 0.5f * label.size);
        const float left = lines.x0 - own.x0, right = own.x1 - lines.x1, top = own.y1 - lines.y1,
                    bottom = lines.y0 - own.y0;
        const bool offX = column == 0 ? left > tolX : column == 2 ? right > tolX : std::fabs(left - right) > 2 * tolX;
        const bool offY = row == 0 ? top > tolY : row == 2 ? bottom > tolY : std::fabs(top - bottom) > 2 * tolY;
        if ((offX && own.Width() > lines.Width() + tolX) || (offY && own.Height() > lines.Height() + tolY))
          faults.push_back(Fault("alignment", label.path, box,
                                 fmt::format("stands off its alignment in [{:.0f}..{:.0f} x {:.0f}..{:.0f}]", own.x0,
                                             own.x1, own.y0, own.y1)));
      }
    }
    // A scroll view's viewport cuts its rows: a text inside its row is where a list puts it.
    if (label.clip) {
      const Box clip = FromRect(*label.clip);
      const auto* rowRect = label.row ? eng::RectTransform::Of(&label.row->GetTransform()) : nullptr;
      const bool inRow = rowRect && box.Within(FromRect(rowRect->ScreenRect()), slack);
      if (!box.Within(clip, 1.f) && !inRow) faults.push_back(Fault("cut", label.path, box, "cut by its mask"));
    }
    const std::string ellipsis = "\xE2\x80\xA6";
    if (label.shown.find(ellipsis) != std::string::npos && label.source.find(ellipsis) == std::string::npos)
      faults.push_back(Fault("cut", label.path, box, "shortened to \"" + label.shown + "\""));
    const int glyphs = label.visibleGlyphs;
    if (label.glyphsWithInk < glyphs && label.glyphsWithInk * 5 < glyphs * 4)
      faults.push_back(Fault("cut", label.path, box,
                             fmt::format("{} of its {} glyphs are hidden", glyphs - label.glyphsWithInk, glyphs)));
    if (label.contrast < FrameCheck::kMinContrast)
      // Rounded down: a figure under the least reads under it ("2.9:1", never "3.0:1").
      faults.push_back(Fault("contrast", label.path, box,
                             fmt::format("contrast {:.1f}:1", std::floor(label.contrast * 10) / 10)));
  }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const Label& a = *shown[i];
      const Label& b = *shown[j];
      if (a.object == b.object || !a.visibleBox.Meets(b.visibleBox)) continue;
      bool meet = false;
      for (size_t ga = 0; ga < a.glyphs.size() && !meet; ++ga)
        for (size_t gb = 0; gb < b.glyphs.size() && !meet; ++gb)
          meet = a.visible[ga] && b.visible[gb] && a.glyphs[ga].Meets(b.glyphs[gb]);
      if (meet)
        faults.push_back(Fault("overlap", a.path, a.box,
                               fmt::format("meets \"{}\" of {} [{:.0f}..{:.0f} x {:.0f}..{:.0f}]", b.shown, b.path,
                                           b.box.x0, b.box.x1, b.box.y0, b.box.y1)));
    }
}

}  // namespace

std::string FrameFault::Line() const {
  return fmt::format("{} {} [{:.0f}..{:.0f} x {:.0f}..{:.0f}] {}", check, path, x0, x1, y0, y1, detail);
}

double FrameCheck::Contrast(const float a[3], const float b[3]) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::vector<FrameFault> FrameCheck::Run(eng::Engine& engine, eng::WindowHost& window,
                                        const std::filesystem::path& png) {
  (void)window.ReadFrame();  // makes the window's context current
  eng::GlRenderer& renderer = window.Renderer();
  const Objects objects;
  const eng::RenderPlan plan = eng::SceneCollector(renderer.Images()).Collect(engine);
  renderer.Draw(WithoutTexts(plan, objects));
  const eng::RgbaImage back = renderer.ReadFrame();
  renderer.Draw(plan);
  const eng::RgbaImage frame = renderer.ReadFrame();
  eng::PngFile::Write(png, frame);

  std::vector<FrameFault> faults;
  CheckArt(plan, objects, faults);
  const std::vector<Placed> placed = InDrawOrder(plan, objects);
  std::vector<Label> labels = CollectLabels(placed, objects);
  const std::vector<Cover> covers = CoversOf(placed);
  const Box screen{0.f, 0.f, static_cast<float>(frame.width), static_cast<float>(frame.height)};
  for (Label& label : labels) FindVisible(label, covers, screen);
  if (back.width == frame.width && back.height == frame.height)
    for (Label& label : labels) {
      std::vector<Box> others;
      for (const Label& other : labels)
        if (&other != &label && other.visibleBox.Meets(label.box))
          for (size_t i = 0; i < other.glyphs.size(); ++i)
            if (other.visible[i]) others.push_back(other.glyphs[i]);
      Measure(label, frame, back, others);
    }
  CheckLabels(labels, frame.width, frame.height, objects, engine, faults);
  return faults;
}

}  // namespace app
