/*
 * Keeps one pointer to the host in use and hands out a do-nothing host while that pointer is null,
 * so callers get a valid reference at any time.
 */
#include "database/EditorHost.h"

namespace {

// The host before the main window has one: nothing behind it.
class EmptyEditorHost final : public TEditorHost {
public:
    QString ConnectionName() const override { return {}; }
    QString LanguageFileName() const override { return {}; }
    // Undefined is not RunningHeat, so HeatRunning() is false while this host answers.
    TControllerState ControllerState() const override { return TControllerState::Undefined; }
    void Log(const QString&) override {}
    TSqlRunner* Sql() override { return nullptr; }
    QString Text(int) const override { return {}; }
    void InsertNewMeet() override {}
    void InsertNewSession() override {}
    void InsertNewHeat() override {}
    void CancelMainHeat() override {}
    void HeatsAdded() override {}
    void WarningBeep() override {}
    bool SaveTimeInDatabase(int, int, int, char, char, char, char) override { return false; }
};

EmptyEditorHost emptyHost;
TEditorHost* installedHost = nullptr;

} // namespace

TEditorHost& EditorHost()
{
    // Chosen anew on each call, so a reference kept from before an install still points to the
    // earlier host.
    return installedHost ? *installedHost : emptyHost;
}

void InstallEditorHost(TEditorHost* host)
{
    installedHost = host;
}
