#pragma once
// The Customize Toolbar dialog: available and current buttons, Add, Remove, Move Up/Down, Reset, Add All, Remove
// All, icons with or without text and small icons. Every change applies to the owner's toolbar at once; the owner
// stores the final list and flags.
#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

#include "app/ui/ToolbarButtons.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class QToolBar;

class CustomizeToolbarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CustomizeToolbarDialog(QWidget* parent = nullptr);

    void ShowAll();
    void RefreshTB();
    void ShowDefault();
    void ShowTB(const QString& list);
    void Customize() {}
    void Init(QToolBar* toolbar, ImageList* small, ImageList* large);
    void SetimlToolbarLarge(const ImageList& list) { imlToolbarLarge = list; }
    void SetimlToolbarSmall(const ImageList& list) { imlToolbarSmall = list; }
    void SetAll(const QString& definitions);
    QString GetAll() const { return app::JoinTBList(keys_); }
    void SetDefault(const QString& list) { default_ = app::SplitTBList(list); }
    QString GetDefault() const { return app::JoinTBList(default_); }
    void SetCurrent(const QString& list) { current_ = app::SplitTBList(list); }
    QString GetCurrent() const { return app::JoinTBList(current_); }
    void ShowText(bool flag);
    bool GetText() const { return showText_; }
    void SmallIcon(bool flag);
    QString GetIcon() const { return smallIcons_ ? QStringLiteral("True") : QStringLiteral("False"); }
    bool CheckVisible(const QString& key) const;

    // The actions of the buttons and letters.
    void AddButton();
    void RemoveButton();
    void MoveButton(int step);
    void ResetButtons();
    void AddAllButtons();
    void RemoveAllButtons();
    void UpdateCustomizeButtons();

    QGroupBox* fraAvail;
    QGroupBox* fraCurrent;
    QListWidget* ListView1;  // available
    QListWidget* ListView2;  // current
    std::array<QPushButton*, 9> cmdTb{};
    QComboBox* cboDisplay;
    QCheckBox* chkSize;
    ImageList imlToolbarLarge;
    ImageList imlToolbarSmall;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A list entry or a toolbar button without a picture (a stored list naming a key the window no longer has):
    // the owner's toolbar is built again from the default list, and the dialog shows that list.
    void RebuildFromDefault();
    bool rebuilding_ = false;
    void FillCurrentButtons();
    void FillAvailableButtons();
    void refill();
    bool handleLetter(QChar letter);
    int currentRow() const;

    QStringList keys_, tips_, default_, current_;
    QToolBar* toolbar_ = nullptr;
    ImageList* ownerSmall_ = nullptr;
    ImageList* ownerLarge_ = nullptr;
    bool showText_ = true;
    bool smallIcons_ = false;
};

namespace app {

// Runs the dialog on the owner's toolbar; returns the new list and the flags.
void RunCustomizeToolbar(QToolBar* toolbar, const QString& definedKeys, const QString& currentList,
                         const QString& defaultList, ImageList& large, ImageList& small, bool& smallIcons,
                         bool& showText, QString& newList, QWidget* parent = nullptr);

}  // namespace app
