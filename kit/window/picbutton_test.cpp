// Picture buttons through a loaded dialog: pictures from icon resources and
// from images, clicks and pointer notices, owner drawing, halftone.
#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QtTest/QTest>

#include <vector>

#include "image_control.h"
#include "kit/components.h"
#include "test_resources.h"
#include "window_internal.h"

namespace {

// The resource tables below describe one dialog with two picture buttons, and the tests load it,
// act on the real widgets and read back painted pixels and the messages kept by PicProc. The icon
// ids appear a second time as text in kPicControls, so a changed number has to be changed in both
// places.
constexpr int kPicDialog = 9500;
constexpr int kPic = 9501;
constexpr int kRedIcon = 9510;
constexpr int kGreenIcon = 9511;
constexpr int kBlueIcon = 9512;
constexpr int kYellowIcon = 9513;
constexpr int kSmallPic = 9502;
constexpr int kQuadrantIcon = 9514;

// 16 x 16 squares of one colour.
template <char Letter>
const char* const* Square() {
    // The rows are pointers into this string, so it has to be static. Each letter is its own
    // instantiation with its own storage, and Square<'r'> and Square<'g'> do not overwrite each
    // other.
    static const std::string row(16, Letter);
    static const char* rows[16];
    for (auto& r : rows) r = row.c_str();
    return rows;
}
// 32 x 32: red top left, green top right, blue bottom left, yellow bottom
// right, as a program's icon larger than the button's own picture.
const char* const* Quadrants() {
    static const std::string top = std::string(16, 'r') + std::string(16, 'g');
    static const std::string bottom = std::string(16, 'b') + std::string(16, 'y');
    static const char* rows[32];
    // Both strings are static and of the same type, so the conditional yields one of them and not
    // a temporary copy. The stored pointers stay valid after the return.
    for (int y = 0; y < 32; ++y) rows[y] = (y < 16 ? top : bottom).c_str();
    return rows;
}
const IconResource kIcons[] = {
    {kRedIcon, 16, 16, Square<'r'>()},
    {kGreenIcon, 16, 16, Square<'g'>()},
    {kBlueIcon, 16, 16, Square<'b'>()},
    {kYellowIcon, 16, 16, Square<'y'>()},
    {kQuadrantIcon, 32, 32, Quadrants()},
};

// The text lists the icon ids in index order: for kPic index 0 is red, 1 green and 2 blue. The
// yellow and the quadrant icon are in neither list, so a test has to bring them in itself.
const ControlResource kPicControls[] = {
    {WC_PICBUTTON_KIT, kPic, "9510 9511 9512", 10, 10, 40, 30, WS_VISIBLE},
    // As small as Sentrel's Launch button.
    {WC_PICBUTTON_KIT, kSmallPic, "9510", 55, 10, 16, 14, WS_VISIBLE},
};
// The last number counts the entries of kPicControls and has to grow with it.
const DialogResource kPicDialogs[] = {
    {kPicDialog, "Pictures", 10, 10, 80, 50, 0, FCF_TITLEBAR, "8.Helv", kPicControls, 2},
};

// PicProc is a plain function without a pointer to the fixture, so what it hears and what it
// should draw go through this one global. SetUp resets it for each test.
struct Owner {
    std::vector<USHORT> notices;
    std::vector<OWNERITEM> items;
    // Whoever sets this owns the pointer until TearDown frees it. A test that frees it earlier has
    // to set it back to 0, or it would be freed twice.
    HPOINTER drawWith = 0;  // the owner draws this pointer when not 0
} owner;

// Notices are kept for kPic alone, while draw requests are kept for both buttons. Everything else
// goes on to the default dialog procedure.
MRESULT PicProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message == WM_CONTROL && SHORT1FROMMP(mp1) == kPic) {
        owner.notices.push_back(SHORT2FROMMP(mp1));
        return 0;
    }
    if (message == WM_DRAWITEM && (mp1 == kPic || mp1 == kSmallPic)) {
        const auto* item = reinterpret_cast<const OWNERITEM*>(mp2);
        owner.items.push_back(*item);
        // The answer 0 means that nothing was drawn, and the button then paints its own picture.
        // The item is recorded before this, so tests can check it in either case.
        if (owner.drawWith == 0) return 0;
        // The colour table is switched to RGB only between save and restore, so the change does
        // not carry over into what is drawn later in the same presentation space.
        const long saved = GpiSavePS(item->hps);
        GpiCreateLogColorTable(item->hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
        // Bit 0 of fsState is set for an enabled button. A disabled one arrives with 0 and gets
        // the halftoned pointer.
        WinDrawPointer(item->hps, item->x, item->y, owner.drawWith, (item->fsState & 1) ? DP_NORMAL : DP_HALFTONED);
        GpiRestorePS(item->hps, saved);
        return 1;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

// Each channel may differ by up to 23. For an expected green of 0xC0 (192), values from 169 to 215
// pass.
bool IsColour(QRgb p, QRgb expected) {
    return std::abs(qRed(p) - qRed(expected)) < 24 && std::abs(qGreen(p) - qGreen(expected)) < 24 &&
           std::abs(qBlue(p) - qBlue(expected)) < 24;
}
// Grey means that neighbouring channels are nearly equal, at any brightness, so black and white
// pass too. The icon's green (0, 192, 0) fails with a difference of 192.
bool IsGrey(QRgb p) { return std::abs(qRed(p) - qGreen(p)) < 16 && std::abs(qGreen(p) - qBlue(p)) < 16; }

class PicButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        testres::Register();
        GuiRegisterIcons(kIcons, static_cast<int>(std::size(kIcons)));
        GuiRegisterPicButton(nullptr);
        GuiRegisterDialogs(kPicDialogs, 1);
        dialog.Set(0, kPicDialog, "Dialog", PicProc);
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        pic.Set(dialog, kPic);
        kit::test::WidgetOf(dialog)->show();
        kit::test::ProcessEvents();
        // Reset after the first show, so that draw requests and notices from loading do not count
        // in a test.
        owner = Owner();
    }
    void TearDown() override {
        // The dialog goes first, because PicProc may draw with the pointer as long as the button
        // can be painted.
        dialog.Unload();
        kit::test::ProcessEvents();
        if (owner.drawWith != 0) WinFreeFileIcon(owner.drawWith);
    }
    QWidget* Button() { return kit::test::WidgetOf(pic); }
    QPoint Centre() { return Button()->rect().center(); }
    // The picture's middle as painted now.
    QRgb Shown() { return Button()->grab().toImage().pixel(Centre() + QPoint(1, 1)); }
    void Move(QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, Button()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers at once, so the notice is already recorded when Move returns, and the
        // event may live on the stack.
        QApplication::sendEvent(Button(), &move);
    }

    _WINDOW dialog;
    _WINDOW pic;
};

