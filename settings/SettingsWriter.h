#pragma once

#include "foundations/RegTools.h"
#include "settings/Settings.h"

#include <QString>
#include <QStringList>

namespace settings {

// What the settings dialog's OK stores: every field that the dialog owns,
// bools as 0 or 1, "Pool Length" as a float. "Timing Com Port" is written only
// when it is not negative. Fields owned by other dialogs, or kept in memory
// only, keep the values that stand in the store. A value whose write fails
// does not stop the others; the names of the failed values are returned.
QStringList storeSettingsDialogFields(TRegTools& tools, const TSettings& record);

// Writes one record field under its value name (the network dialog and the
// import menus store their fields one by one). Raises ESettingsError when the
// name is not a field of the record.
void storeField(TRegTools& tools, const TSettings& record, const QString& name);

} // namespace settings
