#pragma once
// Marks a record as the client's saved data.
class IClientData {
 public:
  virtual ~IClientData() = default;
};
