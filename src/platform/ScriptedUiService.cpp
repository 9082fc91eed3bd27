/*
 * Answers the program's boxes, file choosers and prompts from a script instead of a user, and
 * records each one. A dialog method fills in a ShownBox, takes the next answer, matches it against
 * the choices and hands the box to record; an answer that does not fit leaves an error text in the
 * box and a fallback result. Answers come from a queue first and, once that is empty, line by line
 * from the script source. One queue serves all dialogs, so the script must follow the order in
 * which they appear. Logged lines can be parsed back into boxes, and the environment decides
 * whether this service or the Qt one is installed.
 */
#include "platform/ScriptedUiService.h"
#include "platform/TerminationSignal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QtGlobal>

namespace platform {

namespace {

// The reserved answers are compared without regard to case. Boxes with buttons test "default",
// "escape" and "close" before their captions, so a button captioned Close is not reached by that
// word.
const QString kDefault = QStringLiteral("default");
const QString kEscape = QStringLiteral("escape");
const QString kClose = QStringLiteral("close");
const QString kCancel = QStringLiteral("cancel");
const QString kFilePrefix = QStringLiteral("file:");

// These names go into the log, and IconOfName reads them back through this same function, so a new
// icon must be added to both.
QString IconName(int icon) {
    switch (icon) {
    case MB_ICONHAND: return QStringLiteral("stop");
    case MB_ICONQUESTION: return QStringLiteral("question");
    case MB_ICONEXCLAMATION: return QStringLiteral("exclamation");
    case MB_ICONINFORMATION: return QStringLiteral("information");
    default: return QStringLiteral("none");
    }
}

int IconOfName(const QString& name) {
    for (int icon : {MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION, MB_ICONINFORMATION})
        if (IconName(icon) == name) return icon;
    // Both "none" and an unknown name end here.
    return MB_ICONNONE;
}

// Turns the default-button flag into an index from 0. A flag beyond the box's buttons falls back
// to the first: MB_DEFBUTTON3 on a box with two buttons gives 2, which is not below 2, so 0 is
// returned.
int DefaultIndex(int defaultButton, int count) {
    const int index = defaultButton == MB_DEFBUTTON3 ? 2 : defaultButton == MB_DEFBUTTON2 ? 1 : 0;
    return index < count ? index : 0;
}

// A caption as a script names it: without the access-key "&" ("&&" stands for a literal "&").
QString PlainCaption(const QString& caption) {
    QString plain;
    // An "&" with a character after it is stepped over and that character is copied unseen, which
    // also keeps the second of "&&". So "Save && &Exit" becomes "Save & Exit", and a single "&" at
    // the very end is dropped.
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size()) ++i;
        else if (caption[i] == u'&') continue;
        plain += caption[i];
    }
    return plain;
}

// Index of the caption an answer names, -1 when none.
int CaptionIndex(const QStringList& captions, const QString& answer) {
    // Each caption is tried without its access key and as written, so "yes" and "&yes" both name
    // "&Yes". When two captions are equal the first one wins.
    for (int i = 0; i < captions.size(); ++i)
        if (answer.compare(PlainCaption(captions[i]), Qt::CaseInsensitive) == 0 ||
            answer.compare(captions[i], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Keeps a value within one field of one log line, where a raw tab or line break would split it.
// The backslash is doubled so that a backslash followed by "n" in the text is not read back as a
// line break. "|" is escaped only inside lists, where it separates the items.
QString Escape(const QString& value, bool listItem = false) {
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'\\') out += QLatin1String("\\\\");
        else if (c == u'\r') out += QLatin1String("\\r");
        else if (c == u'\n') out += QLatin1String("\\n");
        else if (c == u'\t') out += QLatin1String("\\t");
        else if (listItem && c == u'|') out += QLatin1String("\\|");
        else out += c;
    }
    return out;
}

// Unescapes a value; with items set, also splits it at every unescaped "|".
QString Unescape(const QString& value, QStringList* items = nullptr) {
    QString out;
    for (int i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\' && i + 1 < value.size()) {
            // The character after a backslash is consumed here, so an escaped "|" never reaches
            // the split below. Apart from r, n and t it stands for itself, which covers the
            // backslash and "|". A lone backslash at the end is kept.
            const QChar n = value[++i];
            out += n == u'r' ? QChar(u'\r') : n == u'n' ? QChar(u'\n') : n == u't' ? QChar(u'\t') : n;
        } else if (items && c == u'|') {
            items->append(out);
            out.clear();
        } else {
            out += c;
        }
    }
    // The last item has no "|" behind it and is added here: "a|b" adds a in the loop and b at this
    // point, and "a|" gives a and an empty item. An empty value adds nothing to an empty list.
    if (items && (!out.isEmpty() || !items->isEmpty())) items->append(out);
    return out;
}

