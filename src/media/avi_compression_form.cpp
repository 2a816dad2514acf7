/*
 * Builds a fixed-size dialog whose compressor choice and quality bar both refresh the quality
 * label through ShowQuality. Execute loads the options into the controls, runs the form modally
 * and writes the choice back only on OK.
 */
#include "media/avi_compression_form.h"

#include <algorithm>
#include <string>

namespace orv::media {

void TAviCompressionForm::BuildForm()
{
    setObjectName("avicompression");
    SetCaption("Video Compression");
    auto* compressorLabel = new gui::TLabel(this, "&Compressor:");
    compressorLabel->setGeometry(8, 12, 90, 18);
    CompressorBox = gui::Named(new gui::TComboBox(this, gui::TComboBoxStyle::csDropDownList), "CompressorBox");
    CompressorBox->setGeometry(100, 8, 220, 24);
    for (const char* name : kCompressors)
        CompressorBox->AddItem(name);
    compressorLabel->SetFocusControl(CompressorBox);
    // Both the combo box and the track bar redraw the label, so enabling and the shown number
    // always follow the current choice.
    CompressorBox->OnChange = [this](QObject*) { ShowQuality(); };
    QualityLabel = gui::Named(new gui::TLabel(this), "QualityLabel");
    QualityLabel->setGeometry(8, 44, 312, 18);
    QualityBar = gui::Named(new gui::TTrackBar(this, 1, 100), "QualityBar");
    QualityBar->setGeometry(8, 64, 312, 28);
    QualityBar->OnChange = [this](QObject*) { ShowQuality(); };
    OKBtn = gui::Named(new gui::TButton(this, "OK"), "OKBtn");
    OKBtn->ModalResult = gui::mrOk;
    OKBtn->SetDefault(true);
    OKBtn->setGeometry(164, 104, 75, 25);
    CancelBtn = gui::Named(new gui::TButton(this, "Cancel"), "CancelBtn");
    CancelBtn->ModalResult = gui::mrCancel;
    CancelBtn->SetCancel(true);
    CancelBtn->setGeometry(245, 104, 75, 25);
    setFixedSize(328, 137);
}

void TAviCompressionForm::ShowQuality()
{
    const bool jpeg = CompressorBox->ItemIndex() == kMotionJpeg;
    QualityBar->setEnabled(jpeg);
    QualityLabel->setEnabled(jpeg);
    QualityLabel->SetCaption("Compression &Quality: " + std::to_string(QualityBar->Position()));
}

bool TAviCompressionForm::Execute(avi::CompressOptions& options)
{
    // Compares the handler with Motion JPEG's after setting the same bits in both, so handlers
    // that differ only in those bits also count as Motion JPEG.
    const bool jpeg = (options.handler | 0x20202020u) == (avi::kHandlerMotionJpeg | 0x20202020u);
    CompressorBox->SetItemIndex(jpeg ? kMotionJpeg : kFullFrames);
    const bool ownQuality = options.quality != avi::kDefaultQuality && options.quality <= 10000;
    // Stored quality is in hundredths of a bar step: 7550 gives 75 and 50 gives at least 1. The
    // default value, or anything above 10000, shows 75.
    QualityBar->SetPosition(ownQuality ? std::max(1, int(options.quality / 100)) : kDefaultQuality);
    ShowQuality();
    if (ShowModal() != gui::mrOk)
        return false;
    if (CompressorBox->ItemIndex() == kMotionJpeg) {
        options.handler = avi::kHandlerMotionJpeg;
        // A bar position of 60 is stored as 6000.
        options.quality = uint32_t(QualityBar->Position()) * 100;
    } else {
        // Full frames clears the handler and leaves quality as it was.
        options.handler = 0;
    }
    return true;
}

} // namespace orv::media
