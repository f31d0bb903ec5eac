// The entry frame of the layout file and the dispatch of each entry to its kind's record form.
#include "layout_document/file_errors.h"
#include "layout_document/layout_file.h"
#include "layout_document/layout_file_records.h"
#include "platform/message_box.h"

namespace {

// Reads one record of a kind, stores it in the kind's array and fills the entry's record index and,
// for the kinds whose rectangles depend on nothing else, its rectangles.
template <class Record>
int16_t ReadAndStore(BinaryFile& file, int16_t (*read)(BinaryFile&, Record*), int32_t (*add)(const Record&),
                     void (*screenRect)(int32_t, Rect*, Rect*), LayoutEntry* entry) {
    Record record;
    if (read(file, &record) != FileError::Ok) return FileError::NotValid;
    entry->RecordIndex = add(record);
    if (screenRect != nullptr) screenRect(entry->RecordIndex, &entry->ItemRect, &entry->RepaintRect);
    return FileError::Ok;
}

int16_t ReadTraceEntry(BinaryFile& file, LayoutEntry* entry) {
    TraceRecord trace;
    if (ReadTraceFromFile(file, &trace) != FileError::Ok) return FileError::NotValid;
    // A trace from a node to itself has no length and no use: the entry is dropped.
    if (trace.End1 == trace.End2) {
        entry->Kind = ItemKind::Free;
        return FileError::Ok;
    }
    entry->RecordIndex = AddTrace(trace);
    return FileError::Ok;
}

int16_t ReadPlaneEntry(BinaryFile& file, LayoutEntry* entry) {
    PlaneRecord plane;
    if (ReadPlaneFromFile(file, &plane) != FileError::Ok) return FileError::NotValid;
    for (PlaneVertex& v : plane.PlaneVertices) v.Selected = 0;
    entry->RecordIndex = AddPlane(plane);
    GetPlaneScreenRect(entry->RecordIndex, &entry->ItemRect, &entry->RepaintRect);
    return FileError::Ok;
}

}  // namespace

int16_t WriteLayoutToFile(BinaryFile& file, int32_t index, const LayoutEntry& entry) {
    if (entry.Kind == ItemKind::Free) return FileError::Ok;
    if (entry.Kind < ItemKind::Group || entry.Kind > ItemKind::Plane ||
        entry.Kind == ItemKind::LegacyComponent) {
        platform::ShowInternalError("Invalid case in WriteLayoutToFile()");
        return -1;
    }
    const int16_t code = WriteFieldRun<kEntryFrameBytes, kEntryFrameWords>(file, [&](auto& fields) {
        fields.Int24(index);
        fields.Byte(entry.Kind);
        fields.Int24(entry.Parent);
        fields.Int24(entry.NextMember);
    });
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
        default:
            return WritePlaneToFile(file, entry.RecordIndex);
    }
}

int16_t ReadLayoutEntryFromFile(BinaryFile& file, int32_t* index, LayoutEntry* entry, int16_t* endOfData) {
    *endOfData = kFalse;
    *entry = LayoutEntry{};
    // The frame: index, kind, parent and next member. The data ends where an index cannot be read.
    enum Frame : int16_t { kWhole, kNoIndex, kCut };
    int16_t kind = 0;
    const int16_t frame = ReadFieldRun<10, 7>(file, [&](auto& fields) {
        fields.UInt24(index);
        if (fields.Code() != FileError::Ok) return kNoIndex;
        fields.Byte(&kind);
        fields.UInt24(&entry->Parent);
        fields.UInt24(&entry->NextMember);
        return fields.Code() == FileError::Ok ? kWhole : kCut;
    });
    if (frame == kNoIndex) {
        *endOfData = kTrue;
        return FileError::Ok;
    }
    if (frame != kWhole) return FileError::NotValid;
    entry->Kind = kind;
    switch (kind) {
        case ItemKind::Group:
            return ReadAndStore(file, ReadGroupFromFile, AddGroup, GetGroupLabelScreenRect, entry);
        case ItemKind::BoardEdge:
            return ReadAndStore<BoardEdgeRecord>(file, ReadBoardEdgeFromFile, AddBoardEdge, nullptr, entry);
        case ItemKind::Pad:
            return ReadAndStore(file, ReadPadFromFile, AddPad, GetPadScreenRect, entry);
        case ItemKind::Corner:
            return ReadAndStore(file, ReadCornerFromFile, AddCorner, GetCornerScreenRect, entry);
        case ItemKind::Trace:
            return ReadTraceEntry(file, entry);
        case ItemKind::Text:
            return ReadAndStore(file, ReadTextFromFile, AddText, GetTextScreenRect, entry);
        case ItemKind::Rectangle:
            return ReadAndStore(file, ReadRectFromFile, AddRect, GetRectScreenRect, entry);
        case ItemKind::Line:
            return ReadAndStore(file, ReadLineFromFile, AddLine, GetLineScreenRect, entry);
        case ItemKind::Arc:
            return ReadAndStore(file, ReadArcFromFile, AddArc, GetArcScreenRect, entry);
        case ItemKind::Plane:
            return ReadPlaneEntry(file, entry);
        default:
            entry->Kind = ItemKind::Free;
            platform::ShowInternalError("Invalid case in ReadLayoutEntryFromFile()");
            return FileError::NotValid;
    }
}
