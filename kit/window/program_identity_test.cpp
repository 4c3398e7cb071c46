// Each program is itself on the desktop: its name is the application name
// (the X window class and the desktop's application id), and its icon is on
// every window, a dialog's as well as the main window's.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>

#include <iterator>

#include "kit/app.h"
#include "kit/image.h"
#include "test_resources.h"

namespace {

TEST(ProgramIdentity, TheProgramNameNamesTheApplication) {
    kit::test::EnsureGui();
    const String saved = GuiAppInfo().programName;
    for (const char* name : {"quorvant-install", "jürgen", ""}) {
        SCOPED_TRACE(name);
        GuiAppInfo().programName = name;
        GuiInitWindows(&GuiAppInfo());
        const QString expected = QString::fromUtf8(name[0] != '\0' ? name : "kit");
        EXPECT_EQ(QCoreApplication::applicationName(), expected);
        EXPECT_EQ(QGuiApplication::desktopFileName(), expected);
    }
    GuiAppInfo().programName = saved;
    GuiInitWindows(&GuiAppInfo());
}

const char* const kFirstRows[] = {"rrrr", "rrrr", "rrrr", "rrrr"};
const char* const kSecondRows[] = {"gggg", "gggg", "gggg", "gggg"};
const IconResource kFirst[] = {{1, 4, 4, kFirstRows}};
const IconResource kSecond[] = {{1, 4, 4, kSecondRows}};

QRgb ApplicationIconPixel() {
    const QImage image = QGuiApplication::windowIcon().pixmap(4, 4).toImage();
    return image.isNull() ? 0 : image.pixel(0, 0);
}

TEST(ProgramIdentity, WindowsWithoutAnIconOfTheirOwnShowTheProgramsIcon) {
    testres::Register();
    GuiRegisterIcons(kFirst, 1);
    _WINDOW dialog;
    dialog.Set(0, testres::kDialog, "Dialog", testres::DialogProc);
    ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
    EXPECT_EQ(ApplicationIconPixel(), qRgb(255, 0, 0));
    dialog.Unload();
    // An icon registered later reaches the windows loaded after it.
    GuiRegisterIcons(kSecond, 1);
    ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
    EXPECT_EQ(ApplicationIconPixel(), qRgb(0, 0xC0, 0));
    dialog.Unload();
}

}  // namespace
