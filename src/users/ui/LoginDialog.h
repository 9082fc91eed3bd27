#pragma once
// The login dialog (frmLogin): a user name (the list holds the users who are not disabled) and a password, checked
// against the profiles. With the caption "Login" (start-up) Cancel asks whether to end the program; with any other
// caption (Switch User) it simply closes and the current user stays.
#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit LoginDialog(const QString& caption, QWidget* parent = nullptr);
    // Shows the dialog modally; the name that logged in (trimmed), or "" after Cancel.
    static QString Ask(const QString& caption);
    QString loggedInName() const { return name_; }

    QComboBox* cboUserName = nullptr;
    std::array<QLineEdit*, 2> txtLogin{};       // 1 the password
    std::array<QLabel*, 2> lblLogin{};          // 0 " &User Name:", 1 " &Password:"
    std::array<QPushButton*, 5> cmdLogin{};     // 1 OK, 2 Cancel, 3 Help, 4 List

    void OK();
    void Cancel();
    void FillUserList();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool validExit_ = false;
    bool listLoaded_ = false;
    QString remembered_;  // "F1" or "F3" between the key going down and up
    QString name_;
};
