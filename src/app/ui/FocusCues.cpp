#include "app/ui/FocusCues.h"

#include <QFontMetrics>
#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMultiHash>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <cmath>

#include "app/CommonArea.h"
#include "app/Hourglass.h"
#include "app/MainSettingsFile.h"
#include "app/NumberHelpers.h"
#include "app/ui/AccessKeysAtOnce.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/WindowHelpers.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"
#include "platform/ui/PrintJob.h"

namespace {

// A cue control keeps the width of its bold caption whether its caption is bold or not, so that the cue never
// changes the widths a layout gives (a button widened by the bold caption would squeeze its neighbours).
void reserveBoldWidth(QWidget* w) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (button == nullptr || button->text().isEmpty()) return;
    // Only where a layout gives the widths; a control placed by hand keeps the width it was given, and so does a
    // button already as wide as its bold caption (NarrowButtonToCaption).
    if (w->parentWidget() == nullptr || w->parentWidget()->layout() == nullptr) return;
    if (w->property(app::kFitsBoldCaption).toBool()) return;
    QFont plain = w->font();
    plain.setBold(false);
    QFont bold = plain;
    bold.setBold(true);
    // Measured as the button draws it: "&&" shows one "&" (as wide in bold as any other character), "&M" an
    // underlined M.
    const QString text = button->text();
    const int extra = QFontMetrics(bold).size(Qt::TextShowMnemonic, text).width() -
                      QFontMetrics(plain).size(Qt::TextShowMnemonic, text).width();
    const int plainHint = w->font().bold() ? w->sizeHint().width() - extra : w->sizeHint().width();
    const int wanted = plainHint + std::max(0, extra);
    if (w->minimumWidth() < wanted) w->setMinimumWidth(wanted);
}

void setBold(QWidget* w, bool bold) {
    if (w == nullptr) return;
    QFont f = w->font();
    if (f.bold() == bold) return;
    reserveBoldWidth(w);
    // A frame's cue is its caption alone: the controls inside keep their own weight instead of inheriting the frame's.
    if (qobject_cast<QGroupBox*>(w))
        for (QWidget* child : w->findChildren<QWidget*>()) {
            QFont own = child->font();
            own.setWeight(own.weight());
            child->setFont(own);
        }
    f.setBold(bold);
    w->setFont(f);
}

// A control with the property "noFocusCue" set keeps its caption's weight with the focus.
bool isCueControl(QObject* o) {
    if (o->property("noFocusCue").toBool()) return false;
    return qobject_cast<QAbstractButton*>(o) || qobject_cast<QLabel*>(o) || qobject_cast<QGroupBox*>(o);
}

class CueFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w == nullptr) return false;
        switch (event->type()) {
        case QEvent::FocusIn: app::GotFocusCmd(w); break;
        case QEvent::FocusOut: app::LostFocusCmd(w); break;
        case QEvent::Enter:
            if (qobject_cast<QPushButton*>(w)) {
                app::UnboldAllButtons({w->window()});
                app::MouseMoveCmd(w);
            }
            break;
        case QEvent::Leave:
            // Leaving a button takes away its hover cue; the button with the focus keeps its bold caption, so the
            // focus cue does not vanish when the mouse moves on to the window or its other controls.
            if (qobject_cast<QPushButton*>(w) && !w->hasFocus()) setBold(w, false);
            break;
        default: break;
        }
        return false;
    }
};

// Applies the cue of a focused control to its label and to the frame around it.
class OwnerCueFilter : public QObject {
public:
    using QObject::QObject;
    QMultiHash<QObject*, QWidget*> labels;  // buddy -> its labels
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool in = event->type() == QEvent::FocusIn;
        if (!in && event->type() != QEvent::FocusOut) return false;
        for (QWidget* label : labels.values(watched)) in ? app::GotFocusLbl(label) : app::LostFocusLbl(label);
        if (auto* w = qobject_cast<QWidget*>(watched))
            for (QWidget* p = w->parentWidget(); p != nullptr && !p->isWindow(); p = p->parentWidget())
                if (qobject_cast<QGroupBox*>(p)) in ? app::GotFocusFra(p) : app::LostFocusFra(p);
        return false;
    }
};

}  // namespace

