#pragma once

#include "foundations/RegTools.h"
#include "settings/Settings.h"
#include "settings/SettingsTable.h"

#include <QList>
#include <QString>

namespace settings {

// One finish camera as the store describes it; a new one holds the defaults
// of the camera values.
struct CameraSettings {
    QString host = kDefaultCameraHost;
    int port = 8888;
    int connectTimeout = 500;   // ms
    bool autoReconnect = false;
    bool mainSide = true;       // films the start end
    int fromLane = 0;
    int toLane = 0;

    bool operator==(const CameraSettings&) const = default;
};

struct CameraList {
    bool recordingEnabled = true;
    bool recordOnlyLastTouch = false;
    QList<CameraSettings> cameras;   // camera n is cameras[n - 1]; at most 32

    bool operator==(const CameraList&) const = default;
};

// Reads the camera list. Only when the camera key exists: the two recording
// switches, then cameras 1, 2, ... for as long as camera n has a host value,
// at most 32; a gap ends the list. Missing values of a listed camera are
// written back with their defaults; the lane range defaults to the record's
// lanes. Without the key nothing is read or written and the list is empty.
CameraList readCameraList(TRegTools& tools, const TSettings& record);

// Stores the list as the network settings' OK does: for each camera its main
// side, lane range and host (port, connect time-out and reconnection are set
// up in the store only), then the recording switches while the camera key
// exists, and finally removes every value of the camera numbers beyond the
// list up to 32.
void storeCameraList(TRegTools& tools, const CameraList& list);

} // namespace settings
