/*
 * Holds the single shared board-settings instance that Board() hands out.
 */
#include "layout_document/board_settings.h"

namespace {
BoardSettings g_board;
}  // namespace

BoardSettings& Board() { return g_board; }
