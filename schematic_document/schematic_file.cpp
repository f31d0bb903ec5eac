#include "schematic_document/schematic_file.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "layout_document/dense_entry_numbers.h"
#include "layout_document/disk_helpers.h"
#include "layout_document/file_errors.h"
#include "layout_document/item_board_edge.h"
#include "layout_document/layout_file_group_repair.h"
#include "layout_document/layout_file_records.h"
#include "layout_document/program_roles.h"
#include "layout_document/safe_file_write.h"
#include "layout_document/undo.h"
#include "platform/message_box.h"
#include "schematic_document/file_checks.h"
#include "schematic_document/item_arc.h"
#include "schematic_document/item_corner.h"
#include "schematic_document/item_dispatch.h"
#include "schematic_document/item_group.h"
#include "schematic_document/item_line.h"
#include "schematic_document/item_pin.h"
#include "schematic_document/item_rect.h"
#include "schematic_document/item_text.h"
#include "schematic_document/item_wire.h"
#include "schematic_document/net_extraction.h"
#include "schematic_document/netlist_tables.h"
#include "schematic_document/schematic_fields.h"
#include "schematic_document/page_sizes.h"
#include "schematic_document/sheet_bank.h"
#include "schematic_document/sheet_operations.h"

namespace wiremill {

namespace {

// The free rows a file's sheets may hold below their last rows in use, all sheets together, beyond the
// item entries read: every row a sheet is given costs memory whether or not an entry fills it, so this
// keeps what a file can claim to a few MB however long it claims to be or however high its slots.
constexpr int64_t kSpareSheetRows = 65536;

bool g_groupsUndone = false;

// The live sheet as the group links' mending sees it (layout_file_group_repair.h).
struct RepairRows {
    static constexpr bool kTopLevelChains = false;
    bool InUse(int32_t slot) const { return IsEntryInUse(slot); }
    bool IsGroup(int32_t slot) const { return EntryAt(slot).Kind == SchematicItemKind::Group; }
    bool IsMember(int32_t slot) const { return IsEntryInUse(slot); }
    int32_t& Parent(int32_t slot) const { return MutableEntry(slot).Parent; }
    int32_t& Next(int32_t slot) const { return MutableEntry(slot).NextMember; }
    int32_t& First(int32_t group) const { return GroupRecordAt(EntryAt(group).RecordIndex).FirstMember; }
    void FreeGroup(int32_t group) const {
        DeleteItem(SchematicItemKind::Group, EntryAt(group).RecordIndex);
        FreeLayoutEntry(group);
    }
};

// The live sheet once all its entries are read: the wires dropped while reading it are linked past,
// groups whose links do not hold together are undone (noted for the open commands), and then every
// link must be sound.
bool MendAndCheckLiveSheet(const std::vector<DroppedFileRow>& dropped) {
    if (dropped.empty() && AreLiveSheetLinksSound()) return true;
    RepairRows rows;
    if (RepairGroupLinks(rows, LayoutHighestUsed(), dropped).GroupsUndone) g_groupsUndone = true;
    return AreLiveSheetLinksSound();
}

constexpr int16_t kPlain = 0;
constexpr int16_t kScramble = -1;
constexpr int16_t kVersionMajor = 7;
constexpr int16_t kVersionMinor = 0;
constexpr int16_t kVersionRevision = 1;
constexpr int64_t kBlockPositionOffset = 28;

int32_t g_fixedSeed = 0;

// Re-seeds the random generator and draws a seed from 1 to 32000.
int32_t DrawFileSeed() {
    std::srand(g_fixedSeed != 0 ? static_cast<unsigned>(g_fixedSeed) : static_cast<unsigned>(std::time(nullptr)));
    return std::rand() % 32000 + 1;
}

// The bits of a field of 1 to 3 bytes taken from bytes and generator words in hand, moving both on:
// 8- and 16-bit fields take one word, 24-bit ones two (the first word above the second).
template <int Width>
[[gnu::always_inline]] inline uint32_t TakeHeldField(const uint8_t*& in, const uint16_t*& word) {
    uint32_t v = 0;
    for (int i = 0; i < Width; ++i) v |= static_cast<uint32_t>(in[i]) << (8 * i);
    in += Width;
    uint32_t mask = *word++;
    if constexpr (Width > 2) mask = (mask << 16) | *word++;
    return v ^ mask;
}

// A body's field values from their bits, for either way of taking the bits: Fields::Take<Width>(&raw)
// is false when the field could not be read (the value is then left as it was).
template <class Fields>
class FieldValues {
public:
    [[gnu::always_inline]] Fields& Byte(int16_t* v) {
        uint32_t raw = 0;
        if (Self().template Take<1>(&raw)) *v = static_cast<int16_t>(raw & 0xFF);
        return Self();
    }
    [[gnu::always_inline]] Fields& I16(int16_t* v) {
        uint32_t raw = 0;
        if (Self().template Take<2>(&raw)) *v = static_cast<int16_t>(static_cast<uint16_t>(raw));
        return Self();
    }
    [[gnu::always_inline]] Fields& U24(int32_t* v) {
        uint32_t raw = 0;
        if (Self().template Take<3>(&raw)) *v = static_cast<int32_t>(raw & 0xFFFFFF);
        return Self();
    }
    [[gnu::always_inline]] Fields& S24(int32_t* v) {
        uint32_t raw = 0;
        if (Self().template Take<3>(&raw)) *v = static_cast<int32_t>((raw & 0xFFFFFF) ^ 0x800000) - 0x800000;  // bit 23 is the sign
        return Self();
    }

private:
    Fields& Self() { return static_cast<Fields&>(*this); }
};

// Fields known to be in hand (Reader::Run), taken without a check each.
class HeldFields : public FieldValues<HeldFields> {
public:
    HeldFields(const uint8_t* in, const uint16_t* word) : in_(in), word_(word) {}
    template <int Width>
    [[gnu::always_inline]] bool Take(uint32_t* raw) {
        *raw = TakeHeldField<Width>(in_, word_);
        return true;
    }
    bool Ok() const { return true; }
    const uint8_t* In() const { return in_; }
    const uint16_t* Word() const { return word_; }

private:
    const uint8_t* in_;
    const uint16_t* word_;
};

// Reads a body's fields one after another: straight from the bytes held and the generator's laid-out
// words while both last, and by the field procedures beyond them (reading ahead, the end of the data
// or of the budget), so every value and code is theirs. After the first failure the rest are not
// read. The file, its budget and the generator stand where the fields read one by one would have
// left them whenever the reader is settled: before a field is read by those procedures and when the
// reader goes.
class Reader : public FieldValues<Reader> {
public:
    explicit Reader(BinaryFile& file) : file_(file) { Hold(); }
    ~Reader() { Settle(); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // A field checked against the bytes and words in hand.
    template <int Width>
    [[gnu::always_inline]] bool Take(uint32_t* raw) {
        constexpr ptrdiff_t kWords = Width <= 2 ? 1 : 2;
        if (!Ok()) return false;
        if (end_ - in_ >= Width && wordsEnd_ - word_ >= kWords) [[likely]] {
            *raw = TakeHeldField<Width>(in_, word_);
            return true;
        }
        return TakeSlowly<Width>(raw);
    }
    // A run of fixed fields of at most `Bytes` bytes and `Words` words read by `read`, a procedure
    // taking either field reader: with one check when all are in hand, field by field otherwise.
    template <ptrdiff_t Bytes, ptrdiff_t Words, class Read>
    [[gnu::always_inline]] Reader& Run(Read read) {
        if (Ok() && end_ - in_ >= Bytes && wordsEnd_ - word_ >= Words) [[likely]] {
            HeldFields fields(in_, word_);
            read(fields);
            // A run that took more than its stated size read past what was checked: the read fails
            // (a fault of this reader, which every read of the record kind shows, the tests' too).
            if (fields.In() - in_ > Bytes || fields.Word() - word_ > Words) [[unlikely]] {
                code_ = FileError::NotValid;
                return *this;
            }
            in_ = fields.In();
            word_ = fields.Word();
        } else {
            read(*this);
        }
        return *this;
    }
    // A byte string: its count, then its bytes as they are. On a failure the text holds the bytes read.
    [[gnu::always_inline]] Reader& Str(std::string* s) {
        if (!Ok()) return *this;
        int16_t count = 0;
        if (!Byte(&count).Ok()) {
            s->clear();
            return *this;
        }
        const auto n = static_cast<size_t>(count);
        if (static_cast<size_t>(end_ - in_) >= n && static_cast<size_t>(wordsEnd_ - word_) >= n) [[likely]] {
            const uint8_t* in = in_;
            const uint16_t* word = word_;
            s->resize(n);
            char* out = s->data();
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<char>((in[i] ^ word[i]) & 0xFF);
            in_ = in + n;
            word_ = word + n;
            return *this;
        }
        return StrSlowly(s, n);
    }
    bool Ok() const { return code_ == FileError::Ok; }
    int16_t Code() const { return code_; }
    // The read budget left after the fields taken.
    int32_t BudgetLeft() const { return FileIO().BytesLeft - static_cast<int32_t>(in_ - first_); }
    // Takes fresh words in hand when fewer than most entries take are left, so that one reader serves
    // a whole body.
    void RefillWords() {
        constexpr ptrdiff_t kEntryWords = 128;
        if (wordsEnd_ - word_ < kEntryWords) {
            Settle();
            Hold();
        }
    }

private:
    [[gnu::noinline]] Reader& StrSlowly(std::string* s, size_t n) {
        s->clear();
        for (size_t i = 0; i < n && Ok(); ++i) {
            int16_t c = 0;
            if (Byte(&c).Ok()) s->push_back(static_cast<char>(c & 0xFF));
        }
        return *this;
    }
    template <int Width>
    [[gnu::noinline]] bool TakeSlowly(uint32_t* raw) {
        Settle();
        code_ = file_fields::ReadScrambled<Width>(file_, raw, kScramble);
        Hold();
        return Ok();
    }
    // Takes in hand the bytes held within the budget and a block of the generator's words.
    void Hold() {
        const size_t held = file_.ForReading ? file_.HeldSize - file_.BufferPos : 0;
        const size_t budget = static_cast<size_t>(std::max(FileIO().BytesLeft, 0));
        first_ = in_ = file_.ForReading ? file_.Held + file_.BufferPos : nullptr;
        end_ = in_ + std::min(held, budget);
        firstWord_ = word_ = file_fields::WordsAfterState();
        wordsEnd_ = word_ + file_fields::kScrambleRunWords;
    }
    // Accounts for the bytes and words taken since they were taken in hand.
    void Settle() {
        const auto bytes = static_cast<size_t>(in_ - first_);
        file_.BufferPos += bytes;
        FileIO().BytesLeft -= static_cast<int32_t>(bytes);
        if (word_ != firstWord_) file_fields::TakeWords(word_ - 1);
        first_ = in_;
        firstWord_ = word_;
    }

    BinaryFile& file_;
    int16_t code_ = FileError::Ok;
    const uint8_t* first_ = nullptr;
    const uint8_t* in_ = nullptr;
    const uint8_t* end_ = nullptr;
    const uint16_t* firstWord_ = nullptr;
    const uint16_t* word_ = nullptr;
    const uint16_t* wordsEnd_ = nullptr;
};

int32_t PackLabel(int16_t orientation, int16_t shown, int32_t height) {
    return (orientation & 7) + (shown != 0 ? 8 : 0) + 16 * height;
}

void UnpackLabel(int16_t packed, int16_t* orientation, int16_t* shown, int32_t* height) {
    const int32_t value = static_cast<uint16_t>(packed);
    *orientation = static_cast<int16_t>(value & 7);
    *shown = (value & 8) != 0 ? -1 : 0;
    *height = (value & ~15) / 16;
}

bool IsOrientation(int16_t o) { return o >= 1 && o <= 4; }

template <class W>
void WriteGroupLabel(W& w, const GroupLabel& l) {
    w.Str(l.Text).I16(PackLabel(l.Orientation, l.Shown, l.Height)).S24(l.X).S24(l.Y);
}

[[gnu::always_inline]] inline bool ReadGroupLabel(Reader& r, GroupLabel* l) {
    int16_t packed = 0;
    r.Str(&l->Text).Run<8, 5>([&](auto& f) { f.I16(&packed).S24(&l->X).S24(&l->Y); });
    UnpackLabel(packed, &l->Orientation, &l->Shown, &l->Height);
    return r.Ok() && IsOrientation(l->Orientation);
}

template <class W>
void WritePinLabel(W& w, const PinLabel& l) {
    w.I16(PackLabel(l.Orientation, l.Shown, l.Height)).S24(l.OffsetX).S24(l.OffsetY);
}

// The fields of a pin label (with either field reader) and, from those read, whether it is sound.
template <class Fields>
[[gnu::always_inline]] inline void ReadPinLabel(Fields& f, PinLabel* l) {
    int16_t packed = 0;
    f.I16(&packed).S24(&l->OffsetX).S24(&l->OffsetY);
    UnpackLabel(packed, &l->Orientation, &l->Shown, &l->Height);
}
bool IsPinLabelRead(const Reader& r, const PinLabel& l) {
    return r.Ok() && IsOrientation(l.Orientation);
}

// The fixed fields of an entry's frame and record together take at most this many bytes; its
// strings add theirs.
constexpr uint32_t kMostEntryFixedBytes = 64;

// The bytes of an entry's strings (the page edge has none and is written by the layout's writer).
uint32_t EntryStringBytes(int16_t kind, int32_t index) {
    switch (kind) {
        case SchematicItemKind::Group: {
            const SchematicGroupRecord& g = GroupRecordAt(index);
            return ByteStringFieldBytes(g.Label1.Text) + ByteStringFieldBytes(g.Label2.Text) +
                   ByteStringFieldBytes(g.OrderNumber);
        }
        case SchematicItemKind::Pin: {
            const PinRecord& p = PadRecordAt(index);
            return ByteStringFieldBytes(p.PinName) + ByteStringFieldBytes(p.SymbolNetName);
        }
        case SchematicItemKind::Text: return ByteStringFieldBytes(TextRecordAt(index).Text);
        default: return 0;
    }
}

// The frame of an entry: its slot, kind and links.
template <class W>
void WriteFrameFields(W& w, int32_t slot, int16_t kind, int32_t parent, int32_t next) {
    w.U24(SavedEntryNumber(slot))
        .Byte(kind)
        .U24(SavedEntryNumber(parent))
        .U24(SavedEntryNumber(next))
        .Byte(0);
}

// The record of an entry of any kind but the page edge.
template <class W>
void WriteKindRecordFields(W& w, int16_t kind, int32_t index) {
    switch (kind) {
        case SchematicItemKind::Group: {
            const SchematicGroupRecord& g = GroupRecordAt(index);
            w.Byte(g.Kind).U24(SavedEntryNumber(g.FirstMember));
            WriteGroupLabel(w, g.Label1);
            WriteGroupLabel(w, g.Label2);
            w.Str(g.OrderNumber).I16(0);
            return;
        }
        case SchematicItemKind::Pin: {
            const PinRecord& p = PadRecordAt(index);
            w.Byte((p.InUse & 31) + 32 * (p.Orientation & 7)).S24(p.X).S24(p.Y).Str(p.PinName);
            WritePinLabel(w, p.Name);
            w.I16(p.PinNumber);
            WritePinLabel(w, p.Number);
            w.Str(p.SymbolNetName).I16(0);
            return;
        }
        case SchematicItemKind::WireCorner: {
            const WireCornerRecord& c = CornerRecordAt(index);
            w.Byte(1).S24(c.X).S24(c.Y);
            return;
        }
        case SchematicItemKind::Wire: {
            const WireRecord& t = TraceRecordAt(index);
            w.Byte(1).U24(SavedEntryNumber(t.EndA)).U24(SavedEntryNumber(t.EndB)).Byte(0);
            return;
        }
        case SchematicItemKind::Text: {
            const SchematicTextRecord& t = TextRecordAt(index);
            w.Byte(1).Str(t.Text).I16((t.Orientation & 7) + 16 * t.Height).Byte(t.Weight).S24(t.X).S24(t.Y).Byte(0);
            return;
        }
        case SchematicItemKind::Rectangle: {
            const SchematicRectRecord& r = RectRecordAt(index);
            w.Byte(1).S24(r.Left).S24(r.Top).S24(r.Right).S24(r.Bottom).I16(0);
            return;
        }
        case SchematicItemKind::Line: {
            const SchematicLineRecord& l = LineRecordAt(index);
            w.Byte(1).S24(l.X1).S24(l.Y1).S24(l.X2).S24(l.Y2).Byte(0);
            return;
        }
        case SchematicItemKind::Arc: {
            const SchematicArcRecord& a = ArcRecordAt(index);
            w.Byte((a.Type & 31) + 32 * (a.Orientation & 7)).S24(a.CenterX).S24(a.CenterY).S24(a.Radius).I16(0);
            return;
        }
        default: return;
    }
}

// Reads a kind record and stores it; 0 with the record index, or 102.
int16_t ReadKindRecord(Reader& r, int16_t kind, int32_t* index) {
    int16_t b = 0;
    int16_t reserved = 0;
    switch (kind) {
        case SchematicItemKind::Group: {
            SchematicGroupRecord g;
            r.Run<4, 3>([&](auto& f) { f.Byte(&g.Kind).U24(&g.FirstMember); });
            if (!ReadGroupLabel(r, &g.Label1) || !ReadGroupLabel(r, &g.Label2)) return FileError::NotValid;
            r.Str(&g.OrderNumber).I16(&reserved);
            const bool known = g.Kind == SchematicGroupKind::Plain || g.Kind == SchematicGroupKind::Component ||
                               g.Kind == SchematicGroupKind::Symbol || g.Kind == SchematicGroupKind::Overlay;
            if (!r.Ok() || !known) return FileError::NotValid;
            *index = AddGroup(std::move(g));
            return FileError::Ok;
        }
        case SchematicItemKind::PageEdge: {
            BoardEdgeRecord e;
            int32_t kindValue = 0;
            r.Run<18, 12>([&](auto& f) {
                f.Byte(&b).S24(&e.Value).S24(&e.X).S24(&e.Y).I16(&e.OriginFlag).U24(&e.Previous).U24(&e.Next);
            });
            kindValue = b;
            if (!r.Ok() || kindValue != 1) return FileError::NotValid;
            e.Kind = 1;
            *index = AddBoardEdge(e);
            return FileError::Ok;
        }
        case SchematicItemKind::Pin: {
            PinRecord p;
            r.Run<7, 5>([&](auto& f) { f.Byte(&b).S24(&p.X).S24(&p.Y); }).Str(&p.PinName);
            r.Run<8, 5>([&](auto& f) { ReadPinLabel(f, &p.Name); });
            if (!IsPinLabelRead(r, p.Name)) return FileError::NotValid;
            r.Run<10, 6>([&](auto& f) { ReadPinLabel(f.I16(&p.PinNumber), &p.Number); });
            if (!IsPinLabelRead(r, p.Number)) return FileError::NotValid;
            r.Str(&p.SymbolNetName).I16(&reserved);
            p.InUse = static_cast<int16_t>(b & 31);
            p.Orientation = static_cast<int16_t>((b >> 5) & 7);
            if (!r.Ok() || p.InUse != 1 || !IsOrientation(p.Orientation)) return FileError::NotValid;
            *index = AddPad(std::move(p));
            return FileError::Ok;
        }
        case SchematicItemKind::WireCorner: {
            WireCornerRecord c;
            r.Run<7, 5>([&](auto& f) { f.Byte(&b).S24(&c.X).S24(&c.Y); });
            if (!r.Ok() || b != 1) return FileError::NotValid;
            c.InUse = 1;
            *index = AddCorner(c);
            return FileError::Ok;
        }
        case SchematicItemKind::Wire: {
            WireRecord t;
            r.Run<8, 6>([&](auto& f) { f.Byte(&b).U24(&t.EndA).U24(&t.EndB).Byte(&reserved); });
            if (!r.Ok() || b != 1) return FileError::NotValid;
            t.InUse = 1;
            *index = t.EndA == t.EndB ? 0 : AddTrace(t);
            return FileError::Ok;
        }
        case SchematicItemKind::Text: {
            SchematicTextRecord t;
            int16_t packed = 0;
            int16_t shown = 0;
            r.Byte(&b).Str(&t.Text).Run<10, 7>([&](auto& f) {
                f.I16(&packed).Byte(&t.Weight).S24(&t.X).S24(&t.Y).Byte(&reserved);
            });
            UnpackLabel(packed, &t.Orientation, &shown, &t.Height);
            if (!r.Ok() || b != 1 || !IsOrientation(t.Orientation) || (t.Weight != 1 && t.Weight != 2)) {
                return FileError::NotValid;
            }
            t.InUse = 1;
            *index = AddText(std::move(t));
            return FileError::Ok;
        }
        case SchematicItemKind::Rectangle: {
            SchematicRectRecord rc;
            r.Run<15, 10>([&](auto& f) { f.Byte(&b).S24(&rc.Left).S24(&rc.Top).S24(&rc.Right).S24(&rc.Bottom).I16(&reserved); });
            if (!r.Ok() || b != 1) return FileError::NotValid;
            rc.InUse = 1;
            *index = AddRect(rc);
            return FileError::Ok;
        }
        case SchematicItemKind::Line: {
            SchematicLineRecord l;
            r.Run<14, 10>([&](auto& f) { f.Byte(&b).S24(&l.X1).S24(&l.Y1).S24(&l.X2).S24(&l.Y2).Byte(&reserved); });
            if (!r.Ok() || b != 1) return FileError::NotValid;
            l.InUse = 1;
            *index = AddLine(l);
            return FileError::Ok;
        }
        case SchematicItemKind::Arc: {
            SchematicArcRecord a;
            r.Run<12, 8>([&](auto& f) { f.Byte(&b).S24(&a.CenterX).S24(&a.CenterY).S24(&a.Radius).I16(&reserved); });
            a.Type = static_cast<int16_t>(b & 31);
            a.Orientation = static_cast<int16_t>((b >> 5) & 7);
            if (!r.Ok() || a.Type < 1 || a.Type > 6 || !IsOrientation(a.Orientation)) return FileError::NotValid;
            *index = AddArc(a);
            return FileError::Ok;
        }
        default: return FileError::NotValid;
    }
}

int16_t WriteFrame(BinaryFile& file, int32_t slot, int16_t kind, int32_t parent, int32_t next) {
    return WriteSchematicFields(file, kMostEntryFixedBytes,
                                [&](auto& w) { WriteFrameFields(w, slot, kind, parent, next); });
}

// The magic, the three version numbers (ignored) and the format both file headers begin with.
int16_t ReadMagicVersionAndFormat(BinaryFile& file, int32_t expectedMagic) {
    int32_t magic = 0;
    int16_t v = 0;
    int16_t format = 0;
    int16_t code = ReadInt32FromFile(file, &magic, kPlain);
    if (code != FileError::Ok) return code;
    if (magic != expectedMagic) return FileError::NotValid;
    for (int i = 0; i < 3 && code == FileError::Ok; ++i) code = ReadInt16FromFile(file, &v, kPlain);
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &format, kPlain);
    if (code != FileError::Ok) return code;
    if (format <= 1) return FileError::SchematicNotValid;
    if (format > kSchematicFileFormat) return FileError::NewerVersion;
    return FileError::Ok;
}

void AfterFileChange(const std::string& path) {
    SchematicDocument().FilePath = path;
    CallSetMainWindowCaption(path);
    CallAddFileToRecentList(path);
    CallUpdateRecentFileMenu();
    ClearUndoList();
    SchematicDocument().Modified = 0;
}

}  // namespace

void SetFixedSaveSeed(int32_t seed) { g_fixedSeed = seed; }

int16_t WriteByteStringToFile(BinaryFile& file, const std::string& text, int16_t scramble) {
    const size_t length = text.size() > 255 ? 255 : text.size();
    int16_t code = WriteByteToFile(file, static_cast<int32_t>(length), scramble);
    for (size_t i = 0; i < length && code == FileError::Ok; ++i) {
        code = WriteByteToFile(file, static_cast<uint8_t>(text[i]), scramble);
    }
    return code;
}

int16_t ReadByteStringFromFile(BinaryFile& file, std::string* text, int16_t scramble) {
    if (scramble != 0) {
        Reader r(file);
        return r.Str(text).Code();
    }
    text->clear();
    int16_t length = 0;
    int16_t code = ReadByteFromFile(file, &length, scramble);
    for (int16_t i = 0; i < length && code == FileError::Ok; ++i) {
        int16_t c = 0;
        code = ReadByteFromFile(file, &c, scramble);
        if (code == FileError::Ok) text->push_back(static_cast<char>(c & 0xFF));
    }
    return code;
}

int16_t WriteSchematicFileHeader(BinaryFile& file) {
    int16_t code = WriteInt32ToFile(file, kSchematicFileMagic, kPlain);
    for (int32_t v : {int32_t{kVersionMajor}, int32_t{kVersionMinor}, int32_t{kVersionRevision}, int32_t{kSchematicFileFormat}}) {
        if (code == FileError::Ok) code = WriteInt16ToFile(file, v, kPlain);
    }
    if (code == FileError::Ok) code = WriteInt24ToFile(file, UserOrigin().x, kPlain);
    if (code == FileError::Ok) code = WriteInt24ToFile(file, UserOrigin().y, kPlain);
    for (int i = 0; i < 4 && code == FileError::Ok; ++i) code = WriteInt16ToFile(file, 0, kPlain);
    const int32_t seed = DrawFileSeed();
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, seed, kPlain);
    if (code == FileError::Ok) code = WriteInt32ToFile(file, 0, kPlain);
    return code;
}

