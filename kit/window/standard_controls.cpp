// Standard controls: static text, group box, entry field, buttons, list box,
// combo box, and plain stand-ins for the status bar and its fields.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStylePainter>
#include <qdrawutil.h>
#include <QApplication>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <map>
#include <string>

#include "window_internal.h"

namespace kit {

QIcon FrameIcon(int module, int id);

namespace {

unsigned long Style(const ControlContext& c) { return c.resource->style; }
// A resource without text gives an empty string, so the constructors below need no null check.
String ResourceText(const ControlContext& c) { return String(c.resource->text != nullptr ? c.resource->text : ""); }

// DT_RIGHT is tested last and wins when DT_CENTER is set too. With neither the text is at the
// left, and without DT_VCENTER at the top.
Qt::Alignment TextAlignment(unsigned long style) {
    Qt::Alignment a = Qt::AlignLeft;
    if (style & DT_CENTER) a = Qt::AlignHCenter;
    if (style & DT_RIGHT) a = Qt::AlignRight;
    return a | ((style & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop);
}

// Controls whose text is just the widget's text.
class TextControl : public Control {
public:
    using Control::Control;
    // Returns the kept string, not what the widget shows, so "~Open" comes back with its "~".
    bool GetText(int property, String& text) const override {
        if (property != KIT_PROP_TEXT) return false;
        text = text_;
        return true;
    }
    // text_ is never left null. The call ends in the virtual Show, so a derived constructor must
    // create its widget before it sets the first text.
    bool SetText(int property, const String& text) override {
        if (property != KIT_PROP_TEXT) return false;
        text_ = text.IsNull() ? String::Empty() : text;
        Show(text_);
        return true;
    }

protected:
    virtual void Show(const String& text) = 0;
    String text_;
};

class StaticControl : public TextControl {
public:
    explicit StaticControl(const ControlContext& c) : TextControl(c) {
        label_ = new QLabel(c.parent);
        // Settled before SetText below, because Show chooses between icon and text by it.
        icon_ = (Style(c) & 0x0F) == SS_ICON;
        label_->setAlignment(TextAlignment(Style(c)));
        label_->setWordWrap((Style(c) & DT_WORDBREAK) != 0);
        // Plain text keeps Qt from reading markup, so "<b>" appears as typed.
        label_->setTextFormat(Qt::PlainText);
        SetWidget(label_);
        SetText(KIT_PROP_TEXT, ResourceText(c));
    }
    // This holds the work that has to wait until the control has its size and its neighbours
    // exist: scaling the icon and finding the control a mnemonic belongs to.
    void Loaded() override {
        if (icon_) {
            label_->setAlignment(Qt::AlignCenter);
            Show(text_);  // now at its size
            return;
        }
        // A mnemonic on a label moves the focus to the control after it.
        if (!text_.Contains("~")) return;
        QWidget* next = label_->nextInFocusChain();
        // The focus chain is a ring, so a label on its own finds itself. A neighbour that takes no
        // focus is no use either; then the "~" is removed and no letter is underlined.
        if (next != nullptr && next != label_ && next->focusPolicy() != Qt::NoFocus)
            label_->setBuddy(next);
        else
            label_->setText(ToQt(text_).remove(u'~'));  // nothing to take the focus
    }

protected:
    void Show(const String& text) override {
        // With "#1002" the first character is skipped and 1002 is looked up; "1002" gives the same
        // icon.
        if (icon_) {
            // An icon holder: the text names the icon resource ("#1002").
            QIcon icon = FrameIcon(0, static_cast<int>(GuiVal(text.Mid(text.At(0) == '#' ? 1 : 0))));
            // The shorter side keeps the icon square within the label. While there is no usable
            // size yet, 32 is used, and Loaded calls Show again later.
            int size = std::min(label_->width(), label_->height());
            // An unknown icon clears the label instead of leaving the previous picture.
            label_->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(size > 0 ? size : 32));
            return;
        }
        label_->setText(text.Contains("~") ? MnemonicText(text) : ToQt(text));
    }

private:
    QLabel* label_;
    bool icon_ = false;
};

// A group box drawn as PM draws one: the frame is the control's rectangle
// and the title sits on its top line. Qt's own styles put the line under
// the title, a line lower than the layouts placed inside it expect, so it
// crossed the controls of their first row.
class FramedGroupBox : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

private:
    // The title's box: on the top line, from one character in.
    QRect TitleRect() const {
        const QFontMetrics fm(font());
        const int pad = fm.horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
        const QString shown = QString(title()).remove(QLatin1Char('&'));
        return QRect(fm.averageCharWidth(), 0, fm.horizontalAdvance(shown) + 2 * pad, fm.height());
    }

    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        const QFontMetrics fm(font());
        // Etched, as PM's; the styles' own group box frame keeps its room
        // for the title above the line.
        const int line = title().isEmpty() ? 0 : fm.height() / 2;
        qDrawShadeRect(&painter, rect().adjusted(0, line, 0, 0), palette(), true, 1, 0);
        if (title().isEmpty()) return;
        const QRect box = TitleRect();
        painter.fillRect(box, palette().brush(backgroundRole()));
        painter.drawItemText(box, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(), title(),
                             QPalette::WindowText);
    }
};

