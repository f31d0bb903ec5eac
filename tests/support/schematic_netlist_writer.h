// Writes schematic files as the schematic program saves them, as far as the layout program reads
// them: the plain 32-byte header, an empty body, and the netlist block with its parts, nets and pin
// entries, on the project's own file primitives and scrambling generator. Tests of the schematic link
// build their files with it until the schematic program writes its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "layout_document/file_primitives.h"

struct SchematicNetlistFixture {
    struct Part {
        std::string partId;
        std::string name;
    };
    struct Net {
        std::string name;
        int32_t firstPin = 0;
        int32_t lastPin = 0;
    };
    struct Pin {
        int32_t net = 0;
        int32_t part = 0;
        int16_t pinNumber = 0;
        std::string pinName;
        int32_t next = 0;
    };
    int32_t errors = 0;
    int32_t warnings = 0;
    std::vector<Part> parts;
    std::vector<Net> nets;
    std::vector<Pin> pins;
    int16_t format = 3;
    int16_t headerSeed = 1234;
    int16_t blockSeed = 4321;
};

// The block at the file's current position; 0 or the code of the first failed write.
int16_t WriteSchematicNetlistBlock(BinaryFile& file, const SchematicNetlistFixture& fixture);
// A whole schematic file; 0 or a file error code. The block's 1-based position is written back into
// the header as the save does.
int16_t WriteSchematicFileWithNetlist(const std::string& path, const SchematicNetlistFixture& fixture);

// One component U1 (74LS00) whose pins 1 (A) and 2 (B) are wired together: one net _U1_1.
SchematicNetlistFixture OneComponentNetlist();
