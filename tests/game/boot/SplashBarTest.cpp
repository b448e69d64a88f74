/*
 * Builds the splash scene into the active scene and sets its loading slider to three values,
 * measuring the fill rectangle against the bar after each one.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/boot/SplashScene.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace {

class SplashBarTest : public testing_support::EngineTest {};

// The fill spans the bar's height and as much of its width as the value says, never more.
TEST_F(SplashBarTest, TheFillNeverOutgrowsItsBar) {
  SplashScene::Build(Engine().ActiveScene());
  eng::GameObject* splash = eng::GameObject::Find("SplashScene");
  ASSERT_NE(splash, nullptr);
  eng::Slider* slider = splash->GetComponent<SplashScene>()->loadingSlider.TryGet();
  ASSERT_NE(slider, nullptr);
  eng::RectTransform* fill = slider->FillRect();
  ASSERT_NE(fill, nullptr);
  const eng::Vector2 bar = slider->GetGameObject().GetComponent<eng::RectTransform>()->Size();
  // Both ends and the middle are tried: a bar 400 wide must give fills 0, 200 and 400 wide, with
  // the height unchanged.
  for (float value : {0.f, 0.5f, 1.f}) {
    slider->SetValue(value);
    EXPECT_FLOAT_EQ(fill->Size().x, bar.x * value) << value;
    EXPECT_FLOAT_EQ(fill->Size().y, bar.y) << value;
  }
}

}  // namespace
