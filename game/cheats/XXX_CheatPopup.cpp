/*
 * Builds the cheat panel's widget tree in code, connects its buttons and runs its timed steps.
 * Awake sets up the canvas and creates the widgets; Start comes later and wires them. A click
 * reaches the panel through a reference that is checked at the time of the click, so nothing runs
 * once the panel has gone. Update moves two independent states forward: the phase of the toast and
 * the scene reload that is waiting. ShowToast restarts the first and may cancel the second, while
 * ClosePopup ends both and hands a waiting restart to the engine's scheduler, which does not need
 * the panel.
 */
#include "game/cheats/XXX_CheatPopup.h"

#include "engine/core/DescribeException.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SortingLayer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/ui/ArtKeys.h"
#include "game/ui/PopupManager.h"

#include <algorithm>
#include <exception>

namespace {

// The text is left as a raycast target here. The callers turn that off, so that a tap on a caption
// reaches the button, field or dropdown beneath it.
eng::Text& AddText(eng::RectTransform& rt, const std::string& text, float fontSize, eng::TextAnchor alignment,
                   eng::Color color) {
  auto& t = rt.GetGameObject().AddComponent<eng::Text>();
  t.SetText(text);
  t.SetFontSize(fontSize);
  t.SetAlignment(alignment);
  t.SetColor(color);
  return t;
}

// The child covers its parent completely. Callers that want a margin move the offsets after this
// call, because Stretch sets the rect that they start from.
eng::RectTransform& Filling(const std::string& name, eng::Transform& parent) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  rt.Stretch();
  return rt;
}

// Only the normal, highlighted and pressed colours and the fade are set. The selected and disabled
// colours and the multiplier keep the ColorBlock defaults until a caller changes them.
eng::ColorBlock Colors(eng::Color normal, eng::Color highlighted, eng::Color pressed) {
  eng::ColorBlock colors;
  colors.normalColor = normal;
  colors.highlightedColor = highlighted;
  colors.pressedColor = pressed;
  colors.fadeDuration = 0.1f;
  return colors;
}

// The row decides its children's widths but not their heights. A widget made for a row therefore
// needs a LayoutElement for its width and a size delta for its height; the row builders below set
// both.
eng::HorizontalLayoutGroup& AddRowLayout(eng::RectTransform& row, eng::TextAnchor alignment) {
  auto& layout = row.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  layout.SetSpacing(15.f);
  layout.SetChildControlWidth(true);
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildAlignment(alignment);
  return layout;
}

}  // namespace

// ---- Dice number buttons

void XXX_CheatPopup::DiceButtonHandler::Initialize(int value, bool dice1, XXX_CheatPopup* popup) {
  // Has to run before Start connects the click. CreateDiceNumberButton calls it right after adding
  // the component, so a click never meets the default value 0 or an empty panel reference.
  diceValue = value;
  isDice1 = dice1;
  cheatPopup = eng::Ref<XXX_CheatPopup>(popup);
}

// The listener holds a Ref and not `this`, so a click that arrives after the handler is destroyed
// finds nothing and is dropped. On an object without a Button no listener is added.
void XXX_CheatPopup::DiceButtonHandler::Start() {
  if (auto* button = GetComponent<eng::Button>()) {
    eng::Ref<DiceButtonHandler> self(this);
    button->onClick.AddListener([self] {
      if (DiceButtonHandler* h = self.TryGet()) h->OnClick();
    });
  }
}

// The panel is looked up at each click. Once it is gone the click is ignored, and otherwise
// isDice1 chooses which of the two dice receives the value.
void XXX_CheatPopup::DiceButtonHandler::OnClick() {
  XXX_CheatPopup* popup = cheatPopup.TryGet();
  if (!popup) return;
  if (isDice1)
    popup->OnDice1ButtonClicked(diceValue);
  else
    popup->OnDice2ButtonClicked(diceValue);
}

// ---- Creation and wiring

void XXX_CheatPopup::Awake() {
  eng::GameObject& go = GetGameObject();
  auto* rt = dynamic_cast<eng::RectTransform*>(&go.GetTransform());
  // A plain Transform cannot be stretched or hold the canvas layout, so the build stops here,
  // before any widget exists.
  if (!rt) throw std::logic_error("XXX_CheatPopup needs an object with a RectTransform");
  rt->Stretch();
  // The object may already carry a canvas, scaler or raycaster. Those are reused and configured,
  // so no second one is added.
  auto& canvas = go.GetOrAddComponent<eng::Canvas>();
  canvas.SetRenderMode(eng::CanvasRenderMode::ScreenSpaceOverlay);
  // The layer is defined before the canvas is given its name, so that the name is known even in a
  // scene where nothing else has defined it.
  eng::SortingLayer::Define("UI");
  canvas.SetOverrideSorting(true);
  canvas.SetSortingLayerName("UI");
  canvas.SetSortingOrder(SORTING_ORDER);
  auto& scaler = go.GetOrAddComponent<eng::CanvasScaler>();
  scaler.SetUiScaleMode(eng::CanvasScaleMode::ScaleWithScreenSize);
  scaler.SetReferenceResolution({REFERENCE_WIDTH, REFERENCE_HEIGHT});
  scaler.SetScreenMatchMode(eng::ScreenMatchMode::Expand);
  scaler.SetReferencePixelsPerUnit(100.f);
  go.GetOrAddComponent<eng::GraphicRaycaster>();
  BuildUI();
  // The toast is made after the background and beside it under the same root, so it draws over the
  // sections and does not scroll with them.
  BuildToast(*rt);
}

