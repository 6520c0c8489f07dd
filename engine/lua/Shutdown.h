#pragma once
// The engine's one teardown order, for the host on its way out and the test harness after each test.

namespace eng {

// Takes the engine down so that each part still finds the ones it talks to: the scenes go first
// (their exits unregister touch, key and notification handlers), then the input and notification
// lists, then the script state, then what the frame's release pool still holds, then the settings
// saved so far are written and their writer stopped, and the art caches last, with one more drain
// for what they let go.
void shutdown();

}  // namespace eng
