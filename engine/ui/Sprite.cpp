/*
 * Builds the three kinds of sprite, each filled in while still mutable and then handed out as a
 * pointer to const.
 */
#include "engine/ui/Sprite.h"

#include <cmath>
#include <stdexcept>

namespace eng {

std::shared_ptr<const Sprite> Sprite::Make(std::string name, Vector2 size, Vector2 pivot, float pixelsPerUnit,
                                           std::string texture) {
  if (name.empty()) throw std::invalid_argument("Sprite::Make: the sprite name is empty");
  // Written as a negated comparison so that NaN fails too; infinity passes "> 0" and needs its own
  // test.
  if (!(size.x > 0.f && size.y > 0.f) || !std::isfinite(size.x) || !std::isfinite(size.y))
    throw std::invalid_argument("Sprite::Make: sprite \"" + name + "\" needs a positive size, got " +
                                std::to_string(size.x) + " x " + std::to_string(size.y));
  if (!(pixelsPerUnit > 0.f) || !std::isfinite(pixelsPerUnit))
    throw std::invalid_argument("Sprite::Make: sprite \"" + name + "\" needs positive pixels per unit, got " +
                                std::to_string(pixelsPerUnit));
  auto s = std::make_shared<Sprite>();
  // The moves come after the checks, because the messages above still read the name.
  s->name = std::move(name);
  s->size = size;
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit;
  s->texture = std::move(texture);
  return s;
}

std::shared_ptr<const Sprite> Sprite::Placeholder(std::string key) {
  // Size, pivot and scale keep the struct's defaults, and the empty texture is what tells the
  // registry there is no picture.
  auto s = std::make_shared<Sprite>();
  s->name = std::move(key);
  s->placeholder = true;
  return s;
}

std::shared_ptr<const Sprite> Sprite::Plain(std::string name) {
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->plain = true;
  return s;
}

}  // namespace eng
