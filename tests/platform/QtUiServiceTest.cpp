#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QTreeView>
#include <QMessageBox>
#include <QPushButton>

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/ui/WindowCaptions.h"
#include "platform/ui/QtUiService.h"
#include "support/ScriptedUi.h"

using namespace platform;

namespace {

MessageBoxRequest Box(int buttons, int defaultButton = MB_DEFBUTTON1, int icon = MB_ICONNONE) {
    MessageBoxRequest request;
    request.text = "Line 1\r\nLine 2";
    request.title = "Box title";
    request.buttons = buttons;
    request.icon = icon;
    request.defaultButton = defaultButton;
    return request;
}

}  // namespace

TEST(QtUiService, EscapeGivesCancelWhereTheBoxHasOne) {
    ScopedUi qt(std::make_unique<QtUiService>());
    const auto escape = [](QWidget* modal) { PressKey(modal, Qt::Key_Escape); };
    WhenModal(escape);
    EXPECT_EQ(ui().messageBox(Box(MB_YESNOCANCEL)), IDCANCEL);
    WhenModal(escape);
    EXPECT_EQ(app::YesNoCancelBox("Save changes?"), 3);
    WhenModal(escape);
    EXPECT_EQ(app::YesNoCancelBoxDefNo("Delete?"), 2);
    WhenModal(escape);
    EXPECT_EQ(ui().messageBox(Box(MB_OK)), IDOK);
}

TEST(QtUiService, ShowsIconTitleTextAndDefault) {
    ScopedUi qt(std::make_unique<QtUiService>());
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        PressKey(box, Qt::Key_Return);  // the default button
    });
    EXPECT_EQ(ui().messageBox(Box(MB_YESNOCANCEL, MB_DEFBUTTON2, MB_ICONQUESTION)), IDNO);
    EXPECT_EQ(title, "Box title");
    EXPECT_EQ(text, "Line 1\nLine 2");
    EXPECT_EQ(icon, QMessageBox::Question);
}

// A short text under a long title: the box is as wide as its title bar needs, so the title is shown whole.
TEST(QtUiService, AShortBoxIsWideEnoughForItsTitle) {
    ScopedUi qt(std::make_unique<QtUiService>());
    MessageBoxRequest request = Box(MB_OK, MB_DEFBUTTON1, MB_ICONINFORMATION);
    request.text = " 17 replacements made.";
    request.title = "Replace in Ownership % of Tarrow Family Trust";
    int width = 0, needed = 0;
    WhenModal([&](QWidget* modal) {
        width = modal->width();
        needed = app::CaptionBarWidth(modal, modal->windowTitle());
        PressKey(modal, Qt::Key_Return);
    });
    EXPECT_EQ(ui().messageBox(request), IDOK);
    EXPECT_GT(needed, 0);
    EXPECT_GE(width, needed);
}

TEST(QtUiService, AbortRetryIgnoreCannotBeEscaped) {
    ScopedUi qt(std::make_unique<QtUiService>());
    bool stillOpen = false;
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        PressKey(box, Qt::Key_Escape);
        box->close();
        QTimer::singleShot(50, [&stillOpen, box] {
            stillOpen = QApplication::activeModalWidget() == box && box->isVisible();
            box->button(QMessageBox::Retry)->click();
        });
    });
    EXPECT_EQ(ui().messageBox(Box(MB_ABORTRETRYIGNORE, MB_DEFBUTTON3)), IDRETRY);
    EXPECT_TRUE(stillOpen);
}

