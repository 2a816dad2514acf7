// The text-file viewer of the logs ("Error Log Display"): the file's lines
// in a list, saved to another file, copied to the clipboard, reloaded, or
// printed with a header line. Escape closes it.
#pragma once

#include "gui/controls.h"
#include "gui/form.h"
#include "gui/list_box.h"

#include <string>
#include <vector>

namespace orv {

class Tshowtextfile : public gui::TForm {
public:
    // Files above this size are refused rather than loaded into the list.
    static constexpr qint64 kMaxFileSize = 32 * 1024 * 1024;

    void BuildForm() override;

    // Caption := title + " Display"; shows the file's lines modally. A file
    // that cannot be read raises std::runtime_error naming it.
    void Execute(const std::string& fileName, const std::string& title);

    // The list's lines joined with CR LF (what Copy puts on the clipboard).
    std::string JoinedLines() const;

    // ----- handlers
    void SaveBtnClick(QObject* sender);
    void CopyBtnClick(QObject* sender);
    void RefreshBtnClick(QObject* sender);
    void PrintBtnClick(QObject* sender);
    void FormKeyDown(QObject* sender, int& key, gui::TShiftState shift);

    gui::TListBox* ListBox1 = nullptr;
    gui::TButton* SaveBtn = nullptr;
    gui::TButton* CopyBtn = nullptr;
    gui::TButton* RefreshBtn = nullptr;
    gui::TButton* PrintBtn = nullptr;

private:
    void loadFile();

    std::string fileName_;
};

// The lines of a text file (CR LF, LF or CR ends). Raises
// std::runtime_error when it cannot be read or exceeds maxSize bytes.
std::vector<std::string> ReadTextFileLines(const std::string& path, qint64 maxSize);

} // namespace orv