TEST_F(PicButtonTest, ClicksAndPointerMovesNotifyTheOwner) {
    QTest::mouseClick(Button(), Qt::LeftButton, {}, Centre());
    EXPECT_EQ(owner.notices, (std::vector<USHORT>{PICBUTTON_CLICKED}));
    owner.notices.clear();
    Move(QPoint(3, 3));
    Move(QPoint(5, 4));
    Move(Centre());
    // With parentheses this is a vector of three equal notices; braces would make it two elements,
    // 3 and the code. Every move notifies, not only the first one over the button.
    EXPECT_EQ(owner.notices, (std::vector<USHORT>(3, PICBUTTON_POINTER_OVER)));
    // Pressed, then let go outside: no click.
    owner.notices.clear();
    QTest::mousePress(Button(), Qt::LeftButton, {}, Centre());
    QTest::mouseRelease(Button(), Qt::LeftButton, {}, QPoint(Button()->width() + 10, 2));
    EXPECT_TRUE(owner.notices.empty());
    // Disabled buttons take no clicks.
    pic.SetProperty(KIT_PROP_ENABLED, 0);
    EXPECT_EQ(pic.GetProperty(KIT_PROP_ENABLED), 0);
    QTest::mouseClick(Button(), Qt::LeftButton, {}, Centre());
    EXPECT_TRUE(owner.notices.empty());
    pic.SetProperty(KIT_PROP_VISIBLE, 0);
    EXPECT_EQ(pic.GetProperty(KIT_PROP_VISIBLE), 0);
    EXPECT_FALSE(Button()->isVisible());
}