TEST(QtUiService, WaitCursorIsAState) {
    QtUiService service;
    service.setWaitCursor(true);
    service.setWaitCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    service.setWaitCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    service.setWaitCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(QtUiService, FileFilters) {
    EXPECT_EQ(QtUiService::QtFileFilter("Text (*.txt)|*.txt|All Files|*.*"), "Text (*.txt);;All Files (*.*)");
    EXPECT_EQ(QtUiService::QtFileFilter("Books|*.mdb;*.db"), "Books (*.mdb *.db)");
    EXPECT_EQ(QtUiService::QtFileFilter("Images (*.png)"), "Images (*.png)");
}

// The open and save dialogs name the kinds of file as the filter does ("Report files *.qor", not "Report files *.qor
// (*.qor)"), and show a file's size, kind and date whole (the kind read "pla...ent", the date "16 Dec...:08:01").
TEST(QtUiService, TheFileDialogsShowTheirFilterTextsAndAFilesDetailsWhole) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile report(folder.filePath("Tarrow income.qor"));
    ASSERT_TRUE(report.open(QIODevice::WriteOnly));
    report.write(QByteArray(7000, 'x'));
    report.close();
    ScopedUi qt(std::make_unique<QtUiService>());
    for (bool open : {true, false}) {
        SCOPED_TRACE(open ? "Open" : "Save As");
        QStringList kinds, cut;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"))
                for (int i = 0; i < types->count(); ++i) kinds << types->itemText(i);
            auto* view = dialog->findChild<QTreeView*>("treeView");
            ASSERT_NE(view, nullptr);
            // The folder is read in the background: its file is listed once it has been read.
            for (int i = 0; i < 500 && view->model()->rowCount(view->rootIndex()) == 0; ++i) QTest::qWait(10);
            QApplication::processEvents();
            const QModelIndex file = view->model()->index(0, 0, view->rootIndex());
            ASSERT_TRUE(file.isValid());
            for (int c = 1; c < view->header()->count(); ++c) {
                if (view->isColumnHidden(c)) continue;
                const QString text = view->model()->index(0, c, view->rootIndex()).data().toString();
                const int needed = view->fontMetrics().horizontalAdvance(text);
                if (view->columnWidth(c) < needed)
                    cut << text + ": " + QString::number(view->columnWidth(c)) + " of " + QString::number(needed);
            }
            dialog->reject();
        });
        const QString filter = "Report files *.qor|*.qor|All files *.*|*.*";
        EXPECT_EQ(open ? ui().chooseOpenFile("Open", folder.path(), filter)
                       : ui().chooseSaveFile("Save As", folder.path(), filter),
                  "");
        EXPECT_EQ(kinds.join(" | ").toStdString(), "Report files *.qor | All files *.*");
        EXPECT_EQ(cut.join("; ").toStdString(), "");
    }
}

// A name longer than the folder's file system takes greys Save, and a line under the name says why (the length and
// the most the folder takes); a name that fits takes the line away again.
TEST(QtUiService, SaveAsSaysWhyANameTooLongIsRefused) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScopedUi qt(std::make_unique<QtUiService>());
    QString saying, afterShort;
    bool saveEnabled = true, shownLong = false, shownShort = true;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        const auto closed = qScopeGuard([dialog] { dialog->reject(); });
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* reason = dialog->findChild<QLabel*>("lblNameRefused");
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(reason, nullptr);
        edit->setText(QString(296, 'a') + ".qor");
        QApplication::processEvents();
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        QPushButton* save = buttons->button(QDialogButtonBox::Save);
        ASSERT_NE(save, nullptr);
        saveEnabled = save->isEnabled();
        shownLong = reason->isVisibleTo(dialog);
        saying = reason->text();
        edit->setText("Tarrow income.qor");
        QApplication::processEvents();
        shownShort = reason->isVisibleTo(dialog);
    });
    EXPECT_EQ(ui().chooseSaveFile("Save As", folder.path(), "Report files *.qor|*.qor"), "");
    EXPECT_FALSE(saveEnabled);
    EXPECT_TRUE(shownLong);
    EXPECT_EQ(saying.toStdString(), "The name has 300 characters; a file name in this folder may have at most 255. "
                                    "Shorten the name to save.");
    EXPECT_FALSE(shownShort);
}

// The file system counts a name's bytes, not its characters: 95 "€" and ".qor" are 99 characters but 289 bytes (3
// each, and 4 for the ending), more than the 255 a name may take. Save stays grey, the line says why in bytes, and
// Enter in the name does not take the name (the save would fail after the dialog with no way to succeed).
TEST(QtUiService, SaveAsCountsANamesBytes) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ScopedUi qt(std::make_unique<QtUiService>());
    QString saying;
    bool saveEnabled = true, shown = false, stillOpen = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        const auto closed = qScopeGuard([dialog] { dialog->reject(); });
        auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* reason = dialog->findChild<QLabel*>("lblNameRefused");
        ASSERT_NE(edit, nullptr);
        ASSERT_NE(reason, nullptr);
        edit->setText(QString(95, QChar(0x20AC)) + ".qor");
        QApplication::processEvents();
        auto* buttons = dialog->findChild<QDialogButtonBox*>("buttonBox");
        ASSERT_NE(buttons, nullptr);
        saveEnabled = buttons->button(QDialogButtonBox::Save)->isEnabled();
        shown = reason->isVisibleTo(dialog);
        saying = reason->text();
        static_cast<QDialog*>(dialog)->accept();  // Enter in the name
        stillOpen = dialog->isVisible();
    });
    EXPECT_EQ(ui().chooseSaveFile("Save As", folder.path(), "Report files *.qor|*.qor"), "");
    EXPECT_FALSE(saveEnabled);
    EXPECT_TRUE(shown);
    EXPECT_EQ(saying.toStdString(), "The name has 99 characters, which take 289 bytes; a file name in this folder may "
                                    "take at most 255 bytes. Shorten the name to save.");
    EXPECT_TRUE(stillOpen);
}
