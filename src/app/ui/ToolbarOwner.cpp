#include "app/ui/ToolbarOwner.h"

#include <QAction>
#include <QEvent>
#include <QMainWindow>
#include <QToolBar>

#include "app/MainSettingsFile.h"
#include "app/ui/FrmCustomizeToolbar.h"

namespace {
// A stored list: every non-empty entry followed by ":".
QString normalList(const QString& list) {
    QString out;
    for (const QString& e : ToolBar2Bas::SplitTBList(list))
        if (!e.isEmpty()) out += e + QLatin1Char(':');
    return out;
}
}  // namespace

ToolbarOwner::ToolbarOwner(QMainWindow* window, const QString& section, const QString& definitions,
                           const QString& defaultList)
    : QObject(window), window_(window), section_(section), definitions_(definitions), default_(defaultList) {
    toolbar_ = new QToolBar(QStringLiteral("Toolbar"), window);
    toolbar_->setObjectName(QStringLiteral("tbToolBar"));
    toolbar_->setMovable(false);
    window->addToolBar(toolbar_);
    ToolBar2Bas::SplitTBDefs(definitions_, keys_, tips_);
    for (const QString& key : keys_) {
        small_.add(ToolBar2Bas::KeyPicture(key, 16));
        large_.add(ToolBar2Bas::KeyPicture(key, 32));
    }
    ToolBar2Bas::SetTBImageKeys(toolbar_, small_, large_, keys_, tips_);
    toolbar_->installEventFilter(this);
    connect(toolbar_, &QToolBar::actionTriggered, this, [this](QAction* a) {
        if (onButton && !a->isSeparator()) onButton(a->data().toString());
    });
}

void ToolbarOwner::Load() {
    const QString stored = WinIniQXbas::ReadSuiteIni(section_, QStringLiteral("TBPreference"));
    const bool hasStored = !WinIniQXbas::ReadSuiteIni(section_, QStringLiteral("ToolBar")).isEmpty();
    current_ = hasStored ? stored : default_;
    shown_ = WinIniQXbas::ReadSuiteIniBool(section_, QStringLiteral("ToolBar"), true);
    showText_ = WinIniQXbas::ReadSuiteIniBool(section_, QStringLiteral("ToolBarText"), true);
    smallIcons_ = WinIniQXbas::ReadSuiteIniBool(section_, QStringLiteral("ToolBarIcons"), false);
    apply();
}

void ToolbarOwner::apply() {
    ToolBar2Bas::SetTBIconSize(toolbar_, small_, large_, smallIcons_);
    ToolBar2Bas::LoadTBButtons(toolbar_, large_, current_, showText_, true);
    ToolBar2Bas::ShowTBText(toolbar_, showText_);
    toolbar_->setVisible(shown_);
}

void ToolbarOwner::Save() const {
    WinIniQXbas::WriteSuiteIni(section_, QStringLiteral("TBPreference"), current_);
    WinIniQXbas::WriteSuiteIni(section_, QStringLiteral("ToolBar"), WinIniQXbas::BoolToIniText(shown_));
    WinIniQXbas::WriteSuiteIni(section_, QStringLiteral("ToolBarText"), WinIniQXbas::BoolToIniText(showText_));
    WinIniQXbas::WriteSuiteIni(section_, QStringLiteral("ToolBarIcons"), WinIniQXbas::BoolToIniText(smallIcons_));
}

void ToolbarOwner::Customize() {
    QString defined = definitions_;
    if (defined.endsWith(QLatin1Char(':'))) defined.chop(1);  // the dialog adds the closing ":"
    QString newList;
    CustomizeToolbarbas::RunCustomizeToolbar(toolbar_, defined, current_, default_, large_, small_, smallIcons_,
                                             showText_, newList, window_);
    current_ = normalList(newList);
    apply();
    Save();
}

void ToolbarOwner::Reset() {
    current_ = default_;
    smallIcons_ = false;
    showText_ = true;
    apply();
    Save();
}

void ToolbarOwner::SetShown(bool shown) {
    shown_ = shown;
    toolbar_->setVisible(shown);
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
