// Texts across the Qt boundary, through the real widgets: UTF-8 both ways,
// other bytes shown one character each and given back as they were.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <fstream>

#include "kit/files.h"
#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "test_resources.h"
#include "window_internal.h"

using namespace testres;
namespace drv = kit::test;

namespace {

// Bytes as a program holds them and the characters a person sees.
struct Shown {
    // Printed with a failed check, so that the row of the table can be told from the message.
    const char* name;
    const char* bytes;
    const char16_t* shown;
};
// The expected texts are written out by hand, so a change in how a byte is shown has to be made
// here too. A \x escape takes in every hex digit that follows it: a new row with a digit or a
// letter from a to f right after an escape needs its literal split in two.
const Shown kShown[] = {
    {"UTF-8 umlaut", "j\xc3\xbcrgen", u"jürgen"},
    {"UTF-8 euro", "\xe2\x82\xac 12", u"€ 12"},
    {"outside the BMP", "\xf0\x9d\x84\x9e", u"\U0001D11E"},
    {"Latin-1 byte", "N\xfcrnberg Online", u"Nürnberg Online"},
    {"DOS code page byte", "N\x81rnberg", u"Nürnberg"},
    {"cut UTF-8 sequence", "a\xe2\x82", u"aâé"},
    {"lone lead byte", "\xc3 x", u"Ã x"},
    {"overlong form", "\xc0\xaf", u"À¯"},
    {"encoded surrogate", "\xed\xa0\x80", u"í\u00a0Ç"},
    {"title arrows", "COM2 \x19 \x18", u"COM2 ↓ ↑"},
};

// Bytes, UTF-16 units and characters are three different counts here. "€ 12" is 6 bytes and 4
// characters. The sign outside the BMP is 4 bytes and 2 units but 1 character, which is why the
// length is taken from toUcs4() and not from the QString's size.
TEST(QtText, EveryByteShowsAndEveryCharacterCountsOnce) {
    for (const Shown& c : kShown) {
        const String bytes(c.bytes);
        const QString expected = QString::fromUtf16(c.shown);
        EXPECT_EQ(kit::ToQt(bytes), expected) << c.name;
        // What the screen shows is what report columns count.
        EXPECT_EQ(ShownLength(bytes), static_cast<int>(expected.toUcs4().size())) << c.name;
        // The characters alone don't tell the bytes: 0xFC in one row and 0x81 in another both show
        // as ü. The second argument, the bytes held before, decides which of them comes back.
        EXPECT_EQ(kit::FromQt(expected, bytes), bytes) << c.name;
    }
    // With no earlier bytes to go by, each character becomes UTF-8.
    EXPECT_EQ(kit::FromQt(QStringLiteral("€ and ü")), String("\xe2\x82\xac and \xc3\xbc"));
}

// FromQt gets the edited text and the bytes from before the edit. What the two share keeps its old
// bytes, and only what is new becomes UTF-8. The last check takes two signs whose UTF-16 forms
// share the first unit, D834, and differ in the second, DD1E against DD1F: keeping the shared unit
// on its own would tear the pair apart.
TEST(QtText, AnEditKeepsTheBytesTheUserLeftAlone) {
    const String latin1("M\xfcller.log");
    // Each case starts again from the same Latin-1 name. "Müller2.log" keeps the single byte 0xFC,
    // while the ö of "Möller.log" is new and arrives as the two bytes C3 B6.
    const struct {
        const char16_t* shown;
        const char* bytes;
    } cases[] = {
        {u"Müller.log", "M\xfcller.log"},
        {u"Müller2.log", "M\xfcller2.log"},           // typed in the middle
        {u"Müller.log€", "M\xfcller.log\xe2\x82\xac"},  // typed at the end
        {u"Möller.log", "M\xc3\xb6ller.log"},          // a character replaced
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kit::FromQt(QString::fromUtf16(c.shown), latin1), String(c.bytes)) << kit::FromQt(QString::fromUtf16(c.shown)).Std();
    // Halves of a surrogate pair stay together.
    EXPECT_EQ(kit::FromQt(QString::fromUtf16(u"\U0001D11F"), String("\xf0\x9d\x84\x9e")), String("\xf0\x9d\x84\x9f"));
}

class QtTextWidgets : public ::testing::Test {
protected:
    void SetUp() override {
        Register();
        dialog.Set(0, kDialog, "Dialog", DialogProc);
        second.Set(0, kSecondDialog, "Dialog", DialogProc);
        // A failed ASSERT in SetUp skips the test's body, so no test works on controls of a window
        // that did not load. TearDown runs even then.
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        ASSERT_NE(second.Load(GuiDesktopWindow()), 0);
        dialog.Activate();
        second.Activate();
        drv::PumpEvents();
        // The controls are bound only after both windows are loaded. The tests give the same
        // numbers to the driver, 301 with second and 109 with dialog, so a change here has to be
        // made there as well.
        entry.Set(second, 301);
        list.Set(dialog, 103);
        combo.Set(dialog, 109);
    }
    void TearDown() override {
        second.Unload();
        dialog.Unload();
    }
    _WINDOW dialog, second, entry, list, combo;
};

TEST_F(QtTextWidgets, TextsSetComeBackAsTheirBytesAndShowTheirCharacters) {
    for (const Shown& c : kShown) {
        const String bytes(c.bytes);
        const QString shown = QString::fromUtf16(c.shown);
        entry.SetProperty(KIT_PROP_TEXT, bytes);
        EXPECT_EQ(qobject_cast<QLineEdit*>(drv::WidgetOf(entry))->text(), shown) << c.name;
        EXPECT_EQ(entry.GetString(KIT_PROP_TEXT), bytes) << c.name;
        // Index -1 appends. The items of earlier rows stay in the list, so the row just added is
        // always found at the item count minus one.
        list.InsertItem(bytes, -1);
        // This reads the label from the Qt item itself, while the next check asks the control for
        // the bytes it kept beside it. Either could be wrong with the other right.
        EXPECT_EQ(qobject_cast<QListWidget*>(drv::WidgetOf(list))->item(list.GetShort(KIT_PROP_ITEM_COUNT) - 1)->text(), shown);
        EXPECT_EQ(list.GetItemText(list.GetShort(KIT_PROP_ITEM_COUNT) - 1), bytes) << c.name;
        combo.InsertItem(bytes, -1);
        EXPECT_EQ(combo.GetItemText(combo.GetShort(KIT_PROP_ITEM_COUNT) - 1), bytes) << c.name;
        second.SetProperty(KIT_PROP_TEXT, bytes);
        EXPECT_EQ(drv::WidgetOf(second)->windowTitle(), shown) << c.name;
        EXPECT_EQ(second.GetString(KIT_PROP_TEXT), bytes) << c.name;
    }
}

TEST_F(QtTextWidgets, TypedTextArrivesAsUtf8) {
    entry.SetProperty(KIT_PROP_TEXT, "");
    ASSERT_TRUE(drv::TypeText(second, 301, "\xe2\x82\xac")) << drv::DriverError().Std();
    EXPECT_EQ(entry.GetString(KIT_PROP_TEXT), String("\xe2\x82\xac"));
    // Typed after a name of the Latin-1 code page: that name keeps its byte.
    entry.SetProperty(KIT_PROP_TEXT, "M\xfcller");
    // Setting the text leaves the cursor at position 0, so without End the typed text would land
    // in front of the name.
    ASSERT_TRUE(drv::PressKey(second, 301, drv::Key::End));
    ASSERT_TRUE(drv::TypeText(second, 301, " j\xc3\xbcrgen"));
    // One field now holds ü in two forms, the byte 0xFC that was set and the pair C3 BC that was
    // typed.
    EXPECT_EQ(entry.GetString(KIT_PROP_TEXT), String("M\xfcller j\xc3\xbcrgen"));
}

TEST_F(QtTextWidgets, ADropDownPickGivesTheItemsBytes) {
    // Emptied first, so that index 1 below is surely the second item inserted here.
    combo.ClearItems();
    combo.InsertItem("T-Online", -1);
    combo.InsertItem("N\xfcrnberg Online", -1);
    // The box starts with the other item's text, so the last check passes only if the pick changed
    // it.
    combo.SetProperty(KIT_PROP_TEXT, "T-Online");
    ASSERT_TRUE(drv::SelectListItem(dialog, 109, 1)) << drv::DriverError().Std();
    EXPECT_EQ(combo.GetString(KIT_PROP_TEXT), String("N\xfcrnberg Online"));
}

// A folder "jürgen €" with a file "Bericht für €.txt", picked in the real
// file dialog as a person would.
class RealFileDialog : public QtTextWidgets {
protected:
    void SetUp() override {
        QtTextWidgets::SetUp();
        ASSERT_TRUE(temp.isValid());
        root = kit::PathFromQt(temp.path());
        folder = root + "/j\xc3\xbcrgen \xe2\x82\xac";
        file = folder + "/Bericht f\xc3\xbcr \xe2\x82\xac.txt";
        ASSERT_EQ(CreateDirectoryPath(folder), 0);
        // The stream is a temporary, closed at the end of this statement, so the file is on disk
        // before a dialog lists the folder.
        std::ofstream(file.Std()) << "x";
    }
    String Run(const String& initial, int flags, std::function<void()> steps) {
        kit::TestHook hook;
        // With a hook active, FileDialog lets the hook answer and shows nothing. This call makes
        // it put up the real dialog.
        hook.ShowNextFileDialog();
        bool ran = false;
        // FileDialog does not return while its dialog is open, so the steps are queued beforehand
        // and run from the dialog's own event loop. The last step has to close the dialog, or the
        // call below goes on waiting.
        QTimer::singleShot(0, [&] {
            steps();
            ran = true;
        });
        const String answer = FileDialog(dialog, "Find Communication Program Log File", initial, flags);
        EXPECT_TRUE(ran);
        EXPECT_EQ(hook.FileDialogs(), std::vector<String>{"Find Communication Program Log File"});
        return answer;
    }
    QTemporaryDir temp;
    String root, folder, file;
};

TEST_F(RealFileDialog, AFolderAndAFileWithUmlautAndEuroArePicked) {
    const String answer = Run(root + "/*.*", FDS_OPEN_DIALOG, [&] {
        EXPECT_EQ(drv::ShownFileDialogFolder(), root);
        // Opening a folder only moves the dialog into it; opening the file further down is what
        // ends it.
        EXPECT_TRUE(drv::OpenInFileDialog("j\xc3\xbcrgen \xe2\x82\xac")) << drv::DriverError().Std();
        EXPECT_EQ(drv::ShownFileDialogFolder(), folder);
        EXPECT_TRUE(drv::OpenInFileDialog("Bericht f\xc3\xbcr \xe2\x82\xac.txt")) << drv::DriverError().Std();
    });
    EXPECT_EQ(answer, file);
    EXPECT_TRUE(FileExists(answer));
}

TEST_F(RealFileDialog, SaveAsTakesATypedNameInTheFolder) {
    // A save dialog accepts a name that does not exist yet. Only the path is checked, as no file
    // is written.
    const String answer = Run(folder + "/*.*", FDS_SAVEAS_DIALOG, [&] {
        EXPECT_EQ(drv::ShownFileDialogFolder(), folder);
        EXPECT_TRUE(drv::TypeInFileDialog("Z\xc3\xa4hler \xe2\x82\xac.cfg")) << drv::DriverError().Std();
    });
    EXPECT_EQ(answer, folder + "/Z\xc3\xa4hler \xe2\x82\xac.cfg");
}

TEST_F(RealFileDialog, AFolderQtCannotNameStartsTheDialogInTheFolderAboveIt) {
    const String latin1 = folder + "/alt-\xfc";
    // The folder really exists, so the dialog starts above it because of its name and not because
    // it is missing.
    ASSERT_EQ(CreateDirectoryPath(latin1), 0);
    const String answer = Run(latin1 + "/*.*", FDS_OPEN_DIALOG, [&] {
        EXPECT_EQ(drv::ShownFileDialogFolder(), folder);
        EXPECT_TRUE(drv::OpenInFileDialog("Bericht f\xc3\xbcr \xe2\x82\xac.txt")) << drv::DriverError().Std();
    });
    EXPECT_EQ(answer, file);
}

}  // namespace
