// Font handles: the Qt face of a logical font, with the system's substitute for a missing face.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>

#include "platform/qt/gdi_fonts_qt.h"

namespace {

TEST(GdiFonts, QtFaceKeepsPixelHeightWeightAndFlags) {
    gdi::LogFont logical;
    logical.Height = -11;
    logical.Weight = 700;
    logical.Underline = true;
    logical.FaceName = "Arial";
    gdi::HFONT font = gdi::CreateFontIndirect(logical);
    const QFont q = gdi::ToQFont(font);
    EXPECT_EQ(q.pixelSize(), 11);
    EXPECT_EQ(q.weight(), QFont::Bold);
    EXPECT_TRUE(q.underline());
    EXPECT_FALSE(q.italic());
    if (QGuiApplication::instance() != nullptr) {
        EXPECT_FALSE(QFontInfo(q).family().isEmpty());  // Arial or the face standing in for it
    }
    EXPECT_TRUE(gdi::DeleteObject(font));
    EXPECT_FALSE(gdi::DeleteObject(font));
    EXPECT_EQ(gdi::ToQFont(font), QFont());
}

}  // namespace
