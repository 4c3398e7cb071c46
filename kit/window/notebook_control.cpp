// GUINOTEBOOK: major tabs along the top, pages without a tab that follow the
// tabbed page before them, a status line with page arrows, and dialogs as
// page windows.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QToolButton>

#include <algorithm>
#include <vector>

#include "kit/components.h"
#include "window_internal.h"

namespace kit {

namespace {

// Margin in pixels to the left and right of tabs and page, and above and below the page.
constexpr int kInset = 4;

// One page of the notebook. A page with BKA_MAJOR in its style has a tab; one without belongs to
// the nearest tabbed page before it.
struct Page {
    ULONG id = 0;
    USHORT style = 0;
    // Kept in Qt's form, with an ampersand before the underlined letter. BKM_QUERYTABTEXT converts
    // it back.
    QString tab;
    QString status;
    // The handle as the caller gave it, returned by BKM_QUERYPAGEWINDOWHWND even when no widget
    // was found for it.
    HWND window = 0;
    // Becomes null by itself when the widget is destroyed elsewhere, so test it before each use.
    QPointer<QWidget> widget;
    MPARAM data = 0;
};

class NotebookControl;

// The visible side of the notebook: it paints tabs and status line and turns mouse and keys into
// page turns. It keeps no list of pages and asks its owner each time, so a change to the pages
// needs just an update() to show.
class NotebookWidget : public QWidget {
public:
    NotebookWidget(NotebookControl* owner, QWidget* parent);
    QWidget* PageArea() const { return pageArea_; }
    QRect TabRect(int tabIndex, int tabCount) const;
    int TabHeight() const;
    int StatusHeight() const;
    QRect PageRect() const;
    void Relayout();
    // The tabbed page whose underlined letter is c; turned to when turn.
    bool TabWithMnemonic(QChar c, bool turn);

    // BKS_ bits for the shape of the tabs and the alignment of texts, read at each paint.
    unsigned long style = 0;
    int tabWidth = 0;   // 0: fit the texts
    int tabHeight = 0;  // 0: from the font

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    NotebookControl* owner_;
    QWidget* pageArea_;

public:
    // Public because the control shows, hides and enables the arrows in UpdateArrows.
    QToolButton* back;
    QToolButton* forward;
};

// Holds the pages and the id of the top one, and answers the BKM_ messages. Page turns from
// messages, mouse, keys, arrows and Alt+letter all end in TurnTo, which updates the view and then
// notifies the owner.
class NotebookControl : public Control {
public:
    explicit NotebookControl(const ControlContext& c) : Control(c) {
        book_ = new NotebookWidget(this, c.parent);
        book_->style = c.resource->style;
        if (c.resource->data != nullptr) {
            int w = 0, h = 0;
            // Both numbers must be there and positive: "90 28" fixes the tabs at 90 by 28, while
            // "90" alone leaves both sizes to the font.
            if (std::sscanf(c.resource->data, "%d %d", &w, &h) == 2 && w > 0 && h > 0) {
                book_->tabWidth = w;
                book_->tabHeight = h;
            }
        }
        SetWidget(book_);
    }
    ~NotebookControl() override {
        // Page windows belong to their window objects, not to the notebook.
        for (Page& p : pages_)
            if (p.widget) {
                p.widget->hide();
                // Qt deletes a widget's children along with it, so a page still inside the page
                // area would be destroyed with the notebook.
                p.widget->setParent(nullptr);
            }
    }

    bool GetProperty(int property, long& value) const override {
        if (property == KIT_PROP_PAGE) {
            value = static_cast<long>(top_);
            return true;
        }
        return Control::GetProperty(property, value);
    }
    bool SetProperty(int property, long value) override {
        // An unknown page id is ignored, and the property still counts as handled.
        if (property == KIT_PROP_PAGE) {
            TurnTo(static_cast<ULONG>(value));
            return true;
        }
        const bool handled = Control::SetProperty(property, value);
        // A hidden widget hears of its new size only when shown.
        if ((property == KIT_PROP_WIDTH || property == KIT_PROP_HEIGHT) && !book_->isVisible()) {
            book_->Relayout();
            PagesResized();
        }
        return handled;
    }
    void Loaded() override { book_->Relayout(); }

