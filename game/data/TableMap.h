#pragma once
// The row map of a table: rows by `index`. A lookup of an index that has no row (at) fails with
// an error naming the table and the index.
#include <fmt/format.h>

#include <map>
#include <memory>
#include <stdexcept>

namespace GameData {

template <class Row>
class TableMap : public std::map<int, std::shared_ptr<Row>> {
 public:
  using Base = std::map<int, std::shared_ptr<Row>>;
  using Base::Base;

  const std::shared_ptr<Row>& at(int index) const {
    auto it = this->find(index);
    if (it == this->end()) throw std::out_of_range(fmt::format("{} has no row with index {}", Row::kSheetName, index));
    return it->second;
  }
  bool Contains(int index) const { return this->find(index) != this->end(); }
};

}  // namespace GameData
