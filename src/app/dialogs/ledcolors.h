// The status LED colours form: four lit lamps in the colours of the
// thumbnail grid's status lights (monitoring, motion detection, recording,
// another mode).
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "media/led/round_led.h"

#include <array>

namespace orv {

class Tledcolors : public gui::TForm {
public:
    struct Lamp {
        media::TLedOnColors color;
        const char* caption;
    };
    static constexpr std::array<Lamp, 4> kLamps = {{
        {media::lcYellow, "Monitoring"},
        {media::lcFuchsia, "Motion Detection"},
        {media::lcLime, "Recording"},
        {media::lcSilver, "Other Mode"},
    }};

    void BuildForm() override;

    std::array<media::TRoundLed*, 4> Leds{};
    std::array<gui::TLabel*, 4> Labels{};
};

} // namespace orv
