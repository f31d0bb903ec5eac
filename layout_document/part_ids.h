// Part IDs of components and names of overlays (both kept in the group record's Label): splitting a
// Part ID into its letter prefix and trailing number, the next free number for a prefix, the in-use
// tests of the property dialogs and the Edit menu's find. Owns no state; reads the layout table's
// group entries, so record copies held by the clipboard or the undo list never count.
#pragma once

#include <cstdint>
#include <string>

// The prefix is the text before the run of digits at its end, the number that run's value (0 when the
// text does not end in a digit). A run too large for the number counts as no number: the whole text
// is the prefix.
void SplitPartID(const std::string& partId, std::string* prefix, int32_t* number);

// Trailing numbers the free-number search counts as taken run from 1 to this.
constexpr int32_t kHighestPartIDNumber = 32767;

// Keeps *number when it is not 0, another component with this prefix is numbered and *number is not
// taken; otherwise the lowest free number (1 when no other component with this prefix is numbered).
// Prefixes compare without regard to case; excludedGroup is the group record being edited.
void GetNextFreePartIDNumber(const std::string& prefix, int32_t* number, int32_t excludedGroup);

// kTrue when another component (overlay) has this Part ID (name), compared without regard to case.
int16_t IsPartIDInUse(const std::string& partId, int32_t excludedGroup);
int16_t IsOverlayNameInUse(const std::string& name, int32_t excludedGroup);
// kTrue when the overlay name has 1 to 64 characters, each a digit, a letter A to Z in either case or
// "_".
int16_t IsOverlayNameValid(const std::string& name);

// The entry of the first component from firstEntry on whose Part ID equals the text without regard to
// case; 0 when none or when firstEntry is 0.
int32_t FindComponentByPartID(int32_t firstEntry, const std::string& partId);
