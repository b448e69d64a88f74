/*
 * Converts date-times to an object of ticks and kind, and reads that object or a round-trip text
 * back. Storing the kind by name keeps UTC and local times with equal ticks apart.
 */
#include "game/core/RecordJson.h"

namespace {
const char* KindName(eng::DateTimeKind kind) {
  switch (kind) {
    case eng::DateTimeKind::Utc:
      return "Utc";
    case eng::DateTimeKind::Local:
      return "Local";
    default:
      return "Unspecified";
  }
}
}  // namespace

namespace nlohmann {

void adl_serializer<eng::DateTime>::to_json(json& j, const eng::DateTime& value) {
  j = json{{"ticks", value.Ticks()}, {"kind", KindName(value.Kind())}};
}

void adl_serializer<eng::DateTime>::from_json(const json& j, eng::DateTime& value) {
  if (j.is_string()) {
    value = eng::DateTime::FromRoundTripString(j.get<std::string>());
    return;
  }
  if (!j.is_object()) throw RecordFormatError(std::string("expected a date-time, not ") + j.type_name());
  auto ticks = j.find("ticks");
  // Integers only: 5 passes, while 5.0 and "5" are refused.
  if (ticks == j.end() || !ticks->is_number_integer())
    throw RecordFormatError("a date-time needs whole-number \"ticks\"");
  // A missing or null kind stays Unspecified.
  eng::DateTimeKind kind = eng::DateTimeKind::Unspecified;
  auto k = j.find("kind");
  if (k != j.end() && !k->is_null()) {
    // A kind that is not a string is turned into its JSON text so the error can quote it: 1 fails
    // as "1" is not a date-time kind.
    std::string text = k->is_string() ? k->get<std::string>() : k->dump();
    if (text == "Utc")
      kind = eng::DateTimeKind::Utc;
    else if (text == "Local")
      kind = eng::DateTimeKind::Local;
    else if (text != "Unspecified")
      throw RecordFormatError("\"" + text + "\" is not a date-time kind");
  }
  // Out-of-range ticks throw std::out_of_range, which the member reader names.
  value = eng::DateTime(ticks->get<std::int64_t>(), kind);
}

}  // namespace nlohmann