// The tree is Background, holding Header and ScrollView; ScrollView holds Viewport, and Viewport
// holds Content, to which the sections are added.
void XXX_CheatPopup::BuildUI() {
  eng::Transform& root = GetGameObject().GetTransform();
  eng::RectTransform& background = Filling("Background", root);
  background.GetGameObject().AddComponent<eng::Image>().SetColor({0.1f, 0.1f, 0.15f, 0.95f});

  eng::RectTransform& header = eng::RectTransform::Create("Header", &background);
  header.SetAnchors({0.f, 1.f}, {1.f, 1.f});
  header.SetPivot({0.5f, 1.f});
  // The height of 120 is repeated as the top offset of the scroll view below. Change both
  // together, or the header will cover the first section or leave a gap.
  header.SetSizeDelta({0.f, 120.f});
  header.SetAnchoredPosition({0.f, 0.f});
  header.GetGameObject().AddComponent<eng::Image>().SetColor({0.08f, 0.08f, 0.12f, 0.95f});
  auto& headerLayout = header.GetGameObject().AddComponent<eng::HorizontalLayoutGroup>();
  headerLayout.SetPadding({20, 20, 0, 0});
  headerLayout.SetChildControlWidth(false);
  headerLayout.SetChildControlHeight(false);
  headerLayout.SetChildForceExpandWidth(false);
  headerLayout.SetChildForceExpandHeight(false);
  headerLayout.SetChildAlignment(eng::TextAnchor::MiddleCenter);

  eng::RectTransform& title = eng::RectTransform::Create("Title", &header);
  title.SetSizeDelta({700.f, 80.f});
  AddText(title, "치트 메뉴", 56.f, eng::TextAnchor::MiddleCenter, {0.3f, 0.8f, 1.f, 1.f}).SetRaycastTarget(false);
  auto& titleLayout = title.GetGameObject().AddComponent<eng::LayoutElement>();
  titleLayout.SetPreferredWidth(700.f);
  titleLayout.SetPreferredHeight(80.f);
  titleLayout.SetFlexibleWidth(1.f);

  eng::RectTransform& close = eng::RectTransform::Create("CloseBtn", &header);
  close.SetAnchors({1.f, 1.f}, {1.f, 1.f});
  close.SetPivot({1.f, 1.f});
  close.SetSizeDelta({80.f, 80.f});
  close.SetAnchoredPosition({-10.f, -10.f});
  // Takes the button out of the header's layout. Otherwise the layout would line it up beside the
  // title and override the corner position set by the anchors.
  close.GetGameObject().AddComponent<eng::LayoutElement>().SetIgnoreLayout(true);
  auto& closeImage = close.GetGameObject().AddComponent<eng::Image>();
  closeImage.SetColor({0.9f, 0.3f, 0.3f, 1.f});
  auto& closeButton = close.GetGameObject().AddComponent<eng::Button>();
  closeButton.SetTargetGraphic(&closeImage);
  closeButton.SetColors(Colors({0.9f, 0.3f, 0.3f, 1.f}, {1.f, 0.4f, 0.4f, 1.f}, {0.7f, 0.2f, 0.2f, 1.f}));
  OnClick(eng::Ref<eng::Button>(&closeButton), &XXX_CheatPopup::ClosePopup);
  AddText(Filling("Text", close), "✕", 50.f, eng::TextAnchor::MiddleCenter, {1.f, 1.f, 1.f, 1.f})
      .SetRaycastTarget(false);

  eng::RectTransform& scrollRt = Filling("ScrollView", background);
  scrollRt.SetOffsetMax({0.f, -120.f});
  scrollRt.GetGameObject().AddComponent<eng::Image>().SetColor({0.15f, 0.15f, 0.2f, 0.5f});
  auto& scroll = scrollRt.GetGameObject().AddComponent<eng::ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  eng::RectTransform& viewport = Filling("Viewport", scrollRt);
  // The mask takes its shape from this image, so the image must exist and be opaque;
  // SetShowMaskGraphic(false) then keeps the white from being drawn.
  viewport.GetGameObject().AddComponent<eng::Image>().SetColor({1.f, 1.f, 1.f, 1.f});
  viewport.GetGameObject().AddComponent<eng::Mask>().SetShowMaskGraphic(false);
  eng::RectTransform& content = eng::RectTransform::Create("Content", &viewport);
  content.SetAnchors({0.f, 1.f}, {1.f, 1.f});
  content.SetPivot({0.5f, 1.f});
  content.SetSizeDelta({0.f, 0.f});
  content.SetAnchoredPosition({0.f, 0.f});
  auto& layout = content.GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
  layout.SetSpacing(40.f);
  layout.SetPadding({40, 40, 40, 40});
  layout.SetChildControlWidth(true);
  // The sections' heights come from their own layouts in the same pass, so that they stack at once.
  layout.SetChildControlHeight(true);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildAlignment(eng::TextAnchor::UpperCenter);
  // Content starts with height 0 and grows to the sum of its sections. Without the fitter the
  // scroll view would see nothing to scroll.
  content.GetGameObject().AddComponent<eng::ContentSizeFitter>().SetVerticalFit(
      eng::ContentSizeFitter::FitMode::PreferredSize);
  scroll.SetContent(&content);
  scroll.SetViewport(&viewport);

  // The vertical layout stacks children in the order they are created, so the order of these calls
  // is the order on screen from top to bottom.
  BuildStarCountSection(content);
  BuildDiceSection(content);
  BuildSlotSection(content);
  BuildSceneTransitionSection(content);
  BuildItemSection(content);
  BuildTimeSection(content);
  BuildCollectionSection(content);
  BuildBoosterSection(content);
  BuildEventSection(content);
  BuildResetDataSection(content);
  BuildUnlockAllSection(content);
  BuildClearStageSection(content);
}

