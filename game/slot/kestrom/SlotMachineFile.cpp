/*
 * Reads a machine description from JSON and checks each value as it takes it over. Read loads the
 * text and puts the path in front of Parse's errors. Parse first builds the document, with
 * ParsePosition tracking where the parser stands, then walks the members in order of dependence:
 * the icon count bounds the icon indices, and the reels bound pay lines and line rows. The helpers
 * report through Fail, so the first fault ends the reading with a SlotMachineFileError.
 */
#include "game/slot/kestrom/SlotMachineFile.h"

#include "engine/core/DescribeException.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/StorageError.h"
#include "engine/storage/UnreadableFileError.h"
#include "game/core/JsonMessageValue.h"

#include <fmt/format.h>

#include <limits>
#include <set>
#include <vector>

namespace Kestrom {
namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void Fail(const std::string& message) { throw SlotMachineFileError(message); }

// Refuses a misspelt member instead of ignoring it; "scater" would otherwise quietly give a
// machine without a scatter. It also makes sure that j is an object before callers look up members
// in it.
void OnlyMembers(const Json& j, const std::string& where, const std::set<std::string>& allowed) {
  if (!j.is_object()) Fail(where + " is not an object");
  for (const auto& [key, value] : j.items())
    if (!allowed.count(key))
      Fail(fmt::format("{0}has an unknown member \"{1}\"", where.empty() ? "" : where + " ", eng::MessageValue(key)));
}

int64_t Whole(const Json& j, const std::string& where, int64_t lo, int64_t hi) {
  if (!j.is_number_integer()) Fail(fmt::format("{0} is {1}, not a whole number", where, JsonMessageValue(j)));
  // An integer above the int64 range arrives unsigned, and a plain conversion would wrap:
  // 18446744073709551615 would become -1 and pass as "no wild". Holding it at the int64 maximum
  // makes it fail the smaller upper bounds.
  const int64_t v =
      j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
          ? std::numeric_limits<int64_t>::max()
          : j.get<int64_t>();
  if (v < lo || v > hi) Fail(fmt::format("{0} is {1}, not from {2} to {3}", where, v, lo, hi));
  return v;
}

// The fallback serves only an absent member and isn't range-checked; an explicit null is refused
// as not a whole number. `where` is a prefix with its dot, such as "reels[0].", or empty at the
// top. The cast loses nothing as long as callers keep lo and hi within int.
int Int(const Json& parent, const char* key, const std::string& where, int fallback, int64_t lo, int64_t hi) {
  const auto it = parent.find(key);
  if (it == parent.end()) return fallback;
  return static_cast<int>(Whole(*it, where + key, lo, hi));
}

const Json& Array(const Json& j, const std::string& where) {
  if (!j.is_array()) Fail(where + " is not a list");
  return j;
}

std::string At(const std::string& where, size_t i) { return fmt::format("{0}[{1}]", where, i); }

// Where the parser is, as the messages name members ("reels[0].strip[2]"), and how deep lists and
// objects nest there.
class ParsePosition {
 public:
  // Follows one parser event; SlotMachineFileError when a list or object opens deeper than
  // kMaxNesting.
  void Follow(int depth, Json::parse_event_t event, const Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
      case Json::parse_event_t::array_start:
        // The parser counts the levels around the opening bracket, 0 for the file itself. A strip
        // therefore opens at 3 and is accepted, while a list inside it would open at 4 and is
        // refused before it is built.
        if (depth >= SlotMachineFile::kMaxNesting)
          Fail(fmt::format("{0} nests lists and objects deeper than a machine file does ({1} levels)", Name(),
                           SlotMachineFile::kMaxNesting));
        levels_.push_back({event == Json::parse_event_t::array_start, 0, {}});
        break;
      case Json::parse_event_t::key:
        if (!levels_.empty()) levels_.back().key = parsed.get<std::string>();
        break;
      case Json::parse_event_t::object_end:
      case Json::parse_event_t::array_end:
        // A closed list or object is itself one value of its parent. Its level must go first so
        // that the fall-through counts it there: when the first reel closes, the count of "reels"
        // goes from 0 to 1.
        if (!levels_.empty()) levels_.pop_back();
        [[fallthrough]];
      case Json::parse_event_t::value:
        if (!levels_.empty() && levels_.back().list) ++levels_.back().count;
        break;
    }
  }
  // The member being read; "the file" at the top.
  std::string Name() const {
    std::string name;
    for (const Level& level : levels_) {
      // Indices attach directly and keys take a dot, except the first. A top object whose first
      // key isn't read yet adds nothing, which leads to "the file".
      if (level.list)
        name += fmt::format("[{0}]", level.count);
      else if (!level.key.empty() || !name.empty()) {
        if (!name.empty()) name += '.';
        name += eng::MessageValue(level.key);
      }
    }
    return name.empty() ? "the file" : name;
  }

