// Help, printing and the pop-ups of the small dialogs, the gauge, monitors and the progress window's Cancel,
// each driven through the widgets with keys and clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMainWindow>
#include <QMessageBox>
#include <QToolBar>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QGuiApplication>
#include <cmath>
#include <QRadioButton>
#include <functional>
#include <memory>

#include "app/CommonArea.h"
#include "app/FiscalCalendar.h"
#include "app/MainSettingsFile.h"
#include "app/Progress.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/CustomizeToolbarDialog.h"
#include "app/ui/Gauge.h"
#include "app/ui/CalendarDialog.h"
#include "app/ui/ScreenGeometry.h"
#include "app/ui/ToolbarButtons.h"
#include "app/ui/ToolbarOwner.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/EditBoxDialog.h"
#include "app/ui/ListBoxDialog.h"
#include "app/ui/OptionBoxDialog.h"
#include "app/ui/PeriodRangeDialog.h"
#include "app/ui/ProgressDialog.h"
#include "app/ui/SelectionListsDialog.h"
#include "app/ui/SelectTypeDialog.h"
#include "families/ui/AddFamilyDialog.h"
#include "platform/DesktopShell.h"
#include "platform/ErrorBox.h"
#include "platform/ui/QtUiService.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "DialogTestHelpers.h"

namespace {

// The ampersands give each option its letter. The caption returns in the help page name and in the
// text of a failed print.
platform::OptionBoxRequest MonthRequest() {
    platform::OptionBoxRequest r;
    r.caption = "Select Month";
    r.options = QStringList{"&January", "&February", "&March"};
    return r;
}

// The caption carries a name after the dash that the help page name, selectpayee.htm, leaves out.
// With 0 items the list is empty while the preselected item is still 1, which the dialog has to
// bear.
platform::ListBoxRequest PayeeRequest(int items) {
    platform::ListBoxRequest r;
    r.caption = "Select Payee - Smith";
    r.section = "Select Payee/Payor";
    // Numbers are padded to three digits, as in Payee 007.
    for (int i = 1; i <= items; ++i) r.items << QStringLiteral("Payee %1").arg(i, 3, 10, QLatin1Char('0'));
    r.preselect = 1;
    return r;
}

// One dialog of the table: how to make it and the widget a key goes to.
struct DialogCase {
    // Goes into the failure messages, to tell which row of the table failed.
    const char* name;
    std::function<QWidget*()> make;  // shown, owned by the caller
    // Casts to the class that the same row's make creates, without a check, so it may be given
    // only a widget from that row.
    std::function<QWidget*(QWidget*)> keyTarget;
    // The file name expected in the help record; it follows from the caption, lower case and
    // without spaces or the part after the dash.
    QString helpPage;
    bool prints = true;  // Ctrl+Alt+P prints it
};

// Nothing is built until a row's make is called, so each test gets new dialogs and can destroy
// them one by one. Making the period range dialog changes the calendar in the common area, so
// tests that walk through the table reset that area at the end.
std::vector<DialogCase> SmallDialogs() {
    return {
        {"option box", [] { return new OptionBoxDialog(MonthRequest()); },
         [](QWidget* w) { return static_cast<QWidget*>(static_cast<OptionBoxDialog*>(w)->optButton[0]); },
         "selectmonth.htm"},
        {"list window", [] { return new ListBoxDialog(PayeeRequest(3)); },
         [](QWidget* w) { return static_cast<QWidget*>(static_cast<ListBoxDialog*>(w)->cmdListBox[2]); },
         "selectpayee.htm"},
        {"select type", [] { return new SelectTypeDialog("AC"); },
         [](QWidget* w) { return static_cast<QWidget*>(static_cast<SelectTypeDialog*>(w)->opt1[2]); }, "selecttype.htm"},
        {"edit box",
         [] {
             auto* box = new EditBoxDialog;
             // The constructor takes no caption, so it is set here; the expected help page depends
             // on it.
             box->setWindowTitle("Payee Set Range - Smith");
             box->addPair("&From Set#:", "Number", "1", 4);
             return static_cast<QWidget*>(box);
         },
         [](QWidget* w) { return static_cast<QWidget*>(static_cast<EditBoxDialog*>(w)->cmdEditBox[2]); },
         "payeesetrange.htm"},
        {"period range",
         [] {
             // Twelve names of three letters followed by the year. It is set before the period
             // names are made, and the dialog needs those in its constructor.
             GLOBAL.sCalendar = "JanFebMarAprMayJunJulAugSepOctNovDec2023";
             QString names;
             app::SetPeriodNames(names);
             auto* d = new PeriodRangeDialog(names);
             // The whole year, period 1 to 12; the option buttons are numbered like the periods,
             // so the key goes to number 12.
             d->SetRange(1, 2023, 12, 2023);
             return static_cast<QWidget*>(d);
         },
         [](QWidget* w) { return static_cast<QWidget*>(static_cast<PeriodRangeDialog*>(w)->optMthTo[12]); },
         "periodrange.htm"},
        {"selector",
         [] {
             platform::SelectionListsRequest r;
             r.caption = "Change Indexes - Smith";
             // The codes run parallel to the available entries: B belongs to Bonds, S to Stocks.
             // Both lists must keep the same order and length.
             r.available = QStringList{"Bonds", "Stocks"};
             r.codes = QStringList{"B", "S"};
             return static_cast<QWidget*>(new SelectionListsDialog(r));
         },
         [](QWidget* w) { return static_cast<QWidget*>(static_cast<SelectionListsDialog*>(w)->cmdSelList[5]); },
         "changeindexes.htm"},
        {"calendar", [] { return static_cast<QWidget*>(new CalendarDialog); },
         [](QWidget* w) { return static_cast<CalendarDialog*>(w)->Picture2; }, "calendar.htm", false},
        {"about box", [] { return static_cast<QWidget*>(new AboutDialog("About Orbisk", "Orbisk")); },
         [](QWidget* w) { return static_cast<QWidget*>(static_cast<AboutDialog*>(w)->cmdAbout[1]); },
         "aboutorbisk.htm"},
    };
}

}  // namespace

