// Every window and dialog of the program, made as the program makes it over the sample books: F1 (and its Help
// button) opens the window's own help page, never the index in its place; and every caption a help page names in
// bold (a button, a menu item, a box, a frame, a tab, a column heading) is one its window has, or one of a window the
// page links to. A menu path ("Format | Reset | All") names items that follow one another in a menu bar.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>
#include <functional>
#include <vector>
#include <map>
#include <memory>

#include "app/CommonArea.h"
#include "app/CommonDefaults.h"
#include "app/Help.h"
#include "app/Startup.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/CalendarDialog.h"
#include "app/ui/CustomizeToolbarDialog.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/ListBoxDialog.h"
#include "app/ui/MonthRangeDialog.h"
#include "app/ui/MonthYearDialog.h"
#include "app/ui/PeriodRangeDialog.h"
#include "app/ui/SelectTypeDialog.h"
#include "app/ui/SelectionListsDialog.h"
#include "app/ui/YearRangeDialog.h"
#include "engines/returns/ui/BlendedIndexWindow.h"
#include "families/ui/AddFamilyDialog.h"
#include "families/ui/FamilyWindow.h"
#include "generator/ProgramFolder.h"
#include "output/gui/RenderedDocument.h"
#include "output/ui/ColumnDialogs.h"
#include "output/ui/FindDialog.h"
#include "output/ui/FormatCellsDialog.h"
#include "output/ui/PrintPreviewWindow.h"
#include "output/ui/ReplaceDialog.h"
#include "output/ui/ReportOptionsDialog.h"
#include "output/ui/ReportPrintDialog.h"
#include "output/ui/ReportSetupDialog.h"
#include "pickers/ui/ChartSelectionWindow.h"
#include "pickers/ui/OpenEntityDialog.h"
#include "pickers/ui/PickListWindows.h"
#include "pickers/ui/PickerBoxes.h"
#include "pickers/ui/QualifierDialogs.h"
#include "platform/ReportGrid.h"
#include "platform/ui/QtUiService.h"
#include "report/SavedReportFiles.h"
#include "report/ReportEngines.h"
#include "report/ReportGridInterface.h"
#include "report/ui/ReportSelectionDialog.h"
#include "report/ui/ReportWindow.h"
#include "securities/ui/EditSecuritiesWindow.h"
#include "support/HelpKeys.h"
#include "support/ScriptedUi.h"
#include "support/TempFolders.h"
#include "update/ui/ChangeListDialog.h"
#include "update/ui/FtpDownloadWindow.h"
#include "update/ui/NetworkTestDialog.h"
#include "update/ui/UpdateInfoWindow.h"
#include "users/PasswordHash.h"
#include "users/PermissionTemplate.h"
#include "users/UserProfileEditing.h"
#include "users/UserProfiles.h"
#include "users/ui/LoggedInUsersWindow.h"
#include "users/ui/LoginDialog.h"
#include "users/ui/ManageUsersWindow.h"
#include "users/ui/UserEditorWindow.h"