 private:
  struct Level {
    bool list;
    size_t count;  // a list's values so far: the index of the one being read
    std::string key;
  };
  std::vector<Level> levels_;
};

}  // namespace

SlotMachineFile SlotMachineFile::Parse(const std::string& text) {
  SlotMachineFile f;
  ParsePosition position;
  try {
    // Returning true keeps each value; the callback only watches. The error Follow throws is no
    // JSON exception, so it passes both handlers below.
    f.document = Json::parse(text, [&position](int depth, Json::parse_event_t event, Json& parsed) {
      position.Follow(depth, event, parsed);
      return true;
    });
  } catch (const Json::out_of_range& e) {
    // A number beyond a double's range ("1e400"): "... number overflow parsing '<token>'".
    const std::string what = e.what();
    const size_t open = what.find("parsing '");
    // Cuts out the text between the quotes: 9 characters for "parsing '" and one for the closing
    // quote, so the 15 of "parsing '1e400'" leave 5. A message of another shape is shown whole.
    const std::string token = open == std::string::npos || what.back() != '\''
                                  ? what
                                  : what.substr(open + 9, what.size() - open - 10);
    Fail(fmt::format("{0} is {1}, a number beyond a double's range", position.Name(), eng::MessageValue(token)));
  } catch (const Json::parse_error& e) {
    Fail(fmt::format("not JSON ({0})", eng::MessageValue(e.what())));
  }
  const Json& j = f.document;
  if (!j.is_object()) Fail("not a JSON object");
  OnlyMembers(j, "",
              {"icons", "wild", "scatter", "useWildInFirstPosition", "reels", "payTable", "scatterPays", "jackpots",
               "lines", "wildSubstitute"});
  if (!j.contains("icons")) Fail("\"icons\" is missing");
  // The fallback of 0 is never used, since a missing member has already failed. This must come
  // first because lastIcon bounds the icon indices below: with 4 icons, 0 to 3.
  f.icons = Int(j, "icons", "", 0, 1, kMaxIcons);
  const int lastIcon = f.icons - 1;
  f.wild = Int(j, "wild", "", -1, -1, lastIcon);
  f.scatter = Int(j, "scatter", "", -1, -1, lastIcon);
  if (const auto it = j.find("useWildInFirstPosition"); it != j.end()) {
    if (!it->is_boolean()) Fail("useWildInFirstPosition is not true or false");
    f.useWildInFirstPosition = it->get<bool>();
  }

  if (!j.contains("reels")) Fail("\"reels\" is missing");
  const Json& reels = Array(j["reels"], "reels");
  if (reels.empty() || reels.size() > static_cast<size_t>(PayLine::maxLength))
    Fail(fmt::format("reels has {0} reels, not 1 to {1}", reels.size(), PayLine::maxLength));
  for (size_t r = 0; r < reels.size(); ++r) {
    const std::string where = At("reels", r);
    OnlyMembers(reels[r], where, {"rows", "strip"});
    Reel reel;
    reel.rows = Int(reels[r], "rows", where + ".", 3, 1, kMaxRows);
    if (!reels[r].contains("strip")) Fail(where + ".strip is missing");
    const Json& strip = Array(reels[r]["strip"], where + ".strip");
    if (strip.empty() || strip.size() > static_cast<size_t>(kMaxStrip))
      Fail(fmt::format("{0}.strip has {1} icons, not 1 to {2}", where, strip.size(), kMaxStrip));
    for (size_t k = 0; k < strip.size(); ++k)
      reel.strip.push_back(static_cast<int>(Whole(strip[k], At(where + ".strip", k), 0, lastIcon)));
    f.reels.push_back(std::move(reel));
  }
  const size_t reelCount = f.reels.size();

  if (const auto it = j.find("payTable"); it != j.end()) {
    const Json& rows = Array(*it, "payTable");
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::string where = At("payTable", i);
      OnlyMembers(rows[i], where, {"line", "pay", "freeSpins", "payMult"});
      if (!rows[i].contains("line")) Fail(where + ".line is missing");
      const Json& line = Array(rows[i]["line"], where + ".line");
      // A pay line may be shorter than the row of reels but not longer, whereas an entry of
      // "lines" must match it exactly.
      if (line.empty() || line.size() > reelCount)
        Fail(fmt::format("{0}.line has {1} entries, not 1 to {2} (one per reel)", where, line.size(), reelCount));
      std::vector<int> entries;
      for (size_t k = 0; k < line.size(); ++k)
        entries.push_back(static_cast<int>(Whole(line[k], At(where + ".line", k), -1, lastIcon)));
      PayLine row(std::move(entries), Int(rows[i], "pay", where + ".", 0, 0, std::numeric_limits<int>::max()),
                  Int(rows[i], "freeSpins", where + ".", 0, 0, std::numeric_limits<int>::max()));
      row.payMult = Int(rows[i], "payMult", where + ".", 1, 0, std::numeric_limits<int>::max());
      f.payTable.push_back(std::move(row));
    }
  }
  if (const auto it = j.find("scatterPays"); it != j.end()) {
    const Json& rows = Array(*it, "scatterPays");
    for (size_t i = 0; i < rows.size(); ++i) {
      // The dot belongs to the prefix here, so OnlyMembers gets the bare name separately.
      const std::string where = At("scatterPays", i) + ".";
      OnlyMembers(rows[i], At("scatterPays", i), {"count", "pay", "freeSpins", "payMult", "freeSpinsMult"});
      ScatterPay s;
      s.scattersCount = Int(rows[i], "count", where, 3, 1, std::numeric_limits<int>::max());
      s.pay = Int(rows[i], "pay", where, 0, 0, std::numeric_limits<int>::max());
      s.freeSpins = Int(rows[i], "freeSpins", where, 0, 0, std::numeric_limits<int>::max());
      s.payMult = Int(rows[i], "payMult", where, 1, 1, std::numeric_limits<int>::max());
      s.freeSpinsMult = Int(rows[i], "freeSpinsMult", where, 1, 1, std::numeric_limits<int>::max());
      f.scatterPays.push_back(s);
    }
  }
  if (const auto it = j.find("jackpots"); it != j.end()) {
    const Json& rows = Array(*it, "jackpots");
    for (size_t i = 0; i < rows.size(); ++i) {
      const std::string where = At("jackpots", i);
      OnlyMembers(rows[i], where, {"name", "symbol", "count", "start"});
      Jackpot jp;
      const auto name = rows[i].find("name");
      // The order matters: get<std::string>() on a number would throw a JSON type error instead of
      // SlotMachineFileError.
      if (name == rows[i].end() || !name->is_string() || name->get<std::string>().empty())
        Fail(where + ".name is not a name");
      jp.name = name->get<std::string>();
      jp.symbol = Int(rows[i], "symbol", where + ".", -1, -1, lastIcon);
      jp.count = Int(rows[i], "count", where + ".", 7, 1, std::numeric_limits<int>::max());
      // The start amount is 64 bits wide, so it goes through Whole directly; Int would narrow it.
      if (const auto start = rows[i].find("start"); start != rows[i].end())
        jp.start = Whole(*start, where + ".start", 0, std::numeric_limits<int64_t>::max());
      f.jackpots.push_back(std::move(jp));
    }
  }
  if (const auto it = j.find("lines"); it != j.end()) {
    const Json& lines = Array(*it, "lines");
    for (size_t i = 0; i < lines.size(); ++i) {
      const Json& line = Array(lines[i], At("lines", i));
      if (line.size() != reelCount)
        Fail(fmt::format("{0} has {1} rows, not one per reel ({2})", At("lines", i), line.size(), reelCount));
      std::vector<int> rows;
      // The bound is reel r's own row count: on reels of 3 and 4 rows a line may reach row 2 and
      // row 3. The builder uses these values as probe indices.
      for (size_t r = 0; r < line.size(); ++r)
        rows.push_back(static_cast<int>(Whole(line[r], At(At("lines", i), r), 0, f.reels[r].rows - 1)));
      f.lines.push_back(std::move(rows));
    }
  }
  // An empty list still sets the optional, which keeps "the wild stands for no icon" apart from a
  // missing member.
  if (const auto it = j.find("wildSubstitute"); it != j.end()) {
    const Json& icons = Array(*it, "wildSubstitute");
    std::vector<int> list;
    for (size_t i = 0; i < icons.size(); ++i)
      list.push_back(static_cast<int>(Whole(icons[i], At("wildSubstitute", i), 0, lastIcon)));
    f.wildSubstitute = std::move(list);
  }
  return f;
}

