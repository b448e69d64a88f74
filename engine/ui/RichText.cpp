/*
 * Turns marked-up text into a list of runs, each with one style. Parse scans for '<', flushes the
 * text gathered so far in the current style, and lets ApplyTag either change the style state,
 * append a sprite run or refuse the tag, in which case its characters stay as text. StripTags and
 * VisibleLength run the same parser and read only the content of the runs.
 */
#include "engine/ui/RichText.h"

#include "engine/core/Utf8.h"

#include <cctype>
#include <charconv>
#include <optional>

namespace eng {

namespace {

std::optional<float> ParseFloat(std::string_view s) {
  // strtof consumes nothing of an empty string, which would pass the end check below as a valid 0.
  if (s.empty()) return std::nullopt;
  // strtof needs a terminated string, which a view does not promise.
  std::string tmp(s);
  char* end = nullptr;
  const float v = std::strtof(tmp.c_str(), &end);
  if (end != tmp.c_str() + tmp.size()) return std::nullopt;
  return v;
}

std::string_view Unquote(std::string_view v) {
  // The length check keeps a lone quote from counting as both the opening and the closing one.
  if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
    return v.substr(1, v.size() - 2);
  return v;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which bytes of UTF-8 text can be where char is
  // signed.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The style while parsing. The back of each stack is the current value and the bottom entry is the
// base style, which must stay because back() is read without a check. Bold and italic are
// counters, so nested <b> tags need as many closings.
struct State {
  std::vector<Color> colors;
  std::vector<float> sizes;
  std::vector<float> voffsets;
  int bold = 0, italic = 0;
};

// Applies one tag (the text between '<' and '>'); false, changing nothing, when it is not a tag we know.
bool ApplyTag(std::string_view tag, State& st, float baseSize, std::vector<RichTextRun>& runs) {
  const bool closing = !tag.empty() && tag.front() == '/';
  if (closing) {
    const std::string name = Lower(tag.substr(1));
    auto pop = [](auto& stack) {
      if (stack.size() > 1) stack.pop_back();
    };
    if (name == "color")
      pop(st.colors);
    else if (name == "size")
      pop(st.sizes);
    else if (name == "voffset")
      pop(st.voffsets);
    else if (name == "b")
      st.bold = st.bold > 0 ? st.bold - 1 : 0;
    else if (name == "i")
      st.italic = st.italic > 0 ? st.italic - 1 : 0;
    else
      return false;
    return true;
  }
  const std::string lower = Lower(tag);
  if (lower == "b") {
    ++st.bold;
    return true;
  }
  if (lower == "i") {
    ++st.italic;
    return true;
  }
  const auto eq = tag.find('=');
  const auto space = tag.find(' ');
  // The name ends at the first '=' or space; when neither occurs, npos makes substr take the whole
  // tag.
  const std::string name = Lower(tag.substr(0, std::min(eq, space)));
  if (name == "sprite") {
    std::string_view value;
    if (eq != std::string_view::npos && (space == std::string_view::npos || eq < space)) {
      value = Unquote(tag.substr(eq + 1));  // <sprite=3>
    } else {
      // The lower-case copy serves only the search. Lower keeps the length, so the position also
      // fits the original tag, from which the name is cut with its case intact: in "sprite
      // name=Coin" the space is at 6 and pos is 1, so the value starts at 6 + 1 + 5 = 12.
      const std::string rest = Lower(tag.substr(std::min(space, tag.size())));
      const auto pos = rest.find("name=");
      if (pos == std::string::npos) return false;
      std::string_view v = tag.substr(std::min(space, tag.size()) + pos + 5);
      const auto end = v.find(' ');
      value = Unquote(v.substr(0, end));
    }
    // An empty name would make a run that IsSprite does not recognise.
    if (value.empty()) return false;
    RichTextRun run;
    run.sprite = std::string(value);
    run.color = st.colors.back();
    run.size = st.sizes.back();
    run.voffset = st.voffsets.back();
    run.bold = st.bold > 0;
    run.italic = st.italic > 0;
    runs.push_back(std::move(run));
    return true;
  }
  if (eq == std::string_view::npos) return false;
  const std::string_view value = Unquote(tag.substr(eq + 1));
  if (name == "color") {
    Color c;
    if (!TryParseHtmlColor(value, c)) return false;
    st.colors.push_back(c);
    return true;
  }
  // Percent and em refer to the base size, a signed number to the current size. With base 20 and
  // current 30, "150%" gives 30, "2em" 40 and "+4" 34. Suffixes are tested before the sign, so
  // "+50%" is 10.
  if (name == "size") {
    const float current = st.sizes.back();
    std::optional<float> v;
    float size = 0;
    if (value.ends_with('%')) {
      v = ParseFloat(value.substr(0, value.size() - 1));
      if (v) size = baseSize * *v / 100.f;
    } else if (value.ends_with("em")) {
      v = ParseFloat(value.substr(0, value.size() - 2));
      if (v) size = baseSize * *v;
    } else if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
      v = ParseFloat(value);
      if (v) size = current + *v;
    } else {
      v = ParseFloat(value);
      if (v) size = *v;
    }
    // Written as a negation so that NaN is refused along with negative sizes.
    if (!v || !(size >= 0.f)) return false;
    st.sizes.push_back(size);
    return true;
  }
  if (name == "voffset") {
    std::optional<float> v;
    float offset = 0;
    if (value.ends_with("em")) {
      v = ParseFloat(value.substr(0, value.size() - 2));
      // Em is resolved against the size in force when the tag opens; a later <size> inside it does
      // not change the offset.
      if (v) offset = *v * st.sizes.back();
    } else if (value.ends_with("px")) {
      v = ParseFloat(value.substr(0, value.size() - 2));
      if (v) offset = *v;
    } else {
      v = ParseFloat(value);
      if (v) offset = *v;
    }
    if (!v) return false;
    st.voffsets.push_back(offset);
    return true;
  }
  return false;
}

}  // namespace

std::vector<RichTextRun> RichText::Parse(std::string_view text, const Color& baseColor, float baseSize) {
  std::vector<RichTextRun> runs;
  State st;
  st.colors.push_back(baseColor);
  st.sizes.push_back(baseSize);
  st.voffsets.push_back(0.f);
  std::string pending;
  // Ends the pending text as a run in the current style, joining it to the previous text run when
  // the styles match. "a<b></b>c" therefore gives a single run "ac", and text split by a refused
  // tag grows together again.
  auto flush = [&] {
    if (pending.empty()) return;
    RichTextRun run;
    run.text = std::move(pending);
    // A moved-from string has unspecified content, so it is emptied explicitly.
    pending.clear();
    run.color = st.colors.back();
    run.size = st.sizes.back();
    run.voffset = st.voffsets.back();
    run.bold = st.bold > 0;
    run.italic = st.italic > 0;
    if (!runs.empty() && !runs.back().IsSprite() && runs.back().color == run.color && runs.back().size == run.size &&
        runs.back().voffset == run.voffset && runs.back().bold == run.bold && runs.back().italic == run.italic)
      runs.back().text += run.text;
    else
      runs.push_back(std::move(run));
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const auto close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        const std::string_view tag = text.substr(i + 1, close - i - 1);
        // This must also come before ApplyTag because a sprite is appended to runs directly and
        // would otherwise precede the text in front of it.
        flush();  // the text before the tag keeps the style it was written in
        if (ApplyTag(tag, st, baseSize, runs)) {
          i = close + 1;
          continue;
        }
      }
    }
    // After a refused tag only the '<' is taken as text and the scan goes on right behind it, so
    // in "a < b <b>c" the later <b> is still found.
    pending += text[i];
    ++i;
  }
  flush();
  return runs;
}

std::string RichText::StripTags(std::string_view text) {
  std::string out;
  for (const auto& run : Parse(text, Color::White(), 1.f)) out += run.text;
  return out;
}

int RichText::VisibleLength(std::string_view text) {
  int n = 0;
  for (const auto& run : Parse(text, Color::White(), 1.f)) {
    // A sprite run has no text, so it has to be counted apart from the code points.
    if (run.IsSprite()) {
      ++n;
      continue;
    }
    n += static_cast<int>(Utf8Length(run.text));
  }
  return n;
}

}  // namespace eng
