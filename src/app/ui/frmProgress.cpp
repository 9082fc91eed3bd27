/*
 * Shows a modeless progress window with four centred text lines, a bar and a Cancel button, driven
 * from outside through its setters. Clicking Cancel or closing the window does not stop the work:
 * it sets cancelMark_ and disables the button, and the running work has to look at the mark
 * itself. clearCancelMark undoes both, so it must run before the window serves another job.
 */
#include "app/ui/frmProgress.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmProgress::frmProgress(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::Tool) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Creating Report"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 4; ++i) {
        lblProgress[i] = new QLabel(this);
        lblProgress[i]->setObjectName(QStringLiteral("lblProgress%1").arg(i));
        lblProgress[i]->setAlignment(Qt::AlignCenter);
        lblProgress[i]->setFont(bold);
        lblProgress[i]->setTextFormat(Qt::PlainText);
        layout->addWidget(lblProgress[i]);
    }
    lblProgress[3]->setText(QStringLiteral("%"));
    barProgress = new QProgressBar(this);
    barProgress->setRange(0, 100);
    barProgress->setToolTip(QStringLiteral("Progress"));
    barProgress->setTextVisible(false);
    layout->addWidget(barProgress);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    layout->addWidget(cmdCancel, 0, Qt::AlignHCenter);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        cancelMark_ = true;
        cmdCancel->setEnabled(false);
    });
    setMinimumWidth(360);
}

frmProgress::~frmProgress() = default;

void frmProgress::setCaption(const QString& caption) { setWindowTitle(caption); }

// The texts arrive with "&" doubled (as a caption would need); a plain-text label shows them once.
void frmProgress::setLine(int index, const QString& text) {
    if (index < 0 || index > 3) return;
    QString shown = text;
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    lblProgress[index]->setText(shown);
}

// QProgressBar ignores a value outside its range, so the clamp makes 130 show as 100 and -5 as 0.
void frmProgress::setBar(int percent) { barProgress->setValue(std::clamp(percent, 0, 100)); }

void frmProgress::clearCancelMark() {
    cancelMark_ = false;
    cmdCancel->setEnabled(true);
}

void frmProgress::setCancelVisible(bool visible) { cmdCancel->setVisible(visible); }

void frmProgress::showModeless() {
    show();
    raise();
}

// repaint() paints at once, while update() would wait for an event loop that a busy caller may not
// reach.
void frmProgress::repaintNow() { repaint(); }

void frmProgress::reject() {
    // Escape arrives here and becomes a Cancel click. QDialog::reject is not called, so the window
    // stays open; with the button hidden or already disabled nothing happens.
    if (cmdCancel->isVisible() && cmdCancel->isEnabled()) cmdCancel->click();
}

void frmProgress::closeEvent(QCloseEvent* event) {
    // Closing the window for any reason counts as a cancel; the loop notices it at its next check.
    cancelMark_ = true;
    cmdCancel->setEnabled(false);
    event->accept();
}
