/*
 * Turns plain text into RTF, and reads RTF into paragraphs of formatted runs that can be written
 * out again as RTF, HTML or plain text. Reading is one pass over the characters: braces save and
 * restore the formatting state, control words change it, and text goes to whichever destination
 * the state names, be it the body, a font name or the colour table. Fonts and colours are looked
 * up when a piece of text is stored, so their tables have to come before the text that uses them.
 * Escaping and parsing mirror each other: line breaks, tabs and characters beyond ASCII written
 * here read back as the same characters.
 */
#include "platform/RichText.h"

#include <QMap>
#include <QVector>
#include <cmath>

namespace platform {

// Works on UTF-16 units, so a character outside the basic plane becomes two escapes in a row,
// which the parser puts side by side again. A carriage return is dropped, so CR LF gives one line
// break.
QString RtfEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += QLatin1Char('\\');
            out += ch;
        } else if (u == '\n') {
            // The blank ends the control word; without it, letters that follow would be read as
            // part of its name.
            out += QStringLiteral("\\line ");
        } else if (u == '\r') {
            continue;
        } else if (u == '\t') {
            out += QStringLiteral("\\tab ");
        } else if (u >= 0x80 || u < 0x20) {
            // RTF takes the number as signed 16 bits, hence the cast: U+20AC gives 8364, but
            // U+FFFD (65533) gives -3. The question mark is the one fallback character a reader
            // skips after the escape.
            out += QStringLiteral("\\u%1?").arg(static_cast<short>(u));
        } else {
            out += ch;
        }
    }
    return out;
}

// The body goes in as it stands, so it must already be RTF; plain text has to pass through
// RtfEscape first. Only the font name is escaped here.
QString BuildRtfText(const QString& body, const RtfFont& font) {
    QString out = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil ") + RtfEscape(font.name) + QStringLiteral(";}}");
    if (font.colour.isValid())
        out += QStringLiteral("{\\colortbl;\\red%1\\green%2\\blue%3;}")
                   .arg(font.colour.red())
                   .arg(font.colour.green())
                   .arg(font.colour.blue());
    // RTF counts font sizes in half points: 9.5 points is written as 19.
    out += QStringLiteral("\\f0\\fs") + QString::number(std::lround(font.size * 2));
    // The colour table opens with a bare semicolon that fills entry 0, so the font's colour is
    // entry 1.
    if (font.colour.isValid()) out += QStringLiteral("\\cf1");
    if (font.bold) out += QStringLiteral("\\b");
    if (font.italic) out += QStringLiteral("\\i");
    // Ends the last control word. Without it a body starting with "5" after a size of 18 would
    // read as size 185.
    out += QLatin1Char(' ');
    out += body;
    out += QLatin1Char('}');
    return out;
}

QString RtfParagraph::text() const {
    QString out;
    for (const auto& r : runs) out += r.text;
    return out;
}

// A line break inside a paragraph is also a newline in its text, so the result does not tell it
// from a paragraph end.
QString RtfDocument::plainText() const {
    QStringList lines;
    for (const auto& p : paragraphs) lines << p.text();
    return lines.join(QLatin1Char('\n'));
}

namespace {

enum class Dest { Body, FontTable, ColorTable, Skip };

// The formatting that a group saves at its opening brace and gets back at its closing one. Size is
// in points, colour is an index into the colour table with 0 for none, and ucSkip is the number of
// fallback characters to pass over after a Unicode escape.
struct State {
    bool bold = false, italic = false, underline = false;
    double size = 12;
    int font = 0;
    int colour = 0;
    int ucSkip = 1;
    Dest dest = Dest::Body;
};

// Serves for one run. It keeps only a reference to the source, so the string must outlive it.
class Parser {
public:
    explicit Parser(const QString& s) : s_(s) {}

    RtfDocument run() {
        int i = 0;
        const int n = s_.size();
        while (i < n) {
            const QChar ch = s_[i];
            if (ch == QLatin1Char('{')) {
                stack_.push_back(st_);
                ++i;
            } else if (ch == QLatin1Char('}')) {
                endGroup();
                ++i;
            } else if (ch == QLatin1Char('\\')) {
                i = control(i + 1);
            } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
                // Line breaks in the source only lay out the file; paragraphs end at a paragraph
                // mark.
                ++i;
            } else {
                text(QString(ch));
                ++i;
            }
        }
        // Text after the last paragraph mark still makes a paragraph, but a closing mark does not
        // add an empty one.
        if (!para_.runs.isEmpty()) doc_.paragraphs.push_back(para_);
        return doc_;
    }

private:
    void endGroup() {
        // A font name may lack its semicolon. It has to be stored before the state is restored,
        // because afterwards the destination may no longer be the font table.
        if (st_.dest == Dest::FontTable && !fontName_.isEmpty()) finishFontName();
        // A closing brace without an opening one leaves the state as it is.
        if (stack_.isEmpty()) return;
        st_ = stack_.takeLast();
    }

