#pragma once
// The Network Connection Test dialog: tests the connection to the update server and tells the user the outcome
// (dark green for a connection, red for a problem). Its requests are the update check's (UpdateServerConnection).
#include <QDialog>

#include "update/net/UpdateServerConnection.h"

class QLabel;
class QPushButton;

namespace update {

class NetworkTestDialog : public QDialog {
public:
    explicit NetworkTestDialog(QWidget* parent = nullptr);
    // Runs the test against the host; shows the dialog modally unless show is False (tests).
    bool TestNetworkBox(const QString& URL, bool show = true);

    QLabel* lblMessage = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;  // the mouse over the background clears the buttons' bold

private:
    UpdateServerConnection connection_;
};

}  // namespace update
