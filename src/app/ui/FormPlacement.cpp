#include "app/ui/FormPlacement.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QHeaderView>
#include <QLayout>
#include <QStyle>
#include <QTableView>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "app/MainSettingsFile.h"
#include "app/ui/ColumnCaptions.h"
#include "app/ui/ScreenGeometry.h"
#include "app/ui/WindowHelpers.h"
#include "platform/ProfileStrings.h"

namespace {

int readTwips(const QString& section, const char* key) {
    const double v = app::settings::LeadingNumber(app::settings::ReadSuiteIni(section, QLatin1String(key)));
    if (!std::isfinite(v) || v > 2147483647.0 || v < -2147483648.0) return 0;
    return int(std::lround(v));
}

// The primary monitor ("Screen"): the one at the desktop's origin, else the desktop's primary screen.
QRect primaryGeometry() {
    const ScreenGeometry screens;
    if (const int n = screens.PrimaryMon(); n > 0)
        return QRect(screens.MonitorLeft(n), screens.MonitorTop(n), screens.MonitorWidth(n), screens.MonitorHeight(n));
    if (ScreenGeometry::HasMonitorLayout())
        return QRect(screens.MonitorLeft(1), screens.MonitorTop(1), screens.MonitorWidth(1), screens.MonitorHeight(1));
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

int pixels(double twips) { return int(std::lround(twips / kTwipsPerPixel)); }

constexpr int kTitleMargin = 24;  // pixels between the screen's top edge and a dialog's title bar, room allowing

// A window LoadFormSize centred (no placement stored) stays centred while its size changes before the user sees it
// (a layout sets it, a list is filled, the window manager adds its frame): the position the centring, or a fit
// after it, gave the window is kept, and while the window still stands there it is centred again at its new size.
// A window moved by other code keeps the place it was moved to.
const char* const kCentredAt = "CentredAt";

void MarkCentred(QWidget* window) { window->setProperty(kCentredAt, window->pos()); }

bool StillCentred(const QWidget* window) {
    const QVariant at = window->property(kCentredAt);
    return at.isValid() && at.toPoint() == window->pos();
}

// A window fitted to the screen before it was shown was fitted with the style's guess of its frame. Once the window
// manager has framed it (shown, with a frame of its own), it is fitted once more with the real frame, so that a
// title bar higher than the guess does not push its bottom off the screen. A window still standing where its
// centring put it is centred at the size it shows at.
class RefitWhenFramed : public QObject {
public:
    explicit RefitWhenFramed(QWidget* window) : QObject(window), window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Hide || type == QEvent::Close) {
            finish();
            return false;
        }
        const bool framed = window_->isVisible() && window_->frameGeometry().size() != window_->size();
        if (type == QEvent::Show || ((type == QEvent::Move || type == QEvent::Resize) && framed)) {
            if (StillCentred(window_)) {
                app::CenterForm(window_);
                MarkCentred(window_);
            }
            if (framed) {
                finish();
                app::FitWindowToScreen(window_);
            }
        }
        return false;
    }

private:
    void finish() {
        window_->removeEventFilter(this);
        window_->setProperty(kRefitProperty, false);
        deleteLater();
    }
    QWidget* window_;

public:
    static constexpr const char* kRefitProperty = "RefitWhenFramed";
};

// The frame's place a window keeps across a start and a hide: where its placement put it, and where it last stood
// framed on the screen. A window system may take the position asked for a window not yet framed as the place of its
// inside (it does so for a window whose native window already stood before it was placed): the frame would land a
// title bar higher, or lower, than the placement says, and every start would store it there and move it again. Once
// the window is framed it is put where its placement (or, after a hide, its last place) says, once; the user's own
// moves are then where it stands.
const char* const kFramedAt = "FramedAt";

