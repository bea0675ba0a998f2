// The main window's Splash exchange: the poll timer, the menu items, the retry
// of name requests and the network settings' share, each handed to the
// exchange's plain classes (exchange/Splash*).

#include "shell/Unit1.h"

#include "boards/BoardHub.h"
#include "database/CompetitionDatabase.h"
#include "exchange/ExportLenexUnit.h"
#include "exchange/LenexResultsFragment.h"
#include "exchange/SplashNameRequests.h"
#include "exchange/SplashShare.h"
#include "foundations/Constants.h"
#include "foundations/RegTools.h"
#include "platform/DatabaseError.h"
#include "platform/StatusBar.h"
#include "platform/WaitCursor.h"
#include "race/LaneUnit.h"
#include "shell/MainWindowSplash.h"
#include "shell/StatusPanels.h"

#include <QAction>
#include <QTimer>

namespace {

// The Lenex export's query on the main window's database, for one results answer.
TExportLenForm& exportOn(const TForm1& form)
{
    // The function returns a reference and so cannot report "nothing": a missing export window, a
    // missing database and a closed one all end in EDatabaseError, before either pointer is used.
    if (!ExportLenForm || !form.Database || !form.Database->isOpen())
        throw EDatabaseError(QStringLiteral("No competition database is open"));
    // Attached anew for each answer, so the export works on the connection the database has now,
    // even if that was replaced since the last answer.
    ExportLenForm->AttachConnection(form.Database->connection());
    return *ExportLenForm;
}

} // namespace

// The lambdas capture the form by reference and read its settings, ids and database only when they
// run, so the form must outlive this object. Exchange, Imports and Results go into Poll's
// constructor; members are built in the order the class declares them, so Poll must stay declared
// after these three. The lambdas use the parameter, because form_ is declared last and not yet set
// here.
TMainWindowSplash::TMainWindowSplash(TForm1& form, TSplashExchange& exchange)
    : Exchange(exchange)
    , Imports({
          .database = [&form] { return form.Database.get(); },
          .navigation = [&form] { return form.Navigation.get(); },
          .shownLanes = [&form] { return TShownLanes{form.Settings.CountLanesFrom, form.Settings.NumberOfLanes}; },
          .currentIds = [&form] {
              // The order is meet, session, event, heat. All four are plain ints, so the compiler
              // would not notice a swap.
              return std::array<int, 4>{form.CurrentMeetID, form.CurrentSessionID, form.CurrentEventID,
                                        form.CurrentHeatID};
          },
          .forceLanesReload = [&form] { form.ReloadLanes = true; },
          .sendLaneNamesToVideo =
              [&form] {
                  // With the console port closed or the link not operational, the renewed names
                  // are skipped; nothing here keeps them for later.
                  if (!form.ConsolePortOpen() || form.CurrentComState() != TComState::Operational)
                      return;
                  // The lanes start at CountLanesFrom, not at a fixed number: from 0 with 10 lanes
                  // the loop covers 0 to 9, from 1 with 8 lanes it covers 1 to 8. Each lane is
                  // announced by a call of its own.
                  for (int lane = form.Settings.CountLanesFrom;
                       lane < form.Settings.CountLanesFrom + form.Settings.NumberOfLanes; ++lane)
                      form.Boards->LaneNamesRenewed({ lane });
              },
          .log = [&form](const QString& line) { form.DebugLog(line); },
      })
    , Results(Exchange,
              {
                  .query = [&form](const QString& statement,
                                   const QVariantList& values) { return exportOn(form).SendSQLQry(statement, values); },
                  .fragment =
                      [&form](int heatId, int lenHeatId, float splitDistance) {
                          // Lives until the lambda is left, also when exportOn throws for want of
                          // a database.
                          const platform::WaitCursor waiting;
                          return exportOn(form).ExportHeatResults(
                              heatId, lenHeatId, splitDistance,
                              {form.Settings.CountLanesFrom, form.Settings.NumberOfLanes});
                      },
                  .splitDistance =
                      [&form] {
                          // Lane 0's panel supplies both bus flags, whichever lanes are shown. If
                          // there is no such panel, both flags are false and the pool length is
                          // the only real input.
                          const TLane* lane0 = form.LanePanels[0];
                          return SplitDistance(form.Settings.PoolLength, lane0 && lane0->GetMainBusEnabled(),
                                               lane0 && lane0->GetSecondBusEnabled());
                      },
              })
    , Poll(Exchange, Imports, Results,
           [&form](const QString& text) { form.StatusBar1->setPanelText(EvaluationPanel, text); },
           [&form](const QString& text) { form.ShowMessageNB(text); })
    , form_(form)
{
}

// The caller owns the returned object, but its callback holds this, so it must not be used after
// this TMainWindowSplash is gone.
std::unique_ptr<TSplashRequests> TMainWindowSplash::NameRequests()
{
    // Starting the timer leads back into the requests: its timeout runs RepeatAskNamesTimerTimer,
    // which asks again through the menu item's handler. Calling start() on a running QTimer begins
    // its interval anew.
    return std::make_unique<TSplashNameRequests>(Exchange, [this](bool on) {
        if (on)
            form_.RepeatAskNamesTimer->start();
        else
            form_.RepeatAskNamesTimer->stop();
    });
}

