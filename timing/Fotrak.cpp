/*
 * Builds the text lines for the finish cameras and sends them over one link per camera. A race
 * event enters at the list, which passes it to the cameras in use; each camera then writes the
 * line, queues it while its connect is in progress, or drops it. The link's callbacks drive that
 * queue: opening writes it out, an error empties it. Configure closes the old connections before
 * it sets new addresses and leaves connecting to later calls.
 */
#include "timing/Fotrak.h"

#include "foundations/KeTools.h"
#include "platform/TcpLink.h"
#include "settings/CameraSettings.h"

#include <algorithm>

namespace CameraLines {
namespace {

QByteArray line(const QByteArray& text)
{
    return text + '\n';
}

} // namespace

QByteArray TimeText(TTimeValue time)
{
    return KeTools::FormatTime(time, 3, 12, ':', '.', true);
}

QByteArray Sync(TTimeValue time)
{
    return line("SYNC|" + TimeText(time));
}

QByteArray CameraSync(TTimeValue time)
{
    return line("SYNCVIZOR5|" + TimeText(time));
}

QByteArray Start(TTimeValue time)
{
    return line("START|C0|" + TimeText(time));
}

QByteArray RecordOnce()
{
    return line("record|once");
}

// The lane comes before touch and time here, while the senders take time and touch first. Event 5,
// heat 2, lane 4, touch 3 gives "evaluationmarker|add|event|5|heat|2|lane|4|touch|3|time|"
// followed by the time.
QByteArray EvaluationMarker(int eventNr, int heatNr, int lane, int touch, TTimeValue time)
{
    return line("evaluationmarker|add|event|" + QByteArray::number(eventNr) + "|heat|" + QByteArray::number(heatNr)
                + "|lane|" + QByteArray::number(lane) + "|touch|" + QByteArray::number(touch) + "|time|"
                + TimeText(time));
}

QByteArray NewCompetition(const QString& name)
{
    return line("NEWCOMPETITION|" + FieldText(name).toUtf8());
}

QString FieldText(const QString& text)
{
    QString field = text;
    // Each replaced character becomes one blank, so the length stays the same: "A|B" turns into "A
    // B".
    for (QChar& c : field)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || (c.unicode() >= 0x80 && c.unicode() < 0xA0)
            || c == QLatin1Char('|') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    return field;
}

// Joins the parts as they come, for example "Cup_1_Free_Nr_5_Heat_Nr_2"; unwanted characters are
// replaced later, when NewCompetition runs the name through FieldText.
QString CompetitionName(const QString& meet, const QString& session, const QString& swimStyle,
                        const QString& eventNr, const QString& heatName, const QString& heatNumber)
{
    return meet + QLatin1Char('_') + session + QLatin1Char('_') + swimStyle + QStringLiteral("_Nr_") + eventNr
        + QLatin1Char('_') + heatName + QStringLiteral("_Nr_") + heatNumber;
}

} // namespace CameraLines

// --- one camera ----------------------------------------------------------------------------

namespace {

// Lines kept for a connect in progress; more are dropped, as for a camera
// that is not there.
constexpr int kMaxPendingLines = 64;

} // namespace

TFotrak::TFotrak(std::unique_ptr<TByteLink> link)
    : link_(std::move(link))
{
    if (!link_) {
        auto tcp = std::make_unique<TTcpLink>();
        // Non-owning, taken before the move. It stays null for a link passed in, so the address
        // and timeout setters then only remember their values.
        tcp_ = tcp.get();
        link_ = std::move(tcp);
    }
    link_->OnOpened = [this] { opened(); };
    link_->OnError = [this](TByteLink::ErrorKind, const QString&) { failed(); };
    SetHost(host_);
    SetPort(port_);
    SetConnectTimeout(connectTimeout_);
}

