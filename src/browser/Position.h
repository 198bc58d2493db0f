#pragma once

namespace gl {

void LoadPosition();
void SavePosition();

}  // namespace gl
