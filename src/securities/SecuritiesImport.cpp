#include "securities/SecuritiesImport.h"

#include <QFile>
#include <QHash>
#include <QLocale>
#include <cmath>

#include "app/MessageBoxes.h"
#include "app/ProgramStarter.h"
#include "app/SecurityTypes.h"
#include "db/SchemaCatalog.h"
#include "platform/Clock.h"
#include "platform/DateValues.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/ProfileStrings.h"
#include "platform/UiService.h"
#include "securities/ReferenceFiles.h"
#include "securities/SecuritiesEditor.h"
#include "securities/SecurityCodes.h"

namespace securities {

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString NowText() {
    return QLocale::c().toString(platform::CurrentDateTime(), QStringLiteral("M/d/yyyy h:mm:ss AP"));
}

void AppendLog(const QString& path, const QString& line) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write((line + CRLF).toUtf8());
}

QString NoBlanks(QString s) { return s.remove(QLatin1Char(' ')); }

// The stored code of an imported text; "" when the text names nothing. exact false when it only partly matched.
QString ImportValueCode(int key, const QString& text, bool& exact) {
    exact = true;
    switch (key) {
    case kKeySymbol:
    case kKeySecurity:
    case kKeyState: return text;
    case kKeyTypeCode:
    case kKeyType: {
        QString code;
        bool valid = false;
        app::ParseSecTypeText(text, code, valid);
        exact = valid;
        return code.trimmed();
    }
    case kKeySector: return SectorCodeOf(text);
    case kKeyIndustry: return IndustryCodeOf(text);
    case kKeyCapitalization: return CapitalizationLetter(text);
    case kKeyBenchmark: return StyleLetter(text);
    case kKeyCountry: {
        // An unknown country is logged as an invalid value, as an unknown sector or industry is, rather than
        // written as "(undefined)" over the security's country.
        const QString c = CountryCodeOf(text);
        return c == kUndefined ? QString() : c;
    }
    case kKeyBondRating: return RatingText(text);
    case kKeyCouponRate:
    case kKeyYieldToMaturity:
        return platform::IsNumberText(text) ? text : QString();
    case kKeyFirstPayment:
    case kKeyMaturityDate: return platform::IsDateText(text) ? text : QString();
    case kKeyFrequency: return FrequencyCode(text);
    default: return text;
    }
}

// The characters the user file's column of the key holds; 0 for a column of numbers or dates, or none.
int ColumnLength(int key) {
    const db::SchemaTable* table =
        db::SchemaCatalog::instance().table(QStringLiteral("Securities"), db::SchemaCatalog::kUserSecurities);
    const db::SchemaColumn* column = table ? table->column(SecurityKeyColumn(key)) : nullptr;
    return column && column->isText() ? column->length : 0;
}

// The log line of a value too long for its column (the value itself is not repeated: it may be megabytes).
QString TooLongText(int key, qsizetype length, int limit, const QString& symbol) {
    return SecurityKeyHeading(key) + QStringLiteral(" value of") + platform::SignedNumberText(static_cast<long>(length)) +
           QStringLiteral(" characters is longer than") + platform::SignedNumberText(limit) +
           QStringLiteral(" characters, not imported for symbol:") + symbol;
}

QString ValidValuesHelp(int key) {
    if (key == kKeyFrequency) return QStringLiteral("Valid Frequency code:") + FrequencyCodeHelp();
    QStringList list = SecurityKeyChoices(key);
    if (list.isEmpty()) return {};
    list.removeFirst();
    return QStringLiteral("Valid ") + SecurityKeyHeading(key) + QStringLiteral(" values:") + list.join(QStringLiteral(", "));
}

}  // namespace

// Lines with nothing on them are left out: a blank line names no security, and the "i of N" progress and the
// "Row:" of the boxes then count the rows a user sees as securities in the file.
QList<QStringList> ParseCsv(const QString& text) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false, any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            if (any || !field.isEmpty()) {
                row << field;
                rows << row;
            }
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (any || !field.isEmpty()) {
        row << field;
        rows << row;
    }
    return rows;
}

