// Floating texts: a copy of the template rises and fades, then goes; the template stays.
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/FloatingText.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

class FloatingTextTest : public testing_support::EngineTest {};

// With a duration of 1 s and a fadeDuration of 0.5 s, the checks fall at 0.45, 0.75 and 1.1 s:
// before the fade, inside it and after the end.
TEST_F(FloatingTextTest, AnAnchoredTextRisesUnderItsParentAndFadesOut) {
  auto& canvas = eng::RectTransform::Create("Canvas");
  auto& templ = eng::RectTransform::Create("CoinText").GetGameObject();
  templ.AddComponent<eng::Text>().SetText("template");
  auto& ft = templ.AddComponent<FloatingText>();
  ft.riseDistance = 40.f;
  ft.duration = 1.f;
  ft.fadeDuration = 0.5f;
  templ.SetActive(false);

  FloatingText& shown = FloatingText::SpawnAnchored(templ, canvas, {10.f, 20.f}, "<size=36>+60</size>");
  // The Ref is what the test asks once the copy may be gone. The plain reference and rect must not
  // be touched after the last Advance.
  eng::Ref<FloatingText> copy(&shown);
  auto* rect = dynamic_cast<eng::RectTransform*>(&shown.GetTransform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(shown.GetTransform().Parent(), &canvas);
  EXPECT_TRUE(shown.GetGameObject().ActiveSelf());
  EXPECT_EQ(shown.GetGameObject().GetComponent<eng::Text>()->GetText(), "<size=36>+60</size>");
  EXPECT_EQ(templ.GetComponent<eng::Text>()->GetText(), "template");
  // The template was switched off before spawning, so an active copy beside an inactive template
  // shows that the two states are separate.
  EXPECT_FALSE(templ.ActiveSelf());

  Advance(0.45);
  EXPECT_GT(rect->AnchoredPosition().y, 20.f);
  EXPECT_FLOAT_EQ(rect->AnchoredPosition().x, 10.f);
  EXPECT_FLOAT_EQ(shown.Alpha(), 1.f) << "full until its fade starts";
  Advance(0.3);
  ASSERT_TRUE(copy);
  EXPECT_GT(copy->Alpha(), 0.f);
  EXPECT_LT(copy->Alpha(), 1.f);
  Advance(0.35);
  // At 1.1 s the copy has been destroyed, so the Ref turns false and the canvas has lost its one
  // child.
  EXPECT_FALSE(copy);
  EXPECT_EQ(canvas.ChildCount(), 0);

  // The template is reused as it was.
  FloatingText& again = FloatingText::SpawnAnchored(templ, canvas, {0.f, 0.f}, "+2");
  EXPECT_FLOAT_EQ(again.Alpha(), 1.f);
  EXPECT_EQ(again.GetText(), "+2");
}

TEST_F(FloatingTextTest, ATemplateWithoutTheComponentIsRefusedByName) {
  auto& plain = eng::GameObject::Create("PlainText");
  try {
    FloatingText::Spawn(plain, {0.f, 0.f, 0.f}, "10");
    ADD_FAILURE() << "spawned from a template without FloatingText";
  } catch (const std::invalid_argument& e) {
    // The message has to carry the object's name, so that a wrongly set up template can be found
    // from the error.
    EXPECT_NE(std::string(e.what()).find("PlainText"), std::string::npos) << e.what();
  }
}

}  // namespace
