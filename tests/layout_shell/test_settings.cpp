// The layout program's settings: defaults on a first run, what each writer stores, the bottom-colour
// rule, the notes' "don't show again" flags and the handling of values that cannot be used.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "layout_document/editor_settings.h"
#include "layout_document/geometry.h"
#include "shell_common/folders.h"
#include "shell_common/settings.h"
#include "layout_shell/layout_settings.h"
#include "ordering/order_record.h"
#include "platform/files.h"
#include "platform/locale_numbers.h"
#include "platform/screen.h"
#include "platform/settings_store.h"
#include "tests/support/temp_folder.h"

namespace {

// Points the settings store and the documents folder into a temporary folder and sets a 32-bit
// screen before each test. TearDown undoes all of this and resets the number locale, so no test
// sees another's store.
class SettingsTest : public ::testing::Test {
   protected:
    void SetUp() override {
        platform::SetSettingsFolder(folder_.Path());
        platform::SetUserDocumentsFolderForTests(folder_.File("Documents"));
        platform::SetScreenBitsPerPixelForTests(32);
        ResetEditorSettings();
        InitOrderRecord();
    }
    void TearDown() override {
        platform::SetSettingsFolder("");
        platform::SetUserDocumentsFolderForTests("");
        platform::SetScreenBitsPerPixelForTests(0);
        platform::SetNumberLocale("");
        ResetEditorSettings();
        InitOrderRecord();
    }