// The key goes to a control inside each dialog, not to the window, so the test also covers the way
// from a focused child to the dialog's help.
TEST(DialogHelp, F1OpensTheHelpPageOfEachDialog) {
    TempFolders folders;
    ScopedScriptedUi ui;
    QStringList pages;
    // All page names are gathered first because the help recorder is given its pages when it is
    // constructed.
    for (const DialogCase& c : SmallDialogs()) pages << c.helpPage;
    RecordedHelp help(folders, pages);
    for (const DialogCase& c : SmallDialogs()) {
        std::unique_ptr<QWidget> dialog(c.make());
        dialog->show();
        const qsizetype before = help.opened().size();
        PressKey(c.keyTarget(dialog.get()), Qt::Key_F1);
        // Exactly one page more must have been opened. This has to be an ASSERT: last() on an
        // empty list is not allowed.
        ASSERT_EQ(help.opened().size(), before + 1) << c.name;
        EXPECT_EQ(help.opened().last(), c.helpPage) << c.name;
        dialog->close();
    }
    EXPECT_TRUE(ui->shown().isEmpty());
    ResetCommonArea();
}

TEST(DialogPrinting, CtrlAltPPrintsEachDialogIntoThePrintFile) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString pdf = folders.inHome("printed.pdf");
    ui->setPrintFile(pdf);
    for (const DialogCase& c : SmallDialogs()) {
        if (!c.prints) continue;
        // Without this the file of the previous dialog would still be there and a dialog that
        // prints nothing would pass.
        QFile::remove(pdf);
        std::unique_ptr<QWidget> dialog(c.make());
        dialog->show();
        // The print file is read right after the key, so printing has to be finished by the time
        // the key has been handled.
        PressKey(c.keyTarget(dialog.get()), Qt::Key_P, QString(), Qt::ControlModifier | Qt::AltModifier);
        const QByteArray bytes = TempFolders::read(pdf);
        EXPECT_TRUE(bytes.startsWith("%PDF")) << c.name;
        // One page each: the dialog is printed as a form, not as a listing.
        EXPECT_EQ(PdfPageCount(bytes), 1) << c.name;
        dialog->close();
    }
    // Ctrl+P alone prints nothing.
    QFile::remove(pdf);
    OptionBoxDialog box(MonthRequest());
    box.show();
    PressKey(box.optButton[0], Qt::Key_P, QString(), Qt::ControlModifier);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(ui->shown().isEmpty());
    // Puts back the common area that the period range dialog's row changed.
    ResetCommonArea();
}

