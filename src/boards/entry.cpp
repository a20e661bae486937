/*
 * Walks GBK bytes from the start to cut out whole characters, and passes chosen text on to output.
 */
#include "boards/entry.h"

#include "output/deliver.h"
#include "text/gbk.h"

namespace ziziz::boards {

std::string CharacterAt(std::string_view text, int n) {
  std::size_t at = 0;
  for (int k = 1; at < text.size(); ++k) {
    const std::size_t width = text::IsLeadByte(text[at]) ? 2 : 1;
    if (at + width > text.size()) return "";
    // For "爱ai" and n = 2, at is 2 here, giving "a"; n below 1 never matches.
    if (k == n) return std::string(text.substr(at, width));
    at += width;
  }
  return "";
}

std::string LeadingPair(std::string_view item) {
  const std::string first = CharacterAt(item, 1);
  if (first.size() == 2) return first;
  const std::string second = CharacterAt(item, 2);
  // An empty item gives "" here, as both characters are empty.
  return second.size() == 1 ? first + second : first;
}

void Enter(Panel& panel, const std::string& text) {
  output::SetReadyText(panel, text);
  if (output::DeliversToTarget(panel)) output::CommitText(panel, text);
}

}  // namespace ziziz::boards
