#pragma once
// A double as the package stores it: {"doubleValue":value}.
namespace Kestrom {

struct DoubleWrapper {
  double doubleValue = 0;
};

}  // namespace Kestrom
