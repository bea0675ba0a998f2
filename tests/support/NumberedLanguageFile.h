#pragma once

#include "language/LanguageFile.h"

#include <QDir>
#include <QStringList>

namespace testsupport {

// Writes a language file of `count` lines into folder, each line its own
// number after prefix ("L0", "L1", ... with prefix "L"), so that a text shows
// which line it came from. Answers the path; the name tells the line count.
inline QString writeNumberedLanguageFile(const QString& folder, int count, const QString& prefix = QString())
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << prefix + QString::number(i);
    const QString path = QDir(folder).filePath(QStringLiteral("numbered%1.lng").arg(count));
    language::WriteLanguageFile(path, lines);
    return path;
}

} // namespace testsupport