// The family dialog prints itself on Ctrl+Alt+P from its boxes and from its buttons.
TEST(DialogPrinting, CtrlAltPPrintsTheAddFamilyDialog) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString pdf = folders.inHome("printed.pdf");
    ui->setPrintFile(pdf);
    AddFamilyDialog dialog({"Alpha", "Beta"}, false);
    dialog.show();
    // These are object names, found through findChild, so renaming a control in the dialog breaks
    // the test at the ASSERT. They stand for a text box, an option button and a command button.
    for (const char* name : {"txtFamilyName", "optAdd1", "cmdAdd3"}) {
        QFile::remove(pdf);
        auto* target = dialog.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(target, nullptr) << name;
        PressKey(target, Qt::Key_P, QString(), Qt::ControlModifier | Qt::AltModifier);
        EXPECT_TRUE(TempFolders::read(pdf).startsWith("%PDF")) << name;
    }
    // Printing three times must not have closed the dialog.
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(ui->shown().isEmpty());
    ResetCommonArea();
}

TEST(DialogPrinting, AFailingPrinterAsksAbortRetryIgnoreWithTheCaption) {
    TempFolders folders;
    // The answers are used up in order: Retry for the first box, Ignore for the second.
    ScopedScriptedUi ui({"Retry", "Ignore"});
    // The folder does not exist, so the file cannot be created and every attempt fails alike.
    ui->setPrintFile(folders.inHome("no such folder/printed.pdf"));
    OptionBoxDialog box(MonthRequest());
    box.show();
    PressKey(box.optButton[0], Qt::Key_P, QString(), Qt::ControlModifier | Qt::AltModifier);
    // Ignore ends the attempts, so there is no third box.
    ASSERT_EQ(ui->shown().size(), 2);  // Retry printed again and failed again
    EXPECT_TRUE(ui->shown().at(0).text.startsWith("Error: 482 ")) << ui->shown().at(0).text.toStdString();
    EXPECT_TRUE(ui->shown().at(0).text.endsWith("\r\nPrinting form: Select Month"));
    EXPECT_EQ(ui->shown().at(1).buttons, QStringList({"Abort", "Retry", "Ignore"}));
}

TEST(ListWindowPrint, PrintButtonAndItsLetterPrintEveryItemOnNumberedPages) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString pdf = folders.inHome("list.pdf");
    ui->setPrintFile(pdf);
    // Enough items to need more than one page; the exact number of pages depends on the fonts, so
    // the test takes it from the first print and compares the later ones with it.
    ListBoxDialog list(PayeeRequest(400));
    list.show();
    list.cmdListBox[4]->click();
    const QByteArray first = TempFolders::read(pdf);
    const int pages = PdfPageCount(first);
    EXPECT_GE(pages, 2);  // 400 lines do not fit one page
    // A direct call prints the list again and returns its number of pages, which must agree with
    // what the button wrote.
    EXPECT_EQ(list.PrintListItems(), pages);
    EXPECT_EQ(list.focusWidget(), list.cmdListBox[1]);  // OK takes the focus back
    // The file goes away first so that the page count below can only come from the letter key.
    QFile::remove(pdf);
    PressKey(list.cmdListBox[2], Qt::Key_P, "p");  // the letter of "&Print" on a button
    EXPECT_EQ(PdfPageCount(TempFolders::read(pdf)), pages);
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(ui->shown().isEmpty());

    // An empty list prints nothing; a printer that cannot print shows the run-time error text.
    QFile::remove(pdf);
    ListBoxDialog empty(PayeeRequest(0));
    // The return value is the number of pages, so 0 means nothing was printed. Here it comes
    // without a message; for the failing printer below it comes with one.
    EXPECT_EQ(empty.PrintListItems(), 0);
    EXPECT_FALSE(QFile::exists(pdf));
    ui->setPrintFile(folders.inHome("missing/list.pdf"));
    EXPECT_EQ(list.PrintListItems(), 0);
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown().first().text.contains("(Error # 482)")) << ui->shown().first().text.toStdString();
    // A failed listing offers only OK, unlike a failed form, which asks Abort, Retry or Ignore.
    EXPECT_EQ(ui->shown().first().buttons, QStringList({"OK"}));
}

