/*
 * Turns caller arrays into requests for the list window and the two-list selector, then turns the
 * answers back into 1-based results. ShowTextList builds a plain index and hands it to
 * ShowListBox, which settles rows, columns and section before it opens the window.
 * ShowSelectionLists reopens its window after each Default answer until another answer ends the
 * loop. While doing so it fills the static name and code lists that SelListCodeOf searches, so a
 * lookup has to follow the selector it belongs to.
 */
#include "app/SelectionLists.h"

#include <algorithm>

#include "app/Hourglass.h"
#include "app/OptionBox.h"
#include "platform/UiService.h"

namespace app {

// The width is clamped first because centring depends on it: width 60 gives left 40 - 32 = 8, and
// width 76 gives 0.
void ListBoxColumns(int16_t& width, int16_t& left, int16_t& leftOut) {
    width = std::clamp<int16_t>(width, 32, 76);
    if (left == 0) left = static_cast<int16_t>(40 - (width + 4) / 2);
    leftOut = left;
}

QString ListBoxSection(const QString& caption) {
    const int dash = static_cast<int>(caption.indexOf(QStringLiteral(" - ")));
    const QString section = dash >= 0 ? caption.left(dash) : caption;
    // Compared after the cut, so a caption like "Select Payee - Vendors" reaches the shared
    // section too.
    if (section == QLatin1String("Select Payee") || section == QLatin1String("Select Payor"))
        return QStringLiteral("Select Payee/Payor");
    return section;
}

int16_t ShowListBox(const std::vector<QString>& texts, const std::vector<int32_t>& index, int32_t count,
                    int32_t defaultItem, int16_t& width, int16_t& top, int16_t& left, int16_t& bottom,
                    bool deleteMode, bool deleteAll) {
    // Clamped before the cast, since a count above 32767 would not fit the 16-bit row number.
    int16_t rows = static_cast<int16_t>(std::clamp<int32_t>(count, 0, 32767)), minRows = 1, extra = 3, height = 0;
    app::BoxRows(rows, minRows, extra, top, bottom, height);
    int16_t leftOut = 0;
    ListBoxColumns(width, left, leftOut);

    platform::ListBoxRequest request;
    request.caption = texts.empty() ? QString() : texts[0];
    request.section = ListBoxSection(request.caption);
    for (int32_t i = 1; i <= count; ++i) {
        // Without an index entry the item number itself picks the text. A number outside texts
        // still adds a blank row, so row positions keep matching the answers.
        const int32_t n = i < static_cast<int32_t>(index.size()) ? index[i] : i;
        request.items << (n >= 0 && n < static_cast<int32_t>(texts.size()) ? texts[n] : QString());
    }
    // With 5 items a default of 9 preselects 5 and a default of 0 preselects 1.
    if (count > 0) request.preselect = defaultItem > count ? count : defaultItem >= 1 ? defaultItem : 1;
    request.left = left;
    request.top = top;
    request.width = width;
    request.height = height;
    request.deleteMode = deleteMode;
    request.deleteAll = deleteAll;
    const int answer = platform::ui().listBox(request);
    return static_cast<int16_t>(answer >= -1 && answer <= count ? answer : 0);
}

void ShowTextList(const std::vector<QString>& texts, int32_t count) {
    // One element more than count, because items start at 1; a negative count still leaves element
    // 0.
    std::vector<int32_t> index(static_cast<size_t>(std::max(0, count)) + 1);
    for (int32_t i = 0; i <= count; ++i) index[static_cast<size_t>(i)] = i;
    int16_t width = 60, top = 0, left = 0, bottom = 0;
    app::PleaseWaitOff();
    ShowListBox(texts, index, count, 1, width, top, left, bottom);
    app::PleaseWaitOn();
}

void ListBoxNoOp() {}

namespace {
std::vector<QString>& Names() {
    static std::vector<QString> names;
    return names;
}
// Runs parallel to Names(): each name pushed there gets its code, or an empty one, here.
std::vector<QString>& Codes() {
    static std::vector<QString> codes;
    return codes;
}
}  // namespace

QString SelListCodeOf(const QString& name) {
    if (name.isEmpty()) return {};
    for (size_t i = 0; i < Names().size(); ++i)
        if (Names()[i] == name) return i < Codes().size() ? Codes()[i] : QString();
    return {};
}

void ShowSelectionLists(const QString& caption, const std::vector<QString>& available, std::vector<QString>& current,
                        int16_t& maximum, const std::vector<QString>& defaults, const std::vector<QString>& codes,
                        int16_t& cancelled) {
    // Reset puts the defaults into this copy, not into the caller's array: a Cancel after a Reset leaves the
    // caller's selection as it came in.
    std::vector<QString> shown = current;
    for (;;) {
        platform::SelectionListsRequest request;
        request.caption = caption;
        request.maximum = maximum;
        // Emptied on every pass, otherwise a Default answer would enter all names twice.
        Names().clear();
        Codes().clear();
        for (const QString& item : shown)
            if (!item.isEmpty()) request.current << item;
        for (size_t i = 1; i < available.size(); ++i) {
            if (available[i].isEmpty()) continue;
            Names().push_back(available[i]);
            Codes().push_back(i < codes.size() ? codes[i] : QString());
            // Names already chosen are not offered again, but they stay in Names() so that their
            // codes can be looked up.
            if (!request.current.contains(available[i])) {
                request.available << available[i];
                request.codes << Codes().back();
            }
        }
        // The available list is kept sorted.
        QList<int> order(request.available.size());
        for (int i = 0; i < order.size(); ++i) order[i] = i;
        // Sorts positions rather than texts, so each code moves with its name; equal names keep
        // their incoming order.
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return request.available[a].compare(request.available[b], Qt::CaseInsensitive) < 0;
        });
        QStringList sortedNames, sortedCodes;
        for (int i : order) {
            sortedNames << request.available[i];
            sortedCodes << request.codes[i];
        }
        request.available = sortedNames;
        request.codes = sortedCodes;

        const platform::SelectionListsResult result = platform::ui().selectionLists(request);
        if (result.answer == QLatin1String("Cancel")) {
            cancelled = -1;
            return;
        }
        if (result.answer == QLatin1String("Default")) {
            // Element 0 stays an unused blank, as in the caller's arrays.
            shown.assign(1, QString());
            for (int i = 1; i <= maximum && i < static_cast<int>(defaults.size()); ++i) shown.push_back(defaults[i]);
            continue;
        }
        if (result.answer != QLatin1String("OK")) return;
        cancelled = 0;
        // Without a limit (0) the array grows to hold every chosen item: a fixed upper index of 0 would hold none.
        const int upper = std::max<int>(maximum, 0);
        // With maximum 5 and two chosen items, indexes 1 and 2 are filled and 3 to 5 stay empty.
        current.assign(static_cast<size_t>(upper) + 1, QString());
        for (int i = 0; i < result.current.size(); ++i) {
            if (upper > 0 && i + 1 > upper) break;
            if (upper == 0) current.push_back(QString());
            current[static_cast<size_t>(i) + 1] = result.current[i];
        }
        return;
    }
}

}  // namespace app
