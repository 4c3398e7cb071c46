// What the main window shows a person: texts that fit the fields the layouts
// give them, and the report font and colours a person picks in the context
// menu, kept in QUORVANT.INI for the next start.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QTimer>
#include <QtTest/QTest>

#include "app/app_test_fixture.h"
#include "app/main_window.h"
#include "app/report_pages.h"
#include "app/resource_ids.h"
#include "engine/window_objects.h"
#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "kit/window/test_support.h"

// Only declared here and defined in app/main_window_test.cpp, so both must be linked into one test
// program. GoogleTest finds it by the argument's type and prints the text in a failure.
void PrintTo(const String& text, std::ostream* out);

namespace {

using app_test::FieldText;

// Null when the control is not a label, because qobject_cast checks the widget's class.
QLabel* Label(const _WINDOW& parent, int id) {
    _WINDOW control;
    control.Set(parent, id);
    return qobject_cast<QLabel*>(kit::test::WidgetOf(control));
}

class MainWindowLookTest : public app_test::AppFixture {
protected:
    MainWindowLookTest() : AppFixture("qv-look-") {}

    // Events are processed before returning, so the work that follows a page turn is done when the
    // test goes on.
    void TurnTo(std::uint32_t page) {
        _WINDOW notebook;
        notebook.Set(MainWindow, ids::kReportNotebook);
        notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(page));
        kit::test::ProcessEvents();
    }
};

// Each hint is raised by highlighting its menu item, then compared both with the expected wording
// and with the room in the field. A longer text or a narrower field fails here.
TEST_F(MainWindowLookTest, EveryMenuHintFitsTheMessageFieldAtTheFirstStartWidth) {
    Start();  // no QUORVANT.INI: 600 by 480
    // The fit is only meaningful at this width; a wider window would hide a hint that is too long.
    ASSERT_EQ(MainWindow.GetProperty(KIT_PROP_WIDTH), 600);
    const struct {
        int item;
        const char* hint;
    } hints[] = {
        {ids::kMenuNew, "Create a new report format file"},
        {ids::kMenuOpen, "Open a report format file"},
        {ids::kMenuSave, "Save the report format file"},
        {ids::kMenuSaveAs, "Save the report format file"},
        {ids::kMenuDelete, "Delete the report format file"},
        {ids::kMenuProperties, "Define the log file characteristics"},
        {ids::kMenuCopy, "Copy the selected text to the clipboard"},
        {ids::kMenuSelectAll, "Select all text in the report"},
        {ids::kMenuDeselectAll, "Deselect the selected text in the report"},
        {ids::kMenuFind, "Find text in the report"},
        {ids::kMenuFindNext, "Find the next occurrence of the text"},
        {ids::kMenuSummary, "View a summary report of services"},
        {ids::kMenuDetail, "View a detail report of connections"},
        {ids::kMenuChart, "View graphic charts of usage"},
        {ids::kMenuCriteria, "Define what is included in the reports"},
        {ids::kMenuDetailFormat, "Define the format of the detail report"},
        {ids::kMenuPrint, "Print the report text"},
        {ids::kMenuReportSaveAs, "Save the report text to a file"},
        {ids::kMenuCosts, "Set up global cost information"},
        {ids::kMenuPreferences, "Set up program preferences"},
        {ids::kMenuHelpIndex, "View the online help index"},
        {ids::kMenuGeneralHelp, "View the online help contents"},
        {ids::kMenuUsingHelp, "View help on using the online help"},
        {ids::kMenuProductInfo, "View information about the product"},
    };
    QLabel* field = Label(MainWindow, ids::kMessageField);
    ASSERT_NE(field, nullptr);
    for (const auto& h : hints) {
        // Disabled items show their hint too: the highlight passes over them.
        _WINDOW item;
        item.Set(MainWindow, h.item);
        // Items such as Save start disabled because no format is open, so they are enabled for the
        // highlight.
        item.SetProperty(KIT_PROP_ENABLED, 1);
        ASSERT_TRUE(kit::test::HighlightMenuItem(MainWindow, h.item)) << kit::test::DriverError().Std();
        EXPECT_EQ(FieldText(ids::kMessageField), String(h.hint));
        EXPECT_LE(kit::test::LabelTextWidth(field), kit::test::LabelRoom(field)) << h.hint;
    }
    kit::test::CloseMenus();
}

