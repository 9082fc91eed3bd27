#include "app/ui/ToolbarButtons.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QToolBar>

#include "platform/UiService.h"

namespace {
const QString kSeparator = QStringLiteral("Separator");
// The toolbar remembers which image list it shows (small or large).
const char* const kSmallProperty = "TBSmallIcons";
const char* const kSmallListProperty = "TBSmallList";
}  // namespace

int ImageList::indexOf(const QString& key) const {
    for (int i = 0; i < pictures.size(); ++i)
        if (pictures.at(i).key == key) return i + 1;
    return 0;
}

const ImageList::Picture* ImageList::find(const QString& key) const {
    const int i = indexOf(key);
    return i > 0 ? &pictures.at(i - 1) : nullptr;
}

namespace app {

QString JoinTBList(const QStringList& texts) { return texts.join(QLatin1Char(':')); }

QStringList SplitTBList(const QString& text) {
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(':'));
}

void SplitTBDefs(const QString& definitions, QStringList& keys, QStringList& toolTips) {
    keys.clear();
    toolTips.clear();
    QStringList entries = definitions.split(QLatin1Char(':'));
    entries.removeLast();  // the part after the last ":" is not an entry
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('?'));
        keys << parts.first();
        toolTips << (parts.size() == 2 ? parts.at(1) : parts.first());
    }
}

void SetTBImageKeys(QToolBar* toolbar, ImageList& small, ImageList& large, const QStringList& keys,
                    const QStringList& toolTips) {
    bool warnedSmall = false, warnedLarge = false;
    const QString high = QString::number(keys.size() - 1);
    for (int i = 0; i < keys.size(); ++i) {
        if (i < small.count()) {
            small.pictures[i].key = keys.at(i);
        } else if (!warnedSmall) {
            warnedSmall = true;
            platform::ui().messageBox({QStringLiteral("Small image list (") + QString::number(small.count()) +
                                           QStringLiteral(") less then toolbar items(") + high + QLatin1Char(')'),
                                       QStringLiteral("Toolbar")});
        }
        if (i < large.count()) {
            large.pictures[i].key = keys.at(i);
            large.pictures[i].tag = toolTips.value(i);
        } else if (!warnedLarge) {
            warnedLarge = true;
            platform::ui().messageBox({QStringLiteral("Large image list (") + QString::number(large.count()) +
                                           QStringLiteral(") less then toolbar items(") + high + QLatin1Char(')'),
                                       QStringLiteral("Toolbar")});
        }
    }
    SetTBIconSize(toolbar, small, large, true);
}

QList<QAction*> TBButtons(const QToolBar* toolbar) {
    return toolbar ? toolbar->actions() : QList<QAction*>();
}

QAction* TBButton(const QToolBar* toolbar, const QString& key) {
    for (QAction* a : TBButtons(toolbar))
        if (!a->isSeparator() && a->data().toString() == key) return a;
    return nullptr;
}

QStringList TBKeys(const QToolBar* toolbar) {
    QStringList keys;
    for (QAction* a : TBButtons(toolbar)) keys << (a->isSeparator() ? kSeparator : a->data().toString());
    return keys;
}

void LoadTBButtons(QToolBar* toolbar, const ImageList& large, const QString& buttonList, bool showText, bool image) {
    (void)image;  // the picture is set either way
    if (toolbar == nullptr) return;
    for (QAction* a : toolbar->actions()) {
        toolbar->removeAction(a);
        if (a->parent() == toolbar) a->deleteLater();
    }
    const bool smallIcons = toolbar->property(kSmallProperty).toBool();
    const auto* smallList = static_cast<const ImageList*>(toolbar->property(kSmallListProperty).value<void*>());
    const ImageList& current = smallIcons && smallList ? *smallList : large;
    for (const QString& entry : SplitTBList(buttonList)) {
        if (entry.isEmpty()) continue;
        if (entry.startsWith(kSeparator)) {
            toolbar->addSeparator();
            continue;
        }
        const ImageList::Picture* picture = current.find(entry);
        const ImageList::Picture* tip = large.find(entry);
        if (picture == nullptr) return;  // a key without a picture ends the loading
        auto* action = new QAction(picture->icon, showText ? entry : QString(), toolbar);
        action->setObjectName(entry);
        action->setData(entry);
        action->setToolTip(tip ? tip->tag : entry);
        toolbar->addAction(action);
    }
}

void SetTBIconSize(QToolBar* toolbar, const ImageList& small, const ImageList& large, bool small_) {
    if (toolbar == nullptr) return;
    toolbar->setProperty(kSmallProperty, small_);
    toolbar->setProperty(kSmallListProperty, QVariant::fromValue<void*>(const_cast<ImageList*>(&small)));
    const ImageList& list = small_ ? small : large;
    toolbar->setIconSize(small_ ? QSize(16, 16) : QSize(32, 32));
    for (QAction* a : toolbar->actions()) {
        if (a->isSeparator() || a->data().toString().isEmpty()) continue;
        const ImageList::Picture* p = list.find(a->data().toString());
        if (p == nullptr) return;
        a->setIcon(p->icon);
    }
}

