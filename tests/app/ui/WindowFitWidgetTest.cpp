// Windows that open whole and in their place: a dialog its code never sized opens centred at its layout's size (not
// with its top-left corner at the screen's centre), a bar of frames wraps onto more rows on a narrow window, a
// label of phrases wraps between them, a box widens to show its title whole, and a menu taller than the screen
// scrolls within it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "app/MainSettingsFile.h"
#include "app/ui/DialogScreenFit.h"
#include "app/ui/FlowLayout.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/PhraseLabel.h"
#include "app/ui/ScreenGeometry.h"
#include "app/ui/WindowCaptions.h"
#include "support/TempFolders.h"

namespace {

// A dialog of some labels and a row of buttons, built as the program's dialogs are: never sized by its code, its size
// left to its layout.
std::unique_ptr<QDialog> LaidOutDialog(QWidget* owner, bool fixedSize) {
    auto dialog = std::make_unique<QDialog>(owner);
    auto* layout = new QVBoxLayout(dialog.get());
    if (fixedSize) layout->setSizeConstraint(QLayout::SetFixedSize);
    for (const char* text : {"Decimal places for Percentages (%):", "Indexes Updated:", "15 Jan 2009"})
        layout->addWidget(new QLabel(QString::fromLatin1(text)));
    auto* buttons = new QHBoxLayout;
    for (const char* text : {"OK", "Cancel", "Help"}) buttons->addWidget(new QPushButton(QString::fromLatin1(text)));
    layout->addLayout(buttons);
    return dialog;
}

}  // namespace

// With no placement stored, a dialog opens centred on the screen at the size it shows at, whether it has an owner (Qt
// starts such a dialog at 100 x 30, the size its placement is worked out for) or not (640 x 480), and whether its
// layout fixes its size or not; with FitDialogToScreen, which the option dialogs call after the placement, or not.
TEST(DialogPlacement, ADialogItsCodeNeverSizedOpensCentredAtItsLayoutsSize) {
    TempFolders folders;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget owner;
    const struct {
        const char* what;
        bool owned, fixed, fitted;
    } cases[] = {{"owned, fixed size", true, true, true},   {"owned, fixed size, placed only", true, true, false},
                 {"owned, sizable", true, false, true},     {"no owner, fixed size", false, true, true},
                 {"no owner, sizable", false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto dialog = LaidOutDialog(c.owned ? &owner : nullptr, c.fixed);
        LoadFormSize(QStringLiteral("Never Stored ") + QLatin1String(c.what), dialog.get(), false, true);
        if (c.fitted) app::FitDialogToScreen(dialog.get(), nullptr);
        dialog->show();
        QApplication::processEvents();
        // A layout of a fixed size gives its size hint; another at least the least size of the controls.
        if (c.fixed) {
            EXPECT_EQ(dialog->size(), dialog->sizeHint());
        } else {
            EXPECT_EQ(dialog->size(), dialog->size().expandedTo(dialog->minimumSizeHint()));
        }
        const QPoint centre = dialog->frameGeometry().center();
        EXPECT_LE(std::abs(centre.x() - screen.center().x()), 8) << centre.x() << "," << centre.y();
        EXPECT_LE(std::abs(centre.y() - screen.center().y()), 16) << centre.x() << "," << centre.y();
        EXPECT_TRUE(screen.contains(dialog->frameGeometry()));
    }
}

// With a placement stored (at another scale, say, where the dialog had another size), a dialog opens with its
// top-left corner where the placement puts it, at the size its layout gives it: not moved by half the difference
// between that size and Qt's starting size, which put it in the screen's corner.
TEST(DialogPlacement, ADialogWithAStoredPlacementOpensAtItsCorner) {
    TempFolders folders;
    QWidget owner;
    const struct {
        const char* what;
        bool owned, fixed, fitted;
        int left, top, width, height;  // pixels
    } cases[] = {{"owned, fixed size, stored smaller", true, true, true, 54, 66, 200, 100},
                 {"owned, fixed size, stored larger", true, true, true, 54, 66, 700, 400},
                 {"owned, fixed size, placed only", true, true, false, 120, 90, 200, 100},
                 {"owned, sizable, stored smaller than its controls", true, false, true, 80, 40, 60, 40},
                 {"no owner, fixed size", false, true, true, 30, 200, 300, 200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString section = QStringLiteral("Stored ") + QLatin1String(c.what);
        for (const auto& [key, pixels] : {std::pair{"Left", c.left}, {"Top", c.top}, {"Width", c.width},
                                          {"Height", c.height}})
            app::settings::WriteSuiteIni(section, QLatin1String(key), QString::number(pixels * kTwipsPerPixel));
        auto dialog = LaidOutDialog(c.owned ? &owner : nullptr, c.fixed);
        LoadFormSize(section, dialog.get(), false, true);
        if (c.fitted) app::FitDialogToScreen(dialog.get(), nullptr);
        dialog->show();
        QApplication::processEvents();
        EXPECT_EQ(dialog->pos(), QPoint(c.left, c.top));
        EXPECT_EQ(dialog->size(), dialog->size().expandedTo(dialog->minimumSizeHint()));
    }
}

// A window left maximised on a smaller screen (1024 x 600 at scale 2: 512 x 300 to the program, the placement in the
// screen's device pixels) comes back maximised on a 1600 x 1000 screen, not as a 1024 x 600 window in its middle.
TEST(WindowPlacement, AWindowMaximisedOnASmallerScreenComesBackMaximised) {
    TempFolders folders;
    struct Layout {
        ~Layout() { ScreenGeometry::SetMonitorLayout({}); }
    } restore;
    ScreenGeometry::SetMonitorLayout({QRect(0, 0, 1600, 1000)});
    for (const auto& [key, pixels] : {std::pair{"Left", 0}, {"Top", 0}, {"Width", 1024}, {"Height", 600},
                                      {"ScreenWidth", 512}, {"ScreenHeight", 300}})
        app::settings::WriteSuiteIni(QStringLiteral("Report"), QLatin1String(key), QString::number(pixels * kTwipsPerPixel));
    QWidget window;
    window.resize(800, 500);
    LoadFormSize(QStringLiteral("Report"), &window, true, true);
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized)) << window.width() << "x" << window.height();
}