int16_t WriteSheetHeaderToFile(BinaryFile& file, const std::string& name) {
    int16_t code = WriteFrame(file, 0, kSheetHeaderKind, 0, 0);
    return code != FileError::Ok ? code : wiremill::WriteByteStringToFile(file, name, kScramble);
}

int16_t WriteLayoutToFile(BinaryFile& file, int32_t slot, const SchematicEntry& entry) {
    if (entry.Kind == SchematicItemKind::Free) return FileError::Ok;
    if (entry.Kind < SchematicItemKind::Group || entry.Kind > SchematicItemKind::Arc) return -1;
    if (entry.Kind == SchematicItemKind::PageEdge) {
        const int16_t code = WriteFrame(file, slot, entry.Kind, entry.Parent, entry.NextMember);
        return code != FileError::Ok ? code : WriteBoardEdgeToFile(file, entry.RecordIndex);
    }
    return WriteSchematicFields(file, kMostEntryFixedBytes + EntryStringBytes(entry.Kind, entry.RecordIndex),
                                [&](auto& w) {
                                    WriteFrameFields(w, slot, entry.Kind, entry.Parent, entry.NextMember);
                                    WriteKindRecordFields(w, entry.Kind, entry.RecordIndex);
                                });
}

// Writes each sheet's rows as they stand, slot numbers and links unchanged; the reader gives the same
// sheets back (the promise at the head of schematic_file.h). The parked sheets are read where they
// are parked.
int16_t WriteSheetsToFile(BinaryFile& file) {
    // The reader allows the sheets kSpareSheetRows free rows below their last rows in use, all sheets
    // together. Sheets holding more (most of a large sheet deleted) are saved with their rows in use
    // numbered anew, 1, 2, 3 ... in slot order, every link written through the same numbers.
    int64_t freeRows = 0;
    for (int32_t n = 1; n <= SheetCount(); ++n) {
        const SchematicTableState& table = SheetRowsAt(n);
        freeRows += table.HighestUsed;
        for (int32_t slot = 1; slot <= table.HighestUsed; ++slot) {
            if (table.Rows[static_cast<size_t>(slot)].Kind != SchematicItemKind::Free) --freeRows;
        }
    }
    const bool renumber = freeRows > kSpareSheetRows;
    int16_t code = FileError::Ok;
    for (int32_t n = 1; n <= SheetCount() && code == FileError::Ok; ++n) {
        code = WriteSheetHeaderToFile(file, GetSheetNameAt(n));
        const SchematicTableState& table = SheetRowsAt(n);
        std::optional<SavedEntryNumbers> numbers;
        if (renumber) {
            numbers.emplace(NumberRowsDensely(table.HighestUsed, [&](int32_t slot) {
                return table.Rows[static_cast<size_t>(slot)].Kind != SchematicItemKind::Free;
            }));
        }
        for (int32_t slot = 1; slot <= table.HighestUsed && code == FileError::Ok; ++slot) {
            code = WriteLayoutToFile(file, slot, table.Rows[static_cast<size_t>(slot)]);
        }
    }
    if (code == FileError::Ok) {
        code = WriteSchematicFields(file, 4, [](auto& w) { w.U24(0).Byte(kEndOfBodyKind); });
    }
    return code;
}

