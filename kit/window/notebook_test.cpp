// The notebook through a loaded dialog and page dialogs: insertion orders,
// tabs and tab-less pages, turning by mouse and keyboard, notices.
#include <gtest/gtest.h>

#include <QToolButton>
#include <QtTest/QTest>

#include <mutex>
#include <vector>

#include "kit/components.h"
#include "test_resources.h"
#include "window_internal.h"

namespace {

// SetUp reaches the page dialogs as kFirstPageDialog + i for i from 0 to 4, so the ids 9210 to
// 9214 have to stay consecutive.
constexpr int kBookDialog = 9200;
constexpr int kBook = 9201;
constexpr int kFirstPageDialog = 9210;

// The 60 in the last string is also the step ClickTab counts tabs with, so the two numbers have to
// change together.
const ControlResource kBookControls[] = {
    {WC_NOTEBOOK_KIT, kBook, "", 4, 4, 250, 130,
     WS_VISIBLE | WS_TABSTOP | BKS_MAJORTABTOP | BKS_POLYGONTABS | BKS_TABTEXTCENTER | BKS_STATUSTEXTRIGHT, nullptr,
     -1, -1, "60 24"},
};
// One row per page, in insertion order; kBookDialogs points at each row with a control count of 1.
const ControlResource kPageControls[5][1] = {
    {{WC_STATIC, 9220, "Page A", 5, 5, 60, 8, WS_VISIBLE}}, {{WC_STATIC, 9221, "Page B", 5, 5, 60, 8, WS_VISIBLE}},
    {{WC_STATIC, 9222, "Page B2", 5, 5, 60, 8, WS_VISIBLE}}, {{WC_STATIC, 9223, "Page B3", 5, 5, 60, 8, WS_VISIBLE}},
    {{WC_STATIC, 9224, "Page C", 5, 5, 60, 8, WS_VISIBLE}},
};
const DialogResource kBookDialogs[] = {
    {kBookDialog, "Notebook", 10, 10, 258, 140, 0, FCF_TITLEBAR, "8.Helv", kBookControls, 1},
    {kFirstPageDialog + 0, "", 0, 0, 100, 60, 0, 0, "8.Helv", kPageControls[0], 1},
    {kFirstPageDialog + 1, "", 0, 0, 100, 60, 0, 0, "8.Helv", kPageControls[1], 1},
    {kFirstPageDialog + 2, "", 0, 0, 100, 60, 0, 0, "8.Helv", kPageControls[2], 1},
    {kFirstPageDialog + 3, "", 0, 0, 100, 60, 0, 0, "8.Helv", kPageControls[3], 1},
    {kFirstPageDialog + 4, "", 0, 0, 100, 60, 0, 0, "8.Helv", kPageControls[4], 1},
};

// The two page ids carried by one BKN_PAGESELECTED notice: the page left and the page turned to.
struct Turn {
    ULONG previous;
    ULONG next;
};
// Guards turns and newPageSizes. Both are globals because BookProc is a plain function that has no
// access to the fixture.
std::mutex turnMutex;
std::vector<Turn> turns;
int newPageSizes = 0;

// Records the notebook's notices for the tests. The low half of mp1 is the control's id and the
// high half the notice code. The ids are copied out of the structure behind mp2, so no pointer to
// it is kept after the call. Everything that doesn't come from kBook goes on to the default frame
// and dialog handling.
MRESULT BookProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message == WM_CONTROL && SHORT1FROMMP(mp1) == kBook) {
        std::lock_guard lock(turnMutex);
        if (SHORT2FROMMP(mp1) == BKN_PAGESELECTED) {
            const auto* n = reinterpret_cast<const PAGESELECTNOTIFY*>(mp2);
            turns.push_back({n->ulPageIdCur, n->ulPageIdNew});
        } else if (SHORT2FROMMP(mp1) == BKN_NEWPAGESIZE) {
            ++newPageSizes;
        }
        return 0;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

// WM_COMMAND ends here, so it never reaches the default dialog procedure, which in Presentation
// Manager dismisses the dialog.
MRESULT PageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message == WM_COMMAND) return 0;
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

