#pragma once
// A layout that sets its items side by side, left to right, and starts a new row when the next item would run past
// its right edge: a bar of frames and buttons that fits a wide window in one row and a narrow one (a small screen, a
// large scale) in two or more, never wider than its widest item. Items keep their size hints; the items of a row
// stand at its top.
#include <QLayout>
#include <QList>

namespace app {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

    // The rows the items take at a width (the layout's margins included).
    int rowCount(int width) const;

private:
    // Places the items within rect (or only measures, when apply is false); returns the height used and the rows.
    int arrange(const QRect& rect, bool apply, int* rows = nullptr) const;
    int gap() const;
    QList<QLayoutItem*> items_;
    int spacing_;
};

}  // namespace app