class KeepFramePlace : public QObject {
public:
    explicit KeepFramePlace(QWidget* window) : QObject(window), window_(window) {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }
    static KeepFramePlace* of(QWidget* window) {
        return static_cast<KeepFramePlace*>(window->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
    }
    // The frame is to stand here once the window is framed.
    void placeAt(const QPoint& frameAt) {
        placedAt_ = frameAt;
        pending_ = true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        const QEvent::Type type = event->type();
        if (type == QEvent::Hide) {
            // Shown again at the place it stood.
            const QVariant at = window_->property(kFramedAt);
            if (at.isValid()) placeAt(at.toPoint());
            shown_.invalidate();
            return false;
        }
        if (type == QEvent::Show) shown_.start();
        if (type != QEvent::Show && type != QEvent::Move && type != QEvent::Resize) return false;
        const bool framed = window_->isVisible() && !window_->isMaximized() && !window_->isFullScreen() &&
                            window_->frameGeometry().size() != window_->size();
        if (!framed) {
            // The program's own move before the frame stands (a window placed again after its placement) is the
            // place asked for.
            if (pending_ && type == QEvent::Move && !event->spontaneous()) placedAt_ = window_->pos();
            return false;
        }
        if (pending_) {
            pending_ = false;
            if (window_->frameGeometry().topLeft() != placedAt_) {
                const bool centred = StillCentred(window_);
                window_->move(placedAt_);
                if (centred) MarkCentred(window_);
            }
        }
        // A window manager that has only just started (a program started with the desktop) may place a window
        // itself, after the program placed it, and put its title bar above the screen's top edge, out of the
        // mouse's reach. While the window is being placed (its first seconds on the screen), a frame whose top
        // lies above the work area is fitted back into it.
        if (shown_.isValid() && shown_.elapsed() < kPlacingMs) {
            const QRect area = app::AvailableAreaFor(window_);
            if (!area.isEmpty() && window_->frameGeometry().top() < area.top()) app::FitWindowToScreen(window_);
        }
        window_->setProperty(kFramedAt, window_->frameGeometry().topLeft());
        return false;
    }

private:
    static constexpr const char* kName = "KeepFramePlace";
    static constexpr qint64 kPlacingMs = 3000;
    QWidget* window_;
    QPoint placedAt_;
    QElapsedTimer shown_;
    bool pending_ = false;
};

// A dialog opened with room to spare on the screen never has its title bar on the screen's top edge (where a fit
// or a placement kept at another scale would put it): it stands a little below the edge, as far as the room allows.
void KeepTitleBarOffTheEdge(QWidget* window) {
    if (qobject_cast<QDialog*>(window) == nullptr || window->isMaximized() || window->isFullScreen()) return;
    const QRect area = app::AvailableAreaFor(window);
    if (area.isEmpty()) return;
    const QSize outer = window->size() + app::WindowFrameSize(window);
    const int room = area.height() - outer.height();
    const int margin = std::min(kTitleMargin, room / 2);
    if (margin <= 0 || window->y() >= area.top() + margin) return;
    const bool centred = StillCentred(window);
    window->move(window->x(), area.top() + margin);
    if (centred) MarkCentred(window);
}

}  // namespace

