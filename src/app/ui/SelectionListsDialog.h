#pragma once
// The two-list selector: available items (sorted) and the ordered current selection, with Add, Remove, Move Up,
// Move Down, Reset and an optional limit on the number chosen.
#include <QDialog>
#include <array>

#include "platform/UiService.h"

class QLabel;
class QListWidget;
class QPushButton;

class SelectionListsDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectionListsDialog(const platform::SelectionListsRequest& request, QWidget* parent = nullptr);
    platform::SelectionListsResult result() const;
    QString answerTag() const { return tag_; }  // "OK", "Cancel" or "Default"

    std::array<QListWidget*, 2> lstSelList{};  // 0 available, 1 current selection
    std::array<QLabel*, 3> lblSelList{};
    std::array<QPushButton*, 8> cmdSelList{};  // Add, Remove, Move Up, Move Down, OK, Cancel, Help, Reset

    void UpdateSelListButtons();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void add();
    void remove();
    void move(int step);
    void answer(const QString& tag);
    int limit() const { return maximum_; }
    QStringList codes_;
    QStringList names_;
    int maximum_ = 0;
    QString section_;
    QString tag_;
};
