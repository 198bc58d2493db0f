// The find line of "/": a name typed on the message line moves the cursor bar
// to the first map whose name starts with it, else to the first that holds it.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace gl {

// The matching alone, over names in grid order (the first is entry 1). A
// name's trailing blanks are no part of it; case does not matter. Results
// are positions in `names`, -1 for none; an empty text matches nothing.

// The first name that starts with the text; when none does, the first that
// contains it.
int FirstMatch(std::span<const std::string> names, std::string_view text);
// The match after (`step` 1) or before (-1) position `from`, wrapping round,
// among the names of the first match's kind: those that start with the text
// when any does, else those that contain it. `from` itself when it is the
// only one.
int NextMatch(std::span<const std::string> names, std::string_view text, int from, int step);

// The longest text the line takes: what fits on the row beside the prompt
// and the "no match" note.
constexpr std::size_t FindTextLongest = 40;

// The line on the screen. While it is open the pass hands it every key.
void OpenFindLine();  // "/": remembers where the bar stands
// Acts on one key of the open line; returns whether the bar went to another
// page, which is then drawn again.
bool TakeFindKey(std::string_view key);
// Row 19 as the open line shows it: prompt, text, cursor and the "no match"
// note; the writing position ends on row 20, column 1, in 7 on 0.
void DrawFindLine();

}  // namespace gl
