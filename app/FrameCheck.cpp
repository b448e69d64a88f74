// Index:
// ---- Boxes and objects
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
#include "engine/render/PngFile.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/WindowHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

#include <fmt/format.h>

#include <algorithm>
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

 private:
  void Index(const eng::GameObject& go) {
    byId_[go.InstanceId()] = &go;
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
};

// ---- Labels: the texts drawn, with their glyphs' boxes

struct Label {
  const eng::GameObject* object = nullptr;
  std::string path;
  std::string shown;   // the glyphs drawn, in order
  std::string source;  // the text as set on the component
  std::vector<Box> glyphs;
  Box box;                          // all glyphs
  std::optional<eng::Rect> clip;    // the mask's clip, screen pixels
  float size = 0;                   // the glyphs' size on the screen (pixels)
  const eng::Text* text = nullptr;  // a canvas text (null: a world text)
  // Measured on the pixels:
  int glyphsWithInk = 0;
  double contrast = 0;
};

// A glyph's ink box: from a fifth of its size under the baseline to three quarters above, from
// its pen point to the next glyph's on the line (the last one about half its size wide).
std::vector<Label> CollectLabels(const eng::RenderPlan& plan, const Objects& objects) {
  std::vector<Label> labels;
  auto add = [&](const eng::DrawItem& item, const eng::Camera* camera) {
    if (item.kind != eng::DrawItem::Kind::Text) return;
    const eng::GameObject* go = objects.Find(item.objectId);
    if (!go) return;
    const auto* text = go->GetComponent<eng::Text>();
    const auto* world = go->GetComponent<eng::WorldText>();
    if (!text && !world) return;  // a placeholder's own label: the missing art is reported instead
    Label label;
    label.object = go;
    label.path = go->Path();
    label.text = text;
    label.source = text ? text->PlainText() : world->GetText();
    label.clip = item.clip;
    auto toScreen = [&](float x, float y) {
      const eng::Vector3 p(item.text.toWorld * eng::Vector4(x, y, 0.f, 1.f));
      if (!camera) return eng::Vector2(p.x, p.y);
      const eng::Vector3 s = camera->WorldToScreenPoint(p);
      return eng::Vector2(s.x, s.y);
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
    if (!label.glyphs.empty()) labels.push_back(std::move(label));
  };
  for (size_t i : plan.overlays)
    for (const eng::DrawItem& item : plan.canvases[i].items) add(item, nullptr);
  for (const eng::CameraPass& pass : plan.passes)
    for (const eng::CameraPass::Blended& b : pass.blended) {
      if (b.kind == eng::CameraPass::Blended::Kind::Canvas)
        for (const eng::DrawItem& item : plan.canvases[b.index].items) add(item, pass.camera);
      else if (b.kind == eng::CameraPass::Blended::Kind::World)
        add(plan.world[b.index].item, pass.camera);
    }
  return labels;
}

// The plan with the glyphs of every text taken out (the placeholders' own labels stay: they are
// part of the picture behind).
eng::RenderPlan WithoutTexts(const eng::RenderPlan& plan, const Objects& objects) {
  eng::RenderPlan bare = plan;
  auto strip = [&](eng::DrawItem& item) {
    if (item.kind != eng::DrawItem::Kind::Text) return;
    if (const eng::GameObject* go = objects.Find(item.objectId);
        go && (go->GetComponent<eng::Text>() || go->GetComponent<eng::WorldText>()))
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

// Counts the glyphs that change the frame and measures the contrast of the label's ink: the
// pixels that the text changes most (the glyphs' cores), as drawn, against the same pixels
// without the texts.
void Measure(Label& label, const eng::RgbaImage& frame, const eng::RgbaImage& back) {
  struct Ink {
    int diff;
    const std::uint8_t* drawn;
    const std::uint8_t* behind;
  };
  std::vector<Ink> ink;
  for (const Box& g : label.glyphs) {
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
        if (diff > 3) {
          any = true;
          ink.push_back({diff, a, b});
        }
      }
    if (any) ++label.glyphsWithInk;
  }
  if (ink.empty()) return;
  std::sort(ink.begin(), ink.end(), [](const Ink& a, const Ink& b) { return a.diff > b.diff; });
  const size_t core = std::max<size_t>(1, ink.size() * 3 / 10);
  float drawn[3] = {0, 0, 0}, behind[3] = {0, 0, 0};
  for (size_t i = 0; i < core; ++i)
    for (int c = 0; c < 3; ++c) drawn[c] += ink[i].drawn[c], behind[c] += ink[i].behind[c];
  for (int c = 0; c < 3; ++c) drawn[c] /= static_cast<float>(core), behind[c] /= static_cast<float>(core);
  label.contrast = FrameCheck::Contrast(drawn, behind);
}

// ---- The checks

bool LooksLikeKey(const std::string& text, const Objects& objects, eng::Engine& engine) {
  if (text.empty() || text.find_first_of(" \t\n") != std::string::npos) return false;
  if (objects.CodeNames().count(text)) return true;
  if (auto* terms = engine.TryService<eng::Localization>(); terms && terms->HasTerm(text)) return true;
  if (auto* assets = engine.TryService<eng::Assets>(); assets && assets->Contains(text)) return true;
  return false;
}

// The popup panel or the button a text belongs to: the nearest of its ancestors named "Panel" or
// with a button, other than the text's own object.
const eng::RectTransform* Holder(const eng::GameObject& go, bool& button) {
  for (const eng::GameObject* o = ParentOf(go); o; o = ParentOf(*o)) {
    const auto* rt = eng::RectTransform::Of(&o->GetTransform());
    if (!rt) return nullptr;
    if (o->GetComponent<eng::Button>()) return button = true, rt;
    if (o->Name() == "Panel") return button = false, rt;
  }
  return nullptr;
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
    if (go) {
      if (const auto* image = go->GetComponent<eng::Image>()) sprite = image->ActiveSprite();
      if (const auto* renderer = go->GetComponent<eng::SpriteRenderer>()) sprite = renderer->GetSprite();
    }
    const bool labelled = item.texture.kind == eng::TextureKind::RoundedRect;
    const bool bare = item.texture.kind == eng::TextureKind::White && sprite && !sprite->plain;
    const bool square = item.texture.kind == eng::TextureKind::White && go && IsFlatSquare(*go);
    if (!labelled && !bare && !square) return;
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
           square   ? "(a flat square where an icon belongs)"
           : sprite ? sprite->name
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
      }
    };
    meshes(pass.opaque);
    meshes(pass.transparentMeshes);
  }
}

