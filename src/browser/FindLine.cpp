// The find line: matching over the map table in grid order, and the line on
// row 19 that takes the keys while it is open and moves the bar as they come.
#include "browser/FindLine.h"

#include "browser/BrowserState.h"
#include "browser/PageColours.h"
#include "browser/PageLayout.h"
#include "console/AsciiText.h"
#include "console/terminal/Keys.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

constexpr std::string_view Prompt = "  Find map: ";
constexpr std::string_view NoMatchNote = "  No map by that name here!";

std::string_view NameOf(const std::string& entry) {
  const std::size_t last = entry.find_last_not_of(' ');
  return last == std::string::npos ? std::string_view{}
                                   : std::string_view(entry).substr(0, last + 1);
}

// `folded` is the text in upper case, never empty.
bool HasAt(std::string_view name, std::size_t at, std::string_view folded) {
  if (name.size() - at < folded.size()) return false;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    if (UpperCase(name[at + i]) != folded[i]) return false;
  }
  return true;
}

bool StartsWith(std::string_view name, std::string_view folded) { return HasAt(name, 0, folded); }

bool Contains(std::string_view name, std::string_view folded) {
  for (std::size_t at = 0; at + folded.size() <= name.size(); ++at) {
    if (HasAt(name, at, folded)) return true;
  }
  return false;
}

}  // namespace

int FirstMatch(std::span<const std::string> names, std::string_view text) {
  if (text.empty()) return -1;
  const std::string folded = UpperCase(text);
  int firstContaining = -1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string_view name = NameOf(names[i]);
    if (StartsWith(name, folded)) return static_cast<int>(i);
    // The costlier test only until the first name that passes it.
    if (firstContaining < 0 && Contains(name, folded)) firstContaining = static_cast<int>(i);
  }
  return firstContaining;
}

int NextMatch(std::span<const std::string> names, std::string_view text, int from, int step) {
  const int first = FirstMatch(names, text);
  if (first < 0) return -1;
  const std::string folded = UpperCase(text);
  // No name starts with the text when the first match only contains it.
  const bool byStart = StartsWith(NameOf(names[first]), folded);
  const int n = static_cast<int>(names.size());
  if (from < 0 || from >= n) from = step > 0 ? n - 1 : 0;
  for (int k = 1; k <= n; ++k) {
    const int i = ((from + k * step) % n + n) % n;
    const std::string_view name = NameOf(names[i]);
    if (byStart ? StartsWith(name, folded) : Contains(name, folded)) return i;
  }
  return -1;
}

namespace {

std::span<const std::string> TableNames() {
  return {Maps.entries.data() + 1, static_cast<std::size_t>(Maps.mapCount)};
}

// Returns whether the page changed.
bool PutBar(float column, float row, float page) {
  const bool turned = page != State.page;
  State.cursorColumn = column;
  State.cursorRow = row;
  State.page = page;
  return turned;
}

bool PutBarOn(int position) {
  const CursorPlace place = PlaceOf(static_cast<float>(position + 1));
  return PutBar(place.column, place.row, place.page);
}

bool PutBarBack() {
  const FindRecord& find = State.find;
  return PutBar(find.column, find.row, find.page);
}

// The text changed: the bar goes to its first match; with none it stays where
// it is, and an empty text has it where it stood before "/".
bool FollowText() {
  FindRecord& find = State.find;
  if (find.text.empty()) {
    find.matched = false;
    return PutBarBack();
  }
  const int first = FirstMatch(TableNames(), find.text);
  find.matched = first >= 0;
  return find.matched && PutBarOn(first);
}

bool StepBar(int step) {
  const FindRecord& find = State.find;
  if (!find.matched) return false;
  const float index = IndexAt(State.page, State.cursorRow, State.cursorColumn);
  const int next = NextMatch(TableNames(), find.text, static_cast<int>(index) - 1, step);
  return next >= 0 && PutBarOn(next);
}

}  // namespace

void OpenFindLine() {
  State.find = FindRecord{true, "", false, State.cursorColumn, State.cursorRow, State.page};
  // The line takes the place of any message, and the hint follows it.
  EndMessageTime();
}

bool TakeFindKey(std::string_view key) {
  FindRecord& find = State.find;
  if (key == EscapeKey) {
    find.open = false;
    return PutBarBack();
  }
  if (key == EnterKey) {
    find.open = false;
    return false;
  }
  if (key == BackspaceKey) {
    if (find.text.empty()) return false;
    find.text.pop_back();
    return FollowText();
  }
  if (key == DownKey || key == CtrlNKey) return StepBar(1);
  if (key == UpKey || key == CtrlPKey) return StepBar(-1);
  const bool printable = key.size() == 1 && key[0] >= ' ' && key[0] <= '~';
  if (!printable || find.text.size() >= FindTextLongest) return false;
  find.text += key[0];
  return FollowText();
}

void DrawFindLine() {
  const FindRecord& find = State.find;
  Locate(MessageRow, 1);
  SetColor(FindPromptColours);
  Write(Prompt);
  SetColor(FindTextColours);
  Write(find.text);
  SetColor(FindCursorColours);
  Write(" ");
  SetColor(FindNoteColours);
  if (!find.text.empty() && !find.matched) Write(NoMatchNote);
  SetColor(BarColours);
  Write(std::string(static_cast<std::size_t>(PendingColumn - Screen.column), ' '));
  SetColor(PlainColours);
  WriteLine();
}

}  // namespace gl
