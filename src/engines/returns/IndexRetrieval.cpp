/*
 * Checks a downloaded index file and puts it in the place of the present one. RetrieveIndexes has
 * the installed download function write to a temporary path, then ReplaceIndexFileFrom runs
 * IndexFileProblem on the result and renames it over the present file if no problem is found. The
 * check works on IndexFileText, which parses a whole file into memory under lower-case names.
 * Problems travel as message text, with an empty string meaning success, so a new check must
 * return a non-empty text. SetIndexFileDownload must have been called before anything can be
 * retrieved.
 */
#include "engines/returns/IndexRetrieval.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <cstdio>
#include <optional>

#include "app/MessageBoxes.h"
#include "engines/returns/BenchmarkIndexFile.h"
#include "platform/ProfileStrings.h"

namespace returns {

namespace {

// The function-local static is built on first use, so the download can be installed at any point
// of start-up.
IndexFileDownload& installedDownload() {
    static IndexFileDownload download;
    return download;
}

}  // namespace

void SetIndexFileDownload(IndexFileDownload download) { installedDownload() = std::move(download); }

namespace {

// An index file read once: its sections by lower-case name (the first of a name counts, as the profile reader
// takes it), each with its keys by lower-case name (the first counts) in file order.
struct IndexFileText {
    struct Section {
        QHash<QString, QString> values;
        // QHash keeps no order; this list lets the month check go through the keys as the file has
        // them and name the first bad one.
        QStringList keys;  // lower case, in order
    };
    QHash<QString, Section> sections;

    // The problem text is set only when nothing is returned.
    static std::optional<IndexFileText> Read(const QString& path, QString& problem) {
        QFile file(path);
        // The size is tested before readAll, so an oversized file is never loaded. A missing file
        // has size 0 and ends in the first message.
        const qint64 size = QFileInfo(path).size();
        if (size <= 0 || !file.open(QIODevice::ReadOnly)) {
            problem = QStringLiteral("The file is empty or cannot be read.");
            return std::nullopt;
        }
        if (size > kMaxIndexFileBytes) {
            problem = QStringLiteral("The file is larger than ") + QString::number(kMaxIndexFileBytes / 1024 / 1024) +
                      QStringLiteral(" MB.");
            return std::nullopt;
        }
        const QByteArray bytes = file.readAll();
        if (bytes.contains('\0')) {
            problem = QStringLiteral("The file is not a text file.");
            return std::nullopt;
        }
        IndexFileText text;
        // While this is null, key lines are dropped: before the first section header and inside a
        // repeated section.
        Section* current = nullptr;
        QSet<QString> seen;
        for (QString line : platform::DecodeProfileText(bytes).split(QLatin1Char('\n'))) {
            line = line.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) continue;
            if (line.startsWith(QLatin1Char('['))) {
                // Without a closing bracket the rest of the line is taken as the name.
                const qsizetype end = line.indexOf(QLatin1Char(']'));
                const QString name = line.mid(1, end < 0 ? -1 : end - 1).trimmed().toLower();
                // A section named again adds nothing: the reader stops at the first.
                current = seen.contains(name) ? nullptr : &text.sections[name];
                seen.insert(name);
                continue;
            }
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (!current || equals <= 0) continue;
            const QString key = line.left(equals).trimmed().toLower();
            if (current->values.contains(key)) continue;
            current->values.insert(key, line.mid(equals + 1).trimmed());
            current->keys << key;
        }
        return text;
    }

    // A missing section, a missing key and an empty value all give an empty string; callers that
    // must tell them apart look in sections directly.
    QString value(const QString& section, const QString& key) const {
        const auto s = sections.constFind(section.toLower());
        return s == sections.constEnd() ? QString() : s->values.value(key.toLower());
    }

    // The [Index] list as the program reads it: keys from 1 up, an empty one up to 300 skipped.
    QStringList indexList() const {
        QStringList list;
        // Gaps do not end the list before 301: Index1 and Index3 are both found without an Index2.
        // From 301 on the first empty key ends it, so a list filled up to Index305 stops at 306.
        for (int n = 1;; ++n) {
            const QString symbol = value(QStringLiteral("Index"), QStringLiteral("Index") + QString::number(n));
            if (symbol.isEmpty()) {
                if (n > 300) break;
                continue;
            }
            list << symbol;
        }
        return list;
    }
};

// The month has no leading zero: 2020.1 and 2020.12 match, 2020.01 and 2020.13 do not. Other keys
// of an index's section are passed over by the check.
bool IsMonthKey(const QString& key) {
    static const QRegularExpression month(QStringLiteral("^\\d{4}\\.(?:[1-9]|1[0-2])$"));
    return month.match(key).hasMatch();
}

}  // namespace

