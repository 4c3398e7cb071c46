// Names and texts beyond ASCII, as a user meets them: folders and files
// named with "ü" and "€" picked in the real file dialog, the currency "€"
// typed and saved, a log line of the Latin-1 code page shown.
#include <gtest/gtest.h>

#include <QListWidget>

#include <string>
#include <vector>

#include "app/format_properties_pages.h"
#include "app/preferences_pages.h"
#include "app/settings_test_fixture.h"
#include "engine/preferences.h"
#include "engine/report_format.h"
#include "engine/status_text.h"

namespace {

using namespace settings_test;
namespace drv = kit::test;

// The escapes spell UTF-8 bytes. A hex escape runs on while hex digits follow: "\xbc" ends here
// because "r" is none, but a letter from a to f right after it would be swallowed.
const std::string kFolder = "j\xc3\xbcrgen \xe2\x82\xac";  // jürgen €

std::vector<std::string> NamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
}

class NonAsciiTextTest : public SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        fs::create_directory(dir_ / kFolder);
    }
    // The next file dialog is the real one: the folder opened with a double
    // click on it, then name typed.
    void AnswerInFolder(const std::string& name) {
        hook_.ShowNextFileDialog();
        // The step runs when the dialog shows, after this method has returned, so it holds its own
        // copy of name. Tests call AnswerInFolder before the menu command that opens the dialog.
        drv::WhenFileDialogShown([name] {
            EXPECT_TRUE(drv::OpenInFileDialog(String(kFolder))) << drv::DriverError().Std();
            EXPECT_TRUE(drv::TypeInFileDialog(String(name))) << drv::DriverError().Std();
        });
    }
    static _WINDOW& Summary() {
        static _WINDOW list;
        // The object is static but bound again on every call, so it follows the SummaryPage of the
        // test now running.
        list.Set(SummaryPage, ids::kReportList);
        return list;
    }
};

TEST_F(NonAsciiTextTest, SaveAsWritesTheFormatIntoAFolderWithUmlautAndEuro) {
    Start();
    OpenDemo();
    const std::string name = "Z\xc3\xa4hler \xe2\x82\xac.CFG";  // Zähler €.CFG
    AnswerInFolder(name);
    ASSERT_TRUE(drv::ChooseMenuItem(MainWindow, ids::kMenuSaveAs)) << drv::DriverError().Std();
    ASSERT_EQ(hook_.FileDialogs(), std::vector<String>{"Save Report Format"});
    // The folder was made empty in SetUp, so equality with a list of one name also rules out a
    // second file under a wrongly converted name.
    EXPECT_EQ(NamesIn(dir_ / kFolder), std::vector<std::string>{name});
    EXPECT_EQ(CurrentFormatFile.Std(), (dir_ / kFolder / name).string());
    // The field shows the name without folder and extension: "Zähler €.CFG" gives "Zähler €".
    EXPECT_EQ(ControlText(MainWindow, STATUS_FIELD_FILE).Std(), "Z\xc3\xa4hler \xe2\x82\xac");
    EXPECT_TRUE(hook_.Boxes().empty());
}

TEST_F(NonAsciiTextTest, ReportSaveAsNamesTheFileInUtf8) {
    Start();
    OpenDemo();
    const std::string name = "Bericht f\xc3\xbcr.txt";  // Bericht für.txt
    AnswerInFolder(name);
    ASSERT_TRUE(drv::ChooseMenuItem(MainWindow, ids::kMenuReportSaveAs)) << drv::DriverError().Std();
    ASSERT_EQ(hook_.FileDialogs(), std::vector<String>{"Save Report"});
    // One file, named with the UTF-8 bytes the dialog showed: no Latin-1 byte.
    EXPECT_EQ(NamesIn(dir_ / kFolder), std::vector<std::string>{name});
    _WINDOW detail;
    detail.Set(DetailPage, ids::kReportList);
    // The file has to open with the first row of the detail report. The cut is made at that row's
    // length, so its line end and the rows after it are not compared.
    EXPECT_EQ(app_test::ReadFile(dir_ / kFolder / name).substr(0, detail.GetItemText(0).Length()),
              detail.GetItemText(0).Std());
    EXPECT_TRUE(hook_.Boxes().empty());
}

