// The cursor bar over the grid: each pass gives the cell it left its own
// colour back and paints the bar over the cell under the cursor.
#pragma once

namespace gl {

void RestorePreviousCell();
void HighlightCell();

}  // namespace gl
