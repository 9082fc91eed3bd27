#pragma once
// Books for the report-run tests: a family "Two Members" of Alder Farm (abbreviation "ALD", years 2003, 2002,
// 2001) and Birch Shop (no abbreviation, years 2003, 2002), an entity Cedar Trust without years and a family
// "Empty" without members; "With Yearless" holds Alder Farm, Cedar Trust and Birch Shop in that order. Alder Farm has the
// account 1010 "Checking" (in its account index and its chart); Birch Shop has only the special accounts -1 and 0.
// Each entity's accounts and indexes agree, so that a run's check of the books has nothing to name.
// Ownership in "Two Members" for 2002: Alder Farm Begin 40 %, March 60 %; Birch Shop December 25 %.
#include <QStringList>

#include "../ledger/LedgerFixture.h"

namespace runtest {

inline QStringList RunBookRows() {
    const QString cal = "'JanFebMarAprMayJunJulAugSepOctNovDec2003'";
    return {
        "INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Calendar, Deleted) VALUES "
        "(1, 'Alder Farm', 'ALD', '2003|2002|2001', " + cal + ", 0)",
        "INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Calendar, Deleted) VALUES "
        "(2, 'Birch Shop', '', '2003|2002', " + cal + ", 0)",
        "INSERT INTO Entity (Entity_No, Entity_Name, Entity_Abbr, Year_List, Calendar, Deleted) VALUES "
        "(3, 'Cedar Trust', '', '', " + cal + ", 0)",
        "INSERT INTO Family (Family_No, Family_Name) VALUES (2, 'Two Members')",
        "INSERT INTO Family (Family_No, Family_Name) VALUES (3, 'Empty')",
        "INSERT INTO Family (Family_No, Family_Name) VALUES (4, 'With Yearless')",
        "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (4, 1, 1)",
        "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (4, 3, 2)",
        "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (4, 2, 3)",
        "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (2, 1, 1)",
        "INSERT INTO EntityFamily (Family_No, Entity_No, Entity_Order) VALUES (2, 2, 2)",
        "INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (2, 1, '2002', 0, 40)",
        "INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (2, 1, '2002', 3, 60)",
        "INSERT INTO EntityAllocation (Family_No, Entity_No, Yr, Mth, Allocation) VALUES (2, 2, '2002', 12, 25)",
        "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (1, 1010, 'Checking', "
        "1000)",
        "INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (1, 1, 0)",
        "INSERT INTO AccountIdx (Entity_No, Account_No, Index_No) VALUES (1, 1010, 1)",
        "INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, Pass, Group_No) VALUES "
        "(1, 0, 1, 0, 0, 0, 0)",
        "INSERT INTO COAIdx (Entity_No, Index_No, Account_Code, Tax_Code, Group_Type, Pass, Group_No) VALUES "
        "(1, 1, 1000, 0, 4, 0, 1010)",
        "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (2, -1, 'Net Income', 0)",
        "INSERT INTO Accounts (Entity_No, Account_No, Account_Name, Account_Code) VALUES (2, 0, 'Net Worth', 0)",
    };
}

}  // namespace runtest