class GroupBoxControl : public TextControl {
public:
    explicit GroupBoxControl(const ControlContext& c) : TextControl(c) {
        box_ = new FramedGroupBox(c.parent);
        box_->setFocusPolicy(Qt::NoFocus);
        SetWidget(box_);
        SetText(KIT_PROP_TEXT, ResourceText(c));
    }

protected:
    void Show(const String& text) override { box_->setTitle(MnemonicText(text)); }

private:
    QGroupBox* box_;
};

class EntryControl : public Control {
public:
    explicit EntryControl(const ControlContext& c) : Control(c) {
        edit_ = new QLineEdit(c.parent);
        unsigned long style = Style(c);
        if (style & ES_RIGHT) edit_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (style & ES_CENTER) edit_->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        if (style & ES_READONLY) edit_->setReadOnly(true);
        if (style & ES_UNREADABLE) edit_->setEchoMode(QLineEdit::Password);
        int limit = c.resource->data != nullptr ? static_cast<int>(GuiVal(c.resource->data)) : 0;
        edit_->setMaxLength(limit > 0 ? limit : 32767);
        SetEditText(edit_, ResourceText(c));
        SetWidget(edit_);
        QObject::connect(edit_, &QLineEdit::textChanged, edit_, [this] { Notify(EN_CHANGE, Handle()); });
    }
    bool GetText(int property, String& text) const override {
        if (property != KIT_PROP_TEXT) return false;
        text = EditText(edit_);
        return true;
    }
    bool SetText(int property, const String& text) override {
        if (property != KIT_PROP_TEXT) return false;
        SetEditText(edit_, text);
        edit_->setCursorPosition(0);
        return true;
    }

private:
    QLineEdit* edit_;
};

class PushButtonControl : public TextControl {
public:
    explicit PushButtonControl(const ControlContext& c) : TextControl(c) {
        button_ = new QPushButton(c.parent);
        // Otherwise Qt may make a button the default as it gets the focus; only BS_DEFAULT shall
        // decide.
        button_->setAutoDefault(false);
        // Kept from the resource style, so IsDefaultButton does not depend on what the widget says
        // later.
        isDefault_ = (Style(c) & BS_DEFAULT) != 0;
        button_->setDefault(isDefault_);
        // Tab still reaches the button, but a click leaves the focus where it was.
        if (Style(c) & BS_NOPOINTERFOCUS) button_->setFocusPolicy(Qt::TabFocus);
        SetWidget(button_);
        SetText(KIT_PROP_TEXT, ResourceText(c));
        // A push button reports a command with its id, not a notice as the other controls do.
        QObject::connect(button_, &QPushButton::clicked, button_, [this] { Command(Id()); });
    }
    bool IsDefaultButton() const override { return isDefault_; }

protected:
    void Show(const String& text) override { button_->setText(MnemonicText(text)); }

private:
    QPushButton* button_;
    bool isDefault_;
};

