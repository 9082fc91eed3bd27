// The Edit Securities window offscreen on real reference files: opening needs both files, cells typed into the grid
// are written at once (duplicates refused in any case, text kept as typed), the import reports in the status bar,
// the column order survives a reopening, and look-ups carry the symbol percent-encoded.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/MainSettingsFile.h"
#include "app/ui/CalendarDialog.h"
#include "pickers/SymbolList.h"
#include "platform/DateValues.h"

#include "securities/ReferenceFixture.h"
#include "output/OutputTools.h"
#include "output/ui/FindDialog.h"
#include "securities/ui/EditSecuritiesWindow.h"
#include "support/HelpKeys.h"
#include "support/ScriptedUi.h"
#include "users/UserProfiles.h"

using namespace securities;
using fixture::ReferenceFolder;
using fixture::Scalar;

namespace {

void Type(EditSecuritiesWindow& w, int row, int key, const QString& text) {
    w.grid()->item(row, EditSecuritiesWindow::ColumnOfKey(key))->setText(text);
    QApplication::processEvents();
}

class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
    Q_INVOKABLE void open(const QUrl& url) { urls << url; }
};

// A window with the rows AAA, ABB and BCC typed in.
void TypeThreeRows(EditSecuritiesWindow& w) {
    for (const char* symbol : {"AAA", "ABB", "BCC"}) {
        w.AddUserSecRow();
        Type(w, w.grid()->rowCount() - 1, kKeySymbol, QString::fromLatin1(symbol));
    }
}

}  // namespace

TEST(EditSecuritiesWindow, OpensOnlyWithBothFiles) {
    TempFolders folders;
    ReloadReferenceLists();
    ScopedScriptedUi ui;
    fixture::WriteUser(folders.inHome(QStringLiteral("user_securities.mdb")));
    EditSecuritiesWindow::ShowEditSecurities();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Securities Reference data base:\r\n") +
                                       folders.inHome(QStringLiteral("master_securities.mdb")) +
                                       QStringLiteral("\r\ndoes not exist.\r\n\r\n"));
    ReloadReferenceLists();
}

// Securities that cannot be read leave the window closed after the read's box, rather than showing none.
TEST(EditSecuritiesWindow, AFailedReadOpensNoWindow) {
    ReferenceFolder f;
    fixture::RunSql(f.user(), {QStringLiteral("DROP TABLE Securities")});
    ScopedScriptedUi ui;
    ui->addAnswers({QStringLiteral("Ignore")});
    // Were the window opened, this closes it again so that the test fails rather than waits.
    QTimer::singleShot(0, [] {
        if (QWidget* w = QApplication::activeModalWidget()) w->close();
    });
    EditSecuritiesWindow::ShowEditSecurities();
    QCoreApplication::processEvents();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_TRUE(ui->shown()[0].text.startsWith(QStringLiteral("SQL User Security Range Exist Error")))
        << ui->shown()[0].text.toStdString();
}

TEST(EditSecuritiesWindow, TypedSymbolsAreAddedOnceAndKeptAsTyped) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    EditSecuritiesWindow w;
    w.LoadUserSecuritiesGrid();
    w.show();
    w.AddUserSecRow();
    Type(w, 0, kKeySymbol, QStringLiteral("IBM"));
    EXPECT_EQ(w.grid()->item(0, 0)->text(), QStringLiteral("1"));
    w.AddUserSecRow();
    Type(w, 1, kKeySymbol, QStringLiteral("ibm"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Duplicate symbol\r\nibm\r\n\r\nEnter unique symbol."));
    EXPECT_EQ(w.grid()->item(1, kKeySymbol)->text(), QString());
    Type(w, 1, kKeySymbol, QStringLiteral("O'Brien's; DROP TABLE Securities"));
    Type(w, 1, kKeySector, QStringLiteral("Financials"));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Ticker || '/' || SectorCode FROM Securities WHERE SecuritiesId = 2")).toString(),
              QStringLiteral("O'Brien's; DROP TABLE Securities/FIN"));
    Type(w, 1, kKeyCouponRate, QStringLiteral("abc"));
    EXPECT_EQ(w.grid()->item(1, kKeyCouponRate)->text(), QString());
    EXPECT_EQ(w.statusText(), QStringLiteral("abc not numeric for Coupon Rate"));
    w.grid()->setCurrentCell(1, kKeySymbol);
    EXPECT_EQ(w.GoogleLookupUrl(), QStringLiteral("https://www.google.com/finance?q=O%27Brien%27s%3B%20DROP%20TABLE%20Securities"));
    w.reject();
}

