#pragma once
// The UI service without windows: answers every box from a script and records every box it was shown, so that
// tests and scripted runs can assert the exact texts. Also the stand-in that ui() gives before anything else is
// installed (no answers: every box takes its default button).
//
// Script: one answer per line, used in order (blank lines and lines starting with "#" are skipped; blanks around
// an answer are ignored; a UTF-8 file, CR LF or LF). A script file is read a line at a time as the boxes ask for
// answers, so that a pipe or a device serves as well as a file (a named pipe that no program writes into within
// kPipeWriterWaitMs gives no answers); its answers end at a line longer than
// kMaxScriptLineBytes or after kMaxScriptLines lines (a warning on stderr says which). An answer is
//   a button name or caption   "Retry", "Yes", "OK", "Replace" (case does not matter, "&" may be left out);
//                              for the check-box alert optionally followed by ",checked" or ",unchecked"
//   "default"                  the box's default button
//   "escape"                   Cancel where the box has one, else the default button (an Abort/Retry/Ignore box
//                              cannot be escaped: it takes its default)
//   "close"                    like "escape" for message boxes; an alert dialog closed from its title bar (0)
//   "file:/some/path"          the answer of a file chooser
//   "cancel"                   a file chooser cancelled (and the Cancel button of a box)
// When the answers run out, boxes take their default button and file choosers return "". An answer that does not
// fit the box (a button it does not have, a file answer to a box) is recorded as an error (error field, failures(),
// a warning on stderr) and the box takes its default.
//
// Log (setLogFile): one line per box, appended and flushed as the box is answered. A line is the kind ("box",
// "open", "save", "alertchk", "alertb3") followed by TAB-separated key=value fields. In every value a backslash is
// written "\\", CR "\r", LF "\n" and TAB "\t"; list values (buttons) separate their items with "|", and a "|"
// inside an item is written "\|". Fields:
//   box       title text buttons icon default answer code [error]
//   open/save title path filter answer [error]
//   alertchk  title heading text check checkin buttons default answer code checkout [error]
//   alertb3   title text buttons default answer code [error]
//   option, list, seltype, sellist   title text buttons default answer code [error] (buttons: the items)
// icon is one of none, stop, question, exclamation, information; checkin/checkout are 0 or 1.
#include "platform/UiService.h"

#include <QFile>
#include <QList>
#include <functional>
#include <optional>

namespace platform {

// One box as it was shown and answered.
struct ShownBox {
    QString kind;           // "box", "open", "save", "alertchk", "alertb3", "window", "about"
    QString title;
    QString text;           // the message (boxes and alerts)
    QString heading;        // alertchk
    QString checkCaption;   // alertchk
    bool checkedIn = false;   // alertchk: the check value passed in
    bool checkedOut = false;  // alertchk: the check value handed back
    QString path;           // file choosers: the folder or suggested path
    QString filter;         // file choosers
    QStringList buttons;    // button names (boxes) or captions as given (alerts)
    QString helpTopic;      // boxes: the topic of their Help button, when they have one
    int icon = MB_ICONNONE;
    QString defaultButton;  // name or caption of the default button
    QString answer;         // the button taken (name, or caption without "&"), "close", or the chosen path
    int code = 0;           // answer code (boxes and alerts)
    QString error;          // why the script's answer did not fit; empty when it did

    bool operator==(const ShownBox&) const = default;
};

class ScriptedUiService : public UiService {
public:
    ScriptedUiService() = default;
    explicit ScriptedUiService(QStringList answers);
    // Reads the answers from a script file, a line as each box asks; when it cannot be opened the service has no
    // answers and *error says why.
    static std::unique_ptr<ScriptedUiService> fromFile(const QString& scriptPath, QString* error = nullptr);
    // The answers of a script text (skips blank and "#" lines).
    static QStringList parseScript(const QString& scriptText);

    void addAnswers(const QStringList& answers) { answers_.append(answers); }
    // With a limit set (>= 0): once the answers have run out, a box whose default button is Retry (or that asks
    // "Retry?" with Yes as its default) takes it at most `limit` times in a row and then Abort (Cancel, No), so that
    // an unattended run never retries a failure forever.
    // -1 (the default): the default button every time.
    void setDefaultRetryLimit(int limit) { retryLimit_ = limit; }
    // With a limit set, one box (the same title and text) answered Retry by the answers is retried at most `limit`
    // times in a row as well; the next Retry answer to it takes Abort (Cancel, No), so that an endless stream of
    // Retry answers, however slow, never repeats one failure without end.
    // Unattended runs (the report runner, a scripted program): Retry is taken at most this often in a row, whether
    // the answers or the box's default say it.
    static constexpr int kUnattendedRetries = 2;
    // A named pipe as the script: how long the opening waits for a program that writes into it.
    static constexpr int kPipeWriterWaitMs = 1000;
    // False: boxes are counted, logged and handed to the hook but not kept in shown(), so that a long scripted run
    // holds no growing record of them. True (the default) for tests, which read shown().
    void setKeepShown(bool keep) { keepShown_ = keep; }
    // Every box, file chooser and window recorded since the service was made (kept or not).
    qint64 recordedCount() const { return recorded_; }
    // The answers not used yet, the rest of a script file read first (within its bounds).
    const QStringList& remainingAnswers();
    // The bounds of a script file: far above any real script, so that an endless source ends.
    static constexpr qint64 kMaxScriptLineBytes = 4096;
    static constexpr qint64 kMaxScriptLines = 10000;
    void setLogFile(const QString& path) { logFile_ = path; }
    const QString& logFile() const { return logFile_; }
    // Called with every box as it is answered, before the caller goes on (a run that reports its boxes as they come).
    void setShownHook(std::function<void(const ShownBox&)> hook) { onShown_ = std::move(hook); }

