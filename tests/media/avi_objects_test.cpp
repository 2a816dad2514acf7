// The AVI classes around the file layer: reference counts, open modes, the
// texts of unopened objects, the file's stream list, the compressor's
// options and dialog, the video worker and the file dialogs.
#include "support/avi_test_support.h"

#include "gui/services.h"
#include "media/avi_compression_dialog.h"
#include "media/mm_avi_compressor.h"
#include "media/mm_avi_dialogs.h"
#include "media/mm_avi_error.h"
#include "media/mm_avi_file.h"
#include "media/mm_avi_worker.h"
#include "media/mm_dib.h"
#include "support/riff_walker.h"
#include "support/test_files.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace orv;
using namespace orv::media;
using namespace avitest;
using orvtest::ScratchFolder;

namespace {

// A stream of the file layer that the tests make up: an audio stream with a
// format of four bytes, or one whose start is unknown.
class MadeUpStream : public avi::Stream {
public:
    // The optional flag lets a test see the moment the last reference is released and the object
    // is deleted.
    explicit MadeUpStream(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    ~MadeUpStream() override
    {
        if (destroyed_)
            *destroyed_ = true;
    }
    // The record is cleared and only the type is set, so the handler and every other field read as
    // zero.
    avi::AviResult Info(avi::StreamInfo& info) override
    {
        info = {};
        info.type = type;
        return avi::kAviOk;
    }
    // A call with a null buffer only reports the size, which lets a caller ask for the size first
    // and read afterwards; formatReadAt records which position was asked for.
    avi::AviResult ReadFormat(int32_t position, void* buffer, int32_t& size) override
    {
        formatReadAt = position;
        if (buffer)
            std::memcpy(buffer, format.data(), format.size());
        size = int32_t(format.size());
        return avi::kAviOk;
    }
    // Writing is refused, and the tests here never write to this stream.
    avi::AviResult SetFormat(int32_t, const void*, int32_t) override { return avi::kErrUnsupported; }
    avi::AviResult Write(int32_t, int32_t, const void*, int32_t, uint32_t) override { return avi::kErrUnsupported; }
    // Start returns the public field, so a test can set it to -1 to make the start lookup fail.
    int32_t Start() override { return start; }

    uint32_t type = avi::kStreamAudio;
    int32_t start = 3;
    int32_t formatReadAt = -1;
    std::vector<uint8_t> format{1, 2, 3, 4};

private:
    bool* destroyed_;
};

// Returns the text of an EMMAVIError thrown by fn, or a marker if nothing is thrown; any other
// exception type escapes to the test.
std::string ErrorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const EMMAVIError& e) {
        return e.what();
    }
    return "(nothing raised)";
}

// Reports its own deletion through a flag that the test owns, so the flag has to outlive the
// object.
class Probe : public TMMAVIObject {
public:
    explicit Probe(bool& freed) : freed_(freed) {}
    ~Probe() override { freed_ = true; }

private:
    bool& freed_;
};

} // namespace

TEST(AVIObject, ReleaseFreesAtTheLastReference)
{
    bool freed = false;
    // A new object starts with one reference, which belongs to its creator.
    auto* object = new Probe(freed);
    EXPECT_EQ(object->RefCount(), 1);
    object->AddRef();
    // AddRef followed by Release leaves the count at 1, and nothing is freed.
    object->Release();
    EXPECT_FALSE(freed);
    EXPECT_EQ(object->RefCount(), 1);
    object->Release();
    EXPECT_TRUE(freed);
}

TEST(AVIStream, SettingAHandleTakesTheNewReferenceBeforeReleasingTheOld)
{
    bool destroyed = false;
    auto* handle = new MadeUpStream(&destroyed);
    // CreateFromHandle takes its own reference, so the handle's count goes from 1 to 2.
    TMMAVIStream* stream = TMMAVIStream::CreateFromHandle(handle);
    EXPECT_EQ(handle->RefCount(), 2u);
    handle->Release(); // the stream object holds the only reference now
    // If the old handle were released before the new one was added, the count would reach zero
    // here and the stream would keep a pointer to a deleted handle.
    stream->SetHandle(handle); // the same handle again: never freed in between
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(handle->RefCount(), 1u);
    // The stream held the last reference to the handle, so releasing it deletes the handle.
    stream->Release();
    EXPECT_TRUE(destroyed);
}