TEST(EditBoxKeys, MarksLettersHomeEndAndThePopUps) {
    TempFolders folders;
    ScopedScriptedUi ui;
    RecordedHelp help(folders, {"payeesetrange.htm"});
    // Names the program that the calculator key starts. This one ends at once and opens no window,
    // so the test leaves nothing running.
    app::settings::WriteSuiteIni("Quexal", "Calc.Exe", "/bin/true");
    EditBoxDialog box;
    box.setWindowTitle("Payee Set Range - Smith");
    // Prompt, kind, starting text and a size. The kind decides what Alt+L and Alt+Down do in the
    // field; the ampersand in the prompt gives its letter.
    box.addPair("&From Set#:", "Number", "1", 4);
    box.addPair("  &To Set#:", "Number", "20", 4);
    box.addPair("&Date:", "Date", "Jan  5 99", 9);
    box.show();

    // A letter on a button focuses the field whose prompt has it; H is help.
    PressKey(box.cmdEditBox[2], Qt::Key_T, "t");
    EXPECT_EQ(box.focusWidget(), box.txtEditField[1]);
    PressKey(box.cmdEditBox[2], Qt::Key_H, "h");
    EXPECT_EQ(help.opened(), QStringList({"payeesetrange.htm"}));
    // Home and End move between the first and last field with Alt; plain Home stays an editing key.
    PressKey(box.txtEditField[1], Qt::Key_End, QString(), Qt::AltModifier);
    EXPECT_EQ(box.focusWidget(), box.txtEditField[2]);
    PressKey(box.txtEditField[2], Qt::Key_Home, QString(), Qt::AltModifier);
    EXPECT_EQ(box.focusWidget(), box.txtEditField[0]);

    // Alt+L in a field that is not a date starts the calculator.
    PressKey(box.txtEditField[0], Qt::Key_L, "l", Qt::AltModifier);
    // Id 0 means that no program was started, and the command line could not be looked up then.
    ASSERT_NE(GLOBAL.ToolProcessId[0], 0);
    EXPECT_EQ(platform::StartedCommandLine(GLOBAL.ToolProcessId[0]), QStringList({"/bin/true"}));
    // The letter must start the calculator without also being typed into the field.
    EXPECT_EQ(box.txtEditField[0]->text(), "1");

    // Alt+Down in the date field opens the calendar on its date; the chosen day is written back.
    QString calendarCaption;
    // Set before the key is sent, because the key press itself runs the calendar and comes back
    // only when it has closed.
    WhenModal([&](QWidget* modal) {
        auto* calendar = qobject_cast<CalendarDialog*>(modal);
        ASSERT_NE(calendar, nullptr);
        calendarCaption = calendar->windowTitle();
        PressKey(calendar->Picture2, Qt::Key_Right);
        PressKey(calendar->Picture2, Qt::Key_K, "k");
    });
    PressKey(box.txtEditField[2], Qt::Key_Down, QString(), Qt::AltModifier);
    EXPECT_EQ(calendarCaption, "January, 1999");
    // One step right from January 5, accepted with K and written in the field's own form, with the
    // padded day.
    EXPECT_EQ(box.txtEditField[2]->text(), "Jan  6 99");

    // F3 acts on its release: OK.
    PressKey(box.cmdEditBox[2], Qt::Key_F3);
    EXPECT_EQ(box.answerTag(), "OK");
    EXPECT_FALSE(box.isVisible());
    // The section is the caption without the part after the dash, so the window keeps one
    // placement whatever name follows.
    EXPECT_FALSE(app::settings::ReadSuiteIni("Payee Set Range", "Width").isEmpty());  // placement saved
    EXPECT_TRUE(ui->shown().isEmpty());
    // The started program's id is kept in the common area and must not reach the next test.
    ResetCommonArea();
}

