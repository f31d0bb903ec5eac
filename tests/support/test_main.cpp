// The main of every test executable: a QApplication on the offscreen platform, so that widget tests
// and the drawing backend run without a display; a screen, a font set and a settings folder of its
// own, so that no test depends on the machine's fonts or reads or writes the user's settings; and the
// test program roles installed before each test.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "platform/settings_store.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_roles.h"

namespace {

class InstallRolesBeforeEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { InstallTestProgramRoles(); }
};

}  // namespace

int main(int argc, char** argv) {
    // The offscreen screen holds the programs' main windows at their default size, as a desktop does,
    // unless the run names a screen of its own (offscreen:configfile=..., as the small-screen runs do).
    const char* platformName = getenv("QT_QPA_PLATFORM");
    if (platformName == nullptr || std::strcmp(platformName, "offscreen") == 0)
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" TEST_SOURCE_DIR "/tests/data/screens/1280x1024.json", 1);
    // Numbers are formatted in the user's locale: the tests start from a fixed one and switch locales
    // themselves where that is what they test.
    setenv("LC_ALL", "C.UTF-8", 1);
    // Text is drawn with the tests' own font set, whatever fonts the machine has, so that pictures of
    // text compare equal on every machine (tests/fonts.conf).
    setenv("FONTCONFIG_FILE", TEST_SOURCE_DIR "/tests/fonts.conf", 1);
    // The settings store falls back to $XDG_CONFIG_HOME whenever a test hands its own folder back.
    const TempFolder configHome;
    setenv("XDG_CONFIG_HOME", configHome.Path().c_str(), 1);
    platform::SetSettingsFolder("");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new InstallRolesBeforeEachTest);
    return RUN_ALL_TESTS();
}
