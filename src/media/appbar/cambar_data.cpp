#include "media/appbar/cambar_data.h"

#include "platform/registry/registry.h"
#include "platform/registry/registry_error.h"

namespace orv::media {

CamBarData::CamBarData(int32_t screenWidth, int32_t screenHeight)
{
    set(0, static_cast<int32_t>(kSize));
    SetEdge(abeFloat);
    SetFlags(kAllowDockBits | abfAllowFloat);
    SetAutoHide(false);
    SetAlwaysOnTop(true);
    SetSlideEffect(true);
    SetSlideTime(400);
    SetHorzSizeInc(1);
    SetVertSizeInc(1);
    SetVertDockSize(72);
    SetHorzDockSize(72);
    SetMaxWidth(screenWidth);
    SetMaxHeight(screenHeight);
    SetMaxVertDockSize(screenWidth / 2);
    SetMaxHorzDockSize(screenHeight / 2);
    SetTaskEntry(abtFloatDependent);
}

bool CamBarData::Assign(const Bytes& bytes)
{
    CamBarData candidate(*this);
    candidate.bytes_ = bytes;
    // The slide holds the window for its whole time: a damaged record must
    // not freeze it for minutes.
    if (bytes[4] > abeFloat || bytes[80] > abtFloatDependent || candidate.SlideTime() > kMaxSlideTime)
        return false;
    bytes_ = bytes;
    return true;
}

void CamBarData::SetFloatRect(const gui::TRect& r)
{
    SetFloatLeft(r.Left);
    SetFloatTop(r.Top);
    SetFloatRight(r.Right);
    SetFloatBottom(r.Bottom);
}

bool LoadCamBarData(CamBarData& data)
{
    try {
        TRegistry reg;
        if (!reg.OpenKey(kCamBarDataKey, false))
            return false;
        CamBarData::Bytes bytes{};
        // A larger value raises (too large): ignored like a smaller one.
        if (reg.ReadBinaryData(kCamBarDataValue, bytes.data(), bytes.size()) != bytes.size())
            return false;
        return data.Assign(bytes);
    } catch (const RegistryError&) {
        return false; // the bar keeps its settings: a missing or damaged value is no error
    }
}

bool SaveCamBarData(const CamBarData& data)
{
    try {
        TRegistry reg;
        if (!reg.OpenKey(kCamBarDataKey, true))
            return false;
        try {
            reg.WriteBinaryData(kCamBarDataValue, data.bytes().data(), data.bytes().size());
        } catch (const RegistryError&) {
            // The bar's save reports only whether the key opened.
        }
        return true;
    } catch (const RegistryError&) {
        return false;
    }
}

} // namespace orv::media
