/*
 * Plays vibration patterns read from JSON text assets. PlayHapticFile runs the whole path:
 * LoadHlaFile reads and validates the pattern, then PlayHlaData has ConvertHlaToHapticClip turn it
 * into a clip and hands that to the haptics service. The conversion rewrites parallel lists of
 * segment lengths and strengths as the time and amplitude points of a clip envelope. Parsing
 * helpers and BuildHapticClipJson throw on bad data; the loading, converting and playing methods
 * catch this, log it and return, so a broken pattern costs the vibration and not the caller's
 * flow.
 */
#include "game/ui/PlatformHapticPlayer.h"

#include "engine/assets/Assets.h"
#include "engine/audio/Haptics.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/LogFailure.h"
#include "engine/time/NumberFormat.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

namespace {

constexpr const char* kResourceFolder = "Haptics/";

eng::Haptics& Library() { return eng::Engine::Get().Service<eng::Haptics>(); }

// A list field: absent (or null) leaves it empty; anything but a list of the element type throws.
template <class T>
std::optional<std::vector<T>> ListField(const nlohmann::json& object, const char* key) {
  // An absent list and an empty one stay distinct: LoadHlaFile rejects the first, while the second
  // passes it and is turned down in ConvertHlaToHapticClip.
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_array()) throw std::invalid_argument(fmt::format("\"{}\" is not a list", key));
  std::vector<T> out;
  out.reserve(it->size());
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& item = (*it)[i];
    if constexpr (std::is_same_v<T, int>) {
      // The range is tested on the 64-bit value because get<int>() would narrow a larger number
      // without an error.
      if (!item.is_number_integer() || item.get<std::int64_t>() < INT32_MIN || item.get<std::int64_t>() > INT32_MAX)
        throw std::invalid_argument(fmt::format("\"{}\"[{}] is not a 32-bit whole number: {}", key, i, item.dump()));
      out.push_back(item.get<int>());
    } else {
      if (!item.is_string())
        throw std::invalid_argument(fmt::format("\"{}\"[{}] is not a text: {}", key, i, item.dump()));
      out.push_back(item.get<std::string>());
    }
  }
  return out;
}

std::string TextField(const nlohmann::json& object, const char* key) {
  // Absent and null both give an empty text, so the descriptive fields are optional; a value of
  // another type still throws.
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string()) throw std::invalid_argument(fmt::format("\"{}\" is not a text", key));
  return it->get<std::string>();
}

int IntField(const nlohmann::json& object, const char* key) {
  auto it = object.find(key);
  // A missing number counts as 0, the same lenient rule as for texts.
  if (it == object.end() || it->is_null()) return 0;
  if (!it->is_number_integer()) throw std::invalid_argument(fmt::format("\"{}\" is not a whole number", key));
  return it->get<int>();
}

// None when the text holds no object (JSON null, a list, ...); throws for text that is not JSON.
std::optional<PlatformHapticPlayer::HlaData> ParseHla(const std::string& text) {
  const nlohmann::json root = nlohmann::json::parse(text);
  if (!root.is_object()) return std::nullopt;
  PlatformHapticPlayer::HlaData data;
  data.ProjectName = TextField(root, "ProjectName");
  data.TrackName = TextField(root, "TrackName");
  data.Duration = IntField(root, "Duration");
  data.Timings = ListField<int>(root, "Timings");
  data.Amplitudes = ListField<int>(root, "Amplitudes");
  data.Repeat = IntField(root, "Repeat");
  data.RequiredAudioFiles = ListField<std::string>(root, "RequiredAudioFiles");
  data.Audios = ListField<std::string>(root, "Audios");
  return data;
}

std::string F4(float value) { return eng::FormatNumber(value, "F4"); }

}  // namespace

void PlatformHapticPlayer::PlayHapticFile(const std::string& fileName, float intensity) {
  // Tested first, so with haptics switched off no asset is read and nothing is logged. PlayHlaData
  // has no such test of its own.
  if (!Library().IsEnabled()) return;
  std::optional<HlaData> data = LoadHlaFile(fileName);
  if (!data) return;
  PlayHlaData(*data, intensity);
}

std::optional<PlatformHapticPlayer::HlaData> PlatformHapticPlayer::LoadHlaFile(const std::string& fileName) {
  try {
    std::optional<std::string> text = eng::Engine::Get().Service<eng::Assets>().TryLoadText(kResourceFolder + fileName);
    if (!text) {
      eng::Log::Error("[PlatformHapticPlayer] HLA 파일을 찾을 수 없습니다: Resources/Haptics/" + fileName +
                      ".hla.txt\n파일이 해당 경로에 있는지 확인하세요.");
      return std::nullopt;
    }
    std::optional<HlaData> data = ParseHla(*text);
    // Both lists are required here, though ParseHla accepts a file without them; the other fields
    // may be missing.
    if (!data || !data->Timings || !data->Amplitudes) {
      eng::Log::Error("[PlatformHapticPlayer] HLA 파일 파싱 실패 또는 잘못된 형식: " + fileName);
      return std::nullopt;
    }
    // The lists are parallel: entry i of each describes one segment, so unequal lengths leave a
    // segment without a duration or a strength.
    if (data->Timings->size() != data->Amplitudes->size()) {
      eng::Log::Error(fmt::format("[PlatformHapticPlayer] HLA 데이터 불일치: Timings({0}) != Amplitudes({1})",
                                  data->Timings->size(), data->Amplitudes->size()));
      return std::nullopt;
    }
    // A negative segment length would run the envelope backwards in time.
    for (size_t i = 0; i < data->Timings->size(); ++i)
      if ((*data->Timings)[i] < 0)
        throw std::invalid_argument(fmt::format("Timings[{}] is negative: {}", i, (*data->Timings)[i]));
    return data;
  } catch (const std::exception& e) {
    // Also receives the JSON parser's errors and the exceptions thrown by the field helpers and
    // the negative-length check above.
    eng::Log::Error("[PlatformHapticPlayer] HLA 파일 로드 실패: " + fileName + "\n" + e.what());
    return std::nullopt;
  }
}