TEST_F(PicButtonTest, PictureIndexAndSetPictureChooseWhatIsShown) {
    EXPECT_EQ(pic.GetProperty(KIT_PROP_PICTURE_INDEX), 0);
    EXPECT_TRUE(IsColour(Shown(), qRgb(255, 0, 0)));
    pic.SetProperty(KIT_PROP_PICTURE_INDEX, 2L);
    EXPECT_TRUE(IsColour(Shown(), qRgb(0, 0, 255)));
    pic.SetProperty(KIT_PROP_PICTURE_INDEX, 3L);  // no such picture: unchanged
    EXPECT_EQ(pic.GetProperty(KIT_PROP_PICTURE_INDEX), 2);
    Image yellow = GuiLoadIcon(0, kYellowIcon);
    // The first parameter is the index to replace, the second points to the image. Index 2 is the
    // one on show, so yellow appears without setting the index again.
    EXPECT_EQ(pic.SendMsg(KIT_MSG_SET_PICTURE, 2, reinterpret_cast<MPARAM>(&yellow)), 1);
    EXPECT_TRUE(IsColour(Shown(), qRgb(255, 255, 0)));
    pic.SetProperty(KIT_PROP_PICTURE_INDEX, 1L);
    EXPECT_TRUE(IsColour(Shown(), qRgb(0, 0xC0, 0)));
    // Disabled: the picture is halftoned grey.
    pic.SetProperty(KIT_PROP_ENABLED, 0);
    EXPECT_TRUE(IsGrey(Shown()));
    EXPECT_FALSE(IsColour(Shown(), qRgb(0, 0xC0, 0)));
}

TEST_F(PicButtonTest, OwnerDrawsThePictureWhenItAnswers) {
    // Not answered: the button draws its own picture.
    EXPECT_TRUE(IsColour(Shown(), qRgb(255, 0, 0)));
    // Shown() grabs the widget, which paints it, and that painting sent the WM_DRAWITEM looked at
    // here.
    ASSERT_FALSE(owner.items.empty());
    const OWNERITEM item = owner.items.back();
    EXPECT_EQ(item.idItem, PICBUTTON_ITEM_PICTURE);
    EXPECT_EQ(item.fsState, 1u);
    EXPECT_EQ(item.hwnd, pic.Handle());
    EXPECT_EQ(item.rclItem.xRight, Button()->width());
    EXPECT_EQ(item.rclItem.yTop, Button()->height());
    // The 16 x 16 picture is centred; y counts from the bottom.
    EXPECT_EQ(item.x, (Button()->width() - 16) / 2);
    // With a height of 41 the gap above is (41 - 16) / 2 = 12 and y is 41 - 12 - 16 = 13: the odd
    // row goes below the picture.
    EXPECT_EQ(item.y, Button()->height() - (Button()->height() - 16) / 2 - 16);

    owner.drawWith = GuiPointerFromImage(GuiLoadIcon(0, kGreenIcon));
    pic.SetItemHandle(0, 0);
    EXPECT_TRUE(IsColour(Shown(), qRgb(0, 0xC0, 0)));
    pic.SetProperty(KIT_PROP_ENABLED, 0);
    // Emptied so that the last item checked below comes from a painting after the button was
    // disabled.
    owner.items.clear();
    EXPECT_TRUE(IsGrey(Shown()));
    ASSERT_FALSE(owner.items.empty());
    EXPECT_EQ(owner.items.back().fsState, 0u);
}

