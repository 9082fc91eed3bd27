#include "platform/ui/ScriptedActions.h"

#include <QAbstractButton>
#include <QAction>
#include <QRegularExpression>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <memory>

#include "app/CommonArea.h"
#include "platform/ReportGrid.h"
#include "platform/WaitOnServer.h"

namespace platform {
namespace {

QWidget* findNamed(const QString& name) {
    // The modal dialog on top first: it is where the user's keys and clicks go.
    QList<QWidget*> tops = QApplication::topLevelWidgets();
    if (QWidget* modal = QApplication::activeModalWidget()) tops.prepend(modal);
    for (QWidget* top : tops) {
        if (!top->isVisible()) continue;
        if (top->objectName() == name) return top;
        for (QWidget* w : top->findChildren<QWidget*>(name))
            if (w->isVisible()) return w;
    }
    return nullptr;
}

// A control of a control array is named with its index, "cmdPrint3", or with a "_" before it, "cmdPrint_3": either
// spelling finds it.
QWidget* findControl(const QString& name) {
    if (QWidget* w = findNamed(name)) return w;
    static const QRegularExpression indexed(QStringLiteral("^(.*[^0-9_])_?([0-9]+)$"));
    const QRegularExpressionMatch m = indexed.match(name);
    if (!m.hasMatch()) return nullptr;
    const QString bare = m.captured(1) + m.captured(2), underscored = m.captured(1) + QLatin1Char('_') + m.captured(2);
    return findNamed(name == bare ? underscored : bare);
}

// A caption without its access keys: "&&" is a plain ampersand, a single "&" goes.
QString withoutAccessKeys(const QString& caption) {
    QString out;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

void warn(const QString& line) { std::fprintf(stderr, "scripted action skipped: %s\n", qPrintable(line)); }

void sendKey(QWidget* w, const QString& keyName, const QString& text) {
    const QKeySequence seq = QKeySequence::fromString(keyName);
    if (seq.isEmpty()) return;
    const QKeyCombination combo = seq[0];
    QWidget* target = w->focusProxy() ? w->focusProxy() : w;
    QKeyEvent press(QEvent::KeyPress, combo.key(), combo.keyboardModifiers(), text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, combo.key(), combo.keyboardModifiers(), text);
    QApplication::sendEvent(target, &release);
}

void writeGrid(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    if (!GLOBAL.Rpt.faReport) return;
    const ReportGrid& g = *GLOBAL.Rpt.faReport;
    for (int r = 0; r < g.rows(); ++r) {
        QStringList cells;
        for (int c = 0; c < g.cols(); ++c) cells << g.text(r, c);
        f.write((cells.join(QLatin1Char('\t')) + QLatin1Char('\n')).toUtf8());
    }
}

// Plays one line; false when the line has to be tried again later (waitfor). An action that opens a modal dialog
// returns when the dialog closes.
// A tree's nodes that show (every ancestor expanded), in tree order.
QList<QTreeWidgetItem*> visibleNodes(QTreeWidget* tree) {
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        bool shown = true;
        for (QTreeWidgetItem* p = (*it)->parent(); p && shown; p = p->parent()) shown = p->isExpanded();
        if (shown) nodes << *it;
    }
    return nodes;
}

// Whether the control and the item a "choose" line names are there yet (a list may still be filling).
bool choiceThere(const QString& line) {
    const QString object = line.section(QLatin1Char(' '), 1, 1);
    const QString rest = line.section(QLatin1Char(' '), 2);
    QWidget* w = findControl(object);
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->findText(rest) >= 0;
    if (auto* list = qobject_cast<QListWidget*>(w)) return !list->findItems(rest, Qt::MatchExactly).isEmpty();
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
        for (QTreeWidgetItem* node : visibleNodes(tree))
            if (node->text(0) == rest) return true;
        return false;
    }
    return w != nullptr;
}

// A click waits while its button is there but disabled: the window may still be busy with the last action (a
// report run disables the selection window until it is done), and a click on a disabled button does nothing.
bool clickReady(const QString& line) {
    auto* button = qobject_cast<QAbstractButton*>(findControl(line.section(QLatin1Char(' '), 1, 1)));
    return button == nullptr || button->isEnabled();
}

bool play(const QString& line, QElapsedTimer& waited) {
    const QString verb = line.section(QLatin1Char(' '), 0, 0);
    const QString object = line.section(QLatin1Char(' '), 1, 1);
    const QString rest = line.section(QLatin1Char(' '), 2);
    if (verb == QLatin1String("grid")) {
        writeGrid(line.section(QLatin1Char(' '), 1));
        return true;
    }
    if (verb == QLatin1String("items")) {
        QFile f(rest);
        QWidget* w = findControl(object);
        if (w == nullptr || !f.open(QIODevice::WriteOnly | QIODevice::Append)) return warn(line), true;
        QStringList items;
        if (auto* list = qobject_cast<QListWidget*>(w))
            for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        else if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (QTreeWidgetItem* node : visibleNodes(tree)) {
                int depth = 0;
                for (QTreeWidgetItem* p = node->parent(); p; p = p->parent()) ++depth;
                items << QString(2 * depth, QLatin1Char(' ')) + node->text(0);
            }
        for (const QString& item : items) f.write((item + QLatin1Char('\n')).toUtf8());
        return true;
    }
    if (verb == QLatin1String("menu")) {
        // "menu <window> <Menu>|<Item>": the item of the window's menu bar, captions without their "&" and "...".
        QWidget* w = findControl(object);
        auto plain = [](QString text) { return text.remove(QLatin1Char('&')).remove(QStringLiteral("...")).trimmed(); };
        const QStringList path = rest.split(QLatin1Char('|'));
        QMenuBar* bar = w ? w->window()->findChild<QMenuBar*>() : nullptr;
        if (bar == nullptr || path.size() != 2) return warn(line), true;
        for (QAction* top : bar->actions()) {
            if (top->menu() == nullptr || plain(top->text()) != path[0]) continue;
            for (QAction* item : top->menu()->actions())
                if (plain(item->text()) == path[1]) {
                    // As for a user: an item of a greyed menu, or a greyed item, does nothing.
                    if (!top->isEnabled() || !item->isEnabled()) return warn(line + QStringLiteral(" (greyed)")), true;
                    item->trigger();
                    return true;
                }
        }
        return warn(line), true;
    }
    if (verb == QLatin1String("shot")) {
        // The whole window of the control, as it shows on the screen (the screen's picture of the window's area,
        // so that drop-down lists and the frame's neighbours show as the user sees them), else the window's own
        // drawing.
        QWidget* w = findControl(object);
        if (w == nullptr) return warn(line), true;
        QWidget* window = w->window();
        QPixmap picture;
        if (QScreen* screen = window->screen(); screen && QGuiApplication::platformName() == QLatin1String("xcb")) {
            const QRect frame = window->frameGeometry();
            picture = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        }
        if (picture.isNull()) picture = window->grab();
        if (!picture.save(rest)) warn(line);
        return true;
    }
    if (verb == QLatin1String("waitfor")) {
        if (findControl(object)) return true;
        if (waited.elapsed() <= 30000) return false;
        warn(line);  // never came
        return true;
    }
    QWidget* w = findControl(object);
    if (w == nullptr) {
        warn(line);
        return true;
    }
    if (verb == QLatin1String("focus")) {
        w->activateWindow();
        w->setFocus(Qt::OtherFocusReason);
    } else if (verb == QLatin1String("click")) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) b->click();
        else warn(line);
    } else if (verb == QLatin1String("key")) {
        const QString keyName = rest.section(QLatin1Char(' '), 0, 0);
        sendKey(w, keyName, rest.section(QLatin1Char(' '), 1));
    } else if (verb == QLatin1String("choose")) {
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            const int i = combo->findText(rest);
            if (i < 0) return warn(line), true;
            combo->setCurrentIndex(i);
            Q_EMIT combo->activated(i);
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            const auto items = list->findItems(rest, Qt::MatchExactly);
            if (items.isEmpty()) return warn(line), true;
            list->setCurrentItem(items.first());
            Q_EMIT list->itemClicked(items.first());
        } else if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
            QTreeWidgetItem* found = nullptr;
            for (QTreeWidgetItem* node : visibleNodes(tree))
                if (!found && node->text(0) == rest) found = node;
            if (!found) return warn(line), true;
            tree->setCurrentItem(found);
            Q_EMIT tree->itemClicked(found, 0);
        } else {
            warn(line);
        }
    } else if (verb == QLatin1String("type")) {
        // One key press a character, to the line edit of a combo box when it has one.
        QWidget* target = w;
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit()) target = combo->lineEdit();
        target->setFocus(Qt::OtherFocusReason);
        for (const QChar c : rest) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
    } else if (verb == QLatin1String("cell")) {
        auto* table = qobject_cast<QTableWidget*>(w);
        const int row = rest.section(QLatin1Char(' '), 0, 0).toInt(), col = rest.section(QLatin1Char(' '), 1, 1).toInt();
        QTableWidgetItem* item = table ? table->item(row, col) : nullptr;
        if (item == nullptr || !(item->flags() & Qt::ItemIsEditable)) return warn(line), true;
        table->setCurrentCell(row, col);
        item->setText(rest.section(QLatin1Char(' '), 2));
    } else if (verb == QLatin1String("trigger")) {
        // The enabled menu command of the window whose caption (access keys aside) is the text.
        QAction* found = nullptr;
        for (QAction* a : w->window()->findChildren<QAction*>())
            if (!found && a->isEnabled() && withoutAccessKeys(a->text()).trimmed() == rest.trimmed()) found = a;
        if (found) found->trigger();
        else warn(line);
    } else if (verb == QLatin1String("close")) {
        w->window()->close();
    } else {
        warn(line);
    }
    return true;
}

