#include "shell/Unit1.h"

#include "language/LanguageFile.h"
#include "language/LanguageLoaders.h"
#include "platform/ApplicationTitle.h"
#include "platform/MessageBoxService.h"
#include "shell/LanguageChange.h"

#include <QFileInfo>
#include <QGuiApplication>

// Loads the main window's section of the language file. Its own messages
// come from its text table, so a file loaded before may already have
// translated them.
void TForm1::LoadLanguageFile()
{
    if (LanguageFileName.isEmpty())
        return;
    const auto show = [](const QString& text) {
        platform::messageBoxService().show(text, platform::applicationTitle(), platform::MB_OK);
    };
    if (!QFileInfo::exists(LanguageFileName)) {
        platform::messageBoxService().show(Messages.at(84), Messages.at(85), platform::MB_OK);
        return;
    }
    try {
        if (language::LoadLanguageCodeForm1(this, &Messages, LanguageFileName) < 0)
            show(Messages.at(86));
    } catch (const language::ELanguageFileRefused& error) {
        // Told once here; the other windows keep their texts and stay silent.
        show(Messages.at(85) + QLatin1Char(' ') + error.message());
        LanguageFileName.clear();
    } catch (const AppException& error) {
        show(Messages.at(85) + QLatin1Char(' ') + error.message());
    } catch (const std::exception& error) {
        show(Messages.at(85) + QLatin1Char(' ') + QString::fromUtf8(error.what()));
    }
}

void TForm1::LoadLanguage1Click(QObject* Sender) { shell::ChangeLanguage(*this, Sender); }
