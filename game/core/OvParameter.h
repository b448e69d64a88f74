#pragma once
// An analytics parameter: a key and one integer, real or text value. The other two values hold
// their empty markers (-1 for the numbers, the empty text).
//
// Both conversions type the parameter the same way: a real when _dvalue > -1.0, else an
// integer when _value >= 0, else the text _strvalue (possibly empty). So a negative integer and
// a real of -1.0 or less are sent as the empty text.
#include "sdk/analytics/AnalyticsParameter.h"

#include <cstdint>
#include <string>
#include <utility>

class OvParameter {
 public:
  std::string _key;
  std::int64_t _value = -1;
  double _dvalue = -1;
  std::string _strvalue;

  OvParameter(std::string key, int value) : _key(std::move(key)), _value(value) {}
  OvParameter(std::string key, std::int64_t value) : _key(std::move(key)), _value(value) {}
  OvParameter(std::string key, double value) : _key(std::move(key)), _dvalue(value) {}
  OvParameter(std::string key, std::string value) : _key(std::move(key)), _strvalue(std::move(value)) {}
  OvParameter(std::string key, const char* value) : OvParameter(std::move(key), std::string(value ? value : "")) {}

  // The typed parameter of the cloud analytics.
  sdk::AnalyticsParameter ConvertToFirebaseParameter() const;
  // The key and the value as text (a real in the general format, an integer in decimal).
  std::pair<std::string, std::string> ConvertToKeyValuePair() const;
};
