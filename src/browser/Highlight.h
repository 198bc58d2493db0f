#pragma once

void RestorePreviousCell();
void HighlightCell();