TEST(PaintGauge, FilledPartIsBlueAndTheRestWhite) {
    QLabel gauge, twin;
    gauge.resize(200, 24);
    twin.resize(200, 24);
    struct Case {
        float fraction;
        // For 0.42 this is 0.42 x 200 = 84.
        int blueUpTo;  // columns 0..blueUpTo-1 of the top row are blue
    };
    for (const Case& c : {Case{0.0f, 0}, Case{0.42f, 84}, Case{1.0f, 200}}) {
        app::PaintGauge(c.fraction, &gauge, &twin);
        const QImage image = gauge.pixmap().toImage();
        ASSERT_EQ(image.width(), 200);
        // 83 and 84 lie on both sides of the edge for 0.42. Row 0 is above the percent text, so
        // only the background is sampled there.
        for (int x : {0, 41, 83, 84, 120, 199}) {
            const QColor expected = x < c.blueUpTo ? QColor(Qt::blue) : QColor(Qt::white);
            EXPECT_EQ(image.pixelColor(x, 0), expected) << c.fraction << " at " << x;
        }
        // The percent text shows in the middle: some pixels there are neither background colour.
        bool text = false;
        // The search keeps to the middle, columns 80 to 119 and rows 4 to 19, and stops at the
        // first pixel of another colour. Smoothed edges of the digits count as well.
        for (int x = 80; x < 120 && !text; ++x)
            for (int y = 4; y < 20 && !text; ++y) {
                const QColor px = image.pixelColor(x, y);
                text = px != QColor(Qt::blue) && px != QColor(Qt::white);
            }
        EXPECT_TRUE(text) << c.fraction;
    }
    // The second label gets the same picture; after the last case, a full gauge, its first pixel
    // is blue.
    EXPECT_EQ(twin.pixmap().toImage().pixelColor(0, 0), QColor(Qt::blue));
}

// A stored position is used as it is while a monitor shows it. Otherwise only the coordinate that
// lies outside goes to 0: (2000, 100) becomes (0, 100) without the right monitor, and (100, 1500)
// becomes (100, 0) without the lower one.
TEST(MonitorPlacement, AWindowOnASecondMonitorReopensThereOrOnAVisibleOne) {
    TempFolders folders;
    struct Case {
        const char* layout;
        QList<QRect> monitors;
        QPoint stored;     // pixels
        QPoint expected;
    };
    const QRect primary(0, 0, 1920, 1080);
    const Case cases[] = {
        {"right monitor present", {primary, QRect(1920, 0, 1920, 1080)}, QPoint(2000, 100), QPoint(2000, 100)},
        {"right monitor gone", {primary}, QPoint(2000, 100), QPoint(0, 100)},
        {"left monitor present", {primary, QRect(-1920, 0, 1920, 1080)}, QPoint(-1500, 100), QPoint(-1500, 100)},
        {"left monitor gone", {primary}, QPoint(-1500, 100), QPoint(0, 100)},
        {"lower monitor present", {primary, QRect(0, 1080, 1920, 1080)}, QPoint(100, 1500), QPoint(100, 1500)},
        {"lower monitor gone", {primary}, QPoint(100, 1500), QPoint(100, 0)},
    };
    for (const Case& c : cases) {
        // Replaces the real screens for everything that asks for them, until the next call. It
        // must come before saving and loading so that both see the layout of the case.
        ScreenGeometry::SetMonitorLayout(c.monitors);
        QWidget closed;
        closed.setGeometry(QRect(c.stored, QSize(800, 600)));
        SaveFormPlacement("Families", &closed);
        // A second window stands for the reopened one; the two share only the section name and
        // what was stored under it.
        QWidget again;
        LoadFormSize("Families", &again, false, true);
        EXPECT_EQ(again.pos(), c.expected) << c.layout;
        EXPECT_EQ(again.size(), QSize(800, 600)) << c.layout;
        bool visible = false;
        // Touching one monitor is enough; the window need not lie wholly inside it.
        for (const QRect& m : c.monitors) visible = visible || m.intersects(again.geometry());
        EXPECT_TRUE(visible) << c.layout;
    }
    const ScreenGeometry screens;
    // Relies on the last case of the table having left a single monitor in force.
    EXPECT_EQ(screens.count(false), 2);  // one monitor and the one without size
    EXPECT_EQ(screens.PrimaryMon(), 1);
    // An empty list brings the real screens back, for this test and for later ones. The same
    // object then counts the new layout, so it does not keep the old one.
    ScreenGeometry::SetMonitorLayout({});
    EXPECT_EQ(screens.count(false), int(QGuiApplication::screens().size()) + 1);
}

