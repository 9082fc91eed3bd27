#include "output/ui/ReplaceDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

#include "app/ui/AccessKeysAtOnce.h"
#include "app/ErrorTexts.h"
#include "app/Help.h"
#include "app/ProgramStarter.h"
#include "app/ui/CalendarDialog.h"
#include "app/ui/FocusCues.h"
#include "platform/DateValues.h"
#include "app/ui/FormPlacement.h"
#include "app/MainSettingsFile.h"
#include "output/GridFind.h"
#include "output/ui/FindDialog.h"
#include "platform/ReportGrid.h"
#include "platform/ErrorBox.h"
#include "platform/UiService.h"

ReplaceDialog::ReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmReplace"));
    setWindowTitle(QStringLiteral("Replace"));
    auto* layout = new QGridLayout(this);
    auto* findLabel = lblFind = new QLabel(QStringLiteral("Fi&nd what:"), this);
    auto* replaceLabel = lblReplace = new QLabel(QStringLiteral("Replace &with:"), this);
    findLabel->installEventFilter(this);
    replaceLabel->installEventFilter(this);
    cboFind = new QComboBox(this);
    cboReplace = new QComboBox(this);
    for (QComboBox* box : {cboFind, cboReplace}) {
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setMinimumWidth(240);
        box->installEventFilter(this);
        box->lineEdit()->installEventFilter(this);
    }
    cboFind->setObjectName(QStringLiteral("cboReplace0"));
    cboReplace->setObjectName(QStringLiteral("cboReplace1"));
    findLabel->setBuddy(cboFind);
    replaceLabel->setBuddy(cboReplace);
    chkWholeWord = new QCheckBox(QStringLiteral("Match &whole word only"), this);
    chkMatchCase = new QCheckBox(QStringLiteral("Match &case"), this);
    // "Found:" and "Change to:" each with the text beside it.
    lblFoundCaption_ = new QLabel(QStringLiteral("Found:"), this);
    lblFoundCaption_->setObjectName(QStringLiteral("lblReplace2"));
    lblFound = new QLabel(this);
    lblFound->setObjectName(QStringLiteral("lblReplace3"));
    lblChangeToCaption_ = new QLabel(QStringLiteral("Change to:"), this);
    lblChangeToCaption_->setObjectName(QStringLiteral("lblReplace4"));
    lblChangeTo = new QLabel(this);
    lblChangeTo->setObjectName(QStringLiteral("lblReplace5"));
    cmdFindNext = new QPushButton(QStringLiteral("&Find Next"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdReplace = new QPushButton(QStringLiteral("&Replace"), this);
    cmdReplaceAll = new QPushButton(QStringLiteral("Replace &All"), this);
    cmdFindNext->setDefault(true);
    chkWholeWord->setObjectName(QStringLiteral("chkReplace1"));
    chkMatchCase->setObjectName(QStringLiteral("chkReplace2"));
    const std::pair<QPushButton*, int> commands[] = {
        {cmdFindNext, 0}, {cmdCancel, 1}, {cmdHelp, 2}, {cmdReplace, 3}, {cmdReplaceAll, 4}};
    for (const auto& [button, index] : commands) button->setObjectName(QStringLiteral("cmdReplace%1").arg(index));
    layout->addWidget(findLabel, 0, 0);
    layout->addWidget(cboFind, 0, 1);
    layout->addWidget(cmdFindNext, 0, 2);
    layout->addWidget(replaceLabel, 1, 0);
    layout->addWidget(cboReplace, 1, 1);
    layout->addWidget(cmdReplace, 1, 2);
    layout->addWidget(chkWholeWord, 2, 0, 1, 2);
    layout->addWidget(cmdReplaceAll, 2, 2);
    layout->addWidget(chkMatchCase, 3, 0, 1, 2);
    layout->addWidget(cmdCancel, 3, 2);
    layout->addWidget(lblFoundCaption_, 4, 0);
    layout->addWidget(lblFound, 4, 1);
    layout->addWidget(cmdHelp, 4, 2);
    layout->addWidget(lblChangeToCaption_, 5, 0);
    layout->addWidget(lblChangeTo, 5, 1);
    const auto answer = [this](const char* tag) {
        answerTag = QLatin1String(tag);
        hide();
        accept();
    };
    connect(cmdFindNext, &QPushButton::clicked, this, [answer] { answer("Find"); });
    connect(cmdReplace, &QPushButton::clicked, this, [answer] { answer("Replace"); });
    connect(cmdReplaceAll, &QPushButton::clicked, this, [answer] { answer("Replace All"); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        answerTag = QStringLiteral("Cancel");
        reject();
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { app::ShowFormHelp(windowTitle()); });
    connect(cboFind, &QComboBox::editTextChanged, this, &ReplaceDialog::EnableReplaceButtons);
    connect(this, &QDialog::finished, this, [this] { SaveFormPlacement(QStringLiteral("Replace"), this); });
    adjustSize();  // its designed size is what its controls need
    LoadFormSize(QStringLiteral("Replace"), this, false, true);
    app::InstallFocusCues(this);
    app::InstallLabelAndFrameCues(this);  // the label of the box with the focus is bold
    ShowFoundLabels(false);
    EnableReplaceButtons();
}

void ReplaceDialog::OpenCalendarOrCalculator(QComboBox* box) {
    // A date opens the calendar on it (the chosen date written back); anything else starts the calculator.
    if (platform::IsDateText(box->currentText().trimmed())) app::calendar_dialog::PickDateForTextBox(box->lineEdit());
    else app::OpenCalculator();
}

void ReplaceDialog::ShowFoundLabels(bool visible, const QString& found, const QString& changed) {
    for (QLabel* l : {lblFoundCaption_, lblFound, lblChangeToCaption_, lblChangeTo}) l->setVisible(visible);
    lblFound->setText(found);
    lblChangeTo->setText(changed);
}

void ReplaceDialog::EnableReplaceButtons() {
    const bool any = !cboFind->currentText().isEmpty();
    for (QPushButton* b : {cmdFindNext, cmdReplace, cmdReplaceAll}) b->setEnabled(any);
}

bool ReplaceDialog::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == lblFind || watched == lblReplace) && event->type() == QEvent::MouseButtonPress) {
        OpenCalendarOrCalculator(watched == lblFind ? cboFind : cboReplace);
        return true;
    }
    const int box = watched == cboFind || watched == cboFind->lineEdit()         ? 0
                    : watched == cboReplace || watched == cboReplace->lineEdit() ? 1
                                                                                 : -1;
    if (box < 0) return QDialog::eventFilter(watched, event);
    QComboBox* combo = box == 0 ? cboFind : cboReplace;
    if (event->type() == QEvent::FocusIn) {
        entryText_[box] = combo->currentText();
        // The whole text selected on entry, by a click too, so that typing replaces it.
        app::SelectAllOnEntry(combo->lineEdit(), event);
        if (box == 0) EnableReplaceButtons();
    } else if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1 || key->key() == Qt::Key_F3) {
            keyReleaseEvent(key);
            return true;
        }
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // F1 and F3 go to the dialog; the boxes' typing does not forget them.
        if ((key->key() == Qt::Key_F1 || key->key() == Qt::Key_F3) && RememberFunctionKey(key, pendingKey_))
            return true;
        if (PressDefaultOnEnter(combo, key, cmdFindNext)) return true;
        if (key->key() == Qt::Key_Escape && combo->currentText() != entryText_[box]) {
            combo->setEditText(entryText_[box]);  // the first Esc puts the text back; the next cancels
            return true;
        }
        if (key->key() == Qt::Key_Up && !(key->modifiers() & Qt::AltModifier)) {
            (box == 0 ? static_cast<QWidget*>(cmdHelp) : cboFind)->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_L && (key->modifiers() & Qt::AltModifier)) {
            OpenCalendarOrCalculator(combo);
            return true;
        }
        if (key->key() == Qt::Key_Down && !(key->modifiers() & Qt::AltModifier)) {
            (box == 0 ? static_cast<QWidget*>(cboReplace) : chkWholeWord)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ReplaceDialog::keyReleaseEvent(QKeyEvent* event) {
    const QString key = ReleasedFunctionKey(event, pendingKey_);
    if (key == QLatin1String("F1")) app::ShowFormHelp(windowTitle());
    else if (key == QLatin1String("F3")) cmdFindNext->click();  // nothing while there is no text to find
    else QDialog::keyReleaseEvent(event);
}

void ReplaceDialog::keyPressEvent(QKeyEvent* event) {
    if (RememberFunctionKey(event, pendingKey_)) return;
    if (app::KeyDownPrintForm(event, this)) return;  // Ctrl+Alt+P prints the dialog's picture
    // Keys of the check boxes and buttons: an access letter toggles its check box or presses its button; "N" goes
    // to the find box. The boxes keep their own keys.
    const QString typed = event->text().toUpper();
    const bool inBox = cboFind->lineEdit()->hasFocus() || cboReplace->lineEdit()->hasFocus();
    if (typed.size() == 1 && typed[0].isLetter() && !inBox &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        if (ApplyAccessKey(this, typed[0], {chkWholeWord, chkMatchCase},
                           {cmdFindNext, cmdCancel, cmdHelp, cmdReplace, cmdReplaceAll}))
            return;
        if (typed == QLatin1String("N")) {
            cboFind->setFocus();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

namespace output {

namespace {
QString CellShown(const platform::ReportGrid& g, long row, long col) {
    return g.displayText(static_cast<int>(row), static_cast<int>(col));
}
}  // namespace

int ReplaceInCell(platform::ReportGrid& g, long row, long col, const FindState& s, const QString& replaceText) {
    const int r = static_cast<int>(row), c = static_cast<int>(col);
    int count = 0;
    // What is replaced is what the search matched, under the same rule (case and whole words as chosen), every such
    // place in the cell: replacing the first place found regardless of case would change an "ABC" the search under
    // Match case passed over, and leave the match that was shown.
    // The stored text when the match is there; else the text as shown (a formatted number) is stored changed.
    QString changed = ReplaceMatches(g.text(r, c), s.text, replaceText, s.wholeWord, s.matchCase, true, &count);
    if (count == 0)
        changed = ReplaceMatches(CellShown(g, row, col), s.text, replaceText, s.wholeWord, s.matchCase, true, &count);
    if (count == 0) return 0;
    // The grid's own setText writes the cell (and tells the grid's observers): a wrapper of one line around it
    // would add nothing.
    g.setText(r, c, changed);
    return 1;
}

void PlaceBesideAndClearOf(QWidget* dialog, const QWidget* owner, const QRect& cell, bool placementKept) {
    if (dialog == nullptr) return;
    const QRect area = app::AvailableAreaFor(owner != nullptr && owner->isVisible() ? owner : dialog);
    const QSize outer = dialog->size() + app::WindowFrameSize(dialog);
    const auto placed = [&](QPoint at) {
        return area.isEmpty() ? QRect(at, outer) : app::FitGeometryToArea(QRect(at, outer), area);
    };
    const auto clear = [&](const QRect& r) { return !cell.isValid() || !r.intersects(cell); };
    // The first of the places that lies whole on the screen and off the cell; else the first off the cell once
    // fitted to the screen.
    const auto firstOf = [&](const std::vector<QPoint>& places, QRect& chosen) {
        for (const QPoint& at : places)
            if (area.isEmpty() || area.contains(QRect(at, outer)))
                if (clear(QRect(at, outer))) {
                    chosen = QRect(at, outer);
                    return true;
                }
        for (const QPoint& at : places)
            if (clear(placed(at))) {
                chosen = placed(at);
                return true;
            }
        return false;
    };
    QRect at(dialog->pos(), outer);
    constexpr int kGap = 8;
    if (!placementKept && owner != nullptr && owner->isVisible()) {
        const QRect o = owner->frameGeometry();
        QRect beside;
        // To its right, its left, above it, below it (at its right edge, where the percentage columns are); only
        // when none of these has room, over its top right corner.
        const int alignedRight = o.right() + 1 - outer.width();
        if (firstOf({QPoint(o.right() + 1, o.top()), QPoint(o.left() - outer.width(), o.top()),
                     QPoint(alignedRight, o.top() - outer.height()), QPoint(alignedRight, o.bottom() + 1),
                     QPoint(alignedRight - kGap, o.top() + kGap)},
                    beside))
            at = beside;
    }
    if (!clear(at)) {
        QRect off;
        if (firstOf({QPoint(at.left(), cell.bottom() + 1 + kGap), QPoint(at.left(), cell.top() - kGap - outer.height()),
                     QPoint(cell.right() + 1 + kGap, at.top()), QPoint(cell.left() - kGap - outer.width(), at.top())},
                    off))
            at = off;
    }
    dialog->move(at.topLeft());
}

bool ReplaceFlexDialog(platform::ReportGrid& g, FindState& s, QString& replaceText, QStringList& replaceHistory,
                       const QString& caption, bool skipHidden, QWidget* parent,
                       const std::function<QRect(long row, long col)>& cellOnScreen) {
    const QString title = caption.isEmpty() ? QStringLiteral("Replace") : caption;
    bool changed = false;
    int replaced = 0;
    long shownRow = -1, shownCol = -1;  // the cell in the preview
    QString lastAction;
    // A question asks; a box with OK alone tells (how many were replaced, a text not found).
    const auto ask = [&](const QString& text, int buttons, const QString& boxTitle = QString()) {
        return platform::ui().messageBox({text, boxTitle.isEmpty() ? title : boxTitle, buttons,
                                          buttons == platform::MB_OK ? platform::MB_ICONINFORMATION
                                                                     : platform::MB_ICONQUESTION});
    };
    // The first cell found in this conversation. Coming back to it means the search has been round the whole range:
    // it counts as nothing found, so that going on from the beginning ends there rather than going round again.
    long firstRow = -1, firstCol = -1;
    const auto scan = [&](long& row, long& col) {
        if (!FindFlexScan(g, s, skipHidden, row, col)) return false;
        if (row == firstRow && col == firstCol) return false;
        if (firstRow < 0) {
            firstRow = row;
            firstCol = col;
        }
        return true;
    };
    // Scans on from the position reached (unless the search has already ended: scanFirst false); when nothing is
    // left, reports and offers to go on.
    const auto next = [&](bool scanFirst) {
        for (;;) {
            long row = 0, col = -1;
            if (scanFirst && scan(row, col)) {
                s.startRow = row;
                s.currentCol = col;
                return true;
            }
            scanFirst = true;
            const QString report = lastAction == QLatin1String("Find")
                                       ? QStringLiteral("Text:\r\n     ") + s.text + QStringLiteral("\r\nnot found.")
                                       : platform::SignedNumberText(replaced) + QStringLiteral(" replacements made.");
            // A search standing in the grid's first row (under its headings) has been over every row below it.
            if (s.startRow <= g.fixedRows()) {
                ask(report, platform::MB_OK);
                return false;
            }
            // A range that reaches the grid's last row goes on from the beginning; a block above it, again.
            const bool toGridEnd = s.lastRow + 1 >= g.rows();
            if (ask(report + (toGridEnd ? QStringLiteral("\r\n\r\nContinue search from beginning?")
                                        : QStringLiteral("\r\n\r\nContinue search?")),
                    platform::MB_YESNOCANCEL) != platform::IDYES)
                return false;
            s.startRow = s.rangeStart;
            s.currentCol = s.firstCol - 1;
        }
    };
    // Shows the dialog with the texts and flags, and takes them back; the action chosen ("Find", "Replace",
    // "Replace All", anything else ends the conversation).
    const auto showDialog = [&]() -> QString {
        ReplaceDialog dialog(parent);
        dialog.setWindowTitle(title);
        dialog.cboFind->addItems(s.history);
        dialog.cboFind->setEditText(s.text);
        dialog.cboReplace->addItems(replaceHistory);
        dialog.cboReplace->setEditText(replaceText);
        dialog.chkWholeWord->setChecked(s.wholeWord);
        dialog.chkMatchCase->setChecked(s.matchCase);
        if (shownRow >= 0)
            dialog.ShowFoundLabels(true, CellShown(g, shownRow, shownCol),
                                      ReplaceMatches(CellShown(g, shownRow, shownCol), s.text, replaceText,
                                                     s.wholeWord, s.matchCase, true));
        dialog.EnableReplaceButtons();
        dialog.resize(dialog.size().expandedTo(dialog.minimumSizeHint()));  // with the preview lines, as it shows
        const bool kept = !app::settings::ReadSuiteIni(QStringLiteral("Replace"), QStringLiteral("Top")).isEmpty();
        PlaceBesideAndClearOf(&dialog, parent ? parent->window() : nullptr,
                              cellOnScreen && shownRow >= 0 ? cellOnScreen(shownRow, shownCol) : QRect(), kept);
        dialog.exec();
        const QString action = dialog.answerTag;
        if (action != QLatin1String("Find") && action != QLatin1String("Replace") &&
            action != QLatin1String("Replace All"))
            return QString();
        const QString findText = dialog.cboFind->currentText();
        if (findText != s.text) {
            // A new text starts again where the range starts.
            s.startRow = s.rangeStart;
            s.currentCol = s.firstCol - 1;
            shownRow = shownCol = -1;
            firstRow = firstCol = -1;
        }
        s.text = findText;
        replaceText = dialog.cboReplace->currentText();
        s.wholeWord = dialog.chkWholeWord->isChecked();
        s.matchCase = dialog.chkMatchCase->isChecked();
        RememberFindText(s, s.text);
        replaceHistory.removeAll(replaceText);
        replaceHistory.prepend(replaceText);
        while (replaceHistory.size() > 20) replaceHistory.removeLast();
        return action;
    };
    // Each step of the conversation under the Abort/Retry/Ignore box: Retry repeats it, Ignore goes on with the next,
    // Abort ends the conversation.
    auto run = platform::StepRunner([title](const platform::RuntimeError& e) {
        return QStringLiteral("Error in ") + title + QLatin1Char(' ') +
               app::RunTimeErrorText(static_cast<int16_t>(e.number()));
    });
    for (;;) {
        QString action;
        run.step([&] { action = showDialog(); });
        if (action.isEmpty()) return changed;

        if (action == QLatin1String("Replace All")) {
            if (ask(QStringLiteral("Replace all occurrences of:\r\n     ") + s.text + QStringLiteral("\r\nwith:\r\n     ") +
                        replaceText,
                    platform::MB_YESNOCANCEL, QStringLiteral("Replace All")) != platform::IDYES)
                return changed;
            lastAction = action;
            // Every matching cell of the range, from its start: none is passed over. (Retry goes on from the cell
            // reached.)
            s.startRow = s.rangeStart;
            s.currentCol = s.firstCol - 1;
            run.step([&] {
                long row = 0, col = -1;
                while (FindFlexScan(g, s, skipHidden, row, col)) {
                    replaced += ReplaceInCell(g, row, col, s, replaceText);
                    changed = true;
                    s.startRow = row;
                    s.currentCol = col;
                }
            });
            if (run.aborted()) return changed;
            ask(platform::SignedNumberText(replaced) + QStringLiteral(" replacements made."), platform::MB_OK);
            return changed;
        }
        // Replacing in the range's last row ends the search there: the report says how many were replaced and
        // offers to go on from the beginning.
        bool searchOn = true;
        if (action == QLatin1String("Replace") && shownRow >= 0 &&
            MatchesFindText(CellShown(g, shownRow, shownCol), s.text, s.wholeWord, s.matchCase)) {
            run.step([&] {
                replaced += ReplaceInCell(g, shownRow, shownCol, s, replaceText);
                changed = true;
            });
            lastAction = action;
            searchOn = shownRow < s.lastRow;
        } else {
            lastAction = QStringLiteral("Find");  // Replace without a cell shown finds one first
        }
        bool more = false;
        const bool searched = run.step([&] {
            more = next(searchOn);
            if (!more) return;
            shownRow = s.startRow;
            shownCol = s.currentCol;
            g.setCurrentCell(static_cast<int>(shownRow), static_cast<int>(shownCol));
        });
        if (run.aborted() || (searched && !more)) return changed;
    }
}

}  // namespace output
