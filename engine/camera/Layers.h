#pragma once
// Layer names (32 layers) and layer masks. Built-in layers: 0 "Default", 1 "TransparentFX",
// 2 "Ignore Raycast", 4 "Water", 5 "UI". The game names its own layers at start-up.
// Names are kept per engine (a fresh engine knows only the built-ins); without a running
// engine only the built-ins are known.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace eng {

class Engine;

// A set of layers as bits: bit n is layer n.
struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}  // NOLINT: masks convert from and to int freely
  constexpr operator int() const { return value; }

  static constexpr LayerMask Everything() { return LayerMask(-1); }
  static constexpr LayerMask Nothing() { return LayerMask(0); }
  // Layer outside 0..31: false.
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < 32 && ((static_cast<std::uint32_t>(value) >> layer) & 1u) != 0;
  }

  // Index of a named layer, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Name of a layer, or "" when it has none (or is outside 0..31).
  static std::string LayerToName(int layer);
  // Mask of the named layers. Throws std::invalid_argument naming the first unknown layer.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static LayerMask GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
};

class Layers {
 public:
  static constexpr int kCount = 32;
  // The first layer that Register hands out; lower ones are reserved for built-ins.
  static constexpr int kFirstUserLayer = 8;
  static constexpr int kDefault = 0, kTransparentFX = 1, kIgnoreRaycast = 2, kWater = 4, kUI = 5;

  // Names `layer`. Naming a layer again with the same name is allowed. Throws std::invalid_argument
  // for a layer outside 0..31, an empty name, a built-in layer, a layer that already has another
  // name, or a name already used by another layer.
  static void Define(int layer, const std::string& name);
  // The layer of `name`, naming the first free user layer (8 and up) when it has none yet.
  // Throws std::invalid_argument for an empty name, std::length_error when all layers are named.
  static int Register(const std::string& name);

  static int NameToLayer(std::string_view name) { return LayerMask::NameToLayer(name); }
  static std::string LayerToName(int layer) { return LayerMask::LayerToName(layer); }
};

}  // namespace eng