// The toast hangs 150 units above the bottom edge. Neither its image, its text nor its group takes
// raycasts, so it never blocks a button that it covers.
void XXX_CheatPopup::BuildToast(eng::Transform& canvas) {
  eng::RectTransform& toast = eng::RectTransform::Create("Toast", &canvas);
  toast.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
  toast.SetPivot({0.5f, 0.f});
  toast.SetSizeDelta({800.f, 100.f});
  toast.SetAnchoredPosition({0.f, 150.f});
  auto& image = toast.GetGameObject().AddComponent<eng::Image>();
  image.SetColor({0.1f, 0.1f, 0.1f, 0.95f});
  image.SetRaycastTarget(false);
  auto& group = toast.GetGameObject().AddComponent<eng::CanvasGroup>();
  group.SetAlpha(0.f);
  group.SetBlocksRaycasts(false);
  eng::Text& text = AddText(Filling("Text", toast), "", 32.f, eng::TextAnchor::MiddleCenter, {1.f, 1.f, 1.f, 1.f});
  text.SetRaycastTarget(false);
  // ShowToast and AdvanceToast work through these three references and check each one, so a lost
  // widget only skips its own step.
  toastObj = eng::Ref<eng::GameObject>(&toast.GetGameObject());
  toastText = eng::Ref<eng::Text>(&text);
  toastGroup = eng::Ref<eng::CanvasGroup>(&group);
  // Starts inactive as well as transparent. ShowToast activates it, and the end of the fade-out
  // puts it back into this state.
  toast.GetGameObject().SetActive(false);
}

// The clock line is filled at once here, so that it is not blank until the first update.
void XXX_CheatPopup::Start() {
  WirePlayerData();
  WireOutcomes();
  UpdateCurrentTimeDisplay();
}

// An empty button reference is skipped without a log. The handler receives the panel as its
// argument, so it should not capture `this`; a member function such as &XXX_CheatPopup::ClosePopup
// can be passed directly. Listeners add up: connecting the same button twice runs both handlers on
// one click.
void XXX_CheatPopup::OnClick(const eng::Ref<eng::Button>& button, std::function<void(XXX_CheatPopup&)> handler) {
  eng::Button* b = button.TryGet();
  if (!b) return;
  eng::Ref<XXX_CheatPopup> self(this);
  b->onClick.AddListener([self, handler = std::move(handler)] {
    if (XXX_CheatPopup* p = self.TryGet()) handler(*p);
  });
}

// Catches only exceptions derived from std::exception; others pass through. The message is
// appended straight to `errorLog`, so the prefix must bring its own separator and must not be
// null. The error toast goes through ShowToast and so also cancels a waiting unlock reload.
void XXX_CheatPopup::Guard(const char* errorLog, const std::function<void()>& command) {
  try {
    command();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string(errorLog) + e.what());
    ShowToast(std::string("오류: ") + e.what());
  }
}

// ---- Builders

