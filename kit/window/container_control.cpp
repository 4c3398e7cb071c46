// GUICONTAINER in its details view: column descriptions, records owned by
// the container, fields by column, emphasis and the prefix search.
#include <QHeaderView>
#include <QKeyEvent>
#include <QTreeWidget>

#include <map>
#include <memory>
#include <vector>

#include "image_control.h"
#include "kit/components.h"
#include "kit/date.h"
#include "window_internal.h"

namespace kit {

namespace {

// Has room for each kind of value; the column's flags decide which one is shown. One set flag
// covers them all and tells a field never assigned from one holding 0 or an empty text.
struct Field {
    String text;
    Image image;
    CDATE date;
    unsigned long number = 0;
    bool set = false;
};

struct RecordState {
    QTreeWidgetItem* item = nullptr;  // nullptr until inserted
    // Keyed by column description, not by position, so a field can be filled before its column or
    // its record is inserted.
    std::map<const FIELDINFO*, Field> fields;
};

// Owns the columns and records it hands out as plain pointers, which stay valid until FreeColumns
// or FreeAllRecords. Both come in two steps: allocated first, which makes them known, then
// inserted, which makes them visible. Rows and records point at each other, the row through its
// user data and the record through records_.
class ContainerControl : public Control {
public:
    explicit ContainerControl(const ControlContext& c) : Control(c) {
        tree_ = new QTreeWidget(c.parent);
        tree_->setRootIsDecorated(false);
        tree_->setUniformRowHeights(true);
        tree_->setSelectionMode(QAbstractItemView::SingleSelection);
        tree_->setAllColumnsShowFocus(true);
        // The widget would otherwise start with one column of its own; RefreshColumns sets the
        // real count.
        tree_->setColumnCount(0);
        tree_->header()->setStretchLastSection(true);
        // With the tree as context object, Qt drops the connection when the tree goes.
        QObject::connect(tree_, &QTreeWidget::itemDoubleClicked, tree_, [this](QTreeWidgetItem*, int) { Enter(); });
        tree_->installEventFilter(&keys_);
        keys_.container = this;
        SetWidget(tree_);
    }

    // Sends the record under the cursor, which need not be the selected one; null when there is no
    // current row.
    void Enter() const { Notify(CN_ENTER, reinterpret_cast<MPARAM>(RecordOf(tree_->currentItem()))); }

    bool WantsEnter() const override { return true; }

    // Records travel through the property as their address in a long, 0 standing for none.
    bool GetProperty(int property, long& value) const override {
        switch (property) {
            case KIT_PROP_CNR_SELECTED: {
                const auto items = tree_->selectedItems();
                value = reinterpret_cast<long>(items.isEmpty() ? nullptr : RecordOf(items.front()));
                return true;
            }
            case KIT_PROP_CNR_CURSORED: value = reinterpret_cast<long>(RecordOf(tree_->currentItem())); return true;
            case KIT_PROP_CNR_INUSE: value = reinterpret_cast<long>(inUse_); return true;
            default: return Control::GetProperty(property, value);
        }
    }
    bool SetProperty(int property, long value) override {
        auto* record = reinterpret_cast<PRECORDCORE>(value);
        switch (property) {
            // moveAlone is true here, so setting 0, or a record that is not inserted, takes the
            // emphasis away from whichever row has it.
            case KIT_PROP_CNR_SELECTED: SetEmphasis(record, CRA_SELECTED, true, true); return true;
            case KIT_PROP_CNR_CURSORED: SetEmphasis(record, CRA_CURSORED, true, true); return true;
            case KIT_PROP_CNR_INUSE: SetEmphasis(record, CRA_INUSE, true, true); return true;
            default: return Control::SetProperty(property, value);
        }
    }

