// fuzz-links: orv_fakes orv_test_support orv_remote orv_platform
// Writes the seed corpora of the targets that read what the camera host and
// its recordings hold, with the simulated host's own answers and the
// project's encoders: fuzz_seeds_host <tests/fuzz/corpus>.
#include "fakes/camera_host_state.h"
#include "fakes/fake_host_wire.h"
#include "fakes/fake_pictures.h"
#include "fakes/fake_recordings.h"
#include "fuzz/seeds/seed_writer.h"
#include "fuzz/support/fuzz_input.h"
#include "platform/jpeg/jpeg_codec.h"
#include "support/flat_jpeg.h"
#include "support/progressive_jpeg.h"

#include <QGuiApplication>
#include <cstdio>

using namespace orvfake;
using orvseeds::Write;

namespace {

// A reply in the form the host_reply and remote_recording seeds carry it: the header bytes from
// BuildReplyHeader, followed directly by the payload.
std::string Bytes(const HostReply& r) { return BuildReplyHeader(r.header) + r.payload; }

// Builds a request with version 1 and the admin/secret credentials. Camera, text, e and f default
// to 0 or empty, and callers change single fields afterwards, as the wrong-password login does.
HostRequest Request(int32_t code, int32_t camera = 0, std::string text = {}, int32_t e = 0, int32_t f = 0)
{
    HostRequest r;
    r.code = code;
    r.version = 1;
    r.user = "admin";
    r.password = "secret";
    r.camera = camera;
    r.text = std::move(text);
    r.e = e;
    r.f = f;
    return r;
}

// A host input: the exchange, the reset flag, the chunk sizes, the reply.
std::string HostInput(uint8_t exchange, const std::string& reply, const std::vector<uint16_t>& sizes = {},
                      bool reset = false)
{
    // The layout is one exchange byte, one reset byte (the bool becomes 0 or 1), the chunk sizes,
    // and then the reply bytes running to the end of the input.
    std::string in;
    orvfuzz::PutByte(in, exchange);
    orvfuzz::PutByte(in, reset);
    orvfuzz::PutChunkSizes(in, sizes);
    return in + reply;
}

// Encodes the image with the project's JPEG encoder at quality 80 unless told otherwise, returning
// the bytes.
std::string Jpeg(const QImage& image, int quality = 80)
{
    std::string out;
    orv::EncodeJpeg(image, quality, out);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds_host <corpus folder>\n");
        return 2;
    }
    orvseeds::Root() = argv[1];
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);

    // The simulated host gets four cameras; the third is a default FakeCamera{}. Camera 1 gets two
    // generated recordings, so requests for camera 1 have data to answer with.
    CameraHostState host;
    FakeCamera ptz = NamedCamera("Gate");
    ptz.typeName = "Simulated PTZ";
    ptz.functions[0] = {true, "Light", "Switch the light", false, ""};
    ptz.functions[1] = {true, "Page", "Camera page", true, "http://10.0.0.7/"};
    host.setCameras({ptz, NamedCamera("Yard"), FakeCamera{}, NamedCamera("Hall")});
    host.addGeneratedRecording(1, "2023031512.MJPG", 3);
    host.addGeneratedRecording(1, "2023031513.MJPG", 2);

    // host_reply: exchange 0 picture, 1 login, 2 camera list, 3 recordings list, 4 command.
    const std::string picture = Bytes(host.answer(Request(700, 1)));
    Write("host_reply", "picture", HostInput(0, picture));
    // Only the first 300 bytes are sent, with the single chunk size 1, so the reply ends early.
    Write("host_reply", "picture-bytewise", HostInput(0, picture.substr(0, 300), {1}));
    Write("host_reply", "picture-pieces", HostInput(0, picture, {240, 100, 7}));
    // The reset flag is 1 here, so the peer ends with a reset after chunks of 13 instead of
    // closing.
    Write("host_reply", "picture-reset", HostInput(0, picture, {13}, true));
    Write("host_reply", "login", HostInput(1, Bytes(host.answer(Request(731)))));
    HostRequest wrong = Request(731);
    wrong.password = "wrong";
    Write("host_reply", "login-refused", HostInput(1, Bytes(host.answer(wrong))));
    // The camera list is kept because the camera_list seed below reuses its payload.
    const std::string list = Bytes(host.answer(Request(705)));
    Write("host_reply", "list", HostInput(2, list, {4096}));
    Write("host_reply", "recordings", HostInput(3, Bytes(host.answer(Request(736, 1)))));
    Write("host_reply", "command", HostInput(4, Bytes(host.answer(Request(719, 1)))));

    // camera_list: remcams.def as received, then ignore.cam.
    {
        std::string in;
        orvfuzz::PutPiece(in, "Yard\r\nnobody\r\n");
        // The first piece is the ignore text: "Yard" is on the list and "nobody" is not. The list
        // payload follows once the first kReplyHeaderSize bytes of the reply have been dropped.
        Write("camera_list", "list", in + list.substr(kReplyHeaderSize));
        std::string none;
        orvfuzz::PutPiece(none, "");
        // An empty ignore piece followed by one camera record built directly, without a host
        // reply.
        Write("camera_list", "one", none + BuildCameraRecord(NamedCamera("Solo")));
    }

    // jpeg_decode: the options (scale, output, budget), then the picture.
    const auto jpegInput = [](uint8_t scale, uint8_t output, const std::string& jpeg) {
        std::string in;
        orvfuzz::PutByte(in, scale);
        orvfuzz::PutByte(in, output);
        return in + jpeg;
    };
    // One 48 by 32 frame from MovingPictures is encoded at qualities 80, 30 and 95 and in a
    // greyscale version, paired with different scale and output bytes.
    const QImage scene = MovingPictures(QSize(48, 32))(FrameInfo{1, "Gate", 7, {}});
    Write("jpeg_decode", "scene", jpegInput(0, 0, Jpeg(scene)));
    Write("jpeg_decode", "scene-half-grey", jpegInput(1, 1, Jpeg(scene, 30)));
    Write("jpeg_decode", "scene-palette", jpegInput(3, 2, Jpeg(scene, 95)));
    Write("jpeg_decode", "grey", jpegInput(0, 0, Jpeg(scene.convertToFormat(QImage::Format_Grayscale8))));
    Write("jpeg_decode", "solid", jpegInput(2, 0, Jpeg(SolidColourPictures()(FrameInfo{2, "Yard", 1, {}}))));
    Write("jpeg_decode", "flat-large", jpegInput(0, 0, orvtest::FlatGreyJpeg(1024, 768)));
    // A three-component progressive JPEG with luma sampling 2 and a restart interval of 2, built
    // with ZeroProgressiveJpeg.
    const orvtest::ProgressiveJpegShape progressive{.width = 48, .height = 32, .components = 3, .lumaSampling = 2,
                                                    .restartInterval = 2, .scans = orvtest::OrdinaryProgression(3)};
    Write("jpeg_decode", "progressive", jpegInput(0, 0, orvtest::ZeroProgressiveJpeg(progressive)));
    // A single-component progressive JPEG whose scans come from RefinementScans(0, 1, 63, 40).
    const orvtest::ProgressiveJpegShape manyScans{.width = 48, .height = 32, .components = 1, .lumaSampling = 2,
                                                  .scans = orvtest::RefinementScans(0, 1, 63, 40)};
    Write("jpeg_decode", "many-scans", jpegInput(2, 1, orvtest::ZeroProgressiveJpeg(manyScans)));

    // local_recording: the file; remote_recording: the replies to 737, 738...
    const auto frames = GenerateRecording("2023031512.MJPG", FrameInfo{1, "Gate", 1, {}}, 3, SolidColourPictures());
    // The local_recording seeds are the file of all three solid-colour frames and the file of the
    // first frame alone.
    const std::string file = MjpegFileBytes(frames);
    Write("local_recording", "three", file);
    Write("local_recording", "one", MjpegFileBytes({frames[0]}));
    {
        // The player's steps (0 read, 1 back, 2 rewind, 3 end, 4 seek on), then one reply each.
        std::string in;
        // The steps are read, read, back, seek, read, read, read. The explicit length 7 is
        // required because the string starts with NUL, so a plain C string would be empty.
        orvfuzz::PutPiece(in, std::string("\0\0\1\4\0\0\0", 7));
        // The replies match the steps in order: 737 for the constructor's open, 738 and 738 for
        // the two reads, 739 for back, 742 with f = 1 for the seek, then 738 three times. That is
        // eight pieces for seven steps plus the open.
        for (const HostRequest& r : {Request(737, 1, "2023031512.MJPG"), Request(738, 1, "2023031512.MJPG"),
                                     Request(738, 1, "2023031512.MJPG"), Request(739, 1, "2023031512.MJPG"),
                                     Request(742, 1, "2023031512.MJPG", 0, 1), Request(738, 1, "2023031512.MJPG"),
                                     Request(738, 1, "2023031512.MJPG"), Request(738, 1, "2023031512.MJPG")})
            orvfuzz::PutPiece(in, Bytes(host.answer(r)));
        Write("remote_recording", "read", in);
        std::string missing;
        orvfuzz::PutPiece(missing, "");
        // An empty steps piece and only the host's answer to opening a file it does not have; the
        // target meets this in the constructor.
        orvfuzz::PutPiece(missing, Bytes(host.answer(Request(737, 1, "nothere.MJPG"))));
        Write("remote_recording", "missing", missing);
    }
    return 0;
}
