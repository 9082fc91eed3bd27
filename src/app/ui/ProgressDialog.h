#pragma once
// The progress window on screen: modeless, no close button, not in the task bar; four centred bold lines, a bar
// and Cancel (Escape presses it). Cancel only leaves the cancel mark; the driving loop closes the window.
#include <QDialog>

#include "platform/ProgressWindow.h"

class QLabel;
class QProgressBar;
class QPushButton;

class ProgressDialog : public QDialog, public platform::ProgressWindow {
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget* parent = nullptr);
    ~ProgressDialog() override;

    void setCaption(const QString& caption) override;
    void setLine(int index, const QString& text) override;
    void setBar(int percent) override;
    bool cancelMark() const override { return cancelMark_; }
    void clearCancelMark() override;
    void setCancelVisible(bool visible) override;
    void showModeless() override;
    void repaintNow() override;

    QLabel* lblProgress[4] = {};
    QProgressBar* barProgress = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void reject() override;  // Escape
    void closeEvent(QCloseEvent* event) override;

private:
    bool cancelMark_ = false;
};
