// The player's exports: the frame on show to a JPEG file, the clipboard or
// the picture printer, and every frame of the recording to numbered JPEG
// files.
#include "app/acprinter.h"
#include "app/avi_export.h"
#include "app/dialogs/mjpegplayer.h"
#include "app/dialogs/mjpegplayer_geometry.h"
#include "app/dialogs/progress.h"
#include "app/dialogs/quenseldir.h"
#include "app/form_registry.h"
#include "gui/services.h"
#include "platform/files/join_path.h"
#include "platform/files/path_text.h"
#include "platform/jpeg/jpeg_codec.h"
#include "platform/message_pump.h"
#include "remote/messages/messages.h"
#include "remote/recordings/remote_mjpeg_reader.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>

namespace orv {

using namespace gui;

namespace {
// The quality frames are written at when they are encoded again (after a
// caption was drawn on them, or the picture on show).
constexpr int kJpegQuality = 90;

// Writes a frame's bytes as they came from the host; on failure no partial
// file is left and error says why.
bool WriteFrameBytes(const std::string& path, const std::string& bytes, std::string* error)
{
    QSaveFile file(PathToQString(path));
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()) && file.commit();
    if (!written)
        *error = "Cannot write " + path + ": " + file.errorString().toStdString();
    return written;
}
} // namespace

void Tmjpegplayer::SaveCurrentFrame1Click(QObject*)
{
    stopPlaying();
    const QImage& shown = Image1->Picture().Image();
    if (shown.isNull() || shown.width() == 0) {
        ShowMessage(LoadResString(msg::NothingToSave));
        return;
    }
    FileDialogRequest request;
    request.fileName = "frame.jpg";
    request.filter = "JPEGs|*.jpg";
    std::string name;
    if (!SaveFileDialog(request, name))
        return;
    if (name.find('.') == std::string::npos)
        name += ".jpg";
    std::string error;
    if (!SaveJpegFile(shown, kJpegQuality, name, &error))
        MessageDlg(error, TMsgDlgType::mtError, mbOK);
}

void Tmjpegplayer::CopyPicturetoClipboard1Click(QObject*)
{
    stopPlaying();
    const QImage& shown = Image1->Picture().Image();
    if (!shown.isNull())
        QGuiApplication::clipboard()->setImage(shown);
}

void Tmjpegplayer::PrintCurrentFrame1Click(QObject*)
{
    stopPlaying();
    const QImage& shown = Image1->Picture().Image();
    if (shown.isNull() || shown.width() == 0) {
        ShowMessage(LoadResString(msg::NothingToPrint));
        return;
    }
    if (!printer_)
        throw PrintError("No printer");
    // Printed as a JPEG picture, as the main window prints its own.
    std::string jpeg, error;
    if (!EncodeJpeg(shown, kJpegQuality, jpeg, &error)) {
        MessageDlg(error, TMsgDlgType::mtError, mbOK);
        return;
    }
    printer_->PrintPicture(DecodeJpeg(jpeg), jpeg, Services().colorDepth(), "");
}

void Tmjpegplayer::ExtractIndividualJPEGs1Click(QObject*)
{
    stopPlaying();
    if (!readerIdle())
        return;
    std::string folder = QDir::currentPath().toStdString();
    if (!FormRegistry::Instance().Get<tquenseldir>().Execute(folder) || !readerIdle())
        return;
    const ExportScope scope(exporting_);
    reader_->Rewind();
    const std::string base = ExtractBaseName(fileName_);
    Tprogress& progress = FormRegistry::Instance().Get<Tprogress>();
    progress.Reset(LoadResString(msg::ExtractingJpegsFromMjpeg));
    // "Cancel" ends a read that waits at once.
    progress.OnCancel = [this](QObject*) {
        if (reader_ && reader_->Busy())
            reader_->Abort();
    };
    progress.show();
    int extracted = 0;
    for (int n = 1; !progress.Cancelled && !closing_; ++n) {
        std::optional<std::string> frame = readFrame();
        if (!frame || progress.Cancelled || closing_)
            break;
        const std::string path = JoinPath(folder, ExtractedFileName(base, n));
        std::string error;
        bool saved = false;
        if (captionsOn()) {
            QImage picture = decodeFrame(*frame);
            if (picture.isNull()) // written as it came: the host's bytes, not a picture of ours
                saved = WriteFrameBytes(path, *frame, &error);
            else {
                drawCaption(picture);
                saved = SaveJpegFile(picture, kJpegQuality, path, &error);
            }
        } else {
            saved = WriteFrameBytes(path, *frame, &error);
        }
        if (!saved) {
            progress.OnCancel = {};
            progress.hide();
            MessageDlg(error, TMsgDlgType::mtError, mbOK);
            return;
        }
        extracted = n;
        progress.Label1->SetCaption(LoadResString(msg::ExtractingFile) + std::to_string(n));
        if (reader_)
            progress.ProgressBar1->SetPosition(reader_->GetPosition());
        PumpStep(0);
    }
    progress.OnCancel = {};
    progress.hide();
    if (extracted == 0 && !progress.Cancelled && !closing_)
        MessageDlg(NoFramesText(fileName_), TMsgDlgType::mtError, mbOK);
}

} // namespace orv