TEST(AVIStream, UnopenedAndStartlessStreamsRaiseTheirTexts)
{
    // A stream with no handle, so every call that needs the file layer raises instead.
    TMMAVIStream* empty = new TMMAVIStream;
    EXPECT_EQ(ErrorOf([&] { empty->Info(); }), "Stream not opened");
    EXPECT_EQ(ErrorOf([&] { empty->Write(0, nullptr, 0, true); }), "Stream not opened");
    // Objects are freed through Release, not delete, because they are reference counted.
    empty->Release();

    auto* handle = new MadeUpStream;
    handle->start = -1;
    TMMAVIStream* stream = TMMAVIStream::CreateFromHandle(handle);
    handle->Release();
    EXPECT_EQ(ErrorOf([&] { stream->Start(); }), "Failed to get start");
    // Type and handler code 0 read as "None".
    EXPECT_EQ(avi::FourCCText(stream->Info().handler), "None");
    stream->Release();
}

TEST(AVIFile, OpenModesFromTheAccessAndShareModes)
{
    // Each access mode paired with each share mode gives the open-mode value that the file layer
    // expects, and all twelve pairs are checked.
    const struct {
        TMMAccessMode access;
        TMMShareMode share;
        uint32_t mode;
    } cases[] = {
        {TMMAccessMode::amRead, TMMShareMode::smNone, 0x1010},
        {TMMAccessMode::amRead, TMMShareMode::smRead, 0x1020},
        {TMMAccessMode::amRead, TMMShareMode::smWrite, 0x1030},
        {TMMAccessMode::amRead, TMMShareMode::smReadWrite, 0x1040},
        {TMMAccessMode::amWrite, TMMShareMode::smNone, 0x1011},
        {TMMAccessMode::amWrite, TMMShareMode::smRead, 0x1021},
        {TMMAccessMode::amWrite, TMMShareMode::smWrite, 0x1031},
        {TMMAccessMode::amWrite, TMMShareMode::smReadWrite, 0x1041},
        {TMMAccessMode::amReadWrite, TMMShareMode::smNone, 0x1012},
        {TMMAccessMode::amReadWrite, TMMShareMode::smRead, 0x1022},
        {TMMAccessMode::amReadWrite, TMMShareMode::smWrite, 0x1032},
        {TMMAccessMode::amReadWrite, TMMShareMode::smReadWrite, 0x1042},
    };
    for (const auto& c : cases) {
        TMMAVIFile file;
        file.SetAccessMode(c.access);
        file.SetShareMode(c.share);
        // OpenMode is computed from the two settings alone, so the file does not need to be
        // opened.
        EXPECT_EQ(file.OpenMode(), c.mode) << std::hex << c.mode;
    }
    // The construction defaults, as the file layer sees them; opening creates
    // the new file beside the one named, which takes that name once finished.
    ScratchFolder dir;
    TMMAVIFile file;
    EXPECT_EQ(file.AccessMode(), TMMAccessMode::amRead);
    EXPECT_EQ(file.ShareMode(), TMMShareMode::smNone);
    file.SetFileName(dir.file("new.avi"));
    file.Open();
    EXPECT_EQ(file.Handle()->Mode(), 0x1010u);
    const std::vector<std::string> opened = orvtest::folderEntries(dir.path());
    ASSERT_EQ(opened.size(), 1u);
    // While a file is open, only a temporary entry with this prefix exists in the folder; the
    // named file does not exist yet.
    EXPECT_EQ(opened[0].substr(0, 8), ".orvtmp-");
    // A stream is created so that Close has content to finish.
    file.CreateVideoStream(5, "ORV Stream")->Release();
    file.Close();
    // Close leaves only the named file, so the temporary entry has taken its name.
    EXPECT_EQ(orvtest::folderEntries(dir.path()), std::vector<std::string>{"new.avi"});
}

// A file dropped unfinished leaves nothing of itself, and a movie already
// there under its name keeps its bytes; closing it afterwards does nothing.
TEST(AVIFile, DiscardKeepsTheMovieThereAndLeavesNothingOfItsOwn)
{
    ScratchFolder dir;
    const std::string path = dir.file("movie.avi");
    // WriteMovie returns an empty string on success.
    ASSERT_EQ(WriteMovie(path, {Frame(0), Frame(1)}, 5), "");
    const std::string old = orvtest::readFile(path);
    TMMAVIFile file;
    file.SetFileName(path);
    file.Open();
    TMMAVIStream* stream = file.CreateVideoStream(5, "ORV Stream");
    {
        // The scope ends the worker and the compressor before Discard, so their references to the
        // stream are gone by then.
        TMMAVICompressor compressor;
        compressor.AddStream(stream);
        TMMAVIVideoWorker worker(stream, *compressor.GetOptions(0));
        worker.WriteFrame(0, BitmapToDIB(Frame(2), nullptr, 24, kDIBBottomUp));
    }
    stream->Release();
    // The unfinished file is dropped and is never renamed over the existing movie.
    file.Discard();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_NO_THROW(file.Close());
    EXPECT_EQ(orvtest::readFile(path), old);
    EXPECT_EQ(orvtest::folderEntries(dir.path()), std::vector<std::string>{"movie.avi"});
}

