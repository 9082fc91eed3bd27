#include "platform/ui/QtUiService.h"

#include <QApplication>

#include "app/ui/ProgressDialog.h"
#include <QCloseEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "app/CommonArea.h"
#include "app/Help.h"
#include "app/HelpTopics.h"
#include "app/ui/HelpKey.h"
#include "app/ui/AboutDialog.h"
#include "app/ui/AlertThreeButtonDialog.h"
#include "app/ui/AlertCheckDialog.h"
#include "app/ui/ListBoxDialog.h"
#include "app/ui/OptionBoxDialog.h"
#include "app/ui/SelectionListsDialog.h"
#include "app/ui/SelectTypeDialog.h"
#include "app/ui/WindowCaptions.h"
#include "platform/TerminationSignal.h"

#include <cstdio>

namespace platform {

namespace {

QMessageBox::StandardButton StandardOf(const QString& name) {
    switch (AnswerCode(name)) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    case IDNO: return QMessageBox::No;
    default: return QMessageBox::NoButton;
    }
}

// A box that Escape and the close button cannot dismiss unless it has a Cancel button or only OK, as the
// platform's boxes behave (an Abort/Retry/Ignore box must get one of its three answers).
class MessageBox : public QMessageBox {
public:
    MessageBox(bool escapable, QWidget* parent) : QMessageBox(parent), escapable_(escapable) {}

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (!escapable_ && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (!escapable_) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool escapable_;
};

// A box nobody answers (the program ending at a signal or without its display): its text goes to standard error,
// so that what it said is not lost, and it takes its unattended answer.
int AnswerUnattended(const MessageBoxRequest& request) {
    std::fprintf(stderr, "%s\n",
                 qUtf8Printable(QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
    std::fflush(stderr);
    return UnattendedAnswer(request);
}

QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

}  // namespace

QtUiService::~QtUiService() {
    if (waitCursor_ && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

bool QtUiService::showsWindows() const {
    const QString name = QGuiApplication::platformName();
    return name != QLatin1String("offscreen") && name != QLatin1String("minimal");
}

int QtUiService::messageBox(const MessageBoxRequest& request) {
    if (EndingUnattended()) return AnswerUnattended(request);
    const QStringList names = ButtonNames(request.buttons);
    const bool hasCancel = names.contains(QStringLiteral("Cancel"));
    const bool okOnly = names.size() == 1;
    MessageBox box(hasCancel || okOnly, DialogParent());
    box.setWindowTitle(request.title.isEmpty() ? GLOBAL.sTitle : request.title);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    switch (request.icon) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONINFORMATION: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    QList<QAbstractButton*> buttons;
    for (const QString& name : names) buttons << box.addButton(StandardOf(name));
    const int defaultIndex = request.defaultButton == MB_DEFBUTTON3   ? 2
                             : request.defaultButton == MB_DEFBUTTON2 ? 1
                                                                      : 0;
    QAbstractButton* defaultButton = buttons.value(defaultIndex, buttons.first());
    box.setDefaultButton(qobject_cast<QPushButton*>(defaultButton));
    if (hasCancel) box.setEscapeButton(buttons[names.indexOf(QStringLiteral("Cancel"))]);
    else if (okOnly) box.setEscapeButton(buttons.first());

    QAbstractButton* help = request.helpTopic.isEmpty() ? nullptr : box.addButton(QMessageBox::Help);
    // The box is at least as wide as its title bar needs to show the title whole: the box sizes itself to its text
    // and buttons when shown, and a short text under a long title ("Replace in Ownership %") left the window manager
    // to cut the title.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(app::CaptionBarWidth(&box, box.windowTitle()), 0, QSizePolicy::Minimum,
                                      QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    box.exec();
    while (help && box.clickedButton() == help) {
        app::ShowHelp(request.helpTopic);
        box.exec();
    }
    const int index = buttons.indexOf(box.clickedButton());
    if (index >= 0) return AnswerCode(names[index]);
    // Closed at a termination signal while it was open.
    if (EndingUnattended()) return AnswerUnattended(request);
    return hasCancel ? IDCANCEL : AnswerCode(names[buttons.indexOf(defaultButton)]);
}

void QtUiService::setWaitCursor(bool on) {
    if (on == waitCursor_ || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    waitCursor_ = on;
    if (on) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else QGuiApplication::restoreOverrideCursor();
}

QString QtUiService::QtFileFilter(const QString& filter) {
    if (!filter.contains(u'|')) return filter;
    const QStringList parts = filter.split(u'|');
    QStringList qtFilters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(u';', u' ').simplified();
        qtFilters << (parts[i].contains(u'(') ? parts[i] : parts[i] + QStringLiteral(" (") + patterns + u')');
    }
    return qtFilters.join(QStringLiteral(";;"));
}

namespace {

// The longest file name the folder's file system takes (NAME_MAX there), -1 when it cannot say.
long LongestNameIn(const QString& folder) {
    return ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
}

// The bytes a name takes on the file system (the file system counts bytes, not characters: "€" takes three), and the
// most a name in the path's folder may take, -1 when it cannot say.
qsizetype NameBytes(const QString& name) { return QFile::encodeName(name).size(); }
long LongestNameFor(const QString& path, QString* name = nullptr) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash > 0 ? path.left(slash) : QStringLiteral("/");
    if (name) *name = path.mid(slash + 1);
    return path.mid(slash + 1).isEmpty() || QFileInfo(path).isDir() ? -1 : LongestNameIn(folder);
}

// The dialog greys Save for a name of more characters than its folder's file system takes, and says nothing; a name
// of fewer characters but more bytes it lets through, and the save fails after it. A line under the name says why
// while the name is too long, Save stays grey for a name of too many bytes too, and the dialog takes no such name.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    void accept() override {
        if (acceptMode() == AcceptSave) {
            const QString path = selectedFiles().value(0);
            const long longest = LongestNameFor(path);
            if (longest > 0 && NameBytes(path.mid(path.lastIndexOf(u'/') + 1)) > longest) return;
        }
        QFileDialog::accept();
    }
};

void SayWhyANameIsRefused(QFileDialog& dialog) {
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (grid == nullptr || edit == nullptr) return;
    auto* reason = new QLabel(&dialog);
    reason->setObjectName(QStringLiteral("lblNameRefused"));
    reason->setWordWrap(true);
    reason->hide();
    grid->addWidget(reason, grid->rowCount(), 0, 1, grid->columnCount());
    QObject::connect(edit, &QLineEdit::textChanged, reason, [&dialog, reason] {
        QString name;
        const long longest = LongestNameFor(dialog.selectedFiles().value(0), &name);
        const qsizetype bytes = NameBytes(name);
        const bool tooLong = longest > 0 && bytes > longest;
        if (tooLong && bytes == name.size())
            reason->setText(QStringLiteral("The name has %1 characters; a file name in this folder may have at most "
                                           "%2. Shorten the name to save.")
                                .arg(name.size())
                                .arg(longest));
        else if (tooLong)
            reason->setText(QStringLiteral("The name has %1 characters, which take %2 bytes; a file name in this "
                                           "folder may take at most %3 bytes. Shorten the name to save.")
                                .arg(name.size())
                                .arg(bytes)
                                .arg(longest));
        reason->setVisible(tooLong);
        if (tooLong)
            if (auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox")))
                if (QPushButton* save = buttons->button(QDialogButtonBox::Save)) save->setEnabled(false);
    });
}

// The program's own file dialog rather than the desktop's: F1 opens its help page ("Open" or "Save As") as in every
// other dialog of the program, which a dialog of another process cannot offer. It starts at the path given: a
// folder, or a file whose folder it opens with the name filled in.
QString RunFileDialog(QFileDialog::AcceptMode mode, const QString& title, const QString& path, const QString& filter) {
    SaveFileDialog dialog(DialogParent(), title, path, QtUiService::QtFileFilter(filter));
    const bool open = mode == QFileDialog::AcceptOpen;
    dialog.setObjectName(open ? QStringLiteral("dlgOpen") : QStringLiteral("dlgSaveAs"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    app::InstallHelpKey(&dialog, open ? QStringLiteral("Open") : QStringLiteral("Save As"));
    // The kinds of file read as the filter names them ("Report files *.qor"), not followed by their patterns again.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // The size, kind and date of a file shown whole ("plain text document", not "pla...ent"); the name takes the rest.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        QHeaderView* header = view->header();
        header->setStretchLastSection(false);
        for (int c = 0; c < header->count(); ++c)
            header->setSectionResizeMode(c, c == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
    if (!open) SayWhyANameIsRefused(dialog);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}

}  // namespace

QString QtUiService::chooseOpenFile(const QString& title, const QString& folder, const QString& filter) {
    return RunFileDialog(QFileDialog::AcceptOpen, title, folder, filter);
}

QString QtUiService::chooseSaveFile(const QString& title, const QString& suggestedPath, const QString& filter) {
    return RunFileDialog(QFileDialog::AcceptSave, title, suggestedPath, filter);
}

void QtUiService::processEvents() {
    if (!DisplayGone()) QCoreApplication::processEvents();
}

AlertCheckResult QtUiService::alertCheckBox(const AlertCheckRequest& request) {
    if (EndingUnattended()) return AlertCheckResult{IDCANCEL, request.checked};
    AlertCheckDialog dialog(request, DialogParent());
    dialog.exec();
    return dialog.result();
}

int QtUiService::alertThreeButtons(const AlertThreeRequest& request) {
    if (EndingUnattended()) return IDCANCEL;
    AlertThreeRequest titled = request;
    if (titled.title.isEmpty()) titled.title = GLOBAL.sTitle;
    AlertThreeButtonDialog dialog(titled, DialogParent());
    dialog.exec();
    return dialog.result();
}

}  // namespace platform

void platform::QtUiService::beep() { QApplication::beep(); }

std::unique_ptr<platform::ProgressWindow> platform::QtUiService::createProgressWindow() {
    return std::make_unique<ProgressDialog>();
}

namespace platform {

void QtUiService::aboutBox(const QString& caption, const QString& text) {
    AboutDialog box(caption, text, QApplication::activeWindow());
    box.exec();
}

}  // namespace platform
int platform::QtUiService::optionBox(const OptionBoxRequest& request) {
    OptionBoxDialog dialog(request, DialogParent());
    dialog.exec();
    return dialog.result();
}

platform::SelectTypeResult platform::QtUiService::selectSecurityType(const QString& code) {
    SelectTypeDialog dialog(code, DialogParent());
    dialog.exec();
    if (dialog.okTag() == QLatin1String("False")) return {false, dialog.code()};
    return {true, code};
}

int platform::QtUiService::listBox(const ListBoxRequest& request) {
    ListBoxDialog dialog(request, DialogParent());
    dialog.exec();
    return dialog.result();
}

platform::SelectionListsResult platform::QtUiService::selectionLists(const SelectionListsRequest& request) {
    SelectionListsDialog dialog(request, DialogParent());
    dialog.exec();
    return dialog.result();
}

bool platform::QtUiService::passwordBox(const QString& prompt, const QString& title, int maxLength,
                                        QString& typed) {
    typed.clear();
    QDialog dialog(DialogParent());
    dialog.setObjectName(QStringLiteral("frmPasswordBox"));
    dialog.setWindowTitle(title);
    auto* layout = new QFormLayout(&dialog);
    auto* field = new QLineEdit(&dialog);
    field->setObjectName(QStringLiteral("txtPassword"));
    field->setEchoMode(QLineEdit::Password);  // every typed character shows as a mask
    if (maxLength > 0) field->setMaxLength(maxLength);
    layout->addRow(prompt, field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addRow(buttons);
    // F1: the page of the window that asks (Open Entity for an entity's password).
    const QString topic = app::IsHelpTopic(title) ? title : app::HelpTopicOfWindow(DialogParent());
    if (!topic.isEmpty()) app::InstallHelpKey(&dialog, topic);
    if (dialog.exec() != QDialog::Accepted) return false;
    typed = field->text();
    return true;
}

QString platform::QtUiService::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    QInputDialog dialog(DialogParent());
    dialog.setObjectName(QStringLiteral("frmInputBox"));
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    // The box is as narrow as its prompt: it widens to show its title whole ("Add New Report").
    app::KeepCaptionWhole(&dialog);
    // F1: the page of the box's title where the help has one ("Add New Report", "Enter Symbol"), else the page of the
    // window the box serves ("Row Height" of the report window: its page tells the command).
    const QString topic = app::IsHelpTopic(title) ? title : app::HelpTopicOfWindow(DialogParent());
    if (!topic.isEmpty()) app::InstallHelpKey(&dialog, topic);
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}
