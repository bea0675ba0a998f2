#pragma once

#include "foundations/RegTools.h"
#include "settings/SettingsTable.h"

namespace settings {

// Fills the settings record from the store at start-up. Every value is read
// with its default, and a missing value (or one of the wrong type) is written
// back, so the store fills itself on the first run. A bool is true when its
// stored number is not 0; integers with a documented range are clamped in
// memory ("Number of Lanes" 40 gives 32 while the store keeps 40). The Hy-Tek
// files default into the Hy-Tek folder just read. The Euroconsult address is
// the machine's directed broadcast address while "Euroconsult automatic IP" is
// on; otherwise "Euroconsult manual IP" is read.
TSettings loadSettings(TRegTools& tools, const SettingsEnvironment& environment);

// Writes the default of every value of the settings and files keys that is
// not a field of the record and is missing from the store, so that each one
// stands there after the first start. Values already stored are not read. The
// camera list is not touched: its key exists only when cameras were configured,
// nor are the values read only where they are used.
void writeMissingDefaults(TRegTools& tools, const SettingsEnvironment& environment, const TSettings& record);

} // namespace settings
