// The settings files' text reads and writes as QSettings' IniFormat does, in both directions: files
// written by earlier versions, edited by hand, cut or damaged read the same as there, and what is written
// here reads the same there.
#include <gtest/gtest.h>

#include <QSettings>
#include <QStringList>
#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/ini_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace {

// Every key with its value as a string (QSettings' toString, "" for no value), by full name; without
// the names no one can ask for (empty parts: "Section/", "/Key", "a//b"), which QSettings lists but
// never finds.
using KeyValues = std::map<std::string, std::string>;

bool CanBeAskedFor(const std::string& name) { return !name.empty() && platform::IniKeyName("", name) == name; }

// Each text in a file of its own: QSettings keeps what it read of a path while the file's size and time
// look the same.
class IniFiles {
   public:
    std::string Write(const std::string& text) {
        const std::string path = folder_.File("file" + std::to_string(++count_) + ".ini");
        WriteFileBytes(path, text);
        return path;
    }
    std::string NewPath() { return folder_.File("file" + std::to_string(++count_) + ".ini"); }

   private:
    TempFolder folder_;
    int count_ = 0;
};

KeyValues ReadWithQSettings(const std::string& path) {
    QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    KeyValues values;
    for (const QString& key : settings.allKeys())
        if (CanBeAskedFor(key.toStdString())) values[key.toStdString()] = settings.value(key).toString().toStdString();
    return values;
}

KeyValues ReadWithIniText(const std::string& text) {
    KeyValues values;
    for (const platform::IniEntry& entry : platform::ParseIniText(text))
        if (CanBeAskedFor(entry.Name)) values[entry.Name] = platform::ReadIniValue(entry.Written).value_or("");
    return values;
}

// The lines of a text that hold a key, sorted.
std::vector<std::string> KeyLines(const std::string& text) {
    std::vector<std::string> lines;
    for (const QString& line : QString::fromStdString(text).split('\n'))
        if (line.contains('=')) lines.push_back(line.toStdString());
    std::sort(lines.begin(), lines.end());
    return lines;
}

struct Setting {
    std::string section;
    std::string key;
    std::string value;
};

// Values QSettings quotes, escapes or marks, and keys and sections it escapes.
std::vector<Setting> TrickySettings() {
    const std::string values[] = {"",
                                  "plain",
                                  " leading blank",
                                  "trailing blank ",
                                  "  both  ",
                                  " ",
                                  "\ttab first",
                                  "a,b",
                                  "a, b, c",
                                  "q\"uote",
                                  "\"quoted\"",
                                  "back\\slash",
                                  "ends in a backslash\\",
                                  "\\x41 \\101 \\n",
                                  "a=b",
                                  "semi;colon",
                                  ";first",
                                  "#hash",
                                  "[brackets]",
                                  "@at",
                                  "@@two",
                                  "@String(x)",
                                  "@Invalid()",
                                  "@ByteArray(ab)",
                                  "line\nfeed",
                                  "cr\rlf\r\n",
                                  "Müller & Söhne, Straße 1",
                                  "é€😀",
                                  "control\x01" "a\x1f" "1",
                                  std::string("nul\0" "1b", 5),
                                  "delete\x7f",
                                  "C:\\Users\\Jane\\My Layouts",
                                  "/home/jane/My Layouts/",
                                  "%20 %U00E9"};
    std::vector<Setting> settings;
    int i = 0;
    for (const std::string& value : values) settings.push_back({"Startup", "Value" + std::to_string(i++), value});
    const std::string keys[] = {"with space", "sub/key", "semi;colon", "eq=ual", "per%cent", "ümlaut", "€uro",
                                "[br]",       "#hash",   "back\\slash", "quo\"te", "a.b-c_d"};
    for (const std::string& key : keys) settings.push_back({"Startup", key, "key " + key});
    // (Not "general": QSettings writes it as it writes "General".)
    for (const char* section : {"General", "My Section", "Straße", "%General"})
        settings.push_back({section, "Key", std::string("section ") + section});
    return settings;
}

// Written by QSettings, as earlier versions wrote the files: read the same here.
TEST(IniText, ReadsWhatQSettingsWrote) {
    IniFiles files;
    const std::string path = files.NewPath();
    {
        QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
        for (const Setting& s : TrickySettings())
            settings.setValue(QString::fromStdString(s.section + "/" + s.key), QString::fromStdString(s.value));
    }
    const std::vector<platform::IniEntry> entries = platform::ParseIniText(ReadFileBytes(path));
    for (const Setting& s : TrickySettings()) {
        SCOPED_TRACE(s.section + "/" + s.key);
        const std::string name = platform::IniKeyName(s.section, s.key);
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.Name == name; });
        ASSERT_NE(entry, entries.end());
        EXPECT_EQ(platform::ReadIniValue(entry->Written), s.value) << entry->Written;
    }
}

