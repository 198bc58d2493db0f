#pragma once

#include "flow/PassEnd.h"

PassEnd RunPass();
void PageUp();  // changes the page; the caller redraws
void PageDown();
