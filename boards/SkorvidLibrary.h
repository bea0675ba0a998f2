#pragma once

#include "skorvid/Skorvid.h"

#include <QString>

#include <array>
#include <memory>

class QLibrary;

// The display library's version text read as four numbers. A text without a
// comma has no numbers (all 0).
struct TSkorvidVersion {
    QString text;
    bool hasComma = false;
    std::array<int, 4> numbers{};
};

TSkorvidVersion ParseSkorvidVersion(const QString& text);
// The program speaks to a library of a major version above 0 and build 6 or later.
bool SkorvidVersionAccepted(const TSkorvidVersion& version);

// The exports of a loaded display library, bound by name; null where not bound.
struct TSkorvidFunctions {
    GetSkorvidVersionFunction GetSkorvidVersion = nullptr;
    SetIPFunction SetIP = nullptr;
    SetIPBroadcastNetworkFunction SetIPBroadcastNetwork = nullptr;
    SetIPPortFunction SetIPPort = nullptr;
    SetNewLayoutFunction SetNewLayout = nullptr;
    SetMeetingFunction SetMeeting = nullptr;
    SetSessionFunction SetSession = nullptr;
    SetEventDataFunction SetEventData = nullptr;
    SetRecordDataFunction SetRecordData = nullptr;
    SetHeatFunction SetHeat = nullptr;
    SetCompetitorFunction SetCompetitor = nullptr;
    SetSettingsFunction SetSettings = nullptr;
    CompetitorTimeFunction CompetitorTime = nullptr;
};

// The display library loaded at run time from one file, its version checked
// and its thirteen exports bound. Texts go in as QString and reach the
// library as zero-terminated UTF-16 (an empty text as an empty string, never
// as a null pointer). The calls do nothing until Load succeeded.
class TSkorvidLibrary {
public:
    TSkorvidLibrary();
    ~TSkorvidLibrary();
    TSkorvidLibrary(const TSkorvidLibrary&) = delete;
    TSkorvidLibrary& operator=(const TSkorvidLibrary&) = delete;

    // Loads the file at this absolute path; a relative path is taken as
    // missing, so the system's library folders are never searched. False with
    // FailReason() set when the file is missing, cannot be loaded, is of a
    // refused version or lacks an export; a version text without a comma is
    // shown in a box before it is refused.
    bool Load(const QString& absolutePath);
    // Unloads the library; nothing is called after this.
    void Unload();

    bool IsLoaded() const { return bound_; }
    QString FailReason() const { return failReason_; }
    // The version text as the library reports it now; empty when not loaded.
    QString Version() const;
    const TSkorvidFunctions& Functions() const { return functions_; }

    // The library's answer: the address in network byte order, 0 when the
    // text is no address and nothing is sent (or no library is bound).
    quint32 SetIP(const QString& address) const;
    void SetIPBroadcastNetwork() const;
    void SetIPPort(int port) const;
    void SetNewLayout(int layout) const;
    void SetMeeting(const QString& name, const QString& city, const QString& nation, int date) const;
    void SetSession(int number, const QString& name) const;
    void SetEventData(const QString& name, const QString& discipline, int startTime) const;
    void SetRecordData(int slot, const QString& type, const QString& name, int date, const QString& lastName,
                       const QString& firstName, const QString& nation, const QString& club, int time) const;
    void SetHeat(int number, const QString& name, const QString& description, int startTime, int distance,
                 float speed, int laps) const;
    // The eleven texts in the order of the export with the packed birthday
    // given apart: first name, last name, code, gender, nation, team name,
    // class, club name, relay name, horse name, sponsor.
    void SetCompetitor(int index, const std::array<QString, 11>& texts, int birthday) const;
    void SetSettings(const std::array<int, 5>& delays) const;
    void CompetitorTime(int index, int kind, int time, int rank, int lap, float points) const;

private:
    bool fail(const QString& reason);

    std::unique_ptr<QLibrary> library_;
    TSkorvidFunctions functions_;
    bool bound_ = false;
    QString failReason_;
};
