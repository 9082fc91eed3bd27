/*
 * Shows the help pages in one shared window, made at first use, with a toolbar, a word search and
 * a list of hits. Requests from the program, the page buttons and a chosen hit go through
 * ShowPage, which resolves the file, loads it, and then places and shows the window. While a modal
 * dialog is open the window becomes its child, and an event filter on the dialog gives it back
 * when the dialog hides. Search stores a file name in each hit's item, which is what a click hands
 * to ShowPage.
 */
#include "app/ui/HelpWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <algorithm>

#include "app/Help.h"
#include "app/ProgramStarter.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/HelpKey.h"
#include "app/ui/ProgramPicture.h"

namespace {

// The QPointer turns null if the window is destroyed, so instance() then makes a new one instead
// of returning a dangling pointer.
QPointer<HelpWindow>& theWindow() {
    static QPointer<HelpWindow> w;
    return w;
}

// A page's title (its <title>) and its words as plain text.
struct PageText {
    QString title;
    QString text;
};

PageText readPage(const QString& path) {
    QFile file(path);
    // A page that cannot be read gives empty texts, so no search word matches it and it drops out
    // of the hits.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QString html = QString::fromUtf8(file.readAll());
    // The match stops at the first closing tag, and a title broken over two lines is still found.
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(html);
    // The title is HTML as the page holds it ("Edit Families &amp; Entities"): shown as the page shows it.
    return {m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified()
                         : QFileInfo(path).completeBaseName(),
            QTextDocumentFragment::fromHtml(html).toPlainText()};
}

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Orbisk Help"));
    setWindowIcon(app::ProgramIcon());
    // Closing only hides the window, so its page, history and place are there when it is opened
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("browserHelp"));
    browser_->setOpenExternalLinks(true);
    results_ = new QListWidget(this);
    results_->setObjectName(QStringLiteral("lstHelpSearch"));
    results_->setVisible(false);
    auto* split = new QSplitter(this);
    split->addWidget(results_);
    split->addWidget(browser_);
    split->setStretchFactor(1, 1);
    setCentralWidget(split);

    QToolBar* bar = addToolBar(QStringLiteral("Help"));
    bar->setObjectName(QStringLiteral("tbHelp"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Each button passes its own lambda type, hence the auto parameter. An empty key sequence
    // leaves the button without a shortcut.
    auto action = [&](const QString& text, const char* theme, QKeySequence key, auto slot) {
        QAction* a = bar->addAction(QIcon::fromTheme(QString::fromLatin1(theme)), text);
        if (!key.isEmpty()) a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    back_ = action(QStringLiteral("&Back"), "go-previous", QKeySequence::Back, [this] { browser_->backward(); });
    forward_ = action(QStringLiteral("&Forward"), "go-next", QKeySequence::Forward, [this] { browser_->forward(); });
    contents_ = action(QStringLiteral("&Contents"), "go-home", QKeySequence(),
                       [this] { ShowPage(QStringLiteral("contents.htm")); });
    index_ = action(QStringLiteral("&Index"), "format-justify-left", QKeySequence(),
                    [this] { ShowPage(QStringLiteral("index.htm")); });
    bar->addSeparator();
    search_ = new QLineEdit(bar);
    search_->setObjectName(QStringLiteral("txtHelpSearch"));
    search_->setPlaceholderText(QStringLiteral("Search the help"));
    search_->setClearButtonEnabled(true);
    search_->setMaximumWidth(260);
    bar->addWidget(search_);
    connect(search_, &QLineEdit::returnPressed, this, &HelpWindow::runSearch);
    action(QStringLiteral("&Search"), "edit-find", QKeySequence::Find, [this] {
        if (search_->text().trimmed().isEmpty()) search_->setFocus();
        else runSearch();
    });
    bar->addSeparator();
    openInBrowser_ = action(QStringLiteral("Open in &Browser"), "internet-web-browser", QKeySequence(), [this] {
        app::BrowseTo(browser_->source().toString());
    });
    inBrowser_ = bar->addAction(QStringLiteral("Always Use the Browser"));
    inBrowser_->setCheckable(true);
    // Set before toggled is connected, so showing the stored choice does not store it again.
    inBrowser_->setChecked(app::HelpInBrowser());
    inBrowser_->setToolTip(QStringLiteral("Open help pages in the desktop's browser instead of this window"));
    connect(inBrowser_, &QAction::toggled, this, [](bool on) { app::SetHelpInBrowser(on); });

    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = browser_->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Orbisk Help") : QStringLiteral("Orbisk Help - ") + title);
    });
    connect(results_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The line that says no page was found carries no file name, so choosing it does nothing.
        if (item->data(Qt::UserRole).toString().isEmpty()) return;
        ShowPage(item->data(Qt::UserRole).toString());
        // Only the first word typed is looked for in the page: after a search for "print report"
        // the browser moves to "print".
        const QStringList words = search_->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty()) browser_->find(words.first());
    });
    connect(results_, &QListWidget::itemClicked, results_, &QListWidget::itemActivated);
    back_->setEnabled(false);
    forward_->setEnabled(false);
    app::InstallHelpKey(this, QStringLiteral("Using Help"));  // F1: how this window is used

    // Held to nine tenths of the work area: on one of 1000 x 700 the limit is 900 x 630, so the
    // window becomes 900 x 630.
    QSize size(900, 680);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

