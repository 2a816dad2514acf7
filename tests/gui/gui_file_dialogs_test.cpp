// The real file dialogs, answered as a user would: a name with letters
// beyond ASCII chosen in the save dialog is the name the file gets on the
// disk, and the open dialog gives it back so that the file reads again.
#include "gui/common_dialogs.h"
#include "gui/services.h"
#include "platform/files/atomic_file.h"
#include "platform/files/path_text.h"
#include "support/test_files.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

using namespace orv;

namespace {

// Answers the next file dialog that opens: types the name and presses the
// dialog's accept, as Enter in its name box does.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(const QString& name)
    {
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this, name] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer_.stop();
            dialog->selectFile(name);
            QMetaObject::invokeMethod(dialog, "accept"); // the dialog's own accept, as Enter
        });
        timer_.start(10);
    }

private:
    QTimer timer_;
};

} // namespace

TEST(GuiFileDialogs, ANameBeyondAsciiIsSavedAndOpenedAsChosen)
{
    orvtest::ScratchFolder folder;
    const QString name = QString::fromUtf8("\xc3\x84rger \xc3\xbc \xe2\x82\xac"); // "Ärger ü €"
    std::string saved;
    {
        FileDialogAnswer answer(name);
        ASSERT_TRUE(gui::RealSaveFileDialog({.title = "Save As", .initialDir = folder.path(), .defaultExt = "txt"}, saved));
    }
    EXPECT_EQ(saved, folder.file("\xc3\x84rger \xc3\xbc \xe2\x82\xac.txt"));
    ReplaceFileAtomically(saved, "kept", 4);
    EXPECT_EQ(QDir(PathToQString(folder.path())).entryList(QDir::Files), QStringList{name + ".txt"});

    std::string opened;
    {
        FileDialogAnswer answer(name + ".txt");
        ASSERT_TRUE(gui::RealOpenFileDialog({.title = "Open", .initialDir = folder.path()}, opened));
    }
    EXPECT_EQ(opened, saved);
    EXPECT_EQ(orvtest::readFile(opened), "kept");
}