    // mp1 is the page id for most messages, but holds the sizes for BKM_SETDIMENSIONS and a RECTL
    // pointer for BKM_CALCPAGERECT. An unknown message clears handled again, so the caller can
    // treat it otherwise.
    MRESULT Message(ULONG message, MPARAM mp1, MPARAM mp2, bool& handled) override {
        handled = true;
        const ULONG id = static_cast<ULONG>(mp1);
        switch (message) {
            // The low half of mp2 is the new page's style, the high half its place. The answer is
            // the new id, or 0 on failure.
            case BKM_INSERTPAGE: return static_cast<MRESULT>(Insert(id, SHORT1FROMMP(mp2), SHORT2FROMMP(mp2)));
            case BKM_DELETEPAGE: return Delete(id, SHORT1FROMMP(mp2)) ? 1 : 0;
            case BKM_TURNTOPAGE: return TurnTo(id) ? 1 : 0;
            case BKM_QUERYPAGECOUNT: return static_cast<MRESULT>(pages_.size());
            case BKM_QUERYPAGEID: return static_cast<MRESULT>(QueryId(id, SHORT1FROMMP(mp2)));
            case BKM_QUERYPAGEDATA: {
                const Page* p = Find(id);
                return p ? p->data : 0;
            }
            case BKM_QUERYPAGEWINDOWHWND: {
                const Page* p = Find(id);
                return p ? static_cast<MRESULT>(p->window) : 0;
            }
            case BKM_SETPAGEDATA: {
                Page* p = Find(id);
                if (p) p->data = mp2;
                return p ? 1 : 0;
            }
            case BKM_SETPAGEWINDOWHWND: return SetPageWindow(id, static_cast<HWND>(mp2)) ? 1 : 0;
            case BKM_SETTABTEXT:
            case BKM_SETSTATUSLINETEXT: {
                Page* p = Find(id);
                if (!p) return 0;
                const String text(reinterpret_cast<const char*>(mp2));
                if (message == BKM_SETTABTEXT)
                    p->tab = MnemonicText(text);
                else
                    p->status = ToQt(text);
                book_->update();
                return 1;
            }
            case BKM_QUERYTABTEXT:
            case BKM_QUERYSTATUSLINETEXT: {
                const Page* p = Find(id);
                if (!p) return 0;
                // Undoes the conversion of the tab text. Doubled ampersands are parked as \x01
                // first, or they would turn into two tildes: "&Save && Exit" becomes "&Save \x01
                // Exit", then "~Save \x01 Exit", then "~Save & Exit".
                String text = FromQt(message == BKM_QUERYTABTEXT ? QString(p->tab).replace(QLatin1String("&&"), QLatin1String("\x01")).replace(QLatin1Char('&'), QLatin1Char('~')).replace(QLatin1Char('\x01'), QLatin1Char('&')) : p->status);
                // mp2 points to a String object, not to a character buffer. With 0 the caller just
                // gets the length.
                if (mp2 != 0) *reinterpret_cast<String*>(mp2) = text;
                return text.Length();
            }
            case BKM_SETDIMENSIONS:
                // Sizes for other kinds of tab are accepted without effect. A zero width or height
                // hands that measure back to the font.
                if (mp2 == BKA_MAJORTAB) {
                    book_->tabWidth = SHORT1FROMMP(mp1);
                    book_->tabHeight = SHORT2FROMMP(mp1);
                    book_->Relayout();
                }
                return 1;
            case BKM_CALCPAGERECT: return CalcPageRect(reinterpret_cast<RECTL*>(mp1), mp2 != 0) ? 1 : 0;
            default: handled = false; return 0;
        }
    }

