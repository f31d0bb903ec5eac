// The main of every test executable: a QApplication on the offscreen platform, so that widget tests
// and the drawing backend run without a display.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Numbers are formatted in the user's locale: the tests start from a fixed one and switch locales
    // themselves where that is what they test.
    setenv("LC_ALL", "C.UTF-8", 1);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