// F1 anywhere in the window opens its help page.
TEST(EditSecuritiesWindow, F1OpensTheWindowsHelpPage) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    EditSecuritiesWindow w;
    w.LoadUserSecuritiesGrid();
    HelpPageCatcher help;
    EXPECT_EQ(help.pressF1(&w), QStringLiteral("editsecurities.htm"));
}

TEST(EditSecuritiesWindow, ImportReportsInTheStatusBarAndReloads) {
    ReferenceFolder f;
    const QString csv = f.folders.inHome(QStringLiteral("new.csv"));
    // Out of order in the file: the list shows them sorted by symbol.
    TempFolders::write(csv, "Ticker,Security,Sector\nCCC,Gamma,\nBBB,Beta,Financials\nAAA,Alpha,TEC\n");
    ScopedScriptedUi ui({QStringLiteral("file:") + csv});
    EditSecuritiesWindow w;
    w.LoadUserSecuritiesGrid();
    w.ImportSecurities();
    EXPECT_EQ(w.statusText(), QStringLiteral("Import added 3 symbols, changed 0 symbols and 0 symbols with errors."));
    ASSERT_EQ(w.grid()->rowCount(), 3);
    EXPECT_EQ(w.grid()->item(0, kKeySymbol)->text(), QStringLiteral("AAA"));
    EXPECT_EQ(w.grid()->item(1, kKeySector)->text(), QStringLiteral("Financials"));
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].kind, QStringLiteral("open"));
    EXPECT_EQ(ui->shown()[0].filter, QStringLiteral("Comma delimited *.csv|*.csv|All files *.*|*.*"));
}

TEST(EditSecuritiesWindow, ColumnOrderWidthAndHiddenStateSurviveReopening) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    {
        EditSecuritiesWindow w;
        QHeaderView* h = w.grid()->horizontalHeader();
        h->moveSection(h->visualIndex(kKeyCountry), 1);  // Country first
        w.grid()->setColumnWidth(kKeySecurity, 250);
        w.grid()->setColumnHidden(kKeyState, true);
        w.grid()->setColumnWidth(kKeyIndustry, 400);  // hidden at a width of its own
        w.grid()->setColumnHidden(kKeyIndustry, true);
        w.accept();
    }
    // The suite's keys: the display position followed by "ColWidth", "ColHidden" and "ColSort".
    EXPECT_EQ(app::settings::ReadSuiteIni(QStringLiteral("Edit Securities"), QStringLiteral("1ColHidden")), QStringLiteral("0"));
    EXPECT_EQ(app::settings::ReadSuiteIni(QStringLiteral("Edit Securities"), QStringLiteral("2ColSort")), QStringLiteral("1"));
    EXPECT_FALSE(app::settings::ReadSuiteIni(QStringLiteral("Edit Securities"), QStringLiteral("3ColWidth")).isEmpty());
    EXPECT_TRUE(app::settings::ReadSuiteIni(QStringLiteral("Edit Securities"), QStringLiteral("ColWidth3")).isEmpty());
    EditSecuritiesWindow w;
    QHeaderView* h = w.grid()->horizontalHeader();
    EXPECT_EQ(h->logicalIndex(1), int(kKeyCountry));
    EXPECT_EQ(h->logicalIndex(2), int(kKeySymbol));
    EXPECT_EQ(w.grid()->columnWidth(kKeySecurity), 250);
    EXPECT_TRUE(w.grid()->isColumnHidden(kKeyState));
    EXPECT_TRUE(w.grid()->isColumnHidden(kKeyTypeCode));
    EXPECT_TRUE(w.grid()->isColumnHidden(kKeyIndustry));
    w.grid()->setColumnHidden(kKeyIndustry, false);
    EXPECT_EQ(w.grid()->columnWidth(kKeyIndustry), 400);  // shown again at its own width

    // A stored position past the last column is told with its numbers in the signed form, and the others apply.
    app::settings::WriteSuiteIni(QStringLiteral("Edit Securities"), QStringLiteral("ColOrder"), QStringLiteral("99"));
    const qsizetype before = ui->shown().size();
    EditSecuritiesWindow again;
    ASSERT_EQ(ui->shown().size(), before + 1);
    EXPECT_TRUE(ui->shown().last().text.startsWith(QStringLiteral("New column position ( 99) exceeds number of columns ( ")))
        << ui->shown().last().text.toStdString();
    EXPECT_TRUE(ui->shown().last().text.contains(QStringLiteral(") for Column ( 1) "))) << ui->shown().last().text.toStdString();
}

