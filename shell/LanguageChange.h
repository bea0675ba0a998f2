#pragma once

#include <QString>

#include <functional>
#include <vector>

class QObject;
class TForm1;

// The change of language while the program runs (Options, "Load &Language"):
// the operator picks a language file; the file, its help file and its report
// templates are stored in the global settings file; then the main window is
// closed as on exit and every window that loads a section of the language
// file runs its creation handler again, so that the program goes on in the
// new language on the same windows.
namespace shell {

// One step of the rebuild, named as the log and the tests know it.
struct TRestartStep {
    QString name;
    std::function<void()> run;
};

// The steps of the rebuild in their order, over the program windows that
// exist now; Sender is handed to every handler. First what the main window,
// the intermission control and the about box made is released; then the
// creation handlers run again (the main window's among them); the
// classification window stores its place and is built again; last the main
// window's second start-up stage opens ports and database and starts its
// timers.
std::vector<TRestartStep> LanguageRestartSteps(TForm1& form, QObject* Sender);

// Runs the steps under the hourglass cursor. The first step that throws ends
// the run: the log receives "Could not load language" and the reason, and the
// operator sees it, since the program is then left without its database,
// ports and timers. Answers whether every step ran.
bool RunLanguageRestart(const std::vector<TRestartStep>& steps, const std::function<void(const QString&)>& log);

// The menu item's whole handling.
void ChangeLanguage(TForm1& form, QObject* Sender);

} // namespace shell