    static void Store(const std::string& key, const std::string& value) {
        // Writes a raw value under the program's Startup section, as a file left by an earlier run
        // would hold it.
        platform::SaveSetting("Tracemill", "Startup", key, value);
    }
    static std::string Stored(const std::string& key) {
        // "<missing>" tells an absent key apart from one stored empty.
        return platform::GetSetting("Tracemill", "Startup", key, "<missing>");
    }
    static bool IsStored(const std::string& key) { return platform::HasSetting("Tracemill", "Startup", key); }
    // The settings file as its lines of key=value, for comparing two states of the store.
    std::map<std::string, std::string> StoreLines() const {
        std::map<std::string, std::string> lines;
        // Lines without '=' are skipped. The key is the text before the first '=', and the value
        // is everything after it, so values may themselves hold '='.
        std::ifstream in(platform::SettingsFilePath("Tracemill"));
        std::string line;
        while (std::getline(in, line)) {
            size_t eq = line.find('=');
            if (eq != std::string::npos) lines[line.substr(0, eq)] = line.substr(eq + 1);
        }
        return lines;
    }
    std::string StoreText() const {
        // The whole file as one string, to search it for values that must never be written.
        std::ifstream in(platform::SettingsFilePath("Tracemill"));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    TempFolder folder_;
};

TEST_F(SettingsTest, FirstRunGivesEveryDefault) {
    LoadSettings();
    const EditorSettings& s = Settings();
    // A default-constructed record supplies the expected empty file history.
    const EditorSettings d{};
    EXPECT_EQ(s.RgbBackground, 0u);
    EXPECT_EQ(s.RgbBottomLayer, 44800u);  // the colour rule leaves the current default alone
    EXPECT_EQ(s.RgbBottomCorner, 24576u);
    EXPECT_EQ(s.RgbHighlightedNetlist, 16715792u);
    EXPECT_EQ(s.ShowGrid, kTrue);
    EXPECT_EQ(s.SnapToGrid, kTrue);
    EXPECT_EQ(s.SeeThroughTopCopper, kFalse);
    EXPECT_DOUBLE_EQ(s.GridSpacing, 100);
    EXPECT_DOUBLE_EQ(s.SnapSpacing, 25);
    EXPECT_EQ(s.PrinterName, "");
    EXPECT_EQ(s.PrinterOrientation, 1);
    EXPECT_EQ(s.PrinterPaperSize, -100);
    EXPECT_EQ(s.PrinterPaperSource, -100);
    EXPECT_EQ(s.DisplayUnits, 0);
    EXPECT_EQ(s.RightMouseButton, 0);
    EXPECT_EQ(s.FileHistory, d.FileHistory);
    EXPECT_EQ(s.LastSavedVersionNumber, 0);
    // The default folder for custom components is the documents folder plus "/Tracemill/".
    EXPECT_EQ(s.CustomComponentsPath, folder_.File("Documents") + "/Tracemill/");

    const OrderRecord& o = Order();
    EXPECT_EQ(o.FirstName, "");
    EXPECT_EQ(o.ShippingCountry, "USA");
    EXPECT_EQ(o.BillingCountry, "USA");
    EXPECT_EQ(o.CreditCardType, 1);
    EXPECT_EQ(o.ServiceType, 1);
    EXPECT_EQ(o.SilkScreenOption, 0);
    EXPECT_EQ(o.ShippingService, 2);
    EXPECT_EQ(o.Quantity, 2);
    EXPECT_EQ(o.TaxStatus, -1);

    EXPECT_FALSE(IsStored("RgbBottomLayer"));  // loading writes nothing
}

TEST_F(SettingsTest, DefaultCustomFolderIsTracemillInTheDocumentsFolder) {
    // A documents or home folder that is not named from the root would put the folder wherever the
    // program was started from: it counts as none.
    const struct {
        const char* name;
        const char* documents;
        const char* home;  // nullptr: no HOME at all
        const char* expected;
    } rows[] = {
        {"documents folder", "/home/ann/Documents/", "/home/ann", "/home/ann/Documents/Tracemill/"},
        {"relative documents folder", "Documents", "/home/ann", "/home/ann/Tracemill/"},
        {"relative home too", "Documents", "ann", nullptr},
        {"no home", "Documents", nullptr, nullptr},
    };
    // Without a HOME named from the root, the account's home of the password database.
    const passwd* account = ::getpwuid(::getuid());
    ASSERT_NE(account, nullptr);
    // Adds a trailing slash unless the account's home is the root "/" itself, whose second
    // character ends the string.
    const std::string accountHome = std::string(account->pw_dir) + (account->pw_dir[1] != '\0' ? "/" : "");
    // HOME is saved so each row can change or remove it and put it back.
    const char* home = std::getenv("HOME");
    const std::string oldHome = home != nullptr ? home : "";
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        platform::SetUserDocumentsFolderForTests(row.documents);
        if (row.home != nullptr) {
            setenv("HOME", row.home, 1);
        } else {
            unsetenv("HOME");
        }
        const std::string folder = GetDefaultCustomFilesDirectory();
        // HOME is restored right after the call, before the check, and removed again if it was
        // unset at the start.
        if (home != nullptr) {
            setenv("HOME", oldHome.c_str(), 1);
        } else {
            unsetenv("HOME");
        }
        // A null expected entry means the account's home from the password database plus
        // "Tracemill/".
        EXPECT_EQ(folder, row.expected != nullptr ? row.expected : accountHome + "Tracemill/");
    }
}

TEST_F(SettingsTest, EverythingWrittenIsReadBackInTheNextRun) {
    platform::SetNumberLocale("de_DE");  // the file must not depend on the user's decimal comma
    EditorSettings& s = Settings();
    s.RgbBackground = 1193046;
    s.RgbBottomLayer = 65280;
    s.ShowGrid = kFalse;
    s.ShowHoles = kFalse;
    s.ShowPowerPlaneConnections = kFalse;
    s.GridSpacing = 12.346;
    s.SnapToGrid = kFalse;
    s.SnapSpacing = 3.5;
    s.SeeThroughTopCopper = kTrue;
    s.PrintInColor = kTrue;
    s.PrintPageFooter = kFalse;
    s.PrinterName = "Office Laser";
    s.PrinterOrientation = 2;
    s.PrinterPaperSize = 9;
    s.PrinterPaperSource = 7;
    s.DisplayUnits = 1;
    s.RightMouseButton = 1;
    // The empty third entry must come back in its place, so the other entries do not move up.
    s.FileHistory = {"/a/one.pcb", "/a/two.pcb", "", "/a/four.pcb", "/b/five.pcb"};
    s.CustomComponentsPath = "/srv/parts/";
    OrderRecord& o = Order();
    o.FirstName = "Ann";
    o.ShippingAddressLine2 = "Suite 5, Floor 2";
    o.ShippingCountry = "";  // an empty stored value is not the missing key's "USA"
    o.CreditCardType = 3;
    o.BillingCountry = "Canada";
    o.ServiceType = 12;
    o.SolderMaskOption = -1;
    o.ShippingService = 3;
    o.FedExAccountNumber = "FX-1";
    // The options save, the history writer and the printer writer each store only their own keys,
    // so all three run here.
    SaveSettings(0);
    SaveFileHistory();
    SavePrinterSettings();
    Store("LastSavedVersionNumber", "7000001");  // keeps the colour rule out of this test
    // The decimal point is written even under a locale that uses a comma.
    EXPECT_EQ(Stored("GridSpacing"), "12.346");
    // Flags are stored as the words True and False.
    EXPECT_EQ(Stored("ShowGrid"), "False");
    EXPECT_EQ(Stored("SeeThroughTopCopper"), "True");

    // Copies are taken before the reset, which clears the live records that s and o refer to.
    const EditorSettings written = s;
    const OrderRecord writtenOrder = o;
    // Resetting and loading stands in for the next run of the program.
    ResetEditorSettings();
    InitOrderRecord();
    LoadSettings();
    EXPECT_EQ(s.RgbBackground, written.RgbBackground);
    EXPECT_EQ(s.RgbBottomLayer, 65280u);
    EXPECT_EQ(s.ShowGrid, kFalse);
    EXPECT_EQ(s.ShowHoles, kFalse);
    EXPECT_EQ(s.ShowPowerPlaneConnections, kFalse);
    EXPECT_DOUBLE_EQ(s.GridSpacing, 12.346);
    EXPECT_EQ(s.SnapToGrid, kFalse);
    EXPECT_DOUBLE_EQ(s.SnapSpacing, 3.5);
    EXPECT_EQ(s.SeeThroughTopCopper, kTrue);
    EXPECT_EQ(s.PrintInColor, kTrue);
    EXPECT_EQ(s.PrintPageFooter, kFalse);
    EXPECT_EQ(s.PrinterName, "Office Laser");
    EXPECT_EQ(s.PrinterOrientation, 2);
    EXPECT_EQ(s.PrinterPaperSize, 9);
    EXPECT_EQ(s.PrinterPaperSource, 7);
    EXPECT_EQ(s.DisplayUnits, 1);
    EXPECT_EQ(s.RightMouseButton, 1);
    EXPECT_EQ(s.FileHistory, written.FileHistory);
    EXPECT_EQ(s.CustomComponentsPath, "/srv/parts/");
    EXPECT_EQ(s.LastSavedVersionNumber, 7000001);
    EXPECT_EQ(o.FirstName, "Ann");
    EXPECT_EQ(o.ShippingAddressLine2, writtenOrder.ShippingAddressLine2);
    EXPECT_EQ(o.ShippingCountry, "");
    EXPECT_EQ(o.CreditCardType, 3);
    EXPECT_EQ(o.BillingCountry, "Canada");
    EXPECT_EQ(o.ServiceType, 12);
    EXPECT_EQ(o.SolderMaskOption, -1);
    EXPECT_EQ(o.ShippingService, 3);
    EXPECT_EQ(o.FedExAccountNumber, "FX-1");
}

TEST_F(SettingsTest, TheCardIsNeverStoredAndIsForgottenOnLoad) {
    OrderRecord& o = Order();
    o.CreditCardNumber = "4111111111111111";
    o.CreditCardExpiration = "0929";
    o.Quantity = 50;
    o.TaxStatus = 4;
    // Every writer runs, and then the whole file is searched for the card's values and key names.
    SaveSettings(0);
    SaveSettings(-1);
    SaveFileHistory();
    SavePrinterSettings();
    SaveSnapSettings();
    SavePowerPlaneConnectionsSetting();
    const std::string text = StoreText();
    EXPECT_EQ(text.find("4111111111111111"), std::string::npos);
    EXPECT_EQ(text.find("0929"), std::string::npos);
    EXPECT_EQ(text.find("CreditCardNumber"), std::string::npos);
    EXPECT_EQ(text.find("Expiration"), std::string::npos);

    // Loading empties the card fields and puts Quantity and TaxStatus back to their first-run
    // values of 2 and -1, even though they were set before the load.
    LoadSettings();
    EXPECT_EQ(o.CreditCardNumber, "");
    EXPECT_EQ(o.CreditCardExpiration, "");
    EXPECT_EQ(o.Quantity, 2);
    EXPECT_EQ(o.TaxStatus, -1);
}

TEST_F(SettingsTest, BoardCostFlagWritesOnlyItsFourOrderKeys) {
    SaveSettings(0);
    SaveFileHistory();
    SavePrinterSettings();
    // The state after a full save is the baseline, so only what SaveSettings(-1) writes can show
    // up as changed.
    const auto before = StoreLines();

    EditorSettings& s = Settings();
    s.RgbTopLayer = 1;
    s.GridSpacing = 50;
    s.PrinterName = "Other";
    OrderRecord& o = Order();
    o.FirstName = "Bob";
    o.BillingState = "WA";
    o.ServiceType = 7;
    o.ShippingState = "CA";
    o.ShippingCountry = "Canada";
    o.ShippingService = 3;
    SaveSettings(-1);
    const auto after = StoreLines();

    std::set<std::string> changed;
    // A key counts as changed if it is new or its value differs. GridSpacing was changed in
    // memory, but its line must stay the same.
    for (const auto& [key, value] : after) {
        auto it = before.find(key);
        if (it == before.end() || it->second != value) changed.insert(key);
    }
    EXPECT_EQ(changed, (std::set<std::string>{"CIServiceType", "CIShippingState", "CIShippingCountry",
                                              "CIShippingService"}));
    EXPECT_EQ(Stored("CIServiceType"), "7");
    EXPECT_EQ(Stored("CIShippingCountry"), "Canada");
    EXPECT_EQ(Stored("CIShippingService"), "3");
}

TEST_F(SettingsTest, OptionsSaveLeavesPrinterHistoryVersionAndNotesAlone) {
    SaveSettings(0);
    // An options save alone writes no printer, file history, version or DefaultVia key.
    for (const char* key : {"PrintInColor", "PrinterName", "PrinterPaperSource", "FileHistory1",
                            "FileHistory5", "LastSavedVersionNumber", "DefaultVia"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(IsStored(key));
    }
    EXPECT_TRUE(IsStored("RgbHighlightedNetlist"));
    EXPECT_TRUE(IsStored("CustomComponentsPath"));
    EXPECT_TRUE(IsStored("CIFedExAccountNumber"));
}

TEST_F(SettingsTest, SmallWritersStoreTheirOwnKeys) {
    Settings().SnapToGrid = kFalse;
    Settings().SnapSpacing = 12.5;
    Settings().ShowPowerPlaneConnections = kFalse;
    SaveSnapSettings();
    SavePowerPlaneConnectionsSetting();
    EXPECT_EQ(Stored("SnapToGrid"), "False");
    EXPECT_EQ(Stored("SnapSpacing"), "12.5");
    EXPECT_EQ(Stored("ShowPowerPlaneConnections"), "False");
    // Neither small writer writes the grid spacing.
    EXPECT_FALSE(IsStored("GridSpacing"));
}

TEST_F(SettingsTest, SaveVersionNumberStoresTheRunningVersionButKeepsTheLoadedOne) {
    Store("LastSavedVersionNumber", "3003000");
    LoadSettings();
    SaveVersionNumber();
    // The store gets the running program's version, while the loaded 3003000 stays in memory for
    // the rest of the run.
    EXPECT_EQ(Stored("LastSavedVersionNumber"), std::to_string(GetProgramVersionNumber()));
    EXPECT_EQ(Settings().LastSavedVersionNumber, 3003000);
}

TEST_F(SettingsTest, BottomColourRuleUpdatesOnlyOldGreenOnColourScreens) {
    struct Case {
        const char* name;
        const char* version;  // nullptr: no "LastSavedVersionNumber" stored
        const char* bottom;
        int bitsPerPixel;
        gdi::Colour expectedBottom;
        gdi::Colour expectedCorner;
    };
    // The bottom colour 65280 becomes 44800, and the corner 32768 becomes 24576, only when no
    // version is stored or it is at most 3003000 and the screen has more than 8 bits. An 8-bit
    // screen, a later version, or any other bottom colour keeps both colours.
    const Case cases[] = {
        {"missing version, true colour", nullptr, "65280", 32, 44800, 24576},
        {"version 3.3.0, 16 bits", "3003000", "65280", 16, 44800, 24576},
        {"256-colour screen keeps it", nullptr, "65280", 8, 65280, 32768},
        {"written by a later version", "3003001", "65280", 32, 65280, 32768},
        {"another colour of the user", "2000000", "255", 32, 255, 32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own empty store, so a version stored by one case cannot reach the
        // next.
        TempFolder store;
        platform::SetSettingsFolder(store.Path());
        if (c.version != nullptr) Store("LastSavedVersionNumber", c.version);
        Store("RgbBottomLayer", c.bottom);
        Store("RgbBottomCorner", "32768");
        platform::SetScreenBitsPerPixelForTests(c.bitsPerPixel);
        ResetEditorSettings();
        LoadSettings();
        EXPECT_EQ(Settings().RgbBottomLayer, c.expectedBottom);
        EXPECT_EQ(Settings().RgbBottomCorner, c.expectedCorner);
        EXPECT_EQ(Stored("RgbBottomLayer"), c.bottom);  // saved only with the next options save
    }
}

TEST_F(SettingsTest, DontShowAgainIsRememberedInLaterRuns) {
    EXPECT_EQ(GetDontShowAgain("WelcomeDlg"), kFalse);
    SetDontShowAgain("WelcomeDlg");
    // The flag is written at once under the key "DontShowAgain" followed by the note's name.
    EXPECT_EQ(Stored("DontShowAgainWelcomeDlg"), "True");
    ResetEditorSettings();
    LoadSettings();
    EXPECT_EQ(GetDontShowAgain("WelcomeDlg"), kTrue);
    EXPECT_EQ(GetDontShowAgain("FilledPlaneInfo"), kFalse);
    Store("DontShowAgainFilledPlaneInfo", "False");
    // A stored "False" reads the same as no stored key.
    EXPECT_EQ(GetDontShowAgain("FilledPlaneInfo"), kFalse);
}

TEST_F(SettingsTest, SpacingsAreHeldToTheRangeTheOptionsDialogAccepts) {
    struct Case {
        const char* name;
        const char* stored;
        double grid;  // expected; default 100
        double snap;  // expected; default 25
    };
    // Values below 1 mil become 1 and values above 1000 become 1000. Text, an empty value, nan and
    // inf keep the defaults of 100 and 25. A decimal comma and surrounding blanks are still read:
    // "12,5" gives 12.5.
    const Case cases[] = {
        {"zero", "0", 1, 1},
        {"negative", "-5", 1, 1},
        {"below one mil", "0.25", 1, 1},
        {"huge", "1e9", 1000, 1000},
        {"not a number", "abc", 100, 25},
        {"empty", "", 100, 25},
        {"nan", "nan", 100, 25},
        {"infinity", "inf", 100, 25},
        {"decimal comma", "12,5", 12.5, 12.5},
        {"blanks around", " 12.5 ", 12.5, 12.5},
        {"upper limit", "1000", 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Store("GridSpacing", c.stored);
        Store("SnapSpacing", c.stored);
        ResetEditorSettings();
        LoadSettings();
        EXPECT_DOUBLE_EQ(Settings().GridSpacing, c.grid);
        EXPECT_DOUBLE_EQ(Settings().SnapSpacing, c.snap);
    }
}

TEST_F(SettingsTest, UnreadableValuesFallBackToTheirDefaults) {
    Store("RgbTopLayer", "abc");
    Store("ShowGrid", "maybe");
    Store("ShowHoles", "false");           // any case of the flag words is understood
    // 70000 does not fit int16, so the default orientation of 1 is used.
    Store("PrinterOrientation", "70000");  // out of the 16-bit range
    // DisplayUnits must be a whole number; 1.5 gives the default 0.
    Store("DisplayUnits", "1.5");
    Store("CIServiceType", "x");
    // Blanks around a whole number are accepted, so " 2 " reads as 2.
    Store("CICreditCardType", " 2 ");
    // A version that is not a number reads as 0, the value of no stored version.
    Store("LastSavedVersionNumber", "v7");
    LoadSettings();
    EXPECT_EQ(Settings().RgbTopLayer, 255u);
    EXPECT_EQ(Settings().ShowGrid, kTrue);
    EXPECT_EQ(Settings().ShowHoles, kFalse);
    EXPECT_EQ(Settings().PrinterOrientation, 1);
    EXPECT_EQ(Settings().DisplayUnits, 0);
    EXPECT_EQ(Order().ServiceType, 1);
    EXPECT_EQ(Order().CreditCardType, 2);
    EXPECT_EQ(Settings().LastSavedVersionNumber, 0);
}

TEST_F(SettingsTest, DefaultViaIsReadWhereItIsUsed) {
    // With no stored key the value is 2. The second read sees the new value without LoadSettings,
    // so the store is read on each call.
    EXPECT_EQ(GetDefaultViaSetting(), 2);
    Store("DefaultVia", "3");
    EXPECT_EQ(GetDefaultViaSetting(), 3);
    // A value that is not a number gives the default 2.
    Store("DefaultVia", "big");
    EXPECT_EQ(GetDefaultViaSetting(), 2);
}

}  // namespace