TEST(EditSecuritiesWindow, RightsDisableTheirCommands) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    users::SetCurrentUser(QStringLiteral("ann"), 1);
    users::SetFunctionDenied(users::CurrentUserAddColumn(), kEditSecuritiesFunction, true);
    users::SetFunctionDenied(users::CurrentUserDeleteColumn(), kEditSecuritiesFunction, true);
    EditSecuritiesWindow w;
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdListBox4"))->isEnabled());
    EXPECT_FALSE(w.findChild<QPushButton*>(QStringLiteral("cmdListBox5"))->isEnabled());
    EXPECT_TRUE(w.findChild<QPushButton*>(QStringLiteral("cmdListBox2"))->isEnabled());
    users::ClearFunctionRights();
    users::SetCurrentUser(QString(), 0);
}

// The Add and Delete rights each do their own work without the Change right, which is the right to edit a stored
// security's cells: Add stores the filter box's text as the new symbol, or gives a new row whose symbol alone can be
// typed in; Delete asks "Delete symbol?" and Yes deletes the security and its row. A stored row stays read-only.
TEST(EditSecuritiesWindow, AddAndDeleteNeedOnlyTheirOwnRights) {
    ReferenceFolder f;
    fixture::RunSql(f.user(), {QStringLiteral("INSERT INTO Securities (Ticker, Name) VALUES ('IBM', 'Intl Business')")});
    ScopedScriptedUi ui({QStringLiteral("Yes")});
    users::SetCurrentUser(QStringLiteral("clerk"), 2);
    users::SetFunctionDenied(2, kEditSecuritiesFunction, false);
    users::SetFunctionDenied(users::CurrentUserChangeColumn(), kEditSecuritiesFunction, true);
    auto count = [&f](const char* symbol) {
        return Scalar(f.user(), QStringLiteral("SELECT COUNT(*) FROM Securities WHERE Ticker = '%1'").arg(QLatin1String(symbol)))
            .toInt();
    };
    auto editable = [](const QTableWidgetItem* item) { return item && (item->flags() & Qt::ItemIsEditable); };
    {
        EditSecuritiesWindow w;
        w.LoadUserSecuritiesGrid();
        w.show();
        QTableWidget* g = w.grid();
        ASSERT_EQ(g->rowCount(), 1);
        for (int key = 1; key <= kSecurityKeys; ++key)
            EXPECT_FALSE(editable(g->item(0, EditSecuritiesWindow::ColumnOfKey(key)))) << key;
        auto* filter = w.findChild<QLineEdit*>(QStringLiteral("txtShowSymbols"));
        auto* add = w.findChild<QPushButton*>(QStringLiteral("cmdListBox4"));
        auto* remove = w.findChild<QPushButton*>(QStringLiteral("cmdListBox5"));
        ASSERT_TRUE(filter && add && remove);
        ASSERT_TRUE(add->isEnabled() && remove->isEnabled());

        filter->setText(QStringLiteral("MSFT"));
        add->click();
        QApplication::processEvents();
        EXPECT_EQ(count("MSFT"), 1);
        ASSERT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->item(1, EditSecuritiesWindow::ColumnOfKey(kKeySymbol))->text(), QStringLiteral("MSFT"));

        filter->clear();
        add->click();
        QApplication::processEvents();
        ASSERT_EQ(g->rowCount(), 3);
        for (int key = 1; key <= kSecurityKeys; ++key)
            EXPECT_EQ(editable(g->item(2, EditSecuritiesWindow::ColumnOfKey(key))), key == kKeySymbol) << key;
        Type(w, 2, kKeySymbol, QStringLiteral("AAPL"));
        EXPECT_EQ(count("AAPL"), 1);
        EXPECT_FALSE(editable(g->item(2, EditSecuritiesWindow::ColumnOfKey(kKeySymbol))));  // stored now

        g->setCurrentCell(0, EditSecuritiesWindow::ColumnOfKey(kKeySecurity));
        remove->click();
        QApplication::processEvents();
        ASSERT_EQ(ui->shown().size(), 1);
        EXPECT_EQ(ui->shown()[0].title, QStringLiteral("Delete Symbol"));
        EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Delete symbol?\r\nIBM"));
        EXPECT_EQ(count("IBM"), 0);
        EXPECT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->item(0, EditSecuritiesWindow::ColumnOfKey(kKeySymbol))->text(), QStringLiteral("MSFT"));
        w.reject();
    }
    users::ClearFunctionRights();
    users::SetCurrentUser(QString(), 0);
}

