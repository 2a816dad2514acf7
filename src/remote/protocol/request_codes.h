// The request codes the client sends to the camera host and the status
// codes that end every request.
#pragma once

#include <cstdint>

namespace orv {

enum RequestCode : int32_t {
    RequestPicture = 700,        // latest picture of one camera
    RequestStartAll = 702,
    RequestStopAll = 703,
    RequestCameraList = 705,     // payload: the file remcams.def
    RequestMonitorMode255 = 707,
    RequestMonitorMode254 = 708,
    RequestMonitorMode0 = 709,
    RequestStopCamera = 710,
    RequestAlarmsOn = 713,
    RequestAlarmsOff = 714,
    RequestTimerOn = 715,
    RequestTimerOff = 716,
    RequestPatrolOn = 717,
    RequestPatrolOff = 718,
    RequestPanLeft = 719,
    RequestPanRight = 720,
    RequestTiltUp = 721,
    RequestTiltDown = 722,
    RequestPanHome = 723,
    RequestZoomIn = 724,
    RequestZoomOut = 725,
    RequestFocusNear = 726,
    RequestFocusFar = 727,
    RequestAutoFocus = 728,
    RequestGotoPreset = 729,     // argument E = preset number
    RequestLogin = 731,
    RequestFileList = 736,       // payload: text lines, one file name each
    RequestOpenRecording = 737,  // text = file name
    RequestReadFrame = 738,      // frame time and JPEG frame
    RequestStepBack = 739,
    RequestRewind = 740,
    RequestSeekEnd = 741,
    RequestSeekFrame = 742,      // argument F = frame number
    RequestExtraFunction = 743,  // argument E = function number 1..16
};

enum RemoteStatus : int32_t {
    StatusSuccess = 801,
    StatusAuthorizationFailure = 802,
    StatusConfigurationChanged = 804,
    StatusCamOutOfRange = 806,
    StatusNoData = 808,
    StatusNotSupported = 810,
    StatusIllegalRequest = 812,
    StatusProtocolMismatch = 814,
    StatusNoPicAvailable = 818,
    StatusTooManyClients = 822,
    StatusFileReadError = 824,
    StatusCommTimeout = 826,
    StatusInProgress = 828,      // a request that has not completed
    StatusAborted = 830,         // the client gave the request up
    StatusNoReply = 832,         // closed before the reply header was complete
    StatusShortReply = 834,      // closed before the announced payload was complete
    StatusBadReply = 836,        // the header announced an impossible payload length
    StatusCommError4 = 838,
    StatusCommError5 = 840,
    StatusCommError6 = 842,
    StatusConnectFailure = 844,
};

} // namespace orv
