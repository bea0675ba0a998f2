/*
 * Describes the controls of the about form in a constant table and passes it, with the form, the
 * caller's messages and the file name, to LoadSection, whose result is returned unchanged.
 */
#include "language/LanguageLoaders.h"

namespace language {

const Section& AboutFormSection()
{
    using K = ControlKind;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const Section section{
        614,
        648,
        12,
        {
            {QStringLiteral("OrskPicture"), K::HintOnly},
            {QStringLiteral("Bugreports"), K::Caption},
            {QStringLiteral("BugreportsL"), K::Caption},
            {QStringLiteral("SWVersionL"), K::Caption},
            {QStringLiteral("HWVersionL"), K::Caption},
            {QStringLiteral("SWVL"), K::Caption},
            {QStringLiteral("HWVL"), K::Caption},
            {QStringLiteral("HWTypeL"), K::Caption},
            {QStringLiteral("HWTL"), K::Caption},
            {QStringLiteral("StartTeamViewerL"), K::Caption},
            {QStringLiteral("OKB"), K::Caption},
        },
    };
    return section;
}

int LoadLanguageCodeAboutForm(QWidget* Form, std::span<QString> Messages, const QString& FileName)
{
    return LoadSection(Form, Messages, FileName, AboutFormSection());
}

} // namespace language