namespace app {

void GotFocusCmd(QWidget* control) {
    if (GLOBAL.FocusCueOn) setBold(control, true);
}

void LostFocusCmd(QWidget* control) {
    if (GLOBAL.FocusCueOn) setBold(control, false);
}

void MouseMoveCmd(QWidget* button) { setBold(button, true); }

void UnboldAllButtons(const QList<QWidget*>& controls) {
    for (QWidget* c : controls) {
        if (c == nullptr) continue;
        if (qobject_cast<QPushButton*>(c)) setBold(c, false);
        for (QPushButton* b : c->findChildren<QPushButton*>()) setBold(b, false);
    }
}

void cmd_FontBold(QWidget* window) {
    if (GLOBAL.FocusCueOn || window == nullptr) return;
    setBold(window, false);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QGroupBox*>(w) || qobject_cast<QLabel*>(w) ||
            qobject_cast<QComboBox*>(w))
            setBold(w, false);
}

void EnableTxt(QWidget* control) {
    if (control == nullptr) return;
    control->setBackgroundRole(QPalette::Base);
    control->setEnabled(true);
}

void DisableTxt(QWidget* control) {
    if (control == nullptr) return;
    control->setBackgroundRole(QPalette::Button);
    control->setEnabled(false);
}

void EnableCmd(QWidget* button) {
    if (button == nullptr) return;
    if (GLOBAL.FocusCueOn) setBold(button, false);
    button->setEnabled(true);
}

// A greyed button is drawn plain, focus cues or not: bold is the cue of the focus and of the mouse, which a
// greyed button never has, and a bold caption is wider than a button sized for its plain one ("eriod Range ...").
void DisableCmd(QWidget* button) {
    if (button == nullptr) return;
    button->setEnabled(false);
    setBold(button, false);
}

void SetFocusTxt(QWidget* control) {
    if (control != nullptr && control->isEnabled()) control->setFocus(Qt::OtherFocusReason);
}

void SelectAllTxt(QLineEdit* text) {
    if (text != nullptr) text->setSelection(0, int(text->text().size()));
}

void SelectAllCbo(QComboBox* combo) {
    if (combo != nullptr && combo->lineEdit() != nullptr) SelectAllTxt(combo->lineEdit());
}

bool IsCheckedChk(const QCheckBox* check) { return check != nullptr && check->checkState() == Qt::Checked; }

void KeepBoldCaptionWidths(const QList<QWidget*>& controls) {
    for (QWidget* c : controls) reserveBoldWidth(c);
}

bool IsActiveControl(const QWidget* window, const QWidget* control) {
    if (window == nullptr || control == nullptr) return false;
    return window->focusWidget() == control;
}

bool IsBitSet(long word, int bit) { return app::BitTest(int16_t(word), int16_t(bit)) != 0; }

void InstallFocusCues(QWidget* window) {
    if (window == nullptr) return;
    auto* filter = new CueFilter(window);
    for (QWidget* w : window->findChildren<QWidget*>())
        if (isCueControl(w)) {
            w->installEventFilter(filter);
            reserveBoldWidth(w);
        }
}

void InstallLabelAndFrameCues(QWidget* window) {
    if (window == nullptr) return;
    auto* filter = new OwnerCueFilter(window);
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->buddy() != nullptr) filter->labels.insert(label->buddy(), label);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus) continue;
        bool framed = false;
        for (QWidget* p = w->parentWidget(); p != nullptr && p != window && !framed; p = p->parentWidget())
            framed = qobject_cast<QGroupBox*>(p) != nullptr;
        if (framed || filter->labels.contains(w)) w->installEventFilter(filter);
    }
}

void MoveCmdLeftOf(QWidget* button, int x, int top) {
    if (button == nullptr) return;
    button->move((x - 120) / kTwipsPerPixel - button->width(), top / kTwipsPerPixel);
}

void FindLstPrefix(const QString& text, QListWidget* list) {
    if (list == nullptr) return;
    list->setCurrentRow(-1);
    list->clearSelection();
    if (text.isEmpty()) return;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text().startsWith(text, Qt::CaseInsensitive)) {
            list->setCurrentRow(i);
            return;
        }
    }
}

void CopyCboList(const QComboBox* source, QComboBox* target) {
    if (source == nullptr || target == nullptr) return;
    target->clear();
    for (int i = 0; i < source->count(); ++i) target->addItem(source->itemText(i));
}

void AddCboItemOnce(QComboBox* combo, const QString& text) {
    if (combo == nullptr) return;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == text) return;
    combo->addItem(text);
}

void LoadComboHistory(QComboBox* combo, const QStringList& history) {
    if (combo == nullptr) return;
    combo->clear();
    for (const QString& h : history)
        if (!h.isEmpty()) combo->addItem(h);
}

void SaveComboHistory(const QComboBox* combo, const QString& text, QStringList& history) {
    if (history.isEmpty()) return;
    history[0] = text;
    int entry = 1;
    for (int i = 0; combo != nullptr && i < combo->count() && entry < history.size(); ++i) {
        if (combo->itemText(i) == text) continue;
        history[entry++] = combo->itemText(i);
    }
}

