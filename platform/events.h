// Letting pending window events run (the original programs' DoEvents).
#pragma once

namespace platform {

void DoEvents();  // does nothing when no application object exists

}  // namespace platform