// The checks run in order and the first failure is the answer, so later ones can rely on a
// readable file with a non-empty list.
QString IndexFileProblem(const QString& path, const QString& replaced) {
    QString problem;
    const std::optional<IndexFileText> text = IndexFileText::Read(path, problem);
    if (!text) return problem;
    const QStringList indexes = text->indexList();
    if (indexes.isEmpty()) return QStringLiteral("The file lists no indexes (section [Index]).");
    const QString updated = text->value(QStringLiteral("Updated"), QStringLiteral("Last Updated"));
    if (!QDate::fromString(updated, QStringLiteral("yyyy/M/d")).isValid())
        return QStringLiteral("The file has no valid \"Last Updated\" date (section [Updated]).");
    for (const QString& symbol : indexes) {
        const auto section = text->sections.constFind(symbol.toLower());
        if (section == text->sections.constEnd())
            return QStringLiteral("The index ") + symbol + QStringLiteral(" has no section of its own.");
        int months = 0;
        for (const QString& key : section->keys) {
            if (!IsMonthKey(key)) continue;
            bool number = false;
            // The conversion serves only as a test. An empty value fails it, so a line such as
            // "2020.3=" rejects the whole file, as does a decimal comma.
            section->values.value(key).toDouble(&number);
            if (!number)
                return QStringLiteral("The index ") + symbol + QStringLiteral(" has a monthly value that is not a "
                                                                              "number (") +
                       key + QLatin1Char('=') + section->values.value(key).left(40) + QStringLiteral(").");
            ++months;
        }
        if (months == 0) return QStringLiteral("The index ") + symbol + QStringLiteral(" has no monthly values.");
    }
    // A present file that is itself unreadable is not compared, so it cannot block its own
    // replacement.
    if (!replaced.isEmpty() && QFileInfo(replaced).size() > 0) {
        QString ignored;
        if (const std::optional<IndexFileText> old = IndexFileText::Read(replaced, ignored)) {
            // Symbols are compared in lower case, so an index whose symbol only changed case does
            // not count as missing.
            QSet<QString> present;
            for (const QString& symbol : indexes) present.insert(symbol.toLower());
            QStringList missing;
            for (const QString& symbol : old->indexList())
                if (!present.contains(symbol.toLower())) missing << symbol;
            // At most five names are shown while the number counts them all: with seven missing,
            // five names and "..." follow the number 7.
            if (!missing.isEmpty())
                return QStringLiteral("The file lacks ") + QString::number(missing.size()) +
                       (missing.size() == 1 ? QStringLiteral(" index") : QStringLiteral(" indexes")) +
                       QStringLiteral(" of the present file: ") + missing.mid(0, 5).join(QStringLiteral(", ")) +
                       (missing.size() > 5 ? QStringLiteral(", ...") : QString()) + QLatin1Char('.');
        }
    }
    return QString();
}

bool IsIndexFile(const QString& path) { return IndexFileProblem(path).isEmpty(); }

QString ReplaceIndexFileFrom(const QString& downloaded) {
    QString problem = IndexFileProblem(downloaded, RoiIndexFilePath());
    // rename(2) puts the new file in place in one step: a reader sees the old file or the new one.
    if (problem.isEmpty() && std::rename(QFile::encodeName(downloaded).constData(),
                                         QFile::encodeName(RoiIndexFilePath()).constData()) == 0)
        return QString();
    // The problem is still empty here only when the check passed and the rename failed.
    if (problem.isEmpty()) problem = QStringLiteral("It could not take the place of ") + RoiIndexFilePath() +
                                     QStringLiteral(".");
    QFile::remove(downloaded);
    return problem;
}

bool RetrieveIndexes() {
    const QString name = QStringLiteral("qxroi.ini");
    if (!installedDownload()) {
        app::WarnBox(QStringLiteral("Indexes cannot be retrieved: no download service is set up."));
        return false;
    }
    // The temporary file lies in the same directory as its target because rename cannot move a
    // file from one file system to another.
    const QString temporary = RoiIndexFilePath() + QStringLiteral(".download");
    // A leftover of an earlier run is removed first, so it cannot be taken for the result of this
    // download.
    QFile::remove(temporary);
    if (!installedDownload()(name, temporary, QStringLiteral("Checking for newer update to ") + name +
                                                  QStringLiteral("..."))) {
        // No box is shown here, as the download shows its own messages; only a partly written file
        // is cleared away.
        QFile::remove(temporary);
        return false;
    }
    const QString problem = ReplaceIndexFileFrom(temporary);
    if (problem.isEmpty()) return true;
    app::WarnBox(QStringLiteral("The downloaded ") + RoiIndexFileTitle() +
                 QStringLiteral(" was not used:\r\n") + problem + QStringLiteral("\r\nThe indexes were not changed."));
    return false;
}

}  // namespace returns