// Find, Count Rows, Export to Excel and Print List work on the shown rows through the program's own grid tools;
// the quote-page look-up carries the symbol percent-encoded.
TEST(EditSecuritiesWindow, FindCountExportAndPrintTheShownRows) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("list.pdf"));
    ui->setPrintFile(pdf);
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
    EditSecuritiesWindow w;
    w.LoadUserSecuritiesGrid();
    w.show();
    TypeThreeRows(w);
    w.FilterSymbols(QStringLiteral("A"));  // BCC hidden

    w.grid()->setCurrentCell(0, kKeySymbol);
    w.grid()->selectAll();
    w.CountRows();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Count Rows is 2"));

    WhenModal([](QWidget* modal) {
        auto* find = qobject_cast<FindDialog*>(modal);
        ASSERT_NE(find, nullptr);
        find->cboFind->setEditText(QStringLiteral("b"));
        find->cmdFindNext->click();
    });
    w.grid()->setCurrentCell(0, kKeySymbol);
    EXPECT_TRUE(w.FindInGrid(false));
    EXPECT_EQ(w.grid()->currentRow(), 1);  // ABB; the hidden BCC is never found
    PressKey(w.grid(), Qt::Key_F3);
    EXPECT_EQ(w.grid()->currentRow(), 1);

    auto* exportItem = w.findChild<QAction*>(QStringLiteral("mnuExporttoExcel"));  // the menu item as scripts name it
    ASSERT_NE(exportItem, nullptr);
    exportItem->trigger();
    EXPECT_EQ(w.statusText(), QStringLiteral("Export to Excel done."));
    const QStringList lines = QApplication::clipboard()->text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);  // the headings, AAA and ABB
    EXPECT_TRUE(lines[0].contains(QStringLiteral("Symbol\tSecurity")));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("ABB")));

    // The two shown rows on a page of the columns that fit the landscape page and on pages of the columns after
    // them, each of which begins with the rows' Symbol and Security again, not their numbers alone (so the columns
    // after them take three pages, not two).
    EXPECT_EQ(w.PrintList(), 3);
    const QByteArray printed = TempFolders::read(pdf);
    EXPECT_TRUE(printed.contains("/MediaBox [0 0 792.000000 612.000000]")) << "landscape letter";
    if (const QString pdftotext = outputtest::Tool(QStringLiteral("pdftotext")); !pdftotext.isEmpty()) {
        const QStringList pages = outputtest::PdfText(pdftotext, pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), 3);
        EXPECT_TRUE(pages[2].contains(QStringLiteral("Yield to Maturity"))) << "the last column, on the last page";
        for (const QString& page : pages)
            for (const char* text : {"Symbol", "Security", "AAA", "ABB"})
                EXPECT_TRUE(page.contains(QLatin1String(text))) << text << "\n" << page.toStdString();
    }

    w.grid()->item(1, kKeySymbol)->setText(QStringLiteral("A&B"));
    QApplication::processEvents();
    w.grid()->setCurrentCell(1, kKeySymbol);
    EXPECT_EQ(w.MakerLookupUrl(), QStringLiteral("https://www.quexal.example/quote?symbol=A%26B"));
    w.findChild<QAction*>(QStringLiteral("mnuMakerLookup"))->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_FALSE(catcher.urls.isEmpty());
    EXPECT_EQ(catcher.urls.back().toString(QUrl::FullyEncoded), QStringLiteral("https://www.quexal.example/quote?symbol=A%26B"));
    w.reject();
}

