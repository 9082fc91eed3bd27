#pragma once
// The alert with a check box: heading, message, a "don't show again" check box and Yes, No, Cancel, Help.
#include <array>
#include <functional>

#include "app/ui/AlertDialog.h"
#include "platform/UiService.h"

class QLabel;

class AlertCheckDialog : public AlertDialog {
    Q_OBJECT
public:
    explicit AlertCheckDialog(const platform::AlertCheckRequest& request, QWidget* parent = nullptr);
    // The answer (6 Yes, 7 No, 2 Cancel, 0 closed from the title bar) and the check box; a dialog closed from its
    // title bar reports the check box as cleared.
    platform::AlertCheckResult result() const;

    // Window placement under the section named by the box caption. Loading runs after the dialog placed itself
    // centred on the cell grid; saving runs when the dialog closes. The window-placement service installs these;
    // until then both do nothing.
    using PlacementHook = std::function<void(QWidget* window, const QString& section)>;
    static void setPlacementHooks(PlacementHook load, PlacementHook save);
    // Help on a topic (the box caption); until the help service installs it, Help does nothing.
    static void setHelpHook(std::function<void(const QString& topic)> help);

    QLabel* lblAlertchk[2];
    QCheckBox* chkAlertchk;
    std::array<QPushButton*, 4> cmdAlertchk;  // Yes, No, Cancel, Help (numbered 1 to 4)

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutControls();
    QString section_;
    int headingLines_ = 1;
};