TEST(AVIFile, UnopenedFilesUnwritableTargetsAndBadRatesRaiseAndLeaveNoFile)
{
    TMMAVIFile unopened;
    // Both calls on an unopened file raise, while Close on it does nothing.
    EXPECT_EQ(ErrorOf([&] { unopened.Handle(); }), "File not opened");
    EXPECT_EQ(ErrorOf([&] { unopened.CreateVideoStream(5, "ORV Stream"); }), "File not opened");
    EXPECT_NO_THROW(unopened.Close());

    ScratchFolder dir;
    TMMAVIFile missing;
    // A missing parent folder and a path that names a folder both fail at Open with the opening
    // error, and the file stays closed.
    missing.SetFileName(dir.file("no-such-folder/movie.avi"));
    EXPECT_EQ(ErrorOf([&] { missing.Open(); }), "AVI error (8004406F): Error opening file");
    EXPECT_FALSE(missing.IsOpen());
    TMMAVIFile folder;
    folder.SetFileName(dir.path());
    EXPECT_EQ(ErrorOf([&] { folder.Open(); }), "AVI error (8004406F): Error opening file");

    // A rate of zero or below is refused when the stream is created.
    for (int fps : {0, -5}) {
        const std::string path = dir.file("rate" + std::to_string(fps) + ".avi");
        TMMAVIFile file;
        file.SetFileName(path);
        file.Open();
        EXPECT_EQ(ErrorOf([&] { file.CreateVideoStream(fps, "ORV Stream"); }), "AVI error (8004406A): Bad parameter");
        file.Close();
        // Nothing was written before Close, so no file is left behind, not even an empty one.
        EXPECT_FALSE(FileExists(path)) << fps; // nothing was put in it
    }
}

TEST(AVIFile, TheNewStreamIsListedAndTheCallerGetsASecondReference)
{
    ScratchFolder dir;
    TMMAVIFile file;
    file.SetFileName(dir.file("list.avi"));
    file.Open();
    EXPECT_EQ(file.StreamCount(), 0);
    TMMAVIStream* stream = file.CreateVideoStream(5, "ORV Stream");
    // Two references: one in the file's stream list and one returned to the caller.
    EXPECT_EQ(stream->RefCount(), 2);
    EXPECT_EQ(file.StreamCount(), 1);
    EXPECT_EQ(file.Streams(0), stream);
    // An index past the end gives nullptr instead of raising.
    EXPECT_EQ(file.Streams(1), nullptr);
    EXPECT_EQ(stream->Info().rate, 5u);
    EXPECT_EQ(avi::StreamName(stream->Info()), "ORV Stream");
    // Close drops the list's reference, leaving only the caller's, and after that the stream list
    // itself raises as unopened.
    file.Close();
    EXPECT_EQ(stream->RefCount(), 1);
    EXPECT_EQ(ErrorOf([&] { file.StreamCount(); }), "File not opened");
    stream->Release();
}

TEST(AVIFile, ANewNameClosesTheFileAndALongStreamNameKeepsItsTerminator)
{
    ScratchFolder dir;
    // A name of 70 characters is longer than the stored field allows.
    const std::string name(70, 'n');
    TMMAVIFile file;
    file.SetFileName(dir.file("first.avi"));
    file.Open();
    file.CreateVideoStream(5, name)->Release();
    // Giving an open file a new name closes it first, which finishes first.avi on disk.
    file.SetFileName(dir.file("second.avi"));
    EXPECT_FALSE(file.IsOpen());
    const orvtest::AviWalk w = orvtest::WalkAvi(orvtest::readFile(dir.file("first.avi")));
    ASSERT_TRUE(w.ok()) << w.error;
    // The stored name is cut to 63 characters so that the terminating zero still fits in 64 bytes.
    EXPECT_EQ(w.strn, std::string(63, 'n') + std::string(1, '\0'));
}

