// The main window's side of the data editors: the window and its editors as
// the editor sessions see them (see TEditorSessions), the editors' host, and
// the menu items wired to the edit handlers.
#include "boards/BoardHub.h"
#include "database/CompetitionDatabase.h"
#include "database/EditorHost.h"
#include "database/navigation/EditorSessions.h"
#include "database/navigation/NavigationControl.h"
#include "database/ui/EditorWindows.h"
#include "foundations/KeFunctions.h"
#include "platform/MessageBoxService.h"
#include "shell/MainWindowLaneEntryEditor.h"
#include "shell/MainWindowLevelEditors.h"
#include "shell/Unit1.h"

#include <QAction>
#include <QApplication>

namespace {

// The main window and its editors as the editor sessions see them.
class TFormEditorSessionView final : public TEditorSessionView {
public:
    // Keeps a reference only, so the window must outlive the view; the window owns it through
    // EditorSessions.
    explicit TFormEditorSessionView(TForm1& form)
        : form_(form)
    {
    }

    TEditorTables EditorTables(TEditorKind kind) override { return EditorWindowTables(kind); }
    bool ShowEditor(TEditorKind kind, const TEditorSetup& setup) override
    {
        return ShowEditorWindow(kind, setup, form_.CurrentRecords);
    }
    void ShowRefusal(const QString& text, const QString& caption) override
    {
        ShowMessageBox(text, caption, platform::MB_OK);
    }

    const TMainTexts& Texts() const override { return form_.Messages; }
    void Log(const QString& line) override { form_.DebugLog(line); }
    TControllerState ControllerState() const override { return form_.ControllerState; }

    void LevelChanged(TNavLevel level) override
    {
        // Without a navigation there is nothing to refresh, and the change is dropped without a
        // message.
        if (form_.Navigation)
            form_.Navigation->DataChange(level);
    }
    // Runs the window's handler directly, with no data source and an empty field name, so the
    // change is not tied to one field.
    void LanesChanged() override { form_.LanesDataSourceDataChange(nullptr, QString()); }
    void ForgetCurrentId(TNavLevel level) override
    {
        if (form_.Navigation)
            form_.Navigation->Navigator().ForgetCurrentId(level);
    }
    // With -1 stored, the id of the heat loaded before no longer compares equal to the current
    // one.
    void ForgetLoadedHeat() override { form_.LoadedLanesHeatID = -1; }
    void ShowMeetOnBoards(const TDisplayMeet& meet) override
    {
        if (form_.Boards)
            form_.Boards->MeetChanged({ meet });
    }

private:
    TForm1& form_;
};

// The main window as the editors' host; a child of the window, so it goes
// with it and is uninstalled then.
class MainWindowEditorHost final : public QObject, public TEditorHost {
public:
    // The window is the Qt parent and deletes the host, so nobody else may delete it.
    explicit MainWindowEditorHost(TForm1& form)
        : QObject(&form), form_(form)
    {
        // ConnectEditors finds the host again by this name; the two strings must stay the same, or
        // a second host is made.
        setObjectName(QStringLiteral("editorHost"));
    }
    ~MainWindowEditorHost() override
    {
        // Uninstalls only itself, so a host installed later by someone else stays in place.
        // Children are deleted by the window's Qt base class, when the members of TForm1 are
        // already gone, so nothing here may use form_.
        if (&EditorHost() == this)
            InstallEditorHost(nullptr);
    }

    QString ConnectionName() const override
    {
        // An empty name tells the editors that the window has no database object.
        return form_.Database ? form_.Database->connectionName() : QString();
    }
    QString LanguageFileName() const override { return form_.LanguageFileName; }
    TControllerState ControllerState() const override { return form_.ControllerState; }
    void Log(const QString& line) override { form_.DebugLog(line); }
    TSqlRunner* Sql() override { return form_.Database.get(); }
    QString Text(int index) const override { return form_.Messages.at(index); }
    void InsertNewMeet() override { form_.InsertNewMeet(); }
    void InsertNewSession() override { form_.InsertNewSession(); }
    void InsertNewHeat() override { form_.InsertNewHeat(); }
    void CancelMainHeat() override
    {
        if (form_.Database)
            form_.Database->HeatADOTable.cancel();
    }
    void HeatsAdded() override
    {
        if (form_.EditorSessions)
            form_.EditorSessions->HeatsAdded();
    }
    void WarningBeep() override { QApplication::beep(); }
    bool SaveTimeInDatabase(int laneId, int relayNr, int dayTime, char channel, char side, char invers,
                            char status) override
    {
        // The window is the store; a row it refuses it reports itself.
        form_.SaveTimeInDatabase(laneId, relayNr, dayTime, channel, side, invers, status);
        // True says only that the call was passed on; it carries no news of whether the row was
        // stored.
        return true;
    }

private:
    TForm1& form_;
};

} // namespace

