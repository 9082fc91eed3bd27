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
    // centred on the cell grid; saving runs when the dialog closes. By default the placement kept in QXWIN.INI
    // (LoadFormSize, centred when none is kept; SaveFormPlacement); a test may put its own in, and empty hooks
    // bring the defaults back.
    using PlacementHook = std::function<void(QWidget* window, const QString& section)>;
    static void setPlacementHooks(PlacementHook load, PlacementHook save);
    // Help on a topic (the box caption): app::ShowHelp unless replaced; an empty hook brings it back.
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
