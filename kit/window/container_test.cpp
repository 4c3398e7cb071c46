// The container through a loaded dialog: five columns, 1,000 records,
// emphasis, the prefix search and Enter.
#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QtTest/QTest>

#include <mutex>
#include <vector>

#include "kit/components.h"
#include "kit/date.h"
#include "test_resources.h"
#include "window_internal.h"

namespace {

// Loads a real dialog holding one container from static resource tables and checks the container
// twice over, through the Cnr calls and through the tree widget beneath it. SetUp registers the
// classes and resources, loads the dialog and inserts the columns; the tests then add their own
// records, many of them through Fill. Notifications take another path: CnrProc receives them as
// the dialog's window procedure and stores the records in a list that outlives each fixture, so
// SetUp empties it.
constexpr int kCnrDialog = 9300;
constexpr int kCnr = 9301;

const ControlResource kCnrControls[] = {
    {WC_CONTAINER_KIT, kCnr, "", 0, 0, 250, 120, WS_VISIBLE | WS_TABSTOP},
};
const DialogResource kCnrDialogs[] = {
    {kCnrDialog, "Files", 10, 10, 250, 120, 0, FCF_TITLEBAR, "8.Helv", kCnrControls, 1},
};

std::mutex enterMutex;
std::vector<PRECORDCORE> entered;

// The first parameter packs the control id in the low half and the notification code in the high
// half, and for CN_ENTER the second carries the record. Whatever is not this container's Enter
// goes on to the default dialog handling.
MRESULT CnrProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message == WM_CONTROL && SHORT1FROMMP(mp1) == kCnr && SHORT2FROMMP(mp1) == CN_ENTER) {
        std::lock_guard lock(enterMutex);
        entered.push_back(reinterpret_cast<PRECORDCORE>(mp2));
        return 0;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

class ContainerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testres::Register();
        GuiRegisterContainer(nullptr);
        GuiRegisterDialogs(kCnrDialogs, 1);
        // Registration has to come before Load, which builds the dialog and its container from the
        // registered tables.
        dialog.Set(0, kCnrDialog, "Dialog", CnrProc);
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        cnr.Set(dialog, kCnr);
        // Icon, File, Total Time, Last Connect, Days.
        PFIELDINFO f = CnrAllocColumns(cnr, 5);
        const ULONG kinds[] = {CFA_BITMAPORICON, CFA_STRING, CFA_STRING, CFA_DATE, CFA_ULONG};
        const char* titles[] = {nullptr, "File", "Total Time", "Last Connect", "Days"};
        // The loop below walks f off the end of the chain, so the head is kept for the insertion.
        PFIELDINFO first = f;
        for (int i = 0; i < 5; ++i, f = f->pNextFieldInfo) {
            // Checked before the first dereference, so a chain shorter than five ends the set-up
            // here.
            ASSERT_NE(f, nullptr);
            f->flData = kinds[i];
            f->title = titles[i];
            columns[i] = f;
        }
        ASSERT_TRUE(CnrInsertColumns(cnr, first, 5, true));
        std::lock_guard lock(enterMutex);
        entered.clear();
    }
    void TearDown() override {
        // Records go before the columns their fields belong to. The call may also meet an empty
        // container, as after the test that frees its records itself.
        CnrFreeAllRecords(cnr);
        CnrFreeColumns(cnr);
        dialog.Unload();
        kit::test::ProcessEvents();
    }

    // Allocates one chain of count records but inserts them one by one. The link to the next
    // record is read after the insertion, so inserting must leave it intact. Index i of the result
    // is the i-th record inserted.
    std::vector<PRECORDCORE> Fill(int count) {
        std::vector<PRECORDCORE> out;
        PRECORDCORE r = CnrAllocRecords(cnr, count);
        const Image icon = GuiProgramIcon();
        for (int i = 0; i < count; ++i, r = r->preccNextRecord) {
            const String name = String("LOG") + GuiStr(i);
            r->pszIcon = r->pszName = r->pszText = r->pszTree = name;
            EXPECT_TRUE(CnrInsertRecord(cnr, r));
            CnrSetFieldImage(cnr, r, columns[0], icon);
            CnrSetFieldText(cnr, r, columns[1], name);
            CnrSetFieldText(cnr, r, columns[2], "0000:00:00");
            // Odd records get no date, which leaves unset fields to test. Record 2 gets day 3,
            // month 3; days stop at 28, so every month accepts them.
            if (i % 2 == 0) CnrSetFieldDate(cnr, r, columns[3], CDATE{i % 28 + 1, i % 12 + 1, 1999});
            // Record 999 gets 999 * 4000000 = 3996000000, which is above the signed 32-bit maximum
            // of 2147483647 but still fits 32 unsigned bits.
            if (i % 3 == 0) CnrSetFieldNumber(cnr, r, columns[4], static_cast<unsigned long>(i) * 4000000UL);
            CnrRefreshRecord(cnr, r);
            out.push_back(r);
        }
        return out;
    }
    QTreeWidget* Tree() { return static_cast<QTreeWidget*>(kit::test::WidgetOf(cnr)); }

    _WINDOW dialog;
    _WINDOW cnr;
    PFIELDINFO columns[5] = {};
};

