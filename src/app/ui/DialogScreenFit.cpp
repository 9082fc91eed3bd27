#include "app/ui/DialogScreenFit.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QLayout>
#include <QMenu>
#include <QProxyStyle>
#include <QPointer>
#include <QScrollArea>
#include <QStyle>
#include <QStyleFactory>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "app/ui/FormPlacement.h"

namespace {

// The area that holds a dialog's controls above its command buttons: it asks for the room to show every control, as
// the controls would without it, but in each direction never for more than the screen leaves it (room); where it
// asks for less it scrolls, and it is wider (higher) by the scroll bar so that the controls keep their size across.
class FittedContentArea : public QScrollArea {
public:
    explicit FittedContentArea(QWidget* parent) : QScrollArea(parent) {
        setObjectName(QStringLiteral("scrFittedContent"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setFocusPolicy(Qt::NoFocus);
    }
    std::function<QSize()> room;
    QSize sizeHint() const override { return fitted(); }
    QSize minimumSizeHint() const override { return fitted(); }
    void setContent(QWidget* content) {
        setWidget(content);
        content->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The controls' own layout changed (a frame shown or hidden): the room they ask for changes with it.
        if (watched == widget() && event->type() == QEvent::LayoutRequest) updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }

private:
    QSize fitted() const {
        if (widget() == nullptr) return QScrollArea::minimumSizeHint();
        // Controls laid out at a fixed size ask for their size hint, others for their least size.
        const QLayout* layout = widget()->layout();
        const QSize all = (layout && layout->sizeConstraint() == QLayout::SetFixedSize ? widget()->sizeHint()
                                                                                       : widget()->minimumSizeHint())
                              .expandedTo(widget()->minimumSize());
        const QSize available = room ? room() : all;
        const QSize least = QScrollArea::minimumSizeHint();
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        QSize size = all;
        const bool scrollsDown = all.height() > available.height();
        if (scrollsDown) {
            size.setHeight(std::max(available.height(), least.height()));
            size.rwidth() += bar;
        }
        if (size.width() > available.width()) {
            size.setWidth(std::max(available.width(), least.width()));
            if (!scrollsDown) size.setHeight(std::min(size.height() + bar, std::max(available.height(), least.height())));
        }
        return size;
    }
};

// Fits a shown dialog to the screen whenever its size changes (a user's resize stays within the screen anyway).
class RefitOnResize : public QObject {
public:
    explicit RefitOnResize(QWidget* dialog) : QObject(dialog), dialog_(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && event->type() == QEvent::Resize && dialog_->isVisible()) app::FitWindowToScreen(dialog_);
        return false;
    }

private:
    QWidget* dialog_;
};

// The layout that holds `item` within `layout` (layout itself or one of its inner layouts), else null.
QLayout* holderOf(QLayout* layout, QLayout* item) {
    if (layout == nullptr) return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayout* inner = layout->itemAt(i)->layout();
        if (inner == nullptr) continue;
        if (inner == item) return layout;
        if (QLayout* found = holderOf(inner, item)) return found;
    }
    return nullptr;
}

QScrollArea* wrapContent(QWidget* dialog, QLayout* keptInView) {
    QLayout* old = dialog->layout();
    QLayout* holder = holderOf(old, keptInView);
    if (old == nullptr || holder == nullptr) return nullptr;
    const QMargins margins = old->contentsMargins();
    holder->removeItem(keptInView);
    keptInView->setParent(nullptr);
    auto* area = new FittedContentArea(dialog);
    auto* content = new QWidget(area);
    content->setObjectName(QStringLiteral("fraFittedContent"));
    content->setLayout(old);  // takes the layout, and its controls, from the dialog
    area->setContent(content);
    // The dialog's least and largest sizes were its old layout's (a fixed border fixes both): the new one sets them.
    dialog->setMinimumSize(0, 0);
    dialog->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    auto* outer = new QVBoxLayout(dialog);
    outer->setSizeConstraint(old->sizeConstraint());
    outer->setContentsMargins(0, 0, 0, margins.bottom());
    outer->addWidget(area, 1);
    keptInView->setContentsMargins(margins.left(), 0, margins.right(), 0);
    outer->addLayout(keptInView);
    QPointer<QWidget> self(dialog);
    area->room = [self, outer, keptInView] {
        if (!self) return QSize();
        const QRect screen = app::AvailableAreaFor(self);
        if (screen.isEmpty()) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QSize frame = app::WindowFrameSize(self);
        const QMargins m = outer->contentsMargins();
        return QSize(screen.width() - frame.width() - m.left() - m.right(),
                     screen.height() - frame.height() - m.top() - m.bottom() - outer->spacing() -
                         keptInView->sizeHint().height());
    };
    // The room follows the frame: sized for the style's guess of it, the dialog grows once the window manager's
    // (thinner) frame is known, and is then fitted to the screen again.
    dialog->installEventFilter(new RefitOnResize(dialog));
    // A control that takes the focus (a key, an access key) is scrolled into view.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area, content](QWidget*, QWidget* now) {
        if (now != nullptr && content->isAncestorOf(now)) area->ensureWidgetVisible(now);
    });
    return area;
}