// Written here: QSettings reads the same, so that earlier versions do; and the text is QSettings' own,
// line for line.
TEST(IniText, WritesWhatQSettingsReadsTheSame) {
    IniFiles files;
    std::vector<platform::IniEntry> entries;
    for (const Setting& s : TrickySettings())
        entries.push_back({platform::IniKeyName(s.section, s.key), platform::WriteIniValue(s.value)});
    const std::string text = platform::FormatIniText(entries);
    const std::string path = files.Write(text);
    QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
    for (const Setting& s : TrickySettings()) {
        SCOPED_TRACE(s.section + "/" + s.key);
        const QVariant value = settings.value(QString::fromStdString(s.section + "/" + s.key));
        ASSERT_TRUE(value.isValid());
        EXPECT_EQ(value.toString().toStdString(), s.value);
    }
    // Each key's line is the one QSettings writes for it.
    const std::string qtPath = files.NewPath();
    {
        QSettings qt(QString::fromStdString(qtPath), QSettings::IniFormat);
        for (const Setting& s : TrickySettings())
            qt.setValue(QString::fromStdString(s.section + "/" + s.key), QString::fromStdString(s.value));
    }
    EXPECT_EQ(KeyLines(text), KeyLines(ReadFileBytes(qtPath)));
}

// Texts edited by hand, cut or damaged: every key and value as QSettings reads them.
TEST(IniText, ReadsHandWrittenTextsAsQSettingsDoes) {
    const char* const texts[] = {
        "[Startup]\nName=Jane\n",
        "  [ Startup ]  \n  Name  =  Jane Doe  \n",
        "\xEF\xBB\xBF[Startup]\r\nName=Jane\r\nCity=Bern\r\n",
        "Top=before any section\n[Startup]\nName=Jane\n",
        "[Startup]\n; a comment\nName=Jane ; and another\n# not a comment=x\n",
        "[Startup]\nName=\"Jane ; Doe\" tail\n",
        "[Startup]\nList=a, b ,c\nOne=a,\n",
        "[Startup]\nGone=@Invalid()\nBytes=@ByteArray(ab\\xe9)\nText=@String(x)\nAt=@@x\nLone=@x\n",
        "[Startup]\nEscapes=\\x41\\101\\q\\x\\tz\\\"\n",
        "[Startup]\nJoined=one\\\n  two\nNext=3\n",
        "[Startup]\nLines=\"one\ntwo\"\nNext=3\n",
        "[Startup]\nOpen=\"never closed\n[Other]\nKey=1\n",
        "[Startup]\nName=one\n[Other]\nKey=1\n[Startup]\nName=two\nMore=3\n",
        "[general]\nA=1\n[%General]\nB=2\n[GENERAL]\nC=3\n",
        "[Start%20up]\nk%E9y%U20AC=1\nsub\\key=2\n%ZZ=3\n%U12=4\n",
        "[Startup]\nNoEquals\n=empty key\n[Broken\nK=v\n[]\nL=w\n",
        "[Startup]\nQ=\"a\" \"b\"\nT=tail\\ \nS=\"x\"  \n",
        "[Startup]\nEnd=backslash at the end\\",
        "[Startup]\nEnd=\\x4",
        "[Startup]\nSurrogates=\\xd83d\\xde00 \\xd800\n",
    };
    IniFiles files;
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadWithIniText(text), ReadWithQSettings(files.Write(text)));
    }
}

// Texts of every odd piece in any order: read the same as QSettings reads them, and written back they
// read the same again (the keys not changed keep their written form).
TEST(IniText, ReadsAndWritesBackAnyMixOfPiecesAsQSettingsReadsThem) {
    const char* const pieces[] = {"[",  "]",  "=",   ";",  "\"", "\\", "\n", "\r\n", " ",  "\t", ",",     "@",
                                  "%",  "x",  "4",   "1",  "é",  "S",  "k",  "K",    "a",  "@@", "%U00e", "General",
                                  "\n[S]\n", "\nk=", "\nK=v\n", "\\\n", "@Invalid()", "@String(", ")"};
    std::mt19937 random(20240611);
    std::uniform_int_distribution<size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 80);
    IniFiles files;
    for (int round = 0; round < 1000; ++round) {
        std::string text;
        for (int n = length(random); n > 0; --n) text += pieces[pick(random)];
        SCOPED_TRACE(text);
        const KeyValues expected = ReadWithQSettings(files.Write(text));
        ASSERT_EQ(ReadWithIniText(text), expected);
        ASSERT_EQ(ReadWithQSettings(files.Write(platform::FormatIniText(platform::ParseIniText(text)))), expected);
    }
}

// Binary garbage: the keys QSettings finds, and a key line amid it. (Its values are not compared: where
// bytes are no UTF-8, QSettings' decoder drops or takes in bytes next to them, which is not copied.)
TEST(IniText, BinaryGarbageGivesTheKeysItHolds) {
    std::mt19937 random(7);
    std::string garbage(1 << 16, '\0');
    for (char& c : garbage) c = static_cast<char>(random());
    const auto names = [](const KeyValues& values) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : values) keys.push_back(key);
        return keys;
    };
    IniFiles files;
    for (const std::string& text : {garbage, "[Startup]\nName=Jane\n" + garbage}) {
        // Compared without printing: the names are made of the garbage.
        const std::vector<std::string> found = names(ReadWithIniText(text));
        EXPECT_GT(found.size(), 10u);
        EXPECT_TRUE(found == names(ReadWithQSettings(files.Write(text))));
    }
    EXPECT_EQ(ReadWithIniText("[Startup]\nName=Jane\n" + garbage).at("Startup/Name"), "Jane");
}

}  // namespace