    void finishFontName() {
        QString name = fontName_.trimmed();
        if (name.endsWith(QLatin1Char(';'))) name.chop(1);
        fonts_[fontNo_] = name.trimmed();
        fontName_.clear();
    }

    // Reads a control word or symbol that starts at s_[i] (after the backslash); returns the next position.
    int control(int i) {
        const int n = s_.size();
        if (i >= n) return i;
        const QChar c = s_[i];
        if (!c.isLetter() || c.unicode() > 0x7F) {
            switch (c.unicode()) {
            case '\\':
            case '{':
            case '}': text(QString(c)); return i + 1;
            case '~': text(QString(QChar(0xA0))); return i + 1;
            case '_': text(QStringLiteral("-")); return i + 1;
            case '-': return i + 1;
            // Marks a destination that a reader may ignore; its text is dropped until the group's
            // closing brace brings back the old state.
            case '*': st_.dest = Dest::Skip; return i + 1;
            case '\r':
            case '\n': paragraphMark(); return i + 1;
            case '\'': {
                if (i + 2 < n) {
                    bool ok = false;
                    const int v = s_.mid(i + 1, 2).toInt(&ok, 16);
                    if (ok) text(cp1252(static_cast<unsigned char>(v)));
                }
                // Steps over the quote and two hex digits, even when they are no number. The
                // result may lie past the end, which the callers' loop tests allow for.
                return i + 3;
            }
            default: return i + 1;
            }
        }
        int j = i;
        while (j < n && s_[j].isLetter() && s_[j].unicode() < 0x80) ++j;
        const QString word = s_.mid(i, j - i);
        bool hasParam = false;
        int param = 0;
        int k = j;
        if (k < n && (s_[k] == QLatin1Char('-') || s_[k].isDigit())) {
            int m = k + 1;
            while (m < n && s_[m].isDigit()) ++m;
            // A number too large for int leaves hasParam false and param 0, so the word acts as if
            // it had none; its digits are still consumed.
            param = s_.mid(k, m - k).toInt(&hasParam);
            k = m;
        }
        // One blank belongs to the control word as its delimiter; a second one is text.
        if (k < n && s_[k] == QLatin1Char(' ')) ++k;
        apply(word, hasParam, param);
        if (word == QLatin1String("u") && hasParam) {
            // Skip the fallback characters that follow a \u.
            for (int skip = st_.ucSkip; skip > 0 && k < n; --skip) {
                // A hex escape counts as one fallback character though it takes four in the
                // source. A brace or other control word ends the skipping early, so that groups
                // stay balanced.
                if (s_[k] == QLatin1Char('\\') && k + 1 < n && s_[k + 1] == QLatin1Char('\'')) k += 4;
                else if (s_[k] == QLatin1Char('{') || s_[k] == QLatin1Char('}') || s_[k] == QLatin1Char('\\')) break;
                else ++k;
            }
        }
        return k;
    }

    static QString cp1252(unsigned char b) {
        static const ushort high[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                        0x0160, 0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C,
                                        0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,
                                        0x017E, 0x0178};
        // Codes 0x80 to 0x9F go through the table, where 0 marks a code without a character and
        // gives an empty string. Other bytes are their own code point.
        if (b >= 0x80 && b < 0xA0) return high[b - 0x80] ? QString(QChar(high[b - 0x80])) : QString();
        return QString(QChar(b));
    }