namespace app {

int FormBorderStyleOf(const QWidget* window) {
    if (window == nullptr) return kBorderSizable;
    bool ok = false;
    const int style = window->property("BorderStyle").toInt(&ok);
    return ok ? style : kBorderSizable;
}

QRect FitGeometryToArea(const QRect& outer, const QRect& area) {
    if (area.isEmpty()) return outer;
    QRect g = outer;
    if (g.width() > area.width()) g.setWidth(area.width());
    if (g.height() > area.height()) g.setHeight(area.height());
    if (g.right() > area.right()) g.moveRight(area.right());
    if (g.bottom() > area.bottom()) g.moveBottom(area.bottom());
    if (g.left() < area.left()) g.moveLeft(area.left());
    if (g.top() < area.top()) g.moveTop(area.top());
    return g;
}

QRect AvailableAreaFor(const QWidget* window) {
    if (ScreenGeometry::HasMonitorLayout()) {
        const ScreenGeometry screens;
        auto workArea = [&screens](int n) {  // WorkHeight is the work area's bottom edge
            return QRect(screens.WorkLeft(n), screens.WorkTop(n), screens.WorkWidth(n),
                         screens.WorkHeight(n) - screens.WorkTop(n));
        };
        const QPoint centre = window ? window->geometry().center() : QPoint();
        for (int n = 1; n <= screens.count(false); ++n)
            if (screens.Enabled(n) && workArea(n).contains(centre)) return workArea(n);
        return workArea(std::max(1, screens.PrimaryMon()));
    }
    QScreen* screen = nullptr;
    if (window != nullptr) screen = QGuiApplication::screenAt(window->geometry().center());
    if (screen == nullptr && window != nullptr) screen = window->screen();
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize WindowFrameSize(const QWidget* window) {
    if (window == nullptr) return {};
    QSize frame = window->frameGeometry().size() - window->size();
    if (!window->isVisible() || frame.isEmpty()) {
        const QStyle* style = window->style();
        const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, window);
        const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
        frame = QSize(2 * border, title + 2 * border);
    }
    return frame;
}

void FitWindowToScreen(QWidget* window) {
    if (window == nullptr || window->isMaximized() || window->isFullScreen()) return;
    if (!window->isVisible() && window->isWindow() && !window->property(RefitWhenFramed::kRefitProperty).toBool()) {
        window->setProperty(RefitWhenFramed::kRefitProperty, true);
        new RefitWhenFramed(window);
    }
    // The window's outside (a window's position is its frame's corner).
    const QSize frame = WindowFrameSize(window);
    const QRect outer(window->pos(), window->size() + frame);
    const QRect fitted = FitGeometryToArea(outer, AvailableAreaFor(window));
    const bool centred = StillCentred(window);
    if (fitted.size() != outer.size()) window->resize(fitted.size() - frame);
    if (fitted.topLeft() != outer.topLeft()) window->move(fitted.topLeft());
    if (centred) MarkCentred(window);  // the fit's place counts as the centring's
}

void SizeToShowTable(QWidget* window, QTableView* table, int rows) {
    if (window == nullptr || table == nullptr) return;
    const QSize around = window->sizeHint() - table->sizeHint();  // what the window holds beside the table
    int width = table->verticalHeader()->isVisible() ? table->verticalHeader()->width() : 0;
    for (int c = 0; c < table->model()->columnCount(); ++c)
        if (!table->isColumnHidden(c)) width += table->columnWidth(c);
    width += 2 * table->frameWidth() + table->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int rowHeight = table->verticalHeader()->defaultSectionSize();
    const int height = table->horizontalHeader()->sizeHint().height() + rows * rowHeight + 2 * table->frameWidth() +
                       table->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QRect area = AvailableAreaFor(window);
    QSize wanted(std::max(window->width(), width + std::max(0, around.width())),
                 std::max(window->height(), height + std::max(0, around.height())));
    if (!area.isEmpty()) wanted = wanted.boundedTo(area.size() * 9 / 10);
    const QSize before = window->size();
    window->resize(wanted);
    if (window->size() != before) KeepPlacementCentred(window, before);
}

void KeepPlacementCentred(QWidget* window, const QSize& before) {
    if (window == nullptr) return;
    if (StillCentred(window)) {
        CenterForm(window);  // centred on the screen at its new size, wherever a fit had moved it meanwhile
        MarkCentred(window);
        return;
    }
    // A window placed where its placement put it keeps that top-left corner at any size: the size it had before may
    // be no size it was ever shown at (Qt's starting size of a window its layout sizes when shown), so growing about
    // its centre would move it by half of a meaningless difference, to the screen's corner.
    (void)before;
}

int ScreenWidthTwips() { return primaryGeometry().width() * kTwipsPerPixel; }
int ScreenHeightTwips() { return primaryGeometry().height() * kTwipsPerPixel; }

bool IsOnSomeMonitorX(int left, int width) {
    const ScreenGeometry screens;
    const int n = screens.count(false);
    if (n < 2) return false;
    const int p = pixels(left);
    for (int i = 1; i <= n; ++i) {
        if (!screens.Enabled(i)) continue;
        const int m = screens.MonitorLeft(i);
        if (m >= 0) {
            if (m + screens.MonitorWidth(i) > p + width / 15.0 / 2 && p > 0) return true;
        } else if (p + width / 15.0 * 0.1 >= m && p < 0) {
            return true;
        }
    }
    return false;
}

bool IsOnSomeMonitorY(int top, int height) {
    const ScreenGeometry screens;
    const int n = screens.count(false);
    if (n < 2) return false;
    const int p = pixels(top);
    for (int i = 1; i <= n; ++i) {
        if (!screens.Enabled(i)) continue;
        const int m = screens.MonitorTop(i);
        if (m >= 0) {
            if (m + screens.MonitorHeight(i) > p + height / 15.0 / 2 && p > 0) return true;
        } else if (p >= m && p < 0) {
            return true;
        }
    }
    return false;
}

}  // namespace app

