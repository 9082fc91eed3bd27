#pragma once
// What the Edit Securities window shows and writes, without the window: one row per user security with the texts
// of its sixteen keyed columns as shown, the rights of the current user, and the writing of an edited cell back to
// "user_securities.mdb". The window and the import both work through it, so the rules hold wherever a cell changes.
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace securities {

// The keys of the editor's columns.
enum SecurityKey : int {
    kKeySymbol = 1, kKeySecurity, kKeyTypeCode, kKeyType, kKeySector, kKeyIndustry, kKeyCapitalization, kKeyBenchmark,
    kKeyCountry, kKeyState, kKeyBondRating, kKeyCouponRate, kKeyFirstPayment, kKeyFrequency, kKeyMaturityDate,
    kKeyYieldToMaturity
};
inline constexpr int kSecurityKeys = 16;

// The heading of a key ("Symbol" ... "Yield to Maturity"); the number for any other key.
QString SecurityKeyHeading(int key);
// The database column a key writes ("Ticker", "TypeCode" for keys 3 and 4, ...); "" for another key.
QString SecurityKeyColumn(int key);
int SecurityKeyDefaultWidth(int key);  // in the grid's units (twips)
bool SecurityKeyDefaultHidden(int key);
// The drop-down list of a key with its leading blank entry ("" when the column has none).
QStringList SecurityKeyChoices(int key);
bool IsNumericKey(int key);  // Coupon Rate, Yield to Maturity
bool IsDateKey(int key);     // First Payment, Maturity Date
// A rate cell's text without its "%" ("5.25%" -> "5.25"), and a typed rate as the grid shows it ("5.25" -> "5.25%";
// a text that is no number stays as it is).
QString RateValueText(const QString& text);
QString RateText(const QString& value);

inline constexpr int kEditSecuritiesFunction = 315;

class SecuritiesEditor {
public:
    struct Row {
        long id = 0;                                  // 0: not stored yet
        std::array<QString, kSecurityKeys + 1> cell;  // by key; element 0 unused
    };

    // Loads the user's securities; false when the file could not be read.
    bool Load();
    const QList<Row>& rows() const { return rows_; }
    int rowCount() const { return rows_.size(); }
    const Row& row(int i) const { return rows_[i]; }
    // Appends an empty row (Add) and returns its index.
    int AppendRow();

    // The rights of function 315 for the current user.
    bool canChange() const;
    bool canAdd() const;
    bool canDelete() const;
    // Whether the current user may write this cell: the Symbol of a row not stored yet is the new security, which
    // the Add right allows; every other cell (a stored row's symbol too) is a change.
    bool CanEditCell(int row, int key) const;

    // The other row whose Symbol equals the symbol without regard to case; -1 when none.
    int FindSymbolRow(const QString& symbol, int skipRow = -1) const;

    // A cell changed from oldText to newText (already trimmed): checks and writes it. Returns false when the change
    // was refused; the row's cells then hold what the window should show (the old text back, an emptied cell, a
    // new id). A row can disappear (a confirmed delete): compare rowCount() before and after.
    bool CellChanged(int row, int key, const QString& oldText, const QString& newText);
    // The write of one edited cell, as the window and the import do it: a new row's symbol adds the security, an
    // emptied symbol asks to delete it, other cells are turned into codes and written.
    void UpdateUserSecField(int row, int key, const QString& lastText, const QString& newText);
    // Delete: a stored row with a symbol is deleted after "Delete symbol?" is answered Yes, under the Delete right
    // alone. True when the row is gone.
    bool DeleteUserSecRow(int row);
    // Turns a shown text into the stored value of its column and writes it; retries once after a version upgrade.
    void WriteUserSecurityCell(long id, int key, const QString& text);
    // Adds a security with this symbol; its id, or 0.
    long InsertSecurity(const QString& symbol);
    // The text the window shows for a stored value of a key.
    static QString ShownText(int key, const QString& value);

    // Sorts the rows by the text of a key (dates by date, rates by number), stable.
    void SortRows(int key, bool ascending);

    // The status-bar text the last change left ("" none).
    const QString& status() const { return status_; }

private:
    bool askAndDelete(int row, const QString& symbol);

    QList<Row> rows_;
    bool missingColumnMessagesOff_ = false;
    QString status_;
};

}  // namespace securities
