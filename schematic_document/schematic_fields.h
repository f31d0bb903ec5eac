// The scrambled fields of the schematic file and of its netlist block as they are written: the
// integers of the shared field writers and Wiremill's byte strings (a count byte and at most 255
// codes, one generator word each). A record's fields, strings included, go to the store in one run
// when it has room, else field by field; either way the same bytes and the same code.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

#include "layout_document/file_primitives.h"

namespace wiremill {

// The longest byte string a field holds.
constexpr size_t kMaxByteStringCodes = 255;

// Chained field calls over a FieldWriteRun or a CheckedWriteFields.
template <class Fields>
class SchematicWriteFields {
public:
    explicit SchematicWriteFields(Fields& fields) : fields_(fields) {}
    SchematicWriteFields& Byte(int32_t v) {
        fields_.Byte(v);
        return *this;
    }
    SchematicWriteFields& I16(int32_t v) {
        fields_.Int16(v);
        return *this;
    }
    SchematicWriteFields& U24(int32_t v) {
        fields_.Int24(v);
        return *this;
    }
    SchematicWriteFields& S24(int32_t v) { return U24(v); }
    SchematicWriteFields& Str(const std::string& s) {
        const size_t length = std::min(s.size(), kMaxByteStringCodes);
        fields_.Byte(static_cast<int32_t>(length));
        for (size_t i = 0; i < length; ++i) fields_.Byte(static_cast<uint8_t>(s[i]));
        return *this;
    }

private:
    Fields& fields_;
};

// The bytes a string's field takes.
inline uint32_t ByteStringFieldBytes(const std::string& s) {
    return 1 + static_cast<uint32_t>(std::min(s.size(), kMaxByteStringCodes));
}

// Writes fields of at most `bytes` bytes with `write`, a procedure taking a SchematicWriteFields of
// either kind: 0, or 104 when handing the gathered bytes to the system fails. No field takes more
// generator words than bytes, so `bytes` bounds the words too.
template <class Write>
int16_t WriteSchematicFields(BinaryFile& file, uint32_t bytes, Write write) {
    if (file_fields::FieldWriteRun::Ready(file, bytes, bytes)) [[likely]] {
        file_fields::FieldWriteRun run(file);
        SchematicWriteFields<file_fields::FieldWriteRun> fields(run);
        write(fields);
        run.Finish();
        return 0;
    }
    CheckedWriteFields checked(file);
    SchematicWriteFields<CheckedWriteFields> fields(checked);
    write(fields);
    return checked.Code();
}

}  // namespace wiremill
