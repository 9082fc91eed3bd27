#pragma once
// The list window: one list, OK, Cancel, Help, Print and (when a caller turns it on) Delete All.
#include <QDialog>
#include <array>

#include "app/ui/ListTypeAhead.h"
#include "platform/UiService.h"

class QFont;
class QListWidget;
class QPushButton;

namespace app {
// Prints a list's lines under its caption and an empty line; every later page starts with the caption and its page
// number at the right. Answers the pages printed (0 for an empty list or a failure, whose box has shown).
int PrintCaptionedList(const QString& caption, const QListWidget* list, const QFont& font);
}  // namespace app

class ListBoxDialog : public QDialog {
    Q_OBJECT
public:
    explicit ListBoxDialog(const platform::ListBoxRequest& request, QWidget* parent = nullptr);
    // The answer tag of OK: "True" cancelled, "-1" Delete All, anything else an item was chosen.
    QString answerTag() const { return tag_; }
    // 1-based item, -1 Delete All, 0 cancelled or none selected.
    int result() const;

    QListWidget* lstListBox;
    std::array<QPushButton*, 6> cmdListBox{};  // 1 OK, 2 Cancel, 3 Help, 4 Print, 5 Delete All
    ListTypeAhead search;

    void done(int result) override;
    // Prints the caption and every item, a new page (caption and "   Page n") whenever the next line would pass
    // the page's bottom. Returns the number of pages printed (0 for an empty list or a failure).
    int PrintListItems();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ok();
    void deleteAll();
    void help();
    void refocusOk();
    int buttonWidth(int i) const;
    QString section_;
    QString tag_;
};
