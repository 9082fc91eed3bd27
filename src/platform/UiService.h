#pragma once
// The one way logic reaches the user. Logic, table modules, engines and exports call ui(); the running program
// installs the Qt implementation (platform/ui/QtUiService), tests and scripted runs the ScriptedUiService.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/ProgressWindow.h"

namespace platform {

// Message-box flags and answer codes with the values the suite's code has always used.
enum MsgButtons : int { MB_OK = 0, MB_OKCANCEL = 1, MB_ABORTRETRYIGNORE = 2, MB_YESNOCANCEL = 3, MB_YESNO = 4,
                        MB_RETRYCANCEL = 5 };
enum MsgIcon : int { MB_ICONNONE = 0, MB_ICONHAND = 0x10, MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30,
                     MB_ICONINFORMATION = 0x40 };
enum MsgDefault : int { MB_DEFBUTTON1 = 0, MB_DEFBUTTON2 = 0x100, MB_DEFBUTTON3 = 0x200 };
enum MsgAnswer : int { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7 };

struct MessageBoxRequest {
    QString text;   // lines separated by CR LF
    QString title;  // never empty: callers pass the program title when they have no own title
    int buttons = MB_OK;
    int icon = MB_ICONNONE;
    int defaultButton = MB_DEFBUTTON1;
    QString helpTopic = QString();  // when set, a Help button beside the others opens this help topic; the box stays open
};

// Names of the buttons of a MsgButtons value, in order ("OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No").
QStringList ButtonNames(int buttons);
// Answer code of a button name (case-insensitive), 0 when unknown.
int AnswerCode(const QString& buttonName);

// The alert with a check box: a heading, a message, a check box and Yes, No, Cancel, Help.
struct AlertCheckRequest {
    QString heading;
    QString message;       // lines separated by CR LF
    QString checkCaption;  // with its "&" access key
    bool checked = false;
    QString boxCaption;    // the dialog's caption; also its placement section and help topic
};
struct AlertCheckResult {
    int answer = 0;        // IDYES, IDNO, IDCANCEL, or 0 when closed from the title bar
    bool checked = false;  // the check box when the dialog closed (cleared when closed from the title bar)
};

// The alert with a caller-named third button: first button, Cancel, third button.
struct AlertThreeRequest {
    QString message;                              // lines separated by CR LF
    QString thirdCaption;                         // with its "&" access key
    QString firstCaption = QStringLiteral("O&K");
    QString title;                                // never empty
};
// Answers of the three-button alert: 1 first button, 2 Cancel, 3 third button, 0 closed from the title bar.

// The option box, laid out by its caller on the 80 x 25 character-cell screen (120 x 240 twips a cell).
struct OptionBoxRequest {
    QString caption;
    QStringList options;     // options 1..count, each with "&" before its access key where it has one
    int selected = 1;        // the option set on entry
    bool enabled = true;     // False: options greyed and OK disabled, the box only displays a choice
    int left = 0, top = 0;   // cells
    int width = 30;          // cells (the dialog is one cell and a half wider: 240 twips of border)
    int height = 17;         // rows
    int optionColumn = 1;    // cell of the options' left edge
};

// The "Select Type" dialog of security type codes.
struct SelectTypeResult {
    bool cancelled = true;
    QString code;  // the code shown when OK was chosen; the code passed in after Cancel
};

// The list window: one list, one item picked.
struct ListBoxRequest {
    QString caption;
    QString section;           // placement section
    QStringList items;
    int preselect = 0;         // 1-based; 0 none
    int left = 0, top = 0, width = 32, height = 10;  // cells and rows
    bool deleteMode = false;   // OK reads "&Delete" and asks before it closes
    bool deleteAll = false;    // the "Delete &All" button is shown and enabled
};
// Answers of the list window: the 1-based item, -1 Delete All confirmed, 0 cancelled.

// The two-list selector: available items (sorted) and the ordered current selection.
struct SelectionListsRequest {
    QString caption;
    QStringList available;     // already without the current items and empty names
    QStringList codes;         // parallel to available
    QStringList current;
    int maximum = 0;           // selection limit, 0 none
};
struct SelectionListsResult {
    QString answer = QStringLiteral("Cancel");  // "OK", "Cancel" or "Default"
    QStringList current;                        // the current list when the dialog closed
};

class UiService {
public:
    virtual ~UiService() = default;
    // Shows a modal box and returns its answer code. Escape/close gives IDCANCEL where the box has Cancel.
    virtual int messageBox(const MessageBoxRequest& request) = 0;
    // The hourglass: on = wait cursor, off = the normal pointer.
    virtual void setWaitCursor(bool on) = 0;
    // File choosers; an empty result means the user cancelled.
    virtual QString chooseOpenFile(const QString& title, const QString& folder, const QString& filter) = 0;
    virtual QString chooseSaveFile(const QString& title, const QString& suggestedPath, const QString& filter) = 0;
    // Lets pending window events run (timers, repaints): used by waits and long loops.
    virtual void processEvents() = 0;
    // The two alert dialogs of the message boxes (modal).
    virtual AlertCheckResult alertCheckBox(const AlertCheckRequest& request) = 0;
    virtual int alertThreeButtons(const AlertThreeRequest& request) = 0;
    // A top-level window came on screen (recorded by scripted runs, so end-to-end tests know what the user saw).
    virtual void windowShown(const QString& caption) { (void)caption; }
    // The system beep. Headless services stay silent; the Qt service sounds it.
    virtual void beep() {}
    // A new progress window (not yet shown). Headless services keep a recorded one.
    virtual std::unique_ptr<ProgressWindow> createProgressWindow() { return std::make_unique<RecordedProgressWindow>(); }
    // The About box (modal) with its caption and text. Without a window the text shows in a plain box.
    virtual void aboutBox(const QString& caption, const QString& text) {
        messageBox({text, caption, MB_OK, MB_ICONINFORMATION});
    }
    // The option box (modal): the chosen option 1..count, 0 when cancelled. Headless default: cancelled.
    virtual int optionBox(const OptionBoxRequest& request) { (void)request; return 0; }
    // The "Select Type" dialog preselecting code. Headless default: cancelled.
    virtual SelectTypeResult selectSecurityType(const QString& code) { return {true, code}; }
    // The list window (answers as ListBoxRequest says). Headless default: cancelled.
    virtual int listBox(const ListBoxRequest& request) { (void)request; return 0; }
    // The two-list selector, shown once. Headless default: cancelled.
    virtual SelectionListsResult selectionLists(const SelectionListsRequest& request) {
        return {QStringLiteral("Cancel"), request.current};
    }
    // The input box: a prompt, a title and a default text; answers the text typed, "" for Cancel. Headless
    // default: cancelled.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
        (void)prompt, (void)title, (void)defaultText;
        return QString();
    }
    // The masked input box: a prompt and a title, the typed text shown as "*" and at most maxLength characters (0:
    // no limit). True for OK, with typed set; false for Cancel. Nothing shows or logs the typed text. Headless
    // default: cancelled.
    virtual bool passwordBox(const QString& prompt, const QString& title, int maxLength, QString& typed) {
        (void)prompt, (void)title, (void)maxLength;
        typed.clear();
        return false;
    }
    // Where print jobs go instead of the default printer: a PDF file path. Empty (the default): the printer.
    virtual QString printFile() { return QString(); }
    // Whether a box reaches anyone: false for the Qt service on a platform without a screen (offscreen, minimal),
    // where a box would wait for an answer nobody can give. Scripted services answer their boxes: true.
    virtual bool showsWindows() const { return true; }
};

// The installed service. Before anything is installed a ScriptedUiService with no answers stands in, so headless
// code never blocks (each box gets its default button).
UiService& ui();
// Installs a service and returns the one it replaces.
std::unique_ptr<UiService> setUi(std::unique_ptr<UiService> service);

}  // namespace platform
