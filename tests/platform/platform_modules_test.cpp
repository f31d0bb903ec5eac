// The small platform modules: the settings store, locale numbers, the message box sink and the
// formats a picture goes on the clipboard in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <vector>

#include "platform/app_identity.h"
#include "platform/clipboard_picture.h"
#include "platform/gdi.h"
#include "platform/locale_numbers.h"
#include "platform/maker_contact.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_folder.h"

namespace {

// Points the settings store at a "config" folder inside a fresh temporary folder. The destructor
// resets it to an empty path before the TempFolder member is destroyed, since members are
// destroyed after the destructor body runs.
struct SettingsFolder {
    TempFolder folder;
    SettingsFolder() { platform::SetSettingsFolder(folder.Path() + "/config"); }
    ~SettingsFolder() { platform::SetSettingsFolder(""); }
};

TEST(SettingsStore, ValuesRoundTripAsText) {
    SettingsFolder settings;
    // Leading and trailing spaces, punctuation such as '=', ';', '"', '#', brackets and backslash,
    // an empty value and non-ASCII letters must all come back unchanged.
    const std::pair<const char*, const char*> values[] = {
        {"Plain", "Value"}, {"WithSpaces", "  two  spaces  "}, {"Punctuation", "a=b; c, \"d\" #e [f] \\g"},
        {"Empty", ""},      {"Accented", "Müller & Söhne"},
    };
    // All values are saved before any is read, so each save must leave the earlier keys intact.
    for (const auto& [key, value] : values) platform::SaveSetting("Tracemill", "Startup", key, value);
    for (const auto& [key, value] : values) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(platform::HasSetting("Tracemill", "Startup", key));
        EXPECT_EQ(platform::GetSetting("Tracemill", "Startup", key, "fallback"), value);
    }
    EXPECT_FALSE(platform::HasSetting("Tracemill", "Startup", "Missing"));
    EXPECT_EQ(platform::GetSetting("Tracemill", "Startup", "Missing", "fallback"), "fallback");
    // Each program has its own store, so a key saved for Tracemill is missing for Wiremill.
    EXPECT_EQ(platform::GetSetting("Wiremill", "Startup", "Plain", "other store"), "other store");
    // Saving an existing key replaces its value.
    platform::SaveSetting("Tracemill", "Startup", "Plain", "Changed");
    EXPECT_EQ(platform::GetSetting("Tracemill", "Startup", "Plain", ""), "Changed");
}

// The publisher's contact is the layout program's setting whichever program asks; a blank value is
// no contact and gives the default, as a missing one does.
TEST(MakerContact, ReadsTheLayoutProgramsStoreTrimmedWithDefaultsForBlanks) {
    SettingsFolder settings;
    const platform::MakerContact defaults;
    const struct {
        const char* name;
        const char* program;
        const char* site;  // nullptr: not stored
        std::string expectedSite;
    } cases[] = {
        {"missing", "Tracemill", nullptr, defaults.WebSiteHost},
        {"stored, asked by Tracemill", "Tracemill", " boards.example.org\t", "boards.example.org"},
        {"stored, asked by Wiremill", "Wiremill", "boards.example.org", "boards.example.org"},
        {"blank", "Wiremill", "   ", defaults.WebSiteHost},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Saved in every case to show that Wiremill's own value is never the one returned, even
        // when Wiremill asks.
        platform::SaveSetting("Wiremill", "Startup", "MakerWebSiteHost", "wiremill.example.org");
        // Stored values persist between cases, so "missing" must run first. The "blank" case then
        // overwrites the stored value with spaces.
        if (c.site != nullptr) platform::SaveSetting("Tracemill", "Startup", "MakerWebSiteHost", c.site);
        // The program name is global state; it is set back to Tracemill at the end.
        platform::SetProgramName(c.program);
        // Whitespace is trimmed: " boards.example.org\t" gives "boards.example.org".
        EXPECT_EQ(platform::GetMakerContact().WebSiteHost, c.expectedSite);
        EXPECT_EQ(platform::GetMakerContact().SupportEmail, defaults.SupportEmail);
    }
    // The program name is still Wiremill from the last case, so this also shows the email coming
    // from Tracemill's store.
    platform::SaveSetting("Tracemill", "Startup", "MakerSupportEmail", "help@example.org");
    EXPECT_EQ(platform::GetMakerContact().SupportEmail, "help@example.org");
    platform::SetProgramName("Tracemill");
}

