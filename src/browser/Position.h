#pragma once

void LoadPosition();
void SavePosition();
