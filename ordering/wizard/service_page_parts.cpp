/*
 * Converts between production service codes and what a service page shows for them: plating (1
 * tin/lead, 2 lead-free) and a speed element (0, 1, 2) for a layer count. One table of twelve
 * codes drives every lookup, and the same table gives each code's pricing-file multiplier key.
 * Speed elements also convert to and from business days, which differ between 2-layer and 4-layer
 * boards. AddServiceOption lays out an option with its description beneath it.
 */
#include "ordering/wizard/service_page_parts.h"

#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ordering/wizard/wizard_page.h"

namespace {

// One table row: the code, its layer count (2 or 4), plating, speed element and the multiplier key
// in the pricing file.
struct ProductionCode {
    int16_t code;
    int layers;
    int16_t plating;  // 1 tin/lead, 2 lead-free
    int speed;        // element 0, 1, 2
    const char* multiplier;
};

// Each code appears once, and so does each layers, plating and speed triple, so a lookup by code
// alone or by the triple finds at most one row.
constexpr ProductionCode kProductionCodes[] = {
    {2, 2, 1, 0, "PSWithLeadMultiplier"},
    {3, 2, 1, 1, "PFWithLeadMultiplier"},
    {6, 2, 1, 2, "PFTRMExpediteWithLeadMultiplier"},
    {14, 2, 2, 0, "PSNoLeadMultiplier"},
    {15, 2, 2, 1, "PFNoLeadMultiplier"},
    {16, 2, 2, 2, "PFTRMExpediteNoLeadMultiplier"},
    {8, 4, 1, 0, "L4PSWithLeadMultiplier"},
    {9, 4, 1, 1, "L4PFWithLeadMultiplier"},
    {10, 4, 1, 2, "L4PFTRMExpediteWithLeadMultiplier"},
    {11, 4, 2, 0, "L4PSNoLeadMultiplier"},
    {12, 4, 2, 1, "L4PFNoLeadMultiplier"},
    {13, 4, 2, 2, "L4PFTRMExpediteNoLeadMultiplier"},
};

}  // namespace

QLabel* AddServiceOption(QVBoxLayout* layout, WizardOptions* options, int element, const std::string& description,
                         const char* descriptionName) {
    layout->addWidget(options->Button(element));
    auto* text = new QLabel(WizardQString(description));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // Indents the description by the button's icon width plus 8 pixels so it sits under the button
    // text instead of under its indicator.
    text->setContentsMargins(options->Button(element)->iconSize().width() + 8, 0, 0, 0);
    if (descriptionName != nullptr) text->setObjectName(descriptionName);
    layout->addWidget(text);
    return text;
}

// Linear search of the table; 0 when nothing matches, for example 6 layers or speed 3. Example:
// layers 4, plating 2, speed 1 gives 12.
int16_t ProductionServiceCode(int layers, int16_t plating, int speedElement) {
    for (const ProductionCode& p : kProductionCodes) {
        if (p.layers == layers && p.plating == plating && p.speed == speedElement) return p.code;
    }
    return 0;
}

// On false, neither output is written. A 2-layer code asked for with layers 4, such as 14, returns
// false.
bool ProductionServiceChoice(int layers, int16_t code, int16_t* plating, int* speedElement) {
    for (const ProductionCode& p : kProductionCodes) {
        if (p.layers == layers && p.code == code) {
            *plating = p.plating;
            *speedElement = p.speed;
            return true;
        }
    }
    return false;
}

// 10 days gives 0. Two days on 2-layer or three days on 4-layer gives 1. Every other value gives
// 2, including unknown ones; for example, 4-layer with 2 days gives 2 and any board with 5 days
// gives 2.
int SpeedElementOfDays(int layers, int16_t days) {
    if (days == 10) return 0;
    if (days == (layers == 4 ? 3 : 2)) return 1;
    return 2;
}

// An element outside 0..2 falls back to 1, so layers 2 with element 5 gives 2 days. Any layer
// count but 4 uses the 2-layer days.
int16_t DaysOfSpeedElement(int layers, int speedElement) {
    static constexpr int16_t kTwo[3] = {10, 2, 1};
    static constexpr int16_t kFour[3] = {10, 3, 2};
    const int e = speedElement < 0 || speedElement > 2 ? 1 : speedElement;
    return layers == 4 ? kFour[e] : kTwo[e];
}

// Matches on the code alone; an unknown code gives an empty key.
const char* ProductionMultiplierKey(int16_t code) {
    for (const ProductionCode& p : kProductionCodes) {
        if (p.code == code) return p.multiplier;
    }
    return "";
}