    // ---- columns ----
    PFIELDINFO AllocColumns(int count) {
        if (count < 1) return nullptr;
        PFIELDINFO first = nullptr;
        PFIELDINFO last = nullptr;
        // The first pass sets first, each later one the link of the column before it, so the
        // caller gets a chain in order of allocation. The store may grow meanwhile: it moves its
        // unique_ptrs, not the columns they point to.
        for (int i = 0; i < count; ++i) {
            columnStore_.push_back(std::make_unique<FIELDINFO>());
            PFIELDINFO f = columnStore_.back().get();
            (last ? last->pNextFieldInfo : first) = f;
            last = f;
        }
        return first;
    }
    // Ends at count or at the end of the chain, whichever comes first. At a column from elsewhere
    // it returns false; the columns before it remain in the list, without a refresh.
    bool InsertColumns(PFIELDINFO first, int count, bool refresh) {
        for (PFIELDINFO f = first; f != nullptr && count > 0; f = f->pNextFieldInfo, --count) {
            if (!Owns(f)) return false;
            columns_.push_back(f);
        }
        // Without refresh the columns are listed but the header stays as it was, so a caller
        // adding several batches can refresh with the last.
        if (refresh) RefreshColumns();
        return true;
    }
    void FreeColumns() {
        columns_.clear();
        columnStore_.clear();
        // The fields are keyed by the addresses just freed. If they stayed, a later column given
        // the same address would take over the old values.
        for (auto& [record, state] : records_) state.fields.clear();
        RefreshColumns();
    }

    // ---- records ----
    PRECORDCORE AllocRecords(int count) {
        if (count < 1) return nullptr;
        PRECORDCORE first = nullptr;
        PRECORDCORE last = nullptr;
        for (int i = 0; i < count; ++i) {
            auto record = std::make_unique<RECORDCORE>();
            PRECORDCORE r = record.get();
            // Creates the map entry that InsertRecord and FieldOf look for, so fields can be set
            // while the record has no row yet.
            records_[r].item = nullptr;
            recordStore_.push_back(std::move(record));
            (last ? last->preccNextRecord : first) = r;
            last = r;
        }
        return first;
    }
    bool InsertRecord(PRECORDCORE record) {
        auto it = records_.find(record);
        // Refuses a record that is unknown or already has a row, so no record appears twice.
        if (it == records_.end() || it->second.item != nullptr) return false;
        auto* item = new QTreeWidgetItem();
        // The way back from a row to its record; RecordOf reads it from the same column and role.
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
        tree_->addTopLevelItem(item);
        // Must be set before Show, which does nothing without an item. Show then displays the
        // fields assigned before the insertion.
        it->second.item = item;
        Show(record, it->second);
        return true;
    }
    // Null for an unknown record or column. Otherwise the field is created on first access, even
    // by a reader, with set still false, so it goes on showing as blank. Changing it does not
    // touch the row; Refresh does that.
    Field* FieldOf(PRECORDCORE record, PFIELDINFO column) {
        auto it = records_.find(record);
        if (it == records_.end() || !Owns(column)) return nullptr;
        return &it->second.fields[column];
    }
    void Refresh(PRECORDCORE record) {
        auto it = records_.find(record);
        if (it != records_.end()) Show(record, it->second);
    }
    // Clearing the tree deletes the items that records_ points to, so the map is emptied right
    // after it and the records go last. inUse_ is reset because it would point to a freed record.
    // The columns stay.
    void FreeAllRecords() {
        inUse_ = nullptr;
        tree_->clear();
        records_.clear();
        recordStore_.clear();
    }
    PRECORDCORE First() const { return tree_->topLevelItemCount() > 0 ? RecordOf(tree_->topLevelItem(0)) : nullptr; }
    // Follows the rows of the tree, not the chain made by AllocRecords, so records never inserted
    // are passed over. Null after the last row or for a record without one.
    PRECORDCORE Next(PRECORDCORE record) const {
        auto it = records_.find(record);
        if (it == records_.end() || it->second.item == nullptr) return nullptr;
        const int i = tree_->indexOfTopLevelItem(it->second.item);
        return i + 1 < tree_->topLevelItemCount() ? RecordOf(tree_->topLevelItem(i + 1)) : nullptr;
    }
    int Count() const { return tree_->topLevelItemCount(); }
    // Goes through the rows from the top and returns the first match. A text shorter than the
    // prefix is cut to its own length and so does not match; an empty prefix matches the first
    // row.
    PRECORDCORE Search(const String& prefix) const {
        for (int i = 0; i < tree_->topLevelItemCount(); ++i) {
            PRECORDCORE r = RecordOf(tree_->topLevelItem(i));
            if (r != nullptr && r->pszText.View().substr(0, static_cast<size_t>(prefix.Length())) == prefix.View() &&
                r->pszText.Length() >= prefix.Length())
                return r;
        }
        return nullptr;
    }

