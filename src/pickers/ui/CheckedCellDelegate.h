#pragma once
// Editing a table cell in place under a check: a text the check refuses keeps the editor open (Enter only beeps)
// and is never written into the cell; leaving the editor otherwise drops a refused text. Tab, Up, Down and F2 end
// the edit, keeping a text the check takes.
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <functional>

namespace pickers {

class CheckedCellDelegate : public QStyledItemDelegate {
public:
    // check(index, trimmed text): true when the text may go into the cell.
    using Check = std::function<bool(const QModelIndex&, const QString&)>;
    CheckedCellDelegate(Check check, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    Check check_;
    mutable QPersistentModelIndex editing_;
};

}  // namespace pickers