HelpWindow* HelpWindow::instance() {
    if (!theWindow()) theWindow() = new HelpWindow;
    return theWindow();
}

QString HelpWindow::folder() const { return app::HelpFolder(); }

void HelpWindow::ShowPage(const QString& pageFile) {
    QString page = pageFile;
    QString fragment;
    // "setup.htm#paper" becomes the file "setup.htm" and the fragment "paper". They are split
    // before the URL is built, because fromLocalFile would take the "#" as part of the file name.
    const int hash = page.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = page.mid(hash + 1);
        page = page.left(hash);
    }
    const QString path = QFileInfo(page).isAbsolute() ? page : QDir(folder()).filePath(page);
    QUrl url = QUrl::fromLocalFile(path);
    if (!fragment.isEmpty()) url.setFragment(fragment);
    browser_->setSource(url);
    {
        // The stored choice may have changed since the window was made. The blocker keeps this
        // update from firing toggled, which would write the choice back.
        const QSignalBlocker quiet(inBrowser_);
        inBrowser_->setChecked(app::HelpInBrowser());
    }
    if (QFileInfo(path).fileName() == QLatin1String("search.htm")) search_->setFocus();
    // Has to come before the visibility test: setParent hides the window, so one that was open
    // also goes through the block below. It keeps its place there, because setGeometry has set
    // WA_Moved.
    AttachToModalDialog();
    if (!isVisible()) {
        // Opened for the first time (or again after it was closed): the window takes a place of its own in the middle of
        // the work area, fitted to it. Left to the window manager, a window that belongs to a dialog opens over the
        // dialog and can run past the screen's bottom edge.
        if (!testAttribute(Qt::WA_Moved)) {
            const QRect area = app::AvailableAreaFor(QApplication::activeWindow());
            // move() places the frame's corner, so the frame is counted in. In an area 800 wide,
            // an outer width of 720 starts 40 from the left; a window larger than the area starts
            // at its corner and is then fitted.
            const QSize outer = size() + app::WindowFrameSize(this);
            if (!area.isEmpty())
                move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                     area.top() + std::max(0, (area.height() - outer.height()) / 2));
        }
        app::FitWindowToScreen(this);
    }
    show();
    raise();
    activateWindow();
}