void LoadFormSize(const QString& section, QWidget* window, bool screenSize, bool centre) {
    if (window == nullptr) return;
    int top = readTwips(section, "Top");
    int left = readTwips(section, "Left");
    int height = readTwips(section, "Height");
    int width = readTwips(section, "Width");
    const int screenW = app::ScreenWidthTwips();
    const int screenH = app::ScreenHeightTwips();
    // The window's size as built is its designed size.
    const int designedW = window->width() * kTwipsPerPixel;
    const int designedH = window->height() * kTwipsPerPixel;

    // The screen the placement was kept on (its logical size; none in a placement of an older program).
    const int keptScreenW = readTwips(section, "ScreenWidth");
    const int keptScreenH = readTwips(section, "ScreenHeight");
    const int keptW = width, keptH = height;
    const bool keptMaximised = keptH >= keptScreenH && top < 1 && keptW >= keptScreenW && left < 1;

    if ((left > screenW - 255 || left < -255) && !app::IsOnSomeMonitorX(left, width)) left = 0;
    if ((top > screenH - 255 || top < -255) && !app::IsOnSomeMonitorY(top, height)) top = 0;
    if (width <= 255) width = screenSize ? screenW : designedW;
    if (height <= 510) height = screenSize ? screenH : designedH;
    const int style = app::FormBorderStyleOf(window);
    if (style == app::kBorderFixedSingle || style == app::kBorderFixedDialog) {
        width = designedW;
        height = designedH;
    }
    // Kept on a screen of another logical size (another scale, another screen): the window comes back at the same
    // place within the screen, its centre where it was in proportion to the screen, at its own size; a placement the
    // fit to a small screen had pushed into a corner is not taken to the same corner of a larger one.
    const bool elsewhere = keptScreenW > 0 && keptScreenH > 0 && (keptScreenW != screenW || keptScreenH != screenH);
    if (elsewhere && !keptMaximised && keptW > 255 && keptH > 510 && (top != 0 || left != 0)) {
        const double across = (left + keptW / 2.0) / keptScreenW, down = (top + keptH / 2.0) / keptScreenH;
        left = int(std::lround(across * screenW - width / 2.0));
        top = int(std::lround(down * screenH - height / 2.0));
        if (top == 0 && left == 0) top = kTwipsPerPixel;  // a place, not "no placement"
    }
    // Maximised where it was kept (on a smaller screen, or at another scale, too): maximised here, never a window of
    // the other screen's size in the middle of this one.
    if ((elsewhere && keptMaximised) || (height >= screenH && top < 1 && width >= screenW && left < 1)) {
        // Its normal size is the screen's work area too, so that it fits when it is no longer maximised (and where
        // no window manager maximises it).
        const QRect area = app::AvailableAreaFor(window);
        if (!area.isEmpty()) window->setGeometry(area);
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    } else {
        window->resize(pixels(width), pixels(height));
        window->setProperty(kCentredAt, QVariant());
        if (top == 0 && left == 0 && centre) {
            app::CenterForm(window);
            MarkCentred(window);
        } else {
            window->move(pixels(left), pixels(top));
        }
        app::FitWindowToScreen(window);
        KeepTitleBarOffTheEdge(window);
        if (!window->isVisible()) {
            KeepFramePlace* keeper = KeepFramePlace::of(window);
            if (keeper == nullptr) keeper = new KeepFramePlace(window);
            keeper->placeAt(window->pos());
        }
    }
    // A maximised window too (a designed size larger than a small screen, or a scaled one, maximises it).
    app::KeepColumnsAsWideAsCaptions(window);
}

void SaveFormPlacement(const QString& section, QWidget* window) {
    if (window == nullptr || window->isMinimized()) return;  // a minimised window keeps its stored placement
    QRect g(window->pos(), window->size());
    // A hidden window's frame is gone: its place is where its frame last stood.
    if (!window->isVisible() && window->property(kFramedAt).isValid()) g.moveTopLeft(window->property(kFramedAt).toPoint());
    if (window->isMaximized()) {
        // Stored as covering the whole screen, so the next load maximises it again. Placements are kept in the
        // screen's logical pixels, which a scale factor shrinks (a 1600-pixel screen is 800 wide at scale 2): the
        // screen's device pixels are stored where they are more, so that the placement covers the screen at any
        // scale and the window comes back maximised after a change of scale too.
        const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
        const QRect s = screen ? screen->geometry() : primaryGeometry();
        const double ratio = std::max(1.0, screen ? screen->devicePixelRatio() : 1.0);
        g = QRect(0, 0, int(std::ceil(s.width() * ratio)), int(std::ceil(s.height() * ratio)));
    }
    platform::SettingsWriteBatch together;  // never the top of one placement with the size of another
    app::settings::WriteSuiteIni(section, QStringLiteral("Top"), QString::number(g.top() * kTwipsPerPixel));
    app::settings::WriteSuiteIni(section, QStringLiteral("Left"), QString::number(g.left() * kTwipsPerPixel));
    app::settings::WriteSuiteIni(section, QStringLiteral("Height"), QString::number(g.height() * kTwipsPerPixel));
    app::settings::WriteSuiteIni(section, QStringLiteral("Width"), QString::number(g.width() * kTwipsPerPixel));
    // The screen it was kept on, in the same logical units, so that another scale can find the same place on it.
    app::settings::WriteSuiteIni(section, QStringLiteral("ScreenWidth"), QString::number(app::ScreenWidthTwips()));
    app::settings::WriteSuiteIni(section, QStringLiteral("ScreenHeight"), QString::number(app::ScreenHeightTwips()));
}
