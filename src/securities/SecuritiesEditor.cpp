/*
 * Keeps the user's securities in memory as rows of display texts and carries each accepted edit
 * back to the user file. Load turns stored codes, rates and dates into texts;
 * WriteUserSecurityCell does the reverse for one cell. An edit normally enters through
 * CellChanged, which checks rights, duplicate symbols and rates, then goes to UpdateUserSecField,
 * which decides between adding, deleting and updating. A row's id steers that choice: below 1 it
 * has no record yet, and its symbol must be stored before any other cell. Row positions shift
 * after a delete or a sort, so a remembered index does not outlive either.
 */
#include "securities/SecuritiesEditor.h"

#include <algorithm>

#include "app/MessageBoxes.h"
#include "app/SecurityTypes.h"
#include "platform/DateValues.h"
#include "platform/ErrorBox.h"
#include "platform/NumberFormat.h"
#include "platform/UiService.h"
#include "securities/ReferenceFiles.h"
#include "securities/SecurityCodes.h"
#include "users/UserProfiles.h"

namespace securities {

namespace {

const QString CRLF = QStringLiteral("\r\n");

struct KeyInfo {
    // The import matches the headings of its file against these texts through SecurityKeyHeading,
    // so rewording one also changes which import files are accepted.
    const char* heading;
    // Keys 3 and 4 share TypeCode: the code is what gets stored, the description is derived from
    // it.
    const char* column;
    int width;
    bool hidden;
};
// Indexed directly by SecurityKey, so the order must follow the enum. Element 0 is a filler that
// lets keys start at 1; only its width can be read from outside.
const KeyInfo kKeys[kSecurityKeys + 1] = {
    {"", "", 500, false},
    {"Symbol", "Ticker", 1200, false},
    {"Security", "Name", 2700, false},
    {"Type Code", "TypeCode", 300, true},
    {"Type", "TypeCode", 2000, false},
    {"Sector", "SectorCode", 2000, false},
    {"Industry", "IndustryCode", 2000, false},
    {"Capitalization", "Capitalization", 2000, false},
    {"Benchmark", "Benchmark", 2000, false},
    {"Country", "CountryCode", 2000, false},
    {"State", "State", 200, false},
    {"Bond Rating", "BondRating", 1000, false},
    {"Coupon Rate", "CouponRate", 1200, false},
    {"First Payment", "FirstPayment", 1400, false},
    {"Frequency", "Frequency", 1000, false},
    {"Maturity Date", "MaturityDate", 1400, false},
    {"Yield to Maturity", "YieldtoMaturity", 1500, false},
};

// Guards the table and the cell arrays; 0 is refused because element 0 belongs to no column.
bool ValidKey(int key) { return key >= 1 && key <= kSecurityKeys; }

// Lookups name a missing or unknown code "(undefined)"; the editor shows an empty cell instead.
QString Blanked(const QString& text) { return text == kUndefined ? QString() : text; }

// A rate as the grid shows it: at most four decimals, no leading zero, then "%" ("5.25%", ".125%"). The stored
// number is already a percent (5.25 is 5.25 %), so it is not multiplied by 100 as a percent format would.
// Only 0 shows as an empty cell: a negative rate is a value like any other.
QString NumberText(double v) {
    if (v == 0) return QString();
    // Four fixed decimals guarantee a decimal point, so the loop that strips zeros stops there and
    // 100 stays 100: "100.0000", "100.", "100". For 0.125 the steps give "0.1250", "0.125",
    // ".125".
    QString t = QString::number(v, 'f', 4);
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    if (t.startsWith(QLatin1String("0."))) t.remove(0, 1);
    else if (t.startsWith(QLatin1String("-0."))) t.remove(1, 1);
    if (t.isEmpty() || t == QLatin1String("-")) t = QStringLiteral("0");  // below the fourth decimal
    return t + QLatin1Char('%');
}

// An invalid date, which is how a missing one arrives, gives an empty cell.
QString DateText(const QDate& d) { return d.isValid() ? platform::FormatDate(d, QStringLiteral("Short Date")) : QString(); }

}  // namespace

QString SecurityKeyHeading(int key) {
    return ValidKey(key) ? QString::fromLatin1(kKeys[key].heading) : platform::SignedNumberText(key);
}
QString SecurityKeyColumn(int key) { return ValidKey(key) ? QString::fromLatin1(kKeys[key].column) : QString(); }
// Unlike its neighbours this accepts key 0, which yields the filler's 500.
int SecurityKeyDefaultWidth(int key) { return key >= 0 && key <= kSecurityKeys ? kKeys[key].width : 0; }
bool SecurityKeyDefaultHidden(int key) { return ValidKey(key) && kKeys[key].hidden; }
bool IsNumericKey(int key) { return key == kKeyCouponRate || key == kKeyYieldToMaturity; }
bool IsDateKey(int key) { return key == kKeyFirstPayment || key == kKeyMaturityDate; }
// Trims on both sides of the sign, so " 5.25 % " gives "5.25" and a lone "%" gives an empty text.
// At most one "%" is removed.
QString RateValueText(const QString& text) {
    QString t = text.trimmed();
    if (t.endsWith(QLatin1Char('%'))) t.chop(1);
    return t.trimmed();
}
// A typed 0 comes back empty, because NumberText shows zero as an empty cell. A text that is no
// number loses its "%" but is otherwise kept.
QString RateText(const QString& value) {
    const QString t = RateValueText(value);
    if (t.isEmpty() || !platform::IsNumberText(t)) return t;
    return NumberText(platform::ParseNumberText(t).value_or(0));
}

QStringList SecurityKeyChoices(int key) {
    QStringList list;
    auto names = [](const auto& items) {
        QStringList out;
        for (const auto& i : items) out << i.name;
        return out;
    };
    switch (key) {
    case kKeySector: list = names(SectorList()); break;
    case kKeyIndustry: list = names(IndustryList()); break;
    case kKeyCountry: list = names(CountryList()); break;
    case kKeyCapitalization: list = CapitalizationNames(); break;
    case kKeyBenchmark: list = StyleNames(); break;
    case kKeyState: list = StateCodes(); break;
    case kKeyBondRating: list = BondRatings(); break;
    case kKeyFrequency: list = FrequencyNames(); break;
    default: return {};
    }
    // The blank entry is one space. Picking it reaches CellChanged, which trims it to an empty
    // text and so clears the field. The import drops this first entry when it lists valid values,
    // so it must stay in front.
    list.prepend(QStringLiteral(" "));
    return list;
}

QString SecuritiesEditor::ShownText(int key, const QString& value) {
    switch (key) {
    case kKeyType: return app::SecTypeDescription(value);
    case kKeySector: return Blanked(SectorNameOfCode(value));
    case kKeyIndustry: return Blanked(IndustryNameOfCode(value));
    case kKeyCapitalization: return Blanked(CapitalizationName(value));
    case kKeyBenchmark: return Blanked(StyleName(value));
    case kKeyCountry: return Blanked(CountryNameOfCode(value));
    case kKeyFrequency: return FrequencyName(value);
    default: return Blanked(value);
    }
}

// The old rows are dropped even when reading fails, so after false the previous contents are gone.
// Unsaved rows from AppendRow are lost as well.
bool SecuritiesEditor::Load() {
    bool ok = false;
    const QList<SecurityRecord> records = ReadUserSecurities(&ok);
    rows_.clear();
    for (const auto& s : records) {
        Row r;
        r.id = s.id;
        auto& c = r.cell;
        c[kKeySymbol] = s.ticker;
        // Only trailing blanks are cut from a name; leading ones are kept as stored.
        QString name = s.name;
        while (name.endsWith(QLatin1Char(' '))) name.chop(1);
        c[kKeySecurity] = name;
        c[kKeyTypeCode] = s.typeCode;
        c[kKeyType] = s.typeCode.isEmpty() ? QString() : app::SecTypeDescription(s.typeCode);
        c[kKeySector] = Blanked(s.sectorName);
        c[kKeyIndustry] = Blanked(s.industryName);
        c[kKeyCapitalization] = Blanked(CapitalizationName(s.capitalization));
        c[kKeyBenchmark] = Blanked(StyleName(s.benchmark));
        c[kKeyCountry] = Blanked(s.countryName);
        c[kKeyState] = Blanked(s.state);
        c[kKeyBondRating] = Blanked(s.bondRating);
        c[kKeyCouponRate] = NumberText(s.couponRate);
        c[kKeyFirstPayment] = DateText(s.firstPayment);
        c[kKeyFrequency] = FrequencyName(s.frequency);
        c[kKeyMaturityDate] = DateText(s.maturityDate);
        c[kKeyYieldToMaturity] = NumberText(s.yieldToMaturity);
        // A cell of blanks alone becomes truly empty, so later isEmpty tests, such as the one in
        // DeleteUserSecRow, treat it as having no value.
        for (auto& t : c) t = t.trimmed().isEmpty() ? QString() : t;
        rows_.append(r);
    }
    return ok;
}

// Nothing is written to the file here. The row keeps id 0 until UpdateUserSecField stores its
// symbol.
int SecuritiesEditor::AppendRow() {
    rows_.append(Row{});
    return rows_.size() - 1;
}

bool SecuritiesEditor::canChange() const {
    return !users::IsFunctionDenied(users::CurrentUserChangeColumn(), kEditSecuritiesFunction);
}
bool SecuritiesEditor::canAdd() const {
    return !users::IsFunctionDenied(users::CurrentUserAddColumn(), kEditSecuritiesFunction);
}
bool SecuritiesEditor::canDelete() const {
    return !users::IsFunctionDenied(users::CurrentUserDeleteColumn(), kEditSecuritiesFunction);
}

// A row index out of range falls through to the Change right; it is not refused here, so callers
// check the range themselves.
bool SecuritiesEditor::CanEditCell(int row, int key) const {
    if (row >= 0 && row < rows_.size() && key == kKeySymbol && rows_[row].id < 1) return canAdd();
    return canChange();
}

// The symbol may refer to a cell inside rows_, so it is read before removeAt destroys that row.
// After true, a caller must not touch any reference it held to the row.
bool SecuritiesEditor::askAndDelete(int row, const QString& symbol) {
    if (app::YesNoCancelBoxDefNoOwnTitle(QStringLiteral("Delete symbol?") + CRLF + symbol,
                                         QStringLiteral("Delete Symbol")) != platform::IDYES)
        return false;
    DeleteUserSecurity(rows_[row].id);
    rows_.removeAt(row);
    return true;
}

bool SecuritiesEditor::DeleteUserSecRow(int row) {
    status_.clear();
    if (row < 0 || row >= rows_.size() || !canDelete()) return false;
    const Row& r = rows_[row];
    // A row without a record has nothing to delete in the file, so it is left in place and no
    // question is asked.
    if (r.id < 1 || r.cell[kKeySymbol].isEmpty()) return false;
    return askAndDelete(row, r.cell[kKeySymbol]);
}

// An empty symbol matches nothing, so several unsaved blank rows are not duplicates of each other.
// Passing the edited row as skipRow lets "msft" be retyped as "MSFT" without meeting itself.
int SecuritiesEditor::FindSymbolRow(const QString& symbol, int skipRow) const {
    const QString s = symbol.trimmed();
    if (s.isEmpty()) return -1;
    for (int i = 0; i < rows_.size(); ++i)
        if (i != skipRow && rows_[i].cell[kKeySymbol].trimmed().compare(s, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// True means the checks passed and the edit was handed on. UpdateUserSecField may still restore
// the old text, for instance when the delete question is answered No, so the window should read
// the row again.
bool SecuritiesEditor::CellChanged(int row, int key, const QString& oldText, const QString& newText) {
    status_.clear();
    if (row < 0 || row >= rows_.size() || !ValidKey(key)) return false;
    const QString text = newText.trimmed();
    if (!CanEditCell(row, key)) {
        rows_[row].cell[key] = oldText;
        return false;
    }
    if (key == kKeySymbol && FindSymbolRow(text, row) >= 0) {
        app::InfoBox(QStringLiteral("Duplicate symbol") + CRLF + text + CRLF + CRLF + QStringLiteral("Enter unique symbol."));
        rows_[row].cell[key] = oldText;
        return false;
    }
    // An empty rate, or just "%", passes this check and clears the stored value.
    if (IsNumericKey(key) && !RateValueText(text).isEmpty() && !platform::IsNumberText(RateValueText(text))) {
        status_ = text + QStringLiteral(" not numeric for ") + SecurityKeyHeading(key);
        rows_[row].cell[key] = oldText;
        return false;
    }
    UpdateUserSecField(row, key, oldText, text);
    return true;
}

// Equal texts return before anything is written. The comparison is exact, so a change of case
// alone counts as an edit.
void SecuritiesEditor::UpdateUserSecField(int row, int key, const QString& lastText, const QString& newText) {
    if (row < 0 || row >= rows_.size() || key < 1 || newText == lastText) return;
    Row& r = rows_[row];
    // Set before the outcome is known; the refused paths below put lastText back. For that,
    // lastText must not refer to this same cell, or it would be overwritten here.
    r.cell[key] = newText;
    if (r.id < 1) {
        if (key == kKeySymbol && !newText.isEmpty()) {
            // Asked again because this method is public and can be reached without CellChanged.
            if (!canAdd()) {
                r.cell[key] = lastText;
                return;
            }
            // The new id turns the row into a stored one, so its next edits become updates. An id
            // below 1 means nothing was added, and the symbol reverts so that it can be entered
            // again.
            r.id = InsertSecurity(newText);
            if (r.id < 1) r.cell[key] = lastText;
        } else {
            // Without a record there is no id to write to, so the entry is discarded. Emptying the
            // symbol of an unsaved row ends here too.
            app::InfoBox(QStringLiteral("Enter symbol first to add a new security."));
            r.cell[key] = QString();
        }
        return;
    }
    switch (key) {
    case kKeySymbol:
        if (!newText.isEmpty()) {
            WriteUserSecurityCell(r.id, key, newText);
        } else if (!canDelete()) {
            // Emptying a symbol would delete the security: only a user with the Delete right may do that.
            r.cell[key] = lastText;
            status_ = QStringLiteral("Not allowed to delete symbol ") + lastText;
        } else if (!askAndDelete(row, lastText)) {
            r.cell[key] = lastText;
        }
        break;
    case kKeyTypeCode:
        WriteUserSecurityCell(r.id, key, newText);
        // The description is looked up by the uppercase code because that is the form
        // WriteUserSecurityCell stores.
        r.cell[kKeyType] = newText.isEmpty() ? QString() : app::SecTypeDescription(newText.toUpper());
        break;
    case kKeyType:
        break;  // the type follows the type code
    default:
        if (ValidKey(key)) {
            WriteUserSecurityCell(r.id, key, newText == kUndefined ? QStringLiteral(" ") : newText);
            // The typed digits were written above, before this rounding: 5.123456 goes to the file
            // as typed while the cell shows "5.1235%".
            if (IsNumericKey(key)) r.cell[key] = RateText(newText);  // shown as a loaded rate is
        } else {
            app::InfoBox(QStringLiteral("Invalid column in UpdateUserSecField") + platform::SignedNumberText(key));
        }
    }
}

void SecuritiesEditor::WriteUserSecurityCell(long id, int key, const QString& text) {
    QString column = SecurityKeyColumn(key), value;
    switch (key) {
    case kKeySymbol:
    case kKeySecurity: value = text; break;  // a name's "%" ("Treasury 4.5%") is part of it
    case kKeyCouponRate:
    case kKeyYieldToMaturity: value = RateValueText(text); break;
    case kKeyTypeCode:
    case kKeyType: value = text.toUpper(); break;
    case kKeySector: value = SectorCodeOf(text); break;
    case kKeyIndustry: value = IndustryCodeOf(text); break;
    case kKeyCapitalization: value = CapitalizationLetter(text); break;
    case kKeyBenchmark: value = StyleLetter(text); break;
    // CountryCodeOf answers "(undefined)" where the other lookups answer an empty text. Testing
    // for a blank first lets a cleared country be stored as NULL; an unknown name is stored as a
    // blank.
    case kKeyCountry: value = text.trimmed().isEmpty() ? QString() : CountryCodeOf(text); break;
    case kKeyState: value = text.trimmed().toUpper(); break;
    case kKeyBondRating: value = RatingText(text); break;
    case kKeyFirstPayment:
    case kKeyMaturityDate:
        // A date holding only its separators is skipped and the stored date stays. An entirely
        // empty text does go on and clears the date.
        if (text.trimmed() == QLatin1String("/  /")) return;
        value = text;
        break;
    case kKeyFrequency: value = FrequencyCode(text); break;
    default:
        app::InfoBox(QStringLiteral("invalid Column:") + platform::SignedNumberText(key) + QStringLiteral("for ") + text + CRLF +
                     QStringLiteral("User Securities data base not updated for rec#") + platform::SignedNumberText(id));
        return;
    }
    if (UpdateUserSecurityField(id, column, value)) return;
    // A failed write may mean an older file layout without State or FirstPayment. The version
    // check can add those columns, and the second attempt is made only when it reports that the
    // versions agree.
    if (CheckMasterSecuritiesVersion() && UpdateUserSecurityField(id, column, value)) return;
    // Silences only the message: the write and the version check above are still tried for every
    // cell. The choice lasts as long as this editor object, across reloads.
    if (missingColumnMessagesOff_) return;
    const QString message = QStringLiteral("Field: ") + column + QStringLiteral(" does not exist in User Securities data base.") + CRLF +
                            QStringLiteral("Data was not updated.") + CRLF +
                            QStringLiteral("Retrieve a newer version of the Securities Reference data base.") + CRLF + CRLF +
                            QStringLiteral("Continue to receive these messages?");
    if (app::YesNoCancelBoxOwnTitle(message, QStringLiteral("Update User Securities")) != 1) missingColumnMessagesOff_ = true;
}

void SecuritiesEditor::SortRows(int key, bool ascending) {
    if (!ValidKey(key)) return;
    auto less = [key](const Row& a, const Row& b) {
        const QString& x = a.cell[key];
        const QString& y = b.cell[key];
        if (IsDateKey(key)) return platform::DateFromText(x) < platform::DateFromText(y);
        // An empty rate converts to 0, so it sorts after negative rates and before positive ones.
        if (IsNumericKey(key)) return RateValueText(x).toDouble() < RateValueText(y).toDouble();
        return x.compare(y, Qt::CaseInsensitive) < 0;
    };
    // Descending order swaps the arguments instead of negating the result. Negation would call
    // equal rows less than each other, which the sort does not permit; swapped, rows with equal
    // keys keep their previous order in both directions.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) { return ascending ? less(a, b) : less(b, a); });
}

// Stores the record without adding a row to rows_: UpdateUserSecField already has one, and the
// import calls Load afterwards. The Add right and uniqueness of the symbol are for the caller to
// check first.
long SecuritiesEditor::InsertSecurity(const QString& symbol) { return InsertUserSecurity(QStringLiteral("Ticker"), symbol); }

}  // namespace securities
