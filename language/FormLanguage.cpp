/*
 * Loads one window's section and turns failures into message boxes, so that a bad language file
 * does not stop the window from opening.
 */
#include "language/FormLanguage.h"

#include "platform/ApplicationTitle.h"
#include "platform/MessageBoxService.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace language {

int LoadFormLanguage(QWidget* form, std::span<QString> messages, const QString& languageFileName,
                     const Section& section)
{
    if (languageFileName.isEmpty() || !QFileInfo::exists(languageFileName))
        return 0;
    const auto show = [](const char* text) {
        platform::messageBoxService().show(QString::fromLatin1(text), platform::applicationTitle(),
                                           platform::MB_OK);
    };
    try {
        const int result = LoadSection(form, messages, languageFileName, section);
        if (result < 0)
            show("Wrong Language File, not completely loaded");
        return result;
    } catch (const std::exception&) {
        // A control missing from the form or a section whose rows do not fit its bounds also ends
        // here; texts set before the throw stay set.
        show("Error Loading Language File");
        return -1;
    }
}

} // namespace language
