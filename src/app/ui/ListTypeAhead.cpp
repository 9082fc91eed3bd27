#include "app/ui/ListTypeAhead.h"

#include <QDateTime>
#include <QListWidget>

#include "platform/ErrorBox.h"
#include "platform/UiService.h"

ListTypeAhead::ListTypeAhead() : clock_([] { return QDateTime::currentMSecsSinceEpoch(); }) {}

void ListTypeAhead::setClient(QObject* client) {
    auto* list = qobject_cast<QListWidget*>(client);
    if (!list)
        throw platform::RuntimeError(-2147221503L, QStringLiteral("Client property must be of type ListBox."));
    client_ = list;
    lastMatch_ = clock_();
}

int ListTypeAhead::KeyPress(int keyCode) {
    if (!client_) return keyCode;
    const qint64 now = clock_();
    if (searching_ && now - lastMatch_ > timeLimit_) searching_ = false;
    int start = -1;
    if (!searching_) {
        text_.clear();
        searching_ = true;
        start = client_->currentRow();
    }
    if (keyCode == 8) {
        if (text_.isEmpty()) return keyCode;
        text_.chop(1);
    } else if (keyCode >= 32) {
        const QString typed(QChar(static_cast<char16_t>(keyCode)));
        // The same character again (exactly: "a" then "A" builds the prefix "aA") is left to the list, which moves
        // to the next item beginning with it.
        if (text_ == typed) return keyCode;
        text_ += typed;
    } else {
        return keyCode;
    }
    // The first item after the start that begins with the text, wrapping around. A Backspace that empties the
    // text finds the first item.
    const int count = client_->count();
    int found = -1;
    for (int step = 1; step <= count; ++step) {
        const int row = (start + step) % count;
        if (client_->item(row)->text().startsWith(text_, Qt::CaseInsensitive)) {
            found = row;
            break;
        }
    }
    if (found < 0) {
        if (!text_.isEmpty()) text_.chop(1);
        if (audible_) platform::ui().beep();
    } else {
        client_->setCurrentRow(found);
        lastMatch_ = now;
    }
    return 0;
}
