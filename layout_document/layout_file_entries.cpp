// The entry frame of the layout file and the dispatch of each entry to its kind's record form.
#include "layout_document/file_errors.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_entry_reader.h"
#include "layout_document/layout_file_records.h"
#include "platform/message_box.h"

namespace {

// Each record goes into the lowest free slot of its kind's array.
struct AddToArrays {
    // A trace whose two ends are the same node comes back as a free entry and the read goes on,
    // where a store without this flag would fail the entry.
    static constexpr bool kDropsSelfTraces = true;
    // The reader treats the index returned here as the row's record index, and a 0 as a failed
    // entry (102).
    int32_t operator()(const GroupRecord& r) const { return AddGroup(r); }
    int32_t operator()(const BoardEdgeRecord& r) const { return AddBoardEdge(r); }
    int32_t operator()(const PadRecord& r) const { return AddPad(r); }
    int32_t operator()(const CornerRecord& r) const { return AddCorner(r); }
    int32_t operator()(const TraceRecord& r) const { return AddTrace(r); }
    int32_t operator()(const TextRecord& r) const { return AddText(r); }
    int32_t operator()(const RectRecord& r) const { return AddRect(r); }
    int32_t operator()(const LineRecord& r) const { return AddLine(r); }
    int32_t operator()(const ArcRecord& r) const { return AddArc(r); }
    int32_t operator()(const PlaneRecord& r) const { return AddPlane(r); }
    // Only shows the error; ReadLayoutEntryWith itself marks the entry free and returns 102.
    void BadKind() const { platform::ShowInternalError("Invalid case in ReadLayoutEntryFromFile()"); }
};

}  // namespace

int16_t WriteLayoutToFile(BinaryFile& file, int32_t index, const LayoutEntry& entry) {
    // A free row is skipped without a frame, so the file holds only rows in use.
    if (entry.Kind == ItemKind::Free) return FileError::Ok;
    // The kind is checked before any byte is written, so an internal error leaves no half-written
    // frame behind.
    if (entry.Kind < ItemKind::Group || entry.Kind > ItemKind::Plane ||
        entry.Kind == ItemKind::LegacyComponent) {
        platform::ShowInternalError("Invalid case in WriteLayoutToFile()");
        return -1;
    }
    // The frame is three 24-bit numbers and the kind byte, 10 bytes, read back by the same field
    // order in ReadLayoutEntryWith.
    const int16_t code = WriteFieldRun<kEntryFrameBytes, kEntryFrameWords>(file, [&](auto& fields) {
        // Index, parent and next member all pass through SavedEntryNumber, so the links still name
        // the right entries in the saved numbering.
        fields.Int24(SavedEntryNumber(index));
        fields.Byte(entry.Kind);
        fields.Int24(SavedEntryNumber(entry.Parent));
        fields.Int24(SavedEntryNumber(entry.NextMember));
    });
    // A failed frame stops here with its code, before any record bytes.
    if (code != FileError::Ok) return code;
    switch (entry.Kind) {
        case ItemKind::Group:
            return WriteGroupToFile(file, entry.RecordIndex);
        case ItemKind::BoardEdge:
            return WriteBoardEdgeToFile(file, entry.RecordIndex);
        case ItemKind::Pad:
            return WritePadToFile(file, entry.RecordIndex);
        case ItemKind::Corner:
            return WriteCornerToFile(file, entry.RecordIndex);
        case ItemKind::Trace:
            return WriteTraceToFile(file, entry.RecordIndex);
        case ItemKind::Text:
            return WriteTextToFile(file, entry.RecordIndex);
        case ItemKind::Rectangle:
            return WriteRectToFile(file, entry.RecordIndex);
        case ItemKind::Line:
            return WriteLineToFile(file, entry.RecordIndex);
        case ItemKind::Arc:
            return WriteArcToFile(file, entry.RecordIndex);
        // Every kind the range check lets through that is not listed above is written as a plane.
        default:
            return WritePlaneToFile(file, entry.RecordIndex);
    }
}

int16_t ReadLayoutEntryFromFile(BinaryFile& file, int32_t* index, LayoutEntry* entry, int16_t* endOfData) {
    // AddToArrays holds no state, so a fresh one per entry costs nothing.
    AddToArrays store;
    return ReadLayoutEntryWith(file, store, index, entry, endOfData);
}
