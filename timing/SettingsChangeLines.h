#pragma once

#include "settings/Settings.h"
#include "settings/SettingsApply.h"

#include <QByteArray>
#include <QList>

#include <functional>

// The console lines that carry the settings changed by the settings dialog's
// OK, so that the console works with them at once instead of at its next
// handshake. Each line is sent whenever the console port is open; the touch
// count and the team-points blank only while the link is operational.
namespace SettingsChangeLines {

// What the lines need besides the two records.
struct ConsoleState {
    // Whether the panel of the lane (by its number) is enabled.
    std::function<bool(int laneNumber)> laneEnabled;
    // The touches per lane of the current event.
    int touches = 0;
    bool operational = false;
};

// The lines of one step of the OK, in the order they go out; none when
// nothing the step carries changed from `before` to `chosen`. A line that
// carries several settings goes when any of them changed and carries all of
// them with their new values.
QList<QByteArray> LinesFor(settings::ConsoleSettingsStep step, const TSettings& before, const TSettings& chosen,
                           const ConsoleState& state);

} // namespace SettingsChangeLines
