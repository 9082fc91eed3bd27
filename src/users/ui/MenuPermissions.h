#pragma once
// Menus and toolbar buttons that follow the current user's rights.
#include <QString>
#include <cstdint>

class QAction;
class QToolBar;

namespace users {

// Enables the menu item (unless it is a separator) and the toolbar's button of the key (when the key is not empty
// and the toolbar has it) when the lenient menu test allows the function in the column.
void EnableMenuByPermission(long column, QAction* menuItem, int32_t functionNo, QToolBar* toolbar = nullptr,
                            const QString& buttonKey = QString());
// Enables the item when the strict rights test allows the function in the column, disables it otherwise.
void EnableMenuIfAllowed(long column, int32_t functionNo, QAction* menuItem);
// Disables the item and, when the key is not empty and the toolbar has it, its button.
void DisableMenuAndButton(QAction* menuItem, QToolBar* toolbar = nullptr, const QString& buttonKey = QString());

}  // namespace users