    // Applies each kind of emphasis named in the mask. A record without a row changes nothing,
    // unless moveAlone is set: then the emphasis is taken from the row that has it.
    void SetEmphasis(PRECORDCORE record, ULONG emphasis, bool on, bool moveAlone = false) {
        QTreeWidgetItem* item = ItemOf(record);
        if (emphasis & CRA_SELECTED) {
            if (on && item) {
                // Cleared first, so that at most one row ends up selected.
                tree_->clearSelection();
                item->setSelected(true);
            } else if (item) {
                item->setSelected(false);
            } else if (moveAlone) {
                tree_->clearSelection();
            }
        }
        if (emphasis & CRA_CURSORED) {
            if (on && item)
                tree_->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
            else if ((item && tree_->currentItem() == item) || (moveAlone && !item))
                tree_->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
        }
        if (emphasis & CRA_INUSE) {
            // Remembered so that rows are repainted only on a real change: the old one back to
            // normal, the new one marked. Either may be null, for which ItemOf finds no item.
            PRECORDCORE old = inUse_;
            if (on && item) inUse_ = record;
            else if (record == inUse_ || (moveAlone && !item)) inUse_ = nullptr;
            if (old != inUse_) {
                if (QTreeWidgetItem* o = ItemOf(old)) Paint(o, false);
                if (QTreeWidgetItem* n = ItemOf(inUse_)) Paint(n, true);
            }
        }
    }
    // Selection and cursor are read from the tree itself, so what the user did with mouse or keys
    // counts too. A record without a row has none.
    ULONG Emphasis(PRECORDCORE record) const {
        QTreeWidgetItem* item = ItemOf(record);
        if (!item) return 0;
        ULONG e = 0;
        if (item->isSelected()) e |= CRA_SELECTED;
        if (tree_->currentItem() == item) e |= CRA_CURSORED;
        if (record == inUse_) e |= CRA_INUSE;
        return e;
    }

private:
    // Compares addresses without following f, so a pointer from elsewhere can be asked about.
    bool Owns(const FIELDINFO* f) const {
        for (const auto& c : columnStore_)
            if (c.get() == f) return true;
        return false;
    }
    static PRECORDCORE RecordOf(const QTreeWidgetItem* item) {
        return item ? reinterpret_cast<PRECORDCORE>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
    }
    QTreeWidgetItem* ItemOf(PRECORDCORE record) const {
        auto it = records_.find(record);
        return it == records_.end() ? nullptr : it->second.item;
    }

    void RefreshColumns() {
        // The count comes first, since the sections must exist before their widths can be set
        // below.
        tree_->setColumnCount(static_cast<int>(columns_.size()));
        QStringList titles;
        for (size_t i = 0; i < columns_.size(); ++i) {
            titles << ToQt(columns_[i]->title);
            if (columns_[i]->flData & CFA_BITMAPORICON) {
                // A picture column keeps a width of 26 pixels, which the user cannot drag.
                tree_->header()->setSectionResizeMode(static_cast<int>(i), QHeaderView::Fixed);
                tree_->header()->resizeSection(static_cast<int>(i), 26);
            }
        }
        tree_->setHeaderLabels(titles);
        // A changed set of columns shifts what belongs in each cell, so every inserted row is
        // filled again.
        for (auto& [record, state] : records_)
            if (state.item) Show(record, state);
    }

    void Show(PRECORDCORE, RecordState& state) {
        QTreeWidgetItem* item = state.item;
        if (!item) return;
        for (size_t i = 0; i < columns_.size(); ++i) {
            const int col = static_cast<int>(i);
            const FIELDINFO* f = columns_[i];
            auto it = state.fields.find(f);
            // A field that is absent and one never assigned are treated alike: the cell stays
            // blank instead of showing 0 or an empty date.
            const Field* field = it == state.fields.end() || !it->second.set ? nullptr : &it->second;
            // Text and icon are both emptied first, so nothing of an earlier value or column stays
            // in the cell.
            item->setText(col, QString());
            item->setIcon(col, QIcon());
            if (field == nullptr) continue;
            // The first flag that matches decides, picture before date before number; a column
            // with none of them shows text.
            if (f->flData & CFA_BITMAPORICON) {
                item->setIcon(col, QIcon(PixmapOf(field->image, 16)));
            } else if (f->flData & CFA_DATE) {
                // In the country's order, as PM's container showed dates.
                item->setText(col, ToQt(NationalDateText(field->date.day, field->date.month, field->date.year)));
            } else if (f->flData & CFA_ULONG) {
                item->setText(col, QString::number(field->number));
                item->setTextAlignment(col, Qt::AlignRight | Qt::AlignVCenter);
            } else {
                item->setText(col, ToQt(field->text));
            }
        }
    }

