#pragma once
// The report window: the program's main window. It owns the report grid (added with the report framework), the
// menus whose items the user's rights enable, and the session heartbeat timer. Closing it ends the program in the
// shutdown order.
#include <QAction>
#include <QMainWindow>
#include <QTimer>

namespace platform {
class ReportGridView;
}
class ToolbarOwner;

class frmReport : public QMainWindow {
    Q_OBJECT
public:
    explicit frmReport(QWidget* parent = nullptr);

    // The one report window of the program, created on first use (nullptr after it was unloaded).
    static frmReport* instance();
    static frmReport* create();

    // Menu items that start-up and the rights touch, under their established names.
    QAction* mnuSwitchUser = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuShowToolBar = nullptr;
    QAction* mnuToolBarCustomize = nullptr;
    QAction* mnuToolBarReset = nullptr;
    QAction* mnuShowStatusBar = nullptr;
    QAction* mnuSoftwareUpdateReminder = nullptr;
    QAction* mnuHelpWeb = nullptr;
    QAction* mnuHelpUpdateSoftware = nullptr;
    QAction* mnuHelpSendEmail = nullptr;
    QAction* mnuHelpAbout = nullptr;
    // The toolbar's own customise switch (users rearrange buttons on the toolbar itself).
    bool toolbarCustomizeAllowed = false;

    // The report window's toolbar (section "Report").
    ToolbarOwner* toolbarOwner = nullptr;
    static QString ToolbarDefinitions();
    static QString ToolbarDefaultList();

    QTimer HBTimer;  // session heartbeat, 60 s, enabled by start-up

    // The report grid's view (the window's central widget).
    platform::ReportGridView* faReport = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    bool loaded_ = false;
    bool unloading_ = false;
};