TFotrak::~TFotrak()
{
    // The callbacks capture this, so they are cut before the members go; a link that reports
    // something while it is destroyed can't reach a half-destroyed camera.
    link_->OnOpened = nullptr;
    link_->OnError = nullptr;
}

QString TFotrak::SetHost(const QString& host)
{
    host_ = host.trimmed();
    if (tcp_)
        tcp_->SetHost(host_);
    return host_;
}

int TFotrak::SetPort(int port)
{
    port_ = port;
    if (tcp_)
        tcp_->SetPort(port);
    return port_;
}

int TFotrak::SetConnectTimeout(int ms)
{
    connectTimeout_ = ms;
    if (tcp_)
        tcp_->SetConnectTimeout(ms);
    return connectTimeout_;
}

bool TFotrak::Connected() const
{
    return link_->IsOpen();
}

bool TFotrak::Connecting() const
{
    // A link passed in never counts as connecting, so its lines are written or dropped but not
    // queued.
    return tcp_ && tcp_->Connecting();
}

void TFotrak::Connect()
{
    // SendLine may come here for every line. Without this return, a second line sent during a
    // connect would clear the first from the queue and open the link again.
    if (Connected() || Connecting())
        return;
    pending_.clear();
    if (!link_->Open()) {
        link_->Close();
        return;
    }
    // A link that opens at once (not a socket) has nothing to announce.
    if (!tcp_ && link_->IsOpen())
        opened();
}

void TFotrak::Disconnect()
{
    pending_.clear();
    link_->Close();
}

void TFotrak::RecordOnce()
{
    SendLine(CameraLines::RecordOnce());
}

void TFotrak::SendEvaluationMarker(int eventNr, int heatNr, TTimeValue time, int touch, char, int lane)
{
    SendLine(CameraLines::EvaluationMarker(eventNr, heatNr, lane, touch, time));
}

void TFotrak::SendLine(const QByteArray& line)
{
    // Connect may return before the connection is up; the line then goes into the queue and
    // opened() writes it.
    if (AutoReconnect)
        Connect();
    SendLineIfConnected(line);
}

void TFotrak::SendLineIfConnected(const QByteArray& line)
{
    // A full queue keeps its oldest lines: with 64 waiting, the 65th is dropped.
    if (Connected())
        write(line);
    else if (Connecting() && pending_.size() < kMaxPendingLines)
        pending_ << line;
}

bool TFotrak::Covers(char source, int lane) const
{
    // Both lane limits are included. With lanes 1 to 8 on the main side, ('S', 8) is covered,
    // ('S', 9) and ('T', 8) are not.
    if (lane < LaneFrom || lane > LaneTo)
        return false;
    return (source == 'S' && MainSide) || (source == 'T' && !MainSide);
}

void TFotrak::opened()
{
    // The queue is moved out first because a failed write calls Disconnect, which clears pending_
    // and would pull the list from under the loop. The Connected test then skips the remaining
    // lines.
    const QList<QByteArray> lines = std::exchange(pending_, {});
    for (const QByteArray& line : lines)
        if (Connected())
            write(line);
}

void TFotrak::failed()
{
    pending_.clear();
}

void TFotrak::write(const QByteArray& line)
{
    if (link_->Write(line) < 0) {
        // A failed write is dropped, and so is the connection it failed on.
        Disconnect();
        return;
    }
    link_->Flush();
}

// --- the list ----------------------------------------------------------------------------

TFotraks::TFotraks(std::function<std::unique_ptr<TByteLink>()> linkFactory)
{
    // Every slot is filled here, so Item() is valid for 0 to 31 whatever Count says. A null link
    // makes the camera create its own TCP client.
    for (auto& item : Items)
        item = std::make_unique<TFotrak>(linkFactory ? linkFactory() : nullptr);
}

TFotraks::~TFotraks() = default;

template <typename Each> void TFotraks::forEachInUse(Each each)
{
    // Count is public and may hold anything: 40 is treated as 32, -1 as 0.
    const int count = std::clamp(Count, 0, MaxCameras);
    for (int i = 0; i < count; ++i)
        each(Item(i));
}