// Gathered anew for each tick and each ProcessSplashFile call, so a changed setting, race state or
// language text counts from the next call on.
TSplashPollInputs TMainWindowSplash::PollInputs() const
{
    // Designated initializers must follow the order in which TSplashPollInputs declares its
    // fields.
    return {.exchangeEnabled = form_.Settings.SplashExchangeEnabled,
            .automaticImport = form_.Settings.AutomaticImportFromSplash,
            .heatRunning = form_.ControllerState == TControllerState::RunningHeat,
            .waitingText = form_.Messages[104],
            .connectedText = form_.Messages[105],
            .meetFailedText = form_.Messages[106],
            .namesFailedText = form_.Messages[107]};
}

// The controller state is handed over as a bare number, so changing the values of TControllerState
// also changes what the status carries.
TSplashHeatState TMainWindowSplash::HeatState(int lenEventId, int lenHeatId) const
{
    return {lenEventId, lenHeatId, form_.Runs.Finished, static_cast<int>(form_.ControllerState)};
}

void TMainWindowSplash::SendCurrentStatus()
{
    // Both Lenex ids come from queries, so without an open database no status is sent.
    if (!(form_.Database && form_.Database->isOpen()))
        return;
    const int lenEventId = RowInt(
        form_.SendSQLQry(QStringLiteral("SELECT Len_EventID FROM Event WHERE ID = ?"), {form_.CurrentEventID}), 0, 0);
    const int lenHeatId =
        RowInt(form_.SendSQLQry(QStringLiteral("SELECT LEN_HeatID FROM Heat WHERE ID = ?"), {form_.Runs.HeatID}), 0, 0);
    form_.SendStatusToSplash(lenEventId, lenHeatId);
}

// Reads the row the Event table stands on, where SendCurrentStatus looks its ids up by query.
// Gives 0 when there is no database object.
int TMainWindowSplash::CurrentLenEventID() const
{
    return form_.Database ? form_.Database->EventADOTable.fieldOrEmpty(QStringLiteral("Len_EventID")).asInteger() : 0;
}

int TMainWindowSplash::CurrentLenHeatID() const
{
    return form_.Database ? form_.Database->HeatADOTable.fieldOrEmpty(QStringLiteral("LEN_HeatID")).asInteger() : 0;
}

// --- the main window's Splash methods -------------------------------------------------

void TForm1::ConnectSplashExchange()
{
    // Must run once for a given set of timers and actions: lambda connections add up, so after a
    // second call each tick would poll twice. With the window as context, the connections end when
    // it is destroyed.
    connect(SplashLiveTick, &QTimer::timeout, this, [this] { SplashLiveTickTimer(SplashLiveTick); });
    connect(RepeatAskNamesTimer, &QTimer::timeout, this, [this] { RepeatAskNamesTimerTimer(RepeatAskNamesTimer); });
    connect(AskSplashForNames, &QAction::triggered, this, [this] { AskSplashForNamesClick(AskSplashForNames); });
    connect(StatusToSplash, &QAction::triggered, this, [this] { StatusToSplashClick(StatusToSplash); });
}

void TForm1::SplashLiveTickTimer(QObject*) { Splash->Poll.Tick(Splash->PollInputs(), *SplashLiveTick); }

bool TForm1::ProcessSplashFile() { return Splash->Poll.ProcessSplashFile(Splash->PollInputs()); }

void TForm1::SendStatusToSplash(int LenEventID, int LenHeatID)
{
    // The enabled setting is passed on, not tested here, so callers need no check of their own.
    SendSplashStatus(Splash->Exchange, Settings.SplashExchangeEnabled, Splash->HeatState(LenEventID, LenHeatID));
}

void TForm1::SendCurrentStatusToSplash() { Splash->SendCurrentStatus(); }

void TForm1::StatusToSplashClick(QObject*) { SendCurrentStatusToSplash(); }

void TForm1::SendAskNamesToSplash(int LenEventID, int LenHeatID)
{
    SplashRequests->AskSplashForNames(LenEventID, LenHeatID);
}

void TForm1::AskSplashForNamesClick(QObject*)
{
    SendAskNamesToSplash(Splash->CurrentLenEventID(), Splash->CurrentLenHeatID());
}

// Asks for the rows that are current at the timeout, not those of the first request: after a move
// from heat 3 to heat 4, the retry asks for heat 4.
void TForm1::RepeatAskNamesTimerTimer(QObject* Sender) { AskSplashForNamesClick(Sender); }

void TForm1::SendResultsToSplash(int LenEventID, int LenHeatID)
{
    QString unwritten;
    Splash->Results.SendResultsToSplash(LenEventID, LenHeatID, unwritten);
}

void TForm1::CreateSplashShare(const QString& ShareName, const QString& Folder)
{
    // The share name comes back through the first callback and is stored under kFilesKey; the
    // second one takes the log lines. The three messages are told apart by position only.
    ShareExchangeFolder(
        ShareName, Folder, { Messages[103], Messages[186], Messages[185] },
        [this](const QString& name) { Tools->WriteString(kFilesKey, kSplashExchangeShareName, name); },
        [this](const QString& line) { DebugLog(line); });
}

// Adds the main window's language file to the one-argument form; while no main window exists the
// name is empty.
void TExportLenForm::FormCreate(QObject* Sender) { FormCreate(Sender, Form1 ? Form1->LanguageFileName : QString()); }
