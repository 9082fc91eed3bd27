#pragma once
// The UI service of the running program: Qt message boxes, the wait cursor, Qt file dialogs and the two alert
// dialogs.
#include "platform/UiService.h"

namespace platform {

class QtUiService : public UiService {
public:
    ~QtUiService() override;
    int messageBox(const MessageBoxRequest& request) override;
    void setWaitCursor(bool on) override;
    QString chooseOpenFile(const QString& title, const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& title, const QString& suggestedPath, const QString& filter) override;
    void processEvents() override;
    void beep() override;
    std::unique_ptr<ProgressWindow> createProgressWindow() override;
    AlertCheckResult alertCheckBox(const AlertCheckRequest& request) override;
    int alertThreeButtons(const AlertThreeRequest& request) override;
    void aboutBox(const QString& caption, const QString& text) override;
    int listBox(const ListBoxRequest& request) override;
    SelectionListsResult selectionLists(const SelectionListsRequest& request) override;
    int optionBox(const OptionBoxRequest& request) override;
    SelectTypeResult selectSecurityType(const QString& code) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    bool passwordBox(const QString& prompt, const QString& title, int maxLength, QString& typed) override;
    // False on the offscreen and minimal platforms.
    bool showsWindows() const override;

    // A file filter for Qt: "Text files (*.txt)|*.txt|All files (*.*)|*.*" pairs become
    // "Text files (*.txt);;All files (*.*)"; a filter without "|" is taken as Qt's own.
    static QString QtFileFilter(const QString& filter);

private:
    bool waitCursor_ = false;  // the hourglass is a state: on twice then off once leaves it off
};

}  // namespace platform