// Check boxes and radio buttons: CHECKED by number; a click by the user
// notifies BN_CLICKED, setting the state does not.
class CheckControl : public TextControl {
public:
    CheckControl(const ControlContext& c, bool radio) : TextControl(c), radio_(radio), style_(Style(c)) {
        unsigned kind = Style(c) & 0x0F;
        bool automatic = kind == BS_AUTOCHECKBOX || kind == BS_AUTORADIOBUTTON;
        if (radio)
            button_ = new QRadioButton(c.parent);
        else
            button_ = new QCheckBox(c.parent);
        // Qt would make all radio buttons of one parent exclude each other. GroupRadioButtons sets
        // up the groups instead.
        button_->setAutoExclusive(false);
        if (!automatic) {
            // A manual button changes only when the program sets it.
            button_->setCheckable(true);
            // pressed comes before Qt toggles the button and clicked after it. An unchecked box
            // stores false here, is toggled to true by the click, and the next handler sets it
            // back to false.
            QObject::connect(button_, &QAbstractButton::pressed, button_, [this] { state_ = button_->isChecked(); });
            QObject::connect(button_, &QAbstractButton::clicked, button_, [this] {
                button_->setChecked(state_);
            });
        }
        SetWidget(button_);
        SetText(KIT_PROP_TEXT, ResourceText(c));
        // Qt calls handlers in the order they were connected, so a manual button already has its
        // old state back when BN_CLICKED goes out.
        QObject::connect(button_, &QAbstractButton::clicked, button_, [this] { Notify(BN_CLICKED, Handle()); });
    }
    bool IsRadio() const { return radio_; }
    unsigned long ResourceStyle() const { return style_; }
    QAbstractButton* Button() const { return button_; }
    bool GetProperty(int property, long& value) const override {
        if (property == KIT_PROP_CHECKED) {
            value = button_->isChecked() ? 1 : 0;
            return true;
        }
        return Control::GetProperty(property, value);
    }
    bool SetProperty(int property, long value) override {
        if (property == KIT_PROP_CHECKED) {
            QButtonGroup* group = button_->group();
            // An exclusive group refuses to uncheck its checked button, so the rule is lifted for
            // this one call. Afterwards the group may have no button checked.
            if (group != nullptr && value == 0) {
                group->setExclusive(false);
                button_->setChecked(false);
                group->setExclusive(true);
            } else {
                button_->setChecked(value != 0);
            }
            return true;
        }
        return Control::SetProperty(property, value);
    }

protected:
    void Show(const String& text) override { button_->setText(MnemonicText(text)); }

private:
    QAbstractButton* button_;
    bool radio_;
    unsigned long style_;
    // The state before a click, used by manual buttons only.
    bool state_ = false;
};

// A list or drop-down that hands Enter to its control before its own keys.
template <class Base>
class EnterAwareWidget : public Base {
public:
    using Base::Base;
    // When left empty, Enter goes to the base widget like other keys.
    std::function<void()> onEnter;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Key_Return is the main key and Key_Enter the one on the number pad. A handled key never
        // reaches the base class.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onEnter) {
            onEnter();
            return;
        }
        Base::keyPressEvent(event);
    }
};
// A list box has no copy key of its own: Ctrl+Insert and Ctrl+C stay with
// the window's accelerators (a program's Edit > Copy) even when it has the
// focus.
class ListWidget : public EnterAwareWidget<QListWidget> {
public:
    using EnterAwareWidget<QListWidget>::EnterAwareWidget;

protected:
    bool event(QEvent* event) override {
        // Qt sends this event before it tries the shortcuts, and accepting it would claim the key
        // for the list. Ignored, the key stays free for an accelerator.
        if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            event->ignore();
            return false;
        }
        return EnterAwareWidget<QListWidget>::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // If no accelerator took the key it arrives here as an ordinary press. Ignoring it passes
        // it on to the parent and keeps the list's own copying out.
        if (event->matches(QKeySequence::Copy)) {
            event->ignore();
            return;
        }
        EnterAwareWidget<QListWidget>::keyPressEvent(event);
    }
};
// A drop-down whose selection is stepped by a key or the wheel: Qt calls
// that a choice too (activated), but only a pick from the opened list or
// Enter chooses.
class ComboWidget : public EnterAwareWidget<QComboBox> {
public:
    using EnterAwareWidget<QComboBox>::EnterAwareWidget;
    // True only while a key or wheel event is being handled. Qt emits activated within that
    // handling, so the connected handler can ask here what caused it.
    bool Stepping() const { return stepping_; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        stepping_ = true;
        // Enter is reported although stepping_ is set, because onEnter notifies directly and does
        // not pass through activated.
        EnterAwareWidget<QComboBox>::keyPressEvent(event);
        stepping_ = false;
    }
    void wheelEvent(QWheelEvent* event) override {
        stepping_ = true;
        QComboBox::wheelEvent(event);
        stepping_ = false;
    }

private:
    bool stepping_ = false;
};