eng::RectTransform& XXX_CheatPopup::CreateSectionPanel(eng::Transform& parent, const std::string& name) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  // The height of 0 is only a start: the content's layout sets it from the preferred height of
  // this panel's own layout. A title row of 50 and one row of 100 give 40 + 50 + 30 + 100 + 40 =
  // 260.
  rt.SetSizeDelta({900.f, 0.f});
  rt.GetGameObject().AddComponent<eng::Image>().SetColor({0.2f, 0.2f, 0.25f, 0.8f});
  auto& layout = rt.GetGameObject().AddComponent<eng::VerticalLayoutGroup>();
  layout.SetSpacing(30.f);
  layout.SetPadding({40, 40, 40, 40});
  // Rows keep the size they were created with, which is why the row builders set a size delta in
  // addition to their LayoutElement.
  layout.SetChildControlWidth(false);
  layout.SetChildControlHeight(false);
  layout.SetChildForceExpandWidth(false);
  layout.SetChildForceExpandHeight(false);
  layout.SetChildAlignment(eng::TextAnchor::UpperCenter);
  auto& element = rt.GetGameObject().AddComponent<eng::LayoutElement>();
  element.SetPreferredWidth(900.f);
  return rt;
}

// The title sits in a row of its own, so it stays centred and takes the same spacing as the other
// rows of the section.
void XXX_CheatPopup::CreateSectionTitle(eng::Transform& parent, const std::string& text) {
  eng::RectTransform& row = CreateCenterRow(parent, "TitleRow", 50.f);
  eng::RectTransform& title = eng::RectTransform::Create("SectionTitle", &row);
  title.SetSizeDelta({800.f, 50.f});
  AddText(title, text, 36.f, eng::TextAnchor::MiddleCenter, {1.f, 0.8f, 0.4f, 1.f}).SetRaycastTarget(false);
  auto& element = title.GetGameObject().AddComponent<eng::LayoutElement>();
  element.SetPreferredWidth(800.f);
  element.SetPreferredHeight(50.f);
}

eng::RectTransform& XXX_CheatPopup::CreateCenterRow(eng::Transform& parent, const std::string& name, float height) {
  eng::RectTransform& row = eng::RectTransform::Create(name, &parent);
  row.SetSizeDelta({840.f, height});
  AddRowLayout(row, eng::TextAnchor::MiddleCenter);
  auto& element = row.GetGameObject().AddComponent<eng::LayoutElement>();
  // Minimum and preferred height are equal, so a layout short of space does not squeeze the row.
  element.SetMinHeight(height);
  element.SetPreferredHeight(height);
  return row;
}

eng::RectTransform& XXX_CheatPopup::CreateHorizontalRow(eng::Transform& parent, const std::string& name, float height) {
  eng::RectTransform& row = CreateCenterRow(parent, name, height);
  // The layout is used without a null check because CreateCenterRow has just added it. If that
  // builder stops adding one, this line breaks.
  row.GetGameObject().GetComponent<eng::HorizontalLayoutGroup>()->SetChildAlignment(eng::TextAnchor::MiddleLeft);
  return row;
}

void XXX_CheatPopup::CreateLabelInRow(eng::Transform& parent, const std::string& text, float width) {
  eng::RectTransform& rt = eng::RectTransform::Create("Label", &parent);
  rt.SetSizeDelta({width, 50.f});
  AddText(rt, text, 28.f, eng::TextAnchor::MiddleLeft, {1.f, 1.f, 1.f, 1.f}).SetRaycastTarget(false);
  auto& element = rt.GetGameObject().AddComponent<eng::LayoutElement>();
  // Equal minimum and preferred widths with no flexible share pin the label to `width`, and the
  // field or dropdown beside it takes up what is left.
  element.SetMinWidth(width);
  element.SetPreferredWidth(width);
  element.SetFlexibleWidth(0.f);
}