void JoinComboItems(const QComboBox* combo, QString& text, const QString& separator) {
    QStringList items;
    for (int i = 0; combo != nullptr && i < combo->count(); ++i) items << combo->itemText(i);
    text = items.join(separator);
}

int ComboIndexOfText(const QComboBox* combo) {
    if (combo == nullptr) return -1;
    if (combo->currentIndex() >= 0 && combo->itemText(combo->currentIndex()) == combo->currentText())
        return combo->currentIndex();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i) == combo->currentText()) return i;
    return -1;
}

void FillPercentDecimals(QComboBox* combo, int limit) {
    if (combo == nullptr) return;
    for (int d = 0; d <= limit; ++d) {
        QString item = QString::number(d) + QStringLiteral(" (x");
        if (d > 0) {
            item += QLatin1Char('.');
            for (int i = 1; i <= d; ++i) item += QString::number(i % 10);
        }
        combo->addItem(item + QStringLiteral("%)"));
    }
}

void DigitKeyFilter(int& key) {
    if (key >= '0' && key <= '9') return;
    key = 0;
    platform::ui().beep();
}

void NumericComboKeyPress(int& key, QComboBox* combo, int maxLength) {
    if (key == 3 || key == 8 || key == 22 || key == 32) return;
    if (key == 27) {
        key = 0;
        return;
    }
    const QString up = QStringLiteral("+.=>");
    const QString down = QStringLiteral(",-<_");
    if (combo != nullptr && (up.contains(QChar(key)) || down.contains(QChar(key)))) {
        const long v = std::lround(app::settings::LeadingNumber(combo->currentText()));
        combo->setEditText(QString::number(up.contains(QChar(key)) ? v + 1 : v - 1));
        app::SelectAllCbo(combo);
        key = 0;
        return;
    }
    if (key >= '0' && key <= '9' && combo != nullptr && combo->lineEdit() != nullptr) {
        // A typed digit replaces the selected text: refused only when the text would then grow beyond the limit.
        const QLineEdit* e = combo->lineEdit();
        if (e->text().size() - e->selectedText().size() >= maxLength) {
            key = 0;
            platform::ui().beep();
        }
        return;
    }
    DigitKeyFilter(key);
}

int VsbValuefromTxt(const QLineEdit* text, double factor) {
    if (text == nullptr) return 0;
    bool ok = false;
    const double v = text->text().trimmed().toDouble(&ok);
    if (!ok) return 0;
    const double r = std::round(-v * factor);
    if (!std::isfinite(r) || r > 2147483647.0 || r < -2147483648.0) return 0;
    return int(r);
}

void SetVsbfromTxt(QScrollBar* bar, QLineEdit* text, double factor) {
    if (bar == nullptr || text == nullptr) return;
    bool numeric = false;
    text->text().trimmed().toDouble(&numeric);
    if (numeric) {
        const int v = VsbValuefromTxt(text, factor);
        if (v != bar->value()) {
            bar->setValue(std::clamp(v, bar->minimum(), bar->maximum()));
            return;
        }
    } else {
        bar->setValue(bar->maximum());
    }
    text->setCursorPosition(int(text->text().size()));
}

void KeyDownPrintForm(int keyCode, int shift) {
    if (keyCode == 80 && shift == 6) PrintFormImage(QApplication::activeWindow());
}

int ShiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= 1;
    if (modifiers & Qt::ControlModifier) shift |= 2;
    if (modifiers & Qt::AltModifier) shift |= 4;
    return shift;
}

bool KeyDownPrintForm(const QKeyEvent* event, QWidget* window) {
    if (event == nullptr || event->key() != Qt::Key_P || ShiftState(event->modifiers()) != 6) return false;
    PrintFormImage(window != nullptr ? window->window() : QApplication::activeWindow());
    return true;
}

void PrintFormImage(QWidget* window) {
    if (window == nullptr) return;
    platform::StepRunner run([window](const platform::RuntimeError& e) {
        return platform::StandardErrorText(e.number(), e.description(),
                                           QStringLiteral("Printing form: ") + window->windowTitle());
    });
    run.onFailure([] { app::PleaseWaitOff(); });
    run.step([window] { platform::PrintImage(window->grab().toImage(), window->windowTitle()); });
}

}  // namespace app

// Every program and test with windows links these helpers: from the moment the application stands, before any window
// opens, a button's access key takes effect at once, so that keys typed ahead are taken in order.
namespace {
void TakeAccessKeysFromTheStart() { app::TakeAccessKeysAtOnce(); }
}  // namespace
Q_COREAPP_STARTUP_FUNCTION(TakeAccessKeysFromTheStart)
