/*
 * Tests whether a host can be reached and shows the answer as a coloured message. TestNetworkBox()
 * runs the test first and opens the dialog afterwards, so the user sees a finished result, and the
 * caller gets that same result back. The key and mouse handlers only serve the two buttons: bare
 * letters as shortcuts, and the clearing of their bold cue.
 */
#include "update/ui/NetworkTestDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/ProductUtilities.h"
#include "app/ui/FocusCues.h"
#include "app/ui/HelpKey.h"
#include "update/UpdateSettings.h"

namespace update {

NetworkTestDialog::NetworkTestDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmNetwork"));
    setWindowTitle(QStringLiteral("Network Connection Test"));
    // setWindowFlags replaces the whole set of flags, so Qt::Dialog is given again beside the
    // fixed-size hint.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);  // a fixed border: the dialog takes its contents' size
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    QFont bold = lblMessage->font();
    bold.setBold(true);
    lblMessage->setFont(bold);
    top->addWidget(lblMessage, 1);
    layout->addLayout(top);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("O&K"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setToolTip(QStringLiteral("Close About Window"));
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setToolTip(QStringLiteral("Help"));
    row->addWidget(cmdOK);
    row->addWidget(cmdHelp);
    layout->addLayout(row);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdHelp, &QPushButton::clicked, this,
            [] { app::ShowHtmlHelpTopic(QStringLiteral("Testing Your Network Connection")); });
    app::InstallHelpKey(this, QStringLiteral("Testing Your Network Connection"));  // F1: the page of the Help button
    app::InstallFocusCues(this);
    setMouseTracking(true);
}

// The message and its colour are reset first, so a repeated call does not start from the last
// outcome. With show false the label is still filled in, but no window opens.
bool NetworkTestDialog::TestNetworkBox(const QString& URL, bool show) {
    auto colour = [this](const QColor& c) {
        // WindowText is the palette role a QLabel draws its text with; the other roles keep their
        // colours.
        QPalette p = lblMessage->palette();
        p.setColor(QPalette::WindowText, c);
        lblMessage->setPalette(p);
    };
    lblMessage->setText(QStringLiteral("Testing"));
    colour(Qt::black);
    // Read anew for each test and set before the request, so a changed certificate setting applies
    // without a new dialog.
    connection_.setCaFile(ReadUpdateSettings().caFile);
    const bool ok = connection_.TestNetwork(URL);
    const QString product = app::ProductNameFromCode(app::kProdCode);  // the product's name, not the window title
    if (ok) {
        lblMessage->setText(product + QStringLiteral(" detected a network connection."));
        colour(QColor(0, 64, 0));
    } else {
        lblMessage->setText(product + QStringLiteral(" detected a network problem.\nCheck your network connection settings."));
        colour(QColor(255, 0, 0));
    }
    // exec() returns when the user closes the dialog. Its result is dropped, so closing with Esc
    // does not turn a good test into a failed one.
    if (show) exec();
    return ok;
}

// Gets the keys the focused button did not use itself. H and K work without Alt, and modifiers are
// not checked, so Shift+K also closes the dialog.
void NetworkTestDialog::keyPressEvent(QKeyEvent* event) {
    QWidget* focus = focusWidget();
    if (focus == cmdOK || focus == cmdHelp) {
        switch (event->key()) {
        case Qt::Key_Escape: reject(); return;
        case Qt::Key_H: cmdHelp->click(); return;
        case Qt::Key_K: cmdOK->click(); return;
        // Other keys end here while a button has the focus; QDialog's own handling sees them only
        // when the focus is elsewhere.
        default: return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Moves over the bare dialog arrive with no mouse button held only because the constructor turns
// mouse tracking on.
void NetworkTestDialog::mouseMoveEvent(QMouseEvent* event) {
    app::UnboldAllButtons({this});
    QDialog::mouseMoveEvent(event);
}

}  // namespace update
