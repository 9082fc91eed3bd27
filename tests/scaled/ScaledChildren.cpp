#include "scaled/ScaledChildren.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QProcess>
#include <QTextStream>

#include "app/ui/FormPlacement.h"

namespace scaled {

namespace {

// The main window as the report window places itself: its designed size, then its placement under "Report", sized
// to the screen when none is stored. Writes "maximized <0|1> <left> <top> <width> <height>": its position (its
// frame's corner) and inside size, as placements store them, in the program's pixels at the child's scale.
int RestoreReportPlacement() {
    QMainWindow window;
    window.resize(15180 / kTwipsPerPixel, 10065 / kTwipsPerPixel);
    LoadFormSize(QStringLiteral("Report"), &window, true, true);
    window.show();
    QApplication::processEvents();
    QTextStream(stdout) << "maximized " << (window.isMaximized() ? 1 : 0) << ' ' << window.x() << ' ' << window.y()
                        << ' ' << window.width() << ' ' << window.height() << Qt::endl;
    return 0;
}

// A dialog of 600 x 650 as a dialog places itself: its placement under "Dialog", centred when none is stored. Writes
// "<left> <top> <width> <height> <frame top>": its position and inside size, and its frame's top, in the program's
// pixels at the child's scale.
int RestoreDialogPlacement() {
    QDialog dialog;
    dialog.resize(600, 650);
    LoadFormSize(QStringLiteral("Dialog"), &dialog, false, true);
    dialog.show();
    QApplication::processEvents();
    QTextStream(stdout) << dialog.x() << ' ' << dialog.y() << ' ' << dialog.width() << ' ' << dialog.height() << ' '
                        << dialog.frameGeometry().top() << Qt::endl;
    return 0;
}

}  // namespace

int RunChild(const QString& name) {
    if (name == QLatin1String("restore-report")) return RestoreReportPlacement();
    if (name == QLatin1String("restore-dialog")) return RestoreDialogPlacement();
    QTextStream(stderr) << "no such step: " << name << Qt::endl;
    return 2;
}

QString RunChildAtScale(const QString& name, const QByteArray& scale) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORBISK_SCALED_CHILD"), name);
    environment.insert(QStringLiteral("ORBISK_TEST_SCALE"), QString::fromLatin1(scale));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {});
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) return {};
    return QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
}

}  // namespace scaled