void HelpWindow::AttachToModalDialog() {
    // A modal dialog blocks every window outside its own family: asked for from one (its Help button, F1), the
    // window becomes the dialog's own window for as long as the dialog is open, so that it stays above the dialog
    // and takes the keyboard and the mouse while the dialog waits.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == this || modal == owner_) return;
    // The earlier dialog must no longer be watched, or its closing would detach the window from
    // the new one.
    if (owner_) owner_->removeEventFilter(this);
    // Place and visibility are read before setParent, which hides the window.
    const QRect placed = geometry();
    const bool wasShown = isVisible();
    setParent(modal, windowFlags() | Qt::Window);
    if (wasShown) setGeometry(placed);
    owner_ = modal;
    modal->installEventFilter(this);
}

void HelpWindow::DetachFromDialog() {
    // The dialog closes: the window is the program's own again, still open where it was.
    if (!owner_) return;
    // The filter and the owner are cleared first, so nothing that happens during the reparenting
    // can lead back here.
    owner_->removeEventFilter(this);
    owner_ = nullptr;
    const bool shown = isVisible();
    const QRect placed = geometry();
    setParent(nullptr, windowFlags() | Qt::Window);
    if (!shown) return;
    setGeometry(placed);
    show();
    // Opened from a dialog over another dialog: the one below is the modal one now.
    QTimer::singleShot(0, this, [this] {
        if (isVisible() && QApplication::activeModalWidget()) AttachToModalDialog();
    });
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    // Leaving at the dialog's Hide keeps the window from being deleted later as the dialog's
    // child. The event itself is still passed on.
    if (watched == owner_ && owner_ && event->type() == QEvent::Hide)
        DetachFromDialog();
    return QMainWindow::eventFilter(watched, event);
}

QString HelpWindow::currentPage() const { return QFileInfo(browser_->source().toLocalFile()).fileName(); }

QStringList HelpWindow::Search(const QString& query) {
    const QStringList words = query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    struct Hit {
        QString file;
        QString title;
        qsizetype count;
    };
    std::vector<Hit> hits;
    const QDir dir(folder());
    for (const QString& file : dir.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name)) {
        if (file == QLatin1String("index.htm") || file == QLatin1String("search.htm")) continue;
        const PageText page = readPage(dir.filePath(file));
        qsizetype count = 0;
        // An empty query starts as false; otherwise every page would pass, with no word to fail
        // on.
        bool all = !words.isEmpty();
        for (const QString& word : words) {
            // Parts of words count too, so "port" is found in "report". For two words, a page with
            // counts 1 and 1 is kept with a total of 2, while one with 5 and 0 is left out.
            const qsizetype n = page.text.count(word, Qt::CaseInsensitive) + page.title.count(word, Qt::CaseInsensitive);
            if (n == 0) all = false;
            count += n;
        }
        if (all) hits.push_back({file, page.title, count});
    }
    // The sort is stable, so pages with equal counts stay in name order: counts 2, 5, 2 for a, b,
    // c give b, a, c.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.count > b.count; });
    QStringList files;
    // Deletes the earlier items. Each new item adds itself to the list through its constructor,
    // and the list then owns it.
    results_->clear();
    for (const Hit& h : hits) {
        files << h.file;
        auto* item = new QListWidgetItem(h.title, results_);
        item->setData(Qt::UserRole, h.file);
    }
    if (hits.empty()) new QListWidgetItem(QStringLiteral("No page holds these words."), results_);
    results_->setVisible(true);
    return files;
}

void HelpWindow::runSearch() {
    const QStringList files = Search(search_->text());
    if (!files.isEmpty()) {
        // The best hit is selected and the list takes the focus, so the keyboard can open it
        // straight away. Without hits the focus stays where it was.
        results_->setCurrentRow(0);
        results_->setFocus();
    }
}

void HelpWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

namespace app {
void InstallHelpWindow() {
    SetHelpViewer([](const QString& pageFile) { HelpWindow::instance()->ShowPage(pageFile); });
    SetHelpCloser([] {
        // Asks theWindow() and not instance(), which would create a window just to close it.
        if (theWindow()) theWindow()->close();
    });
}
}  // namespace app