// With uniform item sizes Qt measures one row, the last, for every row, so
// a wider row before it could not be scrolled to. Lists that scroll
// sideways measure that row as wide as the longest text they were given.
class WidestRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Length in characters decides; pixels are not measured. The first of several equally long
    // texts is kept.
    void Offer(const String& text) {
        if (text.Length() > widestLength_) {
            widestLength_ = text.Length();
            widest_ = ToQt(text);
        }
    }
    // Called when the list is emptied. Deleting or shortening a single row does not narrow the
    // width, so the stored text may belong to a row that is gone.
    void Forget() {
        widestLength_ = 0;
        widest_.clear();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        if (widest_.isEmpty()) return size;
        QStyleOptionViewItem widest = option;
        // initStyleOption fills in the row's own text, so the longest text must be put in after
        // it.
        initStyleOption(&widest, index);
        widest.text = widest_;
        const QWidget* widget = widest.widget;
        const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        // expandedTo takes the larger of each dimension, so the row never gets smaller than its
        // own hint.
        return size.expandedTo(style->sizeFromContents(QStyle::CT_ItemViewItem, &widest, QSize(), widget));
    }

private:
    int widestLength_ = 0;
    QString widest_;
};

class ListBoxControl : public Control {
public:
    explicit ListBoxControl(const ControlContext& c) : Control(c) {
        list_ = new ListWidget(c.parent);
        unsigned long style = Style(c);
        if (style & LS_EXTENDEDSEL)
            list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        else if (style & LS_MULTIPLESEL)
            list_->setSelectionMode(QAbstractItemView::MultiSelection);
        else
            list_->setSelectionMode(QAbstractItemView::SingleSelection);
        list_->setHorizontalScrollBarPolicy((style & LS_HORZSCROLL) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        list_->setUniformItemSizes(true);
        list_->setTextElideMode(Qt::ElideNone);
        if (style & LS_HORZSCROLL) {
            widest_ = new WidestRowDelegate(list_);
            list_->setItemDelegate(widest_);
        }
        SetWidget(list_);
        list_->onEnter = [this] {
            if (list_->currentRow() >= 0) Notify(LN_ENTER, Handle());
        };
        QObject::connect(list_, &QListWidget::itemDoubleClicked, list_, [this] { Notify(LN_ENTER, Handle()); });
        QObject::connect(list_, &QListWidget::itemSelectionChanged, list_, [this] { Notify(LN_SELECT, Handle()); });
    }
    bool WantsEnter() const override { return true; }
    bool GetProperty(int property, long& value) const override {
        switch (property) {
            case KIT_PROP_ITEM_COUNT: value = list_->count(); return true;
            case KIT_PROP_SELECTED: value = NextSelection(-1); return true;
            case KIT_PROP_TOP_INDEX: {
                QListWidgetItem* top = list_->itemAt(2, 2);
                value = top != nullptr ? list_->row(top) : (list_->count() > 0 ? 0 : -1);
                return true;
            }
            default: return Control::GetProperty(property, value);
        }
    }
    bool SetProperty(int property, long value) override {
        switch (property) {
            case KIT_PROP_SELECTED:
                if (value < 0 || value >= list_->count()) {
                    list_->clearSelection();
                } else if (list_->selectionMode() == QAbstractItemView::SingleSelection) {
                    list_->setCurrentRow(static_cast<int>(value));
                } else {
                    list_->item(static_cast<int>(value))->setSelected(true);
                    list_->setCurrentRow(static_cast<int>(value), QItemSelectionModel::NoUpdate);
                }
                return true;
            case KIT_PROP_TOP_INDEX:
                if (value >= list_->count())
                    list_->scrollToBottom();
                else if (value >= 0)
                    list_->scrollToItem(list_->item(static_cast<int>(value)), QAbstractItemView::PositionAtTop);
                return true;
            default: return Control::SetProperty(property, value);
        }
    }
    bool GetText(int property, String& text) const override {
        if (property != KIT_PROP_TEXT) return false;
        int row = NextSelection(-1);
        text = row >= 0 ? GetItemText(row) : String::Empty();
        return true;
    }
    int InsertItem(const String& text, int index) override {
        int count = list_->count();
        if (count >= kListBoxMaxItems) return -1;
        if (index < 0 || index > count) index = count;
        QSignalBlocker block(list_);
        if (widest_ != nullptr) widest_->Offer(text);
        auto* item = new QListWidgetItem(ToQt(text));
        KeepItemBytes(item, text);
        list_->insertItem(index, item);  // the list takes the item
        return index;
    }
    void ClearItems() override {
        QSignalBlocker block(list_);
        if (widest_ != nullptr) widest_->Forget();
        list_->clear();
    }
    void DeleteItem(int index) override {
        if (index < 0 || index >= list_->count()) return;
        QSignalBlocker block(list_);
        delete list_->takeItem(index);  // takeItem hands the item to the caller
    }
    void SetItemText(int index, const String& text) override {
        if (QListWidgetItem* item = list_->item(index)) {
            if (widest_ != nullptr) widest_->Offer(text);
            item->setText(ToQt(text));
            KeepItemBytes(item, text);
        }
    }
    String GetItemText(int index) const override {
        QListWidgetItem* item = list_->item(index);
        return item != nullptr ? ItemText(item) : String();
    }
    void SelectItem(int index, int on) override {
        QListWidgetItem* item = list_->item(index);
        if (item == nullptr) return;
        if (list_->selectionMode() == QAbstractItemView::SingleSelection) {
            if (on)
                list_->setCurrentRow(index);
            else
                item->setSelected(false);
        } else if (on == 0) {
            item->setSelected(false);
        } else if (!item->isSelected()) {
            SelectJoined(index);
        }
    }
    int NextSelection(int after) const override {
        int count = list_->count();
        for (int i = after < 0 ? 0 : after + 1; i < count; ++i)
            if (list_->item(i)->isSelected()) return i;
        return -1;
    }

private:
    // Qt keeps one selection range per row selected on its own, and every
    // selection test walks them all, so a report selected line by line grew
    // slower with each line. The row joins the ranges next to it instead.
    void SelectJoined(int row) {
        QItemSelectionModel* selection = list_->selectionModel();
        int top = row;
        int bottom = row;
        // With 3 to 5 and 7 to 9 selected, choosing 6 finds top 3 and bottom 9, and one range from
        // 3 to 9 is selected. Without neighbours both ends stay at the row itself.
        for (const QItemSelectionRange& range : selection->selection()) {
            if (range.bottom() == row - 1) top = range.top();
            if (range.top() == row + 1) bottom = range.bottom();
        }
        const QAbstractItemModel* model = list_->model();
        // The rows taken over from the neighbours are selected already, so only the new row
        // changes its state.
        selection->select(QItemSelection(model->index(top, 0), model->index(bottom, 0)), QItemSelectionModel::Select);
    }

    ListWidget* list_;
    WidestRowDelegate* widest_ = nullptr;  // owned by list_
};

// Drop-down lists keep a closed-state text of their own (set "" to show
// none), as the entry field of the combination does.
class ComboBoxControl : public Control {
public:
    explicit ComboBoxControl(const ControlContext& c) : Control(c) {
        combo_ = new ComboWidget(c.parent);
        combo_->setEditable(true);
        bool dropDownList = (Style(c) & CBS_DROPDOWNLIST) != 0;
        combo_->lineEdit()->setReadOnly(dropDownList);
        combo_->setInsertPolicy(QComboBox::NoInsert);
        combo_->setMaxVisibleItems(10);
        SetWidget(combo_);
        combo_->onEnter = [this] {
            if (combo_->currentIndex() >= 0) Notify(LN_ENTER, Handle());
        };
        QObject::connect(combo_, qOverload<int>(&QComboBox::currentIndexChanged), combo_, [this](int) {
            Notify(LN_SELECT, Handle());
        });
        // A pick from the opened list is a selection; only Enter there (or
        // a double click in it) is the Enter notice, as on the closed box.
        pickWatch_ = std::make_unique<PickWatch>(this);
        combo_->view()->installEventFilter(pickWatch_.get());
        combo_->view()->viewport()->installEventFilter(pickWatch_.get());
        QObject::connect(combo_, qOverload<int>(&QComboBox::activated), combo_, [this](int) {
            const bool byEnter = pickedByEnter_;
            pickedByEnter_ = false;
            if (byEnter && !combo_->Stepping()) Notify(LN_ENTER, Handle());
        });
        QObject::connect(combo_->view(), &QAbstractItemView::doubleClicked, combo_, [this](const QModelIndex& index) {
            if (index.isValid()) Notify(LN_ENTER, Handle());
        });
        if (dropDownList) {
            // A click on the read-only text opens the list.
            clickFilter_ = std::make_unique<ClickFilter>(combo_);
            combo_->lineEdit()->installEventFilter(clickFilter_.get());
        }
    }
    bool WantsEnter() const override { return true; }
    // The resource's height includes the opened list: the closed box sits
    // at the top of it.
    void Loaded() override { combo_->resize(combo_->width(), combo_->sizeHint().height()); }
    bool GetProperty(int property, long& value) const override {
        switch (property) {
            case KIT_PROP_ITEM_COUNT: value = combo_->count(); return true;
            case KIT_PROP_SELECTED: value = combo_->currentIndex(); return true;
            case KIT_PROP_TOP_INDEX: value = combo_->count() > 0 ? 0 : -1; return true;
            default: return Control::GetProperty(property, value);
        }
    }
    bool SetProperty(int property, long value) override {
        if (property == KIT_PROP_SELECTED) {
            combo_->setCurrentIndex(value >= 0 && value < combo_->count() ? static_cast<int>(value) : -1);
            return true;
        }
        return Control::SetProperty(property, value);
    }
    bool GetText(int property, String& text) const override {
        if (property != KIT_PROP_TEXT) return false;
        text = ComboText(combo_);
        return true;
    }
    bool SetText(int property, const String& text) override {
        if (property != KIT_PROP_TEXT) return false;
        SetEditText(combo_->lineEdit(), text);
        return true;
    }
    int InsertItem(const String& text, int index) override {
        int count = combo_->count();
        if (count >= kListBoxMaxItems) return -1;
        if (index < 0 || index > count) index = count;
        QString shown = combo_->lineEdit()->text();
        QSignalBlocker block(combo_);
        combo_->insertItem(index, ToQt(text));
        KeepItemBytes(combo_, index, text);
        if (count == 0) combo_->setCurrentIndex(-1);
        combo_->lineEdit()->setText(shown);
        return index;
    }
    void ClearItems() override {
        QSignalBlocker block(combo_);
        combo_->clear();
        combo_->lineEdit()->clear();
    }
    void DeleteItem(int index) override {
        if (index < 0 || index >= combo_->count()) return;
        QString shown = combo_->lineEdit()->text();
        const bool wasSelected = combo_->currentIndex() == index;
        QSignalBlocker block(combo_);
        combo_->removeItem(index);
        // Qt moves the selection to the next item; a deleted item leaves none.
        if (wasSelected) combo_->setCurrentIndex(-1);
        combo_->lineEdit()->setText(shown);
    }
    void SetItemText(int index, const String& text) override {
        if (index < 0 || index >= combo_->count()) return;
        QString shown = combo_->lineEdit()->text();
        combo_->setItemText(index, ToQt(text));
        KeepItemBytes(combo_, index, text);
        combo_->lineEdit()->setText(shown);
    }
    String GetItemText(int index) const override {
        if (index < 0 || index >= combo_->count()) return String();
        return ItemText(combo_, index);
    }
    void SelectItem(int index, int on) override {
        if (index < 0 || index >= combo_->count()) return;
        if (on)
            combo_->setCurrentIndex(index);
        else if (combo_->currentIndex() == index)
            combo_->setCurrentIndex(-1);
    }
    int NextSelection(int after) const override {
        int current = combo_->currentIndex();
        return current > after ? current : -1;
    }

private:
    // Tells a pick by Enter in the opened list from one by the mouse.
    class PickWatch : public QObject {
    public:
        explicit PickWatch(ComboBoxControl* owner) : owner_(owner) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                owner_->pickedByEnter_ = key == Qt::Key_Return || key == Qt::Key_Enter;
            } else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
                owner_->pickedByEnter_ = false;
            }
            return false;
        }

    private:
        ComboBoxControl* owner_;
    };
    class ClickFilter : public QObject {
    public:
        explicit ClickFilter(QComboBox* combo) : combo_(combo) {}
        // The list opens when the button comes up: opened on the press, the
        // release that follows fell outside it and closed it again at once.
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) return true;
            if (event->type() == QEvent::MouseButtonRelease) {
                combo_->showPopup();
                return true;
            }
            return false;
        }

    private:
        QComboBox* combo_;
    };
    ComboWidget* combo_;
    std::unique_ptr<ClickFilter> clickFilter_;
    std::unique_ptr<PickWatch> pickWatch_;
    bool pickedByEnter_ = false;
};

