/*
 * Keeps the pad library in one vector whose element 0 is never used, so a slot index equals the
 * vector position, plus a cursor at the lowest free slot that AddPadToLibrary fills and
 * FreePadLibrarySlot moves back. BuildPadLibrary must run first: it adds the built-in pads through
 * the five adders, and ReadCustomPadsText then adds custom pads after them and marks favourites.
 * Lists go through BuildPadNameRows, which filters slots, sorts them with SortPadIndices and
 * labels each with GetPadDescription. The custom pads file is a header line, a version line and
 * one line of seven integers per custom pad or favourite built-in pad.
 */
#include "components/pad_library.h"

#include <array>
#include <limits>

#include "components/text_lines.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_pad.h"
#include "layout_document/layout_types.h"
#include "layout_document/program_roles.h"
#include "layout_document/safe_file_write.h"
#include "layout_document/units.h"
#include "platform/message_box.h"

namespace {

// Slots added at once whenever the library is full; the new elements are default entries, so they
// are free.
constexpr int32_t kGrowth = 100;
constexpr int16_t kMillimetres = 1;
constexpr const char* kPadsFileName = "PCBPads_Custom.cfg";
// The first line the reader requires, compared after trimming blanks, before it reads anything
// else.
constexpr const char* kPadsFileHeader = "Tracemill XQW3307";
// Written as the version line; the reader refuses versions of 2 or more.
constexpr int32_t kPadsFileVersion = 1;
// Of the standard drills only 135 lies in this range; surface pads, with drill 0, are never small.
constexpr int32_t kSmallDrillLimit = 189;  // drills of 1..189 tenths are "small"

// One standard drill: the drill and its finished hole, both in tenths of a mil, and the tolerance
// class that GetHoleToleranceText turns into text.
struct StandardDrill {
    int32_t Drill;
    int32_t Finished;
    int16_t Tolerance;  // 0 may be filled, 1 small, 2 general
};

// Ascending by drill, so StandardDrillAt(1) is 135 and StandardDrillAt(24) is 2570; a through-hole
// pad is valid only with one of these drills.
constexpr std::array<StandardDrill, kStandardDrillCount> kStandardDrills{{
    {135, 80, 0},    {200, 140, 0},   {260, 200, 1},   {310, 250, 2},   {350, 290, 2},   {390, 330, 2},
    {420, 350, 2},   {465, 400, 2},   {492, 432, 2},   {520, 460, 2},   {595, 520, 2},   {670, 610, 2},
    {730, 670, 2},   {860, 790, 2},   {935, 875, 2},   {995, 930, 2},   {1065, 1005, 2}, {1160, 1100, 2},
    {1319, 1250, 2}, {1470, 1410, 2}, {1570, 1500, 2}, {1730, 1670, 2}, {1990, 1920, 2}, {2570, 2510, 2},
}};

// Starts with capacity 0, so the first add grows it to 101 elements, capacity 100.
std::vector<PadLibraryEntry> g_library(1);  // element 0 unused
// Every slot below this index is in use; it may stand at capacity + 1, which makes the next add
// grow the vector.
int32_t g_firstFree = 1;
// Returned for indices outside the library, so callers can read an entry without checking the
// index first.
const PadLibraryEntry kFreeEntry{};

int32_t Capacity() {
    return static_cast<int32_t>(g_library.size()) - 1;
}

bool IsStandardDrill(int32_t drill) {
    for (const StandardDrill& d : kStandardDrills)
        if (d.Drill == drill) return true;
    return false;
}

// Every field is set here because the library stores a copy of e.
int32_t AddBuiltIn(int16_t shape, int32_t size1, int32_t size2, int32_t drill, int16_t layer) {
    PadLibraryEntry e;
    e.SlotType = PadSlot::BuiltIn;
    e.Favourite = kFalse;
    e.Shape = shape;
    e.Layer = layer;
    e.Size1 = size1;
    e.Size2 = size2;
    e.Drill = drill;
    return AddPadToLibrary(e);
}

// Drill 0 of surface pads is excluded by the lower bound.
bool IsSmallDrill(int32_t drill) {
    return drill >= 1 && drill <= kSmallDrillLimit;
}

// Entries order by shape, drill, size1, size2 and layer.
bool OrdersBefore(const PadLibraryEntry& a, const PadLibraryEntry& b) {
    if (a.Shape != b.Shape) return a.Shape < b.Shape;
    if (a.Drill != b.Drill) return a.Drill < b.Drill;
    if (a.Size1 != b.Size1) return a.Size1 < b.Size1;
    if (a.Size2 != b.Size2) return a.Size2 < b.Size2;
    return a.Layer < b.Layer;
}

// The indices are taken by value, so only this copy is sorted; the two leading spaces indent pad
// rows under the headings.
void AppendRows(std::vector<int32_t> indices, int16_t units, std::vector<PadListRow>* rows) {
    SortPadIndices(indices);
    for (int32_t index : indices) rows->push_back({"  " + GetPadDescription(index, units, kTrue), index});
}

// Custom pads and favourite flags of an earlier reading go before a new one.
void ForgetCustomPadsAndFavourites() {
    // Temporary entries keep their slots but lose their favourite flag like built-in ones; freeing
    // lowers g_firstFree, so the next reading refills the freed slots from the lowest.
    for (int32_t i = 1; i <= Capacity(); ++i) {
        if (g_library[i].SlotType == PadSlot::Custom) FreePadLibrarySlot(i);
        else if (g_library[i].SlotType != PadSlot::Free) g_library[i].Favourite = kFalse;
    }
}

// One pad line; false when it is to be skipped.
bool ParsePadLine(std::string line, PadLibraryEntry* e) {
    constexpr int32_t i16min = std::numeric_limits<int16_t>::min();
    constexpr int32_t i16max = std::numeric_limits<int16_t>::max();
    constexpr int32_t i32min = std::numeric_limits<int32_t>::min();
    constexpr int32_t i32max = std::numeric_limits<int32_t>::max();
    // Bounds per field in file order: slot type, favourite, shape, size1, size2, drill, layer; the
    // 16-bit fields accept only 16-bit values, so the casts below cannot wrap. A missing or
    // non-numeric word, such as a line with six numbers, skips the whole line.
    const int32_t low[7] = {i16min, i16min, i16min, i32min, i32min, i32min, i16min};
    const int32_t high[7] = {i16max, i16max, i16max, i32max, i32max, i32max, i16max};
    int32_t v[7] = {};
    for (int k = 0; k < 7; ++k) {
        const std::string word = SplitOffFirstWord(&line);
        if (word.empty() || !ParseIntegerField(word, low[k], high[k], &v[k])) return false;
    }
    e->SlotType = static_cast<int16_t>(v[0]);
    e->Favourite = static_cast<int16_t>(v[1]);
    e->Shape = static_cast<int16_t>(v[2]);
    e->Size1 = v[3];
    e->Size2 = v[4];
    e->Drill = v[5];
    e->Layer = static_cast<int16_t>(v[6]);
    // Only built-in and custom lines are kept; a temporary or free slot type read from the file
    // skips the line.
    if (e->SlotType != PadSlot::BuiltIn && e->SlotType != PadSlot::Custom) return false;
    if (e->Favourite != kFalse && e->Favourite != kTrue) return false;
    // A pad the validity rules refuse, such as a round pad whose drill is not in the table, is
    // skipped rather than added.
    return IsPadDefinitionValid(e->Size1, e->Size2, e->Shape, e->Drill, e->Layer) != kFalse;
}

// The seven fields in the order ParsePadLine reads them, each line ended with CR LF.
std::string PadLineText(const PadLibraryEntry& e) {
    return FormatNumberForTextFile(e.SlotType) + FormatNumberForTextFile(e.Favourite) +
           FormatNumberForTextFile(e.Shape) + FormatNumberForTextFile(e.Size1) + FormatNumberForTextFile(e.Size2) +
           FormatNumberForTextFile(e.Drill) + FormatNumberForTextFile(e.Layer) + "\r\n";
}

}  // namespace

