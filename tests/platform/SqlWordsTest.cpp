// Keywords of a statement: whole words, any case, phrases across any run of blanks.
#include <gtest/gtest.h>

#include "platform/SqlWords.h"

using namespace Qt::Literals::StringLiterals;
using platform::SqlBeginsWith;
using platform::SqlHasPhrase;

TEST(SqlWords, BeginningWithAPhrase) {
    struct Case { const char* sql; bool select, startTransaction; };
    const Case cases[] = {
        {"SELECT * FROM Accounts", true, false},
        {"  \n\tselect 1", true, false},
        {"SELECT*FROM Entity", true, false},            // a symbol ends the word
        {"SELECTION", false, false},                    // a longer word is another word
        {"SELECT_1", false, false},
        {"(SELECT 1)", false, false},
        {"", false, false},
        {"START TRANSACTION", false, true},
        {"start\n   transaction;", false, true},
        {"STARTTRANSACTION", false, false},
        {"START TRANSACTIONS", false, false},
        {"START", false, false},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(SqlBeginsWith(sql, {"SELECT"_L1}), c.select) << c.sql;
        EXPECT_EQ(SqlBeginsWith(sql, {"START"_L1, "TRANSACTION"_L1}), c.startTransaction) << c.sql;
    }
}

TEST(SqlWords, APhraseAnywhereAsWholeWords) {
    struct Case { const char* sql; bool into, forUpdate; };
    const Case cases[] = {
        {"SELECT * INTO T2 FROM T", true, false},
        {"select a into\nb from t", true, false},
        {"SELECT Into_Date FROM T", false, false},      // an underscore belongs to the word
        {"SELECT INTO2 FROM T", false, false},
        {"SELECT \u00e9INTO FROM T", false, false},     // so does a letter outside ASCII
        {"INSERT INTO T VALUES (1)", true, false},
        {"SELECT 'x INTO y' FROM T", true, false},      // quoted texts are not skipped
        {"SELECT * FROM T FOR UPDATE", false, true},
        {"SELECT * FROM T for\n\n  update", false, true},
        {"SELECT * FROM T FORUPDATE", false, false},
        {"SELECT * FROM T FOR UPDATED", false, false},
        {"SELECT FOR_X, UPDATE FROM T", false, false},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(SqlHasPhrase(sql, {"INTO"_L1}), c.into) << c.sql;
        EXPECT_EQ(SqlHasPhrase(sql, {"FOR"_L1, "UPDATE"_L1}), c.forUpdate) << c.sql;
    }
}