eng::InputField& XXX_CheatPopup::CreateInputFieldInRow(eng::Transform& parent, const std::string& placeholder,
                                                       float width, float height) {
  eng::RectTransform& rt = eng::RectTransform::Create("InputField", &parent);
  rt.SetSizeDelta({width, height});
  auto& background = rt.GetGameObject().AddComponent<eng::Image>();
  background.SetColor({0.2f, 0.3f, 0.35f, 1.f});
  auto& element = rt.GetGameObject().AddComponent<eng::LayoutElement>();
  element.SetMinWidth(width);
  element.SetPreferredHeight(height);
  // The field takes the spare width of the row, with `width` as its minimum. In an 840 wide row
  // beside a label of 200, it gets 840 - 200 - 15 = 625.
  element.SetFlexibleWidth(1.f);
  eng::RectTransform& viewport = Filling("Text Viewport", rt);
  viewport.SetOffsetMin({10.f, 5.f});
  viewport.SetOffsetMax({-10.f, -5.f});
  viewport.GetGameObject().AddComponent<eng::Image>().SetColor({1.f, 1.f, 1.f, 1.f});
  // Clips digits that run past the field, while the inset viewport keeps them off its edges.
  viewport.GetGameObject().AddComponent<eng::Mask>().SetShowMaskGraphic(false);
  eng::Text& text = AddText(Filling("Text", viewport), "", 32.f, eng::TextAnchor::MiddleLeft, {1.f, 1.f, 1.f, 1.f});
  text.SetRaycastTarget(false);
  eng::Text& hint = AddText(Filling("Placeholder", viewport), placeholder, 32.f, eng::TextAnchor::MiddleLeft,
                            {0.5f, 0.5f, 0.5f, 0.5f});
  hint.SetFontStyle(eng::Text::FontStyle::Italic);
  hint.SetRaycastTarget(false);
  auto& field = rt.GetGameObject().AddComponent<eng::InputField>();
  field.SetTargetGraphic(&background);
  field.SetTextComponent(&text);
  field.SetPlaceholder(&hint);
  field.SetContentType(eng::InputField::ContentType::IntegerNumber);
  // The empty start text is set without notifying, so building the field does not look like
  // typing. Code that reads the field has to handle an empty string.
  field.SetTextWithoutNotify("");
  field.SetCaretColor({0.f, 1.f, 1.f, 1.f});
  field.SetCaretWidth(2);
  field.SetCaretBlinkRate(0.85f);
  field.SetSelectionColor({0.65f, 0.8f, 1.f, 0.5f});
  field.SetReadOnly(false);
  field.SetShouldHideMobileInput(false);
  field.SetKeyboardType(eng::InputField::KeyboardType::NumberPad);
  // Selected: the caret goes after the last character and the field takes typing.
  field.onSelect.AddListener([&field](const std::string&) {
    field.MoveTextEnd(false);
    field.ActivateInputField();
  });
  return field;
}

// Builds the closed control (caption and arrow) and the Template, the model for the open list. The
// Dropdown component is added last, when the parts it points to exist.
eng::Dropdown& XXX_CheatPopup::CreateDropdownInRow(eng::Transform& parent, float width, float height) {
  eng::RectTransform& rt = eng::RectTransform::Create("Dropdown", &parent);
  rt.SetSizeDelta({width, height});
  auto& image = rt.GetGameObject().AddComponent<eng::Image>();
  image.SetColor({0.3f, 0.25f, 0.3f, 1.f});
  auto& element = rt.GetGameObject().AddComponent<eng::LayoutElement>();
  element.SetMinWidth(width);
  element.SetPreferredHeight(height);
  element.SetFlexibleWidth(1.f);

  eng::RectTransform& labelRt = Filling("Label", rt);
  labelRt.SetOffsetMin({10.f, 2.f});
  // The wider right margin leaves room for the arrow, which is centred 32 units in from that edge.
  labelRt.SetOffsetMax({-45.f, -2.f});
  eng::Text& label = AddText(labelRt, "", 28.f, eng::TextAnchor::MiddleLeft, {1.f, 1.f, 1.f, 1.f});
  label.SetRichTextEnabled(true);
  label.SetRaycastTarget(false);

  eng::RectTransform& arrowRt = eng::RectTransform::Create("Arrow", &rt);
  arrowRt.SetAnchors({1.f, 0.5f}, {1.f, 0.5f});
  arrowRt.SetSizeDelta({27.6f, 19.2f});
  arrowRt.SetAnchoredPosition({-32.f, 0.f});
  auto& arrow = arrowRt.GetGameObject().AddComponent<eng::Image>();
  arrow.SetRaycastTarget(false);
  static constexpr const char* ARROW_KEY = "cheat_popup_arrow";
  // The picture comes from the drawn art (content/Art/Other), in white.
  arrow.SetColor({0.8f, 0.8f, 0.8f, 1.f});
  // A missing picture costs only a warning; the dropdown is still built and can be used.
  if (!ArtKeys::Dress(arrow, ARROW_KEY))
    eng::Log::Warning("[CheatPopup] cheat_popup_arrow.png not found in Resources folder");

  eng::RectTransform& list = eng::RectTransform::Create("Template", &rt);
  // Anchored to the dropdown's bottom edge with the pivot at its own top, so the list opens
  // downwards. At 300 high it shows a little over four entries of 70, and the others are reached
  // by scrolling.
  list.SetAnchors({0.f, 0.f}, {1.f, 0.f});
  list.SetPivot({0.5f, 1.f});
  list.SetSizeDelta({0.f, 300.f});
  list.SetAnchoredPosition({0.f, 2.f});
  list.GetGameObject().AddComponent<eng::Image>().SetColor({0.2f, 0.2f, 0.25f, 1.f});
  // The open list draws and takes taps above the rows that follow the dropdown.
  auto& listCanvas = list.GetGameObject().AddComponent<eng::Canvas>();
  listCanvas.SetOverrideSorting(true);
  listCanvas.SetSortingLayerName("UI");
  listCanvas.SetSortingOrder(SORTING_ORDER + 1);
  // A nested canvas with its own sorting needs its own raycaster; without it the list would be
  // drawn but its entries would not react to taps.
  list.GetGameObject().AddComponent<eng::GraphicRaycaster>();
  auto& listScroll = list.GetGameObject().AddComponent<eng::ScrollRect>();
  listScroll.SetHorizontal(false);
  listScroll.SetVertical(true);
  eng::RectTransform& listViewport = Filling("Viewport", list);
  listViewport.GetGameObject().AddComponent<eng::Image>().SetColor({1.f, 1.f, 1.f, 1.f});
  listViewport.GetGameObject().AddComponent<eng::Mask>().SetShowMaskGraphic(false);
  eng::RectTransform& listContent = eng::RectTransform::Create("Content", &listViewport);
  listContent.SetAnchors({0.f, 1.f}, {1.f, 1.f});
  listContent.SetPivot({0.5f, 1.f});
  listContent.SetSizeDelta({0.f, 70.f});
  listContent.SetAnchoredPosition({0.f, 0.f});
  listScroll.SetContent(&listContent);
  listScroll.SetViewport(&listViewport);
  // The model for one entry, which the dropdown copies for each option. Its toggle is what makes
  // an entry selectable, and its height matches the content's starting height of 70.
  eng::RectTransform& item = eng::RectTransform::Create("Item", &listContent);
  item.SetAnchors({0.f, 1.f}, {1.f, 1.f});
  item.SetPivot({0.5f, 1.f});
  item.SetSizeDelta({0.f, 70.f});
  item.SetAnchoredPosition({0.f, 0.f});
  eng::RectTransform& itemBackRt = Filling("Item Background", item);
  auto& itemBack = itemBackRt.GetGameObject().AddComponent<eng::Image>();
  itemBack.SetColor({0.25f, 0.25f, 0.3f, 1.f});
  eng::RectTransform& itemLabelRt = Filling("Item Label", item);
  itemLabelRt.SetOffsetMin({20.f, 5.f});
  itemLabelRt.SetOffsetMax({-20.f, -5.f});
  eng::Text& itemLabel = AddText(itemLabelRt, "", 28.f, eng::TextAnchor::MiddleLeft, {1.f, 1.f, 1.f, 1.f});
  itemLabel.SetRichTextEnabled(true);
  itemLabel.SetRaycastTarget(false);
  auto& toggle = item.GetGameObject().AddComponent<eng::Toggle>();
  toggle.SetTargetGraphic(&itemBack);
  toggle.SetIsOnWithoutNotify(true);

  auto& dropdown = rt.GetGameObject().AddComponent<eng::Dropdown>();
  dropdown.SetTargetGraphic(&image);
  dropdown.SetColors(Colors({1.f, 1.f, 1.f, 1.f}, {0.9f, 0.9f, 0.9f, 1.f}, {0.8f, 0.8f, 0.8f, 1.f}));
  dropdown.SetCaptionText(&label);
  dropdown.SetItemText(&itemLabel);
  dropdown.SetTemplate(&list);
  return dropdown;
}

