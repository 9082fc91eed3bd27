/*
 * Checks the account, payee, journal account, qualifier and symbol given for a run against the
 * books of the entities the run covers, and words the refusal when one is not held or leaves open
 * which is meant. The checks return nullopt when the run may go on, else the text to show.
 * UnknownNameRefusal decides which options the chosen report uses, then reads Accounts or Payee
 * for the entities of the choice and compares in memory. DamagedNameTable applies the same
 * conditions to the tables and columns those look-ups need, so a condition changed in one must
 * change in the other. GLOBAL.IEntityNo is switched while a family's journal accounts are
 * collected, and put back afterwards.
 */
#include "RunnerNames.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "app/CommonArea.h"
#include "app/RunNotices.h"
#include "app/StringHelpers.h"
#include "db/EntityTable.h"
#include "db/SchemaAlter.h"
#include "db/SqlLiterals.h"
#include "db/SqlExecutor.h"
#include "engines/investments/Valuation.h"
#include "families/EntityFamilyTable.h"
#include "families/FamilyTable.h"
#include "pickers/AccountQualifiers.h"
#include "pickers/JournalAccounts.h"
#include "report/ChoiceNames.h"
#include "report/ReportRun.h"
#include "report/RunEntitySettings.h"

namespace runner {
namespace {

using report::run::NearestNames;

QString refusal(const QString& kind, const QString& wanted, const report::run::RunChoice& choice,
                const QString& heldNames) {
    return report::run::UnknownNameText(kind, wanted, choice, heldNames);
}

std::vector<int16_t> entitiesOfChoice(const report::run::RunChoice& choice) {
    return report::run::ChoiceEntities(choice);
}

// The numbers go straight into an SQL IN list, e.g. {3,7} gives "3,7"; being int16_t they need no
// quoting. An empty vector would give "IN ()", so the callers test for that first.
QString entityList(const std::vector<int16_t>& entities) {
    QStringList numbers;
    for (const int16_t e : entities) numbers << QString::number(e);
    return numbers.join(QLatin1Char(','));
}

// A whole number of at most 5 digits, as the look-ups take an account or payee number; -1 otherwise.
long typedNumber(const QString& text) {
    // The length cap also keeps toLong from overflowing. "00042" gives 42; "-5", "+5" and "12 "
    // give -1, so the callers trim before they ask.
    if (text.isEmpty() || text.size() > 5) return -1;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    return text.toLong();
}

struct Account {
    long number = 0;
    QString name;
};

std::vector<Account> accountsOf(const std::vector<int16_t>& entities) {
    std::vector<Account> accounts;
    // A choice without entities holds no accounts, and the statement below would be malformed with
    // an empty list.
    if (entities.empty()) return accounts;
    db::ForEachRow(QStringLiteral("SELECT Account_No, Account_Name FROM Accounts WHERE Entity_No IN (") +
                       entityList(entities) + QStringLiteral(")"),
                   [&](const platform::RecordSetPtr& rs) {
                       accounts.push_back({rs->Field(0).toLongLong(), rs->Field(1).toString().trimmed()});
                   });
    return accounts;
}

// The accounts of the entities that may be the one typed (its number, or its name as stored): one narrow read, so
// that a name the books hold costs no read of every account. What it finds is checked as unknownAccount checks it;
// a name it does not find (typed in another case, stored with blanks around it, or none) is looked for among every
// account.
std::vector<Account> accountsMaybeTyped(const std::vector<int16_t>& entities, const QString& typed) {
    std::vector<Account> accounts;
    const QString wanted = typed.trimmed();
    if (entities.empty() || wanted.isEmpty()) return accounts;
    const long number = typedNumber(wanted);
    // The name is quoted as an SQL literal because it is typed text and may hold an apostrophe.
    QString where = QStringLiteral("Account_Name = ") + db::QuoteSqlText(wanted);
    // An account may be named with digits, so a typed number is looked for both ways: "1200" gives
    // Account_No = 1200 OR Account_Name = '1200'.
    if (number >= 1) where = QStringLiteral("Account_No = ") + QString::number(number) + QStringLiteral(" OR ") + where;
    // The brackets around the condition matter: AND binds tighter than OR, so without them the
    // name half would match accounts of entities outside the run.
    db::ForEachRow(QStringLiteral("SELECT Account_No, Account_Name FROM Accounts WHERE Entity_No IN (") +
                       entityList(entities) + QStringLiteral(") AND (") + where + QLatin1Char(')'),
                   [&](const platform::RecordSetPtr& rs) {
                       accounts.push_back({rs->Field(0).toLongLong(), rs->Field(1).toString().trimmed()});
                   });
    return accounts;
}

// The accounts a family's run of a journal kind takes by number: each member's accounts among its accounts of the kind.
std::vector<Account> journalAccountsOf(const std::vector<int16_t>& members, int kind) {
    std::vector<Account> accounts;
    // CollectJournalAccounts is given no entity, so the loaded entity number is set to each member
    // in turn. It has to be put back before returning, or the code that follows would work on the
    // last member.
    const int loaded = GLOBAL.IEntityNo;
    for (const int16_t member : members) {
        GLOBAL.IEntityNo = member;
        std::vector<long> numbers;
        pickers::CollectJournalAccounts(kind, numbers);
        // Two members may hold the same account number, so the result can have it more than once;
        // unknownAccount drops the repeats when it lists them.
        for (const Account& a : accountsOf({member}))
            if (std::find(numbers.begin(), numbers.end(), a.number) != numbers.end()) accounts.push_back(a);
    }
    GLOBAL.IEntityNo = loaded;
    return accounts;
}

// byNumber: the option takes a number (--journal-account); the accounts held are offered by their numbers, in order.
std::optional<QString> unknownAccount(const QString& typed, const std::vector<Account>& accounts,
                                      const report::run::RunChoice& choice, const QString& kind, bool byNumber) {
    const QString wanted = typed.trimmed();
    // A text that is no number gives -1, and so does a journal account above 99999, which is
    // therefore refused whatever the books hold.
    const long number = typedNumber(wanted);
    QStringList held;
    for (const Account& a : accounts) {
        // The test for at least 1 keeps the -1 of a text that is no number from matching a stored
        // account number. With byNumber the name is not compared, so an account named "1200" does
        // not pass for journal account 1200.
        if ((number >= 1 && a.number == number) || (!byNumber && a.name.compare(wanted, Qt::CaseInsensitive) == 0))
            return std::nullopt;
        held << a.name;
    }
    if (!byNumber) return refusal(kind, wanted, choice, NearestNames(held, wanted));
    std::vector<Account> ordered = accounts;
    std::sort(ordered.begin(), ordered.end(), [](const Account& a, const Account& b) { return a.number < b.number; });
    QStringList numbered;
    for (const Account& a : ordered)
        if (a.number >= 1) numbered << QStringLiteral("%1 (%2)").arg(a.name).arg(a.number);  // no journal below 1
    // Members of a family often share an account of the same name and number, such as "Cash
    // (1000)", which is then offered once. The same number under another name stays in the list.
    numbered.removeDuplicates();
    return refusal(kind, wanted, choice, numbered.isEmpty() ? QStringLiteral("nothing") : ShownNames(numbered));
}

// One read of Payee serves three ends: whether the typed payee is held at all, which entities hold
// several of that name, and the names to offer in a refusal.
std::optional<QString> unknownPayee(const QString& typed, const std::vector<int16_t>& entities,
                                    const report::run::RunChoice& choice) {
    // NAME/FOR: the name and its For text, split at the first "/" as the look-up splits them.
    QString name = typed.trimmed(), forText;
    // A slash in the first place does not split, as it would leave no name. "Smith/Rent/May" gives
    // the name "Smith" and the For text "Rent/May"; "Smith/" counts as given without a For.
    if (const qsizetype slash = name.indexOf(QLatin1Char('/')); slash > 0) {
        // The For text is taken first, because the next line cuts it off the name.
        forText = name.mid(slash + 1).trimmed();
        name = name.left(slash).trimmed();
    }
    // With a For text the part before the slash is a name even if it is all digits: "12/Rent" is
    // not payee number 12.
    const long number = forText.isEmpty() ? typedNumber(name) : -1;
    // The report's kind of payee: a payee report takes payees (and those that are both), a payor report payors.
    const int kind = report::run::ChoicePayeeType(choice);
    bool found = false;
    QStringList held;
    // Without a For, the payees of that whole name and kind in each entity: one without a For is the one meant;
    // several with a For each leave the name open, and the run is refused with their names to choose from.
    std::map<int16_t, QStringList> named;
    std::set<int16_t> withoutFor;
    if (!entities.empty())
        db::ForEachRow(QStringLiteral("SELECT Pay_No, Pay_Name, Pay_For, PayeePayor, Entity_No FROM Payee WHERE "
                                      "Entity_No IN (") +
                           entityList(entities) + QStringLiteral(")"),
                       [&](const platform::RecordSetPtr& rs) {
                           const QString n = rs->Field(1).toString().trimmed(), f = rs->Field(2).toString().trimmed();
                           const int type = rs->Field(3).toInt();
                           const bool sameName = n.compare(name, Qt::CaseInsensitive) == 0;
                           // Being held is judged without regard to the kind: a payor's name given
                           // for a payee report still counts as found here. Unlike the accounts,
                           // number 0 can match.
                           if ((number >= 0 && rs->Field(0).toLongLong() == number) ||
                               (sameName && (forText.isEmpty() || f.compare(forText, Qt::CaseInsensitive) == 0)))
                               found = true;
                           // Only a name typed without a For can be open to doubt; a typed number
                           // is left out. Type 3 fits both kinds, and kind 0 takes every type.
                           if (number < 0 && forText.isEmpty() && sameName &&
                               (kind == 0 || type == kind || type == 3)) {
                               const int16_t entity = static_cast<int16_t>(rs->Field(4).toInt());
                               if (f.isEmpty()) withoutFor.insert(entity);
                               named[entity] << n + QLatin1Char('/') + f;
                           }
                           held << (f.isEmpty() ? n : n + QLatin1Char('/') + f);
                       });
    for (auto& [entity, names] : named) {
        // Counting is by entity. "Smith" with "Smith/Rent" and "Smith/Loan" in one entity is
        // refused; with a plain "Smith" beside them it goes on, and so it does when two entities
        // hold one of them each.
        if (names.size() < 2 || withoutFor.count(entity)) continue;
        names.sort(Qt::CaseInsensitive);
        const QString kinds = kind == 2 ? QStringLiteral("payors")
                              : kind == 1 ? QStringLiteral("payees")
                                          : QStringLiteral("payees and payors");
        return QStringLiteral("The payee \"%1\" names %2 %3 of \"%4\": %5; give NAME/FOR to say which")
            .arg(typed.trimmed())
            .arg(names.size())
            .arg(kinds, db::entity::GetEntityName(entity).trimmed(), ShownNames(names));
    }
    // This comes after the loop because a name that is open to doubt has also set found and would
    // otherwise pass.
    if (found) return std::nullopt;
    return refusal(QStringLiteral("payee"), typed.trimmed(), choice, NearestNames(held, typed));
}

// The symbols of the securities and broker cash accounts the run's entities hold, as the symbol report matches them.
// Each item of a list ("MBALX, PL*") is one pattern; a pattern that matches none of them is refused, with the symbols
// nearest to it.
std::optional<QString> unknownSymbol(const QString& typed, const std::vector<int16_t>& entities,
                                     const report::run::RunChoice& choice) {
    // With no entities this stays empty, so the first pattern that is not blank is refused.
    QStringList held;
    if (!entities.empty())
        db::ForEachRow(QStringLiteral("SELECT Account_Desc, Format_Type FROM Accounts WHERE Entity_No IN (") +
                           entityList(entities) + QStringLiteral(") AND Account_No >= 0"),
                       [&](const platform::RecordSetPtr& rs) {
                           if (!investments::IsSecurityOrBrokerCash(rs->Field(1).toInt())) return;
                           const QString symbol = investments::SymbolBeforeComma(rs->Field(0).toString());
                           if (!symbol.trimmed().isEmpty()) held << symbol;
                       });
    // The items are tested one by one, since a match on the whole list would hide a bad item: with
    // MBALX held and nothing starting with ZZ, "MBALX, ZZ*" is refused for "ZZ*".
    for (const QString& item : app::PatternListItems(typed)) {
        const QString pattern = item.trimmed();
        if (pattern.isEmpty()) continue;
        // Upper case serves the matching; the refusal quotes the pattern as typed.
        const QString upper = pattern.toUpper();
        if (std::any_of(held.begin(), held.end(),
                        [&](const QString& symbol) { return app::MatchPatternList(symbol, upper); }))
            continue;
        return refusal(QStringLiteral("symbol"), pattern, choice, NearestNames(held, pattern));
    }
    return std::nullopt;
}

}  // namespace

QString ShownNames(const QStringList& names) { return report::run::ShownNames(names); }

// Makes a text of several lines fit one log line: "a\r\nb" becomes "a | b", and a control
// character such as 0x1B becomes \x1B. A backslash in the text is kept as it is, so the result
// cannot be turned back with certainty.
QString OneLogLine(const QString& text) {
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Skips the second half of a CR LF pair, which would otherwise give two separators.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
            line += QStringLiteral(" | ");
        } else if (c == QLatin1Char('\t')) {
            line += QStringLiteral("\\t");
        } else if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
            line += QStringLiteral("\\x") + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
        } else {
            line += c;
        }
    }
    return line;
}

