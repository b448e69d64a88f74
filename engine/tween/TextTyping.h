#pragma once
// The visible parts of a text being typed out: code points one by one, rich-text tags whole.
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class TextTyping {
 public:
  // With `richText`, "<name...>" and "</name>" (a letter after "<" or "</", no "<" before the
  // closing ">") are tags: they take no time and are never cut.
  explicit TextTyping(std::string_view text, bool richText = true);

  const std::string& Text() const { return text_; }
  // Code points outside tags.
  int VisibleCount() const { return visible_; }
  // The text up to its `count`-th visible code point, with the closing tags that follow it,
  // plus the closing tags of tags still open (those closed later in the text); "" for 0 and
  // the whole text from VisibleCount() on.
  std::string Prefix(int count) const;

 private:
  struct Token {
    size_t begin = 0;
    size_t length = 0;
    bool tag = false;
    bool closing = false;
    int match = -1;  // the matching opening or closing tag
  };
  std::string text_;
  std::vector<Token> tokens_;
  int visible_ = 0;
};

}  // namespace eng