TEST(ProgressWindowOnScreen, CancelClickedDuringALongLoopEndsItCleanly) {
    TempFolders folders;
    ScopedUi ui(std::make_unique<platform::QtUiService>());
    // The progress state belongs to the program, not to this test, so it is reset here and again
    // at the end.
    app::ResetProgressForTests();
    app::ShowReportProgress("Smith Family", "Balance Sheet");
    auto* window = dynamic_cast<ProgressDialog*>(app::CurrentProgressWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Becomes null when the dialog is deleted, which the plain pointer cannot tell; that pointer
    // must not be used after the loop.
    QPointer<ProgressDialog> alive(window);
    const int total = 2000;
    int done = 0;
    bool abort = false;
    for (int i = 1; i <= total; ++i) {
        if (i == 500) {
            // The user clicks Cancel: the click waits in the event queue like real input.
            const QPointF centre = QRectF(window->cmdCancel->rect()).center();
            // A posted event belongs to the queue, which deletes it, so it has to be made with
            // new. Sending it directly would cancel at once and skip the path through the event
            // queue that is tested here.
            QCoreApplication::postEvent(window->cmdCancel,
                                        new QMouseEvent(QEvent::MouseButtonPress, centre, window->cmdCancel->mapToGlobal(centre),
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
            // The left button is the one that changed, but none is held any more, hence NoButton
            // for the state.
            QCoreApplication::postEvent(window->cmdCancel,
                                        new QMouseEvent(QEvent::MouseButtonRelease, centre, window->cmdCancel->mapToGlobal(centre),
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
        }
        int16_t percent = int16_t(std::lround(i * 100.0 / total));
        app::UpdateProgress(QStringLiteral("%1 of %2 Accounts").arg(i).arg(total), percent, abort);
        // Leaves before the count, so the item at which the cancel is noticed is not counted.
        if (abort) break;
        ++done;
    }
    EXPECT_TRUE(abort);
    // One percent is 20 items. At 500 the percent is 25 and did not change; it becomes 26 at 510,
    // where 25.5 is rounded up, so about 509 items are done. Noticing the click already at 500
    // would give 499.
    EXPECT_GE(done, 500);
    EXPECT_LT(done, 560);  // noticed at the next changed percent
    EXPECT_EQ(app::CurrentProgressWindow(), nullptr);
    EXPECT_TRUE(alive.isNull());  // the window is gone
    app::ResetProgressForTests();
}

TEST(ToolbarPersistence, DisplayAndIconChoicesAreStoredInTheOwnersSectionAndComeBack) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<platform::QtUiService>());
    // Each definition is a key, a question mark and a description, ended by a colon; the default
    // list holds keys only, ended the same way. The ampersand is part of the key.
    const QString definitions = "&New?Create New Report:&Print?Print Report:Help?Help:";
    const QString defaults = "&New:&Print:";
    {
        QMainWindow window;
        ToolbarOwner owner(&window, "Edit Families", definitions, defaults);
        // With an empty settings file this gives the starting state, texts on and large icons; the
        // dialog then changes both.
        owner.Load();
        EXPECT_TRUE(owner.showText());
        EXPECT_FALSE(owner.smallIcons());
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<CustomizeToolbarDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The entry is found by its exact text, leading space included.
            dialog->cboDisplay->setCurrentIndex(dialog->cboDisplay->findText(" Icons"));  // without text
            PressKey(dialog->ListView2, Qt::Key_I, "i");  // the focus to "Small &Icons"
            PressKey(dialog->chkSize, Qt::Key_Space, " ");
            dialog->cmdTb[0]->click();  // Close
        });
        // Returns when the dialog has closed, and the choices are in the settings file from then
        // on.
        owner.Customize();
    }
    EXPECT_EQ(app::settings::ReadSuiteIni("Edit Families", "TBPreference"), "&New:&Print:");
    EXPECT_EQ(app::settings::ReadSuiteIni("Edit Families", "ToolBarText"), "0");
    EXPECT_EQ(app::settings::ReadSuiteIni("Edit Families", "ToolBarIcons"), "1");
    QMainWindow restarted;
    // A new window and owner act as the restarted program; they can know the choices only from the
    // settings file.
    ToolbarOwner owner(&restarted, "Edit Families", definitions, defaults);
    owner.Load();
    EXPECT_FALSE(owner.showText());
    EXPECT_TRUE(owner.smallIcons());
    EXPECT_EQ(app::TBKeys(owner.toolbar()), QStringList({"&New", "&Print"}));
    EXPECT_EQ(owner.toolbar()->toolButtonStyle(), Qt::ToolButtonIconOnly);
}

// The stored button list decides what the flags mean: without a list (none, or one the user emptied) the default
// buttons show with large icons and texts whatever the flags say; with a list a missing flag is off.
TEST(ToolbarPersistence, TheStoredListDecidesAndAMissingFlagIsOff) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<platform::QtUiService>());
    const QString definitions = "&New?Create New Report:&Print?Print Report:Help?Help:";
    const char* const section = "Edit Families";
    // Each row gives the four stored values and then the keys and states expected after loading.
    const struct {
        const char *list, *shown, *text, *icons;  // nullptr: the key is not in the file
        QStringList keys;
        bool wantShown, wantText, wantSmall;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {"&New", "&Print"}, true, true, false},  // a first start
        {"", "0", "0", "1", {"&New", "&Print"}, true, true, false},               // an emptied list: the defaults
        {"Help:", nullptr, nullptr, nullptr, {"Help"}, false, false, false},      // flags missing: off
        {"Help:", "1", nullptr, "1", {"Help"}, true, false, true},
        {"Help:&New:", "1", "1", "0", {"Help", "&New"}, true, true, false},
    };
    for (const auto& c : cases) {
        // All four keys are written for every row, so nothing stays from the row before. A null
        // string stands for a missing key, while an empty list stays an empty string; the two must
        // not be merged.
        for (const auto& [key, value] : {std::pair{"TBPreference", c.list}, std::pair{"ToolBar", c.shown},
                                         std::pair{"ToolBarText", c.text}, std::pair{"ToolBarIcons", c.icons}})
            app::settings::WriteSuiteIni(section, key, value ? QString::fromLatin1(value) : QString());
        QMainWindow window;
        ToolbarOwner owner(&window, section, definitions, "&New:&Print:");
        owner.Load();
        SCOPED_TRACE(c.list ? c.list : "(none)");
        EXPECT_EQ(app::TBKeys(owner.toolbar()), c.keys);
        EXPECT_EQ(owner.shown(), c.wantShown);
        // The window is never shown, so isVisible would be false in every row; isHidden tells
        // whether the toolbar itself was switched off.
        EXPECT_EQ(owner.toolbar()->isHidden(), !c.wantShown);
        EXPECT_EQ(owner.showText(), c.wantText);
        EXPECT_EQ(owner.smallIcons(), c.wantSmall);
    }
}

