/*
 * Keeps the dialog in force in a function-local static that starts as RealCompressionDialog.
 * ScopedCompressionDialog swaps it in and puts the saved one back when destroyed, so nested
 * replacements unwind in the reverse order they were made.
 */
#include "media/avi_compression_dialog.h"

#include "media/avi_compression_form.h"

#include <memory>

namespace orv::media {

namespace {
AviCompressionDialog& Current()
{
    static AviCompressionDialog dialog = RealCompressionDialog;
    return dialog;
}
} // namespace

const AviCompressionDialog& CompressionDialog() { return Current(); }

bool RealCompressionDialog(AviCompressionRequest& request)
{
    // The form edits the first video stream's options; the others keep theirs.
    for (size_t i = 0; i < request.streams.size() && i < request.options.size(); ++i) {
        avi::StreamInfo info;
        // Null streams, streams whose Info fails and non-video streams are skipped; with no video
        // stream the answer is false.
        if (!request.streams[i] || request.streams[i]->Info(info) != avi::kAviOk || info.type != avi::kStreamVideo)
            continue;
        std::unique_ptr<TAviCompressionForm> form(gui::CreateForm<TAviCompressionForm>(request.parent));
        // Returns after the first video stream, so no other stream's options can change.
        return form->Execute(*request.options[i]);
    }
    return false;
}

ScopedCompressionDialog::ScopedCompressionDialog(AviCompressionDialog replacement) : saved_(Current())
{
    Current() = std::move(replacement);
}

ScopedCompressionDialog::~ScopedCompressionDialog() { Current() = saved_; }

} // namespace orv::media