std::string CustomPadsFilePath() {
    return CallGetCustomFilesDirectory() + kPadsFileName;
}

void BuildPadLibrary() {
    // Resetting both means the built-in pads always land in slots 1..107: vias 1..7, round and
    // square pairs 8..69, SMT top and bottom pairs 70..99, BGA pairs 100..107, leaving capacity
    // 200 and the cursor at 108.
    g_library.assign(1, PadLibraryEntry{});
    g_firstFree = 1;
    for (const auto& [size, drill] : std::array<std::pair<int32_t, int32_t>, 7>{
             {{26, 135}, {31, 200}, {37, 260}, {41, 260}, {56, 350}, {65, 420}, {115, 595}}})
        AddViaToLibrary(size, drill);
    // Each size and drill pair gives a round pad and then a square pad, both on all copper layers.
    for (const auto& [size, drill] : std::array<std::pair<int32_t, int32_t>, 31>{{{41, 260},   {48, 260},
                                                                                   {42, 310},   {51, 310},
                                                                                   {56, 350},   {62, 350},
                                                                                   {70, 390},   {65, 420},
                                                                                   {80, 420},   {100, 420},
                                                                                   {75, 465},   {90, 492},
                                                                                   {100, 520},  {115, 595},
                                                                                   {130, 670},  {140, 730},
                                                                                   {130, 860},  {150, 860},
                                                                                   {175, 935},  {190, 995},
                                                                                   {200, 1065}, {220, 1160},
                                                                                   {160, 1319}, {250, 1319},
                                                                                   {240, 1470}, {200, 1570},
                                                                                   {250, 1570}, {300, 1730},
                                                                                   {260, 1990}, {360, 1990},
                                                                                   {450, 2570}}}) {
        AddRoundPadToLibrary(size, drill);
        AddSquarePadToLibrary(size, drill);
    }
    // Width and height pairs in mils; each becomes a top pad and then a bottom pad.
    for (const auto& [w, h] : std::array<std::pair<int32_t, int32_t>, 15>{{{10, 70},
                                                                          {12, 80},
                                                                          {14, 80},
                                                                          {16, 80},
                                                                          {20, 25},
                                                                          {26, 80},
                                                                          {30, 30},
                                                                          {40, 50},
                                                                          {64, 64},
                                                                          {65, 130},
                                                                          {75, 90},
                                                                          {80, 200},
                                                                          {100, 100},
                                                                          {250, 250},
                                                                          {420, 420}}}) {
        AddSMTPadToLibrary(w, h, Layer::TopCopper);
        AddSMTPadToLibrary(w, h, Layer::BottomCopper);
    }
    // BGA diameters in mils, each on the top and then the bottom copper.
    for (int32_t d : {12, 16, 18, 20}) {
        AddBGAPadToLibrary(d, Layer::TopCopper);
        AddBGAPadToLibrary(d, Layer::BottomCopper);
    }
}