// The calendar puts its date into a date cell and the change is stored, and so do "+" and "-"; elsewhere they do
// nothing, and without the change right the calendar is off. "Symbol List" gives the Symbol column a drop-down of the symbol file.
TEST(EditSecuritiesWindow, CalendarAndSymbolListFillTheirCells) {
    ReferenceFolder f;
    TempFolders::write(pickers::SymbolFilePath(), "MSFT\r\n\"IBM\",Intl Business\r\n");
    ScopedScriptedUi ui;
    EditSecuritiesWindow w;
    w.LoadUserSecuritiesGrid();
    w.show();
    w.AddUserSecRow();
    Type(w, 0, kKeySymbol, QStringLiteral("BOND1"));
    Type(w, 0, kKeyMaturityDate, QStringLiteral("12/31/2009"));

    w.grid()->setCurrentCell(0, kKeySecurity);
    EXPECT_FALSE(w.PickCellDate());
    w.grid()->setCurrentCell(0, kKeyMaturityDate);
    WhenModal([](QWidget* modal) {
        auto* calendar = qobject_cast<CalendarDialog*>(modal);
        ASSERT_NE(calendar, nullptr);
        const QPoint at = calendar->DayRect(10).center();
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, calendar->Picture2->mapToGlobal(at), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(calendar->Picture2, &dbl);
    });
    PressKey(w.grid(), Qt::Key_Down, QString(), Qt::AltModifier);
    EXPECT_EQ(w.grid()->item(0, kKeyMaturityDate)->text(), platform::FormatDate(QDate(2009, 12, 10), QStringLiteral("Short Date")));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT MaturityDate FROM Securities WHERE SecuritiesId = 1")).toDate(),
              QDate(2009, 12, 10));
    // "+" steps over the year's end and is stored; "-" steps back; in a cell without a date the key is typed.
    Type(w, 0, kKeyFirstPayment, QStringLiteral("12/31/2009"));
    w.grid()->setCurrentCell(0, kKeyFirstPayment);
    PressKey(w.grid(), Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT FirstPayment FROM Securities WHERE SecuritiesId = 1")).toDate(), QDate(2010, 1, 1));
    w.grid()->edit(w.grid()->currentIndex());
    auto* dateEditor = w.grid()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(dateEditor, nullptr);
    PressKey(dateEditor, Qt::Key_Minus, QStringLiteral("-"));
    QApplication::processEvents();
    EXPECT_EQ(w.grid()->item(0, kKeyFirstPayment)->text(), platform::FormatDate(QDate(2009, 12, 31), QStringLiteral("Short Date")));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT FirstPayment FROM Securities WHERE SecuritiesId = 1")).toDate(), QDate(2009, 12, 31));
    w.grid()->setCurrentCell(0, kKeySecurity);
    EXPECT_FALSE(w.StepCellDate(1));

    w.grid()->setCurrentCell(0, kKeyMaturityDate);
    WhenModal([](QWidget* modal) { PressKey(modal, Qt::Key_Escape); });
    EXPECT_FALSE(w.PickCellDate());
    EXPECT_EQ(w.grid()->item(0, kKeyMaturityDate)->text(), platform::FormatDate(QDate(2009, 12, 10), QStringLiteral("Short Date")));

    EXPECT_TRUE(w.symbolDropDown().isEmpty());
    w.symbolListBox()->setChecked(true);
    EXPECT_EQ(w.symbolDropDown(), (QStringList{"IBM", "MSFT"}));
    w.AddUserSecRow();
    const QModelIndex cell = w.grid()->model()->index(1, kKeySymbol);
    w.grid()->edit(cell);
    auto* combo = w.grid()->findChild<QComboBox*>(QStringLiteral("cboSymbolList"));
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->isEditable());
    combo->setCurrentIndex(0);
    PressKey(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(w.grid()->item(1, kKeySymbol)->text(), QStringLiteral("IBM"));
    EXPECT_EQ(Scalar(f.user(), QStringLiteral("SELECT Ticker FROM Securities WHERE SecuritiesId = 2")).toString(),
              QStringLiteral("IBM"));
    w.reject();

    users::SetCurrentUser(QStringLiteral("ann"), 1);
    users::SetFunctionDenied(users::CurrentUserChangeColumn(), kEditSecuritiesFunction, true);
    EditSecuritiesWindow readOnly;
    readOnly.LoadUserSecuritiesGrid();
    EXPECT_FALSE(readOnly.findChild<QAction*>(QStringLiteral("mnuCalendar"))->isEnabled());
    readOnly.grid()->setCurrentCell(0, kKeyMaturityDate);
    EXPECT_FALSE(readOnly.PickCellDate());
    users::ClearFunctionRights();
    users::SetCurrentUser(QString(), 0);
}