// Can be called again, for example after the database object was replaced: the sessions are built
// anew on each call, the host is reused, and the menu items are wired the first time only.
void TForm1::ConnectEditors()
{
    // Dropped first because the sessions are built on a reference to the database. If there is no
    // database now, EditorSessions stays empty and the edit handlers below do nothing.
    EditorSessions.reset();
    if (Database)
        EditorSessions = std::make_unique<TEditorSessions>(std::make_unique<TFormEditorSessionView>(*this), *Database);
    // Searches the window's direct children only, so an object of the same name deeper in the
    // window is not taken for the host.
    auto* host = findChild<QObject*>(QStringLiteral("editorHost"), Qt::FindDirectChildrenOnly);
    if (!host)
        host = new MainWindowEditorHost(*this);
    // The cast is unchecked and relies on no other direct child carrying the name "editorHost".
    InstallEditorHost(static_cast<MainWindowEditorHost*>(host));
    LaneEntryEditorHook = [this](bool relay, int currentId) { return EditLaneEntry(*this, relay, currentId); };

    // The mark is a dynamic property of the window. Without it a second call would connect the
    // items again, and one click would run its handler twice.
    if (property("editorsWired").toBool())
        return;
    setProperty("editorsWired", true);
    // Skips an item that does not exist, and passes the item itself as the sender, because a
    // handler may compare it with a menu item, as EventEditClick does.
    const auto onItem = [this](QAction* item, void (TForm1::*handler)(QObject*)) {
        if (item)
            connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
    };
    onItem(MeetEdit, &TForm1::MeetEditClick);
    onItem(SessionEdit, &TForm1::SessionEditClick);
    onItem(EventEdit, &TForm1::EventEditClick);
    onItem(EditAgeGroup1, &TForm1::EditAgeGroup1Click);
    onItem(HeatEdit, &TForm1::HeatEditClick);
}

// Like the other edit handlers, does nothing until ConnectEditors has made the sessions.
void TForm1::MeetEditClick(QObject*)
{
    if (EditorSessions)
        EditorSessions->Edit(TEditorKind::Meet);
}

void TForm1::SessionEditClick(QObject*)
{
    if (EditorSessions)
        EditorSessions->Edit(TEditorKind::Session);
}

void TForm1::EventEditClick(QObject* Sender)
{
    // The flag is true only when the call comes from AddEventPopup. The null test comes first
    // because a null sender would otherwise equal an AddEventPopup that is null too.
    if (EditorSessions)
        EditorSessions->Edit(TEditorKind::Event, Sender && Sender == AddEventPopup);
}

void TForm1::EditAgeGroup1Click(QObject*)
{
    if (EditorSessions)
        EditorSessions->Edit(TEditorKind::AgeGroup);
}

void TForm1::HeatEditClick(QObject*)
{
    if (EditorSessions)
        EditorSessions->Edit(TEditorKind::Heat);
}

TMainWindowLevelEditors::TMainWindowLevelEditors(TForm1& form)
    : form_(form)
{
}

void TMainWindowLevelEditors::EditLevel(TNavLevel level, QObject* sender)
{
    // The sender goes along because EventEditClick decides by it. A level without a case here
    // opens nothing; the age groups have a handler of their own, EditAgeGroup1Click.
    switch (level) {
    case TNavLevel::Meet:
        form_.MeetEditClick(sender);
        break;
    case TNavLevel::Session:
        form_.SessionEditClick(sender);
        break;
    case TNavLevel::Event:
        form_.EventEditClick(sender);
        break;
    case TNavLevel::Heat:
        form_.HeatEditClick(sender);
        break;
    }
}
