// The kit's test hook: records what a person would see and answers for them.
#pragma once

#include <deque>
#include <mutex>
#include <vector>

#include "kit/messages.h"
#include "kit/string.h"

namespace kit {

struct RecordedBox {
    String title;
    String text;
    int id;
    int style;
    int answer;
};
struct RecordedBeep {
    int kind;    // 1 note, 2 error, 0 a tone
    int hertz;
    int milliseconds;
};

// While a TestHook exists it receives every message box and beep in place of
// the real backend (and everything else the window and print libraries
// record: file dialogs, font and colour dialogs, print jobs, clipboard texts,
// started programs, help panels shown).
// Boxes are answered from the queue of scripted answers, else with the
// style's default answer.
class TestHook {
public:
    TestHook();
    ~TestHook();
    TestHook(const TestHook&) = delete;
    TestHook& operator=(const TestHook&) = delete;

    static TestHook* Active();

    void AnswerNextBox(int answer);
    void AnswerNextFileDialog(const String& fileName);  // null = Cancel
    // The next file dialog is the real one, for the test to work through
    // its widgets (kit::test's file dialog calls); answers queued before it
    // are taken first.
    void ShowNextFileDialog();
    // The font dialog's choice as a kit font name ("14.DejaVu Sans Mono"),
    // null = Cancel; the colour dialog's as 0xRRGGBB, -1 = Cancel.
    void AnswerNextFontDialog(const String& fontName);
    void AnswerNextColourDialog(long rgb);

    std::vector<RecordedBox> Boxes() const;
    std::vector<RecordedBeep> Beeps() const;
    std::vector<String> Clipboard() const;
    std::vector<String> PrintJobs() const;
    std::vector<String> StartedPrograms() const;
    std::vector<String> FileDialogs() const;  // the titles asked
    std::vector<String> HelpShown() const;    // panels: "5011", "index", "contents", "using"
    std::vector<String> FontDialogs() const;  // the font each started from (null: none of its own)
    std::vector<String> ColourDialogs() const;  // the titles asked
    void Clear();

    // Called by the kit.
    int TakeBox(const MessageBoxRequest& request);
    void TakeBeep(int kind, int hertz, int milliseconds);
    String TakeFileDialog(const String& title, const String& initial);
    // True (and the title recorded) when this dialog is to be shown for real.
    bool TakeRealFileDialog(const String& title);
    void TakeClipboard(const String& text);
    void TakePrintJob(const String& bytes);
    void TakeStartedProgram(const String& commandLine);
    void TakeHelp(const String& panel);
    String TakeFontDialog(const String& current);
    long TakeColourDialog(const String& title);

private:
    mutable std::mutex mutex_;
    std::deque<int> boxAnswers_;
    std::deque<String> fileAnswers_;
    std::deque<bool> fileShown_;  // per queued answer: the real dialog
    std::vector<RecordedBox> boxes_;
    std::vector<RecordedBeep> beeps_;
    std::vector<String> clipboard_;
    std::vector<String> printJobs_;
    std::vector<String> programs_;
    std::vector<String> fileDialogs_;
    std::vector<String> help_;
    std::deque<String> fontAnswers_;
    std::deque<long> colourAnswers_;
    std::vector<String> fontDialogs_;
    std::vector<String> colourDialogs_;
    TestHook* previous_ = nullptr;
};

}  // namespace kit
