#include "app/ui/FormPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/Folders.h"
#include "platform/ProfileStrings.h"

namespace {

QString iniPath() { return platform::WindowsFile(QStringLiteral("QXWIN.INI")); }

int readTwips(const QString& section, const char* key) {
    bool ok = false;
    const int v = platform::GetPrivateProfileString(section, QLatin1String(key), QString(), iniPath()).toInt(&ok);
    return ok ? v : -1;
}

bool onSomeScreen(const QRect& r) {
    for (QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(r)) return true;
    return false;
}

}  // namespace

void LoadFormSize(const QString& section, QWidget* window, bool screenSize, bool centre) {
    const int top = readTwips(section, "Top");
    const int left = readTwips(section, "Left");
    const int height = readTwips(section, "Height");
    const int width = readTwips(section, "Width");
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (top < 0 || left < 0 || height <= 0 || width <= 0) {
        if (screenSize) window->resize(avail.width() * 3 / 4, avail.height() * 3 / 4);
        if (centre) window->move(avail.center() - QPoint(window->width() / 2, window->height() / 2));
        return;
    }
    QRect r(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
    if (r.width() >= avail.width() && r.height() >= avail.height()) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return;
    }
    if (!onSomeScreen(r)) r.moveTopLeft(avail.topLeft());
    window->resize(r.size());
    window->move(r.topLeft());
}

void SaveFormPlacement(const QString& section, QWidget* window) {
    if (window->isMinimized()) return;  // a minimised window keeps its last normal placement
    const QRect g = window->isMaximized() ? window->normalGeometry() : window->geometry();
    const QString path = iniPath();
    platform::WritePrivateProfileString(section, QStringLiteral("Top"), QString::number(g.top() * kTwipsPerPixel), path);
    platform::WritePrivateProfileString(section, QStringLiteral("Left"), QString::number(g.left() * kTwipsPerPixel), path);
    platform::WritePrivateProfileString(section, QStringLiteral("Height"), QString::number(g.height() * kTwipsPerPixel), path);
    platform::WritePrivateProfileString(section, QStringLiteral("Width"), QString::number(g.width() * kTwipsPerPixel), path);
}