// Reset gives back the default buttons with their texts; the icon size and the visibility stay the user's.
TEST(ToolbarPersistence, ResetKeepsTheIconSizeAndTheVisibility) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<platform::QtUiService>());
    // All four settings differ from the defaults, so each one shows whether Reset changed or kept
    // it.
    app::settings::WriteSuiteIni("Edit Families", "TBPreference", "Help:");
    app::settings::WriteSuiteIni("Edit Families", "ToolBar", "0");
    app::settings::WriteSuiteIni("Edit Families", "ToolBarText", "0");
    app::settings::WriteSuiteIni("Edit Families", "ToolBarIcons", "1");
    QMainWindow window;
    ToolbarOwner owner(&window, "Edit Families", "&New?Create New Report:&Print?Print Report:Help?Help:",
                       "&New:&Print:");
    owner.Load();
    owner.Reset();
    EXPECT_EQ(app::TBKeys(owner.toolbar()), QStringList({"&New", "&Print"}));
    EXPECT_TRUE(owner.showText());
    EXPECT_EQ(owner.toolbar()->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_TRUE(owner.smallIcons());
    EXPECT_EQ(owner.toolbar()->iconSize().width(), 16);
    // Reset must not bring a toolbar back that the user has hidden.
    EXPECT_FALSE(owner.shown());
    EXPECT_EQ(app::settings::ReadSuiteIni("Edit Families", "ToolBarIcons"), "1");
    // The default list is already stored when Reset returns, without the customize dialog.
    EXPECT_EQ(app::settings::ReadSuiteIni("Edit Families", "TBPreference"), "&New:&Print:");
}

