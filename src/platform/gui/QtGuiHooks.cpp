#include "platform/gui/QtGuiHooks.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFont>
#include <QFontDatabase>
#include <QSet>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QScreen>
#include <optional>

#include "platform/GuiHooks.h"

namespace platform {

namespace {

QGuiApplication* GuiApp() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()); }

// A screen is there for a GUI application on any platform but the offscreen and minimal ones.
bool MeasuresOnScreen() {
    if (!GuiApp()) return false;
    static const bool screenless = [] {
        const QString name = QGuiApplication::platformName();
        return name == QLatin1String("offscreen") || name == QLatin1String("minimal");
    }();
    return !screenless;
}

// Widths measured once, by text, for one font of the screen.
struct FontWidths {
    std::optional<QFontMetricsF> metrics;
    QHash<QString, double> widths;
};

constexpr qsizetype kMaxCachedWidths = 200000;  // a cache that grows beyond this starts afresh

double ScreenTextTwips(const QString& text, bool bold) {
    // Never destroyed: metrics left at the end of the program would outlive the application's fonts.
    struct Screen {
        QFont appFont;  // the application font the metrics were made for
        FontWidths faces[2];
    };
    thread_local Screen* screen = nullptr;
    const QFont appFont = QGuiApplication::font();
    if (!screen || appFont != screen->appFont) {
        if (!screen) screen = new Screen;
        screen->appFont = appFont;
        for (int b = 0; b < 2; ++b) {
            QFont font;
            font.setBold(b == 1);
            screen->faces[b].metrics.emplace(font);
            screen->faces[b].widths.clear();
        }
    }
    FontWidths& f = screen->faces[bold ? 1 : 0];
    const auto cached = f.widths.constFind(text);
    if (cached != f.widths.constEnd()) return *cached;
    const double width = f.metrics->horizontalAdvance(text) * 15.0;
    if (f.widths.size() >= kMaxCachedWidths) f.widths.clear();
    f.widths.insert(text, width);
    return width;
}

double FontTextTwips(const QString& family, bool bold, const QString& text) {
    QFont font;
    font.setFamily(family);
    font.setBold(bold);
    return QFontMetricsF(font).horizontalAdvance(text) * 15.0;
}

void SetClipboardText(const QString& text) {
    if (QGuiApplication* app = GuiApp()) {
        QClipboard* clipboard = app->clipboard();
        clipboard->clear();
        clipboard->setText(text);
    }
}

bool OpenUrl(const QUrl& url) { return QDesktopServices::openUrl(url); }

QSize ScreenSize() {
    if (!GuiApp()) return {};
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize();
}

int KeyboardModifiers() {
    if (!GuiApp()) return 0;
    return static_cast<int>(QGuiApplication::queryKeyboardModifiers().toInt());
}

// The system's font families, each once: a family several foundries make is listed by Qt once per foundry
// ("Liberation Sans [1ASC]"); the name alone picks it.
QStringList FontFamilies() {
    QStringList families;
    QSet<QString> seen;
    for (QString family : QFontDatabase::families()) {
        if (const qsizetype bracket = family.indexOf(QStringLiteral(" [")); bracket > 0 && family.endsWith(QLatin1Char(']')))
            family.truncate(bracket);
        if (QFontDatabase::isPrivateFamily(family)) continue;
        if (!seen.contains(family.toLower())) {
            seen.insert(family.toLower());
            families << family;
        }
    }
    return families;
}

}  // namespace

void InstallQtGuiHooks() {
    GuiHooks& hooks = guiHooks();
    hooks.measuresOnScreen = &MeasuresOnScreen;
    hooks.screenTextTwips = &ScreenTextTwips;
    hooks.fontTextTwips = &FontTextTwips;
    hooks.setClipboardText = &SetClipboardText;
    hooks.openUrl = &OpenUrl;
    hooks.screenSize = &ScreenSize;
    hooks.keyboardModifiers = &KeyboardModifiers;
    hooks.fontFamilies = &FontFamilies;
}

}  // namespace platform
