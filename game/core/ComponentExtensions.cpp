/*
 * Gathers helpers for scene objects, shop rows and text. The shop checks build on each other:
 * GetPriceData picks the price row for the current user, GetStockCount works out the purchases
 * left from that user's records, and IsAvailableFree combines the two. They read the shared
 * UserDataSystem and CoreLinks; without linked rows GetPriceData throws, whereas IsTargetB without
 * its callback answers false.
 */
#include "game/core/ComponentExtensions.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Layers.h"
#include "engine/config/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"
#include "engine/time/DateTime.h"
#include "engine/time/NumberFormat.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Const.h"
#include "game/core/CoreLinks.h"
#include "game/core/IDataRows.h"
#include "game/core/UserDataSystem.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// The reference and the name are taken by value so that they live in the coroutine's frame across
// the delay. TryGet is needed because the object may be destroyed before the name is put back.
eng::Task<void> RestoreNameLater(eng::Ref<eng::GameObject> obj, std::string name) {
  co_await eng::Delay(0.1);
  if (eng::GameObject* target = obj.TryGet()) target->SetName(name);
}

}  // namespace

eng::Transform* ComponentExtensions::FindChildByTag(eng::Transform* parent, std::string_view tagName) {
  if (!parent) return nullptr;
  // The start object is tested first, so the result can be parent itself; after that the search
  // goes depth-first in child order.
  if (parent->GetGameObject().CompareTag(tagName)) return parent;
  for (int i = 0; i < parent->ChildCount(); ++i)
    if (eng::Transform* found = FindChildByTag(&parent->GetChild(i), tagName)) return found;
  return nullptr;
}

eng::Transform* ComponentExtensions::FindChildByName(eng::Transform* parent, std::string_view objName,
                                                     bool includeInactive) {
  if (!parent) return nullptr;
  // The flag selects the search order. Here each child's whole subtree is searched before its next
  // sibling, so a match deep under the first child wins over a second child of that name. The
  // start object itself is not tested.
  if (includeInactive) {
    for (int i = 0; i < parent->ChildCount(); ++i) {
      eng::Transform& child = parent->GetChild(i);
      if (child.GetGameObject().Name() == objName) return &child;
      if (eng::Transform* found = FindChildByName(&child, objName, true)) return found;
    }
    return nullptr;
  }
  // All direct children are tested before any subtree is entered, so the nearest match wins among
  // them. The descent then finishes one child's subtree before it starts the next.
  for (int i = 0; i < parent->ChildCount(); ++i)
    if (parent->GetChild(i).GetGameObject().Name() == objName) return &parent->GetChild(i);
  for (int i = 0; i < parent->ChildCount(); ++i)
    if (eng::Transform* found = FindChildByName(&parent->GetChild(i), objName, false)) return found;
  return nullptr;
}

void ComponentExtensions::SetLayerRecursively(eng::GameObject& obj, int layer) { obj.SetLayerRecursively(layer); }

void ComponentExtensions::ChangeLayersRecursively(eng::Transform& trans, std::string_view newLayerName) {
  const int layer = eng::LayerMask::NameToLayer(newLayerName);
  // An unknown layer name gives a negative index, which is rejected before any object is changed.
  if (layer < 0) throw std::invalid_argument("there is no layer named \"" + std::string(newLayerName) + "\"");
  trans.GetGameObject().SetLayerRecursively(layer);
}

void ComponentExtensions::ChangePivotOfUIElement(eng::Transform* transform, eng::Vector2 pivot) {
  auto* rect = dynamic_cast<eng::RectTransform*>(transform);
  if (!rect) return;
  const eng::Vector2 size = rect->Size();
  // Moving the pivot alone would shift the rectangle on screen, so the position is moved to
  // compensate. With width 100 and a pivot x going from 0.5 to 0, the difference is 0.5 and the
  // local x drops by 50. This holds for an unscaled, unrotated rectangle.
  const eng::Vector2 deltaPivot = rect->Pivot() - pivot;
  const eng::Vector3 deltaPosition(size.x * deltaPivot.x, size.y * deltaPivot.y, 0.f);
  rect->SetPivot(pivot);
  rect->SetLocalPosition(rect->LocalPosition() - deltaPosition);
}

void ComponentExtensions::Shake(eng::Camera& camera) {
  eng::Tweens::ShakePosition(camera.GetTransform(), 0.3f, 0.5f, 20, 90.f, true);
}

void ComponentExtensions::SetDoNotUse(eng::GameObject& obj) {
  // Copied before the rename, since the old name is needed to restore it later.
  std::string name = obj.Name();
  obj.SetName("DoNotUse");
  RestoreNameLater(eng::Ref<eng::GameObject>(&obj), std::move(name)).Forget();
}

std::string ComponentExtensions::GetSku(const GameData::StoreRow* data) {
  if (!data) return {};
  // Every platform other than Android gets the iOS identifier.
  return eng::Device::Platform() == "Android" ? data->aos_sku : data->ios_sku;
}

