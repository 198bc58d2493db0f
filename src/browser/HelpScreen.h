#pragma once

// Help, then about; returns when the page is to be redrawn.
void ShowHelp();
