#pragma once

#include "flow/BrowserState.h"

PassEnd RunPass();
void PageUp();  // changes the page; the caller redraws
void PageDown();
