// The thumbnail-size picker: six buttons show the camera's picture at six
// preview sizes; a click returns that button's own size, the cell size of
// the camera grid.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"

#include <QImage>
#include <array>

namespace orv {

class Tselthumbsize : public gui::TForm {
public:
    struct Choice {
        QSize preview; // the picture on the button
        QSize cell;    // the button, and the size returned
    };
    static constexpr std::array<Choice, 6> kChoices = {{
        {QSize(320, 240), QSize(332, 266)},
        {QSize(240, 180), QSize(252, 206)},
        {QSize(160, 120), QSize(172, 146)},
        {QSize(100, 75), QSize(112, 101)},
        {QSize(80, 60), QSize(92, 86)},
        {QSize(48, 36), QSize(60, 62)},
    }};

    void BuildForm() override;

    // Shows the picture on the six buttons; true with the chosen size, false
    // on "Cancel".
    bool Execute(const QImage& picture, const std::string& cameraName, int& width, int& height);

    std::array<gui::TButton*, 6> SizeButtons{};
    gui::TButton* CancelBtn = nullptr;
    gui::TLabel* CameraLabel = nullptr;

private:
    int chosen_ = -1;
};

} // namespace orv