TEST_F(NonAsciiTextTest, TheEuroTypedAsCurrencyIsShownInTheReportsAndSavedInQuorvantIni) {
    Start();
    OpenDemo();
    for (const _WINDOW* page : {&SummaryPage, &DetailPage}) {  // so that the rebuilt reports are waited for
        _WINDOW list;
        list.Set(*page, ids::kReportList);
        list.ClearItems();
    }
    RunNotebook(3, [&] {
        SettingsNotebookMsg(BKM_TURNTOPAGE, PageIdOf(CountryPreferencesPage), 0);
        drv::PumpEvents();
        // Ctrl+A and Delete empty the field, so the typed sign replaces the old symbol instead of
        // joining it. A failed ASSERT in here leaves the lambda only; the checks after RunNotebook
        // still run.
        ASSERT_TRUE(drv::PressChar(CountryPreferencesPage, prefs_ids::kCurrencySymbol, 'a', drv::kCtrl));
        ASSERT_TRUE(drv::PressKey(CountryPreferencesPage, prefs_ids::kCurrencySymbol, drv::Key::Delete));
        ASSERT_TRUE(drv::TypeText(CountryPreferencesPage, prefs_ids::kCurrencySymbol, "\xe2\x82\xac"))
            << drv::DriverError().Std();
    });
    EXPECT_EQ(Preferences.CurrencySymbol.Std(), "\xe2\x82\xac");
    ASSERT_TRUE(WaitUntil(ReportsComplete));
    // The rows are read once the reports are complete, the reading threads are over and waiting
    // events have run. An earlier look could meet a half-filled list.
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    kit::test::ProcessEvents(10);
    // The summary's money shows the euro sign, not "?".
    auto* shown = qobject_cast<QListWidget*>(kit::test::WidgetOf(Summary()));
    ASSERT_NE(shown, nullptr);
    int euros = 0;
    for (int line = 0; line < shown->count(); ++line) {
        euros += shown->item(line)->text().contains(QChar(0x20AC)) ? 1 : 0;
        EXPECT_FALSE(Summary().GetItemText(line).Contains("?"));
    }
    // An empty list would pass the loop with nothing checked; at least one row with the sign rules
    // that out.
    EXPECT_GT(euros, 0);
    SavePreferences();
    EXPECT_NE(app_test::ReadFile(dir_ / "QUORVANT.INI").find("\xe2\x82\xac"), std::string::npos);
    // Another value in memory first, so that the euro found after LoadPreferences can only come
    // from the file.
    Preferences.CurrencySymbol = "$";
    LoadPreferences();
    EXPECT_EQ(Preferences.CurrencySymbol.Std(), "\xe2\x82\xac");
}

TEST_F(NonAsciiTextTest, LogLinesOfOldCodePagesShowEveryByteAsACharacter) {
    Start();
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before the notebook reads it. "ü" is byte 0xFC in the first line, 0x81 in the second and two
    // bytes in the third.
    std::ofstream("OLD.LOG", std::ios::binary) << "Latin-1: N\xfcrnberg Online\r\nDOS: N\x81rnberg\r\n"
                                               << "UTF-8: N\xc3\xbcrnberg \xe2\x82\xac\r\n";
    ResetReportFormat();
    ReportFormat.logfile = "OLD.LOG";
    std::vector<QString> shown;
    std::vector<std::string> bytes;
    RunNotebook(1, [&] {
        _WINDOW notebook;
        notebook.Set(SettingsNotebook, kSettingsNotebookControl);
        notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(PageIdOf(LogContentsPage)));
        drv::PumpEvents();
        _WINDOW list;
        list.Set(LogContentsPage, props_ids::kLogContentsList);
        // Three log lines make four items: item 0 is not a line of the log, so the loop below
        // starts at 1.
        ASSERT_TRUE(WaitUntil([&] { return list.GetProperty(KIT_PROP_ITEM_COUNT) == 4 && KitThreads() <= 1; }));
        drv::PumpEvents(10);
        auto* widget = qobject_cast<QListWidget*>(kit::test::WidgetOf(list));
        ASSERT_NE(widget, nullptr);
        for (int line = 1; line < 4; ++line) {
            shown.push_back(widget->item(line)->text());
            bytes.push_back(list.GetItemText(line).Std());
        }
    });
    EXPECT_EQ(shown, (std::vector<QString>{QString::fromUtf8("Latin-1: N\xc3\xbcrnberg Online"),
                                           QString::fromUtf8("DOS: N\xc3\xbcrnberg"),
                                           QString::fromUtf8("UTF-8: N\xc3\xbcrnberg \xe2\x82\xac")}));
    // Read through the window object, the same rows give back the bytes of the file: 0x81 stays
    // 0x81 although the widget shows "ü" for it.
    EXPECT_EQ(bytes, (std::vector<std::string>{"Latin-1: N\xfcrnberg Online", "DOS: N\x81rnberg",
                                               "UTF-8: N\xc3\xbcrnberg \xe2\x82\xac"}));
}

}  // namespace
