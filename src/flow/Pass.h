#pragma once

#include "flow/PassEnd.h"

namespace gl {

PassEnd RunPass();
void PageUp();  // changes the page; the caller redraws
void PageDown();

}  // namespace gl
