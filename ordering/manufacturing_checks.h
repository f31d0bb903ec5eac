// The manufacturing rules a board is checked against before it is priced or ordered: holes too close
// or too small, inner-layer connections on two layers, the board's size limits, the layer questions,
// and the limits of the Pocketrun, Swiftlot and expedite services. Each check that fails has shown its
// message (the offender selected and shown) and returns -1; 0 when the board passes. No state.
#pragma once

#include <cstdint>
#include <string>

int16_t CheckHolesForOrder();
int16_t CheckHoleSizesForTwoLayerBoard();
int16_t CheckInnerLayerConnectionsOnTwoLayerBoard();
int16_t CheckPocketrunRequirements();
int16_t CheckSwiftlotRequirements();
int16_t CheckExpediteLimits(float area);
// The size limits of the pricing file, with the board's sides and area.
int16_t CheckBoardSizeLimits();
// The order wizard's questions when the layer count does not fit the inner-plane connections; -1 when
// the user chose Cancel.
int16_t AskLayerQuestions();

// A single in its shortest decimal form: 12 gives "12", 0.5 gives "0.5".
std::string FormatShortestSingle(float value);