    void apply(const QString& w, bool hasParam, int param) {
        // A switch such as bold is on without a number or with any but 0: "\b" and "\b1" set it,
        // "\b0" clears it.
        const bool on = !hasParam || param != 0;
        if (w == QLatin1String("fonttbl")) st_.dest = Dest::FontTable;
        else if (w == QLatin1String("colortbl")) {
            st_.dest = Dest::ColorTable;
            colours_.clear();
            cur_ = RgbColour(0, 0, 0);
            curSet_ = false;
        } else if (w == QLatin1String("stylesheet") || w == QLatin1String("info") || w == QLatin1String("pict") ||
                   w == QLatin1String("header") || w == QLatin1String("footer") ||
                   w == QLatin1String("generator"))
            st_.dest = Dest::Skip;
        else if (st_.dest == Dest::FontTable && w == QLatin1String("f")) {
            if (!fontName_.isEmpty()) finishFontName();
            // While the colour table is read, every word not matched above ends here, so none of
            // them changes the text's formatting.
            fontNo_ = param;
        } else if (st_.dest == Dest::ColorTable) {
            if (w == QLatin1String("red")) cur_.setRed(param), curSet_ = true;
            else if (w == QLatin1String("green")) cur_.setGreen(param), curSet_ = true;
            else if (w == QLatin1String("blue")) cur_.setBlue(param), curSet_ = true;
        } else if (w == QLatin1String("par")) paragraphMark();
        else if (w == QLatin1String("pard")) para_.alignment = 0;
        else if (w == QLatin1String("ql")) para_.alignment = 0;
        else if (w == QLatin1String("qc")) para_.alignment = 1;
        else if (w == QLatin1String("qr")) para_.alignment = 2;
        else if (w == QLatin1String("qj")) para_.alignment = 3;
        else if (w == QLatin1String("b")) st_.bold = on;
        else if (w == QLatin1String("i")) st_.italic = on;
        else if (w == QLatin1String("ul")) st_.underline = on;
        else if (w == QLatin1String("ulnone")) st_.underline = false;
        else if (w == QLatin1String("fs") && hasParam) st_.size = param / 2.0;
        else if (w == QLatin1String("f") && hasParam) st_.font = param;
        else if (w == QLatin1String("cf") && hasParam) st_.colour = param;
        else if (w == QLatin1String("uc") && hasParam) st_.ucSkip = std::max(0, param);
        else if (w == QLatin1String("plain")) {
            st_.bold = st_.italic = st_.underline = false;
            st_.size = 12;
            st_.colour = 0;
        } else if (w == QLatin1String("tab")) text(QStringLiteral("\t"));
        else if (w == QLatin1String("line")) text(QStringLiteral("\n"));
        else if (w == QLatin1String("u") && hasParam) text(QString(QChar(static_cast<ushort>(param & 0xFFFF))));
    }

    // Stores a piece of text where the current destination wants it. The main loop hands over one
    // character at a time, which is why a semicolon can be recognised by comparing the whole
    // piece.
    void text(const QString& t) {
        switch (st_.dest) {
        case Dest::Skip: return;
        case Dest::FontTable:
            if (t == QLatin1String(";")) {
                fontName_ += t;
                finishFontName();
            } else {
                fontName_ += t;
            }
            return;
        case Dest::ColorTable:
            if (t == QLatin1String(";")) {
                // An entry without components stays a default colour. The table
                // ";\red255\green0\blue0;" gives entry 0 as default and entry 1 as red.
                colours_.push_back(curSet_ ? cur_ : RgbColour());
                cur_ = RgbColour(0, 0, 0);
                curSet_ = false;
            }
            return;
        case Dest::Body: break;
        }
        RtfRun run;
        run.bold = st_.bold;
        run.italic = st_.italic;
        run.underline = st_.underline;
        run.size = st_.size;
        // An unknown font number gives an empty name, which the writers take as no font of its
        // own.
        run.fontName = fonts_.value(st_.font);
        // Index 0 and indexes beyond the table mean no colour.
        run.colour = st_.colour > 0 && st_.colour < colours_.size() ? colours_[st_.colour] : RgbColour();
        // Text that looks like the run before it is appended there; otherwise each character would
        // become a run.
        if (!para_.runs.isEmpty()) {
            RtfRun& last = para_.runs.last();
            if (last.bold == run.bold && last.italic == run.italic && last.underline == run.underline &&
                last.size == run.size && last.fontName == run.fontName && last.colour == run.colour) {
                last.text += t;
                return;
            }
        }
        run.text = t;
        para_.runs.push_back(run);
    }

    void paragraphMark() {
        if (st_.dest != Dest::Body) return;
        doc_.paragraphs.push_back(para_);
        // The next paragraph keeps the alignment until a control word changes it.
        const int align = para_.alignment;
        para_ = RtfParagraph();
        para_.alignment = align;
    }

    const QString& s_;
    State st_;
    QVector<State> stack_;
    RtfDocument doc_;
    RtfParagraph para_;
    QMap<int, QString> fonts_;
    QString fontName_;
    int fontNo_ = 0;
    QVector<RgbColour> colours_{RgbColour()};
    RgbColour cur_{0, 0, 0};
    bool curSet_ = false;
};

}  // namespace