    // ---- for the widget ----
    const std::vector<Page>& Pages() const { return pages_; }
    ULONG Top() const { return top_; }
    // Indices into pages_, not tab positions. With tabs on pages 0 and 2 of three, the result is
    // {0, 2}, and the second tab turns to page 2.
    std::vector<int> TabPages() const {
        std::vector<int> tabs;
        for (size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i].style & BKA_MAJOR) tabs.push_back(static_cast<int>(i));
        return tabs;
    }
    int IndexOf(ULONG id) const {
        for (size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i].id == id) return static_cast<int>(i);
        return -1;
    }
    // The first and one past the last page of the tab group holding index.
    std::pair<int, int> Group(int index) const {
        // With tabs on pages 0 and 3 of five, index 1 gives {0, 3} and index 4 gives {3, 5}. Pages
        // before the first tab form a group that starts at 0 without a tab. The index must be
        // valid, so callers rule out -1 first.
        int first = index;
        while (first > 0 && !(pages_[static_cast<size_t>(first)].style & BKA_MAJOR)) --first;
        int end = index + 1;
        while (end < static_cast<int>(pages_.size()) && !(pages_[static_cast<size_t>(end)].style & BKA_MAJOR)) ++end;
        return {first, end};
    }
    // Refuses an index out of range, so arrows and keys can pass the neighbour's index without
    // checking for the ends.
    bool TurnToIndex(int index) {
        if (index < 0 || index >= static_cast<int>(pages_.size())) return false;
        return TurnTo(pages_[static_cast<size_t>(index)].id);
    }
    // Brings a page to the top. Turning to the page already there refreshes the view and succeeds,
    // but sends no notification.
    bool TurnTo(ULONG id) {
        const int index = IndexOf(id);
        if (index < 0) return false;
        const ULONG previous = top_;
        // The new top is set and shown before the owner is told, so a handler that asks for the
        // top page already gets the new one.
        top_ = id;
        ShowTop();
        if (previous != id) {
            // The notice lives on the stack and its address goes out in the message. A receiver
            // that needs it later must copy it.
            PAGESELECTNOTIFY notice{Handle(), previous, id};
            Notify(BKN_PAGESELECTED, reinterpret_cast<MPARAM>(&notice));
        }
        return true;
    }
    // Call after the page area has its new geometry. Pages with BKA_AUTOPAGESIZE are refitted
    // before the owner hears of the new size; others keep theirs for the owner to arrange.
    void PagesResized() {
        for (Page& p : pages_)
            if (p.widget && (p.style & BKA_AUTOPAGESIZE)) p.widget->setGeometry(QRect(QPoint(0, 0), book_->PageRect().size()));
        Notify(BKN_NEWPAGESIZE, static_cast<MPARAM>(Handle()));
    }
    // The arrows stay within the tab's own group. They are hidden when the group has one page, and
    // otherwise disabled at the group's first and last page.
    void UpdateArrows() {
        const int index = IndexOf(top_);
        bool several = false;
        if (index >= 0) {
            auto [first, end] = Group(index);
            several = end - first > 1;
            book_->back->setEnabled(index > first);
            book_->forward->setEnabled(index + 1 < end);
        }
        book_->back->setVisible(several);
        book_->forward->setVisible(several);
    }

private:
    Page* Find(ULONG id) {
        int i = IndexOf(id);
        return i < 0 ? nullptr : &pages_[static_cast<size_t>(i)];
    }
    const Page* Find(ULONG id) const {
        int i = IndexOf(id);
        return i < 0 ? nullptr : &pages_[static_cast<size_t>(i)];
    }

    // Without a place flag the page goes to the end. With the reference at index 1, BKA_NEXT
    // inserts at 2 and BKA_PREV at 1, which moves the reference back. An unknown reference inserts
    // nothing and returns 0.
    ULONG Insert(ULONG reference, USHORT style, USHORT order) {
        size_t at = pages_.size();
        if (order & BKA_FIRST) {
            at = 0;
        } else if (order & (BKA_NEXT | BKA_PREV)) {
            const int ref = IndexOf(reference);
            if (ref < 0) return 0;
            at = static_cast<size_t>(ref) + ((order & BKA_NEXT) ? 1 : 0);
        }
        Page page;
        page.id = nextId_++;
        page.style = style;
        pages_.insert(pages_.begin() + static_cast<long>(at), page);
        // This first choice of a top page sends no BKN_PAGESELECTED.
        if (top_ == 0) top_ = page.id;  // the first page is on top
        // Needed even if the top page stays the same, since a page added to its group can bring
        // out the arrows.
        ShowTop();
        return page.id;
    }

