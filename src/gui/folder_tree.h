// A tree of the file system's folders (no files), one folder selected.
// Paths are the file system's own bytes (UTF-8 on this system).
// OnChange runs whenever the selected folder changes, by the user or by
// code, as the folder list of the GUI library does.
#pragma once

#include "gui/events.h"

#include <QTreeView>
#include <string>

class QFileSystemModel;

namespace orv::gui {

class TFolderTree : public QTreeView {
public:
    explicit TFolderTree(QWidget* parent);

    // The selected folder, without a trailing "/" (except the root).
    const std::string& Folder() const { return folder_; }
    // Selects the folder (its parents are expanded); one that does not exist
    // is still kept as the folder, with nothing selected in the tree.
    void SetFolder(const std::string& folder);

    TNotifyEvent OnChange;

private:
    void selected(const QModelIndex& index);
    void reveal(); // the folder selected, its parents expanded, in view

    QFileSystemModel* model_;
    std::string folder_;
    int silent_ = 0;
};

// A folder path without its trailing "/" ("/" stays).
std::string WithoutTrailingSlash(std::string folder);

} // namespace orv::gui
