#include "app/ui/ProgressDialog.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

ProgressDialog::ProgressDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::Tool) {
    setObjectName(QStringLiteral("frmProgress"));
    setWindowTitle(QStringLiteral("Creating Report"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    // Bold in the desktop's font size, as every window's text is, rather than a fixed small point size.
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
    // Not a fixed border: the window grows to the width its lines need, so a long entity or report name is never cut.
    setMinimumWidth(360);
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::setCaption(const QString& caption) { setWindowTitle(caption); }

// The texts arrive with "&" doubled (as a caption would need); a plain-text label shows them once.
void ProgressDialog::setLine(int index, const QString& text) {
    if (index < 0 || index > 3) return;
    QString shown = text;
    shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
    lblProgress[index]->setText(shown);
}

void ProgressDialog::setBar(int percent) { barProgress->setValue(std::clamp(percent, 0, 100)); }

void ProgressDialog::clearCancelMark() {
    cancelMark_ = false;
    cmdCancel->setEnabled(true);
}

void ProgressDialog::setCancelVisible(bool visible) { cmdCancel->setVisible(visible); }

void ProgressDialog::showModeless() {
    show();
    raise();
}

void ProgressDialog::repaintNow() { repaint(); }

void ProgressDialog::reject() {
    if (cmdCancel->isVisible() && cmdCancel->isEnabled()) cmdCancel->click();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    // Closing the window for any reason counts as a cancel; the loop notices it at its next check.
    cancelMark_ = true;
    cmdCancel->setEnabled(false);
    event->accept();
}