    // Removes a page but not its window, which is hidden and released from the notebook. With
    // BKA_ALL the id is not looked at, and success is reported even for an empty notebook.
    bool Delete(ULONG id, USHORT how) {
        if (how & BKA_ALL) {
            for (Page& p : pages_)
                if (p.widget) {
                    p.widget->hide();
                    p.widget->setParent(nullptr);
                }
            pages_.clear();
            top_ = 0;
            ShowTop();
            return true;
        }
        const int index = IndexOf(id);
        if (index < 0) return false;
        Page& p = pages_[static_cast<size_t>(index)];
        if (p.widget) {
            p.widget->hide();
            p.widget->setParent(nullptr);
        }
        // The reference p must not be used after this: the erase moves later pages into its place.
        pages_.erase(pages_.begin() + index);
        if (top_ == id) {
            // Cleared first so that TurnTo sees a change and sends its notification, with 0 as the
            // previous page.
            top_ = 0;
            // The page that followed moves up to the same index and becomes the top. When the last
            // of three goes, min(2, 1) picks the one before it.
            if (!pages_.empty()) TurnToIndex(std::min(index, static_cast<int>(pages_.size()) - 1));
        }
        ShowTop();
        return true;
    }

    // The flags are tested in this order, and the first match decides. First, last and top need no
    // reference id. There is no wrapping: the page after the last and the one before the first are
    // both 0.
    ULONG QueryId(ULONG id, USHORT how) const {
        if (pages_.empty()) return 0;
        if (how & BKA_FIRST) return pages_.front().id;
        if (how & BKA_LAST) return pages_.back().id;
        if (how & BKA_TOP) return top_;
        const int i = IndexOf(id);
        if (i < 0) return 0;
        if ((how & BKA_NEXT) && i + 1 < static_cast<int>(pages_.size())) return pages_[static_cast<size_t>(i) + 1].id;
        if ((how & BKA_PREV) && i > 0) return pages_[static_cast<size_t>(i) - 1].id;
        return 0;
    }

    // Puts a window on a page in place of the one there before, which is hidden and released. A
    // handle without a widget is still stored, and the page stays blank.
    bool SetPageWindow(ULONG id, HWND window) {
        Page* p = Find(id);
        if (!p) return false;
        if (p->widget) {
            p->widget->hide();
            p->widget->setParent(nullptr);
        }
        p->window = window;
        // The handle may belong to a dialog or frame, or to a single control, so both lookups are
        // tried.
        QWidget* widget = HostFromHandle(window);
        if (widget == nullptr)
            if (Control* control = ControlFromHandle(window)) widget = control->Widget();
        p->widget = widget;
        if (widget) {
            // Qt::Widget drops the window flags, so that a dialog loaded as a window of its own
            // becomes a plain child. Changing the parent also hides it, and ShowTop below shows it
            // again if its page is on top.
            widget->setParent(book_->PageArea(), Qt::Widget);
            // A dialog loaded on its own may have a fixed size; a page follows the notebook.
            widget->setMinimumSize(0, 0);
            widget->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            widget->move(0, 0);
            if (p->style & BKA_AUTOPAGESIZE) widget->resize(book_->PageRect().size());
        }
        ShowTop();
        return true;
    }

    // Converts between the notebook's rectangle and the page's, in coordinates where y grows
    // upwards. With a 400 by 300 notebook, tabs of 28 and a status line of 26, the margins are 5
    // left and right, 32 on top and 30 below. From the window, (0, 0, 400, 300) becomes (5, 30,
    // 395, 268); the other direction adds the margins back.
    bool CalcPageRect(RECTL* rect, bool fromWindow) const {
        if (rect == nullptr) return false;
        const QRect page = book_->PageRect();
        // QRect::right() and bottom() name the last pixel inside, hence the extra 1 in both
        // margins.
        const long left = page.left(), right = book_->width() - page.right() - 1;
        const long top = page.top(), bottom = book_->height() - page.bottom() - 1;
        const long sign = fromWindow ? 1 : -1;
        rect->xLeft += sign * left;
        rect->xRight -= sign * right;
        rect->yBottom += sign * bottom;
        rect->yTop -= sign * top;
        return true;
    }