    // In-use emphasis: a hatched background and bold text.
    void Paint(QTreeWidgetItem* item, bool inUse) {
        for (int c = 0; c < tree_->columnCount(); ++c) {
            // An empty brush gives the cell its usual background back.
            item->setBackground(c, inUse ? QBrush(tree_->palette().color(QPalette::Highlight), Qt::Dense5Pattern)
                                         : QBrush());
            QFont f = tree_->font();
            f.setBold(inUse);
            item->setFont(c, f);
        }
    }

    // Enter on the container is its own, not the dialog's default button.
    struct Keys : QObject {
        ContainerControl* container = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() != QEvent::KeyPress) return false;
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Covers the main Return key and the one on the keypad. Returning true uses the key
            // up; other keys go on to the tree.
            if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
            container->Enter();
            return true;
        }
    };

    Keys keys_;
    QTreeWidget* tree_;
    // Holds every column allocated, while columns_ lists the inserted ones in display order.
    std::vector<std::unique_ptr<FIELDINFO>> columnStore_;
    std::vector<PFIELDINFO> columns_;
    std::vector<std::unique_ptr<RECORDCORE>> recordStore_;
    std::map<PRECORDCORE, RecordState> records_;
    PRECORDCORE inUse_ = nullptr;
};

ContainerControl* ContainerOf(const _WINDOW& window) {
    return dynamic_cast<ContainerControl*>(ControlFromHandle(window.Handle()));
}

// Does its work on the GUI thread, and nothing if the window is not a container. The callers below
// pass lambdas that write to their locals, so they rely on the call having finished when this
// returns; for a wrong window they return their starting value.
template <typename Fn>
void WithContainer(const _WINDOW& window, Fn fn) {
    RunOnGuiThread([&] {
        if (ContainerControl* c = ContainerOf(window)) fn(*c);
    });
}

void RegisterContainer() {
    RegisterControlClass(WC_CONTAINER_KIT, [](const ControlContext& c) -> std::unique_ptr<Control> {
        return std::make_unique<ContainerControl>(c);
    });
}

// Registers the class while the program's static objects are set up; the comma expression just
// supplies a value to initialise with.
[[maybe_unused]] const bool registered = (RegisterContainer(), true);

}  // namespace

}  // namespace kit

using kit::ContainerControl;
using kit::WithContainer;

bool GuiRegisterContainer(HAB) {
    kit::RegisterContainer();
    return true;
}

PFIELDINFO CnrAllocColumns(const _WINDOW& container, int count) {
    PFIELDINFO result = nullptr;
    WithContainer(container, [&](ContainerControl& c) { result = c.AllocColumns(count); });
    return result;
}
bool CnrInsertColumns(const _WINDOW& container, PFIELDINFO first, int count, bool refresh) {
    bool ok = false;
    WithContainer(container, [&](ContainerControl& c) { ok = c.InsertColumns(first, count, refresh); });
    return ok;
}
void CnrFreeColumns(const _WINDOW& container) {
    WithContainer(container, [&](ContainerControl& c) { c.FreeColumns(); });
}
PRECORDCORE CnrAllocRecords(const _WINDOW& container, int count) {
    PRECORDCORE result = nullptr;
    WithContainer(container, [&](ContainerControl& c) { result = c.AllocRecords(count); });
    return result;
}
bool CnrInsertRecord(const _WINDOW& container, PRECORDCORE record) {
    bool ok = false;
    WithContainer(container, [&](ContainerControl& c) { ok = c.InsertRecord(record); });
    return ok;
}

