// Writes the English reference language file from the built-in texts:
//   tarvelon_make_language <path of English.lng>
#include "language/LanguageFile.h"
#include "platform/AppException.h"
#include "shell/ReferenceLanguage.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <English.lng>\n", argv[0]);
        return 2;
    }
    try {
        language::WriteLanguageFile(QString::fromLocal8Bit(argv[1]), shell::ReferenceLanguageLines());
    } catch (const AppException& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