int16_t WriteSchematicFile(BinaryFile& file) {
    CallSetInfoLineNow("Saving the schematic...");
    int16_t code = WriteSchematicFileHeader(file);
    // The netlist block needs every sheet's nets: they are worked out beside the writing of the sheets,
    // which only reads them.
    std::future<void> netlist = StartSilentNetlistBeside();
    if (code == FileError::Ok) code = WriteSheetsToFile(file);
    // The disk takes the sheets while the nets are finished.
    if (code == FileError::Ok) code = FlushBinaryFileAndStartWriteBack(file);
    CallSetInfoLineNow("Building the netlist...");
    FinishSilentNetlistBeside(netlist);
    if (code == FileError::Ok) {
        const int32_t length = GetBinaryFileLength(file);
        if (length < 0) code = FileError::WriteFailed;
        if (code == FileError::Ok) code = WriteNetlistBlock(file);
        if (code == FileError::Ok && !SetBinaryFilePosition(file, kBlockPositionOffset)) code = FileError::WriteFailed;
        if (code == FileError::Ok) code = WriteInt32ToFile(file, length + 1, kPlain);
    }
    CallSetInfoLineNow("");
    return code;
}

int16_t SaveSchematicFile(const std::string& path) {
    CallSetBusyCursor(-1);
    const int16_t code = WriteFileSafely(path, [](BinaryFile& file) { return WriteSchematicFile(file); });
    if (code == FileError::Ok) AfterFileChange(path);
    CallSetBusyCursor(0);
    return code;
}