// The current row is yellow across the data columns and its cell and heading bold; the read-only columns (the id
// and Type Code) are shaded and the Type column is not; Home and End go to the first and last shown row in the
// Symbol column; the filter box always reports the rows it shows, also when it is emptied.
TEST(EditSecuritiesWindow, CurrentRowCuesKeysAndFilterCount) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    EditSecuritiesWindow w;
    w.LoadUserSecuritiesGrid();
    w.show();
    TypeThreeRows(w);
    QTableWidget* g = w.grid();
    g->setCurrentCell(1, kKeySecurity);
    const QColor yellow(255, 255, 0), white(Qt::white);
    EXPECT_EQ(g->item(1, kKeySymbol)->background().color(), yellow);
    EXPECT_EQ(g->item(1, kKeyYieldToMaturity)->background().color(), yellow);
    EXPECT_EQ(g->item(0, kKeySymbol)->background().color(), white);
    EXPECT_EQ(g->item(0, kKeyType)->background().color(), white);
    EXPECT_NE(g->item(0, kKeyTypeCode)->background().color(), white);
    // The rates stand to the right, the texts to the left.
    EXPECT_EQ(g->item(0, kKeyCouponRate)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    EXPECT_EQ(g->item(0, kKeyYieldToMaturity)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    EXPECT_NE(g->item(0, kKeySecurity)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignRight));
    EXPECT_TRUE(g->item(1, kKeySecurity)->font().bold());
    EXPECT_TRUE(g->horizontalHeaderItem(kKeySecurity)->font().bold());
    g->setCurrentCell(2, kKeyCountry);
    EXPECT_FALSE(g->item(1, kKeySecurity)->font().bold());
    EXPECT_FALSE(g->horizontalHeaderItem(kKeySecurity)->font().bold());
    EXPECT_EQ(g->item(1, kKeySymbol)->background().color(), white);
    EXPECT_EQ(g->item(2, kKeySymbol)->background().color(), yellow);

    PressKey(g, Qt::Key_Home);
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->currentColumn(), int(kKeySymbol));
    g->setRowHidden(2, true);
    PressKey(g, Qt::Key_End);
    EXPECT_EQ(g->currentRow(), 1);  // the last shown row
    g->setRowHidden(2, false);

    // The menu's Sort and Hide items show which column is sorted and which are hidden.
    // A sort keeps the current security current and highlighted, wherever it moves.
    g->setCurrentCell(0, kKeySecurity);  // AAA
    w.SortByKey(kKeySymbol);  // descending now: BCC, ABB, AAA
    EXPECT_EQ(g->item(0, kKeySymbol)->text(), QStringLiteral("BCC"));
    EXPECT_EQ(g->currentRow(), 2);
    EXPECT_EQ(g->currentColumn(), int(kKeySecurity));
    EXPECT_EQ(w.highlightedRow(), 2);
    EXPECT_EQ(g->item(2, kKeySymbol)->background().color(), yellow);
    EXPECT_EQ(g->item(0, kKeySymbol)->background().color(), white);
    w.SortByKey(kKeySymbol);  // ascending again
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(g->item(0, kKeySymbol)->text(), QStringLiteral("AAA"));

    g->setColumnHidden(kKeyState, true);
    w.SortByKey(kKeySecurity);
    auto* menu = w.findChild<QMenu*>(QStringLiteral("mnuPopup"));
    ASSERT_NE(menu, nullptr);
    QMetaObject::invokeMethod(menu, "aboutToShow");
    EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("mnuHide10"))->isChecked());
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("mnuHide2"))->isChecked());
    EXPECT_TRUE(w.findChild<QAction*>(QStringLiteral("mnuSort2"))->isChecked());
    EXPECT_FALSE(w.findChild<QAction*>(QStringLiteral("mnuSort1"))->isChecked());
    // Hide and show again through the menu: the column comes back at its own width.
    g->setColumnWidth(kKeySecurity, 300);
    QAction* hideSecurity = w.findChild<QAction*>(QStringLiteral("mnuHide2"));
    hideSecurity->trigger();
    EXPECT_TRUE(g->isColumnHidden(kKeySecurity));
    hideSecurity->trigger();
    EXPECT_FALSE(g->isColumnHidden(kKeySecurity));
    EXPECT_EQ(g->columnWidth(kKeySecurity), 300);
    // A letter typed on a button clicks the button with that access letter: "a" is Add.
    auto* close = w.findChild<QPushButton*>(QStringLiteral("cmdListBox2"));
    close->setFocus();
    PressKey(close, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(g->rowCount(), 4);

    w.FilterSymbols(QStringLiteral("B"));
    EXPECT_EQ(w.statusText(), QStringLiteral("1 symbols shown"));
    w.FilterSymbols(QStringLiteral("Z"));
    EXPECT_EQ(w.statusText(), QStringLiteral("no symbols shown"));
    w.FilterSymbols(QString());
    EXPECT_EQ(w.statusText(), QStringLiteral("4 symbols shown"));
    w.reject();
}

