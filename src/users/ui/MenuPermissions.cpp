/*
 * Sets menu items and toolbar buttons enabled or disabled according to a user's rights. One path
 * asks the lenient test and reports run-time errors step by step, another asks the strict test,
 * and the last disables without asking. A null item or toolbar, or an empty key, simply skips that
 * part.
 */
#include "users/ui/MenuPermissions.h"

#include <QAction>
#include <QToolBar>

#include "app/ui/ToolbarButtons.h"
#include "platform/ErrorBox.h"
#include "users/UserProfiles.h"

namespace users {

void EnableMenuByPermission(long column, QAction* menuItem, int32_t functionNo, QToolBar* toolbar,
                            const QString& buttonKey) {
    auto run = platform::StepRunner([buttonKey](const platform::RuntimeError& e) {
        return QStringLiteral("Error: ") + QString::number(e.number()) + QLatin1Char(' ') + e.description() +
               QStringLiteral("\r\nEnabling button for User Profile for toolbar key:\r\n") + buttonKey;
    });
    bool allowed = true;
    // A failed rights test ends here, so item and button keep their state. The later steps ignore
    // their result, so the button is still tried after the item.
    if (!run.step([&] { allowed = !IsMenuFunctionDenied(column, functionNo); })) return;
    run.step([&] {
        if (menuItem && !menuItem->isSeparator() && menuItem->text() != QLatin1String("-")) menuItem->setEnabled(allowed);
    });
    run.step([&] {
        if (toolbar && !buttonKey.isEmpty() && app::HasTBButton(toolbar, buttonKey))
            app::SetTBButtonEnabled(toolbar, buttonKey, allowed);
    });
}

void EnableMenuIfAllowed(long column, int32_t functionNo, QAction* menuItem) {
    if (menuItem) menuItem->setEnabled(!IsFunctionDenied(column, functionNo));
}

void DisableMenuAndButton(QAction* menuItem, QToolBar* toolbar, const QString& buttonKey) {
    if (menuItem) menuItem->setEnabled(false);
    if (toolbar && !buttonKey.isEmpty() && app::HasTBButton(toolbar, buttonKey))
        app::SetTBButtonEnabled(toolbar, buttonKey, false);
}

}  // namespace users
