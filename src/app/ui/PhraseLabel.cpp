/*
 * Splits a label's text into words, places them on lines by their measured widths and paints them
 * itself. arrange is the one source of positions: heightForWidth counts its lines and paintEvent
 * draws from it, so both must pass the same inner width or text would be cut off. Nothing is
 * cached; each call works from the current text and font.
 */
#include "app/ui/PhraseLabel.h"

#include <QPainter>
#include <QStyle>
#include <algorithm>
#include <climits>

namespace app {

namespace {

struct Word {
    QString text;
    int blanksBefore = 0;
};

// Only the blank character separates words, and trailing blanks are dropped. "  A: B   C" gives A:
// with 2 blanks before it, B with 1 and C with 3; a text of blanks alone gives no words.
QList<Word> wordsOf(const QString& text) {
    QList<Word> words;
    int blanks = 0;
    QString current;
    for (const QChar c : text) {
        if (c == QLatin1Char(' ')) {
            if (!current.isEmpty()) {
                words.append({current, blanks});
                current.clear();
                blanks = 0;
            }
            ++blanks;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) words.append({current, blanks});
    return words;
}

}  // namespace

PhraseLabel::PhraseLabel(QWidget* parent) : QLabel(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QList<PhraseLabel::Placed> PhraseLabel::arrange(int width) const {
    const QFontMetrics metrics(font());
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    const QList<Word> words = wordsOf(text());
    QList<Placed> placed;
    int x = 0, line = 0;
    bool lineEmpty = true;
    for (qsizetype first = 0; first < words.size();) {
        // A phrase: this word and those after it set off by a single blank.
        qsizetype end = first + 1;
        while (end < words.size() && words[end].blanksBefore == 1) ++end;
        int phraseWidth = 0;
        for (qsizetype i = first; i < end; ++i)
            phraseWidth += metrics.horizontalAdvance(words[i].text) + (i > first ? blank : 0);
        // The blanks before a phrase: between phrases its distance from the one before, before the first phrase its
        // indent; none at the start of a wrapped line.
        int gap = lineEmpty && line > 0 ? 0 : words[first].blanksBefore * blank;
        // Only a line that already holds a word is left, so a phrase too wide for any line does
        // not leave an empty one above it.
        if (!lineEmpty && x + gap + phraseWidth > width) {
            ++line;
            x = gap = 0;
            lineEmpty = true;
        }
        if (lineEmpty && x + gap + metrics.horizontalAdvance(words[first].text) > width) gap = 0;  // no room to indent
        x += gap;
        for (qsizetype i = first; i < end; ++i) {
            const int w = metrics.horizontalAdvance(words[i].text);
            if (i > first) {
                // The blank before a word is dropped when the word wraps. The first word of a
                // phrase has no such test and may overrun a label narrower than its minimum size.
                if (x + blank + w > width) {
                    ++line;
                    x = 0;
                } else {
                    x += blank;
                }
            }
            placed.append({words[i].text, line, x});
            x += w;
            lineEmpty = false;
        }
        first = end;
    }
    return placed;
}

// The first line counts its height and each further one the line spacing: 3 lines of height 16 and
// spacing 18 need 52, plus margins. An empty text keeps one line's height.
int PhraseLabel::heightForWidth(int width) const {
    const QMargins m = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    const QList<Placed> placed = arrange(width - m.left() - m.right());
    const int lines = placed.isEmpty() ? 1 : placed.last().line + 1;
    const QFontMetrics metrics(font());
    return metrics.height() + (lines - 1) * metrics.lineSpacing() + m.top() + m.bottom();
}

QSize PhraseLabel::sizeHint() const {
    // All on one line.
    const QMargins m = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    // No width exceeds INT_MAX, so nothing wraps and the last word's right edge is the width of
    // the whole text.
    const QList<Placed> placed = arrange(INT_MAX);
    const QFontMetrics metrics(font());
    const int width = placed.isEmpty() ? 0 : placed.last().x + metrics.horizontalAdvance(placed.last().word);
    return QSize(width + m.left() + m.right(), metrics.height() + m.top() + m.bottom());
}

QSize PhraseLabel::minimumSizeHint() const {
    // As narrow as its widest word: a narrower label would cut it.
    const QMargins m = contentsMargins() + QMargins(margin(), margin(), margin(), margin());
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const Word& word : wordsOf(text())) widest = std::max(widest, metrics.horizontalAdvance(word.text));
    return QSize(widest + m.left() + m.right(), metrics.height() + m.top() + m.bottom());
}

void PhraseLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled, foregroundRole()));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetrics metrics(font());
    // drawText takes the baseline, not the top of the line, hence the added ascent.
    for (const Placed& word : arrange(area.width()))
        painter.drawText(area.left() + word.x, area.top() + word.line * metrics.lineSpacing() + metrics.ascent(),
                         word.word);
}

}  // namespace app
