// Drives the browser's units pass by pass on the virtual screen: a map table
// entered as a scan would leave it, scripted keys, and cell inspection.
#pragma once

#include <string>

#include "GameDirectoryTest.h"
#include "browser/BrowserState.h"
#include "browser/PageView.h"
#include "console/AsciiText.h"
#include "console/drive/DosNames.h"
#include "console/terminal/TextScreen.h"
#include "flow/MainLoop.h"
#include "flow/Pass.h"

namespace gl {

// Key sequences as a terminal sends them.
namespace keys {
inline const std::string Up = "\x1b[A";
inline const std::string Down = "\x1b[B";
inline const std::string Right = "\x1b[C";
inline const std::string Left = "\x1b[D";
inline const std::string Home = "\x1b[H";
inline const std::string PageUp = "\x1b[5~";
inline const std::string PageDown = "\x1b[6~";
inline const std::string Delete = "\x1b[3~";
inline const std::string Escape = "\x1b";
inline const std::string F1 = "\x1bOP";
inline const std::string Enter = "\r";
inline const std::string Backspace = "\x7f";  // what most terminals send for it
inline const std::string CtrlN = "\x0e";
inline const std::string CtrlP = "\x10";
}  // namespace keys

class BrowserTest : public GameDirectoryTest {
 protected:
  // The table alone, as the listing of `count` files MAP0001.MAP ... fills it.
  static void EnterMaps(int count) { gl::EnterMaps(MapNames(count)); }
  // The table and the files behind it.
  void LoadMaps(int count, std::size_t bytes = 100) const {
    AddMaps(count, bytes);
    EnterMaps(count);
  }
  // Entry `index` names the file `name`, which is written with `bytes` bytes.
  void SetEntry(int index, const std::string& name, std::size_t bytes = 100) const {
    const auto at = static_cast<std::size_t>(index);
    if (Maps.entries.size() <= at) Maps.entries.resize(at + 1);
    if (Maps.dosNames.size() <= at) Maps.dosNames.resize(at + 1);
    Maps.entries[at] = name;
    Maps.dosNames[at] = IsPlainDosName(name) ? UpperCase(name) : std::string();
    WriteFile(name, std::string(bytes, 'x'));
  }

  // One pass with the key typed before it (none for an idle pass); a pass
  // that ends in a redraw gets it, as the main loop would.
  static PassEnd Pass(const std::string& key = {}) {
    if (!key.empty()) fake::QueueBytes(key);
    const PassEnd end = RunPass();
    if (end == PassEnd::Redraw) RedrawBrowserPage();
    return end;
  }

  // The attribute of grid cell (x, y), or -1 when its 16 screen cells differ.
  static int CellAttribute(int x, int y) {
    const int first = AttributeAt(y + 2, 16 * x + 1);
    for (int c = 2; c <= 16; ++c) {
      if (AttributeAt(y + 2, 16 * x + c) != first) return -1;
    }
    return first;
  }
  static std::string CellText(int x, int y) { return RowText(y + 2).substr(16 * x, 16); }
  // Columns from..to of a screen row, counted from 1.
  static std::string Columns(int row, int from, int to) {
    return RowText(row).substr(from - 1, to - from + 1);
  }
};

}  // namespace gl
