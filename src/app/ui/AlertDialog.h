#pragma once
// What the two alert dialogs share: their answer tag, letter keys without Alt, focus and hover cues, Escape on the
// cancel button, and the placement of a box on the 80 x 25 character-cell screen.
#include <QDialog>
#include <QList>

class QAbstractButton;
class QCheckBox;
class QPushButton;

class AlertDialog : public QDialog {
    Q_OBJECT
public:
    explicit AlertDialog(QWidget* parent = nullptr);
    // The answer the dialog left: the number of the button that closed it, 0 when closed from the title bar.
    int tag() const { return tag_; }

    // Twips of the character-cell screen: 120 x 240 per cell, 15 per pixel.
    static constexpr int kTwipsPerPixel = 15;
    static constexpr int Px(int twips) { return twips / kTwipsPerPixel; }
    static constexpr int kButtonWidth = 1095;   // twips
    static constexpr int kButtonHeight = 375;   // twips
    // The upper-case character code of a caption's access key (the character after a single "&"), -1 when none.
    static int AccessKeyOfCaption(const QString& caption);
    // Checks the 9.75-point font of the message labels.
    static QFont LabelFont(const QFont& base);

protected:
    // Registers the clickable controls in index order (letter keys try them in this order) and the check box.
    void setControls(QList<QPushButton*> buttons, QPushButton* cancelButton, QCheckBox* check = nullptr);
    // Hides the dialog with an answer.
    void answer(int tag);
    // Moves and sizes the dialog to the cell box (left, top, right, bottom) with the given height in twips; the
    // 80 x 25 grid is centred on the available screen.
    void placeOnCellGrid(int left, int top, int right, int heightTwips);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool handleLetter(int keyCode);
    void unboldAllButtons();

    QList<QPushButton*> buttons_;
    QPushButton* cancelButton_ = nullptr;
    QCheckBox* check_ = nullptr;
    int tag_ = 0;
};