int16_t ReadSchematicFileHeader(BinaryFile& file) {
    int16_t v = 0;
    int16_t code = ReadMagicVersionAndFormat(file, kSchematicFileMagic);
    if (code != FileError::Ok) return code;
    int32_t x = 0;
    int32_t y = 0;
    code = ReadInt24FromFile(file, &x, kPlain);
    if (code == FileError::Ok) code = ReadInt24FromFile(file, &y, kPlain);
    for (int i = 0; i < 4 && code == FileError::Ok; ++i) code = ReadInt16FromFile(file, &v, kPlain);
    int16_t seed = 0;
    int32_t position = 0;
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &seed, kPlain);
    if (code == FileError::Ok) code = ReadInt32FromFile(file, &position, kPlain);
    if (code != FileError::Ok) return code;
    UserOrigin() = {x, y};
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    return FileError::Ok;
}

namespace {

// ReadLayoutEntryFromFile with the reader of the body.
int16_t ReadEntryFrom(Reader& r, ReadEntry* out) {
    // Reset member by member from a constant: a whole new entry built on the stack and copied in waits
    // on its own stores, which costs more than the rest of reading a small entry.
    static constexpr SchematicEntry kNoEntry{};
    out->Slot = 0;
    out->Entry = kNoEntry;
    out->SheetName.clear();
    out->EndOfBody = false;
    if (r.BudgetLeft() < 3) {
        out->EndOfBody = true;
        return FileError::Ok;
    }
    r.RefillWords();
    int16_t kind = 0;
    int16_t reserved = 0;
    // The frame: the slot and the kind, then (but for the end of the body) the links.
    r.Run<11, 8>([&](auto& f) {
        if (!f.U24(&out->Slot).Byte(&kind).Ok() || kind == kEndOfBodyKind) return;
        f.U24(&out->Entry.Parent).U24(&out->Entry.NextMember).Byte(&reserved);
    });
    if (!r.Ok()) return FileError::NotValid;
    if (kind == kEndOfBodyKind) {
        out->EndOfBody = true;
        out->Entry.Kind = kEndOfBodyKind;
        return FileError::Ok;
    }
    if (kind != kSheetHeaderKind && (kind < SchematicItemKind::Group || kind > SchematicItemKind::Arc)) {
        // No record form to read, so nothing after it can be found: the whole file is refused.
        platform::ShowInternalError("Invalid case in ReadLayoutEntryFromFile()");
        return FileError::NotValid;
    }
    out->Entry.Kind = kind;
    if (kind == kSheetHeaderKind) {
        r.Str(&out->SheetName);
        return r.Ok() ? FileError::Ok : FileError::NotValid;
    }
    int32_t index = 0;
    if (ReadKindRecord(r, kind, &index) != FileError::Ok) return FileError::NotValid;
    if (index == 0) {
        out->Entry.Kind = SchematicItemKind::Free;
        return FileError::Ok;
    }
    out->Entry.RecordIndex = index;
    if (kind != SchematicItemKind::PageEdge && kind != SchematicItemKind::Wire) {
        out->Entry.Bounds = GetItemScreenRect(kind, index);
    }
    return FileError::Ok;
}

}  // namespace