TEST(AVICompressor, OptionsRecordsOfVideoAndAudioStreamsAndTheirReferences)
{
    ScratchFolder dir;
    TMMAVIFile file;
    file.SetFileName(dir.file("options.avi"));
    file.Open();
    TMMAVIStream* video = file.CreateVideoStream(5, "ORV Stream");
    auto* audioHandle = new MadeUpStream;
    TMMAVIStream* audio = TMMAVIStream::CreateFromHandle(audioHandle);
    audioHandle->Release();

    TMMAVICompressor compressor;
    EXPECT_FALSE(compressor.ChooseKeyFrame);
    EXPECT_FALSE(compressor.ChooseDataRate);
    EXPECT_FALSE(compressor.ChoosePreview);
    // A null stream is ignored and adds no options record.
    compressor.AddStream(nullptr);
    EXPECT_EQ(compressor.StreamCount(), 0);
    compressor.AddStream(video);
    compressor.AddStream(audio);
    // The video stream is held by the caller, the file's list and the compressor; the audio stream
    // only by the caller and the compressor.
    EXPECT_EQ(video->RefCount(), 3);
    EXPECT_EQ(audio->RefCount(), 2);

    // Options records follow the order in which streams were added; the expected defaults are as
    // the compressor sets them.
    const avi::CompressOptions* v = compressor.GetOptions(0);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, avi::FourCC("vids"));
    EXPECT_EQ(v->handler, 0u);
    EXPECT_EQ(v->keyFrameEvery, 7u);
    EXPECT_EQ(v->quality, 0xFFFFFFFFu);
    EXPECT_EQ(v->bytesPerSecond, 60000u);
    EXPECT_EQ(v->flags, 15u);
    EXPECT_EQ(v->interleaveEvery, 5u);
    EXPECT_TRUE(v->format.empty());
    // The audio record copies the stream's format bytes, while the video record starts with an
    // empty format.
    const avi::CompressOptions* a = compressor.GetOptions(1);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, avi::FourCC("auds"));
    EXPECT_EQ(a->flags, 9u);
    EXPECT_EQ(a->interleaveEvery, 5u);
    EXPECT_EQ(a->format, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(audioHandle->formatReadAt, 3); // read at the stream's start
    // Indices outside the list give nullptr.
    EXPECT_EQ(compressor.GetOptions(2), nullptr);
    EXPECT_EQ(compressor.GetOptions(-1), nullptr);

    // Clear releases the compressor's reference to every stream.
    compressor.Clear();
    EXPECT_EQ(compressor.StreamCount(), 0);
    EXPECT_EQ(video->RefCount(), 2);
    EXPECT_EQ(audio->RefCount(), 1);
    audio->Release();
    video->Release();
}

TEST(AVICompressor, ExecuteAsksTheDialogWithItsChoicesParentAndStreams)
{
    ScratchFolder dir;
    TMMAVIFile file;
    file.SetFileName(dir.file("execute.avi"));
    file.Open();
    TMMAVIStream* video = file.CreateVideoStream(5, "ORV Stream");
    QWidget owner;
    QWidget window;
    AviCompressionRequest seen;
    bool answer = false;
    // For this scope the dialog is replaced by a lambda that copies each request and returns the
    // current answer.
    ScopedCompressionDialog dialog([&](AviCompressionRequest& r) {
        seen = r;
        return answer;
    });

    TMMAVICompressor compressor(&owner);
    compressor.AddStream(video);
    // A dialog answer of false makes Execute return false.
    EXPECT_FALSE(compressor.Execute());
    EXPECT_EQ(seen.parent, &owner); // no parent window: the owner's
    EXPECT_EQ(seen.flags, 0u);
    ASSERT_EQ(seen.streams.size(), 1u);
    EXPECT_EQ(seen.streams[0], video->Handle());
    // The request points at the compressor's own records, so the dialog edits the options in
    // place.
    EXPECT_EQ(seen.options, std::vector<avi::CompressOptions*>{compressor.GetOptions(0)});

    // A parent window that has been set takes the place of the owner.
    compressor.SetParentWindow(&window);
    compressor.ChooseKeyFrame = compressor.ChooseDataRate = compressor.ChoosePreview = true;
    answer = true;
    EXPECT_TRUE(compressor.Execute());
    EXPECT_EQ(seen.parent, &window);
    // With all three choices set the flags are 7, compared with 0 when none were set.
    EXPECT_EQ(seen.flags, 7u);
    video->Release();
}