    // Makes the view match top_ and the page list, so it follows each change to either. With top_
    // at 0 no page matches and the page area is empty.
    void ShowTop() {
        for (Page& p : pages_)
            if (p.widget) p.widget->setVisible(p.id == top_);
        UpdateArrows();
        book_->update();
    }

    NotebookWidget* book_;
    std::vector<Page> pages_;
    // An id, not an index, so inserting or deleting other pages leaves it right. Zero means that
    // no page is on top.
    ULONG top_ = 0;
    // Counts up from a nonzero start and is not reset when pages are deleted, so the id of a
    // deleted page is not handed out again at once.
    ULONG nextId_ = 0x1001;
};

NotebookWidget::NotebookWidget(NotebookControl* owner, QWidget* parent) : QWidget(parent), owner_(owner) {
    setFocusPolicy(Qt::StrongFocus);
    pageArea_ = new QWidget(this);
    back = new QToolButton(this);
    forward = new QToolButton(this);
    back->setArrowType(Qt::LeftArrow);
    forward->setArrowType(Qt::RightArrow);
    back->setAutoRaise(true);
    forward->setAutoRaise(true);
    // The arrows take no focus, so after a click on one the keys still go where they went before.
    back->setFocusPolicy(Qt::NoFocus);
    forward->setFocusPolicy(Qt::NoFocus);
    back->hide();
    forward->hide();
    QObject::connect(back, &QToolButton::clicked, this, [this] { owner_->TurnToIndex(owner_->IndexOf(owner_->Top()) - 1); });
    QObject::connect(forward, &QToolButton::clicked, this,
                     [this] { owner_->TurnToIndex(owner_->IndexOf(owner_->Top()) + 1); });
}

// A fixed height wins over the font's. A font 16 pixels high gives tabs of 28 and a status line of
// 26.
int NotebookWidget::TabHeight() const { return tabHeight > 0 ? tabHeight : fontMetrics().height() + 12; }
int NotebookWidget::StatusHeight() const { return fontMetrics().height() + 10; }

// The room between tabs and status line, one pixel further in at the sides for the frame. A 400 by
// 300 widget with a 16-pixel font gives x 5, y 32, width 390 and height 238.
QRect NotebookWidget::PageRect() const {
    return QRect(kInset + 1, TabHeight() + kInset, width() - 2 * kInset - 2,
                 height() - TabHeight() - StatusHeight() - 2 * kInset);
}

// Used for painting and for mouse hits alike, so that both agree on where a tab is. All tabs have
// the same width.
QRect NotebookWidget::TabRect(int tabIndex, int tabCount) const {
    int w = tabWidth;
    if (w <= 0) {
        // The top page's tab text is drawn bold, so every tab is as wide as
        // its text in bold.
        QFont bold = font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        w = 0;
        // The 24 covers the inset of 10 pixels on each side that paintEvent leaves around the
        // text, with 4 to spare.
        for (int t : owner_->TabPages())
            w = std::max(w, metrics.horizontalAdvance(QString(owner_->Pages()[static_cast<size_t>(t)].tab).remove(QLatin1Char('&'))) + 24);
    }
    const int room = width() - 2 * kInset;
    // Tabs that do not fit are narrowed evenly: five of 100 in a room of 392 become 78 each. Below
    // 8 pixels they stop shrinking and run past the edge.
    if (tabCount > 0 && w * tabCount > room) w = std::max(8, room / tabCount);
    return QRect(kInset + tabIndex * w, 0, w, TabHeight());
}

// Places the page area and the arrows but does not resize the page windows. PagesResized does that
// and has to come afterwards.
void NotebookWidget::Relayout() {
    pageArea_->setGeometry(PageRect());
    const int sh = StatusHeight();
    const int size = sh - 4;
    forward->setGeometry(width() - kInset - size, height() - sh + 2, size, size);
    // Leaves a gap of 2 pixels to the forward arrow: at width 400 and size 22, back covers 350 to
    // 371 and forward starts at 374.
    back->setGeometry(width() - kInset - 2 * size - 2, height() - sh + 2, size, size);
    update();
}

