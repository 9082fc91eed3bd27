// Keys typed ahead on a real X server: a user types the access key that opens a range dialog and, with no pause,
// the keys meant for the dialog. The X server sends every one of them to the window that had the keyboard, before
// the dialog is shown and until it has been given the keyboard; the dialog must still take them all, in order.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/ui/AccessKeysAtOnce.h"
#include "app/ui/MonthYearDialog.h"
#include "app/ui/YearRangeDialog.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "x11/X11Server.h"

namespace {

// The key codes of the server's keyboard for the key symbols asked (a letter or digit is its ASCII code).
std::vector<xcb_keycode_t> KeyCodes(xcb_connection_t* c, const std::vector<xcb_keysym_t>& symbols) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), uint8_t(count)), nullptr);
    std::vector<xcb_keycode_t> codes(symbols.size(), 0);
    if (map == nullptr) return codes;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    for (size_t s = 0; s < symbols.size(); ++s)
        for (int k = 0; k < count && codes[s] == 0; ++k)
            if (syms[k * map->keysyms_per_keycode] == symbols[s]) codes[s] = xcb_keycode_t(first + k);
    std::free(map);
    return codes;
}

// Sends the keys to the window as the X server sends a user's keys to the window that has the keyboard, all at
// once: "Alt+R", "Ctrl+A", "Enter" or the characters of a text ("2007"), each pressed and let go.
void TypeToWindow(QWidget* window, const QStringList& keys) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();
    struct Stroke {
        xcb_keysym_t symbol;
        uint16_t state;
    };
    std::vector<Stroke> strokes;
    for (const QString& key : keys) {
        if (key == QLatin1String("Enter")) {
            strokes.push_back({0xff0d, 0});
        } else if (key.startsWith(QLatin1String("Alt+")) || key.startsWith(QLatin1String("Ctrl+"))) {
            strokes.push_back({xcb_keysym_t(key.back().toLower().unicode()),
                               uint16_t(key.startsWith(QLatin1String("Alt+")) ? XCB_MOD_MASK_1 : XCB_MOD_MASK_CONTROL)});
        } else {
            for (QChar ch : key) strokes.push_back({xcb_keysym_t(ch.toLower().unicode()), 0});
        }
    }
    std::vector<xcb_keysym_t> symbols;
    for (const Stroke& s : strokes) symbols.push_back(s.symbol);
    const std::vector<xcb_keycode_t> codes = KeyCodes(c, symbols);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_timestamp_t time = 1000;
    for (size_t i = 0; i < strokes.size(); ++i) {
        ASSERT_NE(codes[i], 0) << "no key for symbol " << strokes[i].symbol;
        for (uint8_t type : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
            xcb_key_press_event_t e{};
            e.response_type = type;
            e.detail = codes[i];
            e.time = time++;  // distinct times: a release and a press at one time would be a repeat
            e.root = root;
            e.event = xcb_window_t(window->winId());
            e.state = strokes[i].state;
            e.same_screen = 1;
            char wire[32] = {};
            static_assert(sizeof e == 32);
            std::memcpy(wire, &e, sizeof e);
            xcb_send_event(c, 0, e.event, XCB_EVENT_MASK_NO_EVENT, wire);
        }
    }
    xcb_flush(c);
}

}  // namespace

// In a window with the keyboard, the button that opens the dialog is pressed by its access key, and the keys for
// the dialog follow at once, all sent before the dialog is shown: Alt+R, Ctrl+A and the from year, Alt+T, Ctrl+A and
// the to year, in Month & Year a month's access key, then Enter. The dialog closes confirmed with what was typed.
TEST(TypedAheadOnX11, KeysTypedBeforeTheDialogShowsAreTakenInOrder) {
    if (!x11test::ServerRunning()) GTEST_SKIP() << "no Xvfb: the keys are not typed on a real X server";
    TempFolders folders;
    ScopedScriptedUi ui;
    GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2023";
    QString names;
    app::SetPeriodNames(names);
    app::TakeAccessKeysAtOnce();
    struct Case {
        const char* button;
        QStringList keys;
        int month, fromYear, toYear;  // month 0: the Year Range dialog
    };
    const Case cases[] = {
        {"&Month && Year...", {"Alt+M", "Alt+R", "Ctrl+A", "2007", "Alt+T", "Ctrl+A", "2007", "Alt+U", "Enter"}, 6, 2007, 2007},
        {"&Year Range...", {"Alt+Y", "Alt+R", "Ctrl+A", "2001", "Alt+T", "Ctrl+A", "2003", "Enter"}, 0, 2001, 2003},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        QWidget owner;
        owner.setWindowTitle(QStringLiteral("Selection"));
        auto* layout = new QHBoxLayout(&owner);
        auto* button = new QPushButton(QString::fromLatin1(c.button), &owner);
        layout->addWidget(button);
        bool confirmed = false, done = false;
        int month = 12, fromYear = 2008, toYear = 2008;
        QObject::connect(button, &QPushButton::clicked, &owner, [&] {
            confirmed = c.month > 0 ? app::ChooseMonthYear(month, fromYear, toYear, names)
                                    : app::ChooseYearRange(fromYear, toYear);
            done = true;
        });
        owner.show();
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
        button->setFocus();
        TypeToWindow(&owner, c.keys);
        // Keys lost leave the dialog open: it is closed after a while so that the test ends and fails.
        QTimer stop;
        stop.setSingleShot(true);
        QObject::connect(&stop, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        stop.start(5000);
        QTRY_VERIFY_WITH_TIMEOUT(done, 20000);
        EXPECT_TRUE(confirmed);
        if (c.month > 0) {
            EXPECT_EQ(month, c.month);
        }
        EXPECT_EQ(fromYear, c.fromYear);
        EXPECT_EQ(toYear, c.toYear);
    }
    EXPECT_TRUE(ui->shown().isEmpty());
}
