/*
 * Keeps the fixed list of help titles and answers whether a text names one of them. Both sides of
 * that test go through TopicPageName of app/Help.h, so the page name decides and not the spelling
 * of the title. The list is the only state here, and nothing changes it once it is built, so the
 * two functions may be called in any order.
 */
#include "app/HelpTopics.h"

#include "app/Help.h"

namespace app {

// A new entry needs its page in the help folder under the name TopicPageName makes of it. By the
// rule in app/Help.h, "Show/Hide Columns" becomes "showhidecolumns.htm", while other signs such as
// "&" and "%" are kept. Two titles that differ in case or blanks alone would share one page.
const QStringList& HelpTopics() {
    // Built on the first call rather than at program start, so code that runs during static
    // initialisation can ask for it too. The reference handed out refers to this one list, not to
    // a copy.
    static const QStringList topics = {
        QStringLiteral("Contents"),
        QStringLiteral("Index"),
        QStringLiteral("Procedures"),
        QStringLiteral("Troubleshooting"),
        QStringLiteral("Using Help"),
        QStringLiteral("Report Grid"),
        QStringLiteral("Orbisk Selection"),
        QStringLiteral("Edit Families & Entities"),
        QStringLiteral("Update Ownership %"),
        QStringLiteral("Replace in Ownership %"),
        QStringLiteral("Chart of Accounts Selection"),
        QStringLiteral("Edit Securities"),
        QStringLiteral("Blended Indexes"),
        QStringLiteral("Change Indexes"),
        QStringLiteral("Change Report Titles"),
        QStringLiteral("Calendar"),
        QStringLiteral("About Orbisk"),
        QStringLiteral("Customizing a Toolbar"),
        QStringLiteral("Print Preview"),
        QStringLiteral("Print"),
        QStringLiteral("Print Setup"),
        QStringLiteral("Select Color"),
        QStringLiteral("Report Setup"),
        QStringLiteral("Report Layout"),
        QStringLiteral("Format Cells"),
        QStringLiteral("Format Column Header"),
        QStringLiteral("Set Body Font"),
        QStringLiteral("Set Header Font"),
        QStringLiteral("Set Footer Font"),
        QStringLiteral("Find"),
        QStringLiteral("Replace"),
        QStringLiteral("Sort Report"),
        QStringLiteral("Totals"),
        QStringLiteral("Show/Hide Columns"),
        QStringLiteral("Set Merged Columns"),
        QStringLiteral("Income & Cash-Flow Options"),
        QStringLiteral("Balance Sheet Options"),
        QStringLiteral("Tax Schedule Options"),
        QStringLiteral("Investment Report Options"),
        QStringLiteral("Transaction Entry Report Options"),
        QStringLiteral("Trans by Account Report Options"),
        QStringLiteral("Trans by Payee Report Options"),
        QStringLiteral("Chart of Accounts Report Options"),
        QStringLiteral("Return on Investment Report Options"),
        QStringLiteral("Strandel Report Options"),
        QStringLiteral("Month & Year"),
        QStringLiteral("Year Range"),
        QStringLiteral("Period Range"),
        QStringLiteral("Month Range"),
        QStringLiteral("Select Account"),
        QStringLiteral("Select Account List"),
        QStringLiteral("Select Payee"),
        QStringLiteral("Select Payee/Payor List"),
        QStringLiteral("Account Qualifier"),
        QStringLiteral("Add Qualifier"),
        QStringLiteral("Select Qualifier Table"),
        QStringLiteral("Edit Qualifier Table"),
        QStringLiteral("Enter Symbol"),
        QStringLiteral("Open Entity"),
        QStringLiteral("Select Type"),
        QStringLiteral("Login"),
        QStringLiteral("Switch User"),
        QStringLiteral("Manage User Profiles"),
        QStringLiteral("Copy Permissions"),
        QStringLiteral("Edit User"),
        QStringLiteral("Edit All Users"),
        QStringLiteral("View Logged In Users"),
        QStringLiteral("Software Update"),
        QStringLiteral("Receiving Software Updates"),
        QStringLiteral("Testing Your Network Connection"),
        QStringLiteral("Delete Report"),
        QStringLiteral("Add New Report"),
        QStringLiteral("Save As"),
        QStringLiteral("Open"),
    };
    return topics;
}

// Compares page names one by one and stops at the first match: "report grid" and "Report Grid"
// both give "reportgrid.htm" and so are the same topic. A part of a title does not match.
bool IsHelpTopic(const QString& topic) {
    // Made once before the loop, since it stays the same for each title compared.
    const QString page = TopicPageName(topic);
    for (const QString& t : HelpTopics())
        if (TopicPageName(t) == page) return true;
    return false;
}

}  // namespace app