TEST_F(ContainerTest, ThousandRecordsInFiveColumns) {
    const std::vector<PRECORDCORE> records = Fill(1000);
    EXPECT_EQ(CnrRecordCount(cnr), 1000);
    QTreeWidget* tree = Tree();
    ASSERT_EQ(tree->columnCount(), 5);
    EXPECT_EQ(tree->headerItem()->text(1), QStringLiteral("File"));
    EXPECT_EQ(tree->headerItem()->text(4), QStringLiteral("Days"));
    // The icon column was given a null title, which must show as an empty header.
    EXPECT_TRUE(tree->headerItem()->text(0).isEmpty());
    QTreeWidgetItem* row = tree->topLevelItem(999);
    EXPECT_EQ(row->text(1), QStringLiteral("LOG999"));
    EXPECT_EQ(row->text(4), QStringLiteral("3996000000"));  // unsigned 32-bit
    EXPECT_TRUE(row->text(3).isEmpty());                     // never set
    EXPECT_EQ(tree->topLevelItem(2)->text(3), QStringLiteral("03/03/1999"));
    EXPECT_FALSE(tree->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(CnrFieldNumber(cnr, records[999], columns[4]), 3996000000UL);
    EXPECT_FALSE(CnrFieldIsSet(cnr, records[1], columns[3]));
    // The insertion order walks the records.
    PRECORDCORE r = CnrFirstRecord(cnr);
    // Stepping past record 999 leaves r null, which the check after the loop relies on.
    for (int i = 0; i < 1000; ++i, r = CnrNextRecord(cnr, r)) ASSERT_EQ(r, records[static_cast<size_t>(i)]);
    EXPECT_EQ(r, nullptr);
    CnrFreeAllRecords(cnr);
    EXPECT_EQ(CnrRecordCount(cnr), 0);
    EXPECT_EQ(cnr.GetProperty(KIT_PROP_CNR_INUSE), 0);
}

TEST_F(ContainerTest, DatesFollowTheNationalOrderAndSeparator) {
    const std::vector<PRECORDCORE> records = Fill(1);
    const struct {
        int order;
        const char* separator;
        const char* shown;
    } cases[] = {
        {-1, nullptr, "12/06/1996"},  // the C locale: month, day, year and "/"
        {DATE_ORDER_DMY, ".", "06.12.1996"},
        {DATE_ORDER_YMD, "-", "1996-12-06"},
    };
    for (const auto& c : cases) {
        SetNationalDateOrder(c.order);
        SetNationalDateSeparator(c.separator);
        // The date is written again after each change of settings. It is day 6, month 12, so
        // swapped day and month would show.
        CnrSetFieldDate(cnr, records[0], columns[3], CDATE{6, 12, 1996});
        CnrRefreshRecord(cnr, records[0]);
        EXPECT_EQ(Tree()->topLevelItem(0)->text(3), QString::fromUtf8(c.shown));
    }
    // These settings belong to no container and outlast the test, so they are put back for the
    // tests that expect "/" dates.
    SetNationalDateOrder(-1);
    SetNationalDateSeparator(String());
}

TEST_F(ContainerTest, InUseEmphasisMovesBetweenRecords) {
    const std::vector<PRECORDCORE> records = Fill(1000);
    EXPECT_EQ(cnr.GetProperty(KIT_PROP_CNR_INUSE), 0);
    for (size_t i : {size_t{10}, size_t{500}, size_t{999}, size_t{0}}) {
        // As a program does it: the record that has it loses it, the new one gets it.
        if (PRECORDCORE old = CnrRecordOf(cnr.GetProperty(KIT_PROP_CNR_INUSE)))
            CnrSetEmphasis(cnr, old, CRA_INUSE, false);
        CnrSetEmphasis(cnr, records[i], CRA_INUSE, true);
        EXPECT_EQ(CnrRecordOf(cnr.GetProperty(KIT_PROP_CNR_INUSE)), records[i]);
        int marked = 0;
        // Counting over all records catches a mark left behind on an earlier one, which would give
        // 2.
        for (PRECORDCORE r : records) marked += (CnrEmphasis(cnr, r) & CRA_INUSE) ? 1 : 0;
        EXPECT_EQ(marked, 1);
        EXPECT_TRUE(Tree()->topLevelItem(static_cast<int>(i))->font(1).bold());
    }
    // Row 999 was in use just before row 0, so it must have lost its bold face.
    EXPECT_FALSE(Tree()->topLevelItem(999)->font(1).bold());
    // Giving it to another record moves it as well.
    cnr.SetProperty(KIT_PROP_CNR_INUSE, reinterpret_cast<long>(records[7]));
    EXPECT_EQ(CnrRecordOf(cnr.GetProperty(KIT_PROP_CNR_INUSE)), records[7]);
    // Record 0 was the last one marked in the loop. Setting the property must clear it without a
    // separate emphasis call.
    EXPECT_EQ(CnrEmphasis(cnr, records[0]) & CRA_INUSE, 0u);
    Tree()->grab().save(QStringLiteral("/tmp/qv-container.png"), "PNG");
}

TEST_F(ContainerTest, SelectedAndCursoredEmphasis) {
    const std::vector<PRECORDCORE> records = Fill(20);
    CnrSetEmphasis(cnr, records[4], CRA_SELECTED, true);
    EXPECT_EQ(CnrRecordOf(cnr.GetProperty(KIT_PROP_CNR_SELECTED)), records[4]);
    // Record 4 is not deselected first: selecting another record must do that by itself.
    CnrSetEmphasis(cnr, records[6], CRA_SELECTED, true);
    EXPECT_EQ(CnrRecordOf(cnr.GetProperty(KIT_PROP_CNR_SELECTED)), records[6]);
    EXPECT_EQ(CnrEmphasis(cnr, records[4]) & CRA_SELECTED, 0u);
    CnrSetEmphasis(cnr, records[9], CRA_CURSORED, true);
    EXPECT_EQ(CnrRecordOf(cnr.GetProperty(KIT_PROP_CNR_CURSORED)), records[9]);
    // Moving the cursor to record 9 must leave the selection on record 6.
    EXPECT_EQ(CnrRecordOf(cnr.GetProperty(KIT_PROP_CNR_SELECTED)), records[6]);
}

TEST_F(ContainerTest, SearchFindsTheFirstRecordBeginningWithTheText) {
    PRECORDCORE r = CnrAllocRecords(cnr, 4);
    const char* names[] = {"AB", "A", "abc", "B"};
    std::vector<PRECORDCORE> records;
    for (const char* n : names) {
        r->pszText = n;
        CnrInsertRecord(cnr, r);
        records.push_back(r);
        r = r->preccNextRecord;
    }
    struct Case {
        const char* prefix;
        // Index of the expected record, or -1 for none. "A" finds "AB" at 0, not the exact "A" at
        // 1, because insertion order decides. "ABC" finds nothing: "AB" is too short and "abc"
        // differs in case.
        int index;
    } cases[] = {{"A", 0}, {"AB", 0}, {"a", 2}, {"B", 3}, {"ABC", -1}, {"C", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(CnrSearchString(cnr, c.prefix), c.index < 0 ? nullptr : records[static_cast<size_t>(c.index)])
            << c.prefix;
}

TEST_F(ContainerTest, EnterNotifiesTheRecordUnderTheCursor) {
    const std::vector<PRECORDCORE> records = Fill(30);
    WinShowWindow(dialog.Handle(), true);
    kit::test::ProcessEvents();
    QTreeWidget* tree = Tree();
    tree->setFocus();
    // The cursor starts on record 3, so Down moves it to 4 and Return must report record 4.
    CnrSetEmphasis(cnr, records[3], CRA_CURSORED | CRA_SELECTED, true);
    QTest::keyClick(tree->viewport(), Qt::Key_Down);
    QTest::keyClick(tree, Qt::Key_Return);
    // Locked only after the key clicks. CnrProc takes the same non-recursive mutex, so holding it
    // while the notification is delivered would block.
    std::lock_guard lock(enterMutex);
    ASSERT_GE(entered.size(), 1u);
    EXPECT_EQ(entered[0], records[4]);
}

TEST_F(ContainerTest, CallsFromAnotherThreadReachTheContainer) {
    // Written by the worker through the reference capture and read here only after Wait has
    // returned.
    PRECORDCORE r = nullptr;
    // The kit's wait keeps serving the worker's calls; a plain join would not.
    Thread worker = GuiCreateThread([&] {
        r = CnrAllocRecords(cnr, 1);
        r->pszText = "FROMTHREAD";
        CnrInsertRecord(cnr, r);
        CnrSetFieldText(cnr, r, columns[1], "FROMTHREAD");
        CnrRefreshRecord(cnr, r);
    }, 0);
    worker.Wait();
    EXPECT_EQ(CnrRecordCount(cnr), 1);
    EXPECT_TRUE(CnrFieldIsSet(cnr, r, columns[1]));
    EXPECT_EQ(Tree()->topLevelItem(0)->text(1), QStringLiteral("FROMTHREAD"));
}

}  // namespace
