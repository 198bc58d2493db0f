#pragma once

#include "browser/PassEnd.h"

PassEnd RunPass();
void PageUp();  // changes the page; the caller redraws
void PageDown();
