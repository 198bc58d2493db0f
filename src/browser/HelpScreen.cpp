// The key help and the about page, drawn over the grid in one light grey
// box; both are static until a key, and Escape on either ends the program.
#include "browser/HelpScreen.h"

#include <string>

#include "browser/PageColours.h"
#include "browser/PageView.h"
#include "console/terminal/Keyboard.h"
#include "console/terminal/Keys.h"
#include "console/terminal/TextScreen.h"

namespace gl {

namespace {

constexpr const char* HelpTexts[] = {
    "         [ESC] = quit",
    "  [PAGE UP/DN] = cycle through pages",
    "        [HOME] = goto first map",
    "        [CRSR] = move cursor",
    "           [/] = find a map by its name",
    "           [P] = play",
    "           [\\] = play quick",
    "           [M] = play without monsters",
    "        [I/F3] = map page: its plan and facts",
    "           [E] = edit map",
    "         [DEL] = delete map",
    "           [U] = update browser",
    "           [Z] = write directory to textfile",
    "           [F] = mark map finished, or not",
    "         [O/N] = next order / only maps not yet played",
};

constexpr const char* AboutTexts[] = {
    "",
    "    This product was written in march 2011 with the main goal of making",
    "    the process between playing and editing maps considerably more pleasant.",
    "    To all newcomers: don't be surprised if this little piece of software",
    // Ends in the smiling face of code 1, in column 73.
    "    becomes your main hub for all Blood related activities from now on! \x01",
    "",
    "    Have loads of fun,",
    "    VARNEK/ZOK",
    "",
    "",
    "",
};

constexpr const char* CreditTexts[] = {
    "    Many thanks to our three beta-testers for their patient beta-testing,",
    "    and to the host of the GRAVELANTERN web page for giving it a home.",
};

void DrawBox() {
  SetColor(BoxColours);
  Locate(2, 1);
  for (int row = 2; row <= 17; ++row) WriteLine(std::string(LineWidth, ' '));
}

// Keys read here are not the pass's key: State.lastKey stays as it was.
// Nothing on these screens changes by itself, so the polls need no count.
}  // namespace

HelpEnd ShowHelp() {
  Locate(MessageRow, 1);
  SetColor(HiddenMessageColours);
  Write(std::string(LineWidth, ' '));
  WriteLine();

  DrawBox();
  Locate(3, 1);
  for (const char* text : HelpTexts) WriteLine(text);
  if (PollUntilKey() == EscapeKey) return HelpEnd::Exit;

  DrawBox();
  Locate(3, 1);
  for (const char* text : AboutTexts) WriteLine(text);
  SetColor(CreditColours);
  for (const char* text : CreditTexts) WriteLine(text);
  SetColor(PlainColours);
  return PollUntilKey() == EscapeKey ? HelpEnd::Exit : HelpEnd::Back;
}

}  // namespace gl