namespace {

QString SourceHelp() { return QStringLiteral(ORBISK_SOURCE_DIR "/help"); }

// A caption as the user reads it: access keys out ("&&" is an "&"), no shortcut after a tab, no trailing "..." or
// ":", blanks simplified.
QString Plain(QString text) {
    text = text.section(QLatin1Char('\t'), 0, 0);
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    text = text.simplified();
    if (text.endsWith(QLatin1String("..."))) text.chop(3);
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

// What a page names in bold, as the reader reads it: its HTML decoded, no trailing "..." or ":".
QString PageText(const QString& html) {
    QString text = QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
    if (text.endsWith(QLatin1String("..."))) text.chop(3);
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

void AddMenu(const QMenu* menu, QSet<QString>& captions) {
    captions << Plain(menu->title());
    for (const QAction* a : menu->actions()) {
        captions << Plain(a->text());
        if (a->menu()) AddMenu(a->menu(), captions);
    }
}

// A text shown as it stands (a list's entry, a column heading): blanks simplified, no trailing "..." or ":".
QString Shown(QString text) {
    text = text.simplified();
    if (text.endsWith(QLatin1String("..."))) text.chop(3);
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text.trimmed();
}

// Every caption the window shows or offers: buttons, labels, frames, tabs, list entries, column headings, its
// actions and menus (its menu bar, its pop-up menus, its toolbar).
QSet<QString> CaptionsOf(const QWidget* w) {
    QSet<QString> c;
    c << Shown(w->windowTitle());
    for (const auto* b : w->findChildren<QAbstractButton*>()) c << Plain(b->text());
    for (const auto* l : w->findChildren<QLabel*>()) c << Plain(l->text());
    for (const auto* g : w->findChildren<QGroupBox*>()) c << Plain(g->title());
    for (const auto* t : w->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i) c << Plain(t->tabText(i));
    for (const auto* box : w->findChildren<QComboBox*>())
        for (int i = 0; i < box->count(); ++i) c << Shown(box->itemText(i));
    for (const auto* t : w->findChildren<QTableWidget*>()) {
        for (int i = 0; i < t->columnCount(); ++i)
            if (const QTableWidgetItem* h = t->horizontalHeaderItem(i)) c << Shown(h->text());
        for (int i = 0; i < t->rowCount(); ++i)
            if (const QTableWidgetItem* h = t->verticalHeaderItem(i)) c << Shown(h->text());
    }
    for (const auto* t : w->findChildren<QTreeWidget*>())
        for (int i = 0; i < t->columnCount(); ++i) c << Shown(t->headerItem()->text(i));
    for (const auto* a : w->findChildren<QAction*>()) c << Plain(a->text());
    for (const auto* m : w->findChildren<QMenu*>()) AddMenu(m, c);
    c.remove(QString());
    return c;
}

// The menu bars' trees, for the menu paths a page names.
struct MenuNode {
    std::map<QString, MenuNode> items;
};
void AddMenuTree(const QMenu* menu, MenuNode& node) {
    for (const QAction* a : menu->actions()) {
        MenuNode& item = node.items[Plain(a->text())];
        if (a->menu()) AddMenuTree(a->menu(), item);
    }
}

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Each window is visited: made, handed to the check, and put away; a dialog only the program's own command opens
// (modally) is visited while that command shows it.
using Visitor = std::function<void(QWidget*)>;
using Visit = std::function<void(const Visitor&)>;

struct WindowCase {
    const char* what;
    Visit visit;
    const char* page;        // the page F1 opens
    const char* helpButton;  // the object name of its Help button, "" when it has none
};

class WindowHelp : public testing::Test {
protected:
    void SetUp() override {
        books::SetUpProgramFolder(folders.home(), folders.windows(), true);
        InitCommonArea();
        report::run::SetLastLoadedEntity(0);
        GLOBAL.sTitle = QStringLiteral("Orbisk");
        app::startup::LoadDateRangeSettings();
        report::RegisterBuiltInEngines();
        window = ReportWindow::create();
        dialog = ReportSelectionDialog::load();
        // The household's books are the current entity, as after choosing it in the selection window.
        dialog->optEntityFamily[2]->setFocus();
        dialog->optEntityFamily[2]->setChecked(true);
        dialog->cboEntityFamily[2]->setCurrentIndex(dialog->cboEntityFamily[2]->findText("Hollis & Mae Tarrow"));
        dialog->EntityFamilyItemClicked(2);
        auto& g = report::Grid();
        g.clear(3, 3);
        g.setFixedRows(1);
        g.setText(0, 1, "Account");
        g.setText(1, 1, "Cash");
        g.setCurrentCell(1, 1);
        g.select(1, 1, 1, 1);
        document.StartDoc();
        document.RenderControl(g, false, false);
        document.EndDoc();
        // User profiles with a second user, for the users' windows (nobody logged in: every right granted).
        users::SetPasswordHashIterations(1000);
        users::DiscardUserProfiles();
        users::SetCurrentUser(QString(), 0);
        TempFolders::write(users::PermissionTemplatePath(), users::DefaultPermissionTemplateText().toUtf8());
        users::ProfileGrid& profiles = users::ProfileStore();
        bob = users::AddUserBlock(profiles);
        users::SetUserName(profiles, bob, QStringLiteral("BOB"));
        users::SetUserPassword(profiles, bob, QStringLiteral("Pear"));
        users::SaveUserProfiles();
    }
    void TearDown() override {
        users::DiscardUserProfiles();
        ReportSelectionDialog::unload();
        delete window;
        for (int g = 1; g <= 12; ++g) {
            report::RegisterEngine(g, {});
            report::RegisterReportNames(g, {});
        }
    }

    std::vector<WindowCase> Cases();

    TempFolders folders;
    ScopedScriptedUi ui;
    ReportWindow* window = nullptr;
    ReportSelectionDialog* dialog = nullptr;
    output::RenderedDocument document;
    QLabel setupSample;
    int bob = 0;
};

template <typename W, typename... A>
Visit Make(A... args) {
    return [=](const Visitor& check) {
        W w(args...);
        check(&w);
        w.hide();
    };
}

Visit Made(std::function<std::unique_ptr<QWidget>()> make) {
    return [make](const Visitor& check) {
        std::unique_ptr<QWidget> w = make();
        check(w.get());
        w->hide();
    };
}

std::function<void()> NoRender() { return {}; }

// A window the fixture owns.
Visit Borrow(QWidget* w) {
    return [w](const Visitor& check) {
        check(w);
        w->hide();
    };
}

// A modal dialog of the program's own making: checked while the command that opens it waits, then cancelled.
Visit Opened(std::function<void()> command) {
    return [command](const Visitor& check) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            seen = true;
            check(dialog);
            dialog->reject();
        });
        command();
        EXPECT_TRUE(seen);
    };
}

