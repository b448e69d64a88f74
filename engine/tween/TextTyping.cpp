/*
 * Splits a text into tokens once, in the constructor, so that Prefix can rebuild any typed-out
 * state from them. Each token is a range of text_, either one visible code point or one whole tag,
 * and an opening tag and its closing tag store each other's index. Prefix copies tokens until the
 * count is used up, then closes what is still open.
 */
#include "engine/tween/TextTyping.h"

#include "engine/core/Utf8.h"

#include <algorithm>
#include <cctype>

namespace eng {
namespace {

std::string_view TagName(std::string_view tag) {
  // Needs a tag whose form the constructor has checked. An opening tag with the content color=red
  // gives "color".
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
                // Drops the opener and any unclosed tags inside it, so matched pairs always nest.
                // With b then i opened, a closing b drops i too, and a later closing i finds no
                // partner.
                open.resize(o);
                break;
              }
            }
          } else if (s[k - 1] != '/') {
            // A tag with a slash before its end never gets here, so no closing tag can pair with
            // it.
            open.push_back(index);
          }
          tokens_.push_back(t);
          i = k + 1;
          continue;
        }
      }
    }
    const size_t n = Utf8CharLength(s, i);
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
  // Closes the innermost tag first: with b opened before i, the closing i goes out before the
  // closing b.
  for (size_t o = open.size(); o-- > 0;) {
    const Token& closer = tokens_[tokens_[open[o]].match];
    out.append(text_, closer.begin, closer.length);
  }
  return out;
}

}  // namespace eng