std::optional<QString> DamagedChoiceNumber(bool family, const QString& name) {
    const std::optional<QString> damage = report::run::DamagedChoiceNumberText(family, name);
    if (!damage) return std::nullopt;
    return *damage + QStringLiteral("\r\nThe report was not run.");
}

std::optional<QString> DamagedNameTable(const Options& o, const report::run::RunChoice& choice) {
    struct Read {
        bool asked;
        QString option, table;
        QStringList columns;
    };
    // Each entry pairs the condition under which an option is looked up with the columns its
    // look-up depends on. An option that is not used asks nothing of the books, so damage there
    // does not stop the run.
    const Read reads[] = {
        {choice.group == 6 && choice.listPosition == 1 && !o.account.trimmed().isEmpty(), QStringLiteral("--account"),
         QStringLiteral("Accounts"), {QStringLiteral("Account_No"), QStringLiteral("Account_Name")}},
        {choice.group == 5 && o.journalKind != 13 && o.journalAccount > 0, QStringLiteral("--journal-account"),
         QStringLiteral("Accounts"), {QStringLiteral("Account_No"), QStringLiteral("Account_Name")}},
        {choice.group == 7 && choice.listPosition >= 1 && choice.listPosition <= 3 && !o.payee.trimmed().isEmpty(),
         QStringLiteral("--payee"), QStringLiteral("Payee"),
         {QStringLiteral("Pay_No"), QStringLiteral("Pay_Name"), QStringLiteral("Pay_For")}},
        {choice.group == 4 && choice.reportNo == 7 && !o.symbol.trimmed().isEmpty(), QStringLiteral("--symbol"),
         QStringLiteral("Accounts"),
         {QStringLiteral("Account_No"), QStringLiteral("Account_Desc"), QStringLiteral("Format_Type")}},
    };
    for (const Read& read : reads) {
        if (!read.asked) continue;
        QStringList missing;
        for (const QString& column : read.columns)
            if (!db::alter::ColumnExists(read.table, column)) missing << column;
        if (missing.isEmpty()) continue;
        // A missing table shows as all its columns missing, so the table itself is asked for only
        // then. If it does exist, the columns are named instead.
        const QString what = missing.size() == read.columns.size() && !db::TableExists(read.table)
                                 ? QStringLiteral("The books hold no %1 table").arg(read.table)
                                 : QStringLiteral("The %1 table of the books has no column%2 %3")
                                       .arg(read.table, missing.size() == 1 ? QString() : QStringLiteral("s"),
                                            app::JoinedList(missing));
        return what + QStringLiteral(", which the name of %1 is looked up by: the books are damaged.\r\nThe report "
                                     "was not run.")
                          .arg(read.option);
    }
    return std::nullopt;
}

