// The File menu commands that tie the layout to a netlist: link a schematic file, import a netlist
// text file, unlink, refresh; the re-read of the linked file after every open and at start-up; the
// link's type; and the link items' captions when the File menu opens. The link itself lives in the
// board settings (and so in the layout file); the netlist tables are the netlist readers'.
#pragma once

#include <cstdint>
#include <string>

void LinkSchematicToLayout();
void UnlinkSchematicFromLayout();
void RefreshLinkToSchematicCommand();
void RefreshLinkToSchematic();
void ImportNetlistFile();
// The link type: 0 when not linked; the stored type; else by the link path's extension (NET -> 2,
// anything else -> 1).
int16_t GetLinkedFileType();
// The unlink and refresh items: enabled when linked, worded for a schematic or a netlist file.
void EnableFileMenuLinkItems();

// A character of the path that the layout file cannot store (outside Windows-1252), as UTF-8 text;
// "" when every character can be stored.
std::string FirstUnstorableCharacter(const std::string& path);
