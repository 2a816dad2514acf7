// A layout that places its items left to right at their preferred widths
// and starts a new row when the next item does not fit, as desktop tool
// bars wrap. Its height follows its width (heightForWidth), so a docked bar
// grows a row instead of squeezing, overlapping or cutting its buttons.
// An expanding spacer takes what is left of its row, so the items after it
// stand at the row's right end.
#pragma once

#include <QLayout>
#include <vector>

namespace orv::gui {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent);
    ~FlowLayout() override;

    // Puts a widget (a child of the parent) before the given item index;
    // -1 appends.
    void insertWidget(int index, QWidget* w);
    // An expanding spacer at the end.
    void addStretch();

    // QLayout
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Lays the items out in rect (or only measures when apply is false) and
    // returns the height used.
    int arrange(const QRect& rect, bool apply) const;

    std::vector<QLayoutItem*> items_;
};

} // namespace orv::gui
