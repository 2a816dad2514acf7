// The ten pan/tilt/zoom commands: the button of the PTZ panel (its hint,
// which also names it), the request it sends, and the camera-type URL that
// enables it, with the caption the type editor gives that URL.
#pragma once

#include "remote/cameras/camera_type_record.h"
#include "remote/protocol/request_codes.h"

#include <array>

namespace orv {

struct PtzCommand {
    const char* hint;       // the button's hint
    const char* name;       // the button's object name: the hint without blanks
    RequestCode code;
    StringField url;        // not empty: the button works for the type
    const char* urlCaption; // the URL's caption in the type editor
    const char* urlName;    // the URL edit's object name
};

inline constexpr std::array<PtzCommand, 10> kPtzCommands = {{
    {"Pan Left", "PanLeft", RequestPanLeft, CameraTypeLayout::PanLeftUrl, "Pan Left URL :", "PanLeftUrlEdit"},
    {"Pan Right", "PanRight", RequestPanRight, CameraTypeLayout::PanRightUrl, "Pan Right URL :", "PanRightUrlEdit"},
    {"Tilt Up", "TiltUp", RequestTiltUp, CameraTypeLayout::PanUpUrl, "Pan Up URL :", "PanUpUrlEdit"},
    {"Tilt Down", "TiltDown", RequestTiltDown, CameraTypeLayout::PanDownUrl, "Pan Down URL :", "PanDownUrlEdit"},
    {"Pan Home", "PanHome", RequestPanHome, CameraTypeLayout::PanHomeUrl, "Pan Home URL :", "PanHomeUrlEdit"},
    {"Zoom In", "ZoomIn", RequestZoomIn, CameraTypeLayout::ZoomInUrl, "Zoom In URL :", "ZoomInUrlEdit"},
    {"Zoom Out", "ZoomOut", RequestZoomOut, CameraTypeLayout::ZoomOutUrl, "Zoom Out URL :", "ZoomOutUrlEdit"},
    {"Focus Near", "FocusNear", RequestFocusNear, CameraTypeLayout::FocusNearUrl, "Focus Near URL :",
     "FocusNearUrlEdit"},
    {"Focus Far", "FocusFar", RequestFocusFar, CameraTypeLayout::FocusFarUrl, "Focus Far URL :", "FocusFarUrlEdit"},
    {"Autofocus", "Autofocus", RequestAutoFocus, CameraTypeLayout::FocusAutoUrl, "Focus Auto URL :",
     "FocusAutoUrlEdit"},
}};

} // namespace orv