// An opening filter shows only the symbols it matches; one that matches none shows every row and says so in the
// caption. The window keys work from the grid and from the buttons: Ctrl+1 is Show Only CUSIPs, the context-menu key
// opens the pop-up menu. The scroll tip names a row by its symbol.
TEST(EditSecuritiesWindow, OpeningFilterWindowKeysAndScrollTip) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    EditSecuritiesWindow w;
    w.LoadUserSecuritiesGrid();
    w.show();
    TypeThreeRows(w);
    QTableWidget* g = w.grid();
    EXPECT_FALSE(w.ShowUserSecWindow(QStringLiteral("ZZ*")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Edit Securities not found"));
    for (int r = 0; r < 3; ++r) EXPECT_FALSE(g->isRowHidden(r)) << r;
    EXPECT_TRUE(w.ShowUserSecWindow(QStringLiteral("a*")));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Edit Securities"));
    EXPECT_FALSE(g->isRowHidden(0));
    EXPECT_FALSE(g->isRowHidden(1));
    EXPECT_TRUE(g->isRowHidden(2));
    EXPECT_EQ(g->currentRow(), 0);
    EXPECT_EQ(w.ScrollTip(1), QStringLiteral("ABB"));
    EXPECT_NE(w.findChild<QWidget*>(QStringLiteral("imgIcon")), nullptr);

    g->setFocus();
    PressKey(g, Qt::Key_1, QStringLiteral("1"), Qt::ControlModifier);
    EXPECT_EQ(g->horizontalHeaderItem(kKeySymbol)->text(), QStringLiteral("CUSIP"));
    auto* close = w.findChild<QPushButton*>(QStringLiteral("cmdListBox2"));
    close->setFocus();
    PressKey(close, Qt::Key_0, QStringLiteral("0"), Qt::ControlModifier);
    EXPECT_EQ(g->horizontalHeaderItem(kKeySymbol)->text(), QStringLiteral("Symbol"));
    auto* menu = w.findChild<QMenu*>(QStringLiteral("mnuPopup"));
    ASSERT_NE(menu, nullptr);
    PressKey(close, Qt::Key_Menu);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    g->setFocus();
    PressKey(g, Qt::Key_Menu);
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
    w.reject();
}

// Typing drops a blank in a symbol and all but digits, "." and "-" in a rate; Ctrl+V pastes only what suits the
// cell, and a pasted rate is stored as a number and shown as a percent; Copy takes the selected block.
TEST(EditSecuritiesWindow, TypingFiltersPasteAndCopy) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    EditSecuritiesWindow w;
    w.LoadUserSecuritiesGrid();
    w.show();
    QTableWidget* g = w.grid();
    w.AddUserSecRow();
    g->edit(g->model()->index(0, kKeySymbol));
    auto* symbolEditor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(symbolEditor, nullptr);
    QTest::keyClicks(symbolEditor, QStringLiteral("AB C"));
    EXPECT_EQ(symbolEditor->text(), QStringLiteral("ABC"));
    PressKey(symbolEditor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g->item(0, kKeySymbol)->text(), QStringLiteral("ABC"));

    // A second row confirming the same symbol in another case: the box, and its editor stays open.
    w.AddUserSecRow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g->edit(g->model()->index(1, kKeySymbol));
    auto* second = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(second, nullptr);
    QTest::keyClicks(second, QStringLiteral("abc"));
    ui->clearShown();
    PressKey(second, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(ui->shown().size(), 1);
    EXPECT_EQ(ui->shown()[0].text, QStringLiteral("Duplicate symbol\r\nabc\r\n\r\nEnter unique symbol."));
    EXPECT_TRUE(second->isVisible());  // still editing
    EXPECT_EQ(g->item(1, kKeySymbol)->text(), QString());
    PressKey(second, Qt::Key_Escape);
    QApplication::processEvents();

    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the symbol's editor is gone
    g->setCurrentCell(0, kKeyCouponRate);
    g->edit(g->currentIndex());
    auto* rateEditor = g->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(rateEditor, nullptr);
    QTest::keyClicks(rateEditor, QStringLiteral("a4x.2%5"));
    EXPECT_EQ(rateEditor->text(), QStringLiteral("4.25"));
    PressKey(rateEditor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(g->item(0, kKeyCouponRate)->text(), QStringLiteral("4.25%"));

    QApplication::clipboard()->setText(QStringLiteral("abc"));
    PressKey(g, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(g->item(0, kKeyCouponRate)->text(), QStringLiteral("4.25%"));
    QApplication::clipboard()->setText(QStringLiteral("5.5"));
    PressKey(g, Qt::Key_V, QString(), Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(g->item(0, kKeyCouponRate)->text(), QStringLiteral("5.5%"));
    EXPECT_DOUBLE_EQ(Scalar(f.user(), QStringLiteral("SELECT CouponRate FROM Securities")).toDouble(), 5.5);
    g->setCurrentCell(0, kKeyCapitalization);
    QApplication::clipboard()->setText(QStringLiteral("Giant-Cap"));  // no entry of the list
    PressKey(g, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(g->item(0, kKeyCapitalization)->text(), QString());

    // Del (which types a control character) empties the current editable cell and writes it; the id stays.
    g->setCurrentCell(0, kKeyCouponRate);
    PressKey(g, Qt::Key_Delete, QString(QChar(0x7f)));
    QApplication::processEvents();
    EXPECT_EQ(g->item(0, kKeyCouponRate)->text(), QString());
    EXPECT_DOUBLE_EQ(Scalar(f.user(), QStringLiteral("SELECT COALESCE(CouponRate, 0) FROM Securities")).toDouble(), 0);
    g->setCurrentCell(0, 0);
    PressKey(g, Qt::Key_Delete, QString(QChar(0x7f)));
    EXPECT_FALSE(g->item(0, 0)->text().isEmpty());

    g->setCurrentCell(0, kKeySymbol);
    g->clearSelection();
    g->setRangeSelected(QTableWidgetSelectionRange(0, kKeySymbol, 0, kKeySecurity), true);
    w.CopyCells();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("ABC\t\r\n"));
    w.reject();
}

#include "EditSecuritiesWindowTest.moc"

// A column as wide as its widest text in plain type cut that text where it is current and turns bold ("105112AC7"
// read "105112A..." in the Symbol column): the columns a window opens with show each text whole in bold too.
TEST(EditSecuritiesWindow, TheCurrentCellShowsItsTextWholeInBold) {
    ReferenceFolder f;
    ScopedScriptedUi ui;
    {
        EditSecuritiesWindow w;
        w.LoadUserSecuritiesGrid();
        w.show();
        w.AddUserSecRow();
        // Wide letters, for a wide gain in bold, and longer than the column's designed width.
        Type(w, w.grid()->rowCount() - 1, kKeySymbol, QStringLiteral("WWMMWWMMWW"));
        w.accept();
    }
    EditSecuritiesWindow w;
    w.LoadUserSecuritiesGrid();
    w.show();
    QApplication::processEvents();
    QTableWidget* g = w.grid();
    int row = 0;
    while (row < g->rowCount() && g->item(row, kKeySymbol)->text() != QLatin1String("WWMMWWMMWW")) ++row;
    ASSERT_LT(row, g->rowCount());
    g->setCurrentCell(row, kKeySymbol);
    QApplication::processEvents();
    ASSERT_TRUE(g->item(row, kKeySymbol)->font().bold());
    const QModelIndex index = g->model()->index(row, kKeySymbol);
    EXPECT_GE(g->columnWidth(kKeySymbol), static_cast<QAbstractItemView*>(g)->sizeHintForIndex(index).width());
    EXPECT_GE(g->columnWidth(kKeySymbol), g->horizontalHeader()->sectionSizeHint(kKeySymbol));
}
