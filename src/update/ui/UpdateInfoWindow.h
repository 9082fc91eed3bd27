#pragma once
// The Software Update window: asks the update server for the latest version of a product, shows the answer with
// its update information, and lets the user start the configured update installer. It also tells the server which
// choice the user made. The check starts by itself 200 ms after the window is shown.
#include <QDialog>
#include <QTimer>

#include "update/UpdateCheck.h"
#include "update/net/UpdateServerConnection.h"
#include "update/UpdateSettings.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace update {

class UpdateInfoWindow : public QDialog {
public:
    explicit UpdateInfoWindow(QWidget* owner = nullptr);

    // Prepares the window and shows it modally; returns when it closes. reminder: the update reminder switch.
    void ShowUpdateInfo(QWidget* oForm, const UpdateRequest& request, bool& reminder);
    // The window without the modal show (tests): prepared, the check not yet run.
    void Prepare(QWidget* oForm, const UpdateRequest& request, bool reminder);
    // The timer's check.
    void RunCheck();
    bool reminder() const { return reminder_; }
    const QString& latestVersion() const { return latest_; }

    QLabel* lblTitle = nullptr;
    QLabel* lblIntro = nullptr;
    QGroupBox* fraInfo = nullptr;
    QPlainTextEdit* txtInfo = nullptr;
    QLabel* lblStatus = nullptr;
    QCheckBox* chkReminder = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdCancel = nullptr;
    QTimer tmrCheck;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* owner_ = nullptr;
    UpdateRequest request_;
    UpdateSettings settings_;
    UpdateServerConnection connection_;
    QString latest_;
    bool reminder_ = true;

    void ShowUpdateResult(const QString& reply);
    void SendNotice(bool downloaded);
    void Yes();
    void NoOrCancel();
    void PrintInformation();
    int Box(const QString& text, const QString& title);
};

// Installs the window as the program's update window (update::ShowUpdateInfo).
void InstallUpdateWindow();

}  // namespace update
