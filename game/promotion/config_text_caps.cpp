/*
 * Limits configured texts and addresses before use. Each function takes its value by copy, returns
 * the usable form and adds to the caller's notes only when the value broke its limit.
 */
#include "game/promotion/config_text_caps.h"

#include <algorithm>

#include "engine/utf8.h"

namespace game {

std::string FitShownText(std::string value, const char* field, const ShownTextCap& cap,
                         std::vector<std::string>& notes) {
  // Both counts are taken before CutText shortens the value, so the note gives the original size.
  // Lines are newlines plus one, so an empty text counts as 1.
  const size_t chars = engine::Utf8Length(value);
  const size_t lines = size_t(std::count(value.begin(), value.end(), '\n')) + 1;
  if (engine::CutText(value, cap.chars, cap.lines))
    notes.push_back(std::string(field) + " has " + std::to_string(chars) + " characters in " + std::to_string(lines) +
                    (lines == 1 ? " line" : " lines") + "; " + cap.place + " shows " + std::to_string(cap.chars) +
                    " in " + std::to_string(cap.lines) + " lines, so it is cut with an ellipsis");
  return value;
}

std::string FitAddress(std::string value, const char* field, std::vector<std::string>& notes) {
  // The limit counts bytes, not characters, and exactly 2048 still passes.
  if (value.size() <= kMaxAddressBytes) return value;
  notes.push_back(std::string(field) + " is " + std::to_string(value.size()) + " bytes long, over the " +
                  std::to_string(kMaxAddressBytes) + " an address may have; it is not used");
  return "";
}

}  // namespace game
