// "Font..." and "Colours" of the context menu, through a right click on the
// real widgets, answered by the test hook or in Qt's real dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontDialog>
#include <QFontInfo>
#include <QListWidget>
#include <QTimer>

#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "test_resources.h"
#include "window_internal.h"

using namespace testres;

namespace {

// Loads the shared test dialog and picks items from the context menus of its window and controls,
// as a user would. A TestHook in scope answers the font and colour dialogs in their place and
// records what they were asked; without one the real Qt dialog opens. Tests then compare the
// control's font and colours, the widget's palette and the logged messages. The log is cleared
// after loading, so it holds only what the test caused.
class PresParamMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        Register();
        dialog.Set(0, kDialog, "Dialog", DialogProc);
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        kit::test::WidgetOf(dialog)->show();
        list.Set(dialog, 104);
        entry.Set(dialog, 102);
        ClearLog();
    }
    void TearDown() override {
        // A test that stops at a failed ASSERT may leave a menu open. The menu is a child of the
        // widget it was opened on, so it is closed before the dialog goes.
        kit::test::CloseMenus();
        dialog.Unload();
        kit::test::ProcessEvents();
    }
    bool Choose(int id, const char* item) {
        const bool chosen = kit::test::ChooseContextMenuItem(dialog, id, item);
        // The menu item only starts a zero timer that opens the dialog later. Without this the
        // font or colour would not have changed yet when Choose returns.
        kit::test::ProcessEvents();
        return chosen;
    }
    std::vector<Message> PresParamChanges() { return Heard(WM_PRESPARAMCHANGED); }

    _WINDOW dialog;
    _WINDOW list;
    _WINDOW entry;
};