QList<int> MapImportColumns(const QStringList& headings, const QString& symbolHeading, bool& valid, QString* message) {
    valid = true;
    QString text;
    QList<int> keys;
    for (int k = 0; k < headings.size(); ++k) {
        const QString h = headings[k].trimmed();
        if (k == 0) {
            const QString u = h.toUpper();
            if (u == symbolHeading.toUpper() || u == QLatin1String("SYMBOL") || u == QLatin1String("TICKER") ||
                u == QLatin1String("CUSIP")) {
                keys << kKeySymbol;
            } else {
                keys << 0;
                valid = false;
                text += QStringLiteral("Column:") + platform::SignedNumberText(1) + QLatin1Char(' ') + h +
                        QStringLiteral(" not equal ") + symbolHeading + CRLF;
            }
            continue;
        }
        int key = 0;
        for (int c = 2; c <= kSecurityKeys && key == 0; ++c) {
            const QString heading = SecurityKeyHeading(c);
            if (h.compare(heading, Qt::CaseInsensitive) == 0 || NoBlanks(h).compare(NoBlanks(heading), Qt::CaseInsensitive) == 0)
                key = c;
        }
        keys << key;
        if (key == 0) {
            valid = false;
            text += QStringLiteral("Column:") + platform::SignedNumberText(k + 1) + QLatin1Char(' ') + h +
                    QStringLiteral(" is not valid column name.") + CRLF;
        }
    }
    // A bad first column lists the valid names too: whichever heading is wrong, the user needs the list to mend it.
    if (!valid) {
        text += CRLF + QStringLiteral("Valid column names are:") + CRLF;
        text += symbolHeading + CRLF;
        for (int c = 2; c <= kSecurityKeys; ++c) text += SecurityKeyHeading(c) + CRLF;
    }
    if (message) *message = text;
    return keys;
}

QString ImportRowErrorText(long errorNumber, const QString& description, const QString& file, int row, int column,
                           const QString& value) {
    return QStringLiteral("Error:") + platform::SignedNumberText(errorNumber) + QLatin1Char(' ') + description + CRLF +
           QStringLiteral("Importing File") + CRLF + file + CRLF + QStringLiteral("Row:") + platform::SignedNumberText(row) +
           QStringLiteral("Col:") + platform::SignedNumberText(column + 1) + QStringLiteral("For value:") + value;
}