// The pauses that live, each with the modal dialog that was on top when it began.
QList<QPointer<QWidget>>& pauses() {
    static QList<QPointer<QWidget>> list;
    return list;
}

bool paused() { return !pauses().isEmpty() && QApplication::activeModalWidget() == pauses().last().data(); }

struct Player {
    QStringList lines;
    int next = 0;
    QElapsedTimer waited;
};

void step(std::shared_ptr<Player> p) {
    while (p->next < p->lines.size()) {
        // A statement waiting on the server takes no user input meanwhile: nor does it take a scripted action.
        if (paused() || platform::WaitingOnServer()) {
            p->waited.invalidate();  // the time a line may wait starts when the run is over
            QTimer::singleShot(50, [p] { step(p); });
            return;
        }
        const QString line = p->lines[p->next].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            ++p->next;
            continue;
        }
        if (line.startsWith(QLatin1String("wait "))) {
            ++p->next;
            QTimer::singleShot(line.mid(5).trimmed().toInt(), [p] { step(p); });
            return;
        }
        if (!p->waited.isValid()) p->waited.start();
        if (line.startsWith(QLatin1String("waitfor "))) {
            if (!play(line, p->waited)) {
                QTimer::singleShot(50, [p] { step(p); });
                return;
            }
            p->waited.invalidate();
            ++p->next;
            QTimer::singleShot(0, [p] { step(p); });
            return;
        }
        const bool notYet = (line.startsWith(QLatin1String("choose ")) && !choiceThere(line)) ||
                            (line.startsWith(QLatin1String("click ")) && !clickReady(line));
        if (notYet && p->waited.elapsed() <= 30000) {
            QTimer::singleShot(50, [p] { step(p); });
            return;
        }
        p->waited.invalidate();
        ++p->next;
        // One action per turn of the event loop, so that what it started settles first. The next turn is asked
        // for before the action runs: an action that opens a modal dialog returns only when the dialog closes, and
        // the dialog's own event loop plays the lines that follow.
        QTimer::singleShot(0, [p] { step(p); });
        platform::UserCommandBegins();
        play(line, p->waited);
        return;
    }
}

}  // namespace

ScriptedActionsPause::ScriptedActionsPause() { pauses().append(QPointer<QWidget>(QApplication::activeModalWidget())); }

ScriptedActionsPause::~ScriptedActionsPause() { pauses().removeLast(); }

void StartScriptedActions(const QString& scriptText) {
    auto p = std::make_shared<Player>();
    p->lines = scriptText.split(QLatin1Char('\n'));
    QTimer::singleShot(0, [p] { step(p); });
}

void StartScriptedActionsFromEnvironment() {
    const QString path = qEnvironmentVariable("ORBISK_UI_ACTIONS");
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        warn(QStringLiteral("cannot read ") + path);
        return;
    }
    StartScriptedActions(QString::fromUtf8(f.readAll()));
}

}  // namespace platform