// Stand-ins until the components are registered: a plain panel for the
// status bar and a sunken text for its fields.
class PanelControl : public Control {
public:
    explicit PanelControl(const ControlContext& c) : Control(c) {
        auto* panel = new QWidget(c.parent);
        SetWidget(panel);
    }
};

class StatusFieldControl : public TextControl {
public:
    explicit StatusFieldControl(const ControlContext& c) : TextControl(c) {
        label_ = new QLabel(c.parent);
        label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label_->setTextFormat(Qt::PlainText);
        SetWidget(label_);
        SetText(KIT_PROP_TEXT, ResourceText(c));
    }

protected:
    // No mnemonic is made here, so a "~" in a status text is shown as it is.
    void Show(const String& text) override { label_->setText(ToQt(text)); }

private:
    QLabel* label_;
};

// For classes built from the context alone. CheckControl also needs its radio flag, so WC_BUTTON
// has a factory of its own.
template <typename T>
ControlFactory Make() {
    return [](const ControlContext& c) -> std::unique_ptr<Control> { return std::make_unique<T>(c); };
}

}  // namespace

// Assigning replaces an entry already in the map under the same name.
void RegisterStandardControls(std::map<std::string, ControlFactory>& classes) {
    classes[WC_STATIC] = [](const ControlContext& c) -> std::unique_ptr<Control> {
        // The low four bits hold the kind, and a group box is one kind of static control.
        if ((c.resource->style & 0x0F) == SS_GROUPBOX) return std::make_unique<GroupBoxControl>(c);
        return std::make_unique<StaticControl>(c);
    };
    classes[WC_BUTTON] = [](const ControlContext& c) -> std::unique_ptr<Control> {
        // Every kind not named in the two tests below becomes a push button.
        unsigned kind = c.resource->style & 0x0F;
        if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) return std::make_unique<CheckControl>(c, false);
        if (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON) return std::make_unique<CheckControl>(c, true);
        return std::make_unique<PushButtonControl>(c);
    };
    classes[WC_ENTRYFIELD] = Make<EntryControl>();
    classes[WC_LISTBOX] = Make<ListBoxControl>();
    classes[WC_COMBOBOX] = Make<ComboBoxControl>();
    classes["GUISTATUSBAR"] = Make<PanelControl>();
    classes["GUISTATUSFIELD"] = Make<StatusFieldControl>();
}