QString List(const QStringList& items) {
    QStringList escaped;
    // Items are escaped before joining, so a "|" within a caption cannot be taken for a separator
    // when the list is read back.
    for (const QString& item : items) escaped << Escape(item, true);
    return escaped.join(u'|');
}

}  // namespace

// Answers given here are used up before any script source is read.
ScriptedUiService::ScriptedUiService(QStringList answers) : answers_(std::move(answers)) {}

namespace {

// An answer of a script line, or an empty text for a line that holds none (blank or "#").
QString AnswerOfLine(QString line) {
    line = line.trimmed();  // also drops the CR of a CR LF line
    if (line.isEmpty() || line.startsWith(u'#')) return QString();
    return line;
}

}  // namespace

QStringList ScriptedUiService::parseScript(const QString& scriptText) {
    QStringList answers;
    // Works on a text already in memory, so the line limits of readSourceAnswer do not apply. The
    // lines "yes", "# note", an empty one and "no" give the two answers yes and no.
    for (const QString& line : scriptText.split(u'\n')) {
        const QString answer = AnswerOfLine(line);
        if (!answer.isEmpty()) answers << answer;
    }
    return answers;
}

namespace {

// A named pipe opened for reading: without waiting at the opening for a program to write into it, which would hold
// the run for ever when none does. A writer is there once a read finds no data yet (EAGAIN) instead of the end (0);
// one that has not come within kPipeWriterWaitMs leaves the service without answers. The byte a read took is put
// back. Nothing (and *why) when it cannot be read.
std::unique_ptr<QFile> OpenNamedPipe(const QString& path, QString& why) {
    // O_CLOEXEC keeps the descriptor from being inherited by programs this process starts.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    QElapsedTimer waited;
    waited.start();
    char first = 0;
    ssize_t got = 0;
    // A read of 0 means that no writer has the pipe open, and EINTR that a signal cut the read
    // short; both go on to the time check and a pause of 10 ms. Any other error ends the attempt.
    for (;;) {
        got = ::read(fd, &first, 1);
        if (got == 1 || (got < 0 && errno == EAGAIN)) break;
        if (got < 0 && errno != EINTR) {
            why = QString::fromLocal8Bit(std::strerror(errno));
            ::close(fd);
            return nullptr;
        }
        if (waited.elapsed() >= ScriptedUiService::kPipeWriterWaitMs) {
            why = QStringLiteral("it is a named pipe that no program writes into (none within %1 ms)")
                      .arg(ScriptedUiService::kPipeWriterWaitMs);
            ::close(fd);
            return nullptr;
        }
        QThread::msleep(10);
    }
    // From here the reads wait for the writer's lines, as from any pipe.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    auto file = std::make_unique<QFile>();
    // With AutoCloseHandle the QFile owns the descriptor once the open succeeds. Until then it
    // must be closed by hand, as on each failing path here.
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        why = file->errorString();
        ::close(fd);
        return nullptr;
    }
    // Without this the first answer would lose its first letter: "yes" would arrive as "es".
    if (got == 1) file->ungetChar(first);
    return file;
}

}  // namespace

// Always returns a service. If the script cannot be opened it has no source and no answers, so
// each dialog takes its outcome for a missing answer; the caller learns of the failure only
// through error, which may be null.
std::unique_ptr<ScriptedUiService> ScriptedUiService::fromFile(const QString& scriptPath, QString* error) {
    auto service = std::make_unique<ScriptedUiService>();
    struct stat st {};
    std::unique_ptr<QFile> file;
    // stat follows links, so a link to a named pipe is treated as a pipe as well.
    if (::stat(QFile::encodeName(scriptPath).constData(), &st) == 0 && S_ISFIFO(st.st_mode)) {
        QString why;
        file = OpenNamedPipe(scriptPath, why);
        if (!file) {
            if (error) *error = QStringLiteral("cannot read UI script %1: %2").arg(scriptPath, why);
            return service;
        }
    } else {
        file = std::make_unique<QFile>(scriptPath);
        if (!file->open(QIODevice::ReadOnly)) {
            if (error) *error = QStringLiteral("cannot read UI script %1: %2").arg(scriptPath, file->errorString());
            return service;
        }
    }
    // Read as the boxes ask, a line at a time: the script may be a pipe or a device that never ends.
    service->source_ = std::move(file);
    service->sourceName_ = scriptPath;
    // Cleared on success, because callers take a text that is not empty for a failure.
    if (error) error->clear();
    return service;
}