eng::Button& XXX_CheatPopup::CreateButtonInRow(eng::Transform& parent, const std::string& text, float width,
                                               float height, eng::Color color) {
  // Low buttons are raised to MIN_BUTTON_HEIGHT: a request for 60 gives 100, while 120 stays 120.
  // Both the rect and the layout size use the raised value, so a row must allow for it.
  const float raised = std::max(height, MIN_BUTTON_HEIGHT);
  eng::RectTransform& rt = eng::RectTransform::Create("Button", &parent);
  rt.SetSizeDelta({width, raised});
  auto& image = rt.GetGameObject().AddComponent<eng::Image>();
  image.SetColor(color);
  auto& button = rt.GetGameObject().AddComponent<eng::Button>();
  button.SetTargetGraphic(&image);
  // The state colours are derived from the base colour: a channel of 0.5 becomes 0.6 when
  // highlighted, 0.4 when pressed and 0.25 when disabled. Highlighted and pressed are fully opaque
  // whatever the alpha of `color`.
  eng::ColorBlock colors = Colors(color, {1.2f * color.r, 1.2f * color.g, 1.2f * color.b, 1.f},
                                  {0.8f * color.r, 0.8f * color.g, 0.8f * color.b, 1.f});
  // Selected looks the same as normal, so a button does not stay tinted after it has been clicked.
  colors.selectedColor = color;
  colors.disabledColor = {0.5f * color.r, 0.5f * color.g, 0.5f * color.b, 0.5f};
  colors.colorMultiplier = 1.f;
  button.SetColors(colors);
  auto& element = rt.GetGameObject().AddComponent<eng::LayoutElement>();
  element.SetMinWidth(width);
  element.SetPreferredWidth(width);
  element.SetPreferredHeight(raised);
  element.SetFlexibleWidth(0.f);
  AddText(Filling("Text", rt), text, 36.f, eng::TextAnchor::MiddleCenter, {1.f, 1.f, 1.f, 1.f}).SetRaycastTarget(false);
  return button;
}

