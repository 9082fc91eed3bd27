#pragma once
// The help window: the pages of the help folder in a text browser, with Back, Forward, Contents, Index, a search
// over every page's words, and Open in Browser for the page shown (the browser can also be made the default). One
// window for the program; each help request shows its page in it.
#include <QMainWindow>
#include <QPointer>

class QAction;
class QLineEdit;
class QListWidget;
class QTextBrowser;

class HelpWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // The one help window, made on first use.
    static HelpWindow* instance();
    // Shows a page file of the help folder (its fragment, "page.htm#part", scrolls to the part).
    void ShowPage(const QString& pageFile);
    // The pages whose text holds every word of the query (case aside), the most hits first: their file names.
    QStringList Search(const QString& query);
    QString currentPage() const;  // the file name of the page shown

    QTextBrowser* browser() const { return browser_; }
    QLineEdit* searchBox() const { return search_; }
    QListWidget* results() const { return results_; }
    QAction* backAction() const { return back_; }
    QAction* forwardAction() const { return forward_; }
    QAction* contentsAction() const { return contents_; }
    QAction* inBrowserAction() const { return inBrowser_; }

    // The modal dialog the window belongs to while it is open (nullptr: none, the window is the program's own).
    QWidget* owningDialog() const { return owner_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runSearch();
    void AttachToModalDialog();
    void DetachFromDialog();
    QString folder() const;

    QTextBrowser* browser_;
    QLineEdit* search_;
    QListWidget* results_;
    QAction* back_;
    QAction* forward_;
    QAction* contents_;
    QAction* index_;
    QAction* openInBrowser_;
    QAction* inBrowser_;
    QPointer<QWidget> owner_;
};

namespace app {
// Makes the help window the place help pages are shown (app::SetHelpViewer).
void InstallHelpWindow();
}  // namespace app
