#pragma once
// A reel's strip as the random generators see it: the reel's list itself, shared, so a strip that
// grows is drawn over at its new length, and a strip the reel replaced stays alive here until the
// generator is rebuilt.
#include <memory>
#include <vector>

namespace Kestrom {

class ReelData {
 public:
  ReelData() = default;
  explicit ReelData(std::shared_ptr<std::vector<int>> strip) : symbOrder(std::move(strip)) {}

  int Length() const { return symbOrder ? static_cast<int>(symbOrder->size()) : 0; }

  std::shared_ptr<std::vector<int>> symbOrder;
};

}  // namespace Kestrom
