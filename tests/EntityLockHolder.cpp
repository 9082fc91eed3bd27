// A second session for the tests: holds the in-use locks of the entities named on its command line in the books of
// ORBISK_HOME's qxsql.ini, writes "held" and waits until it is killed (or its standard input closes).
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <vector>

#include "app/CommonArea.h"
#include "families/EntityLocks.h"
#include "platform/ScriptedUiService.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ResetCommonArea();
    platform::setUi(std::make_unique<platform::ScriptedUiService>());
    std::vector<std::unique_ptr<families::EntityLockHold>> holds;
    for (const QString& arg : app.arguments().mid(1)) {
        auto hold = std::make_unique<families::EntityLockHold>();
        if (!hold->hold(static_cast<int16_t>(arg.toInt()))) {
            QTextStream(stderr) << "cannot hold entity " << arg << "\n";
            return 1;
        }
        holds.push_back(std::move(hold));
    }
    std::fputs("held\n", stdout);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