// Appends the next answer to the queue, reading past blank and comment lines, and returns false
// once there is none. Dropping source_ ends the reading for good, so later calls return at once.
// On a pipe a call can wait until the writer sends a line or closes.
bool ScriptedUiService::readSourceAnswer() {
    while (source_) {
        // sourceLines_ holds the lines already read, so one more is the number, counted from 1, of
        // the line at which reading stops.
        const auto stop = [this](const QString& why) {
            qWarning("ScriptedUiService: %s", qPrintable(QStringLiteral("the answers of %1 end at line %2: %3")
                                                             .arg(sourceName_)
                                                             .arg(sourceLines_ + 1)
                                                             .arg(why)));
            source_.reset();
            return false;
        };
        if (sourceLines_ >= kMaxScriptLines)
            return stop(QStringLiteral("no more than %1 lines are read").arg(kMaxScriptLines));
        const QByteArray line = source_->readLine(kMaxScriptLineBytes + 1);
        if (line.isEmpty()) {  // the end of the script (or a read that failed)
            source_.reset();
            return false;
        }
        // A line that reached the limit without its line break has been cut. The script ends
        // there, since the rest would otherwise be read as further answers. The limit also keeps
        // an endless line from filling the memory.
        if (line.size() >= kMaxScriptLineBytes && !line.endsWith('\n'))
            return stop(QStringLiteral("a line is longer than %1 bytes").arg(kMaxScriptLineBytes));
        // Blank and comment lines count too. That keeps the reported line numbers true to the
        // script and lets the line limit stop an endless stream of empty lines.
        ++sourceLines_;
        const QString answer = AnswerOfLine(QString::fromUtf8(line));
        if (answer.isEmpty()) continue;
        answers_ << answer;
        return true;
    }
    return false;
}

// Reads the source to its end before returning, so on a pipe this waits until the writer closes it
// or a limit is reached. The answers stay in the queue for the dialogs to come.
const QStringList& ScriptedUiService::remainingAnswers() {
    while (readSourceAnswer()) {
    }
    return answers_;
}

// Looks only at the boxes kept in shown_. With keepShown_ off the list stays empty, although
// record has still warned about each error and logged it.
QStringList ScriptedUiService::failures() const {
    QStringList errors;
    for (const ShownBox& box : shown_)
        if (!box.error.isEmpty()) errors << box.error;
    return errors;
}

std::optional<QString> ScriptedUiService::nextAnswer() {
    // The source is read only when the queue is empty, so the program never waits for a line
    // before a dialog needs it. An empty result means the script is used up, which callers treat
    // differently from an answer that does not fit.
    if (answers_.isEmpty() && !readSourceAnswer()) return std::nullopt;
    return answers_.takeFirst();
}

void ScriptedUiService::record(ShownBox box) {
    if (!box.error.isEmpty()) qWarning("ScriptedUiService: %s", qPrintable(box.error));
    if (!logFile_.isEmpty()) {
        // The log is opened and closed for each box, so a line is handed to the system before the
        // program goes on and remains there if the process then ends abruptly.
        QFile log(logFile_);
        if (log.open(QIODevice::WriteOnly | QIODevice::Append)) {
            log.write((logLine(box) + u'\n').toUtf8());
        } else {
            qWarning("ScriptedUiService: cannot write the UI log %s", qPrintable(logFile_));
        }
    }
    // The callback runs after the line is written and before the box is moved into shown_, which
    // must stay the last use of it. recorded_ counts boxes even when they are not kept.
    if (onShown_) onShown_(box);
    ++recorded_;
    if (keepShown_) shown_.append(std::move(box));
}

