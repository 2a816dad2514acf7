/*
 * Expands the settings' caption template for one camera and date-time and draws the result onto
 * the picture. When expansion throws, the picture is left untouched. The error is kept for
 * LastError and passed to the report callback only the first time that template fails.
 */
#include "remote/captions/picture_captioner.h"

#include "remote/captions/draw_picture_caption.h"
#include "remote/captions/expand_caption.h"

namespace orv {

PictureCaptioner::PictureCaptioner(ErrorReport report) : report_(std::move(report)) {}

bool PictureCaptioner::Draw(QImage& picture, const GlobalCaptionRecord& settings, const QString& cameraName,
                            const QString& cameraAddress, double dateTime)
{
    // Cleared first, so LastError describes only this call, including its early returns.
    lastError_.clear();
    if (!settings.CaptionsOn())
        return false;
    const QString captionTemplate = settings.CaptionTemplate();
    QString caption;
    try {
        caption = ExpandCaption(captionTemplate, cameraName, cameraAddress, dateTime);
    } catch (const CaptionError& error) {
        lastError_ = QString::fromUtf8(error.what());
        // Emptying the whole set bounds its memory. Any template forgotten this way is reported
        // again the next time it fails.
        if (reported_.size() >= MaxRemembered)
            reported_.clear();
        // insert returns false in second for a template already remembered, so repeats are not
        // reported. With no callback the error is still kept.
        if (reported_.insert(captionTemplate).second && report_)
            report_(lastError_);
        return false;
    }
    // An expansion to "" draws nothing and counts as no caption, not as an error.
    if (caption.isEmpty() || picture.isNull())
        return false;
    DrawPictureCaption(picture, caption, settings);
    return true;
}

} // namespace orv
