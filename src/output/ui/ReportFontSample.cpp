/*
 * Writes a report font into a label's caption, font and palette and rebuilds it from the last two,
 * so the label itself is the store between the two calls.
 */
#include "output/ui/ReportFontSample.h"

#include <QFontInfo>
#include <QLabel>
#include <cmath>

namespace {

// Colours are kept as the settings file keeps them: red in the low byte.
QColor colourOf(long value) {
    const auto rgb = static_cast<unsigned long>(value);
    // Bits above the low 24 are dropped: 0xFF8000 gives red 0, green 128, blue 255.
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

long valueOf(const QColor& c) { return long(c.red()) | (long(c.green()) << 8) | (long(c.blue()) << 16); }

}  // namespace

QString ShownFontName(const QString& name) {
    if (name.isEmpty()) return name;
    const QString used = QFontInfo(QFont(name)).family();
    // QFontInfo reports the family really used; a difference in case alone doesn't count as a
    // substitute.
    if (used.isEmpty() || used.compare(name, Qt::CaseInsensitive) == 0) return name;
    return name + QStringLiteral(" (") + used + QLatin1Char(')');
}

QString FontNameOfShown(const QString& shown) {
    const qsizetype open = shown.indexOf(QStringLiteral(" ("));
    // "Arial (Liberation Sans)" is cut at index 5 to "Arial"; a text without the closing bracket
    // comes back whole.
    return open > 0 && shown.endsWith(QLatin1Char(')')) ? shown.left(open) : shown;
}

void ShowSetupFont(QLabel* label, const output::ReportFont& font) {
    if (label == nullptr) return;
    QString caption = output::ReportFontCaption(font);
    if (caption.startsWith(font.name)) caption = ShownFontName(font.name) + caption.mid(font.name.size());
    label->setText(caption);
    QFont f = label->font();
    // The requested name is set, not the substitute, so GetSetupFont returns the name unchanged.
    f.setFamily(font.name);
    // Qt refuses point sizes of 0 or less, so such a size is shown, and read back, as 1.
    f.setPointSize(std::max(1, font.size));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    label->setFont(f);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colourOf(font.foreColor));
    p.setColor(QPalette::Window, colourOf(font.backColor));
    label->setPalette(p);
    // Without this the label would not paint its Window colour.
    label->setAutoFillBackground(true);
}

output::ReportFont GetSetupFont(const QLabel* label) {
    output::ReportFont font;
    if (label == nullptr) return font;
    const QFont f = label->font();
    font.name = f.family();
    font.size = int(std::lround(f.pointSizeF()));
    font.bold = f.bold();
    font.italic = f.italic();
    font.foreColor = valueOf(label->palette().color(QPalette::WindowText));
    font.backColor = valueOf(label->palette().color(QPalette::Window));
    return font;
}