int ScriptedUiService::messageBox(const MessageBoxRequest& request) {
    ShownBox box;
    box.kind = QStringLiteral("box");
    box.title = request.title;
    box.text = request.text;
    box.buttons = ButtonNames(request.buttons);
    box.helpTopic = request.helpTopic;
    box.icon = request.icon;
    // The box must have at least one button: for an empty list the index is still 0, and the next
    // line reads that entry.
    const int defaultIndex = DefaultIndex(request.defaultButton, box.buttons.size());
    box.defaultButton = box.buttons[defaultIndex];

    int index = defaultIndex;
    const auto answer = nextAnswer();
    // A retry box: Retry is the default, or it asks "Retry?" with Yes as the default (the busy database's box).
    const bool retryByDefault =
        box.defaultButton == QLatin1String("Retry") ||
        (box.defaultButton == QLatin1String("Yes") && request.text.trimmed().endsWith(QLatin1String("Retry?")));
    // Picks the button that ends a series of retries: Abort first, then Cancel, then No. A box
    // with Retry and Cancel gives Cancel, one with Yes and No gives No; with none of the three the
    // default stays.
    const auto giveUp = [&box, defaultIndex] {
        const int abort = box.buttons.indexOf(QStringLiteral("Abort"));
        const int cancel = box.buttons.indexOf(QStringLiteral("Cancel"));
        const int no = box.buttons.indexOf(QStringLiteral("No"));
        return abort >= 0 ? abort : cancel >= 0 ? cancel : no >= 0 ? no : defaultIndex;
    };
    // Counts retry boxes in a row that found no answer, whatever their text. With a limit of 3 the
    // first three take the default, the fourth gives up and the count starts again. A negative
    // limit turns this off, and an answered box or one of another kind resets the count.
    if (!answer && retryLimit_ >= 0 && retryByDefault) {
        if (++defaultRetries_ > retryLimit_) {
            defaultRetries_ = 0;
            index = giveUp();
        }
    } else {
        defaultRetries_ = 0;
    }
    if (answer) {
        if (answer->compare(kDefault, Qt::CaseInsensitive) == 0) {
            index = defaultIndex;
        } else if (answer->compare(kEscape, Qt::CaseInsensitive) == 0 ||
                   answer->compare(kClose, Qt::CaseInsensitive) == 0) {
            // Escape and close press Cancel where the box has it; on a box without one, such as
            // Yes and No, they take the default button.
            const int cancel = box.buttons.indexOf(QStringLiteral("Cancel"));
            index = cancel >= 0 ? cancel : defaultIndex;
        } else if (const int named = CaptionIndex(box.buttons, *answer); named >= 0) {
            index = named;
        } else {
            box.error = QStringLiteral("answer \"%1\" does not fit the box \"%2\" with the buttons %3")
                            .arg(*answer, request.title, box.buttons.join(u','));
        }
    }
    if (answer && retryLimit_ >= 0) {
        // With a limit set, one box is retried at most that often in a row whatever the answers say: a stream of
        // Retry answers without end would otherwise repeat the same failure for ever.
        const bool retry = box.buttons[index] == QLatin1String("Retry") ||
                           (retryByDefault && box.buttons[index] == QLatin1String("Yes"));
        // Title and text together identify a box, so a retry of a different failure starts its own
        // count.
        const QString which = request.title + QLatin1Char('\n') + request.text;
        if (retry) {
            // With a limit of 2 the first two Retry answers to the same box pass, and the third is
            // replaced by the button of giveUp. Boxes without an answer leave this count as it is.
            answeredRetries_ = which == retriedBox_ ? answeredRetries_ + 1 : 1;
            retriedBox_ = which;
            if (answeredRetries_ > retryLimit_) {
                answeredRetries_ = 0;
                retriedBox_.clear();
                index = giveUp();
            }
        } else {
            answeredRetries_ = 0;
            retriedBox_.clear();
        }
    }
    box.answer = box.buttons[index];
    // The code is taken from the final button, so the log and the caller see the given-up choice
    // and not the answer of the script.
    box.code = AnswerCode(box.answer);
    // Copied first, because record takes the box over.
    const int code = box.code;
    record(std::move(box));
    return code;
}

// Nothing is drawn; only the last state and the number of calls are kept.
void ScriptedUiService::setWaitCursor(bool on) {
    waitCursor_ = on;
    ++waitCursorCalls_;
}

// Serves both the open and the save chooser; an empty result means cancelled. Only an answer with
// "file:" chooses a path, taken as written: "file:/tmp/a.txt" gives "/tmp/a.txt". "default" does
// not pick the suggested path but cancels, as does a missing answer or one that does not fit.
QString ScriptedUiService::chooseFile(const QString& kind, const QString& title, const QString& path,
                                      const QString& filter) {
    ShownBox box;
    box.kind = kind;
    box.title = title;
    box.path = path;
    box.filter = filter;
    if (const auto answer = nextAnswer()) {
        if (answer->startsWith(kFilePrefix, Qt::CaseInsensitive)) {
            box.answer = answer->mid(kFilePrefix.size());
        } else if (answer->compare(kCancel, Qt::CaseInsensitive) != 0 &&
                   answer->compare(kDefault, Qt::CaseInsensitive) != 0 &&
                   answer->compare(kEscape, Qt::CaseInsensitive) != 0 &&
                   answer->compare(kClose, Qt::CaseInsensitive) != 0) {
            box.error = QStringLiteral("answer \"%1\" does not fit the file chooser \"%2\"").arg(*answer, title);
        }
    }
    QString chosen = box.answer;
    record(std::move(box));
    return chosen;
}

QString ScriptedUiService::chooseOpenFile(const QString& title, const QString& folder, const QString& filter) {
    return chooseFile(QStringLiteral("open"), title, folder, filter);
}

QString ScriptedUiService::chooseSaveFile(const QString& title, const QString& suggestedPath,
                                          const QString& filter) {
    return chooseFile(QStringLiteral("save"), title, suggestedPath, filter);
}

// Takes no answer, so showing a window does not shift the script against the dialogs that follow.
void ScriptedUiService::windowShown(const QString& caption) {
    ShownBox box;
    box.kind = QStringLiteral("window");
    box.title = caption;
    record(std::move(box));
}

void ScriptedUiService::aboutBox(const QString& caption, const QString& text) {
    ShownBox box;
    box.kind = QStringLiteral("about");
    box.title = caption;
    box.text = text;
    record(std::move(box));
}