namespace {
// Passes over an unknown record or column in silence: setters then have no effect and getters give
// their default.
template <typename Fn>
void WithField(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column, Fn fn) {
    WithContainer(container, [&](ContainerControl& c) {
        if (kit::Field* f = c.FieldOf(record, column)) fn(*f);
    });
}
}  // namespace

// Like the other setters, stores the value only; an inserted row shows it after CnrRefreshRecord.
void CnrSetFieldText(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column, const String& text) {
    WithField(container, record, column, [&](kit::Field& f) {
        f.text = text;
        f.set = true;
    });
}
void CnrSetFieldImage(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column, const Image& image) {
    WithField(container, record, column, [&](kit::Field& f) {
        f.image = image;
        f.set = true;
    });
}
void CnrSetFieldDate(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column, CDATE date) {
    WithField(container, record, column, [&](kit::Field& f) {
        f.date = date;
        f.set = true;
    });
}
// Marking the field as set makes a stored 0 show as 0, not as a blank.
void CnrSetFieldNumber(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column, unsigned long number) {
    WithField(container, record, column, [&](kit::Field& f) {
        f.number = number;
        f.set = true;
    });
}
// Reads the stored text whatever the column's flags, so a date or number is not turned into text
// here.
String CnrFieldText(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column) {
    String text;
    WithField(container, record, column, [&](kit::Field& f) { text = f.text; });
    return text;
}
Image CnrFieldImage(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column) {
    Image image;
    WithField(container, record, column, [&](kit::Field& f) { image = f.image; });
    return image;
}
CDATE CnrFieldDate(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column) {
    CDATE date;
    WithField(container, record, column, [&](kit::Field& f) { date = f.date; });
    return date;
}
unsigned long CnrFieldNumber(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column) {
    unsigned long n = 0;
    WithField(container, record, column, [&](kit::Field& f) { n = f.number; });
    return n;
}
// False as well for a record or column the container does not know.
bool CnrFieldIsSet(const _WINDOW& container, PRECORDCORE record, PFIELDINFO column) {
    bool set = false;
    WithField(container, record, column, [&](kit::Field& f) { set = f.set; });
    return set;
}
void CnrRefreshRecord(const _WINDOW& container, PRECORDCORE record) {
    WithContainer(container, [&](ContainerControl& c) { c.Refresh(record); });
}
// Every record pointer handed out before is invalid afterwards, inserted or not.
void CnrFreeAllRecords(const _WINDOW& container) {
    WithContainer(container, [&](ContainerControl& c) { c.FreeAllRecords(); });
}
PRECORDCORE CnrFirstRecord(const _WINDOW& container) {
    PRECORDCORE r = nullptr;
    WithContainer(container, [&](ContainerControl& c) { r = c.First(); });
    return r;
}
// Begin with CnrFirstRecord and go on until null; the record passed in must still exist in the
// container.
PRECORDCORE CnrNextRecord(const _WINDOW& container, PRECORDCORE record) {
    PRECORDCORE r = nullptr;
    WithContainer(container, [&](ContainerControl& c) { r = c.Next(record); });
    return r;
}
// Counts rows, so records allocated but not inserted are left out.
int CnrRecordCount(const _WINDOW& container) {
    int n = 0;
    WithContainer(container, [&](ContainerControl& c) { n = c.Count(); });
    return n;
}
PRECORDCORE CnrSearchString(const _WINDOW& container, const String& prefix) {
    PRECORDCORE r = nullptr;
    WithContainer(container, [&](ContainerControl& c) { r = c.Search(prefix); });
    return r;
}
// Leaves moveAlone false, so a null record changes nothing here, whereas setting the property to 0
// clears the emphasis.
void CnrSetEmphasis(const _WINDOW& container, PRECORDCORE record, ULONG emphasis, bool on) {
    WithContainer(container, [&](ContainerControl& c) { c.SetEmphasis(record, emphasis, on); });
}
ULONG CnrEmphasis(const _WINDOW& container, PRECORDCORE record) {
    ULONG e = 0;
    WithContainer(container, [&](ContainerControl& c) { e = c.Emphasis(record); });
    return e;
}
MRESULT CnrDefaultReallocPsz(MPARAM) {
    // Record texts are Strings that grow as needed: always agree.
    return 1;
}
