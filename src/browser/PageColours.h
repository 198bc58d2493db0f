// The colours of each part of the program's screens, as the DOS colour pair
// (foreground, background) that SetColor takes; a foreground of 16 or more blinks.
#pragma once

#include <source_location>

#include "console/terminal/TextScreen.h"

namespace gl {

struct Colours {
  int foreground = 7;
  int background = 0;
};

inline void SetColor(Colours colours, std::source_location at = std::source_location::current()) {
  SetColor(colours.foreground, colours.background, at);
}

// Light grey on black: cleared screens, the map entries, and whatever a
// started program writes.
constexpr Colours PlainColours{7, 0};

// The page.
constexpr Colours HeaderColours{14, 4};
constexpr Colours NewBoardColours{14, 0};
constexpr Colours BarColours{7, 1};  // rows 18 and 19 under the status line and the hint
constexpr Colours PageNumberColours{14, 1};
constexpr Colours MapCountColours{11, 1};
constexpr Colours SizeColours{7, 1};
constexpr Colours HintColours{12, 1};
constexpr Colours WholeNameColours{15, 1};  // a cut name whole, right of the hint
constexpr Colours MessageColours{14, 4};    // refusals and the delete question

// The find line of "/" on the message line; the rest of the row is the bar.
constexpr Colours FindPromptColours{14, 1};
constexpr Colours FindTextColours{15, 1};
constexpr Colours FindCursorColours{0, 7};  // a light grey cell: the terminal's cursor stays hidden
constexpr Colours FindNoteColours{12, 1};   // "no match"

// The search splash of the start-up.
constexpr Colours SplashColours{14, 4};

// The help and the about page: the message line hidden, then the box.
constexpr Colours HiddenMessageColours{1, 1};
constexpr Colours BoxColours{1, 7};
constexpr Colours CreditColours{4, 7};

// The map list's notice on the message line.
constexpr Colours ListNoticeColours{0, 10};
constexpr Colours ListFileColours{1, 10};

// The launch screens.
constexpr Colours RunningColours{9, 0};
constexpr Colours RunningHowColours{14, 0};
constexpr Colours IniFoundColours{10, 0};

// The map page: the facts' labels in cyan and the check's verdict in green
// or red (the plan's cells carry their own colours: PlanAttribute).
constexpr Colours MapPageColours{7, 0};
constexpr Colours MapLabelColours{3, 0};
constexpr Colours MapFactColours{7, 0};
constexpr Colours MapKillColours{15, 0};
constexpr Colours MapSoundColours{10, 0};
constexpr Colours MapDamageColours{12, 0};
constexpr Colours MapKeyColours{14, 1};  // the key names on the bottom bar

// The exit banner.
constexpr Colours BannerNameColours{9, 0};
constexpr Colours BannerColours{8, 0};  // the slogan and the underline
constexpr Colours BannerBloodColours{4, 0};

}  // namespace gl