ImportSummary ImportSecurityRows(SecuritiesEditor& editor, const QList<QStringList>& rows, const QList<int>& keys,
                                 const QString& logPath, const std::function<void(const QString&)>& status) {
    ImportSummary s;
    if (rows.size() < 2) return s;
    bool listed[kSecurityKeys + 1] = {};
    // Symbols added by this import: a symbol on a later row updates the record added for it, wherever the row is.
    QHash<QString, long> addedIds;
    const int gridRows = rows.size();
    auto cellOf = [&](int row, int column) { return column < rows[row].size() ? rows[row][column].trimmed() : QString(); };
    int atRow = 0, atColumn = 0;  // the cell in work, for the error box
    platform::StepRunner run(
        [&](const platform::RuntimeError& e) {
            return ImportRowErrorText(e.number(), e.description(), logPath.chopped(4), atRow, atColumn,
                                      cellOf(atRow, atColumn));
        },
        platform::StepRunner::Default::Ignore);
    for (int i = 1; i < rows.size() && !run.aborted(); ++i) {
        atRow = i;
        atColumn = 0;
        run.step([&] {
            const QString symbol = cellOf(i, 0);
            if (symbol.isEmpty()) {
                ++s.blankRows;
                return;
            }
            if (const int limit = ColumnLength(kKeySymbol); limit > 0 && symbol.size() > limit) {
                AppendLog(logPath, TooLongText(kKeySymbol, symbol.size(), limit, symbol.left(limit) + QStringLiteral("...")));
                ++s.errors;
                return;
            }
            bool rowChanged = false, rowError = false;
            long id = 0;
            int editorRow = editor.FindSymbolRow(symbol);
            bool isNew = false;
            const auto added = addedIds.constFind(symbol.toUpper());
            if (added != addedIds.constEnd()) {
                id = added.value();
                AppendLog(logPath, QStringLiteral("Warning: symbol ") + symbol +
                                       QStringLiteral(" exists twice in import file. Values could be updated from both!"));
                isNew = true;
            } else if (editorRow < 0) {
                if (!editor.canAdd()) {
                    AppendLog(logPath, QStringLiteral("Not allowed to add symbol:") + symbol);
                    ++s.errors;
                    return;
                }
                ++s.added;
                id = editor.InsertSecurity(symbol);
                if (id < 1) {
                    ++s.errors;
                    return;
                }
                addedIds.insert(symbol.toUpper(), id);
                isNew = true;
            } else {
                id = editor.row(editorRow).id;
            }
            bool changeDenied = false;
            for (int k = 1; k < keys.size(); ++k) {
                const int c = keys[k];
                atColumn = k;
                const QString value = cellOf(i, k);
                if (c < 2 || value.isEmpty()) continue;
                bool exact = true;
                const QString code = ImportValueCode(c, value, exact);
                if (code.isEmpty()) {
                    AppendLog(logPath, QStringLiteral("Invalid ") + SecurityKeyHeading(c) + QStringLiteral(" value:") + value +
                                           QStringLiteral(" for symbol:") + symbol);
                    rowError = true;
                    if (!listed[c]) {
                        listed[c] = true;
                        const QString help = ValidValuesHelp(c);
                        if (!help.isEmpty()) AppendLog(logPath, help);
                    }
                    continue;
                }
                const QString written = (c == kKeyTypeCode || c == kKeyType) ? code : value;
                // What the column receives (a code for the coded columns) must fit it: never cut, refused.
                const QString stored = (c == kKeySymbol || c == kKeySecurity || c == kKeyState) ? written.trimmed() : code;
                if (const int limit = ColumnLength(c); limit > 0 && stored.size() > limit) {
                    AppendLog(logPath, TooLongText(c, stored.size(), limit, symbol));
                    rowError = true;
                    continue;
                }
                if (!isNew) {
                    if (!exact)
                        AppendLog(logPath, QStringLiteral("For ") + SecurityKeyHeading(c) + QStringLiteral(" invalid value:") +
                                               value + QStringLiteral(" using:") + code + QStringLiteral(" for symbol:") + symbol);
                    const auto& shown = editor.row(editorRow).cell;
                    // A rate shows with its "%" ("5.25%"): the number under it is what the file's value meets.
                    const QString shownText = (c == kKeyType)                                   ? shown[kKeyTypeCode]
                                              : (c == kKeyCouponRate || c == kKeyYieldToMaturity) ? RateValueText(shown[c])
                                                                                                  : shown[c];
                    bool shownExact = true;
                    // Only the very text is no change: "APPLE INC" over "Apple Inc" is written.
                    if (shownText == value) continue;
                    if (!shownText.isEmpty() && ImportValueCode(c == kKeyType ? kKeyTypeCode : c, shownText, shownExact) == code)
                        continue;
                    if (!editor.canChange()) {
                        // Changing a stored security needs the Change right, whatever the Add right allows.
                        changeDenied = true;
                        continue;
                    }
                    rowChanged = true;
                }
                editor.WriteUserSecurityCell(id, c, written.trimmed());
            }
            if (changeDenied) {
                AppendLog(logPath, QStringLiteral("Not allowed to change symbol:") + symbol);
                rowError = true;
            }
            if (rowChanged) ++s.changed;
            if (rowError) ++s.errors;
        });
        if (status) {
            // Rounded half to even: 36.5 shows 36.
            const int percent = static_cast<int>(std::nearbyint(double(i) * 100.0 / gridRows - 1));
            status(QStringLiteral("Importing securites...") + platform::SignedNumberText(i) + QStringLiteral(" of") +
                   platform::SignedNumberText(gridRows - 1) + QStringLiteral("     ") + platform::SignedNumberText(percent) +
                   QStringLiteral("% ") + QString(std::max(percent, 0), QChar(0x2588)));
        }
    }
    if (s.added == 0 && s.changed == 0 && s.errors == 0) {
        s.summary = QStringLiteral("No symbols imported nor changed and with no errors.");
        s.imported = false;
    } else {
        s.summary = QStringLiteral("Import added") + platform::SignedNumberText(s.added) + QStringLiteral(" symbols, changed") +
                    platform::SignedNumberText(s.changed) + QStringLiteral(" symbols and") +
                    platform::SignedNumberText(s.errors) + QStringLiteral(" symbols with errors.");
        s.imported = true;
        AppendLog(logPath, NowText() + QStringLiteral(" Import for Edit Securities completed. ") + s.summary + CRLF);
    }
    return s;
}

