/*
 * Keeps queued answers for boxes and dialogs and a record of what was asked for. A test creates a
 * hook, which becomes the active one, and queues answers; the Take functions then record each
 * request and use up the oldest fitting answer, or fall back to a default or Cancel. The test
 * reads the records afterwards as copies. The stack of hooks is guarded by activeMutex, and each
 * hook's own queues and records by its mutex_.
 */
#include "kit/test_hook.h"

namespace kit {
namespace {
// The active hooks form a stack through previous_; the newest one answers.
std::mutex activeMutex;
// Null while no hook exists. The pointer does not own the hook; constructor and destructor keep it
// up to date.
TestHook* active = nullptr;
}  // namespace

// Hides the earlier hook until this one is destroyed; the two share no answers or records.
TestHook::TestHook() {
    std::lock_guard lock(activeMutex);
    previous_ = active;
    active = this;
}

TestHook::~TestHook() {
    std::lock_guard lock(activeMutex);
    if (active == this) {
        active = previous_;
        return;
    }
    // Destroyed out of order: unlink it from the middle of the stack.
    for (TestHook* hook = active; hook != nullptr; hook = hook->previous_) {
        if (hook->previous_ == this) {
            // With A, B and C created in that order, destroying B makes C point to A. Without this
            // C would keep a pointer to a destroyed hook.
            hook->previous_ = previous_;
            break;
        }
    }
}

// The lock covers only the reading of the pointer, so the hook must outlive the caller's use of
// it.
TestHook* TestHook::Active() {
    std::lock_guard lock(activeMutex);
    return active;
}

// Several answers can be queued ahead; each box uses up one, in the order they were queued.
void TestHook::AnswerNextBox(int answer) {
    std::lock_guard lock(mutex_);
    boxAnswers_.push_back(answer);
}

void TestHook::AnswerNextFileDialog(const String& fileName) {
    std::lock_guard lock(mutex_);
    fileAnswers_.push_back(fileName);
    // fileShown_ runs in step with fileAnswers_: the entries at one place belong together, so both
    // are pushed and popped as a pair.
    fileShown_.push_back(false);
}

void TestHook::ShowNextFileDialog() {
    std::lock_guard lock(mutex_);
    // Only a placeholder that keeps the two queues the same length; the flag below is what counts.
    fileAnswers_.push_back(String());
    fileShown_.push_back(true);
}

// Has to be asked before TakeFileDialog, which would pop a marked entry and return its null
// String, the same as Cancel. When this gives false nothing is popped or recorded, so the title is
// not listed twice.
bool TestHook::TakeRealFileDialog(const String& title) {
    std::lock_guard lock(mutex_);
    if (fileShown_.empty() || !fileShown_.front()) return false;
    fileAnswers_.pop_front();
    fileShown_.pop_front();
    fileDialogs_.push_back(title);
    return true;
}

// The copy is made under the lock, so the caller can walk through it while further boxes are
// recorded.
std::vector<RecordedBox> TestHook::Boxes() const {
    std::lock_guard lock(mutex_);
    return boxes_;
}

std::vector<RecordedBeep> TestHook::Beeps() const {
    std::lock_guard lock(mutex_);
    return beeps_;
}

std::vector<String> TestHook::Clipboard() const {
    std::lock_guard lock(mutex_);
    return clipboard_;
}

std::vector<String> TestHook::PrintJobs() const {
    std::lock_guard lock(mutex_);
    return printJobs_;
}

std::vector<String> TestHook::StartedPrograms() const {
    std::lock_guard lock(mutex_);
    return programs_;
}

std::vector<String> TestHook::FileDialogs() const {
    std::lock_guard lock(mutex_);
    return fileDialogs_;
}

std::vector<String> TestHook::HelpShown() const {
    std::lock_guard lock(mutex_);
    return help_;
}

void TestHook::AnswerNextFontDialog(const String& fontName) {
    std::lock_guard lock(mutex_);
    fontAnswers_.push_back(fontName);
}

void TestHook::AnswerNextColourDialog(long rgb) {
    std::lock_guard lock(mutex_);
    colourAnswers_.push_back(rgb);
}

std::vector<String> TestHook::FontDialogs() const {
    std::lock_guard lock(mutex_);
    return fontDialogs_;
}

std::vector<String> TestHook::ColourDialogs() const {
    std::lock_guard lock(mutex_);
    return colourDialogs_;
}

// Drops unused answers as well as records, but leaves the hook's place in the stack alone.
void TestHook::Clear() {
    std::lock_guard lock(mutex_);
    boxAnswers_.clear();
    fileAnswers_.clear();
    fileShown_.clear();
    boxes_.clear();
    beeps_.clear();
    clipboard_.clear();
    printJobs_.clear();
    programs_.clear();
    fileDialogs_.clear();
    help_.clear();
    fontAnswers_.clear();
    colourAnswers_.clear();
    fontDialogs_.clear();
    colourDialogs_.clear();
}

int TestHook::TakeBox(const MessageBoxRequest& request) {
    std::lock_guard lock(mutex_);
    // Used only when no answer is queued; a queued one is taken as it is, without a check against
    // the style.
    int answer = DefaultAnswer(request.style);
    if (!boxAnswers_.empty()) {
        answer = boxAnswers_.front();
        boxAnswers_.pop_front();
    }
    boxes_.push_back(RecordedBox{request.title, request.text, request.id, request.style, answer});
    return answer;
}

void TestHook::TakeBeep(int kind, int hertz, int milliseconds) {
    std::lock_guard lock(mutex_);
    beeps_.push_back(RecordedBeep{kind, hertz, milliseconds});
}

String TestHook::TakeFileDialog(const String& title, const String& initial) {
    (void)initial;
    std::lock_guard lock(mutex_);
    // Recorded before the queue is looked at, so a cancelled dialog is listed too.
    fileDialogs_.push_back(title);
    if (fileAnswers_.empty()) return String();  // Cancel
    String answer = fileAnswers_.front();
    fileAnswers_.pop_front();
    fileShown_.pop_front();
    return answer;
}

void TestHook::TakeClipboard(const String& text) {
    std::lock_guard lock(mutex_);
    clipboard_.push_back(text);
}

void TestHook::TakePrintJob(const String& bytes) {
    std::lock_guard lock(mutex_);
    printJobs_.push_back(bytes);
}

void TestHook::TakeStartedProgram(const String& commandLine) {
    std::lock_guard lock(mutex_);
    programs_.push_back(commandLine);
}

void TestHook::TakeHelp(const String& panel) {
    std::lock_guard lock(mutex_);
    help_.push_back(panel);
}

// Records the current value handed in, where the file and colour dialogs record a title.
String TestHook::TakeFontDialog(const String& current) {
    std::lock_guard lock(mutex_);
    fontDialogs_.push_back(current);
    if (fontAnswers_.empty()) return String();  // Cancel
    String answer = fontAnswers_.front();
    fontAnswers_.pop_front();
    return answer;
}

long TestHook::TakeColourDialog(const String& title) {
    std::lock_guard lock(mutex_);
    colourDialogs_.push_back(title);
    // A queued -1 therefore has the same effect as an empty queue.
    if (colourAnswers_.empty()) return -1;  // Cancel
    const long answer = colourAnswers_.front();
    colourAnswers_.pop_front();
    return answer;
}

}  // namespace kit
