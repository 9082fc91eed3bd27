#include "users/ui/LoggedInUsersWindow.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include "app/Help.h"
#include "app/ui/FocusCues.h"
#include "app/ui/HelpKey.h"
#include "platform/Clock.h"
#include "platform/DateValues.h"
#include "platform/UiService.h"
#include "users/UserActivityTable.h"
#include "users/UserProfiles.h"

namespace {
constexpr int Px(int twips) { return twips / 15; }
constexpr int kApplicationCode = 2;
QPointer<LoggedInUsersWindow> g_window;

// A date and time as the desktop writes one by default: the short date and the long time, the date alone at
// midnight.
QString DefaultDateTimeText(const QDateTime& when) {
    if (!when.isValid()) return QString();
    const QString date = platform::FormatDate(when.date(), QStringLiteral("Short Date"));
    if (when.time() == QTime(0, 0)) return date;
    return date + QLatin1Char(' ') + platform::LongTimeText(when.time());
}

// Only the administrator deletes login records, and exactly "ADMIN": "admin" or "Admin" may not.
bool MayDeleteLogins() { return users::CurrentUserName() == QLatin1String("ADMIN"); }

}  // namespace

LoggedInUsersWindow::LoggedInUsersWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmUserLoginDisplay"));
    setWindowTitle(QStringLiteral("Logged In Users"));
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    resize(Px(5775), Px(4680));
    SessionGrid = new QTableWidget(this);
    SessionGrid->setObjectName(QStringLiteral("SessionGrid"));
    SessionGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SessionGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SessionGrid->verticalHeader()->hide();
    SessionGrid->horizontalHeader()->hide();
    SessionGrid->setContextMenuPolicy(Qt::NoContextMenu);
    SessionGrid->viewport()->installEventFilter(this);
    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    HelpButton = new QPushButton(QStringLiteral("&Help"), this);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    for (QPushButton* b : {OKButton, HelpButton}) {
        b->resize(Px(972), Px(375));
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }
    setMouseTracking(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::close);
    // Help opens this window's own page rather than the contents: every window of the program has its page.
    connect(HelpButton, &QPushButton::clicked, this, [] { app::ShowHelp(QStringLiteral("View Logged In Users")); });
    app::InstallHelpKey(this, QStringLiteral("View Logged In Users"));  // F1: the page of the Help button
    Popup = new QMenu(QStringLiteral("Popup"), this);
    DeleteCurrentLoginRecord = Popup->addAction(QStringLiteral("Delete Login Record"));
    DeleteCurrentLoginRecord->setObjectName(QStringLiteral("DeleteCurrentLoginRecord"));
    connect(DeleteCurrentLoginRecord, &QAction::triggered, this, &LoggedInUsersWindow::DeleteLoginRecord);
    // The grid gets its place before it is filled: column 0 takes the grid's width less column 1.
    layOut();
    fill();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move((s.width() - width()) / 2, (s.height() - height()) / 2);
    }
}

LoggedInUsersWindow* LoggedInUsersWindow::instance() { return g_window; }

LoggedInUsersWindow* LoggedInUsersWindow::ShowWindow() {
    if (!g_window) g_window = new LoggedInUsersWindow();
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
    platform::ui().windowShown(g_window->windowTitle());
    return g_window;
}

void LoggedInUsersWindow::fill() {
    using namespace users::user_activity;
    const QDateTime cutOff = platform::CurrentDateTime().addSecs(-96 * 3600);
    UserActivitySQLPurgeIdle(cutOff);
    const std::vector<Session> sessions = UserActivitySQLReadApp(kApplicationCode);
    SessionGrid->clear();
    SessionGrid->setColumnCount(2);
    rowNames_.clear();
    rowIds_.clear();
    if (sessions.empty()) {
        SessionGrid->setRowCount(3);
    } else {
        SessionGrid->setRowCount(static_cast<int>(sessions.size()) + 1);
        for (int i = 0; i < static_cast<int>(sessions.size()); ++i) {
            const Session& s = sessions[i];
            rowNames_.push_back(s.userName);
            rowIds_.push_back(s.id);
            SessionGrid->setItem(i + 1, 0, new QTableWidgetItem(s.userName.isEmpty()
                                                                    ? QStringLiteral("<Username Unassigned>")
                                                                    : s.userName));
            SessionGrid->setItem(i + 1, 1, new QTableWidgetItem(DefaultDateTimeText(s.lastHeartBeat)));
        }
    }
    auto* h0 = new QTableWidgetItem(QStringLiteral("User Name"));
    auto* h1 = new QTableWidgetItem(QStringLiteral("Last Login"));
    // The headings stand in the grid's first row, drawn like the sessions below them: bold tells them apart.
    for (auto* h : {h0, h1}) {
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
    }
    SessionGrid->setItem(0, 0, h0);
    SessionGrid->setItem(0, 1, h1);
    SessionGrid->resizeColumnToContents(1);
    // The names' column keeps a least width: a window narrower than the times would otherwise leave it no width at
    // all, and nothing on screen would show that there is a column to widen.
    SessionGrid->setColumnWidth(0, std::max(clientWidth() - SessionGrid->columnWidth(1), 60));
    if (SessionGrid->rowCount() > 1) SessionGrid->setCurrentCell(1, 0);
}