std::vector<WindowCase> WindowHelp::Cases() {
    platform::ListBoxRequest deleteReport;
    deleteReport.caption = QStringLiteral("Delete Report");
    deleteReport.items = {QStringLiteral("My Statement")};
    deleteReport.deleteAll = true;
    platform::ListBoxRequest titles;
    titles.caption = QStringLiteral("Change Report Titles - Income Statements");
    titles.items = {QStringLiteral("Normal Report Titles for Income Statements"), QStringLiteral("INCOME STATEMENT")};
    platform::SelectionListsRequest indexes;
    indexes.caption = QStringLiteral("Change Indexes");
    indexes.available = {QStringLiteral("M500 Index")};
    indexes.codes = {QString()};
    indexes.maximum = 5;
    const QString months = QStringLiteral("JanFebMarAprMayJunJulAugSepOctNovDec");
    std::vector<WindowCase> cases = {
        {"report window", Borrow(window), "reportgrid.htm", ""},
        {"selection window", Borrow(dialog), "orbiskselection.htm", "cmdRptSel3"},
        {"families window", Make<FamilyWindow>(), "editfamilies&entities.htm", ""},
        {"Update Ownership %",
         [](const Visitor& check) {
             FamilyWindow families;
             Opened([&] { families.OpenUpdateOwnership(); })(check);
         },
         "updateownership%.htm", "Help"},
        {"Replace in Ownership %",
         [](const Visitor& check) {
             FamilyWindow families;
             families.LoadFamilyTree();
             ASSERT_TRUE(families.SelectNodeByText("Tarrow Family"));
             Opened([&] { families.ReplaceInProperties(); })(check);
         },
         "replaceinownership%.htm", "cmdReplace2"},
        {"Add Family or Entity", Make<AddFamilyDialog>(QStringList(), false), "editfamilies&entities.htm", ""},
        {"Chart of Accounts Selection", Make<pickers::ChartSelectionWindow>(), "chartofaccountsselection.htm", ""},
        {"Edit Securities", Make<EditSecuritiesWindow>(), "editsecurities.htm", ""},
        {"Blended Indexes", Make<BlendedIndexWindow>(), "blendedindexes.htm", ""},
        {"Calendar", Make<CalendarDialog>(), "calendar.htm", ""},
        {"About", Make<AboutDialog>(QStringLiteral("About Orbisk"), QStringLiteral("Orbisk")), "aboutorbisk.htm",
         "cmdAbout_4"},
        {"Customize Toolbar", Make<CustomizeToolbarDialog>(), "customizingatoolbar.htm", ""},
        {"Print Preview", Make<output::PrintPreviewWindow>(std::ref(document), std::ref(report::Grid()), NoRender()),
         "printpreview.htm", "cmdPrint4"},
        {"Print", Make<output::ReportPrintDialog>(std::ref(document), std::ref(report::Grid()), NoRender()), "print.htm",
         "cmdPrint1"},
        {"Report Setup", Make<ReportSetupDialog>(QStringLiteral("Report Setup")), "reportsetup.htm", "cmdPrint_1"},
        {"Report Layout", Make<ReportSetupDialog>(QStringLiteral("Report Layout")), "reportlayout.htm", "cmdPrint_1"},
        {"Format Cells", Make<FormatCellsDialog>(QStringLiteral("Cells")), "formatcells.htm", "cmdFmtCells4"},
        {"Format Column Header", Make<FormatCellsDialog>(QStringLiteral("Column Header")), "formatcolumnheader.htm",
         "cmdFmtCells4"},
        {"Set Body Font", Make<FormatCellsDialog>(0, &setupSample, QStringLiteral("Body Font")), "setbodyfont.htm",
         "cmdFmtCells4"},
        {"Set Header Font", Make<FormatCellsDialog>(1, &setupSample, QStringLiteral("Header Font")), "setheaderfont.htm",
         "cmdFmtCells4"},
        {"Set Footer Font", Make<FormatCellsDialog>(2, &setupSample, QStringLiteral("Footer Font")), "setfooterfont.htm",
         "cmdFmtCells4"},
        {"Find", Make<FindDialog>(), "find.htm", ""},
        {"Replace", Make<ReplaceDialog>(), "replace.htm", ""},
        {"Sort Report", Make<SortColumnsDialog>(), "sortreport.htm", ""},
        {"Totals", Make<SubtotalDialog>(), "totals.htm", ""},
        {"Show/Hide Columns", Make<ShowColumnsDialog>(), "showhidecolumns.htm", ""},
        {"Set Merged Columns", Make<MergeColumnsDialog>(), "setmergedcolumns.htm", ""},
        {"Month & Year", Make<MonthYearDialog>(months), "month&year.htm", ""},
        {"Year Range", Make<YearRangeDialog>(), "yearrange.htm", ""},
        {"Period Range", Make<PeriodRangeDialog>(months), "periodrange.htm", ""},
        {"Month Range", Make<MonthRangeDialog>(months), "monthrange.htm", ""},
        {"Select Account", Make<pickers::AccountBox>(), "selectaccount.htm", ""},
        {"Select Payee", Make<pickers::PayeeBox>(), "selectpayee.htm", ""},
        {"account list", Make<pickers::AccountListWindow>(), "selectaccountlist.htm", ""},
        {"payee list", Make<pickers::PayeeListWindow>(), "selectpayeepayorlist.htm", ""},
        {"Account Qualifier", Make<pickers::AccountQualifierDialog>(), "accountqualifier.htm", ""},
        {"Add Qualifier", Make<pickers::AddQualifierDialog>(), "addqualifier.htm", ""},
        {"Select Qualifier Table", Make<pickers::SelectQualifierTableWindow>(), "selectqualifiertable.htm", ""},
        {"Edit Qualifier Table", Make<pickers::EditQualifierTableWindow>(), "editqualifiertable.htm", ""},
        {"Enter Symbol", Make<pickers::EnterSymbolDialog>(), "entersymbol.htm", ""},
        // Behind the Add Family dialog's List button the list is titled "Open", which is no page of the help.
        {"Open Entity",
         Made([] {
             // Its pop-up menu as the user ADMIN finds it in test mode, with Clear In Use.
             const int16_t mode = GLOBAL.ICommon[16];
             GLOBAL.ICommon[16] = 9;
             users::SetCurrentUser(QStringLiteral("ADMIN"), 3);
             auto d = std::make_unique<OpenEntityDialog>(QStringLiteral("Open"));
             d->FillPopup(*new QMenu(d.get()));
             users::SetCurrentUser(QString(), 0);
             GLOBAL.ICommon[16] = mode;
             return std::unique_ptr<QWidget>(std::move(d));
         }),
         "openentity.htm", "imgHelp"},
        {"Select Type", Make<SelectTypeDialog>(QString()), "selecttype.htm", ""},
        {"Login", Make<LoginDialog>(QStringLiteral("Login")), "login.htm", "cmdLogin_3"},
        {"Switch User", Make<LoginDialog>(QStringLiteral("Switch User")), "switchuser.htm", "cmdLogin_3"},
        {"Manage User Profiles", Make<ManageUsersWindow>(), "manageuserprofiles.htm", ""},
        {"Copy Permissions", Make<CopyPermissionsDialog>(), "copypermissions.htm", "cmdCopyPermissions_3"},
        // A new user is edited on the Edit User page: "New User" is no page of the help.
        {"New User", Make<UserEditorWindow>(QStringLiteral("New User"), std::vector<int>{3, bob}, -1),
         "edituser.htm", "cmdEditUser_5"},
        {"Edit User", Make<UserEditorWindow>(QStringLiteral("Edit User"), std::vector<int>{3, bob}, 1),
         "edituser.htm", "cmdEditUser_5"},
        {"Edit All Users", Make<UserEditorWindow>(QStringLiteral("Edit All Users"), std::vector<int>{3, bob}, 1),
         "editallusers.htm", "cmdEditUser_5"},
        {"Logged In Users", Make<LoggedInUsersWindow>(), "viewloggedinusers.htm", "HelpButton"},
        {"Software Update", Make<update::UpdateInfoWindow>(), "receivingsoftwareupdates.htm", "cmdHelp"},
        {"change list", Make<update::ChangeListDialog>(), "softwareupdate.htm", ""},
        {"index download", Made([this] {
             return std::unique_ptr<QWidget>(new update::FtpDownloadWindow("qxroi.ini", folders.home() + "/", ""));
         }),
         "softwareupdate.htm", "cmdHelp"},
        {"Network Connection Test", Make<update::NetworkTestDialog>(), "testingyournetworkconnection.htm", "cmdHelp"},
        {"Delete Report", Make<ListBoxDialog>(deleteReport), "deletereport.htm", "cmdListBox_3"},
        {"Change Report Titles", Make<ListBoxDialog>(titles), "changereporttitles.htm", "cmdListBox_3"},
        {"Change Indexes", Make<SelectionListsDialog>(indexes), "changeindexes.htm", ""},
        {"help window", Make<HelpWindow>(), "usinghelp.htm", ""},
        // The boxes and file dialogs of the UI service, as the program shows them.
        {"Add New Report",
         [](const Visitor& check) {
             ScopedUi shown(std::make_unique<platform::QtUiService>());
             // The box File | Add New Custom Report... asks with, once a report is shown.
             Opened([] {
                 platform::ui().inputBox(QStringLiteral("Enter New Report Title:"), QStringLiteral("Add New Report"),
                                         QString());
             })(check);
         },
         "addnewreport.htm", ""},
        // A small box whose title is no page of the help: the page of the window it serves.
        {"Row Height",
         [this](const Visitor& check) {
             ScopedUi shown(std::make_unique<platform::QtUiService>());
             window->show();
             QApplication::setActiveWindow(window);
             Opened([this] { window->RowHeight(); })(check);
         },
         "reportgrid.htm", ""},
        // The desktop's dialogs the program opens: page set-up (File | Print Setup..., and Print Setup... of the
        // Print dialog) and the colour dialog (View | Set Alternate Back Color..., Format Cells, Report Setup).
        {"Print Setup", Opened([this] { window->mnuFilePrintSetup->trigger(); }), "printsetup.htm", ""},
        {"Print Setup of the Print dialog",
         [this](const Visitor& check) {
             output::ReportPrintDialog print(document, report::Grid(), NoRender());
             print.show();
             auto* setup = print.findChild<QAbstractButton*>(QStringLiteral("cmdPrint4"));
             ASSERT_NE(setup, nullptr);
             Opened([setup] { setup->click(); })(check);
         },
         "printsetup.htm", ""},
        {"Select Color", Opened([this] { window->mnuViewSetAltBackColor->trigger(); }), "selectcolor.htm", ""},
        {"Save As",
         [](const Visitor& check) {
             ScopedUi shown(std::make_unique<platform::QtUiService>());
             Opened([] { report::SaveReportAsCommand(); })(check);
         },
         "saveas.htm", ""},
        {"Open",
         [](const Visitor& check) {
             ScopedUi shown(std::make_unique<platform::QtUiService>());
             QString name;
             Opened([&] { report::AskOpenReportFile(name, 1); })(check);
         },
         "open.htm", ""},
    };
    for (int group : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11}) {
        static const std::map<int, const char*> pages = {
            {1, "income&cash-flowoptions.htm"},          {2, "balancesheetoptions.htm"},
            {3, "taxscheduleoptions.htm"},               {4, "investmentreportoptions.htm"},
            {5, "transactionentryreportoptions.htm"},    {6, "transbyaccountreportoptions.htm"},
            {7, "transbypayeereportoptions.htm"},        {8, "chartofaccountsreportoptions.htm"},
            {10, "returnoninvestmentreportoptions.htm"}, {11, "strandelreportoptions.htm"}};
        cases.push_back({"report options", Make<ReportOptionsDialog>(group), pages.at(group), ""});
    }
    return cases;
}

}  // namespace

