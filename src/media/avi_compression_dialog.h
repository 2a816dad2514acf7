// The compression dialog of AVI saving: for each stream handed to it, the
// options record it fills when the user accepts. It is a replaceable
// service, so that tests and tools answer it; the real one is
// TAviCompressionForm, which offers "Full Frames (Uncompressed)" (handler 0)
// and "Motion JPEG" with a quality, for the first video stream.
#pragma once

#include "platform/avi/avi_file.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

namespace orv::media {

// What the caller lets the user choose besides the compressor (bits of flags).
inline constexpr uint32_t kAviChooseKeyFrame = 1;
inline constexpr uint32_t kAviChooseDataRate = 2;
inline constexpr uint32_t kAviChoosePreview = 4;

struct AviCompressionRequest {
    QWidget* parent = nullptr;
    uint32_t flags = 0;
    std::vector<avi::Stream*> streams;
    std::vector<avi::CompressOptions*> options; // one per stream, changed only on acceptance
};

// Shows the dialog; true when the user accepted.
using AviCompressionDialog = std::function<bool(AviCompressionRequest& request)>;

// The dialog in force (the real one unless replaced).
const AviCompressionDialog& CompressionDialog();
bool RealCompressionDialog(AviCompressionRequest& request);

// Replaces the dialog for as long as it lives (tests, tools).
class ScopedCompressionDialog {
public:
    explicit ScopedCompressionDialog(AviCompressionDialog replacement);
    ~ScopedCompressionDialog();
    ScopedCompressionDialog(const ScopedCompressionDialog&) = delete;
    ScopedCompressionDialog& operator=(const ScopedCompressionDialog&) = delete;

private:
    AviCompressionDialog saved_;
};

} // namespace orv::media
