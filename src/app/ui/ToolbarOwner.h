#pragma once
// The toolbar a window owns: its button definitions and default list, the two image lists, the stored list and
// flags under the window's section of QXWIN.INI ("TBPreference", "ToolBar", "ToolBarText", "ToolBarIcons"), and
// the Customize and Reset commands. Buttons trigger the owner's handler with their key.
#include <QObject>
#include <QString>
#include <functional>

#include "app/ui/ToolbarButtons.h"

class QMainWindow;
class QToolBar;

class ToolbarOwner : public QObject {
    Q_OBJECT
public:
    // definitions: "key?tool tip:" per button; defaultList: "key:" per shown button.
    ToolbarOwner(QMainWindow* window, const QString& section, const QString& definitions, const QString& defaultList);

    // Reads the stored list and flags (the default list, shown, large icons and text without a stored list; with
    // one, a missing flag is off) and builds the buttons.
    void Load();
    // Writes the list and the three flags.
    void Save() const;
    void Customize();
    // The default buttons with their texts; icon size and visibility unchanged.
    void Reset();
    void SetShown(bool shown);
    // Shows or empties the buttons' texts; small or large icons. Both are stored.
    void SetShowText(bool show);
    void SetSmallIcons(bool small);

    QToolBar* toolbar() const { return toolbar_; }
    QString currentList() const { return current_; }
    bool shown() const { return shown_; }
    bool showText() const { return showText_; }
    bool smallIcons() const { return smallIcons_; }
    std::function<void(const QString& key)> onButton;
    // A double click on the toolbar customizes it when this says so (the owner's Customize menu item enabled).
    std::function<bool()> canCustomize;
    // Owners that keep the list and flags themselves: the image lists, and what a double click runs instead.
    ImageList& smallImages() { return small_; }
    ImageList& largeImages() { return large_; }
    std::function<void()> onDoubleClick;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QMainWindow* window_;
    QToolBar* toolbar_;
    QString section_, definitions_, default_, current_;
    ImageList small_, large_;
    QStringList keys_, tips_;
    bool shown_ = true, showText_ = true, smallIcons_ = false;
};