// Radio buttons form groups in resource order: WS_GROUP or any other
// control starts a new group.
void GroupRadioButtons(HostWidget* host) {
    // The group being filled; null means that the next automatic radio button starts one.
    QButtonGroup* group = nullptr;
    for (const auto& control : host->Controls()) {
        auto* check = dynamic_cast<CheckControl*>(control.get());
        // Manual radio buttons change only when the program sets them.
        bool radio = check != nullptr && check->IsRadio() && (check->ResourceStyle() & 0x0F) == BS_AUTORADIOBUTTON;
        // Anything else ends the run: radio A, radio B, a text and radio C make the groups A with
        // B, and C alone.
        if (!radio) {
            group = nullptr;
            continue;
        }
        if (group == nullptr || (check->ResourceStyle() & WS_GROUP) != 0) {
            // The host is the parent and deletes the group along with itself.
            group = new QButtonGroup(host);
            group->setExclusive(true);
        }
        group->addButton(check->Button());
    }
}

}  // namespace kit

// The standard classes are entered by RegisterStandardControls, so these five calls have nothing
// to add and only report success.
bool GuiRegisterButton(HAB) { return true; }
bool GuiRegisterEntry(HAB) { return true; }
bool GuiRegisterListbox(HAB) { return true; }
bool GuiRegisterCombobox(HAB) { return true; }
bool GuiRegisterStatic(HAB) { return true; }
