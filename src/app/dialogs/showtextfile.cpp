/*
 * Shows a text file's lines in a list, with save, copy, reload and print. ReadTextFileLines opens
 * the file, checks its size, reads it and splits it into lines. Execute stores the file name and
 * loads it before showing; Refresh reloads the same name. BuildForm docks a button panel at the
 * bottom and the list over the rest, and creates the buttons from a table that binds each one to a
 * member handler. Save ends every line with CR LF, Copy puts no break after the last line, and
 * Print adds a header and a blank line first.
 */
#include "app/dialogs/showtextfile.h"

#include "gui/print_text.h"
#include "gui/services.h"
#include "platform/files/atomic_file.h"
#include "platform/files/path_text.h"
#include "remote/cameras/camera_list_files.h"
#include "remote/captions/expand_caption.h"
#include "remote/messages/messages.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>

namespace orv {

using namespace gui;

namespace {
constexpr const char* kSaveFilter = "Text files|*.txt|All files|*.*";

// The date or time of now in the program's short formats.
std::string NowText(const char* field)
{
    // Only the third caption field, the current time, is filled; the other two stay empty.
    return FromQString(ExpandCaptionFields(QLatin1String(field), CaptionFields{{}, {}, Now()}));
}
} // namespace

std::vector<std::string> ReadTextFileLines(const std::string& path, qint64 maxSize)
{
    QFile file(PathToQString(path));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot open file \"" + path + "\". " + file.errorString().toStdString());
    // The size is checked before reading, so a too-large file is refused without being read.
    if (file.size() > maxSize)
        throw std::runtime_error("The file \"" + path + "\" is too large to show (" + std::to_string(file.size())
                                 + " bytes)");
    // The read is capped at maxSize even if the file grew after the size check.
    const QByteArray bytes = file.read(maxSize);
    if (file.error() != QFileDevice::NoError)
        throw std::runtime_error("Read error on file \"" + path + "\". " + file.errorString().toStdString());
    return SplitTextLines(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

void Tshowtextfile::BuildForm()
{
    setObjectName("showtextfile");
    resize(600, 420);
    // The form sees keys before the list does, so Escape works while the list has focus.
    KeyPreview = true;
    OnKeyDown = [this](QObject* s, int& key, TShiftState shift) { FormKeyDown(s, key, shift); };
    auto* buttons = new TPanel(this);
    buttons->SetBevelOuter(TBevelCut::bvNone);
    // The panel is 36 pixels high at the bottom; the list added next with alClient takes the space
    // that is left.
    Docking().Add(buttons, TAlign::alBottom, 36);
    ListBox1 = Named(new TListBox(this), "ListBox1");
    // A fixed-pitch font keeps the columns of log lines aligned.
    ListBox1->setFont(QFont(QStringLiteral("Courier New"), 9));
    Docking().Add(ListBox1, TAlign::alClient);

    struct Button {
        TButton** button;
        const char* name;
        const char* caption;
        void (Tshowtextfile::*handler)(QObject*);
    };
    const Button row[] = {
        {&SaveBtn, "SaveBtn", "Save...", &Tshowtextfile::SaveBtnClick},
        {&CopyBtn, "CopyBtn", "Copy", &Tshowtextfile::CopyBtnClick},
        {&RefreshBtn, "RefreshBtn", "Refresh", &Tshowtextfile::RefreshBtnClick},
        {&PrintBtn, "PrintBtn", "Print", &Tshowtextfile::PrintBtnClick},
    };
    int x = 6;
    for (const Button& b : row) {
        *b.button = Named(new TButton(buttons, b.caption), b.name);
        (*b.button)->setGeometry(x, 6, 80, 25);
        (*b.button)->OnClick = [this, handler = b.handler](QObject* s) { (this->*handler)(s); };
        x += 88;
    }
}

void Tshowtextfile::Execute(const std::string& fileName, const std::string& title)
{
    SetCaption(title + LoadResString(msg::DisplaySuffix));
    fileName_ = fileName;
    // loadFile can throw before ShowModal; the caller then gets the std::runtime_error and the
    // form is not shown.
    loadFile();
    ShowModal();
}

void Tshowtextfile::loadFile() { ListBox1->SetItems(ReadTextFileLines(fileName_, kMaxFileSize)); }

std::string Tshowtextfile::JoinedLines() const
{
    std::string text;
    for (int i = 0; i < ListBox1->Count(); ++i) {
        // A separator goes only between lines: three lines give two CR LFs, and an empty list
        // gives "".
        if (i)
            text += "\r\n";
        text += ListBox1->Item(i);
    }
    return text;
}

void Tshowtextfile::SaveBtnClick(QObject*)
{
    std::string target;
    if (!SaveFileDialog({.title = "Save As", .filter = kSaveFilter, .defaultExt = "txt"}, target))
        return;
    std::string text;
    for (const std::string& line : ListBox1->Items())
        text += line + "\r\n";
    ReplaceFileAtomically(target, text.data(), text.size());
}

void Tshowtextfile::CopyBtnClick(QObject*) { QGuiApplication::clipboard()->setText(ToQString(JoinedLines())); }

void Tshowtextfile::RefreshBtnClick(QObject*) { loadFile(); }

void Tshowtextfile::PrintBtnClick(QObject*)
{
    if (ListBox1->Count() == 0) {
        ShowMessage(LoadResString(msg::CannotPrintLogEmpty));
        return;
    }
    std::vector<std::string> lines;
    lines.push_back(LoadResString(msg::PrintOf) + Caption() + " " + LoadResString(msg::WordOn) + " "
                    + NowText("SHORTDATE") + " " + LoadResString(msg::WordAt) + " " + NowText("SHORTTIME"));
    // A blank line separates the header from the file's lines.
    lines.emplace_back();
    for (const std::string& line : ListBox1->Items())
        lines.push_back(line);
    std::unique_ptr<TPrintTarget> printer = NewPrintTarget();
    try {
        PrintTextLines(*printer, Caption(), lines);
    } catch (const PrintCancelled&) {
        // No file chosen for the document: nothing printed, nothing to say.
    }
}

void Tshowtextfile::FormKeyDown(QObject*, int& key, TShiftState)
{
    if (key == Qt::Key_Escape) {
        // The key is zeroed so that nothing else handles it.
        key = 0;
        SetModalResult(mrCancel);
    }
}

} // namespace orv
