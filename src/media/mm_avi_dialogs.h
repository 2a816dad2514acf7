// The library's AVI file dialogs, shown through the GUI layer's file-dialog
// service: the open dialog ("Open AVI File") and the save dialog ("Save AVI
// File", its filter from the AVI file layer). Both add the default
// extension "avi" to a name chosen without one.
#pragma once

#include "media/mm_component.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orv::media {

class TMMCustomOpenDialog : public TMMCommonDialog {
public:
    std::string DefaultExt = "avi";
    std::string FileName;
    std::string Filter;
    int FilterIndex = 1;
    std::vector<std::string> HistoryList;
    std::string InitialDir;
    std::string Title;
    uint32_t Options = 0;

    // Runs the dialog; true with the chosen name in FileName.
    bool Execute() override;

protected:
    TMMCustomOpenDialog(QObject* owner, bool saving);

private:
    bool saving_;
};

class TMMAVIOpenDialog : public TMMCustomOpenDialog {
public:
    explicit TMMAVIOpenDialog(QObject* owner = nullptr);
};

class TMMAVISaveDialog : public TMMCustomOpenDialog {
public:
    explicit TMMAVISaveDialog(QObject* owner = nullptr);
};

} // namespace orv::media
