// Letting pending window events run, so that a long command keeps the window responsive.
#pragma once

namespace platform {

void DoEvents();  // does nothing when no application object exists

}  // namespace platform