void NotebookWidget::resizeEvent(QResizeEvent*) {
    Relayout();
    owner_->PagesResized();
}

void NotebookWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // One pixel larger than the page area on each side, so the frame is not covered by the page
    // widget.
    const QRect page = PageRect().adjusted(-1, -1, 1, 1);
    // Page frame.
    p.setPen(QPen(pal.color(QPalette::Dark), 1));
    p.setBrush(pal.color(QPalette::Window));
    // Half-pixel offsets put a one-pixel line on the pixel grid, which keeps it sharp with
    // antialiasing.
    p.drawRect(QRectF(page).adjusted(0.5, 0.5, -0.5, -0.5));

    const std::vector<int> tabs = owner_->TabPages();
    const int topIndex = owner_->IndexOf(owner_->Top());
    // A page without a tab marks the tab of its group as current. The value matches no tab if
    // there is no top page or its group has no tab.
    const int topTab = topIndex < 0 ? -1 : owner_->Group(topIndex).first;
    Qt::Alignment textAlign = Qt::AlignLeft;
    if (style & BKS_TABTEXTCENTER) textAlign = Qt::AlignHCenter;
    else if (style & BKS_TABTEXTRIGHT) textAlign = Qt::AlignRight;
    for (size_t t = 0; t < tabs.size(); ++t) {
        const QRect r = TabRect(static_cast<int>(t), static_cast<int>(tabs.size()));
        const bool current = tabs[t] == topTab;
        // The other tabs start 3 pixels lower, so the current one stands out above them.
        const QRectF box = QRectF(r).adjusted(0.5, current ? 0.5 : 3.5, -0.5, current ? 1.0 : 0.0);
        QPainterPath path;
        if (style & BKS_POLYGONTABS) {
            // Narrow tabs get less slant to keep room for the text: a box 30 wide slants by 5, and
            // from 48 on it stays at 8.
            const double slant = std::min(8.0, box.width() / 6);
            path.moveTo(box.left(), box.bottom());
            path.lineTo(box.left() + slant, box.top());
            path.lineTo(box.right() - slant, box.top());
            path.lineTo(box.right(), box.bottom());
        } else if (style & BKS_ROUNDEDTABS) {
            path.addRoundedRect(box.adjusted(0, 0, 0, 6), 6, 6);
        } else {
            path.addRect(box);
        }
        p.setPen(QPen(pal.color(QPalette::Dark), 1));
        p.setBrush(current ? pal.color(QPalette::Window) : pal.color(QPalette::Button).darker(108));
        p.drawPath(path);
        if (current) {  // open into the page
            p.setPen(QPen(pal.color(QPalette::Window), 2));
            p.drawLine(QPointF(box.left() + 1.5, page.top() + 0.5), QPointF(box.right() - 1.5, page.top() + 0.5));
        }
        p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        QFont f = font();
        // TabRect measures in bold for this reason. If the current tab is drawn in another font,
        // change the measuring too.
        f.setBold(current);
        p.setFont(f);
        const QRect textBox = r.adjusted(10, current ? 0 : 3, -10, 0);
        p.drawText(textBox, static_cast<int>(textAlign | Qt::AlignVCenter) | Qt::TextShowMnemonic, owner_->Pages()[static_cast<size_t>(tabs[t])].tab);
        if (current && hasFocus()) {
            p.setPen(QPen(pal.color(QPalette::Highlight), 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(textBox).adjusted(-4, 4, 4, -4));
        }
    }
    p.setFont(font());

    // Status line, beside the arrows.
    if (topIndex >= 0) {
        const Page& top = owner_->Pages()[static_cast<size_t>(topIndex)];
        // A status text set without BKA_STATUSTEXTON in the page's style is kept but not drawn.
        if ((top.style & BKA_STATUSTEXTON) && !top.status.isEmpty()) {
            const int sh = StatusHeight();
            QRect line(kInset + 2, height() - sh, width() - 2 * kInset - 4, sh);
            // Asks whether the arrow is meant to show inside the notebook, whatever the state of
            // the windows around it.
            if (back->isVisibleTo(this)) line.setRight(back->geometry().left() - 6);
            Qt::Alignment a = Qt::AlignLeft;
            if (style & BKS_STATUSTEXTRIGHT) a = Qt::AlignRight;
            else if (style & BKS_STATUSTEXTCENTER) a = Qt::AlignHCenter;
            p.setPen(pal.color(QPalette::WindowText));
            p.drawText(line, static_cast<int>(a | Qt::AlignVCenter), top.status);
        }
    }
}

