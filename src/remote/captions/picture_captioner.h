// Captions pictures for one window (picture display, player, export): expands
// the settings' template and draws it. A template that cannot be expanded
// leaves the picture without caption and is reported once, not at every
// picture, so a bad template never floods the user with messages or stops
// the drawing of pictures.
#pragma once

#include "remote/captions/global_caption_record.h"

#include <QImage>
#include <QString>
#include <functional>
#include <set>

namespace orv {

class PictureCaptioner {
public:
    using ErrorReport = std::function<void(const QString& message)>;

    // report receives the error text of each bad template the first time it
    // is met (it may be empty: then errors are only kept for LastError).
    explicit PictureCaptioner(ErrorReport report = {});

    // Draws the caption of the settings for this camera and date-time (a day
    // count, see CaptionFields) when captions are on. True when a caption
    // was drawn.
    bool Draw(QImage& picture, const GlobalCaptionRecord& settings, const QString& cameraName,
              const QString& cameraAddress, double dateTime);

    // The error of the last Draw, empty when it had none.
    const QString& LastError() const { return lastError_; }

private:
    static constexpr std::size_t MaxRemembered = 32;

    ErrorReport report_;
    std::set<QString> reported_;
    QString lastError_;
};

} // namespace orv
