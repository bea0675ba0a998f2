#include "settings/CameraSettings.h"

#include "settings/SettingValues.h"

namespace settings {
namespace {

const QString& camerasKey()
{
    static const QString key = keyPath(SettingKey::Cameras);
    return key;
}

} // namespace

CameraList readCameraList(TRegTools& tools, const TSettings& record)
{
    CameraList list;
    if (!tools.KeyExists(HKEY_CURRENT_USER, camerasKey()))
        return list;

    SettingValues values(tools, SettingsEnvironment{}, record);
    list.recordingEnabled = values.readBool(names::FotrakRecordingEnabled);
    list.recordOnlyLastTouch = values.readBool(names::FotrakRecordingOnlyLastTouch);
    for (int n = 1; n <= maxCameras; ++n) {
        if (!tools.ValueExists(HKEY_CURRENT_USER, camerasKey(), cameraValueName(names::FotrakPCHost, n)))
            break;
        CameraSettings camera;
        camera.host = values.readText(cameraValueName(names::FotrakPCHost, n));
        camera.port = values.readInteger(cameraValueName(names::FotrakPCPort, n));
        camera.connectTimeout = values.readInteger(cameraValueName(names::FotrakPCConnectTimeout, n));
        camera.autoReconnect = values.readBool(cameraValueName(names::FotrakPCAutoReConnect, n));
        camera.mainSide = values.readBool(cameraValueName(names::FotrakMainSide, n));
        camera.fromLane = values.readInteger(cameraValueName(names::FotrakFromLane, n));
        camera.toLane = values.readInteger(cameraValueName(names::FotrakToLane, n));
        list.cameras.append(camera);
    }
    return list;
}

void storeCameraList(TRegTools& tools, const CameraList& list)
{
    const TSettings unused;
    SettingValues values(tools, SettingsEnvironment{}, unused);
    const int count = std::min<int>(list.cameras.size(), maxCameras);
    for (int n = 1; n <= count; ++n) {
        const CameraSettings& camera = list.cameras[n - 1];
        values.writeBool(cameraValueName(names::FotrakMainSide, n), camera.mainSide);
        values.writeInteger(cameraValueName(names::FotrakFromLane, n), camera.fromLane);
        values.writeInteger(cameraValueName(names::FotrakToLane, n), camera.toLane);
        values.writeText(cameraValueName(names::FotrakPCHost, n), camera.host);
    }
    if (tools.KeyExists(HKEY_CURRENT_USER, camerasKey())) {
        values.writeBool(names::FotrakRecordingEnabled, list.recordingEnabled);
        values.writeBool(names::FotrakRecordingOnlyLastTouch, list.recordOnlyLastTouch);
    }
    const QString prefixes[] = {names::FotrakPCHost,    names::FotrakMainSide,        names::FotrakFromLane,
                                names::FotrakToLane,    names::FotrakPCPort,          names::FotrakPCConnectTimeout,
                                names::FotrakPCAutoReConnect};
    for (int n = count + 1; n <= maxCameras; ++n) {
        for (const QString& prefix : prefixes)
            values.remove(cameraValueName(prefix, n));
    }
}

} // namespace settings
