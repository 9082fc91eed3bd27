/*
 * Shows a month as a grid of days and lets the user pick a date by mouse, keys or buttons. The
 * date lives in one file-level state, not in the window: ShowCalendarDialog copies the options in,
 * runs the dialog modally and copies the result out. Buttons and grid keys call the functions of
 * app::calendar_dialog, which change that state and then repaint the open window through g_window.
 * Finish and done() record whether the choice was cancelled. State and window pointer are shared,
 * so one calendar can be open at a time.
 */
#include "app/ui/CalendarDialog.h"

#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "app/CommonArea.h"
#include "app/DateTexts.h"
#include "app/Help.h"
#include "app/Hourglass.h"
#include "app/ui/FocusCues.h"
#include "app/ui/FormPlacement.h"
#include "app/ui/HelpKey.h"
#include "platform/Clock.h"

namespace {

struct State {
    int month = 1, day = 1, year = 2000;
    bool cancelled = false;
    app::calendar_dialog::CalendarOptions options;
};
State g;
// Set by the constructor and cleared in done(). The functions that repaint test it, so the date
// can also be changed with no window open.
CalendarDialog* g_window = nullptr;

// Keeps the day inside the month after a change of month or year: 31 January moved on a month
// becomes 28 or 29 February.
void redraw() {
    if (g.day > app::calendar_dialog::CalendarDaysInMonth()) g.day = app::calendar_dialog::CalendarDaysInMonth();
    if (g_window) g_window->DrawCalendarMonth();
}

// Red is in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255.
QColor rgb(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

}  // namespace

// The day grid: a weekday row and six week rows of seven cells.
class CalendarGrid : public QWidget {
public:
    explicit CalendarGrid(CalendarDialog* owner) : QWidget(owner), owner_(owner) {
        // The grid must be able to take the focus, as the day and month keys arrive in its
        // keyPressEvent.
        setFocusPolicy(Qt::StrongFocus);
        setObjectName(QStringLiteral("Picture2"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), rgb(g.options.backColour));
        // Whole-pixel cells: 246 pixels over 7 give 35. The lines therefore end at 7 * cw, not at
        // the widget's edge.
        const int cw = width() / 7, ch = height() / 7;
        p.setPen(Qt::black);
        for (int i = 0; i <= 7; ++i) {
            p.drawLine(i * cw, 0, i * cw, 7 * ch);
            p.drawLine(0, i * ch, 7 * cw, i * ch);
        }
        static const QString names = QStringLiteral("SunMonTueWedThuFriSat");
        for (int i = 0; i < 7; ++i) p.drawText(QRect(i * cw, 0, cw, ch), Qt::AlignCenter, names.mid(i * 3, 3));
        for (int d = 1; d <= app::calendar_dialog::CalendarDaysInMonth(); ++d) {
            const QRect r = owner_->DayRect(d);
            // Filled before the number is drawn, and one pixel in from the left and top so that
            // the grid lines stay visible.
            if (d == g.day) p.fillRect(r.adjusted(1, 1, 0, 0), rgb(g.options.highlightColour));
            p.drawText(r, Qt::AlignCenter, QString::number(d));
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->ignore();  // the dialog's Cancel and default buttons
            return;
        }
        owner_->GridKey(e->key(), e->modifiers(), e->text());
    }
    void mousePressEvent(QMouseEvent* e) override { down_ = e->position().toPoint(); }
    // Uses the point where the button went down, so a drag that ends on another cell still picks
    // the day first pressed.
    void mouseReleaseEvent(QMouseEvent*) override {
        if (const int d = owner_->DayAt(down_)) app::calendar_dialog::SelectCalendarDay(d);
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        if (const int d = owner_->DayAt(e->position().toPoint())) app::calendar_dialog::SelectCalendarDay(d);
        // Closes as O&K does; a double click on no day returns the day already marked.
        owner_->Finish(false);
    }

private:
    CalendarDialog* owner_;
    QPoint down_;
};

namespace app::calendar_dialog {

int CalendarMonth() { return g.month; }
int CalendarDay() { return g.day; }
int CalendarYear() { return g.year; }
bool CalendarCancelled() { return g.cancelled; }
void SetCalendarCancelled(bool flag) { g.cancelled = flag; }

// 2000 and 2024 give February 29 days, 1900 gives it 28. A month outside 1 to 12 counts as 31
// days, which keeps the table index in range.
int DaysInMonth(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 31;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

int CalendarDaysInMonth() { return DaysInMonth(g.month, g.year); }

// QDate numbers Monday 1 to Sunday 7, and the remainder by 7 turns Sunday into column 0. 1 May
// 2024, a Wednesday, gives 3. A date QDate does not accept gives 0.
int FirstColumnOf(int month, int year) {
    const QDate first(year, month, 1);
    return first.isValid() ? first.dayOfWeek() % 7 : 0;
}

// A day outside the month shown is ignored. The title names no day, so repainting the grid is
// enough.
void SelectCalendarDay(int day) {
    if (day < 1 || day > CalendarDaysInMonth()) return;
    g.day = day;
    if (g_window) g_window->Picture2->update();
}

// Steps by days across a month's end. Forwards, the length of the month being left is taken off
// before the month changes: 28 January + 7 is 35, less 31 is 4 February. Backwards, the month
// changes first and the new month's length is added: 3 March 2024 - 7 is -4, plus 29 is 25
// February. The target is kept in t because changing the month may clamp g.day.
void MoveCalendarDay(int k) {
    int t = g.day + k;
    if (t > CalendarDaysInMonth()) {
        t -= CalendarDaysInMonth();
        CalendarNextMonth();
    } else if (t < 1) {
        CalendarPrevMonth();
        t += CalendarDaysInMonth();
    }
    if (t >= 1) SelectCalendarDay(t);
}

void CalendarFirstDay() { g.day = 1; redraw(); }
void CalendarLastDay() { g.day = CalendarDaysInMonth(); redraw(); }
// Keeps the year and takes the month unchecked; the callers here pass 1 to 12.
void SetCalendarMonth(int month) { g.month = month; redraw(); }
void CalendarNextMonth() {
    // December moves on to January of the next year; CalendarPrevMonth does the reverse.
    if (++g.month > 12) { g.month = 1; ++g.year; }
    redraw();
}
void CalendarPrevMonth() {
    if (--g.month < 1) { g.month = 12; --g.year; }
    redraw();
}
void CalendarNextYear() { ++g.year; redraw(); }
void CalendarPrevYear() { --g.year; redraw(); }

void ShowCalendarDialog(CalendarOptions& options) {
    g.options = options;
    g.month = options.month;
    g.day = options.day;
    g.year = options.year;
    {
        CalendarDialog window;
        // The constructor has already loaded the kept placement, so a top or left of 0 or more
        // overrides it and a negative one leaves it.
        if (options.top >= 0) window.move(window.x(), options.top / kTwipsPerPixel);
        if (options.left >= 0) window.move(options.left / kTwipsPerPixel, window.y());
        window.exec();
    }
    // The date is written back after a cancel too, so a caller has to look at cancelled before
    // using it.
    options.month = int16_t(g.month);
    options.day = int16_t(g.day);
    options.year = int16_t(g.year);
    if (g.cancelled) {
        options.cancelled = 1;
        options.key = 27;
    }
}

// Returns false and leaves the caller's date untouched on a cancel. A month, day or year out of
// range starts the calendar at today. 31 February passes this test and is clamped when the window
// first draws.
bool PickDateFromCalendar(int16_t& month, int16_t& day, int16_t& year) {
    CalendarOptions o;
    const QDate today = platform::CurrentDate();
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 0) {
        o.month = int16_t(today.month());
        o.day = int16_t(today.day());
        o.year = int16_t(today.year());
    } else {
        o.month = month;
        o.day = day;
        o.year = int16_t(year < 100 ? app::FourDigitYear(year) : year);
    }
    ShowCalendarDialog(o);
    if (o.cancelled) return false;
    month = o.month;
    day = o.day;
    year = o.year;
    return true;
}

void ShowCalendar() {
    // Zeros are out of range, so the calendar opens at today; the picked date is dropped.
    int16_t m = 0, d = 0, y = 0;
    PickDateFromCalendar(m, d, y);
}

// The box keeps its text on a cancel and gets the focus back either way.
void PickDateForTextBox(QLineEdit* box) {
    if (box == nullptr) return;
    int16_t d = 0, m = 0, y = 0, word = 0;
    app::ParseDateText(box->text(), d, m, y, word);
    y = int16_t(app::FourDigitYear(y));
    if (PickDateFromCalendar(m, d, y)) {
        // Month and day are padded with a blank to two places: 5 March 2024 becomes " 3- 5-2024"
        // before the conversion.
        const QString text = QStringLiteral("%1-%2-%3").arg(m, 2, 10, QLatin1Char(' ')).arg(d, 2, 10, QLatin1Char(' ')).arg(y);
        box->setText(app::MDYToMonDY(text));
    }
    box->setFocus();
}

}  // namespace app::calendar_dialog

CalendarDialog::CalendarDialog(QWidget* parent) : QDialog(parent) {
    g_window = this;
    setObjectName(QStringLiteral("MhCal"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setProperty("BorderStyle", app::kBorderFixedDialog);
    setFixedSize(5370 / kTwipsPerPixel, 4905 / kTwipsPerPixel);
    Picture2 = new CalendarGrid(this);
    Picture2->setGeometry(240 / kTwipsPerPixel, 120 / kTwipsPerPixel, 3690 / kTwipsPerPixel, 3691 / kTwipsPerPixel);
    Label1 = new QLabel(this);
    Label1->setGeometry(360 / kTwipsPerPixel, 5040 / kTwipsPerPixel, 5055 / kTwipsPerPixel, 255 / kTwipsPerPixel);
    // The index is the button's number in cmdCalendar and in its object name. Help is number 7 but
    // is created third, which also puts it third of the buttons in the tab order.
    struct B { int index; const char* caption; int left, top; };
    static const B buttons[] = {{1, "O&K", 4080, 120},         {2, "Cancel", 4080, 600},
                                {7, "&Help", 4080, 1080},      {3, "&Next Month", 4080, 1920},
                                {4, "&Prev Month", 4080, 2400}, {5, "Nex&t Year", 4080, 2880},
                                {6, "Prev Y&ear", 4080, 3360}};
    for (const B& b : buttons) {
        auto* w = new QPushButton(QString::fromLatin1(b.caption), this);
        w->setGeometry(b.left / kTwipsPerPixel, b.top / kTwipsPerPixel, 1215 / kTwipsPerPixel, 375 / kTwipsPerPixel);
        cmdCalendar[size_t(b.index)] = w;
    }
    static const char* const months[] = {"&Jan", "&Feb", "&Mar", "Ap&r", "Ma&y", "J&un",
                                         "Ju&l", "Au&g", "&Sep", "&Oct", "No&v", "&Dec"};
    static const int lefts[] = {120, 1005, 1875, 2760, 3645, 4515};
    // Two rows of six, filling numbers 8 to 19: August (i = 7) lands in column 1 of the second row
    // as number 15.
    for (int i = 0; i < 12; ++i) {
        auto* w = new QPushButton(QString::fromLatin1(months[i]), this);
        w->setGeometry(lefts[i % 6] / kTwipsPerPixel, (i < 6 ? 3960 : 4440) / kTwipsPerPixel, 775 / kTwipsPerPixel,
                       375 / kTwipsPerPixel);
        cmdCalendar[size_t(8 + i)] = w;
        connect(w, &QPushButton::clicked, this, [this, i] {
            app::calendar_dialog::SetCalendarMonth(i + 1);
            afterMove();
        });
    }
    for (int i = 1; i <= 19; ++i) {
        cmdCalendar[size_t(i)]->setObjectName(QStringLiteral("cmdCalendar_%1").arg(i));
        // Qt makes a focused auto-default button the one that Enter presses. Turning that off
        // leaves Enter to O&K, even with the focus on a month.
        cmdCalendar[size_t(i)]->setAutoDefault(false);
    }
    cmdCalendar[1]->setDefault(true);
    connect(cmdCalendar[1], &QPushButton::clicked, this, [this] { Finish(false); });
    connect(cmdCalendar[2], &QPushButton::clicked, this, [this] { Finish(true); });
    connect(cmdCalendar[3], &QPushButton::clicked, this, [this] { app::calendar_dialog::CalendarNextMonth(); afterMove(); });
    connect(cmdCalendar[4], &QPushButton::clicked, this, [this] { app::calendar_dialog::CalendarPrevMonth(); afterMove(); });
    connect(cmdCalendar[5], &QPushButton::clicked, this, [this] { app::calendar_dialog::CalendarNextYear(); afterMove(); });
    connect(cmdCalendar[6], &QPushButton::clicked, this, [this] { app::calendar_dialog::CalendarPrevYear(); afterMove(); });
    connect(cmdCalendar[7], &QPushButton::clicked, this, [this] {
        app::ShowHelp(QStringLiteral("Calendar"));
        cmdCalendar[1]->setFocus();
    });
    // Done in the constructor so that ShowCalendarDialog can still move the window afterwards.
    LoadFormSize(QStringLiteral("Calendar"), this, false, true);
    // F1 from any control, a button too: the caption names the month shown, the page is the calendar's.
    app::InstallHelpKey(this, QStringLiteral("Calendar"));
    app::cmd_FontBold(this);
    app::InstallFocusCues(this);
    app::PleaseWaitOn();
    DrawCalendarMonth();
    app::PleaseWaitOff();
    // The grid starts with the focus so that arrows and letters work at once.
    Picture2->setFocus();
}

void CalendarDialog::keyPressEvent(QKeyEvent* event) {
    // Goes through Finish so that the cancelled flag is set along with the close.
    if (event->key() == Qt::Key_Escape) return Finish(true);  // Esc is the Cancel button
    QDialog::keyPressEvent(event);
}

// A clicked button has taken the focus; handing it back lets the arrow keys go on moving the day.
void CalendarDialog::afterMove() { Picture2->setFocus(); }

// The clamp is repeated here because the constructor calls this directly with a date that has not
// been through redraw().
void CalendarDialog::DrawCalendarMonth() {
    if (g.day > app::calendar_dialog::CalendarDaysInMonth()) g.day = app::calendar_dialog::CalendarDaysInMonth();
    // Guards the name table: a month out of range is titled January.
    const int m = g.month >= 1 && g.month <= 12 ? g.month : 1;
    setWindowTitle(QString::fromLatin1(kMonthNames[m - 1]) + QLatin1Char(',') + QLatin1Char(' ') + QString::number(g.year));
    Label1->clear();
    Picture2->update();
}

// Row 0 holds the weekday names, so weeks start at row 1. For May 2024 (first column 3) day 31 is
// cell 33: column 5, row 5. The highest possible cell is 31 + 6 - 1 = 36, in row 6, so six weeks
// are enough.
QRect CalendarDialog::DayRect(int day) const {
    const int cw = Picture2->width() / 7, ch = Picture2->height() / 7;
    const int cell = day + app::calendar_dialog::FirstColumnOf(g.month, g.year) - 1;
    const int col = cell % 7, row = cell / 7 + 1;
    return QRect(col * cw, row * ch, cw, ch);
}

// Tests the same rectangles the painting uses, so a click and the drawing agree. Weekday names and
// blank cells give 0, which callers take as no day.
int CalendarDialog::DayAt(QPoint point) const {
    for (int d = 1; d <= app::calendar_dialog::CalendarDaysInMonth(); ++d)
        if (DayRect(d).contains(point)) return d;
    return 0;
}

// Named keys are handled first and return; what is left is matched by the letter typed. Page Up
// and Page Down move a month, or a year with Shift, Ctrl or Alt held.
void CalendarDialog::GridKey(int key, Qt::KeyboardModifiers mods, const QString& text) {
    const bool held = mods & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    switch (key) {
    case Qt::Key_PageUp: held ? app::calendar_dialog::CalendarPrevYear() : app::calendar_dialog::CalendarPrevMonth(); return;
    case Qt::Key_PageDown: held ? app::calendar_dialog::CalendarNextYear() : app::calendar_dialog::CalendarNextMonth(); return;
    case Qt::Key_Home: app::calendar_dialog::CalendarFirstDay(); return;
    case Qt::Key_End: app::calendar_dialog::CalendarLastDay(); return;
    case Qt::Key_Left:
    case Qt::Key_Minus:
    case Qt::Key_Underscore:  // the minus key held with Shift is still the minus key
        app::calendar_dialog::MoveCalendarDay(-1);
        return;
    case Qt::Key_Right:
    case Qt::Key_Plus:
    case Qt::Key_Equal: app::calendar_dialog::MoveCalendarDay(1); return;
    case Qt::Key_Up: app::calendar_dialog::MoveCalendarDay(-7); return;
    case Qt::Key_Down: app::calendar_dialog::MoveCalendarDay(7); return;
    case Qt::Key_F1: app::ShowHelp(QStringLiteral("Calendar")); return;
    default: break;
    }
    if (text.size() != 1) return;
    // A letter's position is its month less one, and the letters are the access keys of the month
    // buttons: R is at 3, so April. None of the letters in the switch below occurs here, so the
    // order of the two tests does not matter.
    static const QString months = QStringLiteral("JFMRYULGSOVD");
    const QChar c = text.at(0).toUpper();
    const int m = int(months.indexOf(c));
    if (m >= 0) return app::calendar_dialog::SetCalendarMonth(m + 1);
    switch (c.unicode()) {
    case 'N': app::calendar_dialog::CalendarNextMonth(); break;
    case 'P': app::calendar_dialog::CalendarPrevMonth(); break;
    case 'T': app::calendar_dialog::CalendarNextYear(); break;
    case 'E': app::calendar_dialog::CalendarPrevYear(); break;
    case 'K': Finish(false); break;
    case 'H': app::ShowHelp(QStringLiteral("Calendar")); break;
    default: break;
    }
}

// The flag is set before the dialog closes, since ShowCalendarDialog reads it as soon as exec()
// returns.
void CalendarDialog::Finish(bool cancelled) {
    app::calendar_dialog::SetCalendarCancelled(cancelled);
    cancelled ? reject() : accept();
}

void CalendarDialog::done(int result) {
    // Closing from the title bar cancels, whatever the last O&K or Cancel left in the flag.
    if (result == Rejected) app::calendar_dialog::SetCalendarCancelled(true);
    // Saves the placement once for each window, even if done() runs again.
    if (!saved_) {
        saved_ = true;
        SaveFormPlacement(QStringLiteral("Calendar"), this);
    }
    QDialog::done(result);
    // Cleared only if it still points at this window, so a later one would not be cut off from
    // repainting.
    if (g_window == this) g_window = nullptr;
}
