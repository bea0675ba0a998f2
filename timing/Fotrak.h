#pragma once

#include "foundations/TimeValue.h"
#include "timing/CameraNeighbour.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class TByteLink;
class TTcpLink;
namespace settings {
struct CameraList;
}

// The lines a finish camera understands: UTF-8 text, one LF at the end,
// times of day as "09:05:00.120" (milliseconds cut, not rounded).
namespace CameraLines {

QByteArray TimeText(TTimeValue time);
QByteArray Sync(TTimeValue time);
QByteArray CameraSync(TTimeValue time);
QByteArray Start(TTimeValue time);
QByteArray RecordOnce();
QByteArray EvaluationMarker(int eventNr, int heatNr, int lane, int touch, TTimeValue time);
QByteArray NewCompetition(const QString& name);
// A text as it may stand in a line: control characters and the field
// separator "|" become blanks, so no name can end the line or add a field.
QString FieldText(const QString& text);
// A heat's name for the cameras: meet, session, stroke, "Nr", event number,
// heat, "Nr", heat number, joined by "_".
QString CompetitionName(const QString& meet, const QString& session, const QString& swimStyle,
                        const QString& eventNr, const QString& heatName, const QString& heatNumber);

} // namespace CameraLines

// One finish camera: the PC that runs it listens on TCP and is sent lines;
// nothing is ever read back. A connect starts and returns; a line for a
// camera that is neither connected nor connecting is dropped. A line sent
// while the camera connects waits for the connection and is dropped with
// it when the connect fails. No failure of a camera is reported.
class TFotrak final : public QObject {
public:
    // A TCP client unless a link is given (tests).
    explicit TFotrak(std::unique_ptr<TByteLink> link = {});
    ~TFotrak() override;

    bool MainSide = true;   // films the start end ('S'); false: the turn end ('T')
    int LaneFrom = 1;
    int LaneTo = 8;
    bool AutoReconnect = false;

    QString GetHost() const { return host_; }
    QString SetHost(const QString& host);
    int SetPort(int port);
    int SetConnectTimeout(int ms);
    int Port() const { return port_; }
    int ConnectTimeout() const { return connectTimeout_; }

    void Connect();
    void Disconnect();
    bool Connected() const;
    bool Connecting() const;

    void RecordOnce();
    void SendEvaluationMarker(int eventNr, int heatNr, TTimeValue time, int touch, char source, int lane);
    // Sends a line: with automatic reconnection a connect starts first.
    void SendLine(const QByteArray& line);
    // Sends a line to a camera that is connected or connecting, whatever its reconnection setting.
    void SendLineIfConnected(const QByteArray& line);

    // The camera covers this lane at the end of the pool the letter names.
    bool Covers(char source, int lane) const;

private:
    void opened();
    void failed();
    void write(const QByteArray& line);

    std::unique_ptr<TByteLink> link_;
    TTcpLink* tcp_ = nullptr;
    QString host_ = QStringLiteral("127.0.0.1");
    int port_ = 8888;
    int connectTimeout_ = 500;
    // Lines waiting for the connect in progress.
    QList<QByteArray> pending_;
};

// The finish cameras: 32 of them, of which the first Count are in use.
class TFotraks final : public TCameraNeighbour {
public:
    static constexpr int MaxCameras = 32;

    // The cameras' links are TCP clients unless the factory gives others (tests).
    explicit TFotraks(std::function<std::unique_ptr<TByteLink>()> linkFactory = {});
    ~TFotraks() override;

    int Count = 0;
    bool RecordingEnabled = true;
    bool RecordOnlyLastTouch = false;
    TFotrak& Item(int index) { return *Items[static_cast<std::size_t>(index)]; }
    std::array<std::unique_ptr<TFotrak>, MaxCameras> Items;

    // Takes the list as the settings hold it (at most 32 cameras).
    void Configure(const settings::CameraList& list);

    void SendSync(TTimeValue time);
    void SendCameraSync(TTimeValue time);
    void SendStart(TTimeValue time);
    void SendNewCompetition(const QString& name);
    void RecordOnceAll() override;
    void RecordOnceForLane(char source, int lane);
    void SendEvaluationMarker(int eventNr, int heatNr, TTimeValue time, int touch, char source, int lane);
    void DisconnectAll();

    // --- TCameraNeighbour ------------------------------------------------------------
    void LifeTick(TTimeValue consoleTime) override { SendSync(consoleTime); }
    void ClockSynchronised(TTimeValue time) override;
    void ConnectAll() override;
    void RaceStarted(TTimeValue startTime) override;
    void TouchMarked(const TCameraTouch& touch) override;
    void NewCompetition(const QString& name) override { SendNewCompetition(name); }

private:
    template <typename Each> void forEachInUse(Each each);
};
