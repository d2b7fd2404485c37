#pragma once

namespace kv {

// Set for the whole of a fill of the demo properties dialog. While it is set
// the main window neither opens nor refills the dialog, and the dialog's
// player list ignores the mouse.
inline bool properties_busy = false;

}  // namespace kv
