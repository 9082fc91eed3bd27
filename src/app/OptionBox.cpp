/*
 * Lays out and shows a box of options on a character-cell screen, and edits the hidden text behind
 * a masked field. ShowOptionBox gets its rows from BoxRows and its columns from OptionBoxColumns,
 * writes the layout back to the caller, then sends a request to the platform UI and checks the
 * answer. Both layout steps change their reference arguments in place, so the order of the lines
 * inside them matters.
 */
#include "app/OptionBox.h"

#include <algorithm>
#include <cmath>

#include "app/MessageBoxes.h"
#include "platform/UiService.h"

namespace app {

void BoxRows(int16_t& rows, int16_t& minimumRows, int16_t& extraRows, int16_t& top, int16_t& bottom,
             int16_t& height) {
    // With 15 rows, 2 extra rows and a top of 0, top becomes 5, bottom 5 + 15 + 2 + 1 = 23 and
    // height 19.
    if (top == 0) top = static_cast<int16_t>((25 - rows) / 2);
    top = std::max<int16_t>(top, 2);
    if (bottom == 0) bottom = static_cast<int16_t>(top + rows + extraRows + 1);
    bottom = std::max<int16_t>(bottom, static_cast<int16_t>(top + minimumRows + extraRows + 1));
    bottom = std::min<int16_t>(bottom, static_cast<int16_t>(top + rows + extraRows + 1));
    if (bottom > 24) {
        bottom = 24;
        // A box that runs past row 24 moves up just far enough for its minimum rows: 15 rows and 2
        // extra from top 10 would end at 28, so bottom becomes 24 and top 6.
        if (top + minimumRows + extraRows > 23) top = static_cast<int16_t>(23 - minimumRows - extraRows);
    }
    height = static_cast<int16_t>(bottom - top + 1);
}

void OptionBoxColumns(int16_t& width, int16_t& left, int16_t& right) {
    width = std::clamp<int16_t>(width, 30, 76);
    if (left == 0) left = static_cast<int16_t>((81 - width) / 2);
    left = std::max<int16_t>(left, 2);
    // Holding left to 80 - width keeps right at 79 or less.
    left = std::min<int16_t>(left, static_cast<int16_t>(80 - width));
    right = static_cast<int16_t>(left + width - 1);
}

QString CaptionWithKey(const QString& caption, int keyPosition) {
    if (keyPosition < 1 || keyPosition > caption.size()) return caption;
    return caption.left(keyPosition - 1) + QLatin1Char('&') + caption.mid(keyPosition - 1);
}

int16_t ShowOptionBox(const std::vector<QString>& captions, const std::vector<int16_t>& keyPositions, int count,
                      int& selected, int& width, int& top, int& left, bool enabled) {
    // Tested before count is cut to the captions passed, so a request for 22 options is refused
    // even with fewer captions.
    const bool tooMany = count > kMaxOptions;
    // captions[0] is not an option, hence the - 1; an empty vector gives -1, which is raised to 0.
    count = std::max(0, std::min(count, static_cast<int>(captions.size()) - 1));
    int longest = 0;
    for (int i = 1; i <= count; ++i) longest = std::max(longest, static_cast<int>(captions[i].size()));
    int16_t w = static_cast<int16_t>(std::max(width, longest + 6));
    int16_t rows = static_cast<int16_t>(count), minRows = rows, extra = 2, t = static_cast<int16_t>(top), bottom = 0,
            height = 0;
    app::BoxRows(rows, minRows, extra, t, bottom, height);
    ++height;
    int16_t l = static_cast<int16_t>(left), right = 0;
    OptionBoxColumns(w, l, right);
    // Centres the options: a longest caption of 10 in a width of 30 starts at (30 - 16) / 2 + 1 =
    // 8.
    const int column = longest + 6 < w ? (w - longest - 6) / 2 + 1 : 1;
    width = w;
    top = t;
    left = l;
    if (selected < 1) selected = 1;
    // The box is laid out first, so width, top and left come back laid out even when it is not shown.
    if (tooMany) {
        app::PlainBox(QStringLiteral("Max Opt Buttons Exceeded"));
        return 0;
    }

    platform::OptionBoxRequest request;
    request.caption = captions.empty() ? QString() : captions[0];
    for (int i = 1; i <= count; ++i)
        request.options << CaptionWithKey(captions[i], i < static_cast<int>(keyPositions.size()) ? keyPositions[i] : 0);
    request.selected = selected;
    request.enabled = enabled;
    request.left = l;
    request.top = t;
    request.width = w;
    request.height = height;
    request.optionColumn = column;
    const int answer = platform::ui().optionBox(request);
    return static_cast<int16_t>(answer >= 1 && answer <= count ? answer : 0);
}

void MaskedKey(int& keyCode, QString& tag, int caret) {
    if (keyCode == 8) {
        if (!tag.isEmpty()) tag.chop(1);
        return;
    }
    if (keyCode == 46) {
        if (!tag.isEmpty() && caret >= 0 && caret < tag.size()) tag.remove(caret, 1);
        return;
    }
    if (keyCode < 33) return;
    // Text right of the caret is dropped: "ABCD" with the caret at 2 and an "x" becomes "ABX".
    tag = tag.left(std::max(0, caret)) + QString(QChar(keyCode)).toUpper();
    keyCode = '*';
}

float TwipsToInches(int32_t twips) { return static_cast<float>(twips) / 1440.0f; }
float TwipsToPoints(int32_t twips) { return static_cast<float>(twips) / 1440.0f * 72.0f; }
int32_t InchesToTwips(float inches) { return static_cast<int32_t>(std::nearbyint(static_cast<double>(inches) * 1440.0)); }

}  // namespace app