class NotebookTest : public ::testing::Test {
protected:
    // Builds the book every test starts from. The order matters: the notebook class and the dialog
    // resources are registered before the load that needs them, and book is attached by its id
    // only once the dialog exists.
    void SetUp() override {
        testres::Register();
        GuiRegisterNotebook(nullptr);
        GuiRegisterDialogs(kBookDialogs, static_cast<int>(std::size(kBookDialogs)));
        dialog.Set(0, kBookDialog, "Dialog", BookProc);
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        book.Set(dialog, kBook);
        for (int i = 0; i < 5; ++i) {
            pages[i].Set(0, kFirstPageDialog + i, "Dialog", PageProc);
            // The pages are loaded without a parent window; the notebook gets each one later
            // through BKM_SETPAGEWINDOWHWND.
            ASSERT_NE(pages[i].Load(GuiNullWindow()), 0);
        }
        // A (tab), B (tab) with B2 and B3 without tabs, C (tab).
        const char* tabs[] = {"~Alpha", "~Beta", nullptr, nullptr, "~Gamma"};
        const char* status[] = {"Alpha ", "Beta - Page 1 of 3 ", "Beta - Page 2 of 3 ", "Beta - Page 3 of 3 ",
                                "Gamma "};
        // The first insertion has no page to refer to, so it passes 0 with BKA_FIRST. Each later
        // one names the page before it with BKA_NEXT, which makes the ids run in the same order as
        // pages.
        ULONG previous = 0;
        for (int i = 0; i < 5; ++i) {
            // Only a page with a tab text gets BKA_MAJOR. Pages 2 and 3 go without it and so count
            // as further pages of Beta, the tab before them.
            const USHORT style = BKA_AUTOPAGESIZE | BKA_STATUSTEXTON | (tabs[i] ? BKA_MAJOR : 0);
            ids[i] = static_cast<ULONG>(
                book.SendMsg(BKM_INSERTPAGE, static_cast<MPARAM>(previous), MPFROM2SHORT(style, i == 0 ? BKA_FIRST : BKA_NEXT)));
            ASSERT_NE(ids[i], 0u);
            book.SendMsg(BKM_SETPAGEWINDOWHWND, static_cast<MPARAM>(ids[i]), static_cast<MPARAM>(pages[i].Handle()));
            // The page data is the address of the fixture's own window object, which the first
            // test expects to get back unchanged.
            book.SendMsg(BKM_SETPAGEDATA, static_cast<MPARAM>(ids[i]), reinterpret_cast<MPARAM>(&pages[i]));
            if (tabs[i]) book.SendMsg(BKM_SETTABTEXT, static_cast<MPARAM>(ids[i]), reinterpret_cast<MPARAM>(tabs[i]));
            book.SendMsg(BKM_SETSTATUSLINETEXT, static_cast<MPARAM>(ids[i]), reinterpret_cast<MPARAM>(status[i]));
            previous = ids[i];
        }
        // Drops whatever notices the building of the book caused, so that each test counts from
        // zero.
        std::lock_guard lock(turnMutex);
        turns.clear();
        newPageSizes = 0;
    }
    void TearDown() override {
        dialog.Unload();
        for (auto& p : pages) p.Unload();
        kit::test::ProcessEvents();
    }