// `number` is only the object's name and caption; `diceValue` is what a click reports. The buttons
// share the spare width of their row and may shrink to 60 when it is narrow.
eng::Button& XXX_CheatPopup::CreateDiceNumberButton(eng::Transform& parent, int number, float width, float height,
                                                    int diceValue, bool isDice1) {
  eng::RectTransform& rt = eng::RectTransform::Create("DiceBtn_" + std::to_string(number), &parent);
  rt.SetSizeDelta({width, height});
  auto& image = rt.GetGameObject().AddComponent<eng::Image>();
  image.SetColor(DICE_PLAIN);
  auto& button = rt.GetGameObject().AddComponent<eng::Button>();
  button.SetTargetGraphic(&image);
  eng::ColorBlock colors = Colors(DICE_PLAIN, {0.35f, 0.35f, 0.4f, 1.f}, {0.15f, 0.15f, 0.2f, 1.f});
  colors.selectedColor = DICE_CHOSEN;
  button.SetColors(colors);
  auto& element = rt.GetGameObject().AddComponent<eng::LayoutElement>();
  element.SetPreferredWidth(width);
  element.SetPreferredHeight(height);
  element.SetFlexibleWidth(1.f);
  element.SetMinWidth(60.f);
  AddText(Filling("Text", rt), std::to_string(number), 36.f, eng::TextAnchor::MiddleCenter, {1.f, 1.f, 1.f, 1.f})
      .SetRaycastTarget(false);
  // The click goes through this component and not through the panel's OnClick helper. The handler
  // connects itself in its own Start, when the Button added above is already there.
  rt.GetGameObject().AddComponent<DiceButtonHandler>().Initialize(diceValue, isDice1, this);
  return button;
}

eng::Text& XXX_CheatPopup::CreateFixedText(eng::Transform& parent, const std::string& name, eng::Vector2 size,
                                           eng::Vector2 preferred, float fontSize, eng::Color color, bool layoutSizes) {
  eng::RectTransform& rt = eng::RectTransform::Create(name, &parent);
  rt.SetSizeDelta(size);
  eng::Text& text = AddText(rt, "", fontSize, eng::TextAnchor::MiddleCenter, color);
  text.SetRaycastTarget(false);
  // With `layoutSizes` false no LayoutElement is added and `preferred` is ignored, so only `size`
  // counts.
  if (layoutSizes) {
    auto& element = rt.GetGameObject().AddComponent<eng::LayoutElement>();
    element.SetPreferredWidth(preferred.x);
    element.SetPreferredHeight(preferred.y);
    element.SetFlexibleWidth(0.f);
  }
  return text;
}

// The old options are cleared first, so repeated calls do not pile up entries. Choosing entry 0
// does not notify, so a status line that depends on the choice must be refreshed by the caller.
void XXX_CheatPopup::SetEntries(const eng::Ref<eng::Dropdown>& dropdown, const std::vector<std::string>& texts) {
  if (eng::Dropdown* d = dropdown.TryGet()) {
    d->ClearOptions();
    d->AddOptions(texts);
    d->SetValueWithoutNotify(0);
  }
}

// ---- Toast and timed steps

// The restart after a data reset always runs (the stage must not go on with the old scene's state
// over the new record); the toast and the unlock-all reload stop.
void XXX_CheatPopup::StopTimedSteps() {
  // Phase 0 only stops the fade. The toast object keeps its current alpha and stays active, which
  // suits ShowToast, as it starts a new fade at once.
  toastPhase_ = 0;
  if (pending_ == TimedStep::UnlockReload) pending_ = TimedStep::None;
}

// The toast and the waiting step are tracked separately, so Toast and Restart can both be true at
// the same time. None is true only when both are idle. Waits already handed to the scheduler are
// not reported.
bool XXX_CheatPopup::IsRunning(TimedStep step) const {
  switch (step) {
    case TimedStep::None:
      return toastPhase_ == 0 && pending_ == TimedStep::None;
    case TimedStep::Toast:
      return toastPhase_ != 0;
    default:
      return pending_ == step;
  }
}

void XXX_CheatPopup::ShowToast(const std::string& message) {
  // Cancels a waiting unlock reload, so a command that wants both a toast and that reload must
  // show the toast first and set pending_ afterwards. A waiting restart survives in either order.
  StopTimedSteps();
  if (eng::Text* text = toastText.TryGet()) text->SetText(message);
  if (eng::GameObject* toast = toastObj.TryGet()) toast->SetActive(true);
  // Alpha is not reset here; the next AdvanceToast computes it from the elapsed time, so a toast
  // that replaces a visible one fades in again from near zero.
  toastPhase_ = 1;
  toastElapsed_ = 0;
}

