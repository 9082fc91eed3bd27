#pragma once
// The calendar window: one month as a grid of days; the user picks a date with the mouse or the keyboard.
#include <QDialog>
#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;

namespace app::calendar_dialog {

struct CalendarOptions {
    int16_t cancelled = 0;  // 1 when the user cancelled
    int16_t key = 0;        // 27 when the user cancelled
    int16_t top = -1, left = -1;  // twips; -1 keeps the saved placement
    uint32_t backColour = 0xFFFFFF;
    uint32_t highlightColour = 0x808080;
    int16_t month = 0, day = 0, year = 0;
};

// The calendar's state (shown and selected date).
int CalendarMonth();
int CalendarDay();
int CalendarYear();
bool CalendarCancelled();
void SetCalendarCancelled(bool flag);
// Days of a month, February by the Gregorian leap rule.
int DaysInMonth(int month, int year);
int CalendarDaysInMonth();
// The weekday column (0 Sunday .. 6 Saturday) of day 1 of the month.
int FirstColumnOf(int month, int year);
void MoveCalendarDay(int days);
void SelectCalendarDay(int day);
void CalendarFirstDay();
void CalendarLastDay();
void SetCalendarMonth(int month);
void CalendarNextMonth();
void CalendarPrevMonth();
void CalendarNextYear();
void CalendarPrevYear();
inline void CalendarHook(int) {}

bool PickDateFromCalendar(int16_t& month, int16_t& day, int16_t& year);
void ShowCalendarDialog(CalendarOptions& options);
void ShowCalendar();
void PickDateForTextBox(QLineEdit* box);

}  // namespace app::calendar_dialog

class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalendarDialog(QWidget* parent = nullptr);
    // Redraws after the module's date changed (caption and grid).
    void DrawCalendarMonth();
    // The day under a point of the grid (0 outside every day cell).
    int DayAt(QPoint point) const;
    QRect DayRect(int day) const;

    QWidget* Picture2;  // the day grid
    QLabel* Label1;
    std::array<QPushButton*, 20> cmdCalendar{};  // numbered 1 to 19

    void GridKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);
    void Finish(bool cancelled);

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void afterMove();
    bool saved_ = false;
};
