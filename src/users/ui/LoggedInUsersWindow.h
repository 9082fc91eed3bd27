#pragma once
// The Logged In Users window (frmUserLoginDisplay), modeless from the report window's Help menu: opening it deletes
// the sessions idle for more than 96 hours (of every program), then lists this program's sessions. ADMIN may delete
// the rows of a listed user.
#include <QDialog>
#include <QString>
#include <vector>

class QMenu;
class QPushButton;
class QTableWidget;

class LoggedInUsersWindow : public QDialog {
    Q_OBJECT
public:
    explicit LoggedInUsersWindow(QWidget* parent = nullptr);
    // Shows the window (or brings the open one to the front).
    static LoggedInUsersWindow* ShowWindow();
    static LoggedInUsersWindow* instance();

    QTableWidget* SessionGrid = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* HelpButton = nullptr;
    QMenu* Popup = nullptr;
    QAction* DeleteCurrentLoginRecord = nullptr;

    // The pop-up at the pointer, only for the user "ADMIN" (exactly so). True when it was offered.
    bool OfferPopup(const QPoint& globalPos);
    // Deletes the rows of the user named on the current line: a listed user's rows, none for
    // "<Username Unassigned>", the rows without a user name for an empty line (no session listed).
    void DeleteLoginRecord();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void layOut();           // buttons, grid and column widths for the window's size
    int clientWidth() const;  // the grid's inner width, also before the window shows
    std::vector<QString> rowNames_;  // the user name of each listed line (rows 1 on); none for the empty lines
    std::vector<qint64> rowIds_;     // the session of each listed line
};