TEST_F(PicButtonTest, PicturesComeFromTheModuleOfTheWindow) {
    // The same icon id in another module holds another picture.
    static const IconResource moduleIcons[] = {{kRedIcon, 16, 16, Square<'b'>()}};
    // The last argument is the module. Id 9510 is blue in module 7 and stays red in module 0,
    // where the fixture's dialog looks it up.
    GuiRegisterIcons(moduleIcons, 1, 7);
    GuiRegisterDialogs(kPicDialogs, 1, 7);
    _WINDOW other;
    other.Set(7, kPicDialog, "Dialog", PicProc);
    ASSERT_NE(other.Load(GuiDesktopWindow()), 0);
    _WINDOW button;
    button.Set(other, kPic);
    QWidget* w = kit::test::WidgetOf(button);
    EXPECT_TRUE(IsColour(w->grab().toImage().pixel(w->rect().center() + QPoint(1, 1)), qRgb(0, 0, 255)));
    EXPECT_TRUE(IsColour(Shown(), qRgb(255, 0, 0)));
    other.Unload();
}

// Where each quadrant's colour shows in a picture, and all of them together.
struct Placed {
    // The order has to match the colours array in Quadrants(). A colour that is not found leaves
    // its rectangle empty.
    QRect quadrant[4];  // red, green, blue, yellow
    QRect all;
};
Placed Quadrants(const QImage& image) {
    const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 0xC0, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    Placed shown;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            for (int q = 0; q < 4; ++q)
                if (IsColour(image.pixel(x, y), colours[q])) shown.quadrant[q] |= QRect(x, y, 1, 1);
    // Each rectangle is the bounding box of its colour: pixels at (2, 3) and (5, 7) give a box 4
    // wide and 5 high.
    for (const QRect& q : shown.quadrant) shown.all |= q;
    return shown;
}

TEST_F(PicButtonTest, APictureLargerThanTheButtonIsShownWholeAndCentred) {
    _WINDOW small;
    small.Set(dialog, kSmallPic);
    QWidget* button = kit::test::WidgetOf(small);
    // The 32 x 32 picture must not fit, or the test would say nothing about shrinking.
    ASSERT_LT(button->height(), 32);
    const Image quadrants = GuiLoadIcon(0, kQuadrantIcon);
    // Drawn by the owner (a program's file icon) and set as the button's own.
    for (const bool byOwner : {true, false}) {
        SCOPED_TRACE(byOwner ? "owner" : "own picture");
        if (byOwner) {
            owner.drawWith = GuiPointerFromImage(quadrants);
        } else {
            WinFreeFileIcon(owner.drawWith);
            // With 0 here PicProc answers 0 and the button shows its own picture, and TearDown
            // does not free the pointer again.
            owner.drawWith = 0;
            ASSERT_EQ(small.SendMsg(KIT_MSG_SET_PICTURE, 0, reinterpret_cast<MPARAM>(&quadrants)), 1);
        }
        small.SetItemHandle(0, 0);
        const QImage image = button->grab().toImage();
        image.save(byOwner ? "/tmp/qv-picbutton-owner.png" : "/tmp/qv-picbutton-own.png", "PNG");
        const Placed shown = Quadrants(image);
        // An empty rectangle has right() at -1 and would pass some of the order checks below
        // without any picture.
        for (const QRect& q : shown.quadrant) ASSERT_FALSE(q.isEmpty());
        // Whole: the four quadrants in their places, inside the button.
        EXPECT_LT(shown.quadrant[0].right(), shown.quadrant[1].left());
        EXPECT_LT(shown.quadrant[0].bottom(), shown.quadrant[2].top());
        EXPECT_LT(shown.quadrant[2].right(), shown.quadrant[3].left());
        EXPECT_LE(std::abs(shown.all.width() - shown.all.height()), 1);
        // At least one pixel stays free on each side: in an image 16 wide the picture may use
        // columns 1 to 14.
        EXPECT_TRUE(image.rect().adjusted(1, 1, -1, -1).contains(shown.all));
        // Centred.
        EXPECT_LE(std::abs(shown.all.left() - (image.width() - 1 - shown.all.right())), 1);
        // In a height of 14, rows 2 to 10 leave 2 above and 3 below, which passes; a difference of
        // 2 does not.
        EXPECT_LE(std::abs(shown.all.top() - (image.height() - 1 - shown.all.bottom())), 1);
    }
}

}  // namespace