void ShowTBText(QToolBar* toolbar, bool show) {
    if (toolbar == nullptr) return;
    for (QAction* a : toolbar->actions())
        if (!a->isSeparator()) a->setText(show ? a->data().toString() : QString());
    toolbar->setToolButtonStyle(show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

void SetTBButtonEnabled(QToolBar* toolbar, const QString& key, bool enabled) {
    QAction* a = TBButton(toolbar, key);
    if (a != nullptr && a->isVisible()) a->setEnabled(enabled);
}

void SetTBButtonVisible(QToolBar* toolbar, const QString& key, bool visible) {
    QAction* a = TBButton(toolbar, key);
    if (a != nullptr) a->setVisible(visible);
}

bool HasTBButton(const QToolBar* toolbar, const QString& description) {
    for (QAction* a : TBButtons(toolbar))
        if (!a->isSeparator() && a->objectName() == description) return true;
    return false;
}

QIcon KeyPicture(const QString& key, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(QColor(0xE8, 0xEC, 0xF4));
    QPainter painter(&pixmap);
    const int amp = int(key.indexOf(QLatin1Char('&')));
    QString letter = amp >= 0 && amp + 1 < key.size() ? key.mid(amp + 1, 1) : key.left(1);
    QFont f = painter.font();
    f.setPixelSize(size * 2 / 3);
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(QColor(0x20, 0x30, 0x60));
    painter.drawRect(0, 0, size - 1, size - 1);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, letter.toUpper());
    painter.end();
    return QIcon(pixmap);
}

namespace {

// Themes tried, in this order, when the platform names none.
const char* const kInstalledThemes[] = {"Adwaita", "breeze", "elementary", "Papirus", "oxygen", "Tango", "gnome"};

void UseAnInstalledThemeWhereThePlatformHasNone() {
    static bool checked = false;
    if (checked) return;
    checked = true;
    const QString current = QIcon::themeName();
    if (!current.isEmpty() && current != QLatin1String("hicolor")) return;
    // Without a platform theme Qt looks in its resources alone: add the icon folders of the freedesktop layout.
    QStringList paths = QIcon::themeSearchPaths();
    QStringList folders{QDir::homePath() + QStringLiteral("/.icons")};
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders << data + QStringLiteral("/icons");
    for (const QString& folder : folders)
        if (!paths.contains(folder) && QFileInfo(folder).isDir()) paths << folder;
    QIcon::setThemeSearchPaths(paths);
    for (const char* theme : kInstalledThemes)
        for (const QString& folder : paths)
            if (QFileInfo::exists(QDir(folder).filePath(QLatin1String(theme) + QStringLiteral("/index.theme")))) {
                QIcon::setThemeName(QLatin1String(theme));
                return;
            }
}

}  // namespace

QStringList ThemeIconNames(const QString& key) {
    static const QHash<QString, QStringList> names = {
        {QStringLiteral("&New"), {QStringLiteral("document-new")}},
        {QStringLiteral("&Next"), {QStringLiteral("go-next")}},
        {QStringLiteral("Prev"), {QStringLiteral("go-previous")}},
        {QStringLiteral("Excel"), {QStringLiteral("x-office-spreadsheet")}},
        {QStringLiteral("&Print"), {QStringLiteral("document-print")}},
        {QStringLiteral("Previe&w"), {QStringLiteral("document-print-preview")}},
        {QStringLiteral("Print Setup"), {QStringLiteral("document-page-setup")}},
        {QStringLiteral("Cop&y"), {QStringLiteral("edit-copy")}},
        {QStringLiteral("Copy All"), {QStringLiteral("edit-copy")}},
        {QStringLiteral("Select All"), {QStringLiteral("edit-select-all")}},
        {QStringLiteral("F&ind"), {QStringLiteral("edit-find")}},
        {QStringLiteral("Find Next"), {QStringLiteral("go-down")}},
        {QStringLiteral("Cell&s"), {QStringLiteral("preferences-desktop-font")}},
        {QStringLiteral("Open"), {QStringLiteral("document-open")}},
        {QStringLiteral("Save"), {QStringLiteral("document-save")}},
        {QStringLiteral("PDF"), {QStringLiteral("application-pdf"), QStringLiteral("x-office-document")}},
        {QStringLiteral("XLS"), {QStringLiteral("x-office-spreadsheet")}},
        {QStringLiteral("CSV"), {QStringLiteral("text-csv"), QStringLiteral("text-x-generic")}},
        {QStringLiteral("Save HTML"), {QStringLiteral("text-html")}},
        {QStringLiteral("Delete"), {QStringLiteral("edit-delete")}},
        {QStringLiteral("Ca&lc"), {QStringLiteral("accessories-calculator")}},
        {QStringLiteral("Calendar"), {QStringLiteral("x-office-calendar")}},
        {QStringLiteral("Notepad"), {QStringLiteral("accessories-text-editor")}},
        {QStringLiteral("Bold"), {QStringLiteral("format-text-bold")}},
        {QStringLiteral("Italic"), {QStringLiteral("format-text-italic")}},
        {QStringLiteral("Underline"), {QStringLiteral("format-text-underline")}},
        {QStringLiteral("Left"), {QStringLiteral("format-justify-left")}},
        {QStringLiteral("Center"), {QStringLiteral("format-justify-center")}},
        {QStringLiteral("Right"), {QStringLiteral("format-justify-right")}},
        {QStringLiteral("Layout"), {QStringLiteral("document-properties")}},
        {QStringLiteral("Sort A-Z"), {QStringLiteral("view-sort-ascending")}},
        {QStringLiteral("Help"), {QStringLiteral("help-contents"), QStringLiteral("help-browser")}},
        {QStringLiteral("&Close"), {QStringLiteral("window-close")}},
        {QStringLiteral("E&xit"), {QStringLiteral("application-exit")}},
    };
    return names.value(key);
}

QIcon ThemeIcon(const QStringList& names) {
    UseAnInstalledThemeWhereThePlatformHasNone();
    for (const QString& name : names)
        if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    return QIcon();
}

QIcon ButtonPicture(const QString& key, int size) {
    const QIcon themed = ThemeIcon(ThemeIconNames(key));
    return themed.isNull() ? KeyPicture(key, size) : themed;
}

}  // namespace app
