// The one way in that the stop keeps for the tests alone: their stand-in
// terminals end the program by throwing, and the process goes on.
#pragma once

namespace gl {

// The next stop runs whole again. The program never calls it.
void ResetStop();

}  // namespace gl
