#pragma once
// What a text from the remote configuration may hold. A text the pages show is cut to what its place
// on screen shows (characters and lines), ending in an ellipsis; an address or id longer than any
// real one is not used at all, since a cut address names another page. Either way one note says so.
#include <cstddef>
#include <string>
#include <vector>

namespace game {

struct ShownTextCap {
  size_t chars;
  size_t lines;
  const char* place;  // where the text is shown, for the note
};

// The rate and share pop-ups' invitation texts: what three lines of their box show at size 42.
inline constexpr ShownTextCap kOfferTextCap{120, 3, "its pop-up"};
// Far longer than any web or store address or push id, far shorter than what stalls a frame.
inline constexpr size_t kMaxAddressBytes = 2048;

// value cut to the cap; a note is added to notes when it was cut.
std::string FitShownText(std::string value, const char* field, const ShownTextCap& cap,
                         std::vector<std::string>& notes);
// value, or "" with a note when it is longer than kMaxAddressBytes.
std::string FitAddress(std::string value, const char* field, std::vector<std::string>& notes);

}  // namespace game
