#pragma once

#include "database/CompetitionDatabase.h"
#include "foundations/RegTools.h"
#include "race/LaneUnit.h"
#include "shell/Unit1.h"
#include "tests/support/TestMainWindow.h"
#include "tests/support/TimeRecordLines.h"
#include "timing/ComState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cstdlib>
#include <memory>

// The main window fed one console time record after the other, as the
// benchmarks of the time processing drive it: a 1500 m heat on eight lanes,
// started at 10:00, and touch-pad records that keep coming.
namespace testsupport {

inline constexpr int TimeRecordLanes = 8;
inline constexpr int TimeRecordStart = 10 * 3600 * 10000;

// A meet file with one heat of a 1500 m race on eight lanes.
inline QString timeRecordMeetFile(const QDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("bench-%1.tdb").arg(std::rand()));
    QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/Empty.tdb"), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        const auto insert = [&](const QString& statement, const QVariantList& values) {
            q.prepare(statement);
            for (const QVariant& value : values)
                q.addBindValue(value);
            q.exec();
            return q.lastInsertId();
        };
        const QVariant meet = insert("INSERT INTO Meet (Name, Nation) VALUES ('Open', 'NOR')", {});
        const QVariant session
            = insert("INSERT INTO Sessions (MeetID, SessionNumber, SessionName, Course) VALUES (?, 1, 'Day 1', 'LCM')",
                     { meet });
        const QVariant event = insert("INSERT INTO Event (SessionID, EventNr, Distance, RelayCount, Stroke, "
                                      "SwimStyleName) VALUES (?, 1, 1500, 1, 'FREE', '1500m Free')",
                                      { session });
        const QVariant heat = insert("INSERT INTO Heat (EventID, HeatNumber) VALUES (?, 1)", { event });
        for (int lane = 1; lane <= TimeRecordLanes; ++lane)
            insert("INSERT INTO Lanes (HeatID, LaneNr, Enabled) VALUES (?, ?, 1)", { heat, lane });
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("setup"));
    return path;
}

// The main window on the meet file, its console taken as operational and
// the heat started; `store` false leaves the database closed.
struct TimeRecordWindow {
    std::unique_ptr<TForm1> form;
    int next = 0;

    TimeRecordWindow(const QDir& folder, bool store)
    {
        form = std::make_unique<testsupport::TestMainWindow>();
        form->Tools = std::make_unique<TRegTools>();
        form->Settings.NumberOfLanes = TimeRecordLanes;
        form->Settings.CountLanesFrom = 1;
        form->DebugLogFile.Open(folder.filePath(QStringLiteral("log.txt")));
        form->CreateLanePanels();
        form->CreateDatabase();
        form->ConnectNavigation(*form->Database, form->Settings, [this](int lane) {
            return lane >= 0 && lane < 33 ? form->LanePanels[static_cast<size_t>(lane)] : nullptr;
        });
        form->AttachNavigationHandlers(true);
        if (store)
            form->Database->LoadDatabase(timeRecordMeetFile(folder));
        form->SetComState(TComState::Operational);
        form->Runs.Touches = 400;
        for (int lane = 1; lane <= TimeRecordLanes; ++lane)
            form->LanePanels[static_cast<size_t>(lane)]->SetMaxTouches(400);
        receive(testsupport::timeRecordLine(0, 0, 'E', 0, true, TimeRecordStart));
    }
    // As the port hands a line on: with its CR.
    void receive(const QByteArray& line) { form->ComOXELStringReceived(nullptr, line + '\r'); }
    // The next touch-pad record: lanes in turn, 30.0001 s after their last touch.
    QByteArray nextRecord()
    {
        const int lane = next % TimeRecordLanes + 1;
        const int touch = next / TimeRecordLanes % 399 + 1;
        const int time = TimeRecordStart + (next / TimeRecordLanes + 1) * 300001 + lane * 10;
        ++next;
        return testsupport::timeRecordLine(lane, 0, touch % 2 ? 'T' : 'S', touch, true, time % (24 * 3600 * 10000));
    }
};

} // namespace testsupport
