/*
 * Checks the legacy footprint prototypes from two sides. The LegacyCatalogue fixture empties the
 * stores and then builds the full catalogue. It checks that every type from 1 to
 * kLegacyFootprintCount is defined once, that structural rules hold for each, that bottom-side SMT
 * types mirror their top-side type, and that sample footprints match pin by pin. The
 * LegacyFootprintStore fixture works on the empty store alone: defining, deriving, bounds on
 * lookups, reinitialising and growth. Free-standing tests cover how descriptions become names and
 * how RoundRatio rounds halves. A MessageBoxRecorder member captures message boxes, so warnings
 * raised while defining can be counted.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "layout_document/legacy_footprint_builders.h"
#include "layout_document/legacy_footprint_catalogue.h"
#include "layout_document/legacy_footprints.h"
#include "layout_document/legacy_pad_types.h"
#include "layout_document/item_legacy_component.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Orientation defaults to 1, so expected pins list it only when it differs.
struct Pin {
    int16_t pad;
    int32_t x;
    int32_t y;
    int16_t orientation = 1;
};

struct Graphic {
    int16_t mode;
    int32_t a, b, c, d;
    // In this helper, c and d are also compared against E and F for RoundBody graphics (see
    // ExpectGraphics).
    int32_t e = 0;  // radius of circles
};

// Pins are read one by one through FindLegacyPrototypePin with indices 1..PinCount. An undefined
// type gives an empty list.
std::vector<LegacyPrototypePin> PinsOf(int32_t type) {
    std::vector<LegacyPrototypePin> pins;
    const LegacyPrototype* p = FindLegacyPrototype(type);
    if (p == nullptr) return pins;
    for (int32_t k = 1; k <= p->PinCount; ++k) pins.push_back(*FindLegacyPrototypePin(type, k));
    return pins;
}

// Graphics are gathered the same way as PinsOf gathers pins, with indices 1..GraphicCount.
std::vector<LegacyPrototypeGraphic> GraphicsOf(int32_t type) {
    std::vector<LegacyPrototypeGraphic> graphics;
    const LegacyPrototype* p = FindLegacyPrototype(type);
    if (p == nullptr) return graphics;
    for (int32_t k = 1; k <= p->GraphicCount; ++k) graphics.push_back(*FindLegacyPrototypeGraphic(type, k));
    return graphics;
}

void ExpectPins(int32_t type, const std::vector<Pin>& expected) {
    std::vector<LegacyPrototypePin> pins = PinsOf(type);
    // ASSERT stops the helper when the counts differ, so the loop below never indexes past either
    // list.
    ASSERT_EQ(pins.size(), expected.size());
    for (size_t k = 0; k < pins.size(); ++k) {
        SCOPED_TRACE("pin " + std::to_string(k + 1));
        EXPECT_EQ(pins[k].PadType, expected[k].pad);
        EXPECT_EQ(pins[k].X, expected[k].x);
        EXPECT_EQ(pins[k].Y, expected[k].y);
        EXPECT_EQ(pins[k].Orientation, expected[k].orientation);
    }
}

// Compares only the values each mode uses.
void ExpectGraphics(int32_t type, const std::vector<Graphic>& expected) {
    std::vector<LegacyPrototypeGraphic> graphics = GraphicsOf(type);
    ASSERT_EQ(graphics.size(), expected.size());
    for (size_t k = 0; k < graphics.size(); ++k) {
        SCOPED_TRACE("graphic " + std::to_string(k + 1));
        const LegacyPrototypeGraphic& g = graphics[k];
        EXPECT_EQ(g.Mode, expected[k].mode);
        if (g.Mode == LegacyGraphicMode::Circle) {
            EXPECT_EQ(g.A, expected[k].a);
            EXPECT_EQ(g.B, expected[k].b);
            EXPECT_EQ(g.E, expected[k].e);
        } else if (g.Mode == LegacyGraphicMode::RoundBody) {
            EXPECT_EQ(g.A, expected[k].a);
            EXPECT_EQ(g.E, expected[k].c);
            EXPECT_EQ(g.F, expected[k].d);
        } else {
            EXPECT_EQ(g.A, expected[k].a);
            EXPECT_EQ(g.B, expected[k].b);
            EXPECT_EQ(g.C, expected[k].c);
            EXPECT_EQ(g.D, expected[k].d);
        }
    }
}

// Checks the label's orientation and position only; LabelSize is checked in
// EveryFootprintIsWellFormed.
void ExpectLabel(int32_t type, int16_t orientation, int32_t x, int32_t y) {
    const LegacyPrototype* p = FindLegacyPrototype(type);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->LabelOrientation, orientation);
    EXPECT_EQ(p->LabelX, x);
    EXPECT_EQ(p->LabelY, y);
}

Graphic L(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {LegacyGraphicMode::Line, x1, y1, x2, y2};
}
Graphic R(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return {LegacyGraphicMode::Rectangle, x1, y1, x2, y2};
}
// The centre goes in a and b, c and d stay 0, and the radius goes in e.
Graphic C(int32_t cx, int32_t cy, int32_t radius) {
    return {LegacyGraphicMode::Circle, cx, cy, 0, 0, radius};
}

// The top-side surface-mount footprints; each is followed by its bottom-side copy.
std::vector<int32_t> TopSideSmtTypes() {
    // Each type t here has its bottom copy at t + 1, so 259, 261 and 263 pair with 260, 262 and
    // 264.
    std::vector<int32_t> types = {160, 162, 164};
    for (int32_t t = 166; t <= 180; t += 2) types.push_back(t);
    types.insert(types.end(), {182, 184, 186, 188});
    for (int32_t t = 190; t <= 214; t += 2) types.push_back(t);
    for (int32_t t = 228; t <= 254; t += 2) types.push_back(t);
    types.insert(types.end(), {259, 261, 263});
    return types;
}

class LegacyCatalogue : public ::testing::Test {
   protected:
    // boxes_ is constructed with the fixture, before SetUp, so it records any box raised while the
    // catalogue is built.
    void SetUp() override {
        InitLegacyComponents();
        BuildLegacyComponentPrototypes();
    }
    MessageBoxRecorder boxes_;
};

TEST_F(LegacyCatalogue, DefinesEachOfTheTypesOnceUnderItsName) {
    // DefineLegacyPrototype shows a box when a type is defined again (see
    // DefiningTwiceWarnsAndTheLaterDefinitionWins), so an empty record means no type was defined
    // twice.
    EXPECT_TRUE(boxes_.Calls().empty()) << "a type was defined twice";
    for (int32_t type = 1; type <= kLegacyFootprintCount; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        const LegacyPrototype* p = FindLegacyPrototype(type);
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->Description.empty());
        EXPECT_EQ(p->Description, LegacyFootprintDescription(type));
    }
    EXPECT_EQ(FindLegacyPrototype(0), nullptr);
    EXPECT_EQ(FindLegacyPrototype(kLegacyFootprintCount + 1), nullptr);
    // The store grows in blocks of 100 (defining type 5 gives 100, type 250 gives 300), so the
    // catalogue's highest type lies in the last block.
    EXPECT_EQ(LegacyPrototypeCapacity(), 300);
    EXPECT_EQ(FindLegacyPrototype(161)->Description, "SMT - 0805  (bottom surface)");
    EXPECT_EQ(FindLegacyPrototype(106)->Description, "Dip - 24 pin  (0.6 inch)");
    EXPECT_EQ(FindLegacyPrototype(236)->Description, "SMT - 0402  (top surface)");
}

TEST_F(LegacyCatalogue, EveryFootprintIsWellFormed) {
    std::set<int32_t> tops;
    std::set<int32_t> bottoms;
    for (int32_t t : TopSideSmtTypes()) {
        tops.insert(t);
        bottoms.insert(t + 1);
    }
    const std::regex pinCountInName(R"((\d+) pin)");
    for (int32_t type = 1; type <= kLegacyFootprintCount; ++type) {
        SCOPED_TRACE("type " + std::to_string(type));
        const LegacyPrototype* p = FindLegacyPrototype(type);
        ASSERT_NE(p, nullptr);
        std::vector<LegacyPrototypePin> pins = PinsOf(type);
        // At least two pins are required, and pin 1 must sit at the origin, since the other
        // positions are checked against it.
        ASSERT_GE(pins.size(), 2u);
        EXPECT_EQ(pins[0].X, 0);
        EXPECT_EQ(pins[0].Y, 0);

        // Top-side SMT types use pad layer 10, their bottom copies 20, and every other type 100.
        // LabelSize must follow the same mapping.
        int16_t expectedLayer = tops.count(type) ? 10 : bottoms.count(type) ? 20 : 100;
        std::set<std::pair<int32_t, int32_t>> positions;
        for (const LegacyPrototypePin& pin : pins) {
            const LegacyPadType* pad = FindLegacyPadType(pin.PadType);
            ASSERT_NE(pad, nullptr) << "pad type " << pin.PadType;
            EXPECT_EQ(pad->Layer, expectedLayer);
            if (expectedLayer != 100) {
                // On SMT footprints every pin shares pin 1's pad type, which is what lets a bottom
                // copy swap in a single pad type.
                EXPECT_EQ(pin.PadType, pins[0].PadType);
            }
            EXPECT_GE(pin.Orientation, 1);
            EXPECT_LE(pin.Orientation, 4);
            // insert returns false in .second when the position is already taken, which catches
            // two pins at one spot.
            EXPECT_TRUE(positions.insert({pin.X, pin.Y}).second) << "two pins at " << pin.X << ", " << pin.Y;
            EXPECT_LE(p->X1, pin.X);
            EXPECT_GE(p->X2, pin.X);
            EXPECT_LE(p->Y1, pin.Y);
            EXPECT_GE(p->Y2, pin.Y);
        }

        std::vector<LegacyPrototypeGraphic> graphics = GraphicsOf(type);
        // Exactly the bottom copies have no graphics; every other type must draw something.
        EXPECT_EQ(graphics.empty(), bottoms.count(type) == 1);
        for (size_t k = 0; k < graphics.size(); ++k) {
            const LegacyPrototypeGraphic& g = graphics[k];
            EXPECT_GE(g.Mode, 1);
            EXPECT_LE(g.Mode, 4);
            if (g.Mode == LegacyGraphicMode::Circle) {
                EXPECT_GT(g.E, 0);
            }
            if (g.Mode == LegacyGraphicMode::RoundBody) {
                EXPECT_TRUE(g.A == -50 || g.A == -56 || g.A == -85) << "size code " << g.A;
                // The flat follows as a line with the same first four values.
                ASSERT_LT(k + 1, graphics.size());
                const LegacyPrototypeGraphic& flat = graphics[k + 1];
                EXPECT_EQ(flat.Mode, LegacyGraphicMode::Line);
                EXPECT_EQ(flat.A, g.A);
                EXPECT_EQ(flat.B, g.B);
                EXPECT_EQ(flat.C, g.C);
                EXPECT_EQ(flat.D, g.D);
            }
        }

        EXPECT_GE(p->LabelOrientation, 1);
        EXPECT_LE(p->LabelOrientation, 4);
        EXPECT_EQ(p->LabelSize, tops.count(type) ? 10 : bottoms.count(type) ? 20 : 100);
        EXPECT_LE(p->X1, p->X2);
        EXPECT_LE(p->Y1, p->Y2);

        std::smatch match;
        // Only the first "N pin" in the description is compared, so "Dip - 24 pin  (0.6 inch)"
        // must have 24 pins. Names without the phrase skip the check.
        if (std::regex_search(p->Description, match, pinCountInName)) {
            EXPECT_EQ(static_cast<int32_t>(pins.size()), std::stoi(match[1].str()));
        }
    }
}

TEST_F(LegacyCatalogue, BottomSideCopiesMirrorTheirTopFootprint) {
    for (int32_t top : TopSideSmtTypes()) {
        SCOPED_TRACE("type " + std::to_string(top + 1));
        const LegacyPrototype* t = FindLegacyPrototype(top);
        const LegacyPrototype* b = FindLegacyPrototype(top + 1);
        ASSERT_NE(t, nullptr);
        ASSERT_NE(b, nullptr);
        std::string expectedName = t->Description;
        // 13 is the length of "(top surface)". If a top description lacks that text, find returns
        // npos and replace throws std::out_of_range, which fails the test.
        expectedName.replace(expectedName.find("(top surface)"), 13, "(bottom surface)");
        EXPECT_EQ(b->Description, expectedName);
        std::vector<LegacyPrototypePin> topPins = PinsOf(top);
        std::vector<LegacyPrototypePin> bottomPins = PinsOf(top + 1);
        ASSERT_EQ(bottomPins.size(), topPins.size());
        for (size_t k = 0; k < topPins.size(); ++k) {
            // A bottom copy uses the pad type one above its top's, negates X, keeps Y and
            // orientation, and mirrors the box so that X1 = -X2 and X2 = -X1.
            EXPECT_EQ(bottomPins[k].PadType, topPins[k].PadType + 1);
            EXPECT_EQ(bottomPins[k].X, -topPins[k].X);
            EXPECT_EQ(bottomPins[k].Y, topPins[k].Y);
            EXPECT_EQ(bottomPins[k].Orientation, topPins[k].Orientation);
        }
        EXPECT_EQ(b->GraphicCount, 0);
        EXPECT_EQ(b->LabelOrientation, 2);
        EXPECT_EQ(b->LabelX, 0);
        EXPECT_EQ(b->LabelY, 0);
        EXPECT_EQ(b->LabelSize, 20);
        EXPECT_EQ(b->X1, -t->X2);
        EXPECT_EQ(b->X2, -t->X1);
        EXPECT_EQ(b->Y1, t->Y1);
        EXPECT_EQ(b->Y2, t->Y2);
    }
    // The 0805's pins lie on x = 0, so only the pad type changes; the 8-pin SOIC's second row moves to -225.
    ExpectPins(161, {{41, 0, 0}, {41, 0, 100}});
    ExpectPins(167, {{37, 0, 0, 2},
                     {37, 0, 50, 2},
                     {37, 0, 100, 2},
                     {37, 0, 150, 2},
                     {37, -225, 150, 2},
                     {37, -225, 100, 2},
                     {37, -225, 50, 2},
                     {37, -225, 0, 2}});
}

TEST_F(LegacyCatalogue, TwoLeadBodiesMatchTheCatalogue) {
    {
        SCOPED_TRACE("ceramic capacitor, octagon");
        ExpectPins(2, {{6, 0, 0}, {6, 0, 100}});
        ExpectGraphics(
            2, {L(-30, -50, 30, -50), L(30, -50, 50, -30), L(50, -30, 50, 130), L(50, 130, 30, 150),
                L(30, 150, -30, 150), L(-30, 150, -50, 130), L(-50, 130, -50, -30), L(-50, -30, -30, -50)});
        ExpectLabel(2, 2, -145, 100);
    }
    {
        SCOPED_TRACE("radial electrolytic, odd spacing");
        ExpectPins(20, {{7, 0, 0}, {6, 0, 79}});
        ExpectGraphics(20, {C(0, 40, 100), L(-104, -50, -76, -50), L(-90, -64, -90, -36)});
        ExpectLabel(20, 2, -175, 90);
    }
    {
        SCOPED_TRACE("diode 1N4007, axial with cathode band");
        ExpectPins(86, {{9, 0, 0}, {8, 0, 400}});
        ExpectGraphics(86, {R(-50, 85, 50, 315), L(0, 85, 0, 50), L(0, 315, 0, 350), L(-50, 120, 50, 120)});
        ExpectLabel(86, 2, -25, 250);
    }
    {
        SCOPED_TRACE("resistor 0.125 watt, axial, narrow body");
        ExpectPins(121, {{6, 0, 0}, {6, 0, 250}});
        ExpectGraphics(121, {R(-30, 70, 30, 180), L(0, 70, 0, 45), L(0, 180, 0, 205)});
        ExpectLabel(121, 2, -110, 175);
    }
    {
        SCOPED_TRACE("axial electrolytic with plus sign");
        ExpectPins(12, {{9, 0, 0}, {8, 0, 500}});
        ExpectGraphics(12, {R(-75, 100, 75, 400), L(0, 100, 0, 60), L(0, 400, 0, 440), L(-21, 145, 21, 145),
                            L(0, 124, 0, 166)});
        ExpectLabel(12, 2, -25, 300);
    }
    {
        SCOPED_TRACE("LED T1, round body with its flat");
        ExpectPins(115, {{7, 0, 0}, {6, 0, 100}});
        ExpectGraphics(115, {{LegacyGraphicMode::RoundBody, -50, 0, 0, 50}, L(-50, -37, 50, -37)});
        ExpectLabel(115, 2, -175, 100);
    }
}

TEST_F(LegacyCatalogue, PackagesMatchTheCatalogue) {
    {
        SCOPED_TRACE("DIP 4");
        ExpectPins(97, {{7, 0, 0}, {6, 0, 100}, {6, 300, 100}, {6, 300, 0}});
        ExpectGraphics(
            97, {L(125, -40, 65, -40), L(65, -40, 65, 140), L(65, 140, 235, 140), L(235, 140, 235, -40),
                 L(235, -40, 175, -40), L(175, -40, 175, 10), L(175, 10, 125, 10), L(125, 10, 125, -40)});
        ExpectLabel(97, 2, 125, 100);
        // DIP 40 counts down one side from y 0 to 1900 in steps of 100, then pin 21 starts at x
        // 600, y 1900 and counting runs back up to pin 40 at y 0.
        std::vector<LegacyPrototypePin> dip40 = PinsOf(112);
        ASSERT_EQ(dip40.size(), 40u);
        EXPECT_EQ(dip40[19].Y, 1900);
        EXPECT_EQ(dip40[20].X, 600);
        EXPECT_EQ(dip40[20].Y, 1900);
        EXPECT_EQ(dip40[39].Y, 0);
    }
    {
        SCOPED_TRACE("TO-92");
        ExpectPins(133, {{6, 0, 0}, {6, 100, 0}, {6, 200, 0}});
        ExpectGraphics(133, {L(-46, -50, -46, 45), L(-46, 45, -1, 90), L(-1, 90, 201, 90),
                             L(201, 90, 246, 45), L(246, 45, 246, -50), L(246, -50, -46, -50)});
        ExpectLabel(133, 1, 75, -125);
    }
    {
        SCOPED_TRACE("TO-220 with mounting hole");
        // The fourth pin uses its own pad type, 20, and sits off the lead row at 100, -700.
        ExpectPins(134, {{90, 0, 0}, {90, 100, 0}, {90, 200, 0}, {20, 100, -700}});
        ExpectGraphics(134, {R(-100, -800, 300, -200), L(-100, -550, 300, -550), L(0, -200, 0, -70),
                             L(100, -200, 100, -70), L(200, -200, 200, -70)});
        ExpectLabel(134, 1, 75, -400);
    }
    {
        SCOPED_TRACE("TO-220-5 without hole");
        ExpectPins(137, {{91, 0, 0}, {90, 75, 100}, {90, 150, 0}, {90, 225, 100}, {90, 300, 0}});
        ExpectGraphics(137, {R(-50, -90, 350, 170), R(-50, -84, 350, -78), R(-50, -72, 350, -66)});
    }
    {
        SCOPED_TRACE("SOIC 8");
        ExpectPins(166, {{36, 0, 0, 2},
                         {36, 0, 50, 2},
                         {36, 0, 100, 2},
                         {36, 0, 150, 2},
                         {36, 225, 150, 2},
                         {36, 225, 100, 2},
                         {36, 225, 50, 2},
                         {36, 225, 0, 2}});
        ExpectGraphics(166,
                       {L(99, -20, 68, -20), L(68, -20, 68, 170), L(68, 170, 156, 170), L(156, 170, 156, -20),
                        L(156, -20, 125, -20), L(125, -20, 125, 6), L(125, 6, 99, 6), L(99, 6, 99, -20)});
    }
    {
        SCOPED_TRACE("PLCC 20");
        ExpectPins(154, {{7, 0, 0},      {6, 0, 100},    {6, -100, 0},   {6, -200, 100}, {6, -100, 100},
                         {6, -200, 200}, {6, -100, 200}, {6, -200, 300}, {6, -100, 400}, {6, -100, 300},
                         {6, 0, 400},    {6, 0, 300},    {6, 100, 400},  {6, 200, 300},  {6, 100, 300},
                         {6, 200, 200},  {6, 100, 200},  {6, 200, 100},  {6, 100, 0},    {6, 100, 100}});
    }
    {
        SCOPED_TRACE("QFP 32 at 0.5 mm");
        std::vector<LegacyPrototypePin> pins = PinsOf(252);
        ASSERT_EQ(pins.size(), 32u);
        // The gaps in this row alternate between 19 and 20, so the pitch is not a whole number of
        // units.
        const int32_t leftRow[] = {0, 20, 39, 59, 79, 98, 118, 138};
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(pins[k].X, 0);
            EXPECT_EQ(pins[k].Y, leftRow[k]);
            EXPECT_EQ(pins[k].Orientation, 2);
            EXPECT_EQ(pins[k].PadType, 69);
        }
        // Pin 9 starts the next side, turned to orientation 1.
        EXPECT_EQ(pins[8].X, 59);
        EXPECT_EQ(pins[8].Y, 197);
        EXPECT_EQ(pins[8].Orientation, 1);
        EXPECT_EQ(pins[16].X, 256);
    }
    {
        SCOPED_TRACE("LCC 16");
        ExpectPins(202, {{34, 0, 0},
                         {34, -50, 0},
                         {34, -125, 75, 2},
                         {34, -125, 125, 2},
                         {34, -125, 175, 2},
                         {34, -125, 225, 2},
                         {34, -50, 300},
                         {34, 0, 300},
                         {34, 50, 300},
                         {34, 100, 300},
                         {34, 175, 225, 2},
                         {34, 175, 175, 2},
                         {34, 175, 125, 2},
                         {34, 175, 75, 2},
                         {34, 100, 0},
                         {34, 50, 0}});
    }
}

TEST_F(LegacyCatalogue, ConnectorsMatchTheCatalogue) {
    {
        SCOPED_TRACE("DB9 female and male");
        ExpectPins(31, {{9, 0, 0},
                        {8, 0, 109},
                        {8, 0, 218},
                        {8, 0, 327},
                        {8, 0, 436},
                        {8, 112, 54},
                        {8, 112, 164},
                        {8, 112, 272},
                        {8, 112, 382},
                        {20, 56, -274},
                        {20, 56, 710}});
        ExpectGraphics(31, {R(-65, -393, 425, 829), R(425, -100, 665, 536)});
        ExpectLabel(31, 2, 300, -433);
        std::vector<LegacyPrototypePin> male = PinsOf(32);
        ASSERT_EQ(male.size(), 11u);
        const int32_t secondRow[] = {-54, -164, -272, -382};
        // The male connector mirrors the female in Y: the second row and both mounting pins change
        // sign.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(male[5 + k].Y, secondRow[k]);
        EXPECT_EQ(male[9].Y, 274);
        EXPECT_EQ(male[10].Y, -710);
    }
    {
        SCOPED_TRACE("modular jacks: RJ11-6 staggers its even contacts the other way");
        // Pin 2 sits at y -100 in types 256 and 258 but at +100 in 257.
        EXPECT_EQ(PinsOf(256)[1].Y, -100);
        EXPECT_EQ(PinsOf(257)[1].Y, 100);
        EXPECT_EQ(PinsOf(258)[1].Y, -100);
        ExpectPins(257, {{79, 0, 0},
                         {78, 50, 100},
                         {78, 100, 0},
                         {78, 150, 100},
                         {78, 200, 0},
                         {78, 250, 100},
                         {59, -75, 350},
                         {59, 325, 350}});
        ExpectGraphics(257, {L(-175, -50, 425, -50), L(425, 750, 425, -50), L(425, 750, -175, 750),
                             L(-175, -50, -175, 750)});
        ExpectLabel(257, 1, 450, 700);
    }
    {
        SCOPED_TRACE("Molex 0.1 inch right angle, 2 pins");
        ExpectPins(39, {{9, 0, 0}, {8, 0, 100}});
        ExpectGraphics(39, {L(-80, -60, -80, 160), L(-80, 160, 230, 160), L(230, 160, 230, 120),
                            L(230, 120, 430, 120), L(430, 120, 430, -20), L(430, -20, 230, -20),
                            L(230, -20, 230, -60), L(230, -60, -80, -60), L(100, -60, 100, 160)});
    }
    {
        SCOPED_TRACE("ribbon header, 10 pins");
        ExpectPins(143, {{9, 0, 0},
                         {8, 100, 0},
                         {8, 0, 100},
                         {8, 100, 100},
                         {8, 0, 200},
                         {8, 100, 200},
                         {8, 0, 300},
                         {8, 100, 300},
                         {8, 0, 400},
                         {8, 100, 400}});
        ExpectGraphics(143, {R(-120, -195, 220, 595)});
        ExpectLabel(143, 2, 0, -235);
    }
}

// The store on its own, without the catalogue.
class LegacyFootprintStore : public ::testing::Test {
   protected:
    // No catalogue is built, so each test starts with a store of capacity 0 and no pins or
    // graphics.
    void SetUp() override { InitLegacyComponents(); }

    // A two-pin footprint whose pins are appended now.
    LegacyPrototype TwoPins(const std::string& description, int32_t secondX) {
        LegacyPrototype p;
        p.Description = description;
        p.PinCount = 2;
        // AddLegacyPrototypePinAt returns the new pin's store index and places the template pin at
        // the given position. The second pin is appended straight after, so the two are
        // consecutive from FirstPin.
        p.FirstPin = AddLegacyPrototypePinAt({30, 0, 0, 2}, 0, 0);
        AddLegacyPrototypePinAt({30, 0, 0, 2}, secondX, 50);
        p.GraphicCount = 1;
        p.FirstGraphic = AddLegacyPrototypeGraphic({LegacyGraphicMode::Line, 1, 2, 3, 4, 0, 0});
        p.X1 = -10;
        p.Y1 = -20;
        p.X2 = 130;
        p.Y2 = 70;
        return p;
    }
    MessageBoxRecorder boxes_;
};

TEST_F(LegacyFootprintStore, DefiningTwiceWarnsAndTheLaterDefinitionWins) {
    EXPECT_TRUE(DefineLegacyPrototype(5, TwoPins("first", 100)));
    EXPECT_EQ(LegacyPrototypeCapacity(), 100);
    EXPECT_TRUE(boxes_.Calls().empty());
    // Redefining still returns true, shows exactly one OK box and replaces the entry. The first
    // definition's pins stay in the pin store, which is why it holds 4 pins.
    EXPECT_TRUE(DefineLegacyPrototype(5, TwoPins("second", 120)));
    ASSERT_EQ(boxes_.Calls().size(), 1u);
    EXPECT_EQ(boxes_.Calls()[0].text, "Component type 5 is multiply defined.");
    EXPECT_EQ(boxes_.Calls()[0].buttons, platform::Buttons::Ok);
    EXPECT_EQ(FindLegacyPrototype(5)->Description, "second");
    EXPECT_EQ(FindLegacyPrototypePin(5, 2)->X, 120);
    EXPECT_EQ(LegacyPrototypePinCount(), 4);

    EXPECT_TRUE(DefineLegacyPrototype(250, TwoPins("far", 1)));
    // Defining type 250 grows the capacity from 100 to 300 in one step.
    EXPECT_EQ(LegacyPrototypeCapacity(), 300);
    // The slots in between stay undefined.
    EXPECT_EQ(FindLegacyPrototype(6), nullptr);
    EXPECT_EQ(FindLegacyPrototype(249), nullptr);
}

TEST_F(LegacyFootprintStore, DerivedCopyIsMirroredWithTheGivenPad) {
    ASSERT_TRUE(DefineLegacyPrototype(10, TwoPins("top", 100)));
    ASSERT_TRUE(DeriveLegacyPrototype(11, 10, 31, "bottom"));
    const LegacyPrototype* b = FindLegacyPrototype(11);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Description, "bottom");
    EXPECT_EQ(b->GraphicCount, 0);
    EXPECT_EQ(b->LabelOrientation, 2);
    EXPECT_EQ(b->LabelSize, 20);
    // The source box spans -10..130, so the copy's X range becomes -130..10 while Y stays -20..70.
    EXPECT_EQ(b->X1, -130);
    EXPECT_EQ(b->X2, 10);
    EXPECT_EQ(b->Y1, -20);
    EXPECT_EQ(b->Y2, 70);
    ExpectPins(11, {{31, 0, 0, 2}, {31, -100, 50, 2}});
    // The source keeps its own pins.
    ExpectPins(10, {{30, 0, 0, 2}, {30, 100, 50, 2}});

    // Type 12 was never defined, so deriving from it returns false and leaves type 13 undefined.
    EXPECT_FALSE(DeriveLegacyPrototype(13, 12, 31, "no source"));
    EXPECT_EQ(FindLegacyPrototype(13), nullptr);
}

TEST_F(LegacyFootprintStore, LookupsOutsideTheStoreAreRefused) {
    ASSERT_TRUE(DefineLegacyPrototype(3, TwoPins("three", 100)));
    struct Case {
        const char* name;
        int32_t type;
    };
    const Case undefined[] = {
        {"zero", 0},
        {"negative", -1},
        {"slot never defined", 2},
        {"last slot of the store", 100},
        {"past the store", 101},
        {"16-bit maximum", 32767},
        {"past 16 bits", 70000},
    };
    for (const Case& c : undefined) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindLegacyPrototype(c.type), nullptr);
        EXPECT_EQ(FindLegacyPrototypePin(c.type, 1), nullptr);
        EXPECT_EQ(FindLegacyPrototypeGraphic(c.type, 1), nullptr);
    }
    EXPECT_NE(FindLegacyPrototypePin(3, 2), nullptr);
    // Pin indices are 1-based and bounded by PinCount: type 3 has pins 1 and 2 only.
    EXPECT_EQ(FindLegacyPrototypePin(3, 0), nullptr);
    EXPECT_EQ(FindLegacyPrototypePin(3, 3), nullptr);
    EXPECT_NE(FindLegacyPrototypeGraphic(3, 1), nullptr);
    EXPECT_EQ(FindLegacyPrototypeGraphic(3, 2), nullptr);

    // A prototype whose pins run past the store names no pins rather than other memory.
    LegacyPrototype broken = TwoPins("broken", 1);
    broken.PinCount = 500;
    ASSERT_TRUE(DefineLegacyPrototype(4, broken));
    // The store holds four pins: two from type 3 and two from this prototype, starting at index 3.
    // Pin 2 is store index 4 and exists; pin 499 would be index 501, past the store.
    EXPECT_NE(FindLegacyPrototypePin(4, 2), nullptr);
    EXPECT_EQ(FindLegacyPrototypePin(4, 499), nullptr);

    // Type numbers the store cannot hold are not stored at all.
    EXPECT_FALSE(DefineLegacyPrototype(0, TwoPins("zero", 1)));
    EXPECT_FALSE(DefineLegacyPrototype(-7, TwoPins("negative", 1)));
    // 32768 is refused as a type, while 32767 above was only looked up. Refusals leave the
    // capacity at 100.
    EXPECT_FALSE(DefineLegacyPrototype(32768, TwoPins("too high", 1)));
    EXPECT_EQ(LegacyPrototypeCapacity(), 100);
}

TEST_F(LegacyFootprintStore, InitEmptiesTheStoresAndResetsTheColours) {
    ASSERT_TRUE(DefineLegacyPrototype(1, TwoPins("one", 100)));
    SetLegacyComponentColors(0x123456, 0x654321);
    // Reinitialising empties the prototype, pin and graphic stores and sets both colours back to
    // 0.
    InitLegacyComponents();
    EXPECT_EQ(FindLegacyPrototype(1), nullptr);
    EXPECT_EQ(LegacyPrototypeCapacity(), 0);
    EXPECT_EQ(LegacyPrototypePinCount(), 0);
    EXPECT_EQ(LegacyPrototypeGraphicCount(), 0);
    EXPECT_EQ(LegacyComponentSilkscreenColor(), 0u);
    EXPECT_EQ(LegacyComponentSelectedColor(), 0u);
    // Appending starts again at index 1.
    EXPECT_EQ(AddLegacyPrototypePin({6, 0, 0, 1}), 1);
    EXPECT_EQ(AddLegacyPrototypeGraphic({LegacyGraphicMode::Line, 0, 0, 1, 1, 0, 0}), 1);
}

TEST_F(LegacyFootprintStore, StoresGrowPastTheirFirstBlock) {
    // Pin k is placed at (k, -k) and graphic k carries A = k, so lookups can be checked by index.
    // Each add returns its 1-based index.
    for (int32_t k = 1; k <= 600; ++k) {
        ASSERT_EQ(AddLegacyPrototypePinAt({6, 0, 0, 1}, k, -k), k);
        ASSERT_EQ(AddLegacyPrototypeGraphic({LegacyGraphicMode::Line, k, 0, 0, 0, 0, 0}), k);
    }
    LegacyPrototype p;
    p.Description = "long";
    p.PinCount = 600;
    p.FirstPin = 1;
    p.GraphicCount = 600;
    p.FirstGraphic = 1;
    ASSERT_TRUE(DefineLegacyPrototype(1, p));
    EXPECT_EQ(FindLegacyPrototypePin(1, 251)->X, 251);
    EXPECT_EQ(FindLegacyPrototypePin(1, 600)->Y, -600);
    EXPECT_EQ(FindLegacyPrototypeGraphic(1, 401)->A, 401);
}

TEST(LegacyComponentName, ReplacesTheCharactersNamesCannotHold) {
    struct Case {
        const char* description;
        const char* name;
    };
    // '/' and '\' become spaces, ':' becomes " - ", '*' is dropped, '?' and the angle brackets
    // become spaces, '"' becomes " inch", and '|' becomes '~'.
    const Case cases[] = {
        {"Dip - 14 pin", "Dip - 14 pin"},
        {"A/B\\C", "A B C"},
        {"ratio 1:2", "ratio 1 - 2"},
        {"star*less", "starless"},
        {"what?", "what "},
        {"1/4\" jack", "1 4 inch jack"},
        {"<tag>", " tag "},
        {"a|b", "a~b"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        LegacyPrototype p;
        p.Description = c.description;
        EXPECT_EQ(GetLegacyComponentName(p), c.name);
    }
}

TEST(LegacyFootprintRounding, HalvesGoToTheEvenNeighbour) {
    struct Case {
        int64_t numerator;
        int64_t denominator;
        int32_t expected;
    };
    // RoundRatio rounds the quotient to the nearest integer, and exact halves go to the even
    // neighbour. For example, 25/2 = 12.5 gives 12, 27/2 = 13.5 gives 14, -5/2 = -2.5 gives -2 and
    // 1195/10 = 119.5 gives 120. Quotients off the half, such as 1499/1000 and 1501/1000, round
    // normally to 1 and 2.
    const Case cases[] = {
        {25, 2, 12},   {27, 2, 14},     {-1, 2, 0},        {-3, 2, -2},     {-5, 2, -2},     {79, 2, 40},
        {119, 1, 119}, {1195, 10, 120}, {-1001, 1000, -1}, {1499, 1000, 1}, {1501, 1000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.numerator) + " / " + std::to_string(c.denominator));
        EXPECT_EQ(RoundRatio(c.numerator, c.denominator), c.expected);
    }
}

}  // namespace