int16_t ReadLayoutEntryFromFile(BinaryFile& file, ReadEntry* out) {
    Reader r(file);
    return ReadEntryFrom(r, out);
}

namespace {

// Every link an entry and its record hold, through the numbers.
void RenumberLinks(SchematicEntry& entry, const DenseEntryNumbers& number) {
    number.Renumber(entry.Parent, entry.NextMember);
    if (entry.Kind == SchematicItemKind::Group) number.Renumber(GroupRecordAt(entry.RecordIndex).FirstMember);
    if (entry.Kind == SchematicItemKind::Wire) {
        WireRecord& w = TraceRecordAt(entry.RecordIndex);
        number.Renumber(w.EndA, w.EndB);
    }
    if (entry.Kind == SchematicItemKind::PageEdge) {
        BoardEdgeRecord& b = BoardEdgeRecordAt(entry.RecordIndex);
        number.Renumber(b.Previous, b.Next);
    }
}

// The entries of the live sheet from the first whose slot runs past the rows the file may claim (a
// sheet saved before the writer numbered densely): held here with their slots instead of in the table.
struct EntriesPastTheBound {
    std::vector<std::pair<int32_t, SchematicEntry>> Held;
    bool Reached = false;

    // On a refusal: the records of the entries held belong to no row.
    ~EntriesPastTheBound() {
        for (const auto& [slot, entry] : Held) DeleteItem(entry.Kind, entry.RecordIndex);
    }

