// A communication program in a folder named with "ü" and "€": found with
// the real file dialog, stored in Sentrel.INI and started from it.
#include <sys/stat.h>

#include <QTimer>
#include <QWidget>

#include <memory>

#include "monitor/connection_setup.h"
#include "monitor/monitor_settings.h"
#include "monitor/monitor_test_support.h"
#include "monitor/program_launching.h"

using namespace monitor_test;
using namespace setup_ids;

namespace {

const std::string kFolder = "j\xc3\xbcrgen\xe2\x82\xac";       // jürgen€ (a program path has no blank)
const std::string kProgramName = "z\xc3\xa4hler\xe2\x82\xac.sh";  // zähler€.sh

// Runs action once the dialog is shown (from inside its modal loop).
void WhenShown(const _WINDOW& dialog, std::function<void()> action) {
    QTimer::singleShot(0, [&dialog, action] {
        QWidget* widget = kit::test::WidgetOf(dialog);
        if (!dialog.IsLoaded() || widget == nullptr || !widget->isVisible()) {
            WhenShown(dialog, action);
            return;
        }
        action();
    });
}

class NonAsciiPathsTest : public MonitorTest {
protected:
    void TearDown() override {
        SetProgramStarter({});
        MonitorTest::TearDown();
    }
    // A script that writes its directory and its arguments to out.txt.
    fs::path WriteProgram() {
        const fs::path program = dir_ / kFolder / kProgramName;
        fs::create_directories(program.parent_path());
        std::ofstream(program) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \""
                               << (dir_ / "out.tmp").string() << "\"\nmv \"" << (dir_ / "out.tmp").string() << "\" \""
                               << (dir_ / "out.txt").string() << "\"\n";
        ::chmod(program.c_str(), 0755);
        return program;
    }
};

TEST_F(NonAsciiPathsTest, AProgramFoundInAFolderWithUmlautAndEuroIsStoredAndStarted) {
    const fs::path program = WriteProgram();
    Start();
    bool ran = false;
    WhenShown(ConnectionSetupDialog, [&] {
        EXPECT_TRUE(kit::test::TypeText(ConnectionSetupDialog, kName, "N\xc3\xbcrnberg Online"));
        EXPECT_TRUE(kit::test::TypeText(ConnectionSetupDialog, kLogFile, "n\xc3\xbcrnberg.log"));
        // A folder typed into the field is where the dialog starts.
        EXPECT_TRUE(kit::test::TypeText(ConnectionSetupDialog, kProgram, String(dir_.string() + "/term")));
        hook_.ShowNextFileDialog();
        kit::test::WhenFileDialogShown([&] {
            EXPECT_EQ(kit::test::ShownFileDialogFolder().Std(), dir_.string());
            EXPECT_TRUE(kit::test::OpenInFileDialog(String(kFolder))) << kit::test::DriverError().Std();
            EXPECT_TRUE(kit::test::OpenInFileDialog(String(kProgramName))) << kit::test::DriverError().Std();
        });
        EXPECT_TRUE(kit::test::Click(ConnectionSetupDialog, kFind));
        EXPECT_EQ(ControlText(ConnectionSetupDialog, kProgram).Std(), program.string());
        EXPECT_TRUE(kit::test::Click(ConnectionSetupDialog, kAdd));
        ran = true;
    });
    ASSERT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, monitor_ids::kMenuSetup)) << kit::test::DriverError().Std();
    ASSERT_TRUE(ran);
    ASSERT_EQ(hook_.FileDialogs(), std::vector<String>{"Find Communication Program"});
    EXPECT_EQ(ConnectionTable.program[0].Std(), program.string());
    EXPECT_EQ(ConnectionTable.logFile[0].Std(), "n\xc3\xbcrnberg.log");

    // Stored, read again at the next start, and started from there.
    SaveMonitorProfile();
    Stop();
    ClearConnectionTable();
    Start();
    ASSERT_EQ(ConnectionTable.program[0].Std(), program.string());
    Select(0);
    ASSERT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, monitor_ids::kMenuLaunch));
    EXPECT_EQ(ErrorBeeps(), 0);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(dir_ / "out.txt"); }));
    EXPECT_EQ(ReadBytes(dir_ / "out.txt"), (dir_ / kFolder).string() + "\n");
    ASSERT_TRUE(WaitUntil([] { return LaunchedProgram == 0; }));
}

}  // namespace
