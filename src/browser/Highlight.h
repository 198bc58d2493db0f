#pragma once

namespace gl {

void RestorePreviousCell();
void HighlightCell();

}  // namespace gl
