/*
 * Describes where six small dialogs find their texts in the language file, and loads one of them.
 * Each section function builds its table on the first call, as a local static, and then keeps
 * returning that same object, so the references stay valid while the program runs. The order of
 * the rows is the order of the lines in the file: a row added, dropped or moved shifts the lines
 * read for the controls after it.
 */
#include "language/LanguageLoaders.h"

namespace language {

const Section& CommdialogSection()
{
    using K = ControlKind;
    // The 9 lines from 649 to 657 are two for the form's hint and caption, two for each of the
    // three captions and one for the progress bar's hint. Range and rows have to add up like this
    // whenever either changes.
    static const Section section{649,
                                 657,
                                 0,
                                 {
                                     {QStringLiteral("CommStateL"), K::Caption},
                                     {QStringLiteral("Cancel"), K::Caption},
                                     {QStringLiteral("ProgressBar1"), K::HintOnly},
                                     {QStringLiteral("CTSPanel"), K::Caption},
                                 }};
    return section;
}

const Section& SyncFormSection()
{
    using K = ControlKind;
    // SyncTimeME leaves its text flag false, so it takes a Hint line alone: 2 lines for the form,
    // 6 for the captions and 1 here fill 1704 to 1712.
    static const Section section{1704,
                                 1712,
                                 0,
                                 {
                                     {QStringLiteral("SyncTimeL"), K::Caption},
                                     {QStringLiteral("BCancel"), K::Caption},
                                     {QStringLiteral("BOK"), K::Caption},
                                     {QStringLiteral("SyncTimeME"), K::Edit},
                                 }};
    return section;
}

const Section& WinGrodanImportFormSection()
{
    using K = ControlKind;
    static const Section section{1753,
                                 1759,
                                 0,
                                 {
                                     {QStringLiteral("CancelB"), K::Caption},
                                     {QStringLiteral("OKB"), K::Caption},
                                     {QStringLiteral("ImportFile"), K::Memo},
                                 }};
    return section;
}

// The two Hy-Tek windows name their text box first.
const Section& GenericEventScheduleImportFormSection()
{
    using K = ControlKind;
    static const Section section{1760,
                                 1766,
                                 0,
                                 {
                                     {QStringLiteral("ImportFile"), K::Memo},
                                     {QStringLiteral("CancelB"), K::Caption},
                                     {QStringLiteral("OKB"), K::Caption},
                                 }};
    return section;
}

const Section& GenericScoreboardStartlistImportFormSection()
{
    using K = ControlKind;
    static const Section section{1767,
                                 1773,
                                 0,
                                 {
                                     {QStringLiteral("ImportFile"), K::Memo},
                                     {QStringLiteral("CancelB"), K::Caption},
                                     {QStringLiteral("OKB"), K::Caption},
                                 }};
    return section;
}

const Section& ClassFormSection()
{
    // Six messages plus the form's hint and caption make the 8 lines; with no rows, no control
    // gets a text.
    static const Section section{1774, 1781, 6, {}};
    return section;
}

int LoadLanguageCodeClassForm(QWidget* Form, std::span<QString> Messages, const QString& FileName)
{
    return LoadSection(Form, Messages, FileName, ClassFormSection());
}

} // namespace language