    const QList<ShownBox>& shown() const { return shown_; }
    void clearShown() { shown_.clear(); }
    // The error texts of every answer that did not fit its box.
    QStringList failures() const;

    bool waitCursorOn() const { return waitCursor_; }
    int waitCursorCalls() const { return waitCursorCalls_; }
    // The system beeps asked for (counted, silent).
    int beeps() const { return beeps_; }
    void beep() override { ++beeps_; }

    // The log line of a record, and the record of a log line (nullopt when the line is not a record).
    static QString logLine(const ShownBox& box);
    static std::optional<ShownBox> parseLogLine(const QString& line);

    int messageBox(const MessageBoxRequest& request) override;
    void setWaitCursor(bool on) override;
    QString chooseOpenFile(const QString& title, const QString& folder, const QString& filter) override;
    QString chooseSaveFile(const QString& title, const QString& suggestedPath, const QString& filter) override;
    void processEvents() override;
    void windowShown(const QString& caption) override;
    AlertCheckResult alertCheckBox(const AlertCheckRequest& request) override;
    int alertThreeButtons(const AlertThreeRequest& request) override;
    // Recorded as kind "about" with the caption as title and the text.
    void aboutBox(const QString& caption, const QString& text) override;
    // Option box: an answer is the option's number or caption ("&" may be left out); "default" or "OK" the option
    // set on entry (none when the box is only displayed); "escape", "cancel" or "close" 0. Recorded as "option".
    int optionBox(const OptionBoxRequest& request) override;
    // Select Type: an answer is a code of up to three characters (taken upper-cased), "default" or "OK" the code
    // passed in, "escape", "cancel" or "close" cancels. Recorded as "seltype".
    SelectTypeResult selectSecurityType(const QString& code) override;
    // List window: the item's number or text, "default"/"OK" the preselected item, "delete all" -1, "escape",
    // "cancel" or "close" 0. Recorded as "list".
    int listBox(const ListBoxRequest& request) override;
    // Two-list selector: "OK" (or "default") keeps the current items, "reset" answers "Default", "escape",
    // "cancel" or "close" cancels, and "ok:a|b" chooses the items a and b. Recorded as "sellist".
    SelectionListsResult selectionLists(const SelectionListsRequest& request) override;
    // Input box: "text:<what is typed>" (the rest of the line as it stands), "default" or "OK" the default text,
    // "escape", "cancel" or "close" "". Recorded as "input" (text: the prompt, default: the default text).
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    // Password box: answered like the input box ("text:<typed>", "escape"/"cancel"/"close" for Cancel). Recorded as
    // "password" with the prompt; the typed text is never recorded (the answer reads "OK" or "Cancel").
    bool passwordBox(const QString& prompt, const QString& title, int maxLength, QString& typed) override;
    // Print jobs write this PDF file (none set: the default printer).
    void setPrintFile(const QString& path) { printFile_ = path; }
    QString printFile() override { return printFile_; }

private:
    std::optional<QString> nextAnswer();
    // Reads the next answer of the script file into answers_; false at its end (the file is then let go).
    bool readSourceAnswer();
    QString chooseFile(const QString& kind, const QString& title, const QString& path, const QString& filter);
    void record(ShownBox box);

    QStringList answers_;
    std::unique_ptr<QFile> source_;  // the script file still being read, if any
    qint64 sourceLines_ = 0;         // its lines read so far
    QString logFile_;
    std::function<void(const ShownBox&)> onShown_;
    QList<ShownBox> shown_;
    bool waitCursor_ = false;
    int waitCursorCalls_ = 0;
    int beeps_ = 0;
    QString printFile_;
    int retryLimit_ = -1;
    bool keepShown_ = true;
    qint64 recorded_ = 0;
    int defaultRetries_ = 0;  // boxes in a row answered Retry by default
    int answeredRetries_ = 0;  // Retry answers in a row to the box retriedBox_ (its title and text)
    QString retriedBox_;
    QString sourceName_;  // the script file's name as given
};

// Installs the scripted service when ORBISK_UI_SCRIPT names an answers file (log: ORBISK_UI_LOG, else the script
// file name + ".log"; print jobs: the PDF file ORBISK_PRINT_FILE, else the default printer), else the service
// qtFactory makes. Called once from main. The scripted program is unattended: once the answers have run out a Retry
// box is retried kUnattendedRetries times in a row at most, and boxes go to the log without being kept.
void InstallUiFromEnvironment(std::function<std::unique_ptr<UiService>()> qtFactory);

}  // namespace platform
