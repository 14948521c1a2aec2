// A white flash over the running scene that fades by a step per frame, then runs a callback.
#pragma once

namespace eng {
class Call;
}

// Keeps the callback (retained; null allowed), lays a window-sized white layer over the running scene at
// z-order 9999 and fades it by step (at least 1) each frame; once the opacity falls below twice the
// step the callback runs and the layer goes. With no running scene the callback stays kept, unrun.
// The layer is made once and kept for the process (until the stage shuts down).
void kzu_DoFlash(int step, eng::Call* callback);
