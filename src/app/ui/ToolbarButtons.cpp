/*
 * Builds toolbars from stored lists of button keys, switches their picture size and captions, and
 * finds a picture for each key. The key ties the parts together: it is stored in each action's
 * data, labels the pictures of both image lists and indexes the icon table. SetTBImageKeys has to
 * label the pictures before LoadTBButtons can find them, and it records on the toolbar, through
 * SetTBIconSize, which list is shown. Pictures come from the desktop theme first and the bundled
 * files second, wrapped so that they fill whatever size is asked for.
 */
#include "app/ui/ToolbarButtons.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QStandardPaths>
#include <QToolBar>

#include "app/CommonArea.h"
#include "platform/UiService.h"

namespace {
const QString kSeparator = QStringLiteral("Separator");
// The toolbar remembers which image list it shows (small or large).
const char* const kSmallProperty = "TBSmallIcons";
// Holds the address of the small list, not a copy, so that list must live as long as the toolbar
// uses it.
const char* const kSmallListProperty = "TBSmallList";
}  // namespace

// Positions count from 1, so that 0 can mean "not found". The comparison is case-sensitive, and
// the first of several equal keys wins.
int ImageList::indexOf(const QString& key) const {
    for (int i = 0; i < pictures.size(); ++i)
        if (pictures.at(i).key == key) return i + 1;
    return 0;
}

// The pointer leads into the list's own pictures, so it must not be kept across a change to them.
const ImageList::Picture* ImageList::find(const QString& key) const {
    const int i = indexOf(key);
    return i > 0 ? &pictures.at(i - 1) : nullptr;
}

