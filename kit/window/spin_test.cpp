// The spin button through a loaded dialog: limits from the resource, typing
// (digits only), arrow keys, values set by the program and their notices.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QtTest/QTest>

#include <vector>

#include "kit/components.h"
#include "test_resources.h"
#include "window_internal.h"

namespace {

constexpr int kSpinDialog = 9300;
constexpr int kSpin = 9301;
constexpr int kPlainSpin = 9302;

// The last field of the first entry carries its limits. The second entry leaves it out, so its
// data is null and the control's own defaults apply.
const ControlResource kSpinControls[] = {
    {WC_SPINBUTTON_KIT, kSpin, "", 10, 40, 40, 12, WS_VISIBLE | WS_TABSTOP, nullptr, -1, -1, "1 100"},
    {WC_SPINBUTTON_KIT, kPlainSpin, "", 10, 20, 40, 12, WS_VISIBLE | WS_TABSTOP},
};
// The closing 2 matches the number of entries in kSpinControls and must follow it.
const DialogResource kSpinDialogs[] = {
    {kSpinDialog, "Spin", 10, 10, 120, 60, 0, FCF_TITLEBAR, "8.Helv", kSpinControls, 2},
};

// SpinProc is a plain function without access to the fixture, so the notices are collected in
// globals. SetUp empties them for each test.
std::vector<long> changes;       // SPBN_CHANGE values of kSpin (GUI thread)
std::vector<long> plainChanges;  // and of kPlainSpin

// The first short of mp1 is the control's id, the second the notice code, and mp2 holds the new
// value. Everything else goes to the default dialog handling.
MRESULT SpinProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message == WM_CONTROL && SHORT1FROMMP(mp1) == kSpin && SHORT2FROMMP(mp1) == SPBN_CHANGE) {
        changes.push_back(static_cast<long>(mp2));
        return 0;
    }
    if (message == WM_CONTROL && SHORT1FROMMP(mp1) == kPlainSpin && SHORT2FROMMP(mp1) == SPBN_CHANGE) {
        plainChanges.push_back(static_cast<long>(mp2));
        return 0;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

class SpinTest : public ::testing::Test {
protected:
    // Order matters: the class and the dialog are registered before Load, and the controls are
    // bound by id to the loaded dialog.
    void SetUp() override {
        testres::Register();
        GuiRegisterSpinButton(nullptr);
        GuiRegisterDialogs(kSpinDialogs, 1);
        dialog.Set(0, kSpinDialog, "Dialog", SpinProc);
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        spin.Set(dialog, kSpin);
        plain.Set(dialog, kPlainSpin);
        kit::test::WidgetOf(dialog)->show();
        kit::test::ProcessEvents();
        // Cleared last, so notices sent while loading and showing do not count in a test.
        changes.clear();
        plainChanges.clear();
    }
    // Events are run once more so that whatever the unload left queued is handled before the next
    // test.
    void TearDown() override {
        dialog.Unload();
        kit::test::ProcessEvents();
    }
    // The real class is local to its own source file, so the test reaches it through its QSpinBox
    // base.
    QSpinBox* Box() { return qobject_cast<QSpinBox*>(kit::test::WidgetOf(spin)); }
    QLineEdit* Edit() { return Box()->findChild<QLineEdit*>(); }
    // Everything is selected first, so the first accepted key replaces the old value instead of
    // adding to it.
    void Type(const char* keys) {
        Box()->setFocus();
        Edit()->selectAll();
        QTest::keyClicks(Edit(), QString::fromLatin1(keys));
    }

    _WINDOW dialog;
    _WINDOW spin;
    _WINDOW plain;
};

TEST_F(SpinTest, LimitsComeFromTheResourceElseZeroTo999) {
    EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_LOW), 1);
    EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_HIGH), 100);
    EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_VALUE), 1);
    EXPECT_EQ(plain.GetProperty(KIT_PROP_SPIN_LOW), 0);
    EXPECT_EQ(plain.GetProperty(KIT_PROP_SPIN_HIGH), 999);
    EXPECT_EQ(plain.GetString(KIT_PROP_TEXT), String("0"));
}