void CheckLabels(std::vector<Label>& labels, int width, int height, const Objects& objects, eng::Engine& engine,
                 std::vector<FrameFault>& faults) {
  const Box screen{0.f, 0.f, static_cast<float>(width), static_cast<float>(height)};
  std::vector<const Label*> shown;
  for (const Label& label : labels) {
    if (label.glyphsWithInk == 0) continue;  // covered wholly: not on the screen
    shown.push_back(&label);
    const Box& box = label.box;
    if (LooksLikeKey(label.source, objects, engine) ||
        (label.shown != label.source && LooksLikeKey(label.shown, objects, engine)))
      faults.push_back(Fault("raw-key", label.path, box, "\"" + label.source + "\""));

    const float slack = std::max(2.f, 0.12f * label.size);
    if (!box.Within(screen, 1.f)) faults.push_back(Fault("outside", label.path, box, "runs off the screen"));
    if (label.text) {
      const auto* rt = eng::RectTransform::Of(&label.object->GetTransform());
      const Box own = rt ? FromRect(rt->ScreenRect()) : Box{};
      if (rt && !box.Within(own, slack))
        faults.push_back(Fault("outside", label.path, box,
                               fmt::format("runs out of its rectangle [{:.0f}..{:.0f} x {:.0f}..{:.0f}]", own.x0,
                                           own.x1, own.y0, own.y1)));
      bool button = false;
      if (const eng::RectTransform* holder = Holder(*label.object, button)) {
        const Box outer = FromRect(holder->ScreenRect());
        if (!box.Within(outer, slack))
          faults.push_back(
              Fault("outside", label.path, box,
                    fmt::format("runs out of its {} {} [{:.0f}..{:.0f} x {:.0f}..{:.0f}]", button ? "button" : "panel",
                                holder->GetGameObject().Name(), outer.x0, outer.x1, outer.y0, outer.y1)));
        // A button's one label stands in the middle of the button when it is centred.
        if (button && label.text->Alignment() == eng::TextAnchor::MiddleCenter && box.Within(outer, slack)) {
          const float dx = (box.x0 + box.x1) / 2 - (outer.x0 + outer.x1) / 2;
          const float dy = (box.y0 + box.y1) / 2 - (outer.y0 + outer.y1) / 2;
          const bool onlyLabel = holder->GetGameObject().GetComponentsInChildren<eng::Text>().size() == 1;
          if (onlyLabel && (std::fabs(dx) > std::max(4.f, outer.Width() * 0.12f) ||
                            std::fabs(dy) > std::max(4.f, outer.Height() * 0.2f)))
            faults.push_back(Fault("alignment", label.path, box,
                                   fmt::format("stands {:.0f}, {:.0f} px from the middle of its button {}", dx, dy,
                                               holder->GetGameObject().Name())));
        }
      }
      // Inside its rectangle, where the alignment puts it.
      if (rt && box.Within(own, slack)) {
        const int a = static_cast<int>(label.text->Alignment());
        const int column = a % 3, row = a / 3;  // left, centre, right; upper, middle, lower
        const float tolX = std::max(4.f, 0.6f * label.size), tolY = std::max(4.f, 0.5f * label.size);
        const float left = box.x0 - own.x0, right = own.x1 - box.x1, top = own.y1 - box.y1, bottom = box.y0 - own.y0;
        const bool offX = column == 0 ? left > tolX : column == 2 ? right > tolX : std::fabs(left - right) > 2 * tolX;
        const bool offY = row == 0 ? top > tolY : row == 2 ? bottom > tolY : std::fabs(top - bottom) > 2 * tolY;
        if ((offX && own.Width() > box.Width() + tolX) || (offY && own.Height() > box.Height() + tolY))
          faults.push_back(Fault("alignment", label.path, box,
                                 fmt::format("stands off its alignment in [{:.0f}..{:.0f} x {:.0f}..{:.0f}]", own.x0,
                                             own.x1, own.y0, own.y1)));
      }
    }
    if (label.clip) {
      const Box clip = FromRect(*label.clip);
      if (!box.Within(clip, 1.f)) faults.push_back(Fault("cut", label.path, box, "cut by its mask"));
    }
    const std::string ellipsis = "\xE2\x80\xA6";
    if (label.shown.find(ellipsis) != std::string::npos && label.source.find(ellipsis) == std::string::npos)
      faults.push_back(Fault("cut", label.path, box, "shortened to \"" + label.shown + "\""));
    const int glyphs = static_cast<int>(label.glyphs.size());
    if (label.glyphsWithInk < glyphs && label.glyphsWithInk * 5 < glyphs * 4)
      faults.push_back(Fault("cut", label.path, box,
                             fmt::format("{} of its {} glyphs are hidden", glyphs - label.glyphsWithInk, glyphs)));
    if (label.contrast < FrameCheck::kMinContrast)
      faults.push_back(Fault("contrast", label.path, box, fmt::format("contrast {:.1f}:1", label.contrast)));
  }
  for (size_t i = 0; i < shown.size(); ++i)
    for (size_t j = i + 1; j < shown.size(); ++j) {
      const Label& a = *shown[i];
      const Label& b = *shown[j];
      if (a.object == b.object || !a.box.Meets(b.box)) continue;
      bool meet = false;
      for (const Box& ga : a.glyphs)
        for (const Box& gb : b.glyphs) meet = meet || ga.Meets(gb);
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
  std::vector<Label> labels = CollectLabels(plan, objects);
  if (back.width == frame.width && back.height == frame.height)
    for (Label& label : labels) Measure(label, frame, back);
  CheckLabels(labels, frame.width, frame.height, objects, engine, faults);
  return faults;
}

}  // namespace app
