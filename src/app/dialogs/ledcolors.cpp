/*
 * Builds one lit round LED per kLamps entry with its caption beside it, each row 24 pixels below
 * the last. The height follows the count: four rows give 12 + 4 × 24 + 8 = 116.
 */
#include "app/dialogs/ledcolors.h"

namespace orv {

void Tledcolors::BuildForm()
{
    setObjectName("ledcolors");
    SetCaption("Status LED Colors");
    int y = 12;
    for (size_t i = 0; i < kLamps.size(); ++i) {
        auto* led = gui::Named(new media::TRoundLed(this), ("RoundLed" + std::to_string(i + 1)).c_str());
        led->move(12, y);
        led->SetLedOnColor(kLamps[i].color);
        led->SetLedStatus(media::TLedStatus::lsOn);
        auto* label = new gui::TLabel(this, kLamps[i].caption);
        label->setGeometry(36, y, 140, 16);
        Leds[i] = led;
        Labels[i] = label;
        y += 24;
    }
    resize(190, y + 8);
}

} // namespace orv