    // The live sheet's rows and the entries held, numbered densely into the live sheet. False for a
    // slot given twice, which no save makes.
    bool NumberDensely(std::vector<DroppedFileRow>* dropped) {
        Reached = false;
        std::vector<std::pair<int32_t, SchematicEntry>> entries;
        {
            const SchematicTableState table = TakeLayoutTable();
            for (int32_t slot = 1; slot <= table.HighestUsed; ++slot) {
                const SchematicEntry& e = table.Rows[static_cast<size_t>(slot)];
                if (e.Kind != SchematicItemKind::Free) entries.emplace_back(slot, e);
            }
        }
        entries.insert(entries.end(), Held.begin(), Held.end());
        Held = {};
        bool repeated = false;
        NumberEntriesDensely(
            entries, dropped, [](int32_t) {},
            [&](int32_t row, SchematicEntry& entry, const DenseEntryNumbers& number) {
                if (IsEntryInUse(row)) {
                    repeated = true;
                    DeleteItem(entry.Kind, entry.RecordIndex);
                    return;
                }
                RenumberLinks(entry, number);
                SetLayoutEntryAt(entry, row);
            });
        return !repeated;
    }
};

}  // namespace

// Reads every sheet back to the rows the writer wrote, and refuses a body whose links or slots no save
// can have made (the promise at the head of schematic_file.h). A sheet an earlier version saved with
// slots past what the file may claim is read with its rows numbered densely, as the writer numbers
// them now.
int16_t ReadSheetsFromFile(BinaryFile& file) {
    // The rows the file's sheets claim (each sheet's highest slot, summed) may pass the item entries
    // actually read by no more than kSpareSheetRows; the writer numbers rows anew where sheets hold more
    // free rows than that.
    int64_t rowsOfEarlierSheets = 0;
    int64_t itemEntriesRead = 0;
    std::string first;
    std::vector<DroppedFileRow> dropped;  // of the live sheet
    EntriesPastTheBound pastTheBound;     // of the live sheet
    const auto finishLiveSheet = [&]() {
        if (SheetCount() == 0) return true;
        if (pastTheBound.Reached && !pastTheBound.NumberDensely(&dropped)) return false;
        const bool sound = MendAndCheckLiveSheet(dropped);
        dropped.clear();
        rowsOfEarlierSheets += LayoutHighestUsed();
        return sound;
    };
    // One reader for the whole body: nothing else reads the file until it is done.
    Reader r(file);
    ReadEntry e;
    for (;;) {
        if (ReadEntryFrom(r, &e) != FileError::Ok) return FileError::NotValid;
        if (e.EndOfBody) {
            // A body must end with its mark: one that stops at an entry boundary was cut short.
            if (e.Entry.Kind != kEndOfBodyKind) return FileError::NotValid;
            break;
        }
        if (e.Entry.Kind == kSheetHeaderKind) {
            if (!finishLiveSheet()) return FileError::NotValid;
            std::string name = e.SheetName;
            if (name.empty() || IsSheetNameUsed(name)) name = GetNextFreeSheetName();
            if (!AddNewSheet(name)) return FileError::NotValid;
            if (first.empty()) first = name;
            continue;
        }
        ++itemEntriesRead;
        const int64_t rows = rowsOfEarlierSheets + std::max(LayoutHighestUsed(), e.Slot);
        pastTheBound.Reached = pastTheBound.Reached || rows > itemEntriesRead + kSpareSheetRows;
        if (SheetCount() == 0 || e.Slot < 1 || (!pastTheBound.Reached && IsEntryInUse(e.Slot))) {
            // The record read for the entry belongs to no row: it goes with the refusal.
            if (e.Entry.Kind != SchematicItemKind::Free) DeleteItem(e.Entry.Kind, e.Entry.RecordIndex);
            return FileError::NotValid;
        }
        if (e.Entry.Kind == SchematicItemKind::Free) {
            // A dropped wire still claims its slot against repeats; its group's chain is linked past it.
            dropped.push_back({e.Slot, e.Entry.Parent, e.Entry.NextMember});
            continue;
        }
        if (pastTheBound.Reached) {
            pastTheBound.Held.emplace_back(e.Slot, e.Entry);
            continue;
        }
        SetLayoutEntryAt(e.Entry, e.Slot);
    }
    if (!finishLiveSheet()) return FileError::NotValid;
    if (!first.empty()) SwitchToSheet(first);
    return FileError::Ok;
}