TEST(AVIVideoWorker, ACompressorGivesTheWorkerAStreamOfItsOwn)
{
    ScratchFolder dir;
    TMMAVIFile file;
    file.SetFileName(dir.file("worker.avi"));
    file.Open();
    TMMAVIStream* stream = file.CreateVideoStream(5, "ORV Stream");
    avi::CompressOptions options;
    {
        // With handler 0 the worker writes straight to the given stream and takes a reference to
        // it: caller, file and worker make 3.
        TMMAVIVideoWorker plain(stream, options);
        EXPECT_EQ(plain.Stream(), stream);
        EXPECT_EQ(stream->RefCount(), 3);
    }
    EXPECT_EQ(stream->RefCount(), 2);
    options.handler = avi::kHandlerMotionJpeg;
    {
        // A Motion JPEG handler makes the worker create a compressed stream of its own, held only
        // by the worker.
        TMMAVIVideoWorker jpeg(stream, options);
        EXPECT_NE(jpeg.Stream(), stream);
        EXPECT_EQ(jpeg.Stream()->RefCount(), 1);
        EXPECT_EQ(jpeg.Stream()->Info().handler, avi::kHandlerMotionJpeg);
        // Frames whose sizes do not fit together are refused with Bad size before anything is
        // compressed.
        EXPECT_EQ(ErrorOf([&] { jpeg.WriteFrame(0, PackedDIB(30)); }), "AVI error (8004406B): Bad size");
        // A header that claims more rows than the block holds.
        PackedDIB shortDib = AllocDIBHeader(24, kDIBBottomUp, 5, true, 3);
        avi::BitmapInfoHeader h = shortDib.Header();
        // With sizeImage at 0, the size has to be computed from the height, and 3000 rows need far
        // more bytes than the block has.
        h.height = 3000;
        h.sizeImage = 0;
        shortDib.SetHeader(h);
        EXPECT_EQ(ErrorOf([&] { jpeg.WriteFrame(0, shortDib); }), "AVI error (8004406B): Bad size");
        // Counts whose sizes pass 32 bits: a colour table of 4 x 0x40000001
        // bytes, and the most negative height without biSizeImage.
        h = AllocDIBHeader(24, kDIBBottomUp, 5, true, 3).Header();
        h.clrUsed = 0x40000001;
        shortDib.SetHeader(h);
        EXPECT_EQ(ErrorOf([&] { jpeg.WriteFrame(0, shortDib); }), "AVI error (8004406B): Bad size");
        h.clrUsed = 0;
        // INT32_MIN has no positive int32 counterpart, so the row count has to be handled without
        // negating it in 32 bits.
        h.height = INT32_MIN;
        h.sizeImage = 0;
        shortDib.SetHeader(h);
        EXPECT_EQ(ErrorOf([&] { jpeg.WriteFrame(0, shortDib); }), "AVI error (8004406B): Bad size");
    }
    options.handler = avi::FourCC("XVID");
    // The worker's constructor throws for an unknown handler, and the stream's count returns to 2,
    // so a failed construction keeps no reference.
    EXPECT_EQ(ErrorOf([&] { TMMAVIVideoWorker worker(stream, options); }), "AVI error (80044071): No compressor");
    EXPECT_EQ(stream->RefCount(), 2);
    stream->Release();
}

TEST(AVIDialogs, SaveAndOpenGoThroughTheFileDialogService)
{
    std::vector<gui::FileDialogRequest> asked;
    std::string answer = "/tmp/movie";
    gui::GuiServices s;
    // The fake service records each request and treats an empty answer as a cancel.
    s.saveFile = [&](const gui::FileDialogRequest& r, std::string& name) {
        asked.push_back(r);
        name = answer;
        return !answer.empty();
    };
    s.openFile = s.saveFile;
    gui::ScopedServices services(s);

    TMMAVISaveDialog save;
    EXPECT_TRUE(save.Execute());
    // The default extension is appended to an answer that has none.
    EXPECT_EQ(save.FileName, "/tmp/movie.avi");
    TMMAVIOpenDialog open;
    EXPECT_TRUE(open.Execute());
    answer.clear();
    open.FileName = "kept.avi";
    // A cancel keeps the previous FileName, which was also handed to the service as the starting
    // name.
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "kept.avi");
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].title, "Save AVI File");
    EXPECT_EQ(asked[0].defaultExt, "avi");
    EXPECT_EQ(asked[0].filter, "AVI Files (*.avi)|*.avi|All Files (*.*)|*.*");
    EXPECT_EQ(asked[1].title, "Open AVI File");
    // The open dialog uses its own filter string, which differs from the save dialog's.
    EXPECT_EQ(asked[1].filter, "AVI-Files(*.avi)|*.avi|Wave-Files(*.wav)|*.wav");
    EXPECT_EQ(asked[2].fileName, "kept.avi");
}