void ScriptedUiService::processEvents() {
    // Without a display no event may run (platform/TerminationSignal.h).
    if (QCoreApplication::instance() && !DisplayGone()) QCoreApplication::processEvents();
}

AlertCheckResult ScriptedUiService::alertCheckBox(const AlertCheckRequest& request) {
    // Kept in the order of the buttons below, so the index of a matched caption is also the index
    // of its code.
    static const int kCodes[] = {IDYES, IDNO, IDCANCEL};
    ShownBox box;
    box.kind = QStringLiteral("alertchk");
    box.title = request.boxCaption;
    box.heading = request.heading;
    box.text = request.message;
    box.checkCaption = request.checkCaption;
    box.checkedIn = request.checked;
    box.buttons = QStringList{QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Cancel")};
    box.defaultButton = box.buttons[0];

    // The result when the script has no answer: Yes, with the check box as the caller set it.
    AlertCheckResult result{IDYES, request.checked};
    if (const auto next = nextAnswer()) {
        QString answer = next->trimmed();
        std::optional<bool> check;
        // An answer may carry the check state after its first comma: "No, checked" presses No with
        // the box ticked. Without a comma the state stays as the caller gave it.
        if (const int comma = answer.indexOf(u','); comma >= 0) {
            const QString state = answer.mid(comma + 1).trimmed();
            answer = answer.left(comma).trimmed();
            if (state.compare(QStringLiteral("checked"), Qt::CaseInsensitive) == 0) check = true;
            else if (state.compare(QStringLiteral("unchecked"), Qt::CaseInsensitive) == 0) check = false;
            else box.error = QStringLiteral("check state \"%1\" is neither checked nor unchecked").arg(state);
        }
        // A state that is neither word leaves check empty: the error is recorded, but the button
        // part of the answer still counts.
        if (check) result.checked = *check;
        if (answer.compare(kDefault, Qt::CaseInsensitive) == 0) {
            result.answer = IDYES;
        } else if (answer.compare(kEscape, Qt::CaseInsensitive) == 0) {
            result.answer = IDCANCEL;
        } else if (answer.compare(kClose, Qt::CaseInsensitive) == 0) {
            // Closing gives code 0 and an unticked box, whatever the caller or the answer said
            // about the check.
            result = {0, false};
        } else if (const int named = CaptionIndex(box.buttons, answer); named >= 0) {
            result.answer = kCodes[named];
        } else {
            // Puts the caller's check state back, undoing one that came with the same unfitting
            // answer.
            result = {IDYES, request.checked};
            box.error = QStringLiteral("answer \"%1\" does not fit the alert \"%2\" with the buttons %3")
                            .arg(*next, request.boxCaption, box.buttons.join(u','));
        }
    }
    box.answer = result.answer == 0 ? kClose
                                    : PlainCaption(box.buttons[result.answer == IDYES ? 0
                                                               : result.answer == IDNO ? 1 : 2]);
    box.code = result.answer;
    box.checkedOut = result.checked;
    record(std::move(box));
    return result;
}

// Returns 1, 2 or 3 for the buttons in their order and 0 when the box is closed. The first button
// is the default, and it also stands when the answer is missing or does not fit.
int ScriptedUiService::alertThreeButtons(const AlertThreeRequest& request) {
    ShownBox box;
    box.kind = QStringLiteral("alertb3");
    box.title = request.title;
    box.text = request.message;
    box.buttons = QStringList{request.firstCaption, QStringLiteral("Cancel"), request.thirdCaption};
    box.defaultButton = box.buttons[0];

    int code = 1;
    if (const auto answer = nextAnswer()) {
        if (answer->compare(kDefault, Qt::CaseInsensitive) == 0) {
            code = 1;
        } else if (answer->compare(kEscape, Qt::CaseInsensitive) == 0) {
            code = 2;
        } else if (answer->compare(kClose, Qt::CaseInsensitive) == 0) {
            code = 0;
        } else if (const int named = CaptionIndex(box.buttons, *answer); named >= 0) {
            code = named + 1;
        } else {
            box.error = QStringLiteral("answer \"%1\" does not fit the alert \"%2\" with the buttons %3")
                            .arg(*answer, request.title, box.buttons.join(u','));
        }
    }
    // Code 0 belongs to no button and must be handled before the list is indexed with code - 1.
    box.answer = code == 0 ? kClose : PlainCaption(box.buttons[code - 1]);
    box.code = code;
    record(std::move(box));
    return code;
}

namespace {
// The list-like dialogs test these words before their items, so an item captioned Cancel is
// reached by its number and not by that word.
bool IsCancelAnswer(const QString& answer) {
    return answer.compare(kEscape, Qt::CaseInsensitive) == 0 || answer.compare(kCancel, Qt::CaseInsensitive) == 0 ||
           answer.compare(kClose, Qt::CaseInsensitive) == 0;
}
bool IsDefaultAnswer(const QString& answer) {
    return answer.compare(kDefault, Qt::CaseInsensitive) == 0 || answer.compare(QStringLiteral("OK"), Qt::CaseInsensitive) == 0;
}
// A 1-based item named by its number or caption; 0 when none.
int ItemOfAnswer(const QStringList& items, const QString& answer) {
    // An answer that is a number is always a position, never a caption. With the items "10" and
    // "20", "2" picks "20", while "10" is out of range and gives 0.
    bool number = false;
    const int n = answer.toInt(&number);
    if (number) return n >= 1 && n <= items.size() ? n : 0;
    for (int i = 0; i < items.size(); ++i)
        if (answer.compare(PlainCaption(items[i]).trimmed(), Qt::CaseInsensitive) == 0 ||
            answer.compare(items[i].trimmed(), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}
}  // namespace

int ScriptedUiService::optionBox(const OptionBoxRequest& request) {
    ShownBox box;
    box.kind = QStringLiteral("option");
    box.title = request.caption;
    box.buttons = request.options;
    // A disabled group, or a selection outside 1 to the number of options, presets nothing.
    // Without a fitting answer the box then returns 0 and is logged as cancelled.
    const int preset = request.enabled && request.selected >= 1 && request.selected <= request.options.size()
                           ? request.selected : 0;
    box.defaultButton = preset > 0 ? request.options[preset - 1] : QString();
    int chosen = preset;
    if (const auto next = nextAnswer()) {
        const QString answer = next->trimmed();
        // While the group is disabled, naming one of its options is an error; cancelling and
        // taking the default still work.
        if (IsCancelAnswer(answer)) chosen = 0;
        else if (IsDefaultAnswer(answer)) chosen = preset;
        else if (const int item = ItemOfAnswer(request.options, answer); item > 0 && request.enabled) chosen = item;
        else box.error = QStringLiteral("answer \"%1\" does not fit the option box \"%2\"").arg(answer, request.caption);
    }
    box.answer = chosen > 0 ? PlainCaption(request.options[chosen - 1]) : kCancel;
    box.code = chosen;
    record(std::move(box));
    return chosen;
}

SelectTypeResult ScriptedUiService::selectSecurityType(const QString& code) {
    ShownBox box;
    box.kind = QStringLiteral("seltype");
    box.title = QStringLiteral("Select Type");
    box.text = code;
    box.defaultButton = code;
    SelectTypeResult result{false, code};
    if (const auto next = nextAnswer()) {
        const QString answer = next->trimmed();
        // A code of up to three characters is accepted in capitals, so "eq" gives "EQ". "ok" is
        // caught earlier as the default and keeps the given code. After an answer that does not
        // fit, the given code also stays and the box does not count as cancelled.
        if (IsCancelAnswer(answer)) result.cancelled = true;
        else if (IsDefaultAnswer(answer)) result.code = code;
        else if (!answer.isEmpty() && answer.size() <= 3) result.code = answer.toUpper();
        else box.error = QStringLiteral("answer \"%1\" is no security type code").arg(answer);
    }
    box.answer = result.cancelled ? kCancel : result.code;
    box.code = result.cancelled ? 0 : 1;
    record(std::move(box));
    return result;
}

int ScriptedUiService::listBox(const ListBoxRequest& request) {
    ShownBox box;
    box.kind = QStringLiteral("list");
    box.title = request.caption;
    box.buttons = request.items;
    const int preset = request.preselect >= 1 && request.preselect <= request.items.size() ? request.preselect : 0;
    box.defaultButton = preset > 0 ? request.items[preset - 1] : QString();
    int chosen = preset;
    // The result is a position from 1, 0 for cancelled or -1 for "delete all". The last is
    // accepted only if the request offers it, and it is tested before the items.
    if (const auto next = nextAnswer()) {
        const QString answer = next->trimmed();
        if (IsCancelAnswer(answer)) chosen = 0;
        else if (IsDefaultAnswer(answer)) chosen = preset;
        else if (request.deleteAll && answer.compare(QStringLiteral("delete all"), Qt::CaseInsensitive) == 0) chosen = -1;
        else if (const int item = ItemOfAnswer(request.items, answer); item > 0) chosen = item;
        else box.error = QStringLiteral("answer \"%1\" does not fit the list \"%2\"").arg(answer, request.caption);
    }
    box.answer = chosen > 0 ? request.items[chosen - 1] : chosen < 0 ? QStringLiteral("Delete All") : kCancel;
    box.code = chosen;
    record(std::move(box));
    return chosen;
}

SelectionListsResult ScriptedUiService::selectionLists(const SelectionListsRequest& request) {
    ShownBox box;
    box.kind = QStringLiteral("sellist");
    box.title = request.caption;
    box.text = request.current.join(u'|');
    box.buttons = request.available;
    // Without a fitting answer the dialog ends with OK and the selection as it was.
    SelectionListsResult result{QStringLiteral("OK"), request.current};
    if (const auto next = nextAnswer()) {
        const QString answer = next->trimmed();
        // Only "ok:" changes the list. Cancelling and "reset" return their answer with the current
        // selection untouched, so the caller has to act on the answer.
        if (IsCancelAnswer(answer)) result.answer = QStringLiteral("Cancel");
        else if (IsDefaultAnswer(answer)) result.answer = QStringLiteral("OK");
        else if (answer.compare(QStringLiteral("reset"), Qt::CaseInsensitive) == 0) result.answer = QStringLiteral("Default");
        else if (answer.startsWith(QStringLiteral("ok:"), Qt::CaseInsensitive)) {
            // "ok:A|B" replaces the selection with A and B. Empty parts are dropped, so "ok:"
            // alone selects nothing.
            const QStringList items = answer.mid(3).split(u'|', Qt::SkipEmptyParts);
            // A maximum of 0 or less sets no limit. Too many items record an error and keep the
            // old selection, though the answer is still OK.
            if (request.maximum > 0 && items.size() > request.maximum)
                box.error = QStringLiteral("more than %1 items chosen").arg(request.maximum);
            else result.current = items;
        } else {
            box.error = QStringLiteral("answer \"%1\" does not fit the selector \"%2\"").arg(answer, request.caption);
        }
    }
    box.answer = result.answer;
    box.code = result.answer == QLatin1String("OK") ? 1 : 0;
    record(std::move(box));
    return result;
}

bool ScriptedUiService::passwordBox(const QString& prompt, const QString& title, int maxLength, QString& typed) {
    (void)maxLength;  // the dialog's limit; a scripted answer may be longer, as a pasted text may
    ShownBox box;
    box.kind = QStringLiteral("password");
    box.title = title;
    box.text = prompt;
    // Cleared first, so the caller finds no old text after a cancelled box.
    typed.clear();
    bool ok = false;
    if (const auto next = nextAnswer()) {
        const QString answer = next->trimmed();
        if (answer.startsWith(QStringLiteral("text:"), Qt::CaseInsensitive)) {
            // Everything behind the first colon is the text, including blanks right after it.
            // "text:" alone is an accepted empty password, which differs from cancelling.
            typed = next->mid(next->indexOf(u':') + 1);
            ok = true;
        } else if (!IsCancelAnswer(answer)) {
            // The answer is left out of this message and the typed text out of the box, because
            // both would end up in the log.
            box.error = QStringLiteral("answer does not fit the password box \"%1\"").arg(title);
        }
    }
    box.answer = ok ? QStringLiteral("OK") : QStringLiteral("Cancel");
    box.code = ok ? 1 : 0;
    record(std::move(box));
    return ok;
}

QString ScriptedUiService::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    ShownBox box;
    box.kind = QStringLiteral("input");
    box.title = title;
    box.text = prompt;
    box.defaultButton = defaultText;
    QString typed;
    // Without an answer the result is empty, as if cancelled; the default text is returned only
    // when the script says "default" or "ok".
    if (const auto next = nextAnswer()) {
        const QString answer = next->trimmed();
        if (next->trimmed().startsWith(QStringLiteral("text:"), Qt::CaseInsensitive)) {
            typed = next->mid(next->indexOf(u':') + 1);
        } else if (IsCancelAnswer(answer)) {
            typed.clear();
        } else if (IsDefaultAnswer(answer)) {
            typed = defaultText;
        } else {
            box.error = QStringLiteral("answer \"%1\" does not fit the input box \"%2\"").arg(answer, title);
        }
    }
    box.answer = typed;
    // An empty text and a cancelled box give the same result, so both have code 0.
    box.code = typed.isEmpty() ? 0 : 1;
    record(std::move(box));
    return typed;
}

// Writes the kind first without a key, then key=value fields separated by tabs. Values that may
// hold free text are escaped, so a tab in the line always separates two fields. parseLogLine
// refuses keys it does not know, so a new field must be added there as well.
QString ScriptedUiService::logLine(const ShownBox& box) {
    QStringList fields{Escape(box.kind)};
    auto add = [&fields](const char* key, const QString& value) {
        fields << QLatin1String(key) + u'=' + value;
    };
    add("title", Escape(box.title));
    if (box.kind == QLatin1String("open") || box.kind == QLatin1String("save")) {
        add("path", Escape(box.path));
        add("filter", Escape(box.filter));
        add("answer", Escape(box.answer));
    } else {
        if (box.kind == QLatin1String("alertchk")) add("heading", Escape(box.heading));
        add("text", Escape(box.text));
        if (box.kind == QLatin1String("alertchk")) {
            add("check", Escape(box.checkCaption));
            add("checkin", box.checkedIn ? QStringLiteral("1") : QStringLiteral("0"));
        }
        // List escapes each item itself; a second Escape over the joined text would double the
        // backslashes.
        add("buttons", List(box.buttons));
        if (box.kind == QLatin1String("box")) add("icon", IconName(box.icon));
        add("default", Escape(box.defaultButton));
        add("answer", Escape(box.answer));
        add("code", QString::number(box.code));
        if (box.kind == QLatin1String("alertchk"))
            add("checkout", box.checkedOut ? QStringLiteral("1") : QStringLiteral("0"));
    }
    if (!box.error.isEmpty()) add("error", Escape(box.error));
    return fields.join(u'\t');
}

// Reads a line in the format of logLine. An unlisted kind, a field without "=" or an unknown key
// makes the whole line invalid. Fields may come in any order, and one that is missing keeps the
// default of ShownBox.
std::optional<ShownBox> ScriptedUiService::parseLogLine(const QString& line) {
    QString text = line;
    if (text.endsWith(u'\n')) text.chop(1);
    // Splitting comes before unescaping: tabs inside values are still written as escapes at this
    // point and cannot divide a field.
    const QStringList fields = text.split(u'\t');
    static const QStringList kKinds{QStringLiteral("box"), QStringLiteral("open"), QStringLiteral("save"),
                                    QStringLiteral("alertchk"), QStringLiteral("alertb3"), QStringLiteral("window"),
                                    QStringLiteral("option"), QStringLiteral("seltype"), QStringLiteral("list"),
                                    QStringLiteral("sellist"), QStringLiteral("input"), QStringLiteral("about")};
    if (fields.isEmpty() || !kKinds.contains(fields[0])) return std::nullopt;
    ShownBox box;
    box.kind = fields[0];
    for (int i = 1; i < fields.size(); ++i) {
        // Only the first "=" divides key and value, so a value may hold more of them: "title=a=b"
        // gives the title "a=b".
        const int eq = fields[i].indexOf(u'=');
        if (eq < 0) return std::nullopt;
        const QString key = fields[i].left(eq);
        const QString value = fields[i].mid(eq + 1);
        if (key == QLatin1String("title")) box.title = Unescape(value);
        else if (key == QLatin1String("text")) box.text = Unescape(value);
        else if (key == QLatin1String("heading")) box.heading = Unescape(value);
        else if (key == QLatin1String("check")) box.checkCaption = Unescape(value);
        else if (key == QLatin1String("checkin")) box.checkedIn = value == QLatin1String("1");
        else if (key == QLatin1String("checkout")) box.checkedOut = value == QLatin1String("1");
        else if (key == QLatin1String("path")) box.path = Unescape(value);
        else if (key == QLatin1String("filter")) box.filter = Unescape(value);
        else if (key == QLatin1String("buttons")) Unescape(value, &box.buttons);
        else if (key == QLatin1String("icon")) box.icon = IconOfName(value);
        else if (key == QLatin1String("default")) box.defaultButton = Unescape(value);
        else if (key == QLatin1String("answer")) box.answer = Unescape(value);
        else if (key == QLatin1String("code")) box.code = value.toInt();
        else if (key == QLatin1String("error")) box.error = Unescape(value);
        else return std::nullopt;
    }
    return box;
}

// Installs the scripted service when a script is named in the environment, and otherwise what the
// factory makes, or none if there is no factory.
void InstallUiFromEnvironment(std::function<std::unique_ptr<UiService>()> qtFactory) {
    const QString script = qEnvironmentVariable("ORBISK_UI_SCRIPT");
    if (script.isEmpty()) {
        setUi(qtFactory ? qtFactory() : nullptr);
        return;
    }
    QString error;
    auto service = ScriptedUiService::fromFile(script, &error);
    const QString log = qEnvironmentVariable("ORBISK_UI_LOG");
    // Without a log name of its own the log lies beside the script: "run.txt" logs to
    // "run.txt.log".
    service->setLogFile(log.isEmpty() ? script + QStringLiteral(".log") : log);
    service->setPrintFile(qEnvironmentVariable("ORBISK_PRINT_FILE"));
    // Nobody is there to stop a box that keeps offering Retry, so the number of repeats in a row
    // is limited.
    service->setDefaultRetryLimit(ScriptedUiService::kUnattendedRetries);
    // Boxes are not collected in memory, which would grow throughout a long run; the log still
    // receives each of them.
    service->setKeepShown(false);
    // An unreadable script only causes a warning. The scripted service is installed all the same,
    // so boxes take their outcomes for missing answers instead of waiting for a user.
    if (!error.isEmpty()) qWarning("%s", qPrintable(error));
    setUi(std::move(service));
}

}  // namespace platform
