#pragma once
// The About box: the program's About text, and buttons for system information, printing the box, help, the
// support web page and mail, and the software update check. Letter keys work without Alt on any button.
#include <QDialog>
#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(const QString& caption, const QString& text, QWidget* parent = nullptr);
    ~AboutDialog() override;

    // Whether the current user is denied a function (column, function number). Tests install their own.
    using RightsCheck = std::function<bool(long column, int functionNo)>;
    static RightsCheck SetRightsCheck(RightsCheck check);

    // Button 7 follows right 801 (change column), button 6 right 802 (view column).
    void AboutRefreshButtons();
    // The "T" key and a click on the image: test mode, announced once.
    void AboutSetTestMode();
    void AboutHelp();
    // Acts as the button of the letter when it is enabled ("K" "S" "P" "H" "W" "E" "U"), "F" lists the open
    // windows, "T" test mode. True when the letter meant something.
    bool LetterKey(QChar letter);
    void ClickButton(int index);

    QGroupBox* fraAbout;
    QLabel* lblAbout;
    QLabel* imaAbout;
    std::array<QPushButton*, 8> cmdAbout{};  // numbered 1 to 7

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int result) override;

private:
    QString systemInfoProgram_;
    bool f1Marked_ = false;
    bool saved_ = false;
};