void NewSchematic() {
    DeleteAllSheets();
    AddNewSheetWithPage(GetNextFreeSheetName(), DefaultPageSize());
    SchematicDocument().FilePath.clear();
    CallSetMainWindowCaption("");
    ClearUndoList();
    SchematicDocument().Modified = 0;
}

bool LastSchematicReadUndidGroups() {
    return g_groupsUndone;
}

int16_t ReadSchematicFile(const std::string& path) {
    g_groupsUndone = false;
    if (DoesFileExist(path) == 0) return FileError::NotFound;
    BinaryFile file;
    if (OpenBinaryFileForReading(path, &file) != FileError::Ok) return FileError::CannotOpen;
    FileIO().BytesLeft = GetBinaryFileLength(file);
    CallSetBusyCursor(-1);
    DeleteAllSheets();
    int16_t code = ReadSchematicFileHeader(file);
    if (code == FileError::Ok && ReadSheetsFromFile(file) != FileError::Ok) code = FileError::NotValid;
    CloseBinaryFile(&file);
    if (code == FileError::Ok && SheetCount() == 0) code = FileError::NotValid;
    if (code != FileError::Ok) {
        g_groupsUndone = false;
        NewSchematic();
    } else {
        AfterFileChange(path);
    }
    CallSetBusyCursor(0);
    return code;
}