// A stored list naming a key the window no longer has ("Gone"): that key is passed over with one notice naming it,
// the rest of the list loads in its order, and the customize dialog shows the list as loaded.
TEST(ToolbarPersistence, AnUnknownKeyIsPassedOverWithOneNoticeAndTheRestLoads) {
    TempFolders folders;
    ScopedUi qt(std::make_unique<platform::QtUiService>());
    // The unknown key stands in the list twice, but the notice must come once and name it once.
    app::settings::WriteSuiteIni("Edit Families", "TBPreference", "Help:Gone:&New:Gone:");
    app::settings::WriteSuiteIni("Edit Families", "ToolBar", "1");
    QMainWindow window;
    ToolbarOwner owner(&window, "Edit Families", "&New?Create New Report:&Print?Print Report:Help?Help:",
                       "&New:&Print:");
    QStringList notices;
    // Must be set before Load, since the notice box is opened inside it and waits to be closed.
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        notices << box->text();
        box->accept();
    });
    owner.Load();
    EXPECT_EQ(notices, QStringList({"The stored toolbar names a button this window does not have: Gone. The other "
                                    "buttons are shown."}));
    EXPECT_EQ(app::TBKeys(owner.toolbar()), QStringList({"Help", "&New"}));
    QStringList listed;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<CustomizeToolbarDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        for (int r = 0; r < dialog->ListView2->count(); ++r) listed << dialog->ListView2->item(r)->text();
        dialog->cmdTb[0]->click();  // Close
    });
    owner.Customize();
    // The dialog lists the buttons without the ampersand, while the toolbar keeps the key with it.
    EXPECT_EQ(listed, QStringList({"Help", "New"}));
    EXPECT_EQ(app::TBKeys(owner.toolbar()), QStringList({"Help", "&New"}));
    // Closing the dialog stores the list as loaded, so the unknown key is gone and the next start
    // gives no notice.
    EXPECT_EQ(app::settings::ReadSuiteIni("Edit Families", "TBPreference"), "Help:&New:");
}

TEST(CalendarWindow, ClosingFromTheTitleBarCancelsEvenAfterAnEarlierOk) {
    TempFolders folders;
    ScopedScriptedUi ui;
    // The first run ends with OK, so that any outcome kept from it would show in the second run.
    WhenModal([](QWidget* modal) { PressKey(static_cast<CalendarDialog*>(modal)->Picture2, Qt::Key_K, "k"); });
    int16_t month = 3, day = 31, year = 2024;
    EXPECT_TRUE(app::calendar_dialog::PickDateFromCalendar(month, day, year));
    WhenModal([](QWidget* modal) {
        auto* calendar = static_cast<CalendarDialog*>(modal);
        PressKey(calendar->Picture2, Qt::Key_N, "n");  // April: the 30th
        calendar->close();                              // the title bar's close button
    });
    // The second run must report a cancel and leave the date alone, although the window had moved
    // to April.
    EXPECT_FALSE(app::calendar_dialog::PickDateFromCalendar(month, day, year));
    EXPECT_EQ(month, 3);
    EXPECT_EQ(day, 31);
    EXPECT_EQ(year, 2024);
}

TEST(AboutBox, PrintButtonAndItsLetterPrintTheBox) {
    TempFolders folders;
    ScopedScriptedUi ui;
    const QString pdf = folders.inHome("about.pdf");
    ui->setPrintFile(pdf);
    AboutDialog box("About Orbisk", "Orbisk");
    box.show();
    // Index 3 prints; the letter further down is sent to another button, index 2, to show that it
    // works from there too.
    box.cmdAbout[3]->click();
    EXPECT_EQ(PdfPageCount(TempFolders::read(pdf)), 1);
    EXPECT_EQ(box.focusWidget(), box.cmdAbout[1]);  // the focus returns to O&K
    QFile::remove(pdf);
    PressKey(box.cmdAbout[2], Qt::Key_P, "p");
    EXPECT_EQ(PdfPageCount(TempFolders::read(pdf)), 1);
    EXPECT_TRUE(ui->shown().isEmpty());
}

// The first number is the row, 240 twips high, and the second the column, 120 twips wide: row 2
// and column 10 give x = 1200 / 15 = 80 and y = 480 / 15 = 32.
TEST(EditBoxKeys, LocatedTextStandsOnTheCharacterGrid) {
    EditBoxDialog box;
    box.EditBoxLocate(2, 10);
    QLabel* first = box.PrintText("Enter the set range:");
    QLabel* second = box.PrintText("(up to 9999)");
    EXPECT_EQ(first->pos(), QPoint(10 * 120 / 15, 2 * 240 / 15));
    EXPECT_EQ(first->text(), "Enter the set range:");
    // The next text keeps the column and starts directly below the first, by that label's real
    // height and not by a grid row.
    EXPECT_EQ(second->pos(), QPoint(80, 32 + first->height()));
}