    QWidget* Book() { return kit::test::WidgetOf(book); }
    // Asks for the status line of the page on top at the moment of the call; the notebook fills in
    // the local string through its address.
    String Status() {
        String text;
        book.SendMsg(BKM_QUERYSTATUSLINETEXT, book.GetProperty(KIT_PROP_PAGE), reinterpret_cast<MPARAM>(&text));
        return text;
    }
    // Returns a copy made under the lock, so callers can compare it without holding the mutex.
    std::vector<Turn> Turns() {
        std::lock_guard lock(turnMutex);
        return turns;
    }
    // Clicks the middle of a tab, counted from 0: tab 1 gives x = 4 + 60 + 30 = 94 and tab 2 gives
    // 154. This fits only the fixed tab width from kBookControls.
    void ClickTab(int tab) { QTest::mouseClick(Book(), Qt::LeftButton, {}, QPoint(4 + 60 * tab + 30, 14)); }
    // Finds hidden arrows too, since findChildren doesn't look at visibility; a test can therefore
    // keep the pointer and check that the arrow has gone from view.
    QToolButton* Arrow(Qt::ArrowType type) {
        for (QToolButton* b : Book()->findChildren<QToolButton*>())
            if (b->arrowType() == type) return b;
        return nullptr;
    }

    _WINDOW dialog;
    _WINDOW book;
    _WINDOW pages[5];
    ULONG ids[5] = {};
};

TEST_F(NotebookTest, PagesKeepTheInsertionOrderAndTheFirstIsOnTop) {
    EXPECT_EQ(book.SendMsg(BKM_QUERYPAGECOUNT), 5);
    ULONG id = static_cast<ULONG>(book.SendMsg(BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0)));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(id, ids[i]) << i;
        EXPECT_EQ(book.SendMsg(BKM_QUERYPAGEDATA, static_cast<MPARAM>(id)), reinterpret_cast<MPARAM>(&pages[i]));
        // Steps from page to page. After the fifth page there is no next one and the query gives
        // 0, which is checked below the loop.
        id = static_cast<ULONG>(book.SendMsg(BKM_QUERYPAGEID, static_cast<MPARAM>(id), MPFROM2SHORT(BKA_NEXT, 0)));
    }
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(static_cast<ULONG>(book.GetProperty(KIT_PROP_PAGE)), ids[0]);
    EXPECT_EQ(Status(), String("Alpha "));
    // BKA_PREV and a reference that is no page.
    const ULONG before = static_cast<ULONG>(
        book.SendMsg(BKM_INSERTPAGE, static_cast<MPARAM>(ids[4]), MPFROM2SHORT(BKA_MAJOR, BKA_PREV)));
    EXPECT_EQ(book.SendMsg(BKM_QUERYPAGEID, static_cast<MPARAM>(before), MPFROM2SHORT(BKA_NEXT, 0)),
              static_cast<MPARAM>(ids[4]));
    // An unknown reference page makes the insertion fail with 0 in place of an id.
    EXPECT_EQ(book.SendMsg(BKM_INSERTPAGE, 0x7777, MPFROM2SHORT(BKA_MAJOR, BKA_NEXT)), 0);
}

TEST_F(NotebookTest, MouseOnTabsAndArrowsTurnsAndReportsIds) {
    kit::test::ProcessEvents();
    ClickTab(1);  // Beta
    EXPECT_EQ(static_cast<ULONG>(book.GetProperty(KIT_PROP_PAGE)), ids[1]);
    EXPECT_EQ(Status(), String("Beta - Page 1 of 3 "));
    QToolButton* forward = Arrow(Qt::RightArrow);
    ASSERT_NE(forward, nullptr);
    EXPECT_TRUE(forward->isVisibleTo(Book()));
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(Status(), String("Beta - Page 2 of 3 "));
    QTest::mouseClick(forward, Qt::LeftButton);
    EXPECT_EQ(Status(), String("Beta - Page 3 of 3 "));
    EXPECT_FALSE(forward->isEnabled());  // the last page of the tab
    ClickTab(2);  // Gamma, a single page: no arrows
    EXPECT_FALSE(forward->isVisibleTo(Book()));
    ClickTab(2);  // already on top: no notice
    // Five clicks, four turns: Alpha to Beta, two arrow steps within Beta, then Gamma. The second
    // click on Gamma adds nothing.
    const std::vector<Turn> expected = {{ids[0], ids[1]}, {ids[1], ids[2]}, {ids[2], ids[3]}, {ids[3], ids[4]}};
    const std::vector<Turn> got = Turns();
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].previous, expected[i].previous) << i;
        EXPECT_EQ(got[i].next, expected[i].next) << i;
    }
    // Only the top page's window shows.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(kit::test::WidgetOf(pages[i])->isVisibleTo(Book()), i == 4) << i;
}

