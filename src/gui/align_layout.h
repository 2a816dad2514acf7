// The GUI library's docking of controls inside their parent: in the order
// they were added, top and bottom controls take their height across the
// remaining width, left and right controls their width down the remaining
// height, and the client control fills what is left. Each docked control
// keeps its own extent (height or width), which code and splitters change;
// a top or bottom control whose height follows its width (a wrapping tool
// bar) takes the height that width needs instead.
#pragma once

#include <QLayout>
#include <functional>
#include <QWidget>
#include <vector>

namespace orv::gui {

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TAlignLayout : public QLayout {
public:
    explicit TAlignLayout(QWidget* parent);
    ~TAlignLayout() override;

    // Docks w (a child of the parent) with the given extent; -1 takes the
    // widget's size hint.
    void Add(QWidget* w, TAlign align, int extent = -1);
    int Extent(const QWidget* w) const;
    void SetExtent(QWidget* w, int extent);
    TAlign AlignOf(const QWidget* w) const;
    // The largest extent w may take while the other controls docked on its
    // axis keep theirs and keep leaves that much for the rest (0 at least).
    int MaxExtent(const QWidget* w, int keep) const;

    // QLayout
    void addItem(QLayoutItem* item) override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    int count() const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    struct Entry {
        QLayoutItem* item;
        TAlign align;
        int extent;
    };
    // The height of a top or bottom control docked across that width.
    static int heightAcross(const Entry& e, int width);
    Entry* find(const QWidget* w);
    const Entry* find(const QWidget* w) const;
    std::vector<Entry> entries_;
};

// A bar the user drags to change the extent of the control docked just
// before it on the same side (as the library's splitter does): the control
// keeps at least minExtent, and so does the room left beside it.
class TSplitter : public QWidget {
public:
    TSplitter(QWidget* parent, TAlignLayout* layout, QWidget* resized, int minExtent = 30);

    std::function<void()> OnMoved;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    TAlignLayout* layout_;
    QWidget* resized_;
    int minExtent_;
    int pressPos_ = 0;
    int pressExtent_ = 0;
    bool dragging_ = false;
};

} // namespace orv::gui
