#include "platform/jpeg/jpeg_scan_work.h"
#include "platform/jpeg/jpeg_codec.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace orv {
namespace {

struct Component {
    int id = 0;
    int h = 1, v = 1;
    int64_t blocks = 0; // libjpeg's width_in_blocks x height_in_blocks
};

struct Frame {
    bool progressive = false;
    int64_t mcus = 0; // of a scan of more than one component
    std::vector<Component> components;
    Component largest;
};

int64_t DivUp(int64_t a, int64_t b) { return (a + b - 1) / b; }

class Reader {
public:
    explicit Reader(std::string_view data) : data_(data) {}

    JpegScanCount run();

private:
    uint8_t at(size_t i) const { return uint8_t(data_[i]); }
    // The position of the next 0xFF from `from`; the end when there is none.
    size_t nextFF(size_t from) const
    {
        if (from >= data_.size())
            return data_.size();
        const void* ff = std::memchr(data_.data() + from, 0xFF, data_.size() - from);
        return ff ? size_t(static_cast<const char*>(ff) - data_.data()) : data_.size();
    }
    std::optional<uint8_t> nextMarker();
    std::optional<std::string_view> segment();
    bool readFrame(uint8_t marker, std::string_view body);
    bool countScan(std::string_view body);
    void skipEntropyData();
    const Component& componentFor(int id, const std::vector<int>& earlier) const;