TEST_F(NotebookTest, KeysMoveBetweenTabsAndPages) {
    Book()->setFocus();
    // Each step starts from the page the step before it ended on, so the rows can't be reordered
    // freely. Left and Right go by tabs: from Gamma, Left lands on Beta's first page (1), while
    // PageUp goes to the page just before, Beta's third (3).
    struct Step {
        Qt::Key key;
        int page;
        const char* status;
    } steps[] = {
        {Qt::Key_Right, 1, "Beta - Page 1 of 3 "}, {Qt::Key_PageDown, 2, "Beta - Page 2 of 3 "},
        {Qt::Key_Right, 4, "Gamma "},               {Qt::Key_Left, 1, "Beta - Page 1 of 3 "},
        {Qt::Key_End, 4, "Gamma "},                 {Qt::Key_PageUp, 3, "Beta - Page 3 of 3 "},
        {Qt::Key_Home, 0, "Alpha "},                {Qt::Key_Left, 0, "Alpha "},
    };
    for (const Step& s : steps) {
        QTest::keyClick(Book(), s.key);
        EXPECT_EQ(static_cast<ULONG>(book.GetProperty(KIT_PROP_PAGE)), ids[s.page]) << s.status;
        EXPECT_EQ(Status(), String(s.status));
    }
    EXPECT_EQ(Turns().size(), 7u);  // the last Left stays on Alpha
}

TEST_F(NotebookTest, PagePropertyTurnsAndPageRectFitsInside) {
    // The property takes a page id, not a position. Going from Alpha straight to Beta's third page
    // is one turn with one notice, without stops at the pages between.
    book.SetProperty(KIT_PROP_PAGE, static_cast<long>(ids[3]));
    ASSERT_EQ(Turns().size(), 1u);
    EXPECT_EQ(Turns()[0].previous, ids[0]);
    EXPECT_EQ(Turns()[0].next, ids[3]);
    // The rectangle counts y from the bottom edge, so yTop is the larger value and the height is
    // yTop - yBottom.
    RECTL r{0, 0, book.GetProperty(KIT_PROP_WIDTH), book.GetProperty(KIT_PROP_HEIGHT)};
    // The last parameter picks the direction: 1 turns a window rectangle into the page rectangle,
    // 0 does the reverse.
    ASSERT_NE(book.SendMsg(BKM_CALCPAGERECT, reinterpret_cast<MPARAM>(&r), 1), 0);
    EXPECT_GT(r.xLeft, 0);
    EXPECT_GT(r.yBottom, 0);
    EXPECT_LT(r.xRight, book.GetProperty(KIT_PROP_WIDTH));
    EXPECT_LT(r.yTop, book.GetProperty(KIT_PROP_HEIGHT));
    // Automatic page size: the page window fills the page rectangle.
    EXPECT_EQ(kit::test::WidgetOf(pages[3])->width(), r.xRight - r.xLeft);
    EXPECT_EQ(kit::test::WidgetOf(pages[3])->height(), r.yTop - r.yBottom);
    // And back from the page to the window.
    ASSERT_NE(book.SendMsg(BKM_CALCPAGERECT, reinterpret_cast<MPARAM>(&r), 0), 0);
    EXPECT_EQ(r.xLeft, 0);
    EXPECT_EQ(r.yTop, book.GetProperty(KIT_PROP_HEIGHT));
}

