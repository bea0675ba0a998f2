#include "foundations/Constants.h"

#include "foundations/KeTools.h"

QString cameraValueName(const QString& prefix, int camera)
{
    return prefix + QString::number(camera);
}

QString defaultSkorvidFile(const QString& programFolder)
{
    return programFolder + QLatin1Char('/') + kSkorvidFileName;
}

QString defaultHelpFile(const QString& programFolder)
{
    return programFolder + QLatin1Char('/') + kDefaultHelpFileName;
}

namespace {
// Fixed once from the program file's location; later changes of the current
// folder do not move them.
const QString& programFolderAtStart()
{
    static const QString folder = KeTools::GetExeDir();
    return folder;
}
} // namespace

QString defaultSkorvidFile()
{
    return defaultSkorvidFile(programFolderAtStart());
}

QString defaultHelpFile()
{
    return defaultHelpFile(programFolderAtStart());
}
