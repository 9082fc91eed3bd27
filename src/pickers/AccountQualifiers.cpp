/*
 * Tests account names against the qualifier expression in GLOBAL.sAcctQual and words that
 * expression for headings and a button. The matcher takes its subject from GLOBAL.sActName, so
 * testing some other name means lending it that field for the call. ICommon[45] reverses the
 * verdict, and the headings mark that with a suffix. A table name and a list of qualifiers are
 * kept beside the expression and come before it in the displayed text.
 */
#include "pickers/AccountQualifiers.h"

#include "app/CommonArea.h"
#include "app/MessageBoxes.h"
#include "app/StringHelpers.h"

namespace pickers {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString RightTrimmed(QString t) {
    while (!t.isEmpty() && t.back() == QLatin1Char(' ')) t.chop(1);
    return t;
}

bool IsBlank(const QString& t) {
    for (QChar c : t)
        if (c != QLatin1Char(' ')) return false;
    return true;
}

// Matching runs once per account, so the expression last reported is remembered; without that, one
// bad pattern would raise the box for every name tested.
void ReportInvalidQualifier() {
    if (GLOBAL.sAcctQual == GLOBAL.sLastInvalidQualifier) return;
    GLOBAL.sLastInvalidQualifier = GLOBAL.sAcctQual;
    app::InfoBox(QStringLiteral("Invalid Account qualifier:") + kCrLf + QStringLiteral("     ") + GLOBAL.sAcctQual +
                 kCrLf + QStringLiteral("Invalid pattern string") + kCrLf + kCrLf +
                 QStringLiteral("Reenter qualifier such as /[A-C] for /A thru /C."));
}

// One part of the expression: leaves flag on a pass, sets it to 0 on a failure.
void TestPart(const QString& pattern, int& flag) {
    const QString& name = GLOBAL.sActName;
    QString subject;
    // A pattern without a slash is held against the text after the name's first slash: "IR"
    // becomes "IR*" and meets "IRA" from "SMITH/IRA". A pattern with a slash is held against the
    // whole name.
    if (!pattern.contains(QLatin1Char('/'))) {
        const qsizetype slash = name.indexOf(QLatin1Char('/'));
        if (slash < 0) {
            flag = 0;
            return;
        }
        subject = name.mid(slash + 1);
    } else {
        subject = name;
    }
    if (IsBlank(subject)) {
        flag = 0;
        return;
    }
    subject = RightTrimmed(subject).toUpper();
    bool malformed = false;
    bool pass = false;
    // A closing slash asks for names that have no qualifier: "SMITH/" matches "SMITH", which gets
    // a slash added for the comparison, while "SMITH/IRA" fails at once.
    if (pattern.endsWith(QLatin1Char('/'))) {
        if (subject.contains(QLatin1Char('/'))) {
            flag = 0;
            return;
        }
        pass = app::WildcardMatch(subject + QLatin1Char('/'), pattern.toUpper(), malformed);
    } else {
        pass = app::WildcardMatch(subject, pattern.toUpper() + QLatin1Char('*'), malformed);
    }
    if (malformed) ReportInvalidQualifier();
    if (!pass) flag = 0;
}

}  // namespace

// Parts separated by ";" or "+/" are alternatives, and the first that passes ends the loop. Enter
// with flag at 1: a part can only lower it, so a 0 would count as passed. With "A+/B" and
// "SMITH/B", part "A" sets 0, flag goes back to 1, and "B" leaves it there. An empty expression
// returns before the reversal, so it never excludes anything.
void MatchCurrentAccountQualifier(int& flag) {
    const QString& expr = GLOBAL.sAcctQual;
    if (expr.isEmpty()) return;
    const int initial = flag;
    qsizetype at = 0;
    for (;;) {
        const qsizetype plus = expr.indexOf(QStringLiteral("+/"), at);
        const qsizetype semi = expr.indexOf(QLatin1Char(';'), at);
        qsizetype end = -1;
        int width = 0;
        if (plus >= 0 && (semi < 0 || plus < semi)) {
            end = plus;
            width = 2;
        } else if (semi >= 0) {
            end = semi;
            width = 1;
        }
        TestPart(end < 0 ? expr.mid(at) : expr.mid(at, end - at), flag);
        if (flag == initial || end < 0) break;
        at = end + width;
        flag = initial;
    }
    if (GLOBAL.ICommon[45] == 1) flag = flag == 0 ? 1 : 0;
}

bool AccountNamePassesQualifier(const QString& name) {
    const QString saved = GLOBAL.sActName;
    GLOBAL.sActName = name;
    int flag = 1;
    MatchCurrentAccountQualifier(flag);
    GLOBAL.sActName = saved;
    return flag == 1;
}

