/*
 * Converts a parameter to the analytics type or to a pair of texts. Both conversions must test
 * real, integer and text in the same order to agree.
 */
#include "game/core/OvParameter.h"

#include "engine/time/NumberFormat.h"

sdk::AnalyticsParameter OvParameter::ConvertToFirebaseParameter() const {
  // The strict test against the marker lets 0 and -0.5 through as reals.
  if (_dvalue > -1.0) return sdk::AnalyticsParameter{_key, _dvalue};
  if (_value >= 0) return sdk::AnalyticsParameter{_key, _value};
  return sdk::AnalyticsParameter{_key, _strvalue};
}

std::pair<std::string, std::string> OvParameter::ConvertToKeyValuePair() const {
  if (_dvalue > -1.0) return {_key, eng::FormatNumber(_dvalue, "G")};
  if (_value >= 0) return {_key, std::to_string(_value)};
  return {_key, _strvalue};
}
