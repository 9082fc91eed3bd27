#pragma once
// The alert with a third, caller-named button: the message, then the first button ("O&K" unless the caller names
// it), Cancel and the third button.
#include <array>

#include "app/ui/AlertDialog.h"
#include "platform/UiService.h"

class QLabel;

class AlertThreeButtonDialog : public AlertDialog {
    Q_OBJECT
public:
    explicit AlertThreeButtonDialog(const platform::AlertThreeRequest& request, QWidget* parent = nullptr);
    // 1 first button, 2 Cancel, 3 third button, 0 closed from the title bar.
    int result() const { return tag(); }

    QLabel* lblAlertB3;
    std::array<QPushButton*, 3> cmdAlertB3;  // numbered 1 to 3

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();
};
