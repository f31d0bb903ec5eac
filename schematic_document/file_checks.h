// Checks of the links a sheet read from a file holds: wire ends, group membership chains and page
// border rings. Entries are stored as they come, so a link may name an entry met later; the whole
// sheet is checked once it is complete. No state.
#pragma once

namespace wiremill {

// True when every link of the live sheet names an entry of the right kind, every chain ends and every
// entry naming a group stands on its chain.
bool AreLiveSheetLinksSound();

}  // namespace wiremill
