// The form of the compression dialog: a choice of compressor and, for
// Motion JPEG, a quality 1..100 (75 unless the options say otherwise).
#pragma once

#include "gui/combo_box.h"
#include "gui/controls.h"
#include "gui/form.h"
#include "gui/range_controls.h"
#include "platform/avi/avi_types.h"

#include <array>

namespace orv::media {

class TAviCompressionForm : public gui::TForm {
public:
    using gui::TForm::TForm;

    static constexpr std::array<const char*, 2> kCompressors = {"Full Frames (Uncompressed)", "Motion JPEG"};
    static constexpr int kFullFrames = 0;
    static constexpr int kMotionJpeg = 1;
    static constexpr int kDefaultQuality = 75;

    void BuildForm() override;

    // Shows the choice the options hold; on OK writes the choice back into
    // them (handler 0 or MJPG, quality times 100) and returns true.
    bool Execute(avi::CompressOptions& options);

    gui::TComboBox* CompressorBox = nullptr;
    gui::TLabel* QualityLabel = nullptr;
    gui::TTrackBar* QualityBar = nullptr;
    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;

private:
    void ShowQuality();
};

} // namespace orv::media
