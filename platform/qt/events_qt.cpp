/*
 * Pumps pending Qt events, and does nothing when no application object exists.
 */
#include <QCoreApplication>

#include "platform/events.h"

namespace platform {

void DoEvents() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::processEvents();
}

}  // namespace platform
