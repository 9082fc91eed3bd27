#include "platform/RecordSet.h"

#include <QSqlQuery>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlRecord>

#include "platform/ErrorBox.h"

namespace platform {

std::optional<DbFailure> RecordSet::Open(const QString& sql, const QSqlDatabase& db, const SqlDialect& dialect) {
    Close();
    if (!db.isValid() || !db.isOpen()) {
        DbFailure failure;
        failure.number = kErrNotOpen;
        failure.description = QStringLiteral("Operation is not allowed when the object is closed.");
        return failure;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (const auto error = dialect.execute(query, sql)) return dialect.statementFailure(*error);
    if (!query.isSelect()) {
        rowsAffected_ = query.numRowsAffected();
        return std::nullopt;
    }
    auto rows = std::make_shared<Rows>();
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) rows->names << record.fieldName(i);
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i) row << query.value(i);
        rows->values.push_back(std::move(row));
    }
    if (query.lastError().isValid()) return dialect.statementFailure(query.lastError());
    rows_ = std::move(rows);
    position_ = 0;
    open_ = true;
    return std::nullopt;
}

void RecordSet::Close() {
    open_ = false;
    rows_.reset();
    position_ = 0;
    rowsAffected_ = -1;
}

void RecordSet::requireOpen() const {
    if (!open_) throw RuntimeError(kErrNotOpen, QStringLiteral("Operation is not allowed when the object is closed."));
}

long RecordSet::RecordCount() const {
    requireOpen();
    return static_cast<long>(rows_->values.size());
}

long RecordSet::AbsolutePosition() const {
    requireOpen();
    if (position_ < 0) return adPosBOF;
    if (position_ >= static_cast<long>(rows_->values.size())) return adPosEOF;
    return position_ + 1;
}

void RecordSet::setAbsolutePosition(long position) {
    requireOpen();
    if (position < 1 || position > static_cast<long>(rows_->values.size()))
        throw RuntimeError(kErrNoCurrentRow, QStringLiteral("Either BOF or EOF is True, or the current record has "
                                                            "been deleted. Requested operation requires a current "
                                                            "record."));
    position_ = position - 1;
}

bool RecordSet::eof() const {
    requireOpen();
    return position_ >= static_cast<long>(rows_->values.size());
}

bool RecordSet::bof() const {
    requireOpen();
    return position_ < 0 || rows_->values.empty();
}

void RecordSet::MoveFirst() {
    requireOpen();
    position_ = 0;
}

void RecordSet::MoveNext() {
    requireOpen();
    if (position_ >= static_cast<long>(rows_->values.size()))
        throw RuntimeError(kErrNoCurrentRow, QStringLiteral("Either BOF or EOF is True, or the current record has "
                                                            "been deleted. Requested operation requires a current "
                                                            "record."));
    ++position_;
}

void RecordSet::MovePrevious() {
    requireOpen();
    if (position_ >= 0) --position_;
}

void RecordSet::MoveLast() {
    requireOpen();
    position_ = rows_->values.empty() ? 0 : static_cast<long>(rows_->values.size()) - 1;
}

int RecordSet::fieldIndex(const QString& name) const {
    const int exact = rows_->names.indexOf(name);
    if (exact >= 0) return exact;
    for (int i = 0; i < rows_->names.size(); ++i)
        if (rows_->names.at(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

QVariant RecordSet::Field(const QString& name) const {
    requireOpen();
    const int index = fieldIndex(name);
    if (index < 0)
        throw RuntimeError(kErrNoSuchField, QStringLiteral("Item cannot be found in the collection corresponding to "
                                                           "the requested name or ordinal."));
    return Field(index);
}

QVariant RecordSet::Field(int index) const {
    requireOpen();
    if (index < 0 || index >= rows_->names.size())
        throw RuntimeError(kErrNoSuchField, QStringLiteral("Item cannot be found in the collection corresponding to "
                                                           "the requested name or ordinal."));
    if (position_ < 0 || position_ >= static_cast<long>(rows_->values.size()))
        throw RuntimeError(kErrNoCurrentRow, QStringLiteral("Either BOF or EOF is True, or the current record has "
                                                            "been deleted. Requested operation requires a current "
                                                            "record."));
    return rows_->values.at(static_cast<size_t>(position_)).at(index);
}

bool RecordSet::hasFieldExact(const QString& name) const { return open_ && rows_->names.contains(name); }

QStringList RecordSet::fieldNames() const { return open_ ? rows_->names : QStringList(); }

int RecordSet::fieldCount() const { return open_ ? static_cast<int>(rows_->names.size()) : 0; }

std::shared_ptr<RecordSet> RecordSet::Clone() const {
    requireOpen();
    auto clone = std::make_shared<RecordSet>();
    clone->CursorLocation = CursorLocation;
    clone->CursorType = CursorType;
    clone->LockType = LockType;
    clone->rows_ = rows_;
    clone->open_ = true;
    clone->position_ = 0;
    return clone;
}

void RecordSet::Filter(const QString& criteria) {
    requireOpen();
    struct Term {
        int index;
        QString value;
    };
    QList<Term> terms;
    static const QRegularExpression orSplit(QStringLiteral(R"(\s+OR\s+)"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression equality(QStringLiteral(R"(^\s*\[?([A-Za-z0-9_.]+)\]?\s*=\s*'?([^']*?)'?\s*$)"));
    for (const QString& part : criteria.split(orSplit, Qt::SkipEmptyParts)) {
        const auto match = equality.match(part);
        if (!match.hasMatch())
            throw RuntimeError(3001, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or "
                                                    "are in conflict with one another."));
        const int index = fieldIndex(match.captured(1));
        if (index < 0)
            throw RuntimeError(kErrNoSuchField, QStringLiteral("Item cannot be found in the collection corresponding "
                                                               "to the requested name or ordinal."));
        terms << Term{index, match.captured(2)};
    }
    auto filtered = std::make_shared<Rows>();
    filtered->names = rows_->names;
    for (const QList<QVariant>& row : rows_->values) {
        for (const Term& term : terms) {
            const QVariant& v = row.at(term.index);
            if (v.isNull()) continue;
            bool okWanted = false, okHave = false;
            const double wanted = QLocale::c().toDouble(term.value, &okWanted);
            const double have = QLocale::c().toDouble(v.toString(), &okHave);
            if ((okWanted && okHave) ? wanted == have : v.toString() == term.value) {
                filtered->values.push_back(row);
                break;
            }
        }
    }
    rows_ = std::move(filtered);
    position_ = 0;
}

}  // namespace platform