void PlatformHapticPlayer::PlayHlaData(const HlaData& hlaData, float intensity) {
  try {
    std::optional<eng::HapticClip> clip = ConvertHlaToHapticClip(hlaData, intensity);
    if (!clip) {
      eng::Log::Error("[PlatformHapticPlayer] HapticClip 변환 실패: " + hlaData.TrackName);
      return;
    }
    eng::Haptics& library = Library();
    // The level is set before Play so that it is in place when the clip starts.
    library.SetClipLevel(intensity);
    library.Play(*clip);
    eng::Log::Info(fmt::format("[PlatformHapticPlayer] 햅틱 재생 완료: {0} (Intensity: {1})", hlaData.TrackName,
                               eng::FormatNumber(intensity, "G")));
  } catch (...) {
    eng::LogFailure("[PlatformHapticPlayer] 햅틱 재생 실패: ");
  }
}

std::optional<eng::HapticClip> PlatformHapticPlayer::ConvertHlaToHapticClip(const HlaData& hlaData, float intensity) {
  try {
    if (!hlaData.Timings || !hlaData.Amplitudes || hlaData.Timings->empty()) {
      eng::Log::Error("[PlatformHapticPlayer] HLA 데이터가 비어있습니다.");
      return std::nullopt;
    }
    // Throws when the lists differ in length, which can happen for data that did not come through
    // LoadHlaFile; the catch below turns that into an empty result.
    const std::string json = BuildHapticClipJson(hlaData, intensity);
    eng::HapticClip clip;
    clip.SetJson(std::string_view(json));
    if (clip.IsEmpty()) {
      eng::Log::Error("[PlatformHapticPlayer] HapticClip JSON 생성 실패");
      return std::nullopt;
    }
    return clip;
  } catch (...) {
    eng::LogFailure("[PlatformHapticPlayer] HapticClip 변환 실패: ");
    return std::nullopt;
  }
}

std::string PlatformHapticPlayer::BuildHapticClipJson(const HlaData& hlaData, float intensity) {
  // A named static vector lets both references bind to an existing object, without a copy, when a
  // list is absent.
  static const std::vector<int> kNone;
  const std::vector<int>& timings = hlaData.Timings ? *hlaData.Timings : kNone;
  const std::vector<int>& amplitudes = hlaData.Amplitudes ? *hlaData.Amplitudes : kNone;
  if (timings.size() != amplitudes.size())
    throw std::invalid_argument(fmt::format("Timings({0}) != Amplitudes({1})", timings.size(), amplitudes.size()));

  const size_t n = timings.size();
  float total = 0.f;
  // Segment lengths are in milliseconds and the envelope is in seconds. Adding in the same order
  // as the loop below makes the frequency curve end at exactly the amplitude curve's last time.
  for (int t : timings) total += static_cast<float>(t) / 1000.f;

  auto level = [&](size_t i) {
    // Strengths use a 0 to 255 scale. At intensity 1, 128 gives about 0.502; at 1.5, 200 gives
    // about 1.18 and is held to 1.
    const float a = static_cast<float>(amplitudes[i]) / 255.f * intensity;
    return std::clamp(a, 0.f, 1.f);
  };

  std::string points;
  auto point = [&](float time, float amplitude) {
    // The comma goes before each point but the first, so the list has no trailing comma, which
    // JSON forbids.
    if (!points.empty()) points += ',';
    points += "{\"time\":" + F4(time) + ",\"amplitude\":" + F4(amplitude) + "}";
  };
  float time = 0.f;
  for (size_t i = 0; i < n; ++i) {
    const float a = level(i);
    point(time, a);
    time += static_cast<float>(timings[i]) / 1000.f;
    // The end point holds a level until its segment is over; without it the envelope would slope
    // towards the next level. Timings {100, 200} with amplitudes {255, 0} at intensity 1 give (0,
    // 1), (0.1, 1), (0.1, 0), (0.3, 0): two points at 0.1 form the step. Levels within 0.01 of
    // each other skip it, and the last segment always gets one to close the curve.
    if (i + 1 == n || std::fabs(a - level(i + 1)) > 0.01f) point(time, a);
  }

  const std::string amplitude = "[" + points + "]";
  // The frequency stays at 0.5 from start to end, since the source data carries strengths but no
  // pitch.
  const std::string frequency = "[{\"time\":0.0,\"frequency\":0.5},{\"time\":" + F4(total) + ",\"frequency\":0.5}]";
  return "{\n"
         "    \"version\": {\n"
         "        \"major\": 1,\n"
         "        \"minor\": 0,\n"
         "        \"patch\": 0\n"
         "    },\n"
         "    \"signals\": {\n"
         "        \"continuous\": {\n"
         "            \"envelopes\": {\n"
         "                \"amplitude\": " +
         amplitude +
         ",\n"
         "                \"frequency\": " +
         frequency +
         "\n"
         "            }\n"
         "        }\n"
         "    }\n"
         "}";
}
