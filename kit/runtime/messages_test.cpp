/*
 * Checks where boxes and beeps end up and which answers come back, first with a TestHook, then
 * with a backend, then with neither. Hooks and backends are installed for the whole process, so
 * each test must take its own off again. Hooks do so in their destructor, a backend needs a call.
 */
#include "kit/messages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "kit/app.h"
#include "kit/test_hook.h"

namespace {

// Answers No to everything. The default for style 0x4015 is Yes, so a No shows that this backend
// was asked.
class RecordingBackend : public kit::MessageBackend {
public:
    int ShowMessageBox(const MessageBoxRequest& request) override {
        texts.push_back(request.text);
        return MBID_NO;
    }
    void Beep(int kind, int hertz, int milliseconds) override { beeps.push_back(kind * 100000 + hertz + milliseconds); }
    std::vector<String> texts;
    std::vector<int> beeps;
};

}  // namespace

// 0x4014 and 0x4114 differ only in the second-button bit, which turns Yes into No.
TEST(Messages, DefaultAnswers) {
    struct Case {
        int style;
        int answer;
    } cases[] = {{0x4040, MBID_OK}, {0x4020, MBID_OK},     {0x4015, MBID_YES}, {0x4014, MBID_YES},
                 {0x4114, MBID_NO}, {0x4046, MBID_CANCEL}, {MB_OKCANCEL, MBID_OK},
                 {MB_OKCANCEL | MB_DEFBUTTON2, MBID_CANCEL}};
    for (const auto& c : cases) EXPECT_EQ(kit::DefaultAnswer(c.style), c.answer) << c.style;
}

TEST(Messages, TestHookTakesBoxesAndBeeps) {
    GuiInitApp("QUORVANT", "Quorvant");
    static const StringTableEntry builtIn[] = {{11, "The text was not found."}};
    GuiRegisterMessages(builtIn, 1);
    kit::TestHook hook;
    EXPECT_EQ(kit::TestHook::Active(), &hook);
    // One answer is queued, so only the first box takes it, against its default of Yes. The later
    // boxes get the defaults of their styles.
    hook.AnswerNextBox(MBID_NO);
    EXPECT_EQ(GuiShowMsg(1, 0x4015, nullptr, "Save Changes", "Save changes to A.CFG?"), MBID_NO);
    EXPECT_EQ(GuiInvokeMsg(11, 0x4020), MBID_OK);
    // Number 77 is not in the table above, which brings up the fallback text.
    EXPECT_EQ(GuiInvokeMsg(77, 0x4040), MBID_OK);
    EXPECT_EQ(WinMessageBox(nullptr, nullptr, "Text", "Title", 5, 0x4114), MBID_NO);
    GuiRuntimeError("Divide by zero");
    GuiBeep(2);
    DosBeep(523, 500);
    // Boxes gives a copy, so the records have to be fetched after the calls under test.
    const auto boxes = hook.Boxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0].title, "Save Changes");
    EXPECT_EQ(boxes[0].answer, MBID_NO);
    EXPECT_EQ(boxes[1].title, "Quorvant");
    EXPECT_EQ(boxes[1].text, "The text was not found.");
    EXPECT_EQ(boxes[1].id, 11);
    EXPECT_EQ(boxes[2].text, "Message 77 not found.");
    EXPECT_EQ(boxes[3].id, 5);
    EXPECT_EQ(boxes[4].title, "Runtime Error");
    EXPECT_EQ(boxes[4].text, "Divide by zero");
    const auto beeps = hook.Beeps();
    ASSERT_EQ(beeps.size(), 2u);
    EXPECT_EQ(beeps[0].kind, 2);
    EXPECT_EQ(beeps[1].kind, 0);
    EXPECT_EQ(beeps[1].hertz, 523);
    EXPECT_EQ(beeps[1].milliseconds, 500);
    hook.Clear();
    EXPECT_TRUE(hook.Boxes().empty());
}

TEST(Messages, HooksStackAndBoxesComeFromAnyThread) {
    kit::TestHook outer;
    {
        kit::TestHook inner;
        // The hook is not bound to the thread that made it. The join makes sure the beep is
        // recorded before it is counted.
        std::thread([] { GuiBeep(1); }).join();
        EXPECT_EQ(inner.Beeps().size(), 1u);
        EXPECT_TRUE(outer.Beeps().empty());
    }
    // The end of the inner hook has made the outer one active again.
    EXPECT_EQ(kit::TestHook::Active(), &outer);
    GuiBeep(1);
    EXPECT_EQ(outer.Beeps().size(), 1u);
}

TEST(Messages, BackendWithoutHook) {
    // An active hook would take the box before the backend saw it.
    ASSERT_EQ(kit::TestHook::Active(), nullptr);
    RecordingBackend backend;
    kit::SetMessageBackend(&backend);
    EXPECT_EQ(&kit::CurrentMessageBackend(), &backend);
    EXPECT_EQ(GuiShowMsg(1, 0x4015, nullptr, "T", "Question"), MBID_NO);
    GuiBeep(1);
    // The backend is a local object, so it is taken off before the ASSERT below, which can leave
    // the test early.
    kit::SetMessageBackend(nullptr);
    ASSERT_EQ(backend.texts.size(), 1u);
    EXPECT_EQ(backend.beeps.size(), 1u);
    // The default writes to standard error and gives the default answer.
    testing::internal::CaptureStderr();
    EXPECT_EQ(GuiShowMsg(2, 0x4114, nullptr, "Delete", "Delete A.CFG?"), MBID_NO);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Delete A.CFG?"), std::string::npos);
}

TEST(TestHook, ScriptedFileDialogsAndRecords) {
    kit::TestHook hook;
    hook.AnswerNextFileDialog("/tmp/a.cfg");
    EXPECT_EQ(hook.TakeFileDialog("Save Report Format", "*.CFG"), "/tmp/a.cfg");
    // No scripted answer is left, so this dialog counts as cancelled, yet its title is still
    // recorded.
    EXPECT_TRUE(hook.TakeFileDialog("Save Report", "*.*").IsNull());
    hook.TakeClipboard("text");
    hook.TakePrintJob("job");
    hook.TakeStartedProgram("prog arg");
    EXPECT_EQ(hook.FileDialogs().size(), 2u);
    EXPECT_EQ(hook.FileDialogs()[1], "Save Report");
    EXPECT_EQ(hook.Clipboard().at(0), "text");
    EXPECT_EQ(hook.PrintJobs().at(0), "job");
    EXPECT_EQ(hook.StartedPrograms().at(0), "prog arg");
}
