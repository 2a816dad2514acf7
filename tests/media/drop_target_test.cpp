// The drop target under synthesised drags: what is offered, where the copy is
// offered, and what a drop hands on (text, Internet shortcuts, other files).
#include "media/drop/ole_drag_drop.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace orv::media;

namespace {

// Records what the target reports. QRect(10, 10, 50, 50) spans x and y from 10 to 59, so (20, 20)
// is inside the drop area and (90, 90) is outside.
struct Host : TDropTargetHost {
    int entered = 0;
    std::vector<std::string> texts;
    QRect dropArea{10, 10, 50, 50};
    void DropTargetEntered() override { ++entered; }
    bool OverDropArea(QPoint global) const override { return dropArea.contains(global); }
    void DroppedText(const std::string& text) override { texts.push_back(text); }
};

class DropTargetTest : public ::testing::Test {
protected:
    // The members are declared in the order dir, window, host, target, so the window and host are
    // built before the target that takes them, and are destroyed after it.
    DropTargetTest() : target(&window, host) { window.setGeometry(0, 0, 100, 100); }

    // A failed open is only an EXPECT, so the path is returned anyway and the row goes on.
    std::string File(const std::string& name, const QByteArray& content)
    {
        const std::string path = dir.path().toStdString() + "/" + name;
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
    // The caller owns the returned object; EnterAndDrop deletes it once both events have been
    // sent.
    static QMimeData* Files(const std::vector<std::string>& paths, const QString& text = {})
    {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const auto& p : paths)
            urls.push_back(QUrl::fromLocalFile(QString::fromStdString(p)));
        data->setUrls(urls);
        if (!text.isEmpty())
            data->setText(text);
        return data;
    }
    // Enter then drop, as Qt delivers them; true when both were accepted.
    bool EnterAndDrop(QMimeData* data)
    {
        // The enter and the drop both arrive at (20, 20), inside the drop area, offering copy or
        // move; only a choice of copy counts as success.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        // The events have already been handled by now, so the data can go.
        delete data;
        return enter.isAccepted() && enter.dropAction() == Qt::CopyAction && drop.isAccepted();
    }

    QTemporaryDir dir;
    QWidget window;
    Host host;
    TOleDragDrop target;
};

} // namespace

TEST_F(DropTargetTest, TextIsOfferedACopyShowsTheBarAndIsHandedOn)
{
    auto* data = new QMimeData;
    data->setText("hello");
    EXPECT_TRUE(EnterAndDrop(data));
    EXPECT_EQ(host.entered, 1);
    EXPECT_EQ(host.texts, std::vector<std::string>{"hello"});
}

TEST_F(DropTargetTest, APictureAloneIsRefusedAndTheBarStaysHidden)
{
    auto* data = new QMimeData;
    data->setImageData(QImage(4, 4, QImage::Format_RGB32));
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_EQ(host.entered, 0);
    // Calling Drop directly also refuses the picture, not just the enter event.
    EXPECT_EQ(target.Drop(*data), DROPEFFECT_NONE);
    delete data;
}

TEST_F(DropTargetTest, TheCopyIsOfferedOnlyOverTheDropAreaAfterTheBarWasShown)
{
    auto* data = Files({File("note.txt", "x")});
    // The drag enters at (90, 90), outside the drop area, yet the bar is still shown.
    QDragEnterEvent enter(QPoint(90, 90), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    EXPECT_EQ(host.entered, 1) << "shown on entry, wherever it enters";
    QDragMoveEvent outside(QPoint(90, 90), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &outside);
    // Moving outside the area is refused; moving back inside is then accepted as a copy.
    EXPECT_FALSE(outside.isAccepted());
    QDragMoveEvent inside(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &inside);
    EXPECT_TRUE(inside.isAccepted());
    EXPECT_EQ(inside.dropAction(), Qt::CopyAction);
    delete data;
}

TEST_F(DropTargetTest, DroppedFiles)
{
    struct Row {
        const char* what;
        std::vector<std::pair<std::string, QByteArray>> files;
        QString text;
        std::vector<std::string> handed;
    };
    // The name and the key are matched in any case. Only the first URL= line counts. A .txt file
    // is ignored even when it holds a URL= line. A shortcut without the line hands on nothing, but
    // the drop is still accepted. When files arrive with text, the files win. Two shortcuts are
    // handed on in the order they were dropped.
    const std::vector<Row> rows = {
        {"shortcut with CRLF lines", {{"link.url", "[InternetShortcut]\r\nURL=http://a/b\r\nIconIndex=0\r\n"}}, {}, {"http://a/b"}},
        {"upper-case name and key", {{"LINK.URL", "[InternetShortcut]\nurl=http://c/d"}}, {}, {"http://c/d"}},
        {"first URL= line only", {{"two.Url", "URL=http://first\nURL=http://second\n"}}, {}, {"http://first"}},
        {"a text file is ignored", {{"note.txt", "URL=http://not\n"}}, {}, {}},
        {"a shortcut without the line", {{"empty.url", "[InternetShortcut]\n"}}, {}, {}},
        {"files before the file manager's text",
         {{"link.url", "URL=http://a/b\n"}}, "/somewhere/link.url", {"http://a/b"}},
        {"two shortcuts", {{"one.url", "URL=http://1\n"}, {"two.url", "URL=http://2\n"}}, {}, {"http://1", "http://2"}},
    };
    for (const Row& row : rows) {
        // A new folder for each row, so files from one row are never seen by the next.
        QTemporaryDir folder;
        std::vector<std::string> paths;
        for (const auto& [name, content] : row.files) {
            const std::string path = folder.path().toStdString() + "/" + name;
            QFile f(QString::fromStdString(path));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(content);
            paths.push_back(path);
        }
        // Cleared so each row checks only what its own drop handed on.
        host.texts.clear();
        EXPECT_TRUE(EnterAndDrop(Files(paths, row.text))) << row.what;
        EXPECT_EQ(host.texts, row.handed) << row.what;
    }
}

TEST_F(DropTargetTest, AnUnreadableOrHugeShortcutIsSkippedAndLongNamesAreKept)
{
    const std::string locked = File("locked.url", "URL=http://secret\n");
    // Mode 0 makes the file unreadable to its owner; root can still read it, which is why the
    // expected list depends on rootReads.
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const bool rootReads = access(locked.c_str(), R_OK) == 0; // root reads anything
    // The address lies past the 64 KiB that are read.
    const std::string huge = File("huge.url", QByteArray(kShortcutReadLimit, 'x') + "\nURL=http://late\n");
    // A name of 250 + 4 = 254 characters.
    const std::string longName = File(std::string(250, 'n') + ".url", "URL=http://long\n");
    EXPECT_TRUE(EnterAndDrop(Files({locked, huge, longName})));
    if (rootReads)
        EXPECT_EQ(host.texts, (std::vector<std::string>{"http://secret", "http://long"}));
    else
        EXPECT_EQ(host.texts, std::vector<std::string>{"http://long"});
    // Gives the owner read and write back.
    chmod(locked.c_str(), 0600);

    std::string url;
    // A missing file makes the read return false.
    EXPECT_FALSE(ReadShortcutUrl(dir.path().toStdString() + "/missing.url", url));
}