// F1 in every window opens the window's own page (the page exists), and so does its Help button; a caption that is
// no page (a list titled "Open", a new user's editor) opens the page of what the window is, not the index.
TEST_F(WindowHelp, F1AndTheHelpButtonOpenEveryWindowsOwnPage) {
    HelpPageCatcher help;
    for (const WindowCase& c : Cases()) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QFileInfo(QDir(SourceHelp()).filePath(QString::fromLatin1(c.page))).isFile()) << c.page;
        c.visit([&](QWidget* w) {
            EXPECT_EQ(help.pressF1(w).toStdString(), std::string(c.page));
            if (*c.helpButton) {
                auto* button = w->findChild<QAbstractButton*>(QString::fromLatin1(c.helpButton));
                ASSERT_NE(button, nullptr) << c.helpButton;
                help.pages.clear();
                button->click();
                EXPECT_EQ(help.pages.join(", ").toStdString(), std::string(c.page));
            }
        });
    }
}

// F1 opens the window's page wherever the focus is in it: in each control the keys can reach (a search box, a list,
// a box of the window), not only in the one that has the focus when it opens.
TEST_F(WindowHelp, F1OpensTheWindowsPageFromEachOfItsControls) {
    HelpPageCatcher help;
    QStringList missed;
    for (const WindowCase& c : Cases()) {
        c.visit([&](QWidget* w) {
            help.pressF1(w);  // shown and active
            for (QWidget* control : w->findChildren<QWidget*>()) {
                if (!control->isVisible() || !control->isEnabled() || control->window() != w) continue;
                if ((control->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
                control->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                if (QApplication::focusWidget() != control) continue;
                help.pages.clear();
                QTest::keyClick(control, Qt::Key_F1);
                QApplication::processEvents();
                const QString page = help.pages.isEmpty() ? QString() : help.pages.last();
                if (page != QLatin1String(c.page))
                    missed << QString::fromLatin1(c.what) + ": " + control->metaObject()->className() + " " +
                                  control->objectName() + " -> " + (page.isEmpty() ? QStringLiteral("nothing") : page);
            }
        });
    }
    EXPECT_TRUE(missed.isEmpty()) << missed.join(QLatin1Char('\n')).toStdString();
}

// Open Entity as the program opens it, from the List... button of Add Family or Entity: F1 in its search box (where
// a user types the name) and in its list open its page, and so does its Help button.
TEST_F(WindowHelp, OpenEntityFromAddFamilyOpensItsPage) {
    HelpPageCatcher help;
    AddFamilyDialog add(QStringList(), true);  // adding an entity: List... is open
    add.show();
    QApplication::processEvents();
    auto* list = add.findChild<QAbstractButton*>(QStringLiteral("cmdAdd1"));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isEnabled());
    bool seen = false;
    QTimer::singleShot(0, &add, [&] {
        auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(open, nullptr);
        seen = true;
        open->activateWindow();
        QApplication::setActiveWindow(open);
        QApplication::processEvents();
        auto* search = open->findChild<QLineEdit*>();
        ASSERT_NE(search, nullptr);
        search->setFocus();
        QTest::keyClicks(search, "Tar");
        help.pages.clear();
        QTest::keyClick(search, Qt::Key_F1);
        QApplication::processEvents();
        EXPECT_EQ(help.pages.join(", ").toStdString(), "openentity.htm");
        help.pages.clear();
        open->findChild<QAbstractButton*>(QStringLiteral("imgHelp"))->click();
        EXPECT_EQ(help.pages.join(", ").toStdString(), "openentity.htm");
        open->reject();
    });
    list->click();
    EXPECT_TRUE(seen);
}

// A page names in bold the captions of its window (or of a window it links to): a command the page promises is
// one the program has. Menu paths follow the menu bars.
TEST_F(WindowHelp, EveryCaptionAPageNamesIsOneOfItsWindow) {
    std::map<QString, QSet<QString>> captionsOfPage;  // page file -> captions of its windows
    QSet<QString> all;
    MenuNode menus;
    for (const WindowCase& c : Cases()) {
        c.visit([&](QWidget* w) {
            const QSet<QString> captions = CaptionsOf(w);
            captionsOfPage[QString::fromLatin1(c.page)] += captions;
            all += captions;
            for (const QMenuBar* bar : w->findChildren<QMenuBar*>())
                for (const QAction* top : bar->actions())
                    if (top->menu()) AddMenuTree(top->menu(), menus.items[Plain(top->text())]);
        });
    }
    ASSERT_GT(all.size(), 500);

    static const QRegularExpression bold(QStringLiteral("<b>(.*?)</b>"), QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression link(QStringLiteral(R"re(href="([^"#]+)[^"]*")re"));
    const QDir dir(SourceHelp());
    QStringList unknown;
    for (const QString& page : dir.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        const QString html = ReadText(dir.filePath(page));
        QSet<QString> allowed;
        if (captionsOfPage.count(page)) {
            allowed = captionsOfPage[page];
            for (auto m = link.globalMatch(html); m.hasNext();) {
                const QString target = QUrl::fromPercentEncoding(m.next().captured(1).toUtf8());
                if (captionsOfPage.count(target)) allowed += captionsOfPage[target];
            }
        } else {
            allowed = all;  // the contents, the procedures, the report groups: any window
        }
        for (auto m = bold.globalMatch(html); m.hasNext();) {
            const QString text = PageText(m.next().captured(1));
            const QStringList path = text.split(QStringLiteral(" | "));
            if (path.size() > 1) {
                const MenuNode* node = &menus;
                for (const QString& step : path) {
                    const auto next = node->items.find(step);
                    node = next == node->items.end() ? nullptr : &next->second;
                    if (!node) break;
                }
                if (!node) unknown << page + ": menu " + text;
                continue;
            }
            bool found = allowed.contains(text);
            // A caption that carries what it shows ("Month & Year (Dec 06-08)", "Available (12)").
            for (auto it = allowed.cbegin(); !found && it != allowed.cend(); ++it)
                found = it->startsWith(text + QStringLiteral(" ("));
            if (!found) unknown << page + ": " + text;
        }
    }
    EXPECT_TRUE(unknown.isEmpty()) << unknown.join(QLatin1Char('\n')).toStdString();
}

// The access key of a caption ("Save As PD&F..." -> 'F'), upper-cased; none when it has none ("&&" is an "&").
QChar AccessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

// The keys of one menu's shown items, each with the items that use it.
void MenuKeys(const QMenu* menu, const QString& path, QStringList& clashes) {
    std::map<QChar, QStringList> keys;
    for (const QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        const QChar key = AccessKey(a->text().section(QLatin1Char('\t'), 0, 0));
        if (!key.isNull()) keys[key] << a->text().section(QLatin1Char('\t'), 0, 0);
        if (a->menu()) MenuKeys(a->menu(), path + " | " + Plain(a->text()), clashes);
    }
    for (const auto& [key, items] : keys)
        if (items.size() > 1) clashes << path + ": " + QString(key) + " in " + items.join(", ");
}

// The access keys of a window's shown controls and of its menu bar, and of each of its menus, each once.
QStringList AccessKeyClashes(QWidget* w) {
    QStringList clashes;
    std::map<QChar, QStringList> keys;
    auto add = [&](const QWidget* control, const QString& text) {
        if (!control->isVisible()) return;
        const QChar key = AccessKey(text);
        if (!key.isNull()) keys[key] << text;
    };
    for (const auto* b : w->findChildren<QAbstractButton*>()) add(b, b->text());
    for (const auto* l : w->findChildren<QLabel*>())
        if (l->buddy() != nullptr) add(l, l->text());
    for (const auto* g : w->findChildren<QGroupBox*>()) add(g, g->title());
    for (const auto* t : w->findChildren<QTabWidget*>())
        for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i)) add(t, t->tabText(i));
    for (const QMenuBar* bar : w->findChildren<QMenuBar*>()) {
        if (!bar->isVisible()) continue;
        for (const QAction* top : bar->actions()) {
            if (!top->isVisible()) continue;
            const QChar key = AccessKey(top->text());
            if (!key.isNull()) keys[key] << top->text();
            if (top->menu()) MenuKeys(top->menu(), Plain(top->text()), clashes);
        }
    }
    for (const auto& [key, texts] : keys)
        if (texts.size() > 1) clashes << QString(key) + " in " + texts.join(", ");
    return clashes;
}

// Every window the program opens gives each access key to one control or menu of its own: a key shared by two
// captions would reach only one of them (or, for a menu item, only step between them). The captions below share
// their key as the suite's own windows give them, and keep it: the key goes to the first of them in the window's
// order, and pressed again to the next (a menu steps between its items); the two frames of a range dialog name the
// same months and years.
TEST_F(WindowHelp, EachAccessKeyIsUsedOnceInAWindow) {
    static const QSet<QString> given = {
        QStringLiteral("Orbisk): Options: U in Show Stat&us Bar, Software &Update Reminder"),
        QStringLiteral("Orbisk Selection): U in &Use Chart of Accounts Selection, Acco&unt:"),
        QStringLiteral("Orbisk Selection): Y in &Year Range (08 - 08)..., Pa&yee/or:"),
        QStringLiteral("Edit Families & Entities): Properties | Sort: A in &Apr %, &Aug %"),
        QStringLiteral("Edit Families & Entities): Properties | Sort: N in Entity &Name, &Nov %"),
        QStringLiteral("Edit Families & Entities): Properties | Sort: Y in &Year, Ma&y %"),
        QStringLiteral("Edit Families & Entities): Properties: E in &Edit Ownership %, R&eplace in Ownership %..."),
        QStringLiteral("Edit Families & Entities): Properties: R in &Repeat %, &Reset Column Widths"),
        QStringLiteral("Edit Families & Entities): Options: S in &Small Icons, Show &Status Bar"),
        QStringLiteral("Chart of Accounts Selection): Options: S in &Small Icons, Show &Status Bar"),
        QStringLiteral("Replace): W in Match &whole word only, Replace &with:"),
        QStringLiteral("Replace in Ownership %): W in Match &whole word only, Replace &with:"),
        QStringLiteral("Period Range): E in Y&ear:, Y&ear:"),
        QStringLiteral("Period Range): J in &JanFebMarApr, &JanFebMarApr"),
        QStringLiteral("Period Range): S in &SepOctNovDec, &SepOctNovDec"),
        QStringLiteral("Period Range): Y in Ma&yJunJulAug, Ma&yJunJulAug"),
        QStringLiteral("Month Range): J in &JanFebMarApr, &JanFebMarApr"),
        QStringLiteral("Month Range): S in &SepOctNovDec, &SepOctNovDec"),
        QStringLiteral("Month Range): Y in Ma&yJunJulAug, Ma&yJunJulAug"),
        QStringLiteral("Select Type): A in &A - U.S. Corporation, &A - ADR"),
        QStringLiteral("Select Type): H in &H - Mortgage, &Help"),
        QStringLiteral("Select Type): X in &X - Index, &X - Index"),
        QStringLiteral("New User): S in Di&sable User, &Single User"),
        QStringLiteral("Edit User): S in Di&sable User, &Single User"),
        QStringLiteral("Edit All Users): S in Di&sable User, &Single User"),
        QStringLiteral("Balance Sheet Options): E in Print D&etail, Print D&etail"),
        QStringLiteral("Balance Sheet Options): O in Print T&otal, Print T&otal"),
        QStringLiteral("Investment Report Options): I in Show Only D&ifferences, Alphabet&ical"),
    };
    QStringList clashes;
    for (const WindowCase& c : Cases()) {
        c.visit([&](QWidget* w) {
            w->show();
            QApplication::processEvents();
            for (const QString& clash : AccessKeyClashes(w)) {
                const QString where = w->windowTitle() + "): " + clash;
                if (!given.contains(where)) clashes << QString::fromLatin1(c.what) + " (" + where;
            }
        });
    }
    EXPECT_TRUE(clashes.isEmpty()) << clashes.join(QLatin1Char('\n')).toStdString();
}

// The search lists a page by its title as the page shows it: an "&" in a title reads "&", never "&amp;".
TEST(HelpSearch, ResultTitlesReadAsThePagesShowThem) {
    TempFolders folders;
    ScopedScriptedUi ui;
    ASSERT_TRUE(QDir().mkpath(folders.inHome("help")));
    for (const QString& file : QDir(SourceHelp()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(SourceHelp()).filePath(file), folders.inHome("help/" + file)));
    HelpWindow w;
    const QStringList hits = w.Search(QStringLiteral("ownership"));
    QStringList titles;
    for (int i = 0; i < w.results()->count(); ++i) titles << w.results()->item(i)->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Edit Families & Entities"))) << titles.join(", ").toStdString();
    for (const QString& t : titles) EXPECT_FALSE(t.contains(QLatin1String("&amp;"))) << t.toStdString();
    EXPECT_TRUE(titles.contains(QStringLiteral("Update Ownership %")));
}