// A toast lasts about 0.3 + 1.5 + 0.3 = 2.1 seconds. One call changes the phase at most once and
// drops the time left over, so a single long frame cannot skip the whole toast.
void XXX_CheatPopup::AdvanceToast(double dt) {
  eng::CanvasGroup* group = toastGroup.TryGet();
  switch (toastPhase_) {
    case 1:
      toastElapsed_ += dt;
      // A fade is linear: 0.1 of 0.3 seconds gives an alpha of about 0.33. The clamp holds it at 1
      // when a frame overshoots the end.
      if (group) group->SetAlpha(static_cast<float>(std::clamp(toastElapsed_ / TOAST_FADE_SECONDS, 0.0, 1.0)));
      if (toastElapsed_ >= TOAST_FADE_SECONDS) {
        if (group) group->SetAlpha(1.f);
        toastPhase_ = 2;
        toastElapsed_ = 0;
      }
      break;
    case 2:
      toastElapsed_ += dt;
      if (toastElapsed_ >= TOAST_HOLD_SECONDS) {
        toastPhase_ = 3;
        toastElapsed_ = 0;
      }
      break;
    case 3:
      toastElapsed_ += dt;
      if (group) group->SetAlpha(1.f - static_cast<float>(std::clamp(toastElapsed_ / TOAST_FADE_SECONDS, 0.0, 1.0)));
      if (toastElapsed_ >= TOAST_FADE_SECONDS) {
        if (group) group->SetAlpha(0.f);
        if (eng::GameObject* toast = toastObj.TryGet()) toast->SetActive(false);
        toastPhase_ = 0;
      }
      break;
    default:
      break;
  }
}

// Static, so that a scheduler timer can call it after the panel is destroyed. The scene name is
// read when it runs, so it reloads whichever scene is active then.
void XXX_CheatPopup::ReloadActiveScene() {
  eng::Engine& engine = eng::Engine::Get();
  engine.LoadScene(engine.ActiveScene().Name());
}

void XXX_CheatPopup::Update() {
  // After closing, no timed step may advance and no widget may be touched, even if one more update
  // arrives.
  if (closed_) return;
  const double dt = eng::Engine::Get().DeltaTime();
  AdvanceToast(dt);
  if (pending_ != TimedStep::None) {
    // Nothing here sets the counter back to zero, so code that sets pending_ must also reset
    // pendingElapsed_, or the new wait starts partly used up.
    pendingElapsed_ += dt;
    if (pending_ == TimedStep::Restart && pendingElapsed_ >= RESTART_DELAY_SECONDS) {
      // Cleared before the load, so that a further update cannot request the same reload again.
      // The return skips the clock line, as the scene is about to be replaced.
      pending_ = TimedStep::None;
      ReloadActiveScene();
      return;
    }
    if (pending_ == TimedStep::UnlockReload && pendingElapsed_ >= UNLOCK_CLOSE_DELAY_SECONDS) {
      pending_ = TimedStep::None;
      // Closing first lets the reward popup logic run before the reload. The wait comes to about
      // 0.5 + 0.1 = 0.6 seconds in all.
      ClosePopup();
      // The last wait and the load run after the panel is gone.
      eng::Engine::Get().GetScheduler().AddTimer(eng::TimeKind::Scaled, UNLOCK_RELOAD_DELAY_SECONDS,
                                                 &XXX_CheatPopup::ReloadActiveScene);
      return;
    }
  }
  UpdateCurrentTimeDisplay();
}

// ---- Closing

void XXX_CheatPopup::ClosePopup() {
  // A second call does nothing, so a double click on the close button cannot schedule two restarts
  // or show the rewards twice.
  if (closed_) return;
  closed_ = true;
  // A restart still waiting runs after the panel has gone.
  if (pending_ == TimedStep::Restart)
    eng::Engine::Get().GetScheduler().AddTimer(eng::TimeKind::Scaled,
                                               std::max(0.0, RESTART_DELAY_SECONDS - pendingElapsed_),
                                               &XXX_CheatPopup::ReloadActiveScene);
  // Must follow the restart check above, which still needs pending_. A restart closed after 0.4 of
  // its 1.0 seconds goes on as a timer of 0.6, whereas an unlock reload still waiting is dropped
  // here.
  toastPhase_ = 0;
  pending_ = TimedStep::None;
  // The lines below still read addedRewards, so they rely on Destroy not freeing this component at
  // once.
  eng::Destroy(&GetGameObject());
  if (addedRewards.empty()) return;
  try {
    PopupManager* popups = PopupManager::Instance();
    // A missing popup layer takes the same path as a failure while showing the rewards. It is only
    // logged, not sent through Guard, because a toast would belong to the panel that is going
    // away.
    if (!popups) throw std::runtime_error("the popup layer is not loaded");
    popups->ShowRewardPopup(addedRewards);
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("[Cheat] Failed to show reward popup: ") + e.what());
  }
}