int LoggedInUsersWindow::clientWidth() const {
    // Until the window shows, the viewport keeps its first size: the grid's own size less its frame answers.
    if (SessionGrid->viewport()->isVisible()) return SessionGrid->viewport()->width();
    return SessionGrid->maximumViewportSize().width();
}

bool LoggedInUsersWindow::OfferPopup(const QPoint& globalPos) {
    if (!MayDeleteLogins()) return false;
    Popup->popup(globalPos);
    return true;
}

void LoggedInUsersWindow::DeleteLoginRecord() {
    const int row = SessionGrid->currentRow();
    if (row < 1) return;  // the heading row names no user: its text would delete the logins of a user so named
    // The line's session, by its number: a program killed before it logged a user in ("<Username Unassigned>")
    // goes as any other, and another session of the same user stays. An empty line names no session.
    if (row > static_cast<int>(rowIds_.size())) return;
    users::user_activity::UserActivitySQLDeleteSession(rowIds_[row - 1]);
    SessionGrid->removeRow(row);
    rowNames_.erase(rowNames_.begin() + (row - 1));
    rowIds_.erase(rowIds_.begin() + (row - 1));
}

bool LoggedInUsersWindow::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == OKButton || watched == HelpButton) && event->type() == QEvent::MouseMove &&
        static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
        app::UnboldAllButtons({OKButton, HelpButton});
        app::MouseMoveCmd(static_cast<QWidget*>(watched));
        return true;  // the window behind the button would take the cue away again
    }
    if (watched == SessionGrid->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // Only a user who gets the pop-up moves the current line, and to the line under the pointer: the menu
            // deletes the line that was clicked, never one chosen earlier and out of sight.
            if (MayDeleteLogins()) {
                const QModelIndex index = SessionGrid->indexAt(mouse->position().toPoint());
                if (index.isValid()) SessionGrid->setCurrentCell(index.row(), index.column());
            }
            OfferPopup(mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoggedInUsersWindow::mouseMoveEvent(QMouseEvent* event) {
    app::UnboldAllButtons({OKButton, HelpButton});
    QDialog::mouseMoveEvent(event);
}

void LoggedInUsersWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layOut();
}

void LoggedInUsersWindow::layOut() {
    const int h = height(), w = width();
    int band = static_cast<int>(std::lround(h - 1.5 * OKButton->height()));
    if (band < 0) band = h;
    const int top = band + ((h - band) / 2 - OKButton->height() / 2);
    HelpButton->move(w - Px(150) - HelpButton->width(), top);
    OKButton->move(HelpButton->x() - OKButton->width() - Px(100), top);
    SessionGrid->setGeometry(0, 0, w, band);
    const int client = clientWidth();
    const int w0 = SessionGrid->columnWidth(0), w1 = SessionGrid->columnWidth(1);
    if (w0 + w1 > 0 && w0 + w1 < client - 1) {
        const int n0 = static_cast<int>(std::lround(double(w0) / (w0 + w1) * client));
        SessionGrid->setColumnWidth(0, n0);
        SessionGrid->setColumnWidth(1, client - n0);
    } else {
        SessionGrid->resizeColumnToContents(1);
        SessionGrid->setColumnWidth(0, std::max(client - SessionGrid->columnWidth(1), 20));  // see fill()
    }
}
