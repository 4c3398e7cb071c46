// Kit font names: the faces they stand for and the names of fonts picked in
// the font dialog.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>

#include "test_resources.h"
#include "window_internal.h"

namespace {

// Helvetica's advance widths of a to z in 1/1000 em, regular and bold.
constexpr int kHelveticaLetters = 12726;
constexpr int kHelveticaBoldLetters = 14003;

TEST(KitFontsTest, HelvHasHelveticasWidths) {
    testres::Register();
    struct Case {
        const char* name;
        int points;
        int thousandths;
    } cases[] = {
        {"8.Helv", 8, kHelveticaLetters},
        {"10.Helv", 10, kHelveticaLetters},
        {"24.Helv Bold", 24, kHelveticaBoldLetters},
        {"12.Helvetica", 12, kHelveticaLetters},
    };
    for (const Case& c : cases) {
        const QFont font = kit::FontFromKitName(c.name);
        EXPECT_EQ(font.pointSize(), c.points) << c.name;
        const double expected = c.thousandths / 1000.0 * c.points * 96.0 / 72.0;
        const double width = QFontMetricsF(font).horizontalAdvance(QStringLiteral("abcdefghijklmnopqrstuvwxyz"));
        // Small sizes are hinted a few per cent off the outline widths.
        EXPECT_NEAR(width, expected, expected * 0.04) << c.name << " is drawn in " << QFontInfo(font).family().toStdString();
    }
}

TEST(KitFontsTest, SystemVioIsFixedPitchAndNeverSmallerThanTheDesktopsFixedFont) {
    testres::Register();
    const QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    ASSERT_GT(desktop.pointSizeF(), 5.0);
    const QFont report = kit::FontFromKitName("5.System VIO");
    EXPECT_TRUE(QFontInfo(report).fixedPitch());
    EXPECT_GE(report.pointSizeF(), desktop.pointSizeF());
    const QFontMetricsF metrics(report);
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiiii")), metrics.horizontalAdvance(QStringLiteral("MMMMM")));
    // A larger size is taken as it stands.
    const double larger = desktop.pointSizeF() + 6;
    EXPECT_EQ(kit::FontFromKitName(GuiStr(static_cast<long>(larger)) + ".System VIO").pointSizeF(), larger);
}

TEST(KitFontsTest, FontsPickedInTheDialogComeBackFromTheirNames) {
    testres::Register();
    struct Case {
        const char* family;
        int points;
        bool bold;
        bool italic;
        const char* name;
    } cases[] = {
        {"DejaVu Sans Mono", 14, false, false, "14.DejaVu Sans Mono"},
        {"Liberation Serif", 11, true, true, "11.Liberation Serif Bold Italic"},
        {"Nimbus Sans", 9, true, false, "9.Nimbus Sans Bold"},
    };
    for (const Case& c : cases) {
        if (!QFontDatabase::hasFamily(QString::fromLatin1(c.family))) GTEST_SKIP() << c.family << " is not installed";
        QFont picked(QString::fromLatin1(c.family), c.points);
        picked.setBold(c.bold);
        picked.setItalic(c.italic);
        EXPECT_EQ(kit::KitNameOfFont(picked), String(c.name));
        const QFont back = kit::FontFromKitName(c.name);
        // The family may carry its foundry: "Nimbus Sans [urw]".
        EXPECT_TRUE(QFontInfo(back).family().startsWith(QString::fromLatin1(c.family))) << c.name;
        EXPECT_EQ(back.pointSize(), c.points) << c.name;
        EXPECT_EQ(back.bold(), c.bold) << c.name;
        EXPECT_EQ(back.italic(), c.italic) << c.name;
    }
    // A profile written on another machine may name a face missing here.
    EXPECT_TRUE(QFontInfo(kit::FontFromKitName("10.Nowhere Mono")).fixedPitch());
    EXPECT_EQ(kit::FontFromKitName("10.Nowhere Sans").family(), kit::FontFromKitName("10.Helv").family());
}

}  // namespace
