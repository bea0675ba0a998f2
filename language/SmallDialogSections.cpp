#include "language/LanguageLoaders.h"

namespace language {

const Section& CommdialogSection()
{
    using K = ControlKind;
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

} // namespace language
