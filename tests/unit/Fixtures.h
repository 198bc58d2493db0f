// Helpers that every fixture shares, whatever state it starts from: the
// names of the tests' map files, texts padded as the table and the screen
// hold them, calls that must end the program, and the screen read as text.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "console/terminal/TextScreen.h"

// Skips the test on a Windows build, with what its fixture needs that only a
// POSIX host has; the Windows side of that behaviour is the end-to-end set's.
// A macro: only a skip written in the test itself or its SetUp ends it there.
#ifdef _WIN32
#define REQUIRE_POSIX_HOST(reason) GTEST_SKIP() << "needs a POSIX host: " << (reason)
#else
#define REQUIRE_POSIX_HOST(reason) static_cast<void>(reason)
#endif

namespace gl {

// "MAP0001.MAP" for 1: the names the tests give their map files, which a
// listing shows in the order of their numbers.
std::string MapName(int i);
// MapName(1) ... MapName(count).
std::vector<std::string> MapNames(int count);

// A name padded with blanks to the 16 bytes of a field of a DOS wide listing.
std::string Entry(const std::string& name);
// The fields a DOS program cuts from the wide listing in `file` of the
// current directory: after the first line feed, 16 bytes each, as many as
// the file's length less its closing text allows, bytes past the end as
// zeros, a field with "~" in its first 12 bytes left out.
std::vector<std::string> CutListing(const std::string& file = "test.zok");
// A text padded with blanks to a screen row's 80 characters.
std::string Padded(const std::string& text);

// Runs a call that must end the program; returns the exit status, or -1
// (and a failure) when the call returned.
int EndStatus(const std::function<void()>& call);
// Runs a call that must end the program through the stop, answering its
// key wait; returns the screen rows joined by line feeds.
std::string Stopped(const std::function<void()>& call);

// The screen's rows, each followed by a line feed.
std::string ScreenText();
// Whether any row of the screen shows the text.
bool ScreenShows(const std::string& text);

// A cell buffer of blanks in one attribute, for the pure units that take
// cells (the renderer, the print-back) without the screen.
CellBuffer BlankCells(std::uint8_t attribute = 7);
// One cell of such a buffer, rows and columns from 1.
void PutCell(CellBuffer& cells, int row, int column, std::uint8_t character,
             std::uint8_t attribute);

}  // namespace gl
