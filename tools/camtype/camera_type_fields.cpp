/*
 * Builds once a name-keyed table of the camera-type record's fields and serves it through three
 * functions. Each entry pairs a NamedField with a getter that renders the value as text and a
 * setter that parses text and returns false when the text does not fit; Text entries also carry
 * RecordTextMisfit. The table is a function-local static, built on first use; CameraTypeFields,
 * ShowCameraTypeField and SetCameraTypeField only forward to its Fields, Show and Set.
 */
#include "camtype/camera_type_fields.h"

namespace orvtools {

namespace {

using orv::CameraTypeRecord;
using L = orv::CameraTypeLayout;
using Entry = FieldEntry<CameraTypeRecord>;

// The setter takes any value and returns true; a fourth member, RecordTextMisfit, comes with Text
// entries only, while Flag and Number entries leave it out.
Entry Text(NamedField field, orv::StringField text)
{
    return {field, [text](const CameraTypeRecord& r) { return ArgumentText(r.Text(text)); },
            [text](CameraTypeRecord& r, const std::string& v) {
                r.SetText(text, RecordText(v));
                return true;
            },
            RecordTextMisfit};
}

Entry Flag(NamedField field, orv::BoolField flag)
{
    return {field, [flag](const CameraTypeRecord& r) { return std::string(r.Flag(flag) ? "1" : "0"); },
            [flag](CameraTypeRecord& r, const std::string& v) {
                // Only exactly "0" or "1" is accepted; "true", " 1" or "01" return false and leave
                // the flag as it was.
                if (v != "0" && v != "1")
                    return false;
                r.SetFlag(flag, v == "1");
                return true;
            }};
}

// A whole number in [low, high].
template <typename T>
Entry Number(NamedField field, T (CameraTypeRecord::*get)() const, void (CameraTypeRecord::*set)(T), int32_t low,
             int32_t high)
{
    // The getter prints the value in decimal through std::to_string of the getter's type T.
    return {field, [get](const CameraTypeRecord& r) { return std::to_string((r.*get)()); },
            [set, low, high](CameraTypeRecord& r, const std::string& v) {
                int32_t n = 0;
                // Text that is not a number, or a number outside [low, high], is refused before
                // the cast to T, so the cast only ever sees in-range values: "presets=255" is
                // stored, "presets=256" returns false.
                if (!ParseInt32(v, n) || n < low || n > high)
                    return false;
                (r.*set)(static_cast<T>(n));
                return true;
            }};
}

const FieldTable<CameraTypeRecord>& Table()
{
    // Built once, at the first call, and kept for the program's life. Text and Flag entries reach
    // the record through layout members, Number entries through the record's own getter and setter
    // methods.
    static const FieldTable<CameraTypeRecord> table({
        Text({"name", "camera type name"}, L::TypeName),
        Text({"snapshot", "snapshot URL"}, L::SnapshotUrl),
        Text({"motion", "motion image URL"}, L::MotionImageUrl),
        Text({"homepage", "homepage URL"}, L::HomepageUrl),
        Text({"config", "configuration page URL"}, L::ConfigUrl),
        Flag({"variablesize", "variable size images (0/1)"}, L::VariableSizeImages),
        Text({"small", "small size URL"}, L::SmallSizeUrl),
        Text({"medium", "medium size URL"}, L::MediumSizeUrl),
        Text({"large", "large size URL"}, L::LargeSizeUrl),
        Flag({"variablequality", "variable quality images (0/1)"}, L::VariableQualityImages),
        Text({"low", "low quality URL"}, L::LowQualityUrl),
        Text({"normal", "normal quality URL"}, L::NormalQualityUrl),
        Text({"high", "high quality URL"}, L::HighQualityUrl),
        Text({"panleft", "pan left URL"}, L::PanLeftUrl),
        Text({"panright", "pan right URL"}, L::PanRightUrl),
        Text({"tiltup", "tilt up URL"}, L::PanUpUrl),
        Text({"tiltdown", "tilt down URL"}, L::PanDownUrl),
        Text({"panhome", "pan home URL"}, L::PanHomeUrl),
        Text({"zoomin", "zoom in URL"}, L::ZoomInUrl),
        Text({"zoomout", "zoom out URL"}, L::ZoomOutUrl),
        Text({"focusnear", "focus near URL"}, L::FocusNearUrl),
        Text({"focusfar", "focus far URL"}, L::FocusFarUrl),
        Text({"autofocus", "focus auto URL"}, L::FocusAutoUrl),
        Text({"channelselect", "channel select URL"}, L::ChannelSelectUrl),
        Text({"preset", "preset URL"}, L::PresetUrl),
        Number({"presets", "number of presets, 0..255"}, &CameraTypeRecord::PresetCount,
               &CameraTypeRecord::SetPresetCount, 0, 255),
        Number({"channels", "number of channels, 1..64"}, &CameraTypeRecord::ChannelCount,
               &CameraTypeRecord::SetChannelCount, 1, 64),
        Number({"protocol", "motion image protocol, 0..4"}, &CameraTypeRecord::MotionProtocol,
               &CameraTypeRecord::SetMotionProtocol, 0, 4),
        Flag({"multichannel", "multi-channel device (0/1)"}, L::MultiChannel),
    });
    return table;
}

} // namespace

// The returned reference points into the static table and stays valid for as long as the program
// runs.
const std::vector<NamedField>& CameraTypeFields() { return Table().Fields(); }

std::string ShowCameraTypeField(const CameraTypeRecord& record, const std::string& name)
{
    return Table().Show(record, name);
}

std::string SetCameraTypeField(CameraTypeRecord& record, const std::string& assignment)
{
    return Table().Set(record, assignment);
}

} // namespace orvtools