int32_t AddViaToLibrary(int32_t size, int32_t drill) {
    return AddBuiltIn(PadShape::Via, size, size, drill, Layer::AllCopper);
}
int32_t AddRoundPadToLibrary(int32_t size, int32_t drill) {
    return AddBuiltIn(PadShape::Round, size, size, drill, Layer::AllCopper);
}
int32_t AddSquarePadToLibrary(int32_t size, int32_t drill) {
    return AddBuiltIn(PadShape::Square, size, size, drill, Layer::AllCopper);
}
int32_t AddSMTPadToLibrary(int32_t width, int32_t height, int16_t layer) {
    return AddBuiltIn(PadShape::SmtRect, width, height, 0, layer);
}
int32_t AddBGAPadToLibrary(int32_t diameter, int16_t layer) {
    return AddBuiltIn(PadShape::SmtRound, diameter, diameter, 0, layer);
}

int32_t AddPadToLibrary(const PadLibraryEntry& entry) {
    // With capacity 100 and all slots used, the cursor is 101, so the vector grows to 201 elements
    // and the entry goes to slot 101.
    if (g_firstFree > Capacity()) g_library.resize(g_library.size() + kGrowth);  // new slots are free
    const int32_t index = g_firstFree;
    g_library[index] = entry;
    // The scan only goes upward, because every slot below index is in use; when none is free it
    // stops at capacity + 1.
    int32_t next = index + 1;
    while (next <= Capacity() && g_library[next].SlotType != PadSlot::Free) ++next;
    g_firstFree = next;
    return index;
}

