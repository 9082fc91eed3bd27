#pragma once
// Gives an account of the books another number in every table of a report's reading that names it: the accounts,
// their balances, the transactions (journal and account) and their lines, the account index and the chart index's
// account entries. Tests of books whose accounts carry very large numbers renumber a small book with it and compare
// the reports.
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace testsupport {

inline void RenumberAccounts(const std::function<void(const QString&)>& exec,
                             const std::vector<std::pair<long, long>>& moves) {
    for (const auto& [from, to] : moves) {
        for (const auto& [table, column] :
             std::vector<std::pair<const char*, const char*>>{{"Accounts", "Account_No"},
                                                              {"Balances", "Account_No"},
                                                              {"Transactions", "Account_No"},
                                                              {"Transactions", "Journal_No"},
                                                              {"Distributions", "Account_No"},
                                                              {"AccountIdx", "Account_No"}})
            exec(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 = %4")
                     .arg(QLatin1String(table), QLatin1String(column))
                     .arg(to)
                     .arg(from));
        exec(QStringLiteral("UPDATE COAIdx SET Group_No = %1 WHERE Group_No = %2 AND Group_Type > 3").arg(to).arg(from));
    }
}

// The text with each new number put back to the old one where it stands as a whole number (the trial balances
// show an account's number beside its name).
inline QString WithOldNumbers(QString text, const std::vector<std::pair<long, long>>& moves) {
    for (const auto& [from, to] : moves) {
        const QString n = QString::number(to), o = QString::number(from);
        qsizetype at = 0;
        while ((at = text.indexOf(n, at)) >= 0) {
            const bool digitBefore = at > 0 && text[at - 1].isDigit();
            const bool digitAfter = at + n.size() < text.size() && text[at + n.size()].isDigit();
            if (digitBefore || digitAfter) {
                at += n.size();
                continue;
            }
            text.replace(at, n.size(), o);
            at += o.size();
        }
    }
    return text;
}

}  // namespace testsupport