// Strips blanks at both ends, whereas GetQualifierOfName keeps leading ones: "SMITH/ IRA " gives
// "IRA" here and " IRA" there.
QString AccountNameQualifier(const QString& name) {
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    if (slash < 0) return QString();
    QString q = RightTrimmed(name.mid(slash + 1));
    while (q.startsWith(QLatin1Char(' '))) q.remove(0, 1);
    return q;
}

void GetQualifierOfName(const QString& name, QString& qualifier) {
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    qualifier = slash < 0 ? QString() : RightTrimmed(name.mid(slash + 1));
}

void SetQualifierTableName(const QString& name) {
    GLOBAL.sQualTableName = name;
    // Clearing the name also drops the saved list, so a list meant to stay must be saved after
    // this call.
    if (name.isEmpty()) GLOBAL.Rpt.QualifierList.clear();
}
QString GetQualifierTableName() { return GLOBAL.sQualTableName; }
void SaveQualifierList(const QString& text) { GLOBAL.Rpt.QualifierList = text; }
QString GetQualifierList() { return GLOBAL.Rpt.QualifierList; }
bool HasQualifierList(const QString& text) { return text.contains(QLatin1Char(';')); }

// Called repeatedly until more is false. " ;/A;;B; " gives first "A" with rest "B; " and more
// true; the next call gives "B", and the blank tail is dropped so that more is false.
void TakeFirstQualifier(QString& rest, QString& first, bool& more) {
    auto dropEmptyItems = [](QString& list) {
        for (;;) {
            const qsizetype at = list.indexOf(QLatin1Char(';'));
            const QString item = at < 0 ? list : list.left(at);
            // An empty list also counts as blank, so it needs its own exit or the loop would never
            // end.
            if (!IsBlank(item) || list.isEmpty()) return;
            list = at < 0 ? QString() : list.mid(at + 1);
        }
    };
    dropEmptyItems(rest);
    const qsizetype at = rest.indexOf(QLatin1Char(';'));
    first = at < 0 ? rest : rest.left(at);
    rest = at < 0 ? QString() : rest.mid(at + 1);
    while (first.startsWith(QLatin1Char('/'))) first.remove(0, 1);
    dropEmptyItems(rest);
    more = !rest.isEmpty();
}

void SetLastQualifierPass(bool last) { GLOBAL.Rpt.LastQualifierPass = last; }
bool IsLastQualifierPass() { return GLOBAL.Rpt.LastQualifierPass; }

namespace {
bool& QualifierDialogFlag() {
    static bool shown = false;
    return shown;
}
}  // namespace

bool IsQualifierDialogShown() { return QualifierDialogFlag(); }
void SetQualifierDialogShown(bool shown) { QualifierDialogFlag() = shown; }

QString QualifierHeadingText(const QString& text) {
    if (text.isEmpty()) return QString();
    QString prefix;
    // "/IRA" and a table name stay as they are, "SMITH/IRA" gets a leading blank, and a bare "IRA"
    // becomes "/IRA".
    if (text.startsWith(QLatin1Char('/'))) prefix = QString();
    else if (text.contains(QLatin1Char('/'))) prefix = QStringLiteral(" ");
    else if (!GLOBAL.sQualTableName.isEmpty() && GLOBAL.sQualTableName == text) prefix = QString();
    else prefix = QStringLiteral("/");
    QString result = prefix + text;
    if (GLOBAL.ICommon[45] > 0) result += QStringLiteral(" (Exclude)");
    return result;
}

QString CurrentQualifierHeading() { return QualifierHeadingText(GLOBAL.sAcctQual); }

QString QualifierOrTableText() {
    if (!GLOBAL.sQualTableName.isEmpty()) return GLOBAL.sQualTableName;
    if (!GLOBAL.Rpt.QualifierList.isEmpty()) return GLOBAL.Rpt.QualifierList;
    return GLOBAL.sAcctQual;
}

QString QualifierOrTableHeading() { return QualifierHeadingText(QualifierOrTableText()); }

QString QualifierButtonCaption() {
    QString caption = QStringLiteral("Account &Qualifier");
    // The expression decides whether text is added, though the text itself may be the table name
    // or list. Ampersands in it are escaped so that only the Q acts as the shortcut key.
    if (!GLOBAL.sAcctQual.isEmpty()) caption += QLatin1Char(' ') + app::EscapeAmpersands(QualifierOrTableHeading());
    return caption + QStringLiteral("...");
}

}  // namespace pickers
