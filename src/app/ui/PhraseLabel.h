#pragma once
// A label whose text is phrases set apart by runs of blanks ("       Contents of: Assets     For current month:
// Dec 2008"): on a narrow window it wraps between the phrases, each phrase kept whole on one line, rather than
// within one ("For current month:" on one line, "Dec 2008" on the next); the blanks before the first phrase indent
// it. A phrase wider than the label wraps between its words. The text is the label's own, read and set as ever.
#include <QLabel>
#include <QList>

namespace app {

class PhraseLabel : public QLabel {
public:
    explicit PhraseLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where each word of the text stands at a width: its line (from 0) and its left edge within the label's contents.
    struct Placed {
        QString word;
        int line = 0;
        int x = 0;
    };
    QList<Placed> arrange(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace app
