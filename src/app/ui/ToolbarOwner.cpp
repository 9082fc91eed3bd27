#include "app/ui/ToolbarOwner.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QToolBar>

#include "app/MainSettingsFile.h"
#include "app/ui/CustomizeToolbarDialog.h"

namespace {
// A stored list: every non-empty entry followed by ":".
QString normalList(const QString& list) {
    QString out;
    for (const QString& e : app::SplitTBList(list))
        if (!e.isEmpty()) out += e + QLatin1Char(':');
    return out;
}
}  // namespace

ToolbarOwner::ToolbarOwner(QMainWindow* window, const QString& section, const QString& definitions,
                           const QString& defaultList)
    : QObject(window), window_(window), section_(section), definitions_(definitions), default_(defaultList) {
    toolbar_ = new QToolBar(QStringLiteral("Toolbar"), window);
    toolbar_->setObjectName(QStringLiteral("tbrToolbar"));
    toolbar_->setMovable(false);
    window->addToolBar(toolbar_);
    app::SplitTBDefs(definitions_, keys_, tips_);
    for (const QString& key : keys_) {
        small_.add(app::ButtonPicture(key, 16));
        large_.add(app::ButtonPicture(key, 32));
    }
    app::SetTBImageKeys(toolbar_, small_, large_, keys_, tips_);
    toolbar_->installEventFilter(this);
    connect(toolbar_, &QToolBar::actionTriggered, this, [this](QAction* a) {
        if (onButton && !a->isSeparator()) onButton(a->data().toString());
    });
}

void ToolbarOwner::Load() {
    // The stored button list decides: without one (a first start, or a list the user emptied) the window shows its
    // default buttons, shown, with large icons and texts, as the report window does. With a list the three flags are
    // taken as stored, a missing one counting as off, so every toolbar window reads the same file alike.
    const QString stored = app::settings::ReadSuiteIni(section_, QStringLiteral("TBPreference"));
    if (stored.isEmpty()) {
        current_ = default_;
        shown_ = true;
        showText_ = true;
        smallIcons_ = false;
    } else {
        current_ = app::PassOverUnknownTBKeys(stored, large_);
        shown_ = app::settings::ReadSuiteIniBool(section_, QStringLiteral("ToolBar"), false);
        showText_ = app::settings::ReadSuiteIniBool(section_, QStringLiteral("ToolBarText"), false);
        smallIcons_ = app::settings::ReadSuiteIniBool(section_, QStringLiteral("ToolBarIcons"), false);
    }
    apply();
}

void ToolbarOwner::apply() {
    app::SetTBIconSize(toolbar_, small_, large_, smallIcons_);
    app::LoadTBButtons(toolbar_, large_, current_, showText_, true);
    app::ShowTBText(toolbar_, showText_);
    toolbar_->setVisible(shown_);
}

void ToolbarOwner::Save() const {
    app::settings::WriteSuiteIni(section_, QStringLiteral("TBPreference"), current_);
    app::settings::WriteSuiteIni(section_, QStringLiteral("ToolBar"), app::settings::BoolToIniText(shown_));
    app::settings::WriteSuiteIni(section_, QStringLiteral("ToolBarText"), app::settings::BoolToIniText(showText_));
    app::settings::WriteSuiteIni(section_, QStringLiteral("ToolBarIcons"), app::settings::BoolToIniText(smallIcons_));
}

void ToolbarOwner::Customize() {
    QString defined = definitions_;
    if (defined.endsWith(QLatin1Char(':'))) defined.chop(1);  // the dialog adds the closing ":"
    QString newList;
    app::RunCustomizeToolbar(toolbar_, defined, current_, default_, large_, small_, smallIcons_,
                                             showText_, newList, window_);
    current_ = normalList(newList);
    apply();
    Save();
}

void ToolbarOwner::Reset() {
    // Only the buttons go back to the defaults; the icon size and the visibility stay as the user chose them. The
    // default buttons come with their texts, and the text flag (and its menu check) says so, so that the check never
    // contradicts what the toolbar shows.
    current_ = default_;
    showText_ = true;
    apply();
    Save();
}

void ToolbarOwner::SetShown(bool shown) {
    shown_ = shown;
    toolbar_->setVisible(shown);
    Save();
}

void ToolbarOwner::SetShowText(bool show) {
    showText_ = show;
    app::ShowTBText(toolbar_, show);
    Save();
}

void ToolbarOwner::SetSmallIcons(bool small) {
    smallIcons_ = small;
    app::SetTBIconSize(toolbar_, small_, large_, small);
    Save();
}

bool ToolbarOwner::eventFilter(QObject* watched, QEvent* event) {
    if (watched == toolbar_ && event->type() == QEvent::MouseButtonDblClick && onDoubleClick) {
        onDoubleClick();
        return true;
    }
    if (watched == toolbar_ && event->type() == QEvent::MouseButtonDblClick && canCustomize && canCustomize()) {
        Customize();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
