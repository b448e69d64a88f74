#include "engine/tween/TextTyping.h"

#include <algorithm>
#include <cctype>

namespace eng {
namespace {

// Length of the UTF-8 sequence at `i`; a malformed byte counts as one unit of its own.
size_t CodePointLength(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t n = 1;
  if (lead >= 0xF0 && lead <= 0xF4)
    n = 4;
  else if (lead >= 0xE0)
    n = 3;
  else if (lead >= 0xC2 && lead <= 0xDF)
    n = 2;
  if (n == 1 || i + n > s.size()) return 1;
  for (size_t k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
  return n;
}

std::string_view TagName(std::string_view tag) {
  size_t b = tag[1] == '/' ? 2 : 1;
  size_t e = b;
  while (e < tag.size() && tag[e] != '=' && tag[e] != ' ' && tag[e] != '>' && tag[e] != '/') ++e;
  return tag.substr(b, e - b);
}

}  // namespace

TextTyping::TextTyping(std::string_view text, bool richText) : text_(text) {
  const std::string_view s = text_;
  std::vector<int> open;
  size_t i = 0;
  while (i < s.size()) {
    if (richText && s[i] == '<') {
      size_t j = i + 1;
      const bool closing = j < s.size() && s[j] == '/';
      if (closing) ++j;
      if (j < s.size() && std::isalpha(static_cast<unsigned char>(s[j]))) {
        const size_t k = s.find_first_of("<>", j);
        if (k != std::string_view::npos && s[k] == '>') {
          Token t{i, k + 1 - i, true, closing, -1};
          const int index = static_cast<int>(tokens_.size());
          if (closing) {
            const std::string_view name = TagName(s.substr(i, k + 1 - i));
            for (size_t o = open.size(); o-- > 0;) {
              const Token& opener = tokens_[open[o]];
              if (TagName(s.substr(opener.begin, opener.length)) == name) {
                t.match = open[o];
                tokens_[open[o]].match = index;
                open.resize(o);
                break;
              }
            }
          } else if (s[k - 1] != '/') {
            open.push_back(index);
          }
          tokens_.push_back(t);
          i = k + 1;
          continue;
        }
      }
    }
    const size_t n = CodePointLength(s, i);
    tokens_.push_back(Token{i, n, false, false, -1});
    ++visible_;
    i += n;
  }
}

std::string TextTyping::Prefix(int count) const {
  if (count <= 0) return {};
  if (count >= visible_) return text_;
  std::string out;
  std::vector<int> open;
  int shown = 0;
  for (size_t i = 0; i < tokens_.size(); ++i) {
    const Token& t = tokens_[i];
    if (!t.tag) {
      if (shown == count) break;
      ++shown;
    } else if (shown == count && !t.closing) {
      break;
    }
    out.append(text_, t.begin, t.length);
    if (t.tag && t.match >= 0) {
      if (!t.closing)
        open.push_back(static_cast<int>(i));
      else
        std::erase(open, t.match);
    }
  }
  for (size_t o = open.size(); o-- > 0;) {
    const Token& closer = tokens_[tokens_[open[o]].match];
    out.append(text_, closer.begin, closer.length);
  }
  return out;
}

}  // namespace eng
