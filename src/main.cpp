#include "console/Terminal.h"
#include "flow/MainLoop.h"

int main() {
  OpenTerminal();
  RunProgram();
}
