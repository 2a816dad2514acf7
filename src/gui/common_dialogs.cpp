/*
 * Runs the common dialogs as modal Qt dialogs. Open and save requests go through RunFileDialog,
 * which builds a non-native QFileDialog from the request and hands it to RunChooser; the folder
 * dialog shares RunChooser, which runs the dialog inside a WaitScope and returns the first
 * selected path. The font dialog is built by hand from a family box, a size box, four style boxes,
 * a colour button and a sample label, and one lambda both redraws the sample and reads the
 * controls back as a TFont. Pick serves both the colour dialog and the font dialog's colour
 * button, and every function leaves its output argument untouched when cancelled.
 */
#include "gui/common_dialogs.h"

#include "platform/application.h"
#include "platform/files/path_text.h"
#include "gui/color.h"
#include "gui/file_filter.h"
#include "gui/window_place.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace orv::gui {

namespace {

// Runs a file or folder dialog set up by the caller, placed and counted as a
// wait: the path chosen, false when cancelled.
bool RunChooser(QFileDialog& dialog, std::string& path)
{
    PlaceWhenShown(dialog);
    // The WaitScope lives until the function returns, so it spans the whole of exec().
    WaitScope wait;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog with no selection, or with an empty first entry, counts as cancelled; of
    // several selected files only the first is used.
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return false;
    path = PathFromQString(chosen.front());
    return true;
}

bool RunFileDialog(const FileDialogRequest& request, std::string& fileName, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(nullptr, ToQString(request.title));
    dialog.setOption(QFileDialog::DontUseNativeDialog); // the same dialog everywhere
    dialog.setAcceptMode(mode);
    // Opening needs a file that exists; saving takes any name, including one not yet on disk.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const QStringList filters = QtNameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // filterIndex counts from 1: a filterIndex of 2 gives index 1 and picks the second filter,
        // while 0 or one past the end leaves the dialog's own choice.
        const int index = request.filterIndex - 1;
        if (index >= 0 && index < filters.size())
            dialog.selectNameFilter(filters[index]);
    }
    if (!request.defaultExt.empty())
        dialog.setDefaultSuffix(ToQString(request.defaultExt));
    // Empty request fields leave the dialog's defaults in place.
    if (!request.initialDir.empty())
        dialog.setDirectory(PathToQString(request.initialDir));
    if (!request.fileName.empty())
        dialog.selectFile(PathToQString(request.fileName));
    return RunChooser(dialog, fileName);
}

// The colour chosen; an invalid colour when the dialog is cancelled.
QColor Pick(const QColor& start)
{
    QColorDialog dialog(start);
    PlaceWhenShown(dialog);
    WaitScope wait;
    return dialog.exec() == QDialog::Accepted ? dialog.selectedColor() : QColor();
}

} // namespace

bool RealOpenFileDialog(const FileDialogRequest& request, std::string& fileName)
{
    return RunFileDialog(request, fileName, QFileDialog::AcceptOpen);
}

bool RealSaveFileDialog(const FileDialogRequest& request, std::string& fileName)
{
    return RunFileDialog(request, fileName, QFileDialog::AcceptSave);
}

bool RealFolderDialog(const std::string& title, std::string& folder)
{
    // The folder passed in is the starting directory, and on acceptance it is overwritten with the
    // chosen one.
    QFileDialog dialog(nullptr, ToQString(title), PathToQString(folder));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    return RunChooser(dialog, folder);
}

bool RealFontDialog(TFont& font)
{
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Font"));
    auto* family = new QFontComboBox(&dialog);
    family->setCurrentFont(QFont(ToQString(font.Name)));
    auto* size = new QSpinBox(&dialog);
    size->setRange(1, 1000);
    // Sizes of zero or below start at 1, and the 1..1000 range clamps anything larger, so a size
    // of 2000 shows as 1000.
    size->setValue(std::max(1, font.Size));
    auto* bold = new QCheckBox(QStringLiteral("Bold"), &dialog);
    auto* italic = new QCheckBox(QStringLiteral("Italic"), &dialog);
    auto* underline = new QCheckBox(QStringLiteral("Underline"), &dialog);
    auto* strikeOut = new QCheckBox(QStringLiteral("Strikeout"), &dialog);
    bold->setChecked(font.Style & fsBold);
    italic->setChecked(font.Style & fsItalic);
    underline->setChecked(font.Style & fsUnderline);
    strikeOut->setChecked(font.Style & fsStrikeOut);
    QColor color = ToQColor(font.Color);
    auto* colorButton = new QPushButton(QStringLiteral("Colour..."), &dialog);
    auto* sample = new QLabel(QStringLiteral("AaBbYyZz"), &dialog);
    sample->setMinimumHeight(48);
    // Builds a TFont from the current controls, shows it and the captured colour on the sample,
    // and returns it; the colour is not part of the returned font.
    const auto showSample = [&] {
        TFont f;
        f.Name = FromQString(family->currentFont().family());
        f.Size = size->value();
        f.Style = static_cast<uint8_t>((bold->isChecked() ? fsBold : 0) | (italic->isChecked() ? fsItalic : 0)
                                       | (underline->isChecked() ? fsUnderline : 0)
                                       | (strikeOut->isChecked() ? fsStrikeOut : 0));
        sample->setFont(f.ToQFont());
        QPalette p = sample->palette();
        p.setColor(QPalette::WindowText, color);
        sample->setPalette(p);
        return f;
    };
    // Each connection uses the dialog as its context, so it goes away with the dialog; the lambdas
    // capture locals by reference, which stay alive for as long as exec() runs.
    QObject::connect(family, &QFontComboBox::currentFontChanged, &dialog, [&] { showSample(); });
    QObject::connect(size, &QSpinBox::valueChanged, &dialog, [&] { showSample(); });
    for (QCheckBox* box : {bold, italic, underline, strikeOut})
        QObject::connect(box, &QCheckBox::toggled, &dialog, [&] { showSample(); });
    QObject::connect(colorButton, &QPushButton::clicked, &dialog, [&] {
        const QColor chosen = Pick(color);
        // A cancelled colour pick leaves both the colour and the sample as they were.
        if (chosen.isValid()) {
            color = chosen;
            showSample();
        }
    });
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Font:"), family);
    form->addRow(QStringLiteral("Size:"), size);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    for (QWidget* w : {static_cast<QWidget*>(bold), static_cast<QWidget*>(italic), static_cast<QWidget*>(underline),
                       static_cast<QWidget*>(strikeOut), static_cast<QWidget*>(colorButton),
                       static_cast<QWidget*>(sample), static_cast<QWidget*>(buttons)})
        layout->addWidget(w);
    // Draws the starting font once so the sample is right before the user touches anything.
    showSample();
    PlaceWhenShown(dialog);
    WaitScope wait;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The same lambda reads the final choice, so what is returned is exactly what the sample last
    // showed.
    const TFont chosen = showSample();
    font.Name = chosen.Name;
    font.Size = chosen.Size;
    font.Style = chosen.Style;
    // The colour comes from the local variable, which only the colour button changes.
    font.Color = FromQColor(color);
    return true;
}

bool RealColorDialog(TColor& color)
{
    const QColor chosen = Pick(ToQColor(color));
    if (!chosen.isValid())
        return false;
    color = FromQColor(chosen);
    return true;
}

} // namespace orv::gui
