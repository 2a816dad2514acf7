/*
 * Builds and runs the file-properties dialog for a recording. BuildForm creates four caption/value
 * label rows and a Close button, and must run before Execute fills them. The size comes from
 * opening the file with the local reader. The start and end times come from the date decoded from
 * the file's base name, formatted through the caption field expander. Any non-modifier key pressed
 * while Close has focus closes the dialog.
 */
#include "app/dialogs/mjpproperties.h"

#include "remote/captions/expand_caption.h"
#include "remote/messages/messages.h"
#include "remote/recordings/local_mjpeg_reader.h"
#include "remote/recordings/recording_dates.h"
#include "remote/recordings/recording_error.h"

namespace orv {

using namespace gui;

namespace {
// Adding this to a date-time value moves it by 1/24 of a unit, which the dialog shows as one hour
// later.
constexpr double kOneHour = 1.0 / 24.0;

std::string FormatField(const char* field, double dateTime)
{
    // A template made of the single field name is expanded with an empty camera name and address,
    // so only the date-time affects the result.
    return FromQString(ExpandCaptionFields(QLatin1String(field), CaptionFields{{}, {}, dateTime}));
}

// The name after the last '/' or '\\', or the whole path when there is neither.
std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
} // namespace

// Rounds down: 5000 bytes gives "4" plus the suffix, and anything under 1024 bytes gives "0".
std::string FileSizeText(int64_t bytes) { return std::to_string(bytes / 1024) + LoadResString(msg::KbSuffix); }

std::string RecordingTimeText(double dateTime)
{
    // 0 is what DateFromFileName returns for a name with no date, so no time is shown.
    if (dateTime == 0)
        return "";
    return FormatField("LONGTIME", dateTime) + LoadResString(msg::WordOn) + FormatField("SHORTDATE", dateTime);
}

void Tmjpproperties::BuildForm()
{
    setObjectName("mjpproperties");
    SetCaption("File Properties");
    resize(340, 170);
    // With key preview on, the form sees key presses before its controls, which lets FormKeyDown
    // act on a key pressed on Close.
    KeyPreview = true;
    OnKeyDown = [this](QObject* s, int& key, TShiftState shift) { FormKeyDown(s, key, shift); };
    struct Row {
        TLabel** value;
        const char* name;
        const char* caption;
    };
    const Row rows[] = {
        {&FileNameValue, "FileNameValue", "Filename:"},
        {&FileSizeValue, "FileSizeValue", "File Size:"},
        {&StartTimeValue, "StartTimeValue", "Start Time:"},
        {&EndTimeValue, "EndTimeValue", "End Time:"},
    };
    // Each row is 26 pixels below the last: 12, 38, 64 and 90.
    int y = 12;
    for (const Row& r : rows) {
        auto* caption = new TLabel(this, r.caption);
        caption->setGeometry(12, y, 76, 20);
        *r.value = Named(new TLabel(this), r.name);
        (*r.value)->ShowAccelChar = false; // names and dates are shown as they are
        (*r.value)->setGeometry(92, y, 236, 20);
        y += 26;
    }
    CloseBtn = Named(new TButton(this, "Close"), "CloseBtn");
    CloseBtn->ModalResult = mrOk;
    CloseBtn->SetDefault(true);
    CloseBtn->SetCancel(true);
    // Close is both the default and the cancel button, so Enter and Escape both end the dialog
    // with mrOk.
    CloseBtn->setGeometry(132, 132, 75, 25);
}

void Tmjpproperties::Execute(const std::string& fileName)
{
    FileNameValue->SetCaption(fileName);
    FileNameValue->setToolTip(ToQString(fileName));
    // Cleared first, so a recording that cannot be opened does not keep the previous recording's
    // size.
    FileSizeValue->SetCaption("");
    try {
        // Opening the recording throws RecordingError when the file is not on this disk. The catch
        // below leaves the size blank.
        tmjpgfilereader reader(fileName);
        FileSizeValue->SetCaption(FileSizeText(reader.GetSize()));
    } catch (const RecordingError&) {
        // Not on this disk (a recording of the host): no size, no error.
    }
    // The date is read from the name alone, without folders, so the file does not need to exist.
    const double start = DateFromFileName(BaseName(fileName));
    StartTimeValue->SetCaption(RecordingTimeText(start));
    // The end is one hour after the start. Both stay blank when the name holds no date.
    EndTimeValue->SetCaption(start == 0 ? "" : RecordingTimeText(start + kOneHour));
    ShowModal();
}

void Tmjpproperties::FormKeyDown(QObject*, int& key, TShiftState)
{
    const bool modifier = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
    // Shift, Ctrl, Alt and Meta on their own are ignored, so a modifier pressed on Close does not
    // close the dialog.
    if (!modifier && focusWidget() == CloseBtn) { // a key pressed on "Close" closes
        // The key is zeroed so that Close does not also handle it.
        key = 0;
        SetModalResult(mrOk);
    }
}

} // namespace orv