void TFotraks::Configure(const settings::CameraList& list)
{
    // Must run while Count still has its old value: going from three cameras to one, the second
    // and third would otherwise keep their connections.
    DisconnectAll();
    RecordingEnabled = list.recordingEnabled;
    RecordOnlyLastTouch = list.recordOnlyLastTouch;
    Count = std::min<int>(list.cameras.size(), MaxCameras);
    for (int i = 0; i < Count; ++i) {
        const settings::CameraSettings& camera = list.cameras[i];
        TFotrak& item = Item(i);
        item.SetHost(camera.host);
        item.SetPort(camera.port);
        item.SetConnectTimeout(camera.connectTimeout);
        item.AutoReconnect = camera.autoReconnect;
        item.MainSide = camera.mainSide;
        item.LaneFrom = camera.fromLane;
        item.LaneTo = camera.toLane;
    }
}

void TFotraks::SendSync(TTimeValue time)
{
    forEachInUse([&](TFotrak& camera) { camera.SendLine(CameraLines::Sync(time)); });
}

void TFotraks::SendCameraSync(TTimeValue time)
{
    // Connects even cameras without automatic reconnection. Starting every connect first lets the
    // second pass write or queue the line without calling Connect again.
    forEachInUse([](TFotrak& camera) { camera.Connect(); });
    forEachInUse([&](TFotrak& camera) { camera.SendLineIfConnected(CameraLines::CameraSync(time)); });
}

void TFotraks::SendStart(TTimeValue time)
{
    forEachInUse([&](TFotrak& camera) { camera.SendLine(CameraLines::Start(time)); });
}

void TFotraks::SendNewCompetition(const QString& name)
{
    forEachInUse([&](TFotrak& camera) { camera.SendLine(CameraLines::NewCompetition(name)); });
}

void TFotraks::RecordOnceAll()
{
    forEachInUse([](TFotrak& camera) { camera.RecordOnce(); });
}

void TFotraks::RecordOnceForLane(char source, int lane)
{
    forEachInUse([&](TFotrak& camera) {
        if (camera.Covers(source, lane))
            camera.RecordOnce();
    });
}

void TFotraks::SendEvaluationMarker(int eventNr, int heatNr, TTimeValue time, int touch, char source, int lane)
{
    forEachInUse([&](TFotrak& camera) {
        if (camera.Covers(source, lane))
            camera.SendEvaluationMarker(eventNr, heatNr, time, touch, source, lane);
    });
}

void TFotraks::DisconnectAll()
{
    forEachInUse([](TFotrak& camera) { camera.Disconnect(); });
}

void TFotraks::ClockSynchronised(TTimeValue time)
{
    if (Count > 0)
        SendCameraSync(time);
}

void TFotraks::ConnectAll()
{
    forEachInUse([](TFotrak& camera) { camera.Connect(); });
}

void TFotraks::RaceStarted(TTimeValue startTime)
{
    // The start line goes out even when recording is off or limited to the last touch.
    if (RecordingEnabled && !RecordOnlyLastTouch)
        RecordOnceAll();
    SendStart(startTime);
}

// The touch is one the race marks (an end of the pool, a started heat);
// with recording only on the last touch, only the lane's last touch counts.
void TFotraks::TouchMarked(const TCameraTouch& touch)
{
    if (!RecordingEnabled || (touch.Source != 'S' && touch.Source != 'T'))
        return;
    // With 4 touches in the event, touch 3 is skipped and touch 4 passes.
    if (RecordOnlyLastTouch && touch.EventTouches > touch.Touchnumber)
        return;
    RecordOnceForLane(touch.Source, touch.Lane);
    SendEvaluationMarker(touch.EventNr, touch.HeatNr, touch.Time, touch.Touchnumber, touch.Source, touch.Lane);
}
