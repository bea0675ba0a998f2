/*
 * Builds the text of the reference language file from the windows themselves.
 * ReferenceLanguageSections constructs one window after another, reads its built-in texts with
 * SectionTexts, and returns the resulting blocks sorted by their first line.
 * ReferenceLanguageLines then lays these blocks into one list through placeLines, which pads the
 * gaps with empty lines. The windows are real Qt widgets, so a QApplication must exist and the
 * calls belong on the GUI thread.
 */
#include "shell/ReferenceLanguage.h"

#include "boards/LumarControlUnit.h"
#include "database/ui/EditAddHeatsUnit.h"
#include "database/ui/EditAgeGroupUnit.h"
#include "database/ui/EditCompetitorsUnit.h"
#include "database/ui/EditEventUnit.h"
#include "database/ui/EditHeatUnit.h"
#include "database/ui/EditMeetUnit.h"
#include "database/ui/EditRecordListsUnit.h"
#include "database/ui/EditRelayTeamUnit.h"
#include "database/ui/EditSessionUnit.h"
#include "database/ui/EditTimesUnit.h"
#include "exchange/ExportLenexUnit.h"
#include "exchange/GenericEventScheduleImportUnit.h"
#include "exchange/GenericScoreboardStartlistImportUnit.h"
#include "results/ClassFormUnit.h"
#include "exchange/WinGrodanImportUnit.h"
#include "language/EditorSections.h"
#include "language/LanguageLoaders.h"
#include "language/SettingsSections.h"
#include "lenex/ImportLenexUnit.h"
#include "settings/AdvancedSettingsUnit.h"
#include "settings/NetworkSettingsUnit.h"
#include "settings/SettingsUnit.h"
#include "shell/AboutUnit.h"
#include "shell/Unit1.h"
#include "timing/CommDialogUnit.h"
#include "timing/SyncUnit.h"

#include <algorithm>

namespace shell {
namespace {

using language::Section;

// Places a section's lines at its first line; lines of sections not built yet
// stay empty.
void placeLines(QStringList& file, const Section& section, const QStringList& lines)
{
    // Pads only up to the section's start. With 3 lines in the file and first = 5, indexes 3 and 4
    // become empty and the section's first line lands at index 5, so first counts from zero.
    while (file.size() < section.first)
        file << QString();
    for (int i = 0; i < lines.size(); ++i) {
        // An index inside the list overwrites what stands there, so where two sections overlap the
        // one placed later wins. Otherwise the index equals the list's size and appending puts the
        // line exactly there.
        const int at = section.first + i;
        if (at < file.size())
            file[at] = lines[i];
        else
            file << lines[i];
    }
}

} // namespace

// Every form with a section adds its block here, built from a form that has
// not run its creation handler; the blocks are put in file order at the end.
std::vector<TReferenceSection> ReferenceLanguageSections()
{
    using namespace language;
    // The result keeps the address of each section, not a copy, so the section functions must
    // return objects that outlive the returned vector.
    std::vector<TReferenceSection> sections;
    const auto place = [&sections](const Section& section, const QStringList& lines) {
        sections.push_back({&section, lines});
    };
    {
        // A main window that has not run its start-up holds its built-in texts.
        TProgramCore core;
        // The form is declared after its core and so is destroyed first, which its destructor
        // needs because it still works on the core.
        TForm1 form(core);
        place(Form1Section(), SectionTexts(&form, form.Messages.entries(), Form1Section()));
    }
    // Serves windows without messages of their own. The temporary window lives until the end of
    // the calling statement, long enough for SectionTexts to read it.
    const auto add = [&place](QWidget&& form, std::span<const QString> messages, const Section& section) {
        place(section, SectionTexts(&form, messages, section));
    };
    {
        // A window with messages needs a name, because both the window and its Messages are
        // passed; the block destroys it before the next one is built.
        TAboutForm form;
        place(AboutFormSection(), SectionTexts(&form, form.Messages, AboutFormSection()));
    }
    add(TCommdialog(), {}, CommdialogSection());
    add(TEditCompetitors(), {}, EditCompetitorsSection());
    add(TEditHeat(), {}, EditHeatSection());
    add(TEditSession(), {}, EditSessionSection());
    {
        TEditEvent form;
        place(EditEventSection(), SectionTexts(&form, form.Messages, EditEventSection()));
    }
    add(TEditMeet(), {}, EditMeetSection());
    add(TEditAgeGroup(), {}, EditAgeGroupSection());
    add(TEditRelayTeam(), {}, EditRelayTeamSection());
    add(TExportLenForm(), {}, ExportLenFormSection());
    {
        TEditTimes form;
        place(EditTimesSection(), SectionTexts(&form, form.Messages, EditTimesSection()));
    }
    add(TSyncForm(), {}, SyncFormSection());
    add(TEditAddHeats(), {}, EditAddHeatsSection());
    {
        TLumarControl form;
        place(LumarControlSection(), SectionTexts(&form, form.Messages, LumarControlSection()));
    }
    {
        TSettingsForm form;
        place(SettingsFormSection(), SectionTexts(&form, form.Messages, SettingsFormSection()));
    }
    add(TAdvancedSettings(), {}, AdvancedSettingsSection());
    {
        TNetworkSettingsForm form;
        place(NetworkSettingsFormSection(), SectionTexts(&form, form.Messages, NetworkSettingsFormSection()));
    }
    {
        TImportLenForm form;
        place(ImportLenFormSection(), SectionTexts(&form, form.Messages(), ImportLenFormSection()));
    }
    add(TWinGrodanImportForm(), {}, WinGrodanImportFormSection());
    add(TGenericEventScheduleImportForm(), {}, GenericEventScheduleImportFormSection());
    add(TGenericScoreboardStartlistImportForm(), {}, GenericScoreboardStartlistImportFormSection());
    add(TEditRecordListsForm(), {}, EditRecordListsFormSection());
    {
        TClassForm form;
        place(ClassFormSection(), SectionTexts(&form, form.Messages, ClassFormSection()));
    }
    // Orders by first line alone, so the order of the blocks above does not matter and a new
    // window can be added anywhere among them.
    std::sort(sections.begin(), sections.end(),
              [](const TReferenceSection& a, const TReferenceSection& b) { return a.section->first < b.section->first; });
    return sections;
}

// Builds the windows anew on each call, so it is costly and better not called repeatedly.
QStringList ReferenceLanguageLines()
{
    QStringList file;
    for (const TReferenceSection& section : ReferenceLanguageSections())
        placeLines(file, *section.section, section.lines);
    return file;
}

} // namespace shell