    std::string_view data_;
    size_t pos_ = 0;
    std::optional<Frame> frame_;
    size_t scanComponents_ = 0; // of the last scan
    JpegScanCount count_;
};

// libjpeg's search for a marker: anything up to a 0xFF is skipped, fill
// bytes of 0xFF are skipped, and 0xFF 0x00 is not a marker.
std::optional<uint8_t> Reader::nextMarker()
{
    for (;;) {
        pos_ = nextFF(pos_);
        while (pos_ < data_.size() && at(pos_) == 0xFF)
            ++pos_;
        if (pos_ >= data_.size())
            return std::nullopt;
        const uint8_t code = at(pos_++);
        if (code != 0)
            return code;
    }
}

// The body of the marker segment at pos_ (after its two length bytes).
std::optional<std::string_view> Reader::segment()
{
    if (data_.size() - pos_ < 2)
        return std::nullopt;
    const size_t length = size_t(at(pos_)) << 8 | at(pos_ + 1);
    if (length < 2 || length > data_.size() - pos_)
        return std::nullopt;
    const std::string_view body = data_.substr(pos_ + 2, length - 2);
    pos_ += length;
    return body;
}

bool Reader::readFrame(uint8_t marker, std::string_view body)
{
    if (frame_ || body.size() < 6)
        return false; // a second frame is refused by libjpeg
    const auto byte = [&](size_t i) { return int(uint8_t(body[i])); };
    const int64_t height = byte(1) << 8 | byte(2);
    const int64_t width = byte(3) << 8 | byte(4);
    const size_t count = size_t(byte(5));
    if (width == 0 || height == 0 || count == 0 || body.size() < 6 + 3 * count)
        return false;
    Frame frame;
    frame.progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    int maxH = 1, maxV = 1;
    for (size_t c = 0; c < count; ++c) {
        Component component;
        component.id = byte(6 + 3 * c);
        component.h = byte(7 + 3 * c) >> 4;
        component.v = byte(7 + 3 * c) & 15;
        if (component.h < 1 || component.h > 4 || component.v < 1 || component.v > 4)
            return false;
        maxH = std::max(maxH, component.h);
        maxV = std::max(maxV, component.v);
        frame.components.push_back(component);
    }
    for (Component& c : frame.components) {
        c.blocks = DivUp(width * c.h, 8LL * maxH) * DivUp(height * c.v, 8LL * maxV);
        if (c.blocks > frame.largest.blocks)
            frame.largest.blocks = c.blocks;
        frame.largest.h = std::max(frame.largest.h, c.h);
        frame.largest.v = std::max(frame.largest.v, c.v);
    }
    frame.mcus = DivUp(width, 8LL * maxH) * DivUp(height, 8LL * maxV);
    frame_ = std::move(frame);
    return true;
}

const Component& Reader::componentFor(int id, const std::vector<int>& earlier) const
{
    const auto named = [id](const Component& c) { return c.id == id; };
    const auto& all = frame_->components;
    const auto found = std::find_if(all.begin(), all.end(), named);
    const bool unique = found != all.end() && std::count_if(all.begin(), all.end(), named) == 1
                        && std::find(earlier.begin(), earlier.end(), id) == earlier.end();
    return unique ? *found : frame_->largest;
}

bool Reader::countScan(std::string_view body)
{
    if (!frame_ || body.empty())
        return false; // libjpeg refuses a scan before the frame
    const size_t count = size_t(uint8_t(body[0]));
    if (count < 1 || count > 4 || body.size() != 4 + 2 * count)
        return false;
    scanComponents_ = count;
    std::vector<int> ids;
    int64_t blocks = 0;
    if (count == 1) {
        blocks = componentFor(uint8_t(body[1]), ids).blocks;
    } else {
        int64_t inMcu = 0;
        for (size_t i = 0; i < count; ++i) {
            const int id = uint8_t(body[1 + 2 * i]);
            const Component& c = componentFor(id, ids);
            ids.push_back(id);
            inMcu += c.h * c.v;
        }
        blocks = frame_->mcus * inMcu;
    }
    const size_t tail = 1 + 2 * count;
    const int ss = uint8_t(body[tail]), se = uint8_t(body[tail + 1]), ah = uint8_t(body[tail + 2]) >> 4;
    ++count_.scans;
    count_.visits += JpegScanVisits(blocks, frame_->progressive, ss, se, ah);
    return true;
}

// The scan's data runs up to the next marker that is not a restart marker.
void Reader::skipEntropyData()
{
    for (;;) {
        pos_ = nextFF(pos_);
        size_t next = pos_;
        while (next < data_.size() && at(next) == 0xFF)
            ++next;
        if (next >= data_.size()) {
            pos_ = next;
            return;
        }
        const uint8_t code = at(next);
        if (code != 0 && (code < 0xD0 || code > 0xD7))
            return; // pos_ is on the marker's 0xFF
        pos_ = next + 1;
    }
}

JpegScanCount Reader::run()
{
    if (data_.size() < 2 || at(0) != 0xFF || at(1) != 0xD8)
        return count_;
    pos_ = 2;
    while (count_.scans <= kJpegMaxScans && count_.visits <= kJpegMaxScanWork) {
        const std::optional<uint8_t> marker = nextMarker();
        if (!marker || *marker == 0xD9 || *marker == 0xD8)
            break; // the end of the picture, or a second start libjpeg refuses
        if ((*marker >= 0xD0 && *marker <= 0xD7) || *marker == 0x01)
            continue; // markers without a segment
        const std::optional<std::string_view> body = segment();
        if (!body)
            break;
        const bool frameMarker = *marker >= 0xC0 && *marker <= 0xCF && *marker != 0xC4 && *marker != 0xC8
                                 && *marker != 0xCC;
        if (frameMarker && !readFrame(*marker, *body))
            break;
        if (*marker == 0xDA) {
            if (!countScan(*body))
                break;
            // A sequential picture whose first scan holds every component
            // is decoded from that scan alone: libjpeg reads no further one.
            if (count_.scans == 1 && !frame_->progressive && scanComponents_ == frame_->components.size())
                break;
            skipEntropyData();
        }
    }
    return count_;
}

} // namespace

int64_t JpegScanVisits(int64_t blocks, bool progressive, int ss, int se, int ah)
{
    const bool refinesAcBand = progressive && ss > 0 && ah > 0;
    return refinesAcBand ? blocks * (2 + std::clamp(se, 0, 63) / 16) : blocks;
}

JpegScanCount CountJpegScans(std::string_view data) { return Reader(data).run(); }

} // namespace orv