SlotMachineFile SlotMachineFile::Read(const std::filesystem::path& path) {
  std::error_code ec;
  // This overload doesn't throw; a path that can't be examined counts as no folder and is left to
  // ReadAll.
  if (std::filesystem::is_directory(path, ec)) Fail(path.string() + ": is a folder, not a machine file");
  std::string text;
  try {
    text = eng::ToText(eng::AtomicFile::ReadAll(path, kMaxFileBytes));
  } catch (const eng::UnreadableFileError& e) {
    Fail(e.what());  // names the file: no regular file, or too large
  } catch (const eng::StorageError&) {
    Fail(path.string() + ": cannot be read");
  }
  try {
    return Parse(text);
  } catch (const SlotMachineFileError& e) {
    Fail(path.string() + ": " + e.what());
  }
}

// Works on a copy, so this object keeps its strips. Extra strips are ignored, reels beyond the
// list keep theirs, and icon numbers aren't checked until the text is parsed again.
std::string SlotMachineFile::WithStrips(const std::vector<std::vector<int>>& strips) const {
  Json out = document;
  for (size_t r = 0; r < strips.size() && r < out["reels"].size(); ++r) out["reels"][r]["strip"] = strips[r];
  return out.dump(1) + "\n";
}

}  // namespace Kestrom