void FreePadLibrarySlot(int32_t index) {
    if (index < 1 || index > Capacity()) return;
    // Only the slot type changes; the old sizes stay, but the lookups, lists and file writer here
    // skip free slots.
    g_library[index].SlotType = PadSlot::Free;
    // Keeps the cursor at the lowest free slot, so freed slots are reused before the vector grows.
    if (index < g_firstFree) g_firstFree = index;
}

void RemoveTemporaryPads() {
    for (int32_t i = 1; i <= Capacity(); ++i)
        if (g_library[i].SlotType == PadSlot::Temporary) FreePadLibrarySlot(i);
}

int32_t PadLibraryCapacity() {
    return Capacity();
}

// The reference points into the vector, so an add that grows the library makes earlier references
// invalid.
const PadLibraryEntry& PadLibraryEntryAt(int32_t index) {
    if (index < 1 || index > Capacity()) return kFreeEntry;
    return g_library[index];
}

void SetPadFavourite(int32_t index, int16_t favourite) {
    if (index < 1 || index > Capacity() || g_library[index].SlotType == PadSlot::Free) return;
    // Any nonzero value stores kTrue, so the file only ever holds the two favourite values
    // ParsePadLine accepts.
    g_library[index].Favourite = favourite != kFalse ? kTrue : kFalse;
}

int32_t LookupPadLibraryIdx(int16_t shape, int32_t size1, int32_t size2, int32_t drill, int16_t layer) {
    // Shapes outside Via..SmtRound get a message and 0 instead of a search.
    if (shape < PadShape::Via || shape > PadShape::SmtRound) {
        platform::MessageBox("Undefined error in LookupPadLibraryIdx()", "Tracemill", platform::Buttons::Ok,
                             platform::Icon::None);
        return 0;
    }
    const bool surface = shape == PadShape::SmtRect || shape == PadShape::SmtRound;
    for (int32_t i = 1; i <= Capacity(); ++i) {
        const PadLibraryEntry& e = g_library[i];
        if (e.SlotType == PadSlot::Free || e.Shape != shape || e.Size1 != size1) continue;
        // The lowest matching slot wins; since built-in pads fill slots 1..107 before custom pads
        // are read, a favourite line in the file finds the built-in pad.
        if (surface ? (e.Size2 == size2 && e.Layer == layer) : e.Drill == drill) return i;
    }
    return 0;
}

int16_t IsPadDefinitionValid(int32_t size1, int32_t size2, int16_t shape, int32_t drill, int16_t layer) {
    const bool copperSide = layer == Layer::TopCopper || layer == Layer::BottomCopper;
    switch (shape) {
        // Example: drill 420 needs size1 of at least 52, since 520 >= 420 + 100; built-in {41,
        // 260} passes with 410 >= 360. Widening to 64 bits keeps drill + 100 from overflowing for
        // drills near the int32 limit.
        case PadShape::Via:
        case PadShape::Round:
        case PadShape::Square:
            // size1 >= drill / 10 + 10, kept exact in tenths of a mil.
            return (size1 == size2 && static_cast<int64_t>(size1) * 10 >= static_cast<int64_t>(drill) + 100 &&
                    size1 <= 750 && layer == Layer::AllCopper && IsStandardDrill(drill))
                       ? kTrue
                       : kFalse;
        case PadShape::SmtRect:
            // Width at least 8 mils and never above the height, so 10 x 70 passes and 70 x 10 is
            // refused.
            return (size1 >= 8 && size1 <= size2 && size2 <= 750 && copperSide && drill == 0) ? kTrue : kFalse;
        case PadShape::SmtRound:
            // A BGA pad is round, so both sizes must be equal, with the same 8..750 mil range as
            // SMT pads.
            return (size1 == size2 && size1 >= 8 && size1 <= 750 && copperSide && drill == 0) ? kTrue : kFalse;
        default:
            return kFalse;
    }
}

