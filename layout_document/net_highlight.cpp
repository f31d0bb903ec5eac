/*
 * Holds the single highlight state that NetHighlight hands out and InitNetHighlight resets.
 */
#include "layout_document/net_highlight.h"

namespace {
NetHighlightState g_netHighlight;
}  // namespace

NetHighlightState& NetHighlight() {
    return g_netHighlight;
}

void InitNetHighlight() {
    g_netHighlight = NetHighlightState{};
}
