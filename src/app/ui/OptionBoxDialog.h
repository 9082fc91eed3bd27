#pragma once
// The option box: up to 21 option buttons, one under the other, with OK, Cancel and Help along the bottom.
#include <QDialog>
#include <array>
#include <functional>

#include "platform/UiService.h"

class QPushButton;
class QRadioButton;

class OptionBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit OptionBoxDialog(const platform::OptionBoxRequest& request, QWidget* parent = nullptr);
    // The answer tag of OK: "True" after Cancel (Escape, or closing from the title bar), "False" after OK.
    QString answerTag() const { return tag_; }
    // The chosen option 1..count; 0 after Cancel or when no option is set.
    int result() const;
    // Help on a topic (the caption): the help pages unless a hook is installed (an empty hook restores them).
    static void setHelpHook(std::function<void(const QString& topic)> help);

    std::array<QRadioButton*, 21> optButton{};
    std::array<QPushButton*, 4> cmdOptionBox{};  // 1 OK, 2 Cancel, 3 Help (0 unused)

    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accept_();
    void cancel_();
    void help();
    bool setFocusOpt(int index);
    int count_ = 0;
    QString tag_;
};
