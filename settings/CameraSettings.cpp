/*
 * Moves the finish camera list between the store's camera key and a CameraList, with one numbered
 * group of values per camera. Both directions build the value names from the same prefixes and
 * count from 1. Reading takes a host value as the sign that a camera exists and stops at the first
 * number without one. Storing therefore also clears the numbers beyond the new list, or cameras
 * taken off it would come back on the next read.
 */
#include "settings/CameraSettings.h"

#include "foundations/Constants.h"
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
    // The test comes before the reads because they write missing values back; without the key the
    // caller gets CameraList's own defaults.
    if (!tools.KeyExists(HKEY_CURRENT_USER, camerasKey()))
        return list;

    SettingValues values(tools, SettingsEnvironment{}, record);
    list.recordingEnabled = values.readBool(kFotrakRecordingEnabled);
    list.recordOnlyLastTouch = values.readBool(kFotrakRecordingOnlyOnLastTouch);
    for (int n = 1; n <= maxCameras; ++n) {
        // The store is asked directly, since reading a missing host would write the default one
        // back and the list would run on to 32.
        if (!tools.ValueExists(HKEY_CURRENT_USER, camerasKey(), cameraValueName(kFotrakPCHostPrefix, n)))
            break;
        CameraSettings camera;
        camera.host = values.readText(cameraValueName(kFotrakPCHostPrefix, n));
        camera.port = values.readInteger(cameraValueName(kFotrakPCPortPrefix, n));
        camera.connectTimeout = values.readInteger(cameraValueName(kFotrakPCConnectTimeoutPrefix, n));
        camera.autoReconnect = values.readBool(cameraValueName(kFotrakPCAutoReconnectPrefix, n));
        camera.mainSide = values.readBool(cameraValueName(kFotrakMainSidePrefix, n));
        camera.fromLane = values.readInteger(cameraValueName(kFotrakFromLanePrefix, n));
        camera.toLane = values.readInteger(cameraValueName(kFotrakToLanePrefix, n));
        list.cameras.append(camera);
    }
    return list;
}

void storeCameraList(TRegTools& tools, const CameraList& list)
{
    const TSettings unused;
    SettingValues values(tools, SettingsEnvironment{}, unused);
    // Entries past the limit are dropped: 40 cameras give a count of 32, and the removal loop then
    // has no numbers left.
    const int count = std::min<int>(list.cameras.size(), maxCameras);
    for (int n = 1; n <= count; ++n) {
        const CameraSettings& camera = list.cameras[n - 1];
        values.writeBool(cameraValueName(kFotrakMainSidePrefix, n), camera.mainSide);
        values.writeInteger(cameraValueName(kFotrakFromLanePrefix, n), camera.fromLane);
        values.writeInteger(cameraValueName(kFotrakToLanePrefix, n), camera.toLane);
        values.writeText(cameraValueName(kFotrakPCHostPrefix, n), camera.host);
    }
    // Asked after the camera loop: with an empty list nothing has been written yet, so a missing
    // key leaves the switches unstored.
    if (tools.KeyExists(HKEY_CURRENT_USER, camerasKey())) {
        values.writeBool(kFotrakRecordingEnabled, list.recordingEnabled);
        values.writeBool(kFotrakRecordingOnlyOnLastTouch, list.recordOnlyLastTouch);
    }
    const QString prefixes[] = {kFotrakPCHostPrefix,    kFotrakMainSidePrefix,        kFotrakFromLanePrefix,
                                kFotrakToLanePrefix,    kFotrakPCPortPrefix,          kFotrakPCConnectTimeoutPrefix,
                                kFotrakPCAutoReconnectPrefix};
    // One look at the key instead of one per possible value.
    QStringList stored;
    tools.GetValueNames(HKEY_CURRENT_USER, camerasKey(), stored);
    // With two cameras in the list this covers numbers 3 to 32, seven names each, and removes
    // those that are present in any letter case.
    for (int n = count + 1; n <= maxCameras; ++n) {
        for (const QString& prefix : prefixes) {
            const QString name = cameraValueName(prefix, n);
            if (stored.contains(name, Qt::CaseInsensitive))
                values.remove(name);
        }
    }
}

} // namespace settings