RtfDocument ParseRtf(const QString& rtf) { return Parser(rtf).run(); }

// Makes two passes: the first collects the distinct fonts and colours in order of appearance, the
// second refers to them by their place in those lists.
QString WriteRtf(const RtfDocument& document) {
    QStringList fonts;
    QList<RgbColour> colours;
    for (const auto& p : document.paragraphs)
        for (const auto& r : p.runs) {
            const QString f = r.fontName.isEmpty() ? QStringLiteral("Arial") : r.fontName;
            if (!fonts.contains(f)) fonts << f;
            if (r.colour.isValid() && !colours.contains(r.colour)) colours << r.colour;
        }
    // The header names font 0 as the default, so the table needs at least one entry even for an
    // empty document.
    if (fonts.isEmpty()) fonts << QStringLiteral("Arial");
    QString out = QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i)
        out += QStringLiteral("{\\f%1\\fnil %2;}").arg(i).arg(RtfEscape(fonts[i]));
    out += QLatin1Char('}');
    if (!colours.isEmpty()) {
        out += QStringLiteral("{\\colortbl;");
        for (const RgbColour& c : colours)
            out += QStringLiteral("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
        out += QLatin1Char('}');
    }
    // The order matches the alignment numbers the parser assigns, 0 to 3.
    static const char* const align[] = {"\\ql", "\\qc", "\\qr", "\\qj"};
    for (const auto& p : document.paragraphs) {
        out += QStringLiteral("\\pard");
        out += QLatin1String(align[std::clamp(p.alignment, 0, 3)]);
        out += QLatin1Char(' ');
        for (const auto& r : p.runs) {
            const QString f = r.fontName.isEmpty() ? QStringLiteral("Arial") : r.fontName;
            // Each run is a group of its own, so its formatting ends with it and only what is
            // switched on needs writing. Sizes round to half points: 9.25 is written as 19 and
            // reads back as 9.5.
            out += QStringLiteral("{\\f%1\\fs%2").arg(fonts.indexOf(f)).arg(std::lround(r.size * 2));
            if (r.bold) out += QStringLiteral("\\b");
            if (r.italic) out += QStringLiteral("\\i");
            if (r.underline) out += QStringLiteral("\\ul");
            // Shifted by one because the leading semicolon of the table takes entry 0.
            if (r.colour.isValid()) out += QStringLiteral("\\cf%1").arg(colours.indexOf(r.colour) + 1);
            out += QLatin1Char(' ');
            out += RtfEscape(r.text);
            out += QLatin1Char('}');
        }
        out += QStringLiteral("\\par\n");
    }
    out += QLatin1Char('}');
    return out;
}

QString RtfToHtml(const RtfDocument& document) {
    static const char* const align[] = {"left", "center", "right", "justify"};
    QString html;
    for (const auto& p : document.paragraphs) {
        html += QStringLiteral("<p align=\"%1\" style=\"margin:0\">").arg(QLatin1String(align[std::clamp(p.alignment, 0, 3)]));
        for (const auto& r : p.runs) {
            QString style = QStringLiteral("font-size:%1pt;").arg(r.size);
            if (!r.fontName.isEmpty()) style += QStringLiteral("font-family:'%1';").arg(r.fontName.toHtmlEscaped());
            if (r.bold) style += QStringLiteral("font-weight:bold;");
            if (r.italic) style += QStringLiteral("font-style:italic;");
            if (r.underline) style += QStringLiteral("text-decoration:underline;");
            if (r.colour.isValid()) style += QStringLiteral("color:%1;").arg(r.colour.name());
            QString t = r.text.toHtmlEscaped();
            // Comes after the escaping, which would otherwise turn the inserted tags into visible
            // text.
            t.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
            // Both values go in with one call, so a "%2" within the style or a percent sign in the
            // text is not taken for a placeholder.
            html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, t);
        }
        html += QStringLiteral("</p>");
    }
    return html;
}

// Counts paragraphs and the line breaks inside them, not lines wrapped on display. "a\par b\par"
// gives 2, since the last mark opens no further line; a text that comes out empty gives 0.
int CountTextLines(const QString& rtf) {
    const QString text = ParseRtf(rtf).plainText();
    if (text.isEmpty()) return 0;
    return 1 + static_cast<int>(text.count(QLatin1Char('\n')));
}

}  // namespace platform