void NotebookWidget::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    const std::vector<int> tabs = owner_->TabPages();
    for (size_t t = 0; t < tabs.size(); ++t) {
        if (TabRect(static_cast<int>(t), static_cast<int>(tabs.size())).contains(event->position().toPoint())) {
            // A click on the tab of the current group goes back to that group's first page.
            owner_->TurnToIndex(tabs[t]);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

// With the same letter on several tabs the first one wins. The letter must not be null, because a
// tab without an underlined letter yields null too and would match. With turn false it just
// answers, which lets MenuKeyClaimed ask without side effects.
bool NotebookWidget::TabWithMnemonic(QChar c, bool turn) {
    for (int t : owner_->TabPages()) {
        if (MnemonicOf(owner_->Pages()[static_cast<size_t>(t)].tab) != c) continue;
        if (turn) owner_->TurnToIndex(t);
        return true;
    }
    return false;
}

// Left and Right go from tab to tab, landing on the first page of a group. PageUp and PageDown go
// page by page and, unlike the arrow buttons, cross into the next group. At either end the key is
// used up without effect.
void NotebookWidget::keyPressEvent(QKeyEvent* event) {
    const int index = owner_->IndexOf(owner_->Top());
    const std::vector<int> tabs = owner_->TabPages();
    const int first = index < 0 ? -1 : owner_->Group(index).first;
    // Finds nothing when the top page stands before the first tab; Left and Right then do nothing.
    const auto tabPos = std::find(tabs.begin(), tabs.end(), first);
    switch (event->key()) {
        case Qt::Key_Left:
            if (tabPos != tabs.end() && tabPos != tabs.begin()) owner_->TurnToIndex(*(tabPos - 1));
            return;
        case Qt::Key_Right:
            if (tabPos != tabs.end() && tabPos + 1 != tabs.end()) owner_->TurnToIndex(*(tabPos + 1));
            return;
        case Qt::Key_PageDown: owner_->TurnToIndex(index + 1); return;
        case Qt::Key_PageUp: owner_->TurnToIndex(index - 1); return;
        case Qt::Key_Home: owner_->TurnToIndex(0); return;
        case Qt::Key_End: owner_->TurnToIndex(static_cast<int>(owner_->Pages().size()) - 1); return;
        default: QWidget::keyPressEvent(event);
    }
}

void RegisterNotebook() {
    RegisterControlClass(WC_NOTEBOOK_KIT, [](const ControlContext& c) -> std::unique_ptr<Control> {
        return std::make_unique<NotebookControl>(c);
    });
}

// The comma expression registers the class while the program's static objects are set up, so a
// notebook needs no call of GuiRegisterNotebook.
[[maybe_unused]] const bool registered = (RegisterNotebook(), true);

}  // namespace

// Asks the notebooks of a window in turn and stops at the first with such a tab. One on a page out
// of view counts as not visible and is passed over.
bool NotebookTabWithMnemonic(QWidget* window, QChar c, bool turn) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // NotebookWidget does not declare Q_OBJECT, so qobject_cast cannot tell it from other
        // widgets.
        auto* book = dynamic_cast<NotebookWidget*>(widget);
        if (book != nullptr && book->isVisible() && book->isEnabled() && book->TabWithMnemonic(c, turn)) return true;
    }
    return false;
}

}  // namespace kit

// Repeats the registration made at start-up and reports success in each case. The anchor block
// handle is not used.
bool GuiRegisterNotebook(HAB) {
    kit::RegisterNotebook();
    return true;
}
