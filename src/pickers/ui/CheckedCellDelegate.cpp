#include "pickers/ui/CheckedCellDelegate.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "platform/UiService.h"

namespace pickers {

CheckedCellDelegate::CheckedCellDelegate(Check check, QObject* parent)
    : QStyledItemDelegate(parent), check_(std::move(check)) {}

QWidget* CheckedCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                           const QModelIndex& index) const {
    editing_ = index;
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void CheckedCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    const QString text = line->text().trimmed();
    if (!check_(index, text)) return;
    model->setData(index, text, Qt::EditRole);
}

bool CheckedCellDelegate::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* line = qobject_cast<QLineEdit*>(object);
        if (line && (key == Qt::Key_Return || key == Qt::Key_Enter) && editing_.isValid() &&
            !check_(editing_, line->text().trimmed())) {
            platform::ui().beep();
            return true;  // refused: the editor stays open with the text as typed
        }
        // Tab, the vertical arrows and F2 end the edit and go no further. The typed text is kept when the check
        // takes it (a text the check refuses is dropped, as on leaving the editor): ending an edit with Tab must not
        // throw away what was typed, though the older editor cancelled the edit on these keys.
        if (line && (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Up || key == Qt::Key_Down ||
                     key == Qt::Key_F2)) {
            Q_EMIT commitData(line);
            Q_EMIT closeEditor(line, QAbstractItemDelegate::NoHint);
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

}  // namespace pickers
