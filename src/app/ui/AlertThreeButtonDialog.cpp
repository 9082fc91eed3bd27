/*
 * Builds an alert whose third button takes its caption and width from the caller. The constructor
 * creates the label and buttons, registers them with the base class for letter keys and Escape,
 * sizes the box from the message and then places the controls. Each button closes through answer()
 * with its number, which result() returns.
 */
#include "app/ui/AlertThreeButtonDialog.h"

#include <QLabel>
#include <QPushButton>

#include "app/MessageBoxes.h"

namespace {
constexpr int kButton3Left = 120;  // the third button keeps this left edge (twips)
}  // namespace

AlertThreeButtonDialog::AlertThreeButtonDialog(const platform::AlertThreeRequest& request, QWidget* parent) : AlertDialog(parent) {
    setObjectName(QStringLiteral("frmAlertB3"));
    lblAlertB3 = new QLabel(this);
    lblAlertB3->setObjectName(QStringLiteral("lblAlertB3"));
    lblAlertB3->setFont(LabelFont(font()));
    lblAlertB3->setTextFormat(Qt::PlainText);
    lblAlertB3->setWordWrap(true);
    lblAlertB3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblAlertB3->setContentsMargins(Px(120), 0, Px(120), 0);

    // In the order of the answers: index 0 answers 1, Cancel 2 and the caller's button 3.
    const QString captions[] = {request.firstCaption.isEmpty() ? QStringLiteral("O&K") : request.firstCaption,
                                QStringLiteral("Cancel"), request.thirdCaption};
    for (int i = 0; i < 3; ++i) {
        cmdAlertB3[i] = new QPushButton(captions[i], this);
        cmdAlertB3[i]->setObjectName(QStringLiteral("cmdAlertB3_%1").arg(i + 1));
        cmdAlertB3[i]->setFixedSize(Px(kButtonWidth), Px(kButtonHeight));
        connect(cmdAlertB3[i], &QPushButton::clicked, this, [this, i] { answer(i + 1); });
    }
    // A caption of 10 characters, a "&" included, gives 1560 twips, or 104 pixels; the minimum
    // width below grows with it, here to 4350 twips, or 290 pixels.
    const int thirdWidth = 120 * int(request.thirdCaption.size()) + 360;
    cmdAlertB3[2]->setFixedWidth(Px(thirdWidth));
    cmdAlertB3[0]->setDefault(true);
    // Cancel is passed a second time as the button that Escape clicks.
    setControls({cmdAlertB3[0], cmdAlertB3[1], cmdAlertB3[2]}, cmdAlertB3[1]);

    // Never smaller than the buttons need.
    setMinimumSize(Px(kButton3Left + 2 * kButtonWidth + thirdWidth + 480), Px(kButtonHeight + 1440));

    int top = 0, left = 0, bottom = 0, right = 0;
    app::AlertBoxLayout(request.message, int(request.thirdCaption.size()) + 34, top, left, bottom, right);
    setWindowTitle(request.title);
    // Comes after the minimum size, which placeOnCellGrid applies to the box.
    placeOnCellGrid(left, top, right, (bottom - top + 6) * 240);
    lblAlertB3->setText(QString(request.message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The resize event of a hidden dialog waits until it is shown, so the first layout is done
    // here.
    layoutControls();
}

void AlertThreeButtonDialog::resizeEvent(QResizeEvent* event) {
    AlertDialog::resizeEvent(event);
    layoutControls();
}

// Cancel and the first button follow the right edge, 80 and 160 pixels from it, while the third
// stays at the left. The message takes the height above the row, and none if the box is too low.
void AlertThreeButtonDialog::layoutControls() {
    const int w = width();
    const int rowTop = height() - Px(120 + kButtonHeight);
    cmdAlertB3[1]->move(w - Px(1200), rowTop);      // Cancel
    cmdAlertB3[0]->move(w - Px(2400), rowTop);      // first button
    cmdAlertB3[2]->move(Px(kButton3Left), rowTop);  // the third keeps its left edge
    lblAlertB3->setGeometry(0, Px(120), w, std::max(0, rowTop - Px(120)));
}