TEST_F(NotebookTest, NewSizeResizesPagesAndNotifies) {
    book.SetProperty(KIT_PROP_WIDTH, 400);
    book.SetProperty(KIT_PROP_HEIGHT, 260);
    kit::test::ProcessEvents();
    {
        // The lock is confined to this block because BookProc takes it as well and std::mutex is
        // not recursive; it has to be free before events run again.
        std::lock_guard lock(turnMutex);
        // Width and height are set one after the other, so more than one notice is accepted.
        EXPECT_GE(newPageSizes, 1);
    }
    RECTL r{0, 0, 400, 260};
    book.SendMsg(BKM_CALCPAGERECT, reinterpret_cast<MPARAM>(&r), 1);
    EXPECT_EQ(kit::test::WidgetOf(pages[0])->width(), r.xRight - r.xLeft);
    book.SetProperty(KIT_PROP_PAGE, static_cast<long>(ids[2]));
    kit::test::ProcessEvents();
    Book()->grab().save(QStringLiteral("/tmp/qv-notebook.png"), "PNG");
}

// The top page's tab text is drawn bold: tabs fitted to their texts show it
// whole. Measured on the picture: the dark pixels of the first tab's text.
TEST_F(NotebookTest, TabsFittedToTheirTextsShowTheBoldTopTextWhole) {
    // The tilde marks the mnemonic and is not drawn as a character, which is why the text measured
    // further down has none.
    const char* text = "~Connection Settings";
    book.SendMsg(BKM_SETDIMENSIONS, MPFROM2SHORT(0, 0), BKA_MAJORTAB);
    book.SetProperty(KIT_PROP_WIDTH, 600);  // room for three such tabs
    book.SendMsg(BKM_SETTABTEXT, static_cast<MPARAM>(ids[0]), reinterpret_cast<MPARAM>(text));
    kit::test::WidgetOf(dialog)->show();
    kit::test::ProcessEvents();
    const QImage picture = Book()->grab().toImage();
    QFont bold = Book()->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    // With a font height of 15, for example, the band is 27 and the scan below covers rows 2 to
    // 25.
    const int band = metrics.height() + 12;  // the tab row
    int first = -1, last = -1;
    for (int x = 0; x < picture.width(); ++x) {
        bool ink = false;
        for (int y = 2; y < band - 1 && !ink; ++y) ink = qGray(picture.pixel(x, y)) < 90;
        if (!ink) continue;
        // A gap wider than two blanks ends the text. The single blank between the two words stays
        // below that, so both words count as one run.
        if (first >= 0 && x - last > metrics.horizontalAdvance(u' ') * 2) break;  // the next tab's text
        if (first < 0) first = x;
        last = x;
    }
    ASSERT_GE(first, 0);
    const int whole = metrics.tightBoundingRect(QStringLiteral("Connection Settings")).width();
    // One pixel of difference is allowed between the drawn and the computed width.
    EXPECT_GE(last - first + 1, whole - 1) << "drawn " << last - first + 1 << " of " << whole << " pixels";
}

// Deletes a page from the middle of Beta: the following page comes to the top, not the one before.
// An emptied notebook reports 0 as its page.
TEST_F(NotebookTest, DeletingTheTopPageTurnsToItsNeighbour) {
    book.SetProperty(KIT_PROP_PAGE, static_cast<long>(ids[2]));
    EXPECT_EQ(book.SendMsg(BKM_DELETEPAGE, static_cast<MPARAM>(ids[2]), BKA_SINGLE), 1);
    EXPECT_EQ(book.SendMsg(BKM_QUERYPAGECOUNT), 4);
    EXPECT_EQ(static_cast<ULONG>(book.GetProperty(KIT_PROP_PAGE)), ids[3]);
    EXPECT_EQ(book.SendMsg(BKM_DELETEPAGE, 0, BKA_ALL), 1);
    EXPECT_EQ(book.SendMsg(BKM_QUERYPAGECOUNT), 0);
    EXPECT_EQ(book.GetProperty(KIT_PROP_PAGE), 0);
}

}  // namespace