// The application's style, with menus that scroll when they are taller than the screen.
class ScrollingMenuStyle : public QProxyStyle {
public:
    ScrollingMenuStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_Scrollable) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

namespace app {

void FitMenuToScreen(QMenu* menu) {
    auto* style = new ScrollingMenuStyle;
    style->setParent(menu);
    menu->setStyle(style);
}

QScrollArea* FitDialogToScreen(QWidget* dialog, QLayout* keptInView) {
    if (dialog == nullptr) return nullptr;
    dialog->ensurePolished();
    // A drop-down list that fits its items to them when first shown measured itself before its items came (7 "x"):
    // measured again now, with its items, it asks for the width it will take, and the layouts that hold it hear of it
    // (a hidden dialog's layouts would only once shown), so that the dialog is sized and placed for that width.
    if (!dialog->isVisible())
        for (QComboBox* list : dialog->findChildren<QComboBox*>()) {
            if (list->sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow || list->count() == 0) continue;
            const QSize measured = list->sizeHint();
            list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            list->setSizeAdjustPolicy(QComboBox::AdjustToContentsOnFirstShow);
            if (list->sizeHint() == measured) continue;
            for (QWidget* w = list; w != nullptr && w != dialog; w = w->parentWidget()) {
                w->updateGeometry();
                if (w->layout() != nullptr) w->layout()->invalidate();
            }
            if (dialog->layout() != nullptr) dialog->layout()->invalidate();
        }
    // The dialog's size before its layout sets it: a dialog its placement centred is centred again at the new one.
    const QRect before = dialog->geometry();
    QScrollArea* area = nullptr;
    const QRect screen = AvailableAreaFor(dialog);
    const QSize least = dialog->minimumSizeHint() + WindowFrameSize(dialog);
    if (keptInView != nullptr && !screen.isEmpty() &&
        (least.width() > screen.width() || least.height() > screen.height()))
        area = wrapContent(dialog, keptInView);
    // The controls' own layout first (in the scroll area: the room they ask for follows from it), then the dialog's.
    if (area != nullptr && area->widget()->layout() != nullptr) {
        area->widget()->layout()->activate();
        area->updateGeometry();
    }
    if (QLayout* layout = dialog->layout()) layout->activate();
    // Grown to the least size its controls need (a dialog its placement centred is centred again), then fitted. A
    // layout of a fixed size has set the size already, when it was activated above.
    const QSize grown = dialog->size().expandedTo(dialog->minimumSizeHint());
    if (grown != dialog->size()) dialog->resize(grown);
    if (grown != before.size()) KeepPlacementCentred(dialog, before.size());
    FitWindowToScreen(dialog);
    return area;
}

}  // namespace app