TEST_F(SpinTest, OnlyDigitsCanBeTypedAndEveryChangeNotifies) {
    struct Case {
        const char* keys;
        long value;
        const char* shown;  // after leaving the field
    };
    const Case cases[] = {
        {"42", 42, "42"},
        {"a-7x", 7, "7"},      // letters and the sign are refused
        {"007", 7, "7"},       // no leading zeros once left
        {"5 0", 50, "50"},     // blanks too
        {"250", 25, "25"},     // the digit beyond the limit is refused
    };
    for (const Case& c : cases) {
        // 99 is none of the expected results, so each case has to change the value and send a
        // notice.
        spin.SetProperty(KIT_PROP_SPIN_VALUE, 99L);
        changes.clear();
        Type(c.keys);
        EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_VALUE), c.value) << c.keys;
        // A fatal check, because back() on an empty vector is undefined.
        ASSERT_FALSE(changes.empty()) << c.keys;
        // Only the last notice is compared, since typing passes through values on the way: "42"
        // reports 4, then 42.
        EXPECT_EQ(changes.back(), c.value) << c.keys;
        // Losing the focus ends the edit, and the field is rewritten from its value: "007" becomes
        // "7".
        kit::test::WidgetOf(plain)->setFocus();  // leave the field
        kit::test::ProcessEvents();
        EXPECT_EQ(spin.GetString(KIT_PROP_TEXT), String(c.shown)) << c.keys;
    }
}

TEST_F(SpinTest, ArrowKeysStepWithinTheLimitsAndHeldKeysKeepSpinning) {
    Box()->setFocus();
    QTest::keyClick(Box(), Qt::Key_Up);
    QTest::keyClick(Box(), Qt::Key_Up);
    EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_VALUE), 3);
    // The value starts at the low limit, 1, so two presses report 2 and 3.
    EXPECT_EQ(changes, (std::vector<long>{2, 3}));
    QTest::keyClick(Box(), Qt::Key_Down);
    QTest::keyClick(Box(), Qt::Key_Down);
    QTest::keyClick(Box(), Qt::Key_Down);  // stops at the lower limit
    EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_VALUE), 1);
    // A held key arrives as repeated presses; each steps at least once (the
    // steps grow with the time it is held) and every step notifies.
    QWidget* box = kit::test::WidgetOf(plain);
    box->setFocus();
    for (int i = 0; i < 100; ++i) {
        // The last argument marks auto-repeat: the first event is a fresh press, the other 99 are
        // repeats.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString(), i > 0);
        QApplication::sendEvent(box, &repeat);
    }
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
    QApplication::sendEvent(box, &release);
    const long value = plain.GetProperty(KIT_PROP_SPIN_VALUE);
    EXPECT_GE(value, 100);
    // Counting starts at 0 and every single step notifies, so a final value of 130 must have
    // brought exactly 130 notices.
    ASSERT_EQ(static_cast<long>(plainChanges.size()), value);
    EXPECT_EQ(plainChanges.back(), value);
    // Spinning one control must leave the other at the value it had.
    EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_VALUE), 1);
}

TEST_F(SpinTest, ProgramSetsNotifyOnlyRealChangesAndStayInsideTheLimits) {
    spin.SetProperty(KIT_PROP_SPIN_VALUE, 20L);
    spin.SetProperty(KIT_PROP_SPIN_VALUE, 20L);  // no change, no notice
    spin.SetProperty(KIT_PROP_SPIN_VALUE, 500L);
    EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_VALUE), 100);
    spin.SetProperty(KIT_PROP_SPIN_HIGH, 50L);  // the value follows the new limit
    EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_VALUE), 50);
    // The second 20 changed nothing and is missing here; 500 arrives as 100, and lowering the
    // limit adds the 50.
    EXPECT_EQ(changes, (std::vector<long>{20, 100, 50}));
    EXPECT_EQ(spin.GetString(KIT_PROP_TEXT), String("50"));
    spin.SetProperty(KIT_PROP_SPIN_LOW, 60L);  // above the high limit: both become 60
    EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_LOW), 60);
    EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_HIGH), 60);
    EXPECT_EQ(spin.GetProperty(KIT_PROP_SPIN_VALUE), 60);
}

TEST_F(SpinTest, ValueIsShownRightAligned) {
    spin.SetProperty(KIT_PROP_SPIN_VALUE, 7L);
    // The alignment also holds a vertical flag, so only the right-hand bit is tested.
    EXPECT_TRUE(Box()->alignment() & Qt::AlignRight);
    ASSERT_TRUE(kit::test::SavePicture(dialog, "spin_button.png"));
}

}  // namespace
