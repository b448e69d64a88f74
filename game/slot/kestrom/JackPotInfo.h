#pragma once
// Shows a machine's saved jackpot amount away from the machine (a lobby, say) and follows its
// changes through the package-wide jackpot event.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "engine/ui/WorldText.h"

#include <cstdint>
#include <string>

namespace Kestrom {

class JackPotInfo : public eng::Component {
 public:
  ENG_CLONEABLE(JackPotInfo)
  JackPotInfo() = default;
  // A copy takes the settings, not the subscription.
  JackPotInfo(const JackPotInfo& other)
      : eng::Component(other),
        jpName(other.jpName),
        machineID(other.machineID),
        defaultValue(other.defaultValue),
        amountText(other.amountText),
        amountTextMesh(other.amountTextMesh),
        coinsFormat(other.coinsFormat) {}
  void RemapReferences(const eng::ObjectRemap& remap) override {
    remap.Remap(amountText);
    remap.Remap(amountTextMesh);
  }

  std::string jpName;
  std::string machineID;
  int64_t defaultValue = 0;
  eng::Ref<eng::Text> amountText;
  eng::Ref<eng::WorldText> amountTextMesh;
  std::string coinsFormat = "0,0";
  int64_t Amount = 0;

  // The stored amount, read again.
  int64_t GetAmount() const;
  void RefreshOutput(int64_t newAmount);
  void ChangeAmountEventHandler(const std::string& machine_id, const std::string& jp_name, int64_t amount);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  int changeId_ = 0;
};

}  // namespace Kestrom
