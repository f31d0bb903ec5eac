// One entry of the framed layout formats read and its record stored: the frame (index, kind, parent
// and next member), the kind's record and, for the kinds whose rectangles depend on nothing else, the
// row's rectangles. Where the record goes is the store's choice, so the reader of a whole file (each
// kind's Add) and the reader of pieces side by side (slots worked out ahead) share every other step.
//
// A store is called with each record read (`int32_t operator()(Record&)`, the record's index, or 0
// when it cannot be stored, which fails the entry) and says whether a trace from a node to itself is
// dropped (kDropsSelfTraces; otherwise it fails the entry) and what an entry of no known kind does
// (BadKind).
#pragma once

#include <cstdint>

#include "layout_document/file_errors.h"
#include "layout_document/layout_file_records.h"
#include "layout_document/layout_table.h"

namespace layout_entry_reader {

// The rectangles are worked out on the record read, before it is stored: the record is then still at
// hand, where reading it back from its slot would wait for the copy into the slot.
template <class Record, class Store>
int16_t ReadAndStore(BinaryFile& file, int16_t (*read)(BinaryFile&, Record*), Store& store,
                     void (*screenRect)(Record&, Rect*, Rect*), LayoutEntry* entry) {
    Record record;
    if (read(file, &record) != FileError::Ok) return FileError::NotValid;
    if (screenRect != nullptr) screenRect(record, &entry->ItemRect, &entry->RepaintRect);
    entry->RecordIndex = store(record);
    return entry->RecordIndex != 0 ? FileError::Ok : FileError::NotValid;
}

template <class Store>
int16_t ReadTraceEntry(BinaryFile& file, Store& store, LayoutEntry* entry) {
    TraceRecord trace;
    if (ReadTraceFromFile(file, &trace) != FileError::Ok) return FileError::NotValid;
    // A trace from a node to itself has no length and no use: the entry is dropped.
    if (trace.End1 == trace.End2) {
        entry->Kind = ItemKind::Free;
        return Store::kDropsSelfTraces ? FileError::Ok : FileError::NotValid;
    }
    entry->RecordIndex = store(trace);
    return entry->RecordIndex != 0 ? FileError::Ok : FileError::NotValid;
}

template <class Store>
int16_t ReadPlaneEntry(BinaryFile& file, Store& store, LayoutEntry* entry) {
    PlaneRecord plane;
    if (ReadPlaneFromFile(file, &plane) != FileError::Ok) return FileError::NotValid;
    for (PlaneVertex& v : plane.PlaneVertices) v.Selected = 0;
    GetPlaneRecordScreenRect(plane, &entry->ItemRect, &entry->RepaintRect);
    entry->RecordIndex = store(plane);
    return entry->RecordIndex != 0 ? FileError::Ok : FileError::NotValid;
}

}  // namespace layout_entry_reader

// The entry at the file's position: as ReadLayoutEntryFromFile (layout_file.h), with the records
// stored by `store`.
template <class Store>
int16_t ReadLayoutEntryWith(BinaryFile& file, Store& store, int32_t* index, LayoutEntry* entry, int16_t* endOfData) {
    using namespace layout_entry_reader;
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
            return ReadAndStore(file, ReadGroupFromFile, store, GetGroupRecordLabelScreenRect, entry);
        case ItemKind::BoardEdge:
            return ReadAndStore<BoardEdgeRecord>(file, ReadBoardEdgeFromFile, store, nullptr, entry);
        case ItemKind::Pad:
            return ReadAndStore(file, ReadPadFromFile, store, GetPadRecordScreenRect, entry);
        case ItemKind::Corner:
            return ReadAndStore(file, ReadCornerFromFile, store, GetCornerRecordScreenRect, entry);
        case ItemKind::Trace:
            return ReadTraceEntry(file, store, entry);
        case ItemKind::Text:
            return ReadAndStore(file, ReadTextFromFile, store, GetTextRecordScreenRect, entry);
        case ItemKind::Rectangle:
            return ReadAndStore(file, ReadRectFromFile, store, GetRectRecordScreenRect, entry);
        case ItemKind::Line:
            return ReadAndStore(file, ReadLineFromFile, store, GetLineRecordScreenRect, entry);
        case ItemKind::Arc:
            return ReadAndStore(file, ReadArcFromFile, store, GetArcRecordScreenRect, entry);
        case ItemKind::Plane:
            return ReadPlaneEntry(file, store, entry);
        default:
            entry->Kind = ItemKind::Free;
            store.BadKind();
            return FileError::NotValid;
    }
}
