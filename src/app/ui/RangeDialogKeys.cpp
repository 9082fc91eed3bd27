/*
 * Works out which month option a typed character means: TypedLetter yields an upper-cased
 * character, MonthOfLetter matches it against the access keys that AccessKey reads from the
 * captions, and FocusMonth selects the result. Months index the option array directly, so 0 can
 * stand for no match.
 */
#include "app/ui/RangeDialogKeys.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace app {

QChar TypedLetter(const QKeyEvent* event) {
    if (event == nullptr || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return {};
    const QString text = event->text();
    if (text.size() != 1 || text.at(0).unicode() < 32) return {};
    return text.at(0).toUpper();
}

QChar AccessKey(const QString& caption) {
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        // In "R&&D &May" the pair is a literal ampersand, so the key is M.
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

int MonthOfLetter(const std::array<QRadioButton*, 14>& options, QChar letter) {
    // An option without an access key also yields a null character, so a null letter would match
    // it.
    if (letter.isNull()) return 0;
    for (int i = 1; i <= 13; ++i)
        if (!options[size_t(i)]->isHidden() && AccessKey(options[size_t(i)]->text()) == letter) return i;
    return 0;
}

int LastVisibleMonth(const std::array<QRadioButton*, 14>& options) { return options[13]->isHidden() ? 12 : 13; }

int CheckedMonth(const std::array<QRadioButton*, 14>& options) {
    for (int i = 1; i <= 13; ++i)
        if (options[size_t(i)]->isChecked()) return i;
    return 0;
}

void FocusMonth(const std::array<QRadioButton*, 14>& options, int month) {
    if (month < 1 || month > 13) return;
    QRadioButton* option = options[size_t(month)];
    if (!option->isEnabled()) return;
    option->setFocus(Qt::OtherFocusReason);
    option->setChecked(true);
}

}  // namespace app