TEST_F(PresParamMenuTest, AListTakesTheFontAndColoursPickedInItsContextMenu) {
    kit::TestHook hook;
    hook.AnswerNextFontDialog("14.DejaVu Sans Mono");
    ASSERT_TRUE(Choose(104, "Font...")) << kit::test::DriverError().Std();
    ASSERT_EQ(hook.FontDialogs().size(), 1u);
    EXPECT_EQ(hook.FontDialogs()[0], String("5.System VIO"));  // it starts from the list's own font
    EXPECT_EQ(GuiGetFont(list), String("14.DejaVu Sans Mono"));
    QWidget* widget = kit::test::WidgetOf(list);
    EXPECT_EQ(QFontInfo(widget->font()).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(widget->font().pointSize(), 14);

    hook.AnswerNextColourDialog(0x102030);
    ASSERT_TRUE(Choose(104, "Colours/Background...")) << kit::test::DriverError().Std();
    EXPECT_EQ(list.GetColour(3), 0x102030);
    // A list is a scrolled view and shows its background through Base, not Window.
    EXPECT_EQ(widget->palette().color(QPalette::Base), QColor(0x10, 0x20, 0x30));
    hook.AnswerNextColourDialog(0xFFD700);
    ASSERT_TRUE(Choose(104, "Colours/Foreground...")) << kit::test::DriverError().Std();
    EXPECT_EQ(list.GetColour(1), 0xFFD700);
    EXPECT_EQ(hook.ColourDialogs(), (std::vector<String>{"Background Colour", "Foreground Colour"}));

    // Cancel keeps what there is.
    ASSERT_TRUE(Choose(104, "Font..."));
    // No answer is waiting in the hook, which counts as Cancel.
    ASSERT_TRUE(Choose(104, "Colours/Background..."));
    EXPECT_EQ(GuiGetFont(list), String("14.DejaVu Sans Mono"));
    EXPECT_EQ(list.GetColour(3), 0x102030);
    // The second entry shows that the dialog was asked for again, so the font stayed because of
    // the Cancel and not because the item did nothing.
    EXPECT_EQ(hook.FontDialogs().size(), 2u);
}

TEST_F(PresParamMenuTest, ARightClickInAListKeepsItsSelection) {
    auto* widget = qobject_cast<QListWidget*>(kit::test::WidgetOf(list));
    ASSERT_NE(widget, nullptr);
    for (const char* line : {"jürgen", "€ 12,50", "third", "fourth"}) list.InsertItem(line);
    ASSERT_TRUE(kit::test::SelectListItem(dialog, 104, 0));
    ASSERT_TRUE(kit::test::SelectListItem(dialog, 104, 1, kit::test::kCtrl));
    kit::TestHook hook;
    ASSERT_TRUE(Choose(104, "Colours/Foreground..."));  // the click lands on another line
    EXPECT_EQ(list.NextSelection(-1), 0);
    EXPECT_EQ(list.NextSelection(0), 1);
    EXPECT_EQ(list.NextSelection(1), -1);
}

TEST_F(PresParamMenuTest, TheWindowsOwnBackgroundIsToldWithPresParamChanged) {
    kit::TestHook hook;
    hook.AnswerNextColourDialog(0x336699);
    // Id 0 stands for the dialog window itself.
    ASSERT_TRUE(Choose(0, "Colours/Background...")) << kit::test::DriverError().Std();
    EXPECT_EQ(dialog.GetColour(3), 0x336699);
    ASSERT_EQ(PresParamChanges().size(), 1u);
    EXPECT_EQ(PresParamChanges()[0].mp1, static_cast<MPARAM>(3));
    EXPECT_EQ(PresParamChanges()[0].window, dialog.Handle());

    hook.AnswerNextFontDialog("12.Helv");
    ASSERT_TRUE(Choose(0, "Font..."));
    EXPECT_EQ(GuiGetFont(dialog), String("12.Helv"));
    // The log was not cleared in between: one message from the colour and one from the font.
    EXPECT_EQ(PresParamChanges().size(), 2u);
    EXPECT_EQ(hook.FontDialogs(), (std::vector<String>{"10.Helv"}));
}

TEST_F(PresParamMenuTest, EntryFieldsKeepTheirOwnMenu) {
    kit::TestHook hook;
    // This answer must stay unused; if the item were offered, the font would change and the checks
    // below would fail.
    hook.AnswerNextFontDialog("20.Helv");
    EXPECT_FALSE(Choose(102, "Font..."));
    EXPECT_NE(kit::test::DriverError().Find("no item \"Font...\""), -1) << kit::test::DriverError().Std();
    EXPECT_TRUE(hook.FontDialogs().empty());
    EXPECT_TRUE(GuiGetFont(entry).IsNull());
}

// Qt's own font dialog: it starts on the list's face, upright, and offers
// fixed-pitch faces only, so that a report keeps its columns.
TEST_F(PresParamMenuTest, TheRealFontDialogOffersFixedFacesForAFixedText) {
    QString family, style;
    bool monospacedOnly = false;
    // Both flags start at the failing value, so a dialog that was never seen cannot pass.
    bool italic = true;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QFontDialog*>(QApplication::activeModalWidget());
        // The dialog may not be up yet; the timer keeps running and looks again 10 ms later.
        if (shown == nullptr) return;
        watch.stop();
        family = shown->currentFont().family();
        style = shown->currentFont().styleName();
        italic = shown->currentFont().italic() || shown->currentFont().style() != QFont::StyleNormal;
        monospacedOnly = shown->testOption(QFontDialog::MonospacedFonts);
        // Closes the dialog as Cancel, so the list's font has to be the old one at the end. What
        // the test needs was copied before this.
        shown->reject();
    });
    // Started before the menu is used, because the dialog is modal and only something already
    // running in the event loop can reach it.
    watch.start(10);
    ASSERT_TRUE(Choose(104, "Font...")) << kit::test::DriverError().Std();
    ASSERT_TRUE(kit::test::ProcessEventsUntil([&] { return !watch.isActive(); }, 100000));
    EXPECT_EQ(family, QFontInfo(kit::test::WidgetOf(list)->font()).family());
    EXPECT_FALSE(italic) << style.toStdString();
    EXPECT_TRUE(monospacedOnly);
    EXPECT_EQ(GuiGetFont(list), String("5.System VIO"));
}

}  // namespace
