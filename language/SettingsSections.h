#pragma once

#include "language/SectionLoader.h"

#include <QString>

#include <span>

class QWidget;

// The sections of the settings, advanced settings and network settings
// dialogs in the language file.
namespace language {

// Lines 413 to 613, the first 6 the dialog's messages.
const Section& SettingsFormSection();
// Lines 658 to 805, no messages.
const Section& AdvancedSettingsSection();
// Lines 1514 to 1703, the first 10 the dialog's messages.
const Section& NetworkSettingsFormSection();

// The loaders: the line after the section, or -1 when the file is too short
// (nothing changed). A file that cannot be read, or a control the dialog
// lacks, raises an exception to the caller.
int LoadLanguageCodeSettingsForm(QWidget* Form, std::span<QString> Messages, const QString& FileName);
int LoadLanguageCodeAdvancedSettings(QWidget* Form, std::span<QString> Messages, const QString& FileName);
int LoadLanguageCodeNetworkSettingsForm(QWidget* Form, std::span<QString> Messages, const QString& FileName);

} // namespace language