TEST(SettingsStore, FileIsReadableByItsOwnerOnly) {
    SettingsFolder settings;
    const std::string path = platform::SettingsFilePath("Tracemill");
    // One file per program, named "<program>.ini" inside the "config" folder; the first save
    // creates it.
    EXPECT_EQ(path, settings.folder.Path() + "/config/Tracemill.ini");
    platform::SaveSetting("Tracemill", "Startup", "CustomerName", "Jane");
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // Masking with 0777 drops the file type and special bits, leaving only read and write for the
    // owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

struct LocaleCase {
    const char* locale;
    double value;
    int decimals;
    const char* text;
    double parsed;  // the value of the text read back
};

TEST(LocaleNumbers, FormatAndParseInTheLocale) {
    // No digit grouping appears in either locale. Rounding is to the given decimals: -0.75 at 1
    // decimal gives "-0.8", and 0.5 at 4 decimals is padded to "0,5000".
    const LocaleCase cases[] = {
        {"en_US", 1234.5, 2, "1234.50", 1234.5},
        {"de_DE", 1234.5, 2, "1234,50", 1234.5},
        {"en_US", -0.75, 1, "-0.8", -0.8},
        {"de_DE", 0.125, 3, "0,125", 0.125},
        {"en_US", 7, 0, "7", 7},
        {"de_DE", 0.5, 4, "0,5000", 0.5},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.text);
        // The number locale is global; the empty name at the end resets it for later tests.
        platform::SetNumberLocale(c.locale);
        EXPECT_EQ(platform::FormatDecimal(c.value, c.decimals), c.text);
        double parsed = 0;
        EXPECT_TRUE(platform::ParseDecimal(c.text, &parsed));
        // EXPECT_DOUBLE_EQ allows a few units in the last place, since a value like -0.8 has no
        // exact binary form.
        EXPECT_DOUBLE_EQ(parsed, c.parsed);
    }
    platform::SetNumberLocale("de_DE");
    EXPECT_EQ(platform::DecimalSeparator(), ",");
    platform::SetNumberLocale("en_US");
    EXPECT_EQ(platform::DecimalSeparator(), ".");
    platform::SetNumberLocale("");
}

TEST(LocaleNumbers, RejectsTextThatIsNoNumber) {
    platform::SetNumberLocale("en_US");
    // The whole text must be one number: empty text, letters, a second separator, trailing letters
    // and a doubled sign all fail.
    for (const char* text : {"", "abc", "1.2.3", "12x", "--1"}) {
        SCOPED_TRACE(text);
        double value = 42;
        EXPECT_FALSE(platform::ParseDecimal(text, &value));
        EXPECT_EQ(value, 42);  // untouched on failure
    }
    platform::SetNumberLocale("");
}

TEST(MessageBoxSink, EveryBoxGoesToTheSinkWithItsAnswer) {
    MessageBoxRecorder recorder;
    // Queued answers are used in order, one per box.
    recorder.QueueAnswer(platform::Answer::No);
    EXPECT_EQ(platform::MessageBox("Save changes?", "Tracemill", platform::Buttons::YesNoCancel,
                                   platform::Icon::Question),
              platform::Answer::No);
    EXPECT_EQ(platform::MessageBox("Retry?", "T", platform::Buttons::RetryCancel, platform::Icon::Warning),
              platform::Answer::Retry);  // an empty queue answers with the first button
    // Internal errors go through the same sink, titled with the program name and offering only OK.
    platform::ShowInternalError("Invalid case in DeleteItem()3");
    // Asserted first so that indexing Calls()[2] below is in range.
    ASSERT_EQ(recorder.Calls().size(), 3u);
    EXPECT_EQ(recorder.Calls()[0].text, "Save changes?");
    EXPECT_EQ(recorder.Calls()[0].buttons, platform::Buttons::YesNoCancel);
    EXPECT_EQ(recorder.Calls()[0].icon, platform::Icon::Question);
    EXPECT_EQ(recorder.Calls()[2].text, "Invalid case in DeleteItem()3");
    EXPECT_EQ(recorder.Calls()[2].title, platform::ProgramName());
    EXPECT_EQ(recorder.Calls()[2].buttons, platform::Buttons::Ok);
}

}  // namespace

TEST(ClipboardPicture, OnlyFormatsThatHoldSomethingAreOffered) {
    const struct {
        const char* name;
        std::vector<gdi::Rect> rects;
        bool bitmap;
        bool svg;
        bool image;
    } cases[] = {
        {"a picture with a black area", {gdi::Rect{2, 2, 8, 6}}, false, true, false},
        {"a picture with nothing drawn", {}, false, false, false},
        {"nothing drawn, and the bitmap", {}, true, false, true},
        {"a black area and the bitmap", {gdi::Rect{0, 0, 10, 10}}, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Text is put on first so the test can show that EmptyClipboard removes it.
        QGuiApplication::clipboard()->setText("earlier");
        platform::EmptyClipboard();
        EXPECT_TRUE(platform::PutPictureOnClipboard(10, 10, 2.54, 2.54, c.rects));
        if (c.bitmap) {
            // The bitmap is deleted right after it is handed over, yet an image is still expected
            // on the clipboard.
            const gdi::HBITMAP bitmap = gdi::CreateCompatibleBitmap(gdi::HDC{}, 10, 10);
            EXPECT_TRUE(platform::PutBitmapOnClipboard(bitmap));
            gdi::DeleteObject(bitmap);
        }
        // An emptied clipboard may hold no data at all.
        const QMimeData none;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // With no data, an empty QMimeData makes every format check below read false.
        if (data == nullptr) data = &none;
        EXPECT_FALSE(data->hasText());
        EXPECT_EQ(data->hasFormat("image/svg+xml"), c.svg);
        if (c.svg) {
            // The SVG holds a rect element for the drawn area.
            EXPECT_TRUE(data->data("image/svg+xml").contains("<rect"));
        }
        EXPECT_EQ(data->hasImage(), c.image);
    }
}