std::shared_ptr<const GameData::PriceRow> ComponentExtensions::GetPriceData(const GameData::StoreRow& data) {
  const int index = UserDataSystem::Current().IsCrystalUser() ? data.price_idx_crystal : data.price_idx;
  CoreLinks* links = CoreLinks::TryGet();
  std::shared_ptr<const GameData::PriceRow> price = links && links->rows ? links->rows->FindPrice(index) : nullptr;
  // Throwing here means a returned pointer is not null, so callers can dereference it without a
  // check.
  if (!price) throw std::out_of_range(fmt::format("PriceData has no row with index {}", index));
  return price;
}

int ComponentExtensions::GetStockCount(const GameData::StoreRow& data) {
  // A limit of 0 stands for unlimited and is reported as the largest int.
  if (data.purchase_limit == 0) return std::numeric_limits<int>::max();
  const PurchaseRecord* record = nullptr;
  for (const PurchaseRecord& r : UserDataSystem::Current().GetUD().PurchaseList)
    if (r.Index == data.index) {
      record = &r;
      break;
    }
  if (!record) return std::max(0, data.purchase_limit);
  // With a limit of 3 and 2 purchases, 1 is left. With 5 purchases the result is -2, which the
  // final max turns into 0.
  int stock = data.purchase_limit - record->PurchaseCount;
  switch (data.reset_type) {
    case E_ResetType::Daily:
    case E_ResetType::Weekly:
    case E_ResetType::Monthly:
      // When IsAlreadyDo denies that the last purchase counts for the current period, the full
      // limit applies again. The stored record is left unchanged.
      if (!Const::IsAlreadyDo(data.reset_type, record->PurchaseTime)) stock = data.purchase_limit;
      break;
    default:
      break;
  }
  return std::max(0, stock);
}

bool ComponentExtensions::IsAvailableFree(const GameData::StoreRow& data) {
  const E_PriceType type = GetPriceData(data)->price_type;
  // The price is looked up before the stock, so a row without a price throws even when it is sold
  // out.
  return (type == E_PriceType::Free || type == E_PriceType::Ad) && GetStockCount(data) > 0;
}

bool ComponentExtensions::IsUnLock(const GameData::StoreRow& data) {
  // The cloud settings never mark this build as a store-review version.
  constexpr bool kIosReviewVersion = false;
  return data.enable && GetPriceData(data)->price_type == E_PriceType::RealMoney && kIosReviewVersion;
}

std::string ComponentExtensions::ReplaceFirst(const std::string& text, const std::string& search,
                                              const std::string& replace) {
  const size_t at = text.find(search);
  // An empty search string is found at position 0, so replace is then put in front of the text.
  if (at == std::string::npos) return text;
  return text.substr(0, at) + replace + text.substr(at + search.size());
}

std::string ComponentExtensions::ToPercent(double value) {
  const double percent = value * 100;
  // llround has no defined result for NaN, infinity or values beyond long long, so these skip the
  // rounding. Below 1e15, ten times the percentage still fits.
  if (!std::isfinite(percent) || std::fabs(percent) >= 1e15) return eng::FormatNumber(percent, "F0") + "%";
  // Whole or not is decided on the percentage rounded to tenths, not on the double itself:
  // 0.07 x 100 is 7.000000000000001 and reads "7%".
  const long long tenths = std::llround(percent * 10);
  // 0.125 gives 125 tenths and reads "12.5%"; 0.9996 rounds up to 1000 tenths and reads "100%".
  if (tenths % 10 == 0) return eng::FormatNumber(static_cast<double>(tenths / 10), "F0") + "%";
  return eng::FormatNumber(static_cast<double>(tenths) / 10, "F1") + "%";
}

bool ComponentExtensions::IsTargetB(const std::string& key) {
  CoreLinks* links = CoreLinks::TryGet();
  return links && links->isTargetB && links->isTargetB(key);
}

std::string ComponentExtensions::GetAbTestType(const GameData::DefineRow& data) {
  const eng::DateTime createdAt =
      eng::DateTime::SpecifyKind(eng::DateTime::ParseExact(data.created_at, "yyyy-MM-dd"), eng::DateTimeKind::Utc)
          .ToLocalTime();
  // Accounts created at or before the test's start date stay outside it and get "0"; only later
  // ones are split into "A" and "B".
  if (UserDataSystem::Current().GetUD().CreatedAt <= createdAt) return "0";
  return IsTargetB(data.key) ? "B" : "A";
}

void ComponentExtensions::ThrowCannotConvert(const std::string& value, const char* typeName) {
  // Meant to be called from a catch block: the exception being handled is attached as the nested
  // one. Outside a handler the nested pointer is empty.
  std::throw_with_nested(std::invalid_argument("Cannot convert value '" + value + "' to type " + typeName));
}
