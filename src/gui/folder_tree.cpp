/*
 * Shows the file system's folders as a tree and keeps the selected folder as a path string in
 * folder_. A user's selection reaches folder_ through currentChanged and selected. SetFolder
 * stores the path and calls reveal to move the tree to it, while silent_ stops that move from
 * coming back as a user selection. The model reads folders in the background, so directoryLoaded
 * calls reveal again whenever a loaded path is a prefix of folder_.
 */
#include "gui/folder_tree.h"

#include "platform/files/path_text.h"

#include <QFileSystemModel>
#include <QHeaderView>

namespace orv::gui {

std::string WithoutTrailingSlash(std::string folder)
{
    // Trailing slashes are removed while more than one character remains: "/a//" becomes "/a", and
    // "/" stays "/".
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

TFolderTree::TFolderTree(QWidget* parent) : QTreeView(parent), model_(new QFileSystemModel(this))
{
    // The filter lists folders and drives only, without the "." and ".." entries.
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QStringLiteral("/"));
    setModel(model_);
    // Only the name column stays; QFileSystemModel's size, type and date columns are hidden.
    for (int column = 1; column < model_->columnCount(); ++column)
        hideColumn(column);
    header()->hide();
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The model reads folders in the background: once a parent of the
    // selected folder is read, show the folder again (expanded, in view).
    QObject::connect(model_, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        const std::string loaded = PathFromQString(path);
        // A plain string-prefix test: a loaded "/home" retries the reveal for a folder_ of
        // "/home/x/y".
        if (!folder_.empty() && folder_.compare(0, loaded.size(), loaded) == 0)
            reveal();
    });
    QObject::connect(selectionModel(), &QItemSelectionModel::currentChanged,
                     [this](const QModelIndex& current, const QModelIndex&) {
                         // silent_ is above zero while reveal runs, so a selection made by code
                         // does not reach selected.
                         if (!silent_ && current.isValid())
                             selected(current);
                     });
}

void TFolderTree::selected(const QModelIndex& index)
{
    const std::string folder = WithoutTrailingSlash(PathFromQString(model_->filePath(index)));
    // Choosing the same folder again fires no OnChange.
    if (folder == folder_)
        return;
    folder_ = folder;
    Fire(OnChange, this);
}

void TFolderTree::SetFolder(const std::string& folder)
{
    const std::string wanted = WithoutTrailingSlash(folder);
    // The tree is moved to the folder even when it is unchanged, but OnChange fires only for a
    // different path.
    const bool changed = wanted != folder_;
    folder_ = wanted;
    reveal();
    if (changed)
        Fire(OnChange, this);
}

void TFolderTree::reveal()
{
    // silent_ is a counter, so a nested reveal cannot end the suppression early.
    ++silent_;
    const QModelIndex index = model_->index(PathToQString(folder_));
    // An invalid index means the folder is not loaded yet or does not exist. The selection is
    // cleared but folder_ keeps the path, so a later directoryLoaded can still show it.
    if (index.isValid()) {
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            expand(up);
        setCurrentIndex(index);
        scrollTo(index, QAbstractItemView::PositionAtCenter);
    } else {
        clearSelection();
    }
    --silent_;
}

} // namespace orv::gui