ImportSummary ImportSecuritiesFile(SecuritiesEditor& editor, const QString& file,
                                   const std::function<void(const QString&)>& status, const QString& symbolHeading,
                                   const std::function<void(const ImportSummary&)>& reloaded) {
    ImportSummary s;
    QFile f(file);
    if (!f.exists()) return s;  // a missing file ends the import silently
    // Retry opens again; Abort ends the import; Ignore goes on with nothing read.
    bool opened = f.open(QIODevice::ReadOnly);
    while (!opened) {
        const int answer = app::ErrorBoxAbortRetryIgnore(QStringLiteral("Error Import Securities Data from file:") + CRLF +
                                                         file + CRLF + QStringLiteral("Error:75") + CRLF + f.errorString());
        if (answer == 3) return s;
        if (answer != 4) break;
        opened = f.open(QIODevice::ReadOnly);
    }
    // The suite's programs write these files in the Windows code page: a file that is not valid UTF-8 is read as
    // code page 1252 (Latin-1 with the printable characters at 0x80-0x9F), one that is (or starts with the UTF-8
    // byte-order mark) as UTF-8. No byte is ever turned into a replacement mark.
    const QList<QStringList> rows = opened ? ParseCsv(platform::DecodeProfileText(f.readAll())) : QList<QStringList>();
    f.close();
    if (rows.size() <= 1) {
        app::InfoBox(QStringLiteral("No data to import from file") + CRLF + file);
        return s;
    }
    const QString log = file + QStringLiteral(".log");
    AppendLog(log, NowText() + QStringLiteral(" Import for Edit Securities from file:") + file);
    bool valid = false;
    QString message;
    const QList<int> keys = MapImportColumns(rows[0], symbolHeading, valid, &message);
    if (!valid) {
        AppendLog(log, message);  // the message ends its own line: a blank line follows it in the log
        AppendLog(log, NowText() + QStringLiteral(" No Symbols were imported from file.") + CRLF);
        if (app::YesNoCancelBox(message + CRLF + QStringLiteral("No Symbols were imported from file:") + CRLF + file + CRLF +
                                CRLF + QStringLiteral("Edit import securities file?")) == 1)
            app::ViewFileIfExists(file, QStringLiteral("Import Securities"), false);
        return s;
    }
    platform::ui().setWaitCursor(true);
    s = ImportSecurityRows(editor, rows, keys, log, status);
    platform::ui().setWaitCursor(false);
    if (s.imported) editor.Load();
    if (reloaded) reloaded(s);  // the window shows the books as they now are before any question
    if (status) status(s.summary);
    if (s.errors > 0 &&
        app::YesNoCancelBox(QStringLiteral("Some symbols had errors during import.") + CRLF + QStringLiteral("See list of errors?")) == 1)
        app::ViewFileIfExists(log, QStringLiteral("Import Edit Securities Log"), false);
    return s;
}

}  // namespace securities