int16_t WriteComponentFileHeader(BinaryFile& file) {
    int16_t code = WriteInt32ToFile(file, kComponentFileMagic, kPlain);
    for (int32_t v : {int32_t{kVersionMajor}, int32_t{kVersionMinor}, int32_t{kVersionRevision}, int32_t{kSchematicFileFormat}}) {
        if (code == FileError::Ok) code = WriteInt16ToFile(file, v, kPlain);
    }
    for (int i = 0; i < 7 && code == FileError::Ok; ++i) code = WriteInt16ToFile(file, 0, kPlain);
    const int32_t seed = DrawFileSeed();
    FileIO().ScrambleState = static_cast<uint16_t>(seed);
    if (code == FileError::Ok) code = WriteInt16ToFile(file, seed, kPlain);
    return code;
}

int16_t ReadComponentFileHeader(BinaryFile& file) {
    int16_t v = 0;
    int16_t code = ReadMagicVersionAndFormat(file, kComponentFileMagic);
    if (code != FileError::Ok) return code;
    for (int i = 0; i < 7 && code == FileError::Ok; ++i) code = ReadInt16FromFile(file, &v, kPlain);
    int16_t seed = 0;
    if (code == FileError::Ok) code = ReadInt16FromFile(file, &seed, kPlain);
    if (code == FileError::Ok) FileIO().ScrambleState = static_cast<uint16_t>(seed);
    return code;
}

std::string GetFileErrorMessage(int16_t code, const std::string& path) {
    const std::string quoted = "\"" + path + "\"";
    switch (code) {
        case FileError::CannotOpen: return "The file " + quoted + " can not be opened.";
        case FileError::NotValid: return "The file " + quoted + " is not a valid Wiremill file.";
        case FileError::NotFound: return "The file " + quoted + " can not be found.";
        case FileError::WriteFailed:
        case FileError::RenameFailed:
        case FileError::ReadOnlyFile:
        case FileError::ForeignLink:
        case FileError::ForeignFile: return GetFileReplaceMessage(code, path);
        case FileError::WrongLength:
            return "The file length of " + quoted + " is not correct.  File may have been truncated.";
        case FileError::NewerVersion:
            return "The file " + quoted + " was created with a newer version of Wiremill and can not be read by this program.";
        case FileError::SchematicNotValid:
            return "The file " + quoted + " was created with an alpha version of Wiremill and can not be read by this program.";
        case FileError::ExpandedNotSaved: return "Could not save the expanded component file. ";
        default: return "Undefined file error.";
    }
}

}  // namespace wiremill
