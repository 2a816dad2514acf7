/*
 * Gives the AVI open and save dialogs their filter, title and default extension, and runs them
 * through the GUI layer's file dialogs. The saving flag fixed at construction decides which of the
 * two is shown.
 */
#include "media/mm_avi_dialogs.h"

#include "gui/services.h"
#include "media/mm_resources.h"
#include "platform/avi/avi_file.h"

namespace orv::media {

TMMCustomOpenDialog::TMMCustomOpenDialog(QObject* owner, bool saving)
    : TMMCommonDialog(owner), Filter(LoadLibraryString(kStrAVIFilter)),
      Title(LoadLibraryString(saving ? kStrSaveAVIFile : kStrOpenAVIFile)), saving_(saving)
{
}

bool TMMCustomOpenDialog::Execute()
{
    gui::FileDialogRequest request;
    request.title = Title;
    request.filter = Filter;
    request.filterIndex = FilterIndex;
    request.initialDir = InitialDir;
    request.fileName = FileName;
    request.defaultExt = DefaultExt;
    // The dialog starts on the current FileName, which changes only when the user accepts.
    std::string chosen = FileName;
    const bool accepted = saving_ ? gui::SaveFileDialog(request, chosen) : gui::OpenFileDialog(request, chosen);
    if (accepted)
        FileName = chosen;
    return accepted;
}

TMMAVIOpenDialog::TMMAVIOpenDialog(QObject* owner) : TMMCustomOpenDialog(owner, false) {}

TMMAVISaveDialog::TMMAVISaveDialog(QObject* owner) : TMMCustomOpenDialog(owner, true)
{
    // The layer's own list of what it writes; the library's default stays
    // when it has none.
    std::string built;
    // When the layer's filter fails or comes back empty, the library's own filter stays.
    if (avi::BuildFilter(true, built) == avi::kAviOk && !built.empty())
        Filter = built;
}

} // namespace orv::media