// 0 for any drill not in the table, including the 0 of surface pads.
int32_t GetFinishedHoleSize(int32_t drill) {
    for (const StandardDrill& d : kStandardDrills)
        if (d.Drill == drill) return d.Finished;
    return 0;
}

std::string GetHoleToleranceText(int32_t drill, int16_t units) {
    const bool mm = units == kMillimetres;
    for (const StandardDrill& d : kStandardDrills) {
        if (d.Drill != drill) continue;
        // Class 0 gives the same text in both units; class 2 leaves the loop and gets the general
        // tolerance.
        if (d.Tolerance == 0) return "- may be filled";
        if (d.Tolerance == 1) return mm ? "+0.08 / -0.13" : "+0.003 / -0.005";
    }
    // Also reached by drills not in the table.
    return mm ? "+/-0.10" : "+/-0.004";
}

int32_t StandardDrillAt(int32_t position) {
    if (position < 1 || position > kStandardDrillCount) return 0;
    return kStandardDrills[position - 1].Drill;
}

std::string GetPadDescription(int32_t index, int16_t units, int16_t withTolerance) {
    const PadLibraryEntry& e = PadLibraryEntryAt(index);
    std::string hole;
    if (e.Drill != 0) {
        // The finished hole in tenths, rounded half-even to whole mils: drill 492 finishes at 432,
        // giving 43.2 and then 43; drill 420 gives 35.
        const int32_t h = RoundHalfEven(GetFinishedHoleSize(e.Drill) / 10.0);
        hole = FormatLengthWithUnits(h, units);
        if (withTolerance != kFalse)
            hole += " hole   (hole tolerance " + GetHoleToleranceText(e.Drill, units) + ")";
        else
            hole += " hole";
    }
    const std::string size1 = " " + FormatLengthWithUnits(e.Size1, units);
    // Only the surface shapes use this; any layer other than top copper reads as bottom.
    const std::string side = e.Layer == Layer::TopCopper ? "(top surface)" : "(bottom surface)";
    switch (e.Shape) {
        case PadShape::Via:
            return size1 + " round via with " + hole;
        case PadShape::Round:
            return size1 + " round pad with " + hole;
        case PadShape::Square:
            return size1 + " square pad with " + hole;
        case PadShape::SmtRect:
            return size1 + " x " + FormatLengthWithUnits(e.Size2, units) + " SMT  " + side;
        case PadShape::SmtRound:
            return size1 + " BGA  " + side;
        default:
            // An unknown shape, including the free entry returned for an out-of-range index, gives
            // empty text.
            return "";
    }
}

std::vector<PadListRow> BuildPadNameRows(int16_t units, int16_t withHeadings, int16_t withFavourites,
                                         int16_t withBuiltIn, int16_t withCustom, int16_t viasOnly,
                                         int16_t withSmallDrills, int32_t selectIndex,
                                         int16_t selectFirstIfNone, int32_t* currentRow) {
    std::vector<PadListRow> rows;
    // Favourites of every non-free slot type are listed whatever withBuiltIn and withCustom say,
    // so a favourite appears again under all pads when its type is listed.
    if (withFavourites != kFalse) {
        if (withHeadings != kFalse) rows.push_back({"Favorite Pads:", 0});
        std::vector<int32_t> favourites;
        for (int32_t i = 1; i <= Capacity(); ++i) {
            const PadLibraryEntry& e = g_library[i];
            if (e.SlotType == PadSlot::Free || e.Favourite != kTrue) continue;
            if (withSmallDrills == kFalse && IsSmallDrill(e.Drill)) continue;
            favourites.push_back(i);
        }
        AppendRows(favourites, units, &rows);
    }
    if (withHeadings != kFalse) rows.push_back({"All Pads:", 0});
    std::vector<int32_t> all;
    for (int32_t i = 1; i <= Capacity(); ++i) {
        const PadLibraryEntry& e = g_library[i];
        // Temporary entries are listed whatever the flags, so a property dialog's pad shows in
        // every list.
        const bool listed = (e.SlotType == PadSlot::BuiltIn && withBuiltIn != kFalse) ||
                            (e.SlotType == PadSlot::Custom && withCustom != kFalse) ||
                            e.SlotType == PadSlot::Temporary;
        if (!listed) continue;
        if (withSmallDrills == kFalse && IsSmallDrill(e.Drill)) continue;
        if (viasOnly != kFalse && e.Shape != PadShape::Via) continue;
        all.push_back(i);
    }
    AppendRows(all, units, &rows);
    *currentRow = -1;
    // The first row whose item data matches wins; headings carry 0.
    for (size_t r = 0; r < rows.size(); ++r) {
        if (rows[r].ItemData == selectIndex) {
            *currentRow = static_cast<int32_t>(r);
            break;
        }
    }
    // With no match and selectFirstIfNone set, row 0 is chosen, which is the first heading when
    // headings are shown.
    if (*currentRow < 0 && selectFirstIfNone != kFalse && !rows.empty()) *currentRow = 0;
    return rows;
}