std::optional<QString> UnknownNameRefusal(const Options& o, const report::run::RunChoice& choice) {
    const bool account = choice.group == 6 && choice.listPosition == 1 && !o.account.trimmed().isEmpty();
    const bool payee = choice.group == 7 && choice.listPosition >= 1 && choice.listPosition <= 3 &&
                       !o.payee.trimmed().isEmpty();
    const bool journalAccount = choice.group == 5 && o.journalKind != 13 && o.journalAccount > 0;
    const bool qualifier = !o.qualifier.trimmed().isEmpty();
    const bool symbol = choice.group == 4 && choice.reportNo == 7 && !o.symbol.trimmed().isEmpty();
    // A run that gives no such name ends here, before any read of the books.
    if (!account && !payee && !journalAccount && !qualifier && !symbol) return std::nullopt;
    const std::vector<int16_t> entities = entitiesOfChoice(choice);
    std::vector<Account> accounts;
    // The account typed, when the books hold it, is found without reading every account.
    const bool typedHeld = account && !journalAccount &&
                           !unknownAccount(o.account, accountsMaybeTyped(entities, o.account), choice,
                                           QStringLiteral("account"), false);
    if ((account && !typedHeld) || journalAccount) accounts = accountsOf(entities);
    if (qualifier)
        if (auto refused = report::run::UnknownQualifierText(o.qualifier, choice)) return refused;
    if (account && !typedHeld)
        if (auto refused = unknownAccount(o.account, accounts, choice, QStringLiteral("account"), false))
            return refused;
    // For a family the account must be among a member's accounts of the journal kind; for a single
    // entity any of its accounts with that number passes here.
    if (journalAccount)
        if (auto refused = unknownAccount(QString::number(o.journalAccount),
                                          choice.familyChosen ? journalAccountsOf(entities, o.journalKind) : accounts,
                                          choice, QStringLiteral("journal account"), true))
            return refused;
    if (payee)
        if (auto refused = unknownPayee(o.payee, entities, choice)) return refused;
    if (symbol) return unknownSymbol(o.symbol, entities, choice);
    return std::nullopt;
}

}  // namespace runner
