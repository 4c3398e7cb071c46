// The extended entry field: its rewrites on focus changes carry the
// reformatting flag, typing and texts set by the program do not.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>

#include <ostream>
#include <vector>

#include "kit/components.h"
#include "test_resources.h"
#include "window_internal.h"

namespace {

constexpr int kXDialog = 9800;
constexpr int kFrom = 9801;
constexpr int kCost = 9802;
constexpr int kFixed = 9803;  // read-only

// The blanks around the text of kFixed are deliberate: a trim of the read-only field would show up
// as a changed text.
const ControlResource kXControls[] = {
    {WC_XENTRYFIELD_KIT, kFrom, "08:00", 5, 40, 50, 10, WS_VISIBLE | WS_TABSTOP, nullptr, -1, -1, "8"},
    {WC_XENTRYFIELD_KIT, kCost, "", 60, 40, 50, 10, WS_VISIBLE | WS_TABSTOP},
    {WC_XENTRYFIELD_KIT, kFixed, " 12.5 ", 5, 20, 50, 10, WS_VISIBLE | WS_TABSTOP | ES_READONLY},
};
const DialogResource kXDialogs[] = {
    {kXDialog, "Rates", 10, 10, 120, 60, 0, FCF_TITLEBAR, "8.Helv", kXControls, 3},
};

// One EN_CHANGE as the dialog procedure saw it, with flag and text read while the notice was being
// handled. The comparison and stream operators let the tests compare whole vectors and print a
// readable difference.
struct Notice {
    int id;
    bool reformatting;
    String text;
    friend bool operator==(const Notice&, const Notice&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Notice& n) {
        return out << n.id << (n.reformatting ? " reformatting \"" : " \"") << n.text.c_str() << '"';
    }
};
std::vector<Notice> notices;
// Set only between SetUp and TearDown. While it is null, XProc records nothing and passes change
// notices to the default procedure.
_WINDOW* dialogObject = nullptr;

MRESULT XProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message == WM_CONTROL && SHORT2FROMMP(mp1) == EN_CHANGE && dialogObject != nullptr) {
        // Read as the rate pages do: the state word of the field that spoke.
        _WINDOW field;
        field.Set(*dialogObject, SHORT1FROMMP(mp1));
        const long state = field.GetProperty(KIT_PROP_STATE);
        notices.push_back({SHORT1FROMMP(mp1), (state & XENTRY_STATE_REFORMATTING) != 0, field.GetString(KIT_PROP_TEXT)});
        return 0;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

class XEntryTest : public ::testing::Test {
protected:
    // The dialog pointer is set before Load, because XProc needs it as soon as messages arrive.
    // Clearing the notices comes last: showing and activating the window can already move the
    // focus and so record rewrites, and the vector is shared by all tests.
    void SetUp() override {
        testres::Register();
        GuiRegisterXEntryField(nullptr);
        GuiRegisterDialogs(kXDialogs, 1);
        dialog.Set(0, kXDialog, "Dialog", XProc);
        dialogObject = &dialog;
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        from.Set(dialog, kFrom);
        cost.Set(dialog, kCost);
        fixed.Set(dialog, kFixed);
        QWidget* host = kit::test::WidgetOf(dialog);
        host->show();
        host->activateWindow();
        kit::test::ProcessEvents();
        notices.clear();
    }
    void TearDown() override {
        // Cleared before Unload, so that a change notice sent while the dialog closes no longer
        // reaches for the dialog object.
        dialogObject = nullptr;
        dialog.Unload();
        kit::test::ProcessEvents();
    }
    QLineEdit* Edit(const _WINDOW& w) { return qobject_cast<QLineEdit*>(kit::test::WidgetOf(w)); }
    // The events are processed before the check, so the focus notices are recorded when this
    // returns. A failed ASSERT here leaves only this helper, not the calling test.
    void Focus(const _WINDOW& w) {
        Edit(w)->setFocus(Qt::TabFocusReason);
        kit::test::ProcessEvents();
        ASSERT_TRUE(Edit(w)->hasFocus());
    }

    _WINDOW dialog;
    _WINDOW from;
    _WINDOW cost;
    _WINDOW fixed;
};

TEST_F(XEntryTest, FocusChangesRewriteWithTheFlagAndTypingHasItClear) {
    // Starting from a known focus owner makes the next change a move from cost to from, with
    // exactly one rewrite on each side.
    Focus(cost);
    EXPECT_TRUE(Edit(from)->alignment() & Qt::AlignRight);
    notices.clear();
    Focus(from);
    EXPECT_TRUE(Edit(from)->alignment() & Qt::AlignLeft);
    // The field that loses the focus reports first, then the one that gains it. The empty cost
    // field reports too, though its text did not change.
    EXPECT_EQ(notices, (std::vector<Notice>{{kCost, true, ""}, {kFrom, true, "08:00"}}));
    notices.clear();
    Edit(from)->selectAll();
    // The selection makes the first key replace "08:00". The six characters, blanks included, then
    // give six notices, and the blanks survive until the focus leaves.
    QTest::keyClicks(Edit(from), QStringLiteral(" 9:30 "));
    ASSERT_EQ(notices.size(), 6u);
    for (const Notice& n : notices) EXPECT_FALSE(n.reformatting);
    EXPECT_EQ(notices.back().text, String(" 9:30 "));
    notices.clear();
    Focus(cost);  // from loses the focus: trimmed and right-aligned
    EXPECT_TRUE(Edit(from)->alignment() & Qt::AlignRight);
    EXPECT_EQ(from.GetString(KIT_PROP_TEXT), String("9:30"));
    EXPECT_EQ(notices, (std::vector<Notice>{{kFrom, true, "9:30"}, {kCost, true, ""}}));
    // The flag is visible during the notice only; once the focus change is over, the state word
    // has it clear again.
    EXPECT_EQ(from.GetProperty(KIT_PROP_STATE) & XENTRY_STATE_REFORMATTING, 0);
}

TEST_F(XEntryTest, TextsSetByTheProgramReportAChange) {
    // SetText notifies by itself without comparing old and new text, so two equal calls must give
    // two entries.
    cost.SetProperty(KIT_PROP_TEXT, "0.25");
    cost.SetProperty(KIT_PROP_TEXT, "0.25");  // the same text again: reported again
    EXPECT_EQ(notices, (std::vector<Notice>{{kCost, false, "0.25"}, {kCost, false, "0.25"}}));
    EXPECT_EQ(cost.GetString(KIT_PROP_TEXT), String("0.25"));
}

TEST_F(XEntryTest, ReadOnlyFieldsNeverRewrite) {
    // Takes the field through both gaining and losing the focus. Notices from cost are expected
    // here, so the loop checks only that none carries the id of kFixed.
    Focus(fixed);
    Focus(cost);
    EXPECT_EQ(fixed.GetString(KIT_PROP_TEXT), String(" 12.5 "));
    for (const Notice& n : notices) EXPECT_NE(n.id, kFixed);
}

}  // namespace
