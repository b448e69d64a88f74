/*
 * Builds tweens out of callbacks: alpha fades, pure timers and text typing. The factories wrap
 * their callbacks in closures and pass them to Make, which creates the core, registers it with the
 * global manager and returns a handle. Progress kept between steps of a typing tween lives in its
 * closure.
 */
#include "engine/tween/Tweens.h"

#include "engine/tween/FunctionTween.h"
#include "engine/tween/TextTyping.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

namespace {
template <class Core, class... Args>
Tween Make(Args&&... args) {
  auto& manager = TweenManager::Get();
  // If the core's constructor throws, nothing has been registered yet.
  auto core = std::make_shared<Core>(&manager, std::forward<Args>(args)...);
  manager.Register(core);
  return Tween(core);
}
}  // namespace

Tween Tweens::Fade(std::function<Color()> getter, std::function<void(Color)> setter, float alpha, float duration) {
  if (!getter || !setter) throw std::invalid_argument("[Tween] Fade needs a getter and a setter.");
  return Make<detail::ValueTween<float>>([getter] { return getter().a; },
                                         [getter, setter](float a) {
                                           Color c = getter();
                                           c.a = a;
                                           setter(c);
                                         },
                                         alpha, duration, "Fade");
}

Tween Tweens::Empty(float duration) {
  return Make<detail::FunctionTween>(duration, "Tween", detail::FunctionTween::StartFn{},
                                     detail::FunctionTween::ApplyFn{});
}

Tween Tweens::Text(std::function<void(const std::string&)> setter, std::string text, float duration, bool richText) {
  if (!setter) throw std::invalid_argument("[Text] A setter is needed.");
  auto typing = std::make_shared<TextTyping>(text, richText);
  // No count equals -1, so the first step calls the setter even for zero characters. Copies of the
  // closure share this counter.
  auto shown = std::make_shared<int>(-1);
  return Make<detail::FunctionTween>(
      duration, "Text", detail::FunctionTween::StartFn{}, [typing, shown, setter](float eased, int) {
        const int total = typing->VisibleCount();
        // The small offset stops rounding from losing a character: 0.7f of 10 gives 6.9999999,
        // which would floor to 6. The clamp handles eases that overshoot 0..1.
        const int n = std::clamp(static_cast<int>(std::floor(static_cast<double>(eased) * total + 1e-6)), 0, total);
        if (n == *shown) return;
        *shown = n;
        setter(typing->Prefix(n));
      });
}

Tween Tweens::TextAtSpeed(std::function<void(const std::string&)> setter, std::string text, float charactersPerSecond,
                          bool richText) {
  // The negated test also rejects NaN.
  if (!(charactersPerSecond > 0) || std::isinf(charactersPerSecond))
    throw std::invalid_argument("[Text] The typing speed must be positive, not " + std::to_string(charactersPerSecond) +
                                ".");
  // Must run before the text is moved away; 30 characters at 15 per second last 2 seconds.
  const int count = TextTyping(text, richText).VisibleCount();
  return Text(std::move(setter), std::move(text), static_cast<float>(count) / charactersPerSecond, richText);
}

}  // namespace eng
