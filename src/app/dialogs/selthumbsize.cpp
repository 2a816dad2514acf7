/*
 * Picks a thumbnail size from six buttons and returns the cell size of the one clicked. BuildForm
 * lays out kChoices in two rows. Each button gets a handler that records its index in chosen_ and
 * closes with OK. Execute paints the camera picture onto every button at that button's preview
 * size, resets chosen_, shows the form modally and turns the index into a size.
 */
#include "app/dialogs/selthumbsize.h"

#include <QPainter>

namespace orv {

void Tselthumbsize::BuildForm()
{
    setObjectName("selthumbsize");
    SetCaption("Select Thumbnail Size");
    CameraLabel = new gui::TLabel(this);
    CameraLabel->setGeometry(8, 4, 600, 18);
    // Two rows: the two large sizes, then the four small ones.
    int x = 8, y = 26, rowHeight = 0;
    for (size_t i = 0; i < kChoices.size(); ++i) {
        // The row breaks before index 2: the first row holds the 332- and 252-wide cells, the
        // second row the other four.
        if (i == 2) {
            x = 8;
            y += rowHeight + 8;
            rowHeight = 0;
        }
        auto* b = new gui::TButton(this, std::string(21, ' '));
        b->setGeometry(x, y, kChoices[i].cell.width(), kChoices[i].cell.height());
        b->setIconSize(kChoices[i].preview);
        // i is captured by value, so each button keeps its own index.
        b->OnClick = [this, i](QObject*) {
            chosen_ = static_cast<int>(i);
            SetModalResult(gui::mrOk);
        };
        SizeButtons[i] = b;
        x += kChoices[i].cell.width() + 8;
        rowHeight = std::max(rowHeight, kChoices[i].cell.height());
    }
    y += rowHeight + 8;
    CancelBtn = new gui::TButton(this, "Cancel");
    CancelBtn->ModalResult = gui::mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(8, y, 75, 25);
    // The width fits the first row, 8+332+8+252+8 = 608; the second row needs only
    // 8+172+8+112+8+92+8+60+8 = 476.
    resize(8 + 332 + 8 + 252 + 8, y + 33);
}

bool Tselthumbsize::Execute(const QImage& picture, const std::string& cameraName, int& width, int& height)
{
    CameraLabel->SetCaption(cameraName);
    for (size_t i = 0; i < kChoices.size(); ++i) {
        QPixmap preview(kChoices[i].preview);
        // The gray stays as the whole preview when the picture is null.
        preview.fill(Qt::gray);
        if (!picture.isNull()) {
            QPainter p(&preview);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // The picture is scaled to fill the preview, stretched if its shape differs.
            p.drawImage(QRect(QPoint(0, 0), kChoices[i].preview), picture);
        }
        SizeButtons[i]->setIcon(QIcon(preview));
    }
    chosen_ = -1;
    // The chosen_ < 0 test also refuses an OK result reached without clicking a size button.
    if (ShowModal() != gui::mrOk || chosen_ < 0)
        return false;
    width = kChoices[static_cast<size_t>(chosen_)].cell.width();
    height = kChoices[static_cast<size_t>(chosen_)].cell.height();
    return true;
}

} // namespace orv