TEST_F(MainWindowLookTest, ProductInformationShowsEveryTextWhole) {
    Start();
    std::vector<std::pair<int, int>> widths;  // text, room
    // Queued before the command is sent, because showing the dialog holds SendMsg until it is
    // dismissed. The lambda runs inside the dialog's own message loop, measures the labels and
    // clicks Ok to end it.
    QTimer::singleShot(0, [&] {
        for (int id : {ids::kInfoTitle, ids::kInfoVersion, ids::kInfoNotice1, ids::kInfoNotice2, ids::kInfoDescription})
            if (QLabel* label = Label(ProductInfoDialog, id))
                widths.emplace_back(kit::test::LabelTextWidth(label), kit::test::LabelRoom(label));
        _WINDOW ok;
        ok.Set(ProductInfoDialog, 1);
        QTest::mouseClick(kit::test::WidgetOf(ok), Qt::LeftButton);
    });
    MainWindow.SendMsg(WM_COMMAND, MPFROM2SHORT(ids::kMenuProductInfo, 0), 0);
    // Without this count, a missing label or a dialog that never opened would leave nothing to
    // compare and the loop would pass.
    ASSERT_EQ(widths.size(), 5u);
    for (std::size_t i = 0; i < widths.size(); ++i) EXPECT_LE(widths[i].first, widths[i].second) << "text " << i;
}

// Picks font and colours through the context menu of the summary list, restarts the program, and
// expects them in the summary while the detail report keeps its defaults.
TEST_F(MainWindowLookTest, AReportFontAndColoursPickedInTheContextMenuAreThereAfterARestart) {
    Start();
    TurnTo(ReportPageIds.summary);
    _WINDOW summary, detail;
    summary.Set(SummaryPage, ids::kReportList);
    detail.Set(DetailPage, ids::kReportList);
    // The default report font is drawn at least as large as the desktop's
    // fixed-pitch font.
    QWidget* list = kit::test::WidgetOf(summary);
    EXPECT_TRUE(QFontInfo(list->font()).fixedPitch());
    EXPECT_GE(list->font().pointSizeF(), QFontDatabase::systemFont(QFontDatabase::FixedFont).pointSizeF());

    // The answer is set before the menu item is chosen, since the dialog asks for it during that
    // call.
    hook_.AnswerNextFontDialog("14.DejaVu Sans Mono");
    ASSERT_TRUE(kit::test::ChooseContextMenuItem(SummaryPage, ids::kReportList, "Font..."))
        << kit::test::DriverError().Std();
    hook_.AnswerNextColourDialog(0x203040);
    ASSERT_TRUE(kit::test::ChooseContextMenuItem(SummaryPage, ids::kReportList, "Colours/Background..."));
    hook_.AnswerNextColourDialog(0xFFFF80);
    ASSERT_TRUE(kit::test::ChooseContextMenuItem(SummaryPage, ids::kReportList, "Colours/Foreground..."));
    kit::test::ProcessEvents();
    // Records what the dialog was opened with: the font in use before the choice, not the one
    // chosen.
    EXPECT_EQ(hook_.FontDialogs(), (std::vector<String>{"5.System VIO"}));
    EXPECT_EQ(list->font().pointSize(), 14);

    Stop();  // the close sequence saves the preferences
    Start();
    // Read from the freshly loaded window, so the values can only have come through the saved
    // preferences.
    EXPECT_EQ(GuiGetFont(summary), String("14.DejaVu Sans Mono"));
    EXPECT_EQ(summary.GetColour(3), 0x203040);
    EXPECT_EQ(summary.GetColour(1), 0xFFFF80);
    // The restart made new widgets, so the pointer taken before Stop must not be used any longer.
    list = kit::test::WidgetOf(summary);
    EXPECT_EQ(QFontInfo(list->font()).family(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(list->font().pointSize(), 14);
    // The other report keeps its own.
    EXPECT_EQ(GuiGetFont(detail), String("5.System VIO"));
    EXPECT_EQ(detail.GetColour(3), 0x000080);
}

}  // namespace
