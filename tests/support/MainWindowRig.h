#pragma once

#include "database/CompetitionDatabase.h"
#include "foundations/RegTools.h"
#include "race/LaneUnit.h"
#include "settings/Settings.h"
#include "shell/Unit1.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TemporaryCompetitionDb.h"
#include "tests/support/TestMainWindow.h"
#include "tests/support/TestMainWindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

namespace testsupport {

// Lane panels 0 to 32, numbered, in an area of their own on the window's
// central widget: the panels the navigation finds by their number.
inline std::array<TLane*, 33> addLanePanels(TForm1& form)
{
    std::array<TLane*, 33> lanes{};
    auto* area = new QWidget(form.centralWidget());
    for (int lane = 0; lane < 33; ++lane) {
        lanes[lane] = new TLane(area);
        lanes[lane]->SetLaneNumber(lane);
    }
    return lanes;
}

// The database and navigation part of the first start-up stage, put together
// by the steps FormCreate runs (without the global settings file, the
// language and the devices): the core's settings store, lanes 1 to
// numberOfLanes in the settings record, the window's own lane panels, the
// database object (not open) and the navigation on those panels with its
// change handlers attached. beforeNavigation runs just before the navigation
// is connected, which takes the window's neighbours then (a test installs its
// fakes there).
inline void assembleMainWindow(TForm1& form, int numberOfLanes, const std::function<void()>& beforeNavigation = {})
{
    form.Core().OpenSettingsStore({});
    form.Settings.NumberOfLanes = numberOfLanes;
    form.Settings.CountLanesFrom = 1;
    form.CreateLanePanels();
    form.CreateDatabase();
    if (beforeNavigation)
        beforeNavigation();
    form.ConnectNavigation(*form.Database, form.Settings, [&form](int lane) {
        return lane >= 0 && lane < static_cast<int>(form.LanePanels.size()) ? form.LanePanels[static_cast<size_t>(lane)]
                                                                            : nullptr;
    });
    form.AttachNavigationHandlers(true);
}

// The main window on a fresh copy of the template, as the start-up puts them
// together: its database, the navigation over lane panels 0 to 32 (lanes
// counted from 1) and its handlers, and the file opened, which makes the
// navigation's first meet and session. Message boxes and file dialogs are
// scripted: one nobody expected fails the test.
struct MainWindowOnNewFile {
    ScriptedMessageBox boxes;
    ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    QString database;
    TSettings settings;
    std::unique_ptr<TForm1> form;
    std::array<TLane*, 33> lanes{};

    explicit MainWindowOnNewFile(int numberOfLanes = 8)
    {
        database = dir.filePath("Meet.tdb");
        copyCompetitionTemplate(database);
        settings.NumberOfLanes = numberOfLanes;
        settings.CountLanesFrom = 1;
        form = std::make_unique<testsupport::TestMainWindow>();
        form->Core().OpenSettingsStore({});
        form->CreateDatabase();
        lanes = addLanePanels(*form);
        form->ConnectNavigation(*form->Database, settings,
                                [this](int lane) { return lane >= 0 && lane < 33 ? lanes[lane] : nullptr; });
        form->AttachNavigationHandlers(true);
        EXPECT_TRUE(form->Database->LoadDatabase(database));
    }
    ~MainWindowOnNewFile() { form.reset(); }
    MainWindowOnNewFile(const MainWindowOnNewFile&) = delete;
    MainWindowOnNewFile& operator=(const MainWindowOnNewFile&) = delete;

    // Writes a file below the rig's folder, with the folders it needs, and answers its path.
    QString File(const QString& relative, const QByteArray& bytes)
    {
        const QString path = dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly)) << path.toStdString();
        out.write(bytes);
        return path;
    }
    // What the sqlite3 program prints for the statement on the database file, trimmed.
    QString Sqlite(const QString& statement) const { return sqliteOutput(database, statement).trimmed(); }
    static QStringList Items(const QComboBox* box)
    {
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items << box->itemText(i);
        return items;
    }
};

} // namespace testsupport
