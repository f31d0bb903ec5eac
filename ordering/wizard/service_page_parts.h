// What the service pages share: an option with its description below it, and the production codes
// by plating and speed.
#pragma once

#include <cstdint>
#include <string>

class QLabel;
class QVBoxLayout;
class WizardOptions;

// Adds option n of the options and its wrapped description (named descriptionName when given).
QLabel* AddServiceOption(QVBoxLayout* layout, WizardOptions* options, int element, const std::string& description,
                         const char* descriptionName = nullptr);

// Production codes: plating 1 tin/lead, 2 lead-free; speedElement 0 (10 days), 1, 2 (the fastest).
int16_t ProductionServiceCode(int layers, int16_t plating, int speedElement);
// The plating (1 or 2) and speed element of a production code of that layer count; false for others.
bool ProductionServiceChoice(int layers, int16_t code, int16_t* plating, int* speedElement);
// The speed element of business days on a family page (2-layer 10, 2, 1; 4-layer 10, 3, 2).
int SpeedElementOfDays(int layers, int16_t days);
int16_t DaysOfSpeedElement(int layers, int speedElement);
// The pricing file's multiplier that marks a production code as offered (not 0).
const char* ProductionMultiplierKey(int16_t code);