// The bar's items, left to right, wrap onto a new row where the next would run past the right edge; the layout is
// never narrower than its widest item and is as high as its rows.
TEST(FlowLayout, ItemsWrapOntoRowsAtTheRightEdge) {
    QWidget bar;
    auto* flow = new app::FlowLayout(&bar, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    QList<QWidget*> items;
    for (const QSize size : {QSize(100, 20), QSize(150, 30), QSize(80, 40)}) {
        auto* item = new QWidget;
        item->setFixedSize(size);
        flow->addWidget(item);
        items << item;
    }
    EXPECT_EQ(flow->minimumSize().width(), 150);
    EXPECT_EQ(flow->sizeHint(), QSize(100 + 6 + 150 + 6 + 80, 40));
    const struct {
        int width, rows, height;
    } cases[] = {{342, 1, 40},          {341, 2, 30 + 6 + 40},  // 100 150 | 80
                 {256, 2, 30 + 6 + 40},  {255, 2, 20 + 6 + 40},  // 100 | 150 80
                 {235, 3, 20 + 6 + 30 + 6 + 40}, {150, 3, 20 + 6 + 30 + 6 + 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(flow->rowCount(c.width), c.rows);
        EXPECT_EQ(flow->heightForWidth(c.width), c.height);
        flow->setGeometry(QRect(0, 0, c.width, c.height));
        for (int i = 0; i < items.size(); ++i) {
            const QRect g = items[i]->geometry();
            EXPECT_EQ(g.size(), items[i]->size());
            EXPECT_LE(g.right(), c.width - 1) << i;
            EXPECT_LE(g.bottom(), c.height - 1) << i;
            for (int j = 0; j < i; ++j) EXPECT_FALSE(g.intersects(items[j]->geometry())) << i << " over " << j;
        }
    }
}

// "       Contents of: Chart of Accounts     For current month: Dec 2008": narrower than the whole, the label wraps
// between the two phrases ("For current month: Dec 2008" whole on the second line), not within one; narrower than a
// phrase, between its words, never within a word; its text stays as it was set.
TEST(PhraseLabel, WrapsBetweenPhrasesAndKeepsEachWhole) {
    const QString text = QStringLiteral("       Contents of: Chart of Accounts     For current month: Dec 2008");
    app::PhraseLabel label;
    label.setText(text);
    const QFontMetrics metrics(label.font());
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    // A phrase's width as the label sets it: its words and the single blanks between them.
    auto phrase = [&](const QStringList& words) {
        int width = -blank;
        for (const QString& word : words) width += blank + metrics.horizontalAdvance(word);
        return width;
    };
    const QStringList firstWords{"Contents", "of:", "Chart", "of", "Accounts"};
    const QStringList secondWords{"For", "current", "month:", "Dec", "2008"};
    const int first = 7 * blank + phrase(firstWords), second = phrase(secondWords);
    const int whole = first + 5 * blank + second;
    auto lineOf = [](const QList<app::PhraseLabel::Placed>& placed, const QString& word) {
        for (const auto& p : placed)
            if (p.word == word) return p.line;
        return -1;
    };
    // All on one line, indented by its leading blanks.
    const auto wide = label.arrange(whole);
    EXPECT_EQ(wide.first().x, 7 * blank);
    EXPECT_EQ(wide.last().line, 0);
    EXPECT_EQ(label.sizeHint().width(), whole);
    // Room for either phrase, not both: the month's phrase whole on the second line.
    for (const int width : {whole - 1, std::max(first, second) + 10}) {
        SCOPED_TRACE(width);
        const auto placed = label.arrange(width);
        for (const QString& word : firstWords) EXPECT_EQ(lineOf(placed, word), 0) << word.toStdString();
        for (const QString& word : secondWords) EXPECT_EQ(lineOf(placed, word), 1) << word.toStdString();
        EXPECT_GT(label.heightForWidth(width), label.heightForWidth(whole));
    }
    // Narrower than a phrase: its words wrap, each whole within the width, the indent given up where it leaves no
    // room for the first word.
    int widest = 0;
    for (const QString& word : firstWords + secondWords) widest = std::max(widest, metrics.horizontalAdvance(word));
    EXPECT_EQ(label.minimumSizeHint().width(), widest);
    for (const auto& p : label.arrange(widest + 2))
        EXPECT_LE(p.x + metrics.horizontalAdvance(p.word), widest + 2) << p.word.toStdString();
    EXPECT_EQ(label.text(), text);
}

// A box as narrow as its prompt widens to show its title whole ("Add New Report" cut to "Add N...Report" by the
// title bar), within the screen; a window of a fixed width keeps it.
TEST(WindowCaptions, ABoxWidensToShowItsTitleWhole) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QString& title : {QStringLiteral("Add New Report"), QString(QStringLiteral("Title ")).repeated(60)}) {
        QInputDialog box;
        box.setWindowTitle(title);
        box.setLabelText(QStringLiteral("Title:"));
        app::KeepCaptionWhole(&box);
        box.show();
        QApplication::processEvents();
        // At most the screen's width less the frame the window manager adds (before the window shows, a guess).
        const int wanted = app::CaptionBarWidth(&box, title);
        EXPECT_GE(box.frameGeometry().width(), std::min(wanted, screen.width() - 40));
        EXPECT_LE(box.frameGeometry().width(), screen.width());
    }
    QDialog fixed;
    fixed.setFixedWidth(120);
    fixed.setWindowTitle(QStringLiteral("A caption wider than one hundred and twenty pixels"));
    app::KeepCaptionWhole(&fixed);
    EXPECT_EQ(fixed.width(), 120);
}

// A menu of more items than the screen holds (the File menu with nine long recent entries at scale 2) opens within
// the screen, one column that scrolls, not columns running past its right edge.
TEST(MenuFit, AMenuTallerThanTheScreenScrollsWithinIt) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QMenu menu;
    app::FitMenuToScreen(&menu);
    const QString entry = QStringLiteral("&%1 Trans by Account: Transactions by Account (Tarrow Family)\tCtrl+%1");
    const int items = 120;  // more than twice the rows the screen holds
    for (int i = 1; i <= items; ++i) menu.addAction(entry.arg(i));
    menu.popup(screen.topLeft());
    QApplication::processEvents();
    // Columns would ask for several times the screen's width, of which the screen shows the first.
    EXPECT_LE(menu.sizeHint().width(), screen.width());
    EXPECT_LE(menu.width(), screen.width());
    EXPECT_LE(menu.height(), screen.height());
    menu.close();
}
