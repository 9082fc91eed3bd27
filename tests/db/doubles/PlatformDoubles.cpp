// TEMPORARY stand-ins for platform pieces written on other branches (UI service, step runner, profile strings).
// Removed as soon as main has the real ones.
#include <QFile>
#include <QTextStream>

#include "app/CommonArea.h"
#include "platform/ErrorBox.h"
#include "platform/ProfileStrings.h"
#include "platform/UiService.h"

namespace platform {

namespace {
// Answers each box with its default button and shows nothing; it is the service in force until
// setUi installs another.
class NullUi : public UiService {
public:
    int messageBox(const MessageBoxRequest& r) override {
        const QStringList names = ButtonNames(r.buttons);
        // The default flag becomes a position in the button list: Abort/Retry/Ignore with
        // MB_DEFBUTTON2 gives index 1, "Retry", code 4. A position past the end gives an empty
        // name, and so 0.
        int index = r.defaultButton == MB_DEFBUTTON2 ? 1 : r.defaultButton == MB_DEFBUTTON3 ? 2 : 0;
        return AnswerCode(names.value(index));
    }
    void setWaitCursor(bool) override {}
    QString chooseOpenFile(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseSaveFile(const QString&, const QString&, const QString&) override { return {}; }
    void processEvents() override {}
};
// Returned by reference so that setUi can swap the service in place; the local static is built on
// first use.
std::unique_ptr<UiService>& current() {
    static std::unique_ptr<UiService> service = std::make_unique<NullUi>();
    return service;
}
}  // namespace

QStringList ButtonNames(int buttons) {
    // Only the low four bits choose the button set, so flags above them don't matter.
    switch (buttons & 0xF) {
    case MB_OKCANCEL: return {"OK", "Cancel"};
    case MB_ABORTRETRYIGNORE: return {"Abort", "Retry", "Ignore"};
    case MB_YESNOCANCEL: return {"Yes", "No", "Cancel"};
    case MB_YESNO: return {"Yes", "No"};
    case MB_RETRYCANCEL: return {"Retry", "Cancel"};
    default: return {"OK"};
    }
}

int AnswerCode(const QString& name) {
    // The position in this list is the code returned, so the order must agree with the IDRETRY and
    // IDIGNORE that StepRunner::step compares against.
    static const QStringList names = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    for (int i = 1; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return 0;
}

UiService& ui() { return *current(); }
// Hands the previous service to the caller, who can put it back later. The new one must not be
// null, since ui() dereferences it.
std::unique_ptr<UiService> setUi(std::unique_ptr<UiService> service) {
    auto old = std::move(current());
    current() = std::move(service);
    return old;
}

RuntimeError::RuntimeError(long number, const QString& description) :
    std::runtime_error(description.toStdString()), number_(number), description_(description) {}

// A non-negative number gets a blank where the minus would stand: 5 gives " 5", -3 gives "-3".
QString SignedNumberText(long number) {
    return number >= 0 ? QStringLiteral(" ") + QString::number(number) : QString::number(number);
}
QString StandardErrorText(long number, const QString& description, const QString& context) {
    return QStringLiteral("Error:") + SignedNumberText(number) + " " + description + "\r\n" + context;
}
QString ShortErrorText(long number, const QString& description) {
    return QStringLiteral("Error:") + SignedNumberText(number) + "\r\n" + description;
}
// Rethrows to recover the type: a RuntimeError keeps its number and text, anything else becomes
// error 5. The pointer must hold an exception.
RuntimeError ToRuntimeError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const RuntimeError& e) {
        return e;
    } catch (...) {
        return RuntimeError(5, QStringLiteral("Invalid procedure call"));
    }
}

StepRunner::StepRunner(std::function<QString(const RuntimeError&)> boxText, Default defaultButton, QString title) :
    boxText_(std::move(boxText)), default_(defaultButton), title_(std::move(title)) {}

StepRunner StepRunner::withContext(const QString& context, Default defaultButton, QString title) {
    return StepRunner([context](const RuntimeError& e) { return StandardErrorText(e.number(), e.description(), context); },
                      defaultButton, std::move(title));
}

// Returns true only when the statement ran to its end. Retry runs the whole statement again, so
// its partial effects must bear repeating. Exceptions other than RuntimeError pass through to the
// caller.
bool StepRunner::step(const std::function<void()>& statement, StepFlag flag) {
    // After an abort, later steps return without running their statements.
    if (aborted_) return false;
    for (;;) {
        try {
            statement();
            return true;
        } catch (const RuntimeError& e) {
            MessageBoxRequest r;
            r.text = boxText_(e);
            r.title = title_.isEmpty() ? GLOBAL.sTitle : title_;
            r.buttons = MB_ABORTRETRYIGNORE;
            r.defaultButton = default_ == Default::Retry ? MB_DEFBUTTON2 : default_ == Default::Ignore ? MB_DEFBUTTON3 : 0;
            const int answer = ui().messageBox(r);
            if (answer == IDRETRY) continue;
            // Under NoIgnore an Ignore falls through to the abort below, as does any answer other
            // than Retry, 0 included.
            if (answer == IDIGNORE && flag != NoIgnore) return false;
            // Set before the handler runs, so a step started from inside it does nothing.
            aborted_ = true;
            if (onAbort_) onAbort_();
            return false;
        }
    }
}

QString GetPrivateProfileString(const QString& section, const QString& key, const QString& defaultValue,
                                const QString& fileName, int bufferSize) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return defaultValue;
    QTextStream in(&file);
    bool inSection = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith('[')) {
            // For "[SQL]" the bracket is at 4, so three characters from position 1 give "SQL".
            inSection = line.mid(1, line.indexOf(']') - 1).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf('=');
        // The first match wins, and a line with nothing before "=" is passed over. The value is
        // cut to bufferSize - 1 characters, 255 for 256; the default is returned uncut.
        if (inSection && eq > 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed().left(bufferSize - 1);
    }
    return defaultValue;
}

}  // namespace platform