// After pass i, position i holds the smallest of the remaining entries, because any later index
// that orders before it is swapped in; this takes about n²/2 comparisons, each through
// PadLibraryEntryAt.
void SortPadIndices(std::vector<int32_t>& indices) {
    const size_t n = indices.size();
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            if (OrdersBefore(PadLibraryEntryAt(indices[j]), PadLibraryEntryAt(indices[i])))
                std::swap(indices[i], indices[j]);
}

void ReadCustomPadsText(const std::string& text) {
    // Forgetting comes before the header check, so text with a wrong header or version leaves no
    // custom pads and no favourites.
    ForgetCustomPadsAndFavourites();
    const std::vector<std::string> lines = SplitTextLines(text);
    if (lines.empty() || TrimBlanks(lines[0]) != kPadsFileHeader) return;
    if (lines.size() < 2) return;
    std::string versionLine = TrimBlanks(lines[1]);
    int32_t version = 0;
    // Only the first word of the second line counts; any version below 2, including 0 and negative
    // ones, is accepted.
    if (!ParseIntegerField(SplitOffFirstWord(&versionLine), std::numeric_limits<int32_t>::min(),
                           std::numeric_limits<int32_t>::max(), &version) ||
        version >= 2)
        return;
    for (size_t k = 2; k < lines.size(); ++k) {
        PadLibraryEntry e;
        if (!ParsePadLine(TrimBlanks(lines[k]), &e)) continue;
        // Custom pads take the lowest free slots in file order; a repeated line adds a second
        // slot.
        if (e.SlotType == PadSlot::Custom) {
            AddPadToLibrary(e);
        } else if (e.Favourite == kTrue) {
            const int32_t slot = LookupPadLibraryIdx(e.Shape, e.Size1, e.Size2, e.Drill, e.Layer);
            if (slot != 0) g_library[slot].Favourite = kTrue;
        }
    }
}

int16_t ReadCustomPadsFile() {
    const std::string path = CustomPadsFilePath();
    std::string text;
    // When the file exists but cannot be read, the pads of the earlier reading stay.
    if (!ReadWholeTextFile(path, &text)) {
        // A folder without the file has no custom pads: those of the folder read before go.
        if (DoesFileExist(path) == kFalse) ForgetCustomPadsAndFavourites();
        return -1;
    }
    ReadCustomPadsText(text);
    return 0;
}

std::string GetCustomPadsFileText() {
    // Header and version first, so that ReadCustomPadsText accepts the text it is given back.
    std::string text = std::string(kPadsFileHeader) + "\r\n" + FormatNumberForTextFile(kPadsFileVersion) + "\r\n";
    // Custom pads first, keeping their own favourite flags, then favourite built-in pads;
    // temporary entries and non-favourite built-in pads are not written.
    for (int32_t i = 1; i <= Capacity(); ++i)
        if (g_library[i].SlotType == PadSlot::Custom) text += PadLineText(g_library[i]);
    for (int32_t i = 1; i <= Capacity(); ++i)
        if (g_library[i].SlotType == PadSlot::BuiltIn && g_library[i].Favourite == kTrue)
            text += PadLineText(g_library[i]);
    return text;
}

int16_t WriteCustomPadsFile() {
    // Returns WriteTextFileSafely's code unchanged: 0 on success.
    return WriteTextFileSafely(CustomPadsFilePath(), GetCustomPadsFileText());
}
