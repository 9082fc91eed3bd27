/*
 * Asks a Yes or No question over a list of changes, keeping the answer in a property that outlasts
 * the hidden window, so the caller can read it afterwards. Keys on the list and the buttons pass
 * through eventFilter first, which takes copy, help, print and the buttons' letters. What it lets
 * through may travel on to keyPressEvent, which adds Esc and repeats help and print for keys that
 * reach the dialog itself. The size is loaded on showing and the placement saved on hiding.
 */
#include "update/ui/ChangeListDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Help.h"
#include "app/MessageBoxes.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/ListBoxDialog.h"
#include "platform/ErrorBox.h"

namespace update {
namespace {

const QString kSection = QStringLiteral("Software Update Changes");

}  // namespace

ChangeListDialog::ChangeListDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSUList"));
    setWindowTitle(QStringLiteral("Software Update"));
    auto* layout = new QVBoxLayout(this);
    lblText = new QLabel(this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->setWordWrap(true);
    layout->addWidget(lblText);
    fraChanges = new QGroupBox(QStringLiteral("&Changes"), this);
    fraChanges->setObjectName(QStringLiteral("fraChanges"));
    auto* frame = new QVBoxLayout(fraChanges);
    lstChanges = new QListWidget(fraChanges);
    lstChanges->setObjectName(QStringLiteral("lstChanges"));
    frame->addWidget(lstChanges);
    layout->addWidget(fraChanges, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    cmdYes = new QPushButton(QStringLiteral("&Yes"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdYes->setDefault(true);
    cmdNo = new QPushButton(QStringLiteral("&No"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    row->addWidget(cmdYes);
    row->addWidget(cmdNo);
    row->addWidget(cmdPrint);
    layout->addLayout(row);
    // Empty means no answer yet; answeredNo() compares with "True", so it gives false for empty
    // just as for "False".
    cmdNo->setProperty("Tag", QString());
    connect(cmdYes, &QPushButton::clicked, this, [this] {
        cmdNo->setProperty("Tag", QStringLiteral("False"));
        hide();
    });
    connect(cmdNo, &QPushButton::clicked, this, [this] {
        hide();
        cmdNo->setProperty("Tag", QStringLiteral("True"));
    });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { PrintList(); });
    for (QWidget* w : {static_cast<QWidget*>(lstChanges), static_cast<QWidget*>(cmdYes),
                       static_cast<QWidget*>(cmdNo), static_cast<QWidget*>(cmdPrint)})
        w->installEventFilter(this);
    app::InstallFocusCues(this);
    app::cmd_FontBold(this);
    setMinimumHeight(1680 / kTwipsPerPixel);
}

bool ChangeListDialog::answeredNo() const { return cmdNo->property("Tag").toString() == QLatin1String("True"); }

void ChangeListDialog::showEvent(QShowEvent* event) {
    LoadFormSize(kSection, this, false, true);
    QDialog::showEvent(event);
    if (cmdNo->isDefault()) cmdNo->setFocus();  // an opener that makes "&No" the default gives it the focus
}

void ChangeListDialog::hideEvent(QHideEvent* event) {
    SaveFormPlacement(kSection, this);
    QDialog::hideEvent(event);
}

int ChangeListDialog::PrintList() { return app::PrintCaptionedList(windowTitle(), lstChanges, font()); }

bool ChangeListDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // This Tag belongs to the dialog, not to cmdNo, so the answer is not touched.
    if (watched != lstChanges) setProperty("Tag", QString());  // a key on the dialog or a button empties its Tag
    if (watched == lstChanges && key->matches(QKeySequence::Copy)) {
        // Clearing first means that a copy with no current item leaves the clipboard empty instead
        // of keeping its old content.
        QApplication::clipboard()->clear();
        if (QListWidgetItem* item = lstChanges->currentItem()) QApplication::clipboard()->setText(item->text());
        return true;
    }
    if (key->key() == Qt::Key_F1) {
        const QString caption = windowTitle();
        // The help page is the part of the caption before " - ": "Software Update - New" gives
        // "Software Update", and a caption without the separator is used whole.
        const qsizetype dash = caption.indexOf(QStringLiteral(" - "));
        app::ShowHelp(dash >= 0 ? caption.left(dash) : caption);
        return true;
    }
    if (app::KeyDownPrintForm(key, this)) return true;
    // On a button, a plain letter works without Alt. The list is left out because it uses typed
    // letters to search its entries.
    if (watched != lstChanges && !key->text().isEmpty() && key->text()[0].isLetter()) {
        const QString letter = key->text().toUpper();
        for (QPushButton* b : {cmdYes, cmdNo, cmdPrint}) {
            const QString caption = b->text();
            const qsizetype amp = caption.indexOf(QLatin1Char('&'));
            // The letter after "&" decides: for "&Yes" amp is 0 and mid(1, 1) is "Y", so y and Y
            // both click it. A hidden button cannot be chosen, and the first match in the order
            // Yes, No, Print wins.
            if (b->isVisible() && amp >= 0 && caption.mid(amp + 1, 1).toUpper() == letter) {
                b->click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ChangeListDialog::keyPressEvent(QKeyEvent* event) {
    // "&No" is the cancel button: Esc chooses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog's own Esc handling would reject the dialog without writing cmdNo's Tag, and
        // answeredNo() would then not report the No.
        cmdNo->click();
        return;
    }
    if (event->key() == Qt::Key_F1) {
        const QString caption = windowTitle();
        const qsizetype dash = caption.indexOf(QStringLiteral(" - "));
        app::ShowHelp(dash >= 0 ? caption.left(dash) : caption);
        return;
    }
    if (app::KeyDownPrintForm(event, this)) return;
    QDialog::keyPressEvent(event);
}

}  // namespace update
