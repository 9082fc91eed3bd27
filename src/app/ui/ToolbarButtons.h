#pragma once
// Toolbars described by two texts: the button definitions ("key?tool tip:" per offered button, in picture order)
// and the button list (the keys shown, in order, each followed by ":"; "Separator..." entries are separators).
// A button's key is its identity: the action's object name and data, its picture's key, and its caption when text
// is shown.
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

class QAction;
class QToolBar;

// An image list: pictures numbered from 1, each with a key and a tag.
class ImageList {
public:
    struct Picture {
        QIcon icon;
        QString key;
        QString tag;
    };
    void add(const QIcon& icon, const QString& key = QString()) { pictures.append({icon, key, QString()}); }
    int count() const { return int(pictures.size()); }
    // The index (from 1) of the picture with the key; 0 when none has it.
    int indexOf(const QString& key) const;
    const Picture* find(const QString& key) const;
    void clear() { pictures.clear(); }
    QList<Picture> pictures;
};

namespace app {

QString JoinTBList(const QStringList& texts);
QStringList SplitTBList(const QString& text);
void SplitTBDefs(const QString& definitions, QStringList& keys, QStringList& toolTips);
void SetTBImageKeys(QToolBar* toolbar, ImageList& small, ImageList& large, const QStringList& keys,
                    const QStringList& toolTips);
// Rebuilds the buttons from the list. A key without a picture is passed over.
void LoadTBButtons(QToolBar* toolbar, const ImageList& large, const QString& buttonList, bool showText, bool image);
// A stored list as the window can load it: its keys without a picture left out and named in one notice.
QString PassOverUnknownTBKeys(const QString& buttonList, const ImageList& large);
// False when a button's key has no picture in the list of that size (the buttons after it keep their pictures).
bool SetTBIconSize(QToolBar* toolbar, const ImageList& small, const ImageList& large, bool small_);
void ShowTBText(QToolBar* toolbar, bool show);
void SetTBButtonEnabled(QToolBar* toolbar, const QString& key, bool enabled);
void SetTBButtonVisible(QToolBar* toolbar, const QString& key, bool visible);
bool HasTBButton(const QToolBar* toolbar, const QString& description);
// The button actions of the toolbar in order (separators included) and the action of a key (nullptr when none).
QList<QAction*> TBButtons(const QToolBar* toolbar);
QAction* TBButton(const QToolBar* toolbar, const QString& key);
// The keys of the shown buttons, separators as "Separator".
QStringList TBKeys(const QToolBar* toolbar);
// The freedesktop icon names of a button key, the first one a theme has wins ("&Print": "document-print"); empty
// for a key without one.
QStringList ThemeIconNames(const QString& key);
// The desktop icon theme's icon of the first of the names a theme has; a null icon when none has one. Where the
// platform names no theme (the offscreen platform, a plain window manager) an icon theme installed in the icon
// folders is used.
QIcon ThemeIcon(const QStringList& names);
// A picture bundled with the program (":/icons/<name>.svg"); a null icon when there is none.
QIcon BundledIcon(const QString& name);
// True when the key has a picture of its own (else ButtonPicture gives the picture of any command).
bool HasKeyIcon(const QString& key);
// A button's picture: the theme's icon of its key, else the picture bundled for it, else the bundled picture of
// any command. Never a drawn letter: a button's text says what a picture cannot. Every picture fills the size it is
// drawn at (FullSizeIcon), so the pictures of a toolbar are one size and their captions stand in one line.
QIcon ButtonPicture(const QString& key, int size);
// The icon drawn at exactly the size asked for: its nearest picture, scaled up where the icon has none that large.
QIcon FullSizeIcon(const QIcon& icon);

}  // namespace app