namespace app {

// Nothing is escaped, so a text that itself contains ":" comes back from SplitTBList as two
// entries.
QString JoinTBList(const QStringList& texts) { return texts.join(QLatin1Char(':')); }

QStringList SplitTBList(const QString& text) {
    // Splitting an empty string would give one empty entry, hence the separate case. A closing ":"
    // still yields an empty last entry, which the loops that read button lists skip.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(':'));
}

// Reads entries of the form key?tip, each closed by ":". "Open?Open a file:Save:" gives the keys
// Open and Save with the tips "Open a file" and "Save". An entry with more than one "?" uses its
// key as the tip.
void SplitTBDefs(const QString& definitions, QStringList& keys, QStringList& toolTips) {
    keys.clear();
    toolTips.clear();
    QStringList entries = definitions.split(QLatin1Char(':'));
    // There is always a last part to remove: an empty text splits into one empty entry, and both
    // lists then stay empty.
    entries.removeLast();  // the part after the last ":" is not an entry
    for (const QString& entry : entries) {
        const QStringList parts = entry.split(QLatin1Char('?'));
        keys << parts.first();
        toolTips << (parts.size() == 2 ? parts.at(1) : parts.first());
    }
}

// Keys and pictures are paired by position, so the order of the keys must be the order in which
// both image lists were filled. A list that is too short leaves its remaining keys without a
// picture.
void SetTBImageKeys(QToolBar* toolbar, ImageList& small, ImageList& large, const QStringList& keys,
                    const QStringList& toolTips) {
    // The warning is a plain box under the program title, once for each list that is too short.
    bool warnedSmall = false, warnedLarge = false;
    const QString high = QString::number(keys.size() - 1);
    for (int i = 0; i < keys.size(); ++i) {
        if (i < small.count()) {
            small.pictures[i].key = keys.at(i);
        } else if (!warnedSmall) {
            warnedSmall = true;
            platform::ui().messageBox({QStringLiteral("Small image list (") + QString::number(small.count()) +
                                           QStringLiteral(") less then toolbar items(") + high + QLatin1Char(')'),
                                       GLOBAL.sTitle});
        }
        if (i < large.count()) {
            large.pictures[i].key = keys.at(i);
            // Tool tips are kept in the large list alone, which is why LoadTBButtons takes them
            // from there even while small pictures are shown. A missing tip gives an empty text.
            large.pictures[i].tag = toolTips.value(i);
        } else if (!warnedLarge) {
            warnedLarge = true;
            platform::ui().messageBox({QStringLiteral("Large image list (") + QString::number(large.count()) +
                                           QStringLiteral(") less then toolbar items(") + high + QLatin1Char(')'),
                                       GLOBAL.sTitle});
        }
    }
    // Leaves the toolbar on small pictures and records the small list for later loads.
    SetTBIconSize(toolbar, small, large, true);
}

// A null toolbar gives an empty list, so the lookups built on this need no check of their own.
QList<QAction*> TBButtons(const QToolBar* toolbar) {
    return toolbar ? toolbar->actions() : QList<QAction*>();
}

QAction* TBButton(const QToolBar* toolbar, const QString& key) {
    for (QAction* a : TBButtons(toolbar))
        if (!a->isSeparator() && a->data().toString() == key) return a;
    return nullptr;
}

// Gives the buttons in toolbar order; joined with JoinTBList, the result is a list that
// LoadTBButtons can read back.
QStringList TBKeys(const QToolBar* toolbar) {
    QStringList keys;
    for (QAction* a : TBButtons(toolbar)) keys << (a->isSeparator() ? kSeparator : a->data().toString());
    return keys;
}

// Replaces the whole content of the toolbar. Keys without a picture are dropped silently here;
// PassOverUnknownTBKeys is the call that tells the user about them.
void LoadTBButtons(QToolBar* toolbar, const ImageList& large, const QString& buttonList, bool showText, bool image) {
    (void)image;  // the picture is set either way
    if (toolbar == nullptr) return;
    for (QAction* a : toolbar->actions()) {
        toolbar->removeAction(a);
        // Only actions the toolbar owns are deleted, so a menu's action placed on it survives.
        // Deletion is deferred because the reload may have been started by one of these very
        // actions.
        if (a->parent() == toolbar) a->deleteLater();
    }
    const bool smallIcons = toolbar->property(kSmallProperty).toBool();
    const auto* smallList = static_cast<const ImageList*>(toolbar->property(kSmallListProperty).value<void*>());
    // The large list also serves a toolbar on which no size has been recorded yet, since an unset
    // property reads as false.
    const ImageList& current = smallIcons && smallList ? *smallList : large;
    for (const QString& entry : SplitTBList(buttonList)) {
        if (entry.isEmpty()) continue;
        // Only the start of the entry is compared, so "Separator1" is a separator too.
        if (entry.startsWith(kSeparator)) {
            toolbar->addSeparator();
            continue;
        }
        const ImageList::Picture* picture = current.find(entry);
        const ImageList::Picture* tip = large.find(entry);
        if (picture == nullptr) continue;  // a key without a picture is passed over: the rest of the list loads
        auto* action = new QAction(picture->icon, showText ? entry : QString(), toolbar);
        // The key is stored twice: HasTBButton reads the object name, the other lookups read the
        // data.
        action->setObjectName(entry);
        action->setData(entry);
        action->setToolTip(tip ? tip->tag : entry);
        toolbar->addAction(action);
    }
}

// Returns the list without the keys the large list lacks, each kept entry closed by ":". If "Foo"
// is unknown, "Save:Foo:Open" becomes "Save:Open:" and the box names Foo, once even if it occurs
// repeatedly.
QString PassOverUnknownTBKeys(const QString& buttonList, const ImageList& large) {
    QString known;
    QStringList unknown;
    for (const QString& entry : SplitTBList(buttonList)) {
        if (entry.isEmpty()) continue;
        if (entry.startsWith(kSeparator) || large.find(entry) != nullptr) known += entry + QLatin1Char(':');
        else if (!unknown.contains(entry)) unknown << entry;
    }
    // Both texts go in through one arg call, so a "%2" inside an unknown name is not itself
    // replaced.
    if (!unknown.isEmpty())
        platform::ui().messageBox({QStringLiteral("The stored toolbar names %1 this window does not have: %2. The "
                                                  "other buttons are shown.")
                                       .arg(unknown.size() == 1 ? QStringLiteral("a button") : QStringLiteral("buttons"),
                                            unknown.join(QStringLiteral(", "))),
                                   GLOBAL.sTitle, platform::MB_OK, platform::MB_ICONINFORMATION});
    return known;
}

// Returns false at the first key the chosen list lacks. By then the properties, the icon size and
// the buttons before it have changed, while the buttons after it keep their old pictures. A null
// toolbar counts as success.
bool SetTBIconSize(QToolBar* toolbar, const ImageList& small, const ImageList& large, bool small_) {
    if (toolbar == nullptr) return true;
    toolbar->setProperty(kSmallProperty, small_);
    // The const is cast away only to fit the list into a void pointer; LoadTBButtons reads it back
    // as const.
    toolbar->setProperty(kSmallListProperty, QVariant::fromValue<void*>(const_cast<ImageList*>(&small)));
    const ImageList& list = small_ ? small : large;
    toolbar->setIconSize(small_ ? QSize(16, 16) : QSize(32, 32));
    for (QAction* a : toolbar->actions()) {
        if (a->isSeparator() || a->data().toString().isEmpty()) continue;
        const ImageList::Picture* p = list.find(a->data().toString());
        if (p == nullptr) return false;
        a->setIcon(p->icon);
    }
    return true;
}

void ShowTBText(QToolBar* toolbar, bool show) {
    if (toolbar == nullptr) return;
    // Hidden captions are emptied, not kept, so showing them again rebuilds each text from the key
    // in the action's data.
    for (QAction* a : toolbar->actions())
        if (!a->isSeparator()) a->setText(show ? a->data().toString() : QString());
    toolbar->setToolButtonStyle(show ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
}

void SetTBButtonEnabled(QToolBar* toolbar, const QString& key, bool enabled) {
    QAction* a = TBButton(toolbar, key);
    // A hidden button keeps its state, so a caller that does both must show the button first and
    // enable it afterwards.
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

namespace {

// Themes tried, in this order, when the platform names none.
const char* const kInstalledThemes[] = {"Adwaita", "breeze", "elementary", "Papirus", "oxygen", "Tango", "gnome"};

// Runs its search once per program, at the first request for a theme icon. A theme the platform
// names is left alone; "hicolor" is only the common fallback theme and counts as none.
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
    // Folders that do not exist or are already listed are left out.
    for (const QString& folder : folders)
        if (!paths.contains(folder) && QFileInfo(folder).isDir()) paths << folder;
    QIcon::setThemeSearchPaths(paths);
    // Themes form the outer loop, so an earlier theme in any folder wins over a later one in the
    // first folder. If none has an index.theme file, the theme name stays as it was.
    for (const char* theme : kInstalledThemes)
        for (const QString& folder : paths)
            if (QFileInfo::exists(QDir(folder).filePath(QLatin1String(theme) + QStringLiteral("/index.theme")))) {
                QIcon::setThemeName(QLatin1String(theme));
                return;
            }
}

}  // namespace

namespace {

// A button key's icon: the freedesktop names tried in the desktop's theme, then the picture bundled with the
// program (":/icons/<name>.svg"). Names starting "orbisk-" are the program's own pictures for commands that have no
// freedesktop name; a theme may still supply them.
struct KeyIcon {
    QStringList themeNames;
    QString bundled;
};

// The table is built at the first call and lives until the program ends, so references and
// iterators into it stay valid.
const QHash<QString, KeyIcon>& KeyIcons() {
    static const QHash<QString, KeyIcon> icons = [] {
        QHash<QString, KeyIcon> t;
        // Gives every key in the first list the same icon. The first theme name is also the
        // bundled file's name, so the second list must not be empty: "Help" tries help-contents,
        // then help-browser, and falls back on the bundled help-contents.
        auto add = [&t](std::initializer_list<const char*> keys, std::initializer_list<const char*> names) {
            KeyIcon icon;
            for (const char* n : names) icon.themeNames << QLatin1String(n);
            icon.bundled = icon.themeNames.first();
            for (const char* k : keys) t.insert(QLatin1String(k), icon);
        };
        // The report window.
        add({"&New"}, {"document-new"});
        // Keys must match to the letter, "&" included, so a command spelled differently on two
        // toolbars needs both spellings, as with "F&ind" and "Find".
        add({"&Next", "Next Prop"}, {"go-next"});
        add({"Prev"}, {"go-previous"});
        add({"Excel", "XLS"}, {"x-office-spreadsheet"});
        add({"&Print"}, {"document-print"});
        add({"Previe&w"}, {"document-print-preview"});
        add({"Print Setup"}, {"document-page-setup"});
        add({"Cop&y", "Copy All", "Copy"}, {"edit-copy"});
        add({"Select All"}, {"edit-select-all"});
        add({"F&ind", "Find"}, {"edit-find"});
        add({"Find Next"}, {"orbisk-find-next"});
        add({"Cell&s"}, {"preferences-desktop-font"});
        add({"Open"}, {"document-open"});
        add({"Save"}, {"document-save"});
        add({"Save As"}, {"document-save-as"});
        add({"PDF"}, {"application-pdf"});
        add({"CSV"}, {"text-csv"});
        add({"Save HTML"}, {"text-html"});
        add({"Delete"}, {"edit-delete"});
        add({"Ca&lc"}, {"accessories-calculator"});
        add({"Calendar"}, {"x-office-calendar"});
        add({"Notepad"}, {"accessories-text-editor"});
        add({"Bold"}, {"format-text-bold"});
        add({"Italic"}, {"format-text-italic"});
        add({"Underline"}, {"format-text-underline"});
        add({"Left"}, {"format-justify-left"});
        add({"Center"}, {"format-justify-center"});
        add({"Right"}, {"format-justify-right"});
        add({"Layout", "Properties"}, {"document-properties"});
        add({"Sort A-Z"}, {"view-sort-ascending"});
        add({"Sort Z-A"}, {"view-sort-descending"});
        add({"Help"}, {"help-contents", "help-browser"});
        add({"&Close", "Close"}, {"window-close"});
        add({"E&xit"}, {"application-exit"});
        // Edit Families & Entities.
        add({"&Add"}, {"list-add"});
        add({"Rename"}, {"edit-rename"});
        add({"&Up"}, {"go-up"});
        add({"&Down"}, {"go-down"});
        add({"Expand"}, {"expand-all"});
        add({"Collapse"}, {"collapse-all"});
        add({"Print Screen"}, {"orbisk-print-screen"});
        add({"Print Properties"}, {"orbisk-print-properties"});
        add({"Paste"}, {"edit-paste"});
        add({"Copy Family"}, {"orbisk-copy-family"});
        add({"Replace %"}, {"edit-find-replace"});
        add({"Update %"}, {"orbisk-update-percent"});
        // The chart of accounts selection window.
        add({"COA Custom"}, {"orbisk-chart-custom"});
        add({"COA Master"}, {"orbisk-chart-master"});
        add({"Refresh"}, {"view-refresh"});
        add({"Qualifier"}, {"view-filter"});
        add({"Go to Chart"}, {"orbisk-go-chart"});
        add({"Go to Prop"}, {"orbisk-go-properties"});
        add({"Asset"}, {"orbisk-assets"});
        add({"Liabilities"}, {"orbisk-liabilities"});
        add({"Equity"}, {"orbisk-equity"});
        add({"Income"}, {"orbisk-income"});
        add({"Expenses"}, {"orbisk-expenses"});
        add({"Find in Prop"}, {"orbisk-find-in-properties"});
        add({"Find Next in Prop"}, {"orbisk-find-next-in-properties"});
        return t;
    }();
    return icons;
}

// The stand-by picture for keys that are not in the table and for those whose own picture is found
// nowhere.
const QString kAnyCommand = QStringLiteral("orbisk-command");

}  // namespace

QStringList ThemeIconNames(const QString& key) { return KeyIcons().value(key).themeNames; }

bool HasKeyIcon(const QString& key) { return KeyIcons().contains(key); }

QIcon BundledIcon(const QString& name) {
    const QString file = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
    // The file is tested first because a QIcon made from a missing file need not be null, and
    // ButtonPicture decides by isNull.
    return QFile::exists(file) ? QIcon(file) : QIcon();
}

QIcon ThemeIcon(const QStringList& names) {
    // Must come before the lookups, which otherwise would have no theme to search on a platform
    // that names none.
    UseAnInstalledThemeWhereThePlatformHasNone();
    for (const QString& name : names)
        if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
    return QIcon();
}

// Tries the theme, then the bundled picture, then the general one. "Find Next" looks for
// orbisk-find-next in the theme, then for :/icons/orbisk-find-next.svg, then takes orbisk-command.
// The result is null only if that is missing too.
QIcon ButtonPicture(const QString& key, int size) {
    (void)size;  // the pictures scale
    const auto found = KeyIcons().constFind(key);
    if (found == KeyIcons().constEnd()) return FullSizeIcon(BundledIcon(kAnyCommand));
    const QIcon themed = ThemeIcon(found->themeNames);
    if (!themed.isNull()) return FullSizeIcon(themed);
    const QIcon bundled = BundledIcon(found->bundled);
    return FullSizeIcon(bundled.isNull() ? BundledIcon(kAnyCommand) : bundled);
}

namespace {

// An icon drawn at whatever size it is asked for. A theme's icon comes in the sizes its theme drew (the document
// icons of one theme at 24 and 48 pixels, its spreadsheet icon at 32 too), and Qt never draws a picture larger than
// the nearest one it has: on a toolbar of 32-pixel pictures some would stand 24 high, and a button's caption stands
// under its picture's real height, so the captions of one toolbar would not line up.
class FullSizeIconEngine : public QIconEngine {
public:
    explicit FullSizeIconEngine(const QIcon& icon) : icon_(icon) {}
    QIconEngine* clone() const override { return new FullSizeIconEngine(icon_); }
    QString key() const override { return QStringLiteral("FullSizeIconEngine"); }
    // Reports the full size asked for rather than the size the theme drew; this is what keeps the
    // captions under the pictures level.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon_.availableSizes(mode, state);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The picture is made in device pixels: a 32 by 32 rectangle on a screen of ratio 2 needs
        // 64 by 64, which the ratio set below brings back to 32.
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap picture = filled((QSizeF(rect.size()) * ratio).toSize(), mode, state);
        picture.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect, picture);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return filled(size, mode, state); }
    // The size asked for is in device pixels already; the icon gives the picture its ratio.
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return filled(size, mode, state);
    }
    QString iconName() override { return icon_.name(); }  // the theme's name of the picture, as before
    bool isNull() override { return icon_.isNull(); }

private:
    // The picture filling a size in device pixels: the nearest the icon has, scaled up when it is smaller, its
    // proportions kept and centred.
    QPixmap filled(const QSize& device, QIcon::Mode mode, QIcon::State state) const {
        // Asked for at ratio 1, so that the size counts as device pixels and is not multiplied
        // again.
        QPixmap source = icon_.pixmap(device, 1.0, mode, state);
        if (source.isNull() || device.isEmpty()) return source;
        // With the ratio at 1, the comparison and the centring below both count in real pixels.
        source.setDevicePixelRatio(1.0);
        if (source.size() == device) return source;
        // For a 32 by 32 target, a 24 by 24 source grows to fill it, while a 24 by 12 source
        // becomes 32 by 16 and is drawn 8 pixels down.
        source = source.scaled(device, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPixmap picture(device);
        // A new pixmap's content is undefined, so the margins beside a picture that is not square
        // must be cleared first.
        picture.fill(Qt::transparent);
        {
            // The inner block ends the painter before the pixmap it draws on is returned.
            QPainter painter(&picture);
            painter.drawPixmap((device.width() - source.width()) / 2, (device.height() - source.height()) / 2, source);
        }
        return picture;
    }
    QIcon icon_;
};

}  // namespace

QIcon FullSizeIcon(const QIcon& icon) {
    // A null icon is passed back unwrapped, so the caller can still test for it.
    if (icon.isNull()) return icon;
    // The QIcon takes ownership of the engine, which keeps its own copy of the icon.
    return QIcon(new FullSizeIconEngine(icon));
}

}  // namespace app
