/*
 * Lists the latest raids as rows copied from a hidden template, or shows a message when there are
 * none. Start runs LoadHistoryRecords, which clears the old rows, reads the records from BotHelper
 * and fills one copy per record through HistoryItem::SetData. The created objects are remembered
 * in _historyItemObjects, the one list that clearing works from, so a row added elsewhere would
 * not be removed. Build wires the container, the template and the message that loading depends on.
 */
#include "game/raids/HistoryPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/raids/BotHelper.h"
#include "game/raids/HistoryItem.h"
#include "game/ui/PopupPrefabs.h"

#include <string>

void HistoryPopup::Start() {
  PopupRoot::Start();
  LoadHistoryRecords();
}

void HistoryPopup::OnDestroy() {
  PopupRoot::OnDestroy();
  ClearRows(false);  // they go with the popup at the end of the frame
}

void HistoryPopup::ClearHistoryItems() { ClearRows(true); }

// Rows that are already gone are skipped, and the list is emptied either way, so a second call
// does nothing.
void HistoryPopup::ClearRows(bool immediate) {
  for (const auto& row : _historyItemObjects) {
    if (eng::GameObject* go = row.TryGet()) {
      if (immediate)
        eng::DestroyImmediate(*go);
      else
        eng::Destroy(*go);
    }
  }
  _historyItemObjects.clear();
}

void HistoryPopup::ShowEmptyMessage(bool show) {
  if (eng::GameObject* go = emptyMessageObject.TryGet()) go->SetActive(show);
}

// Can be called again to refresh the list. The old rows are destroyed immediately, so they do not
// stand beside the new ones in the container until the frame ends.
void HistoryPopup::LoadHistoryRecords() {
  ClearHistoryItems();
  const std::vector<BotAttackRecord> recent = BotHelper::GetRecentAttackRecords(MAX_ROWS);
  if (recent.empty()) {
    ShowEmptyMessage(true);
    return;
  }
  ShowEmptyMessage(false);
  HistoryItem* rowTemplate = historyRowAsset.TryGet();
  if (!rowTemplate) return;
  // The size of the full list, not of the shortened one, because the new-mark compares positions
  // in the full list.
  const int total = static_cast<int>(BotHelper::GetAttackRecords().size());
  eng::Transform* parent = historyContainer.TryGet();
  for (std::size_t p = 0; p < recent.size(); ++p) {
    eng::GameObject& go = eng::GameObject::Instantiate(rowTemplate->GetGameObject(), parent ? parent : &GetTransform());
    go.SetName("HistoryRow_" + std::to_string(p));
    // The template is kept inactive, so its copy has to be switched on.
    go.SetActive(true);
    // Turns newest-first into a place counted from the oldest. With 30 records and 20 rows, row 0
    // gets index 29 and row 19 gets index 10. The pointer into the local list is enough because
    // SetData copies the record.
    if (HistoryItem* item = go.GetComponent<HistoryItem>()) item->SetData(&recent[p], total - 1 - static_cast<int>(p));
    _historyItemObjects.emplace_back(&go);
  }
}

eng::GameObject& HistoryPopup::Build(eng::Transform* parent) {
  eng::GameObject& root = PopupPrefabs::PopupRootObject(KEY, parent, true);
  eng::Transform& panel = PopupPrefabs::AddPanel(root, {720.f, 1200.f});
  eng::Text& title = PopupPrefabs::AddText(panel, "Title", {0.f, 535.f}, {520.f, 90.f});
  title.SetFontSize(60);
  title.SetAlignment(eng::TextAnchor::MiddleCenter);
  title.SetText("History");
  PopupPrefabs::AddCloseButton(panel);
  eng::RectTransform& view = eng::RectTransform::Create("Scroll", &panel);
  view.SetSizeDelta({700.f, 1000.f});
  view.SetAnchoredPosition({0.f, -40.f});
  auto& scroll = view.GetGameObject().AddComponent<eng::ScrollRect>();
  // The view's image is fully transparent and the mask graphic is off, so the view itself adds
  // nothing to the picture.
  view.GetGameObject().AddComponent<eng::Image>().SetColor(eng::Color(1.f, 1.f, 1.f, 0.f));
  view.GetGameObject().AddComponent<eng::Mask>().SetShowMaskGraphic(false);
  eng::RectTransform& content = PopupPrefabs::AddScrollContent(scroll, view, 12.f);
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  eng::Text& empty = PopupPrefabs::AddText(panel, "EmptyMessage", {0.f, 0.f}, {600.f, 80.f});
  empty.SetAlignment(eng::TextAnchor::MiddleCenter);
  empty.SetText("No raids yet");
  empty.GetGameObject().SetActive(false);
  // Parented to the panel and not to the scroll content, which keeps the template out of the row
  // list and out of reach of ClearRows.
  eng::GameObject& rowTemplate = HistoryItem::Build(&panel);
  rowTemplate.SetActive(false);
  auto& popup = root.AddComponent<HistoryPopup>();
  popup.historyContainer = &content;
  popup.historyRowAsset = rowTemplate.GetComponent<HistoryItem>();
  popup.emptyMessageObject = &empty.GetGameObject();
  return root;
}
