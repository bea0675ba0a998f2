#include "shell/Unit1.h"

#include "boards/BoardHub.h"
#include "boards/DisplayLibraryDriver.h"
#include "foundations/Constants.h"
#include "platform/AppException.h"
#include "platform/ApplicationTitle.h"
#include "platform/MessageBoxService.h"
#include "shell/AboutUnit.h"
#include "shell/Application.h"
#include "shell/MainWindowSplash.h"
#include "shell/WindowSettingValues.h"
#include "timing/CommDialogUnit.h"
#include "timing/ConsoleLink.h"
#include "timing/ConsoleLinkController.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QTimer>

// The File menu's Exit: the same question as closing the window; on Yes the
// window's release runs once and the program ends.
void TForm1::Exit1Click(QObject* Sender)
{
    bool CanClose = true;
    FormCloseQuery(Sender, CanClose);
    if (!CanClose)
        return;
    FormClose(Sender);
    closedByExit_ = true;
    TApplication::Terminate();
}

void TForm1::FormCloseQuery(QObject* Sender, bool& CanClose)
{
    Q_UNUSED(Sender);
    const int answer = platform::messageBoxService().show(Messages[13], Messages[14],
                                                          platform::MB_YESNO | platform::MB_ICONQUESTION);
    if (answer == platform::IDYES) {
        ClearDisplayBoards();
        CanClose = true;
        try {
            const int state = isMinimized() ? 1 : isMaximized() ? 2 : 0;
            settings::SettingValues values = mainWindowSettingValues(*this);
            values.writeInteger(kControlWindowState, state);
            values.writeInteger(kControlWindowTop, y());
            values.writeInteger(kControlWindowLeft, x());
        } catch (const std::exception& error) {
            DebugLog(QString::fromLocal8Bit(error.what()));
        }
        try {
            if (Database)
                Database->CloseDatabase();
        } catch (const std::exception& error) {
            if (const auto* own = dynamic_cast<const AppException*>(&error))
                ErrorText = own->standardText();
            else
                ErrorText = QStringLiteral("Exception occured: FormCloseQuery") + QString::fromLocal8Bit(error.what());
            DebugLog(ErrorText);
            platform::messageBoxService().show(ErrorText, platform::applicationTitle(),
                                               platform::MB_OK);
        }
    } else {
        CanClose = false;
    }
    DebugLog(QStringLiteral("FormCloseQuery: TForm1::FormCloseQuery") + (CanClose ? QStringLiteral("-1")
                                                                                  : QStringLiteral("0")));
}

// Releases every object the first start-up stage created, so that the window
// can be rebuilt by FormCreate on a change of language. Each release stands
// on its own: one that fails is logged and the others still run.
void TForm1::FormClose(QObject* Sender)
{
    Q_UNUSED(Sender);
    Closing = true;
    const LogSink log = core_.Logger();
    // Input stops first, so nothing received reaches a lane panel being freed.
    core_.Devices.CloseAll();
    // No timer of the window runs on while it is released and built again
    // (the boxes of a change of language run event loops).
    RunReleaseStep(log, QStringLiteral("timers"), [this] {
        for (QTimer* timer : findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
            timer->stop();
        EndHeatBClickDelayTimer->stop();
    });
    RunReleaseStep(log, QStringLiteral("lane panels"), [this] { ReleaseLanePanels(); });
    RunReleaseStep(log, QStringLiteral("layout timer"), [this] { DisplayLibrary->StopLayoutDelayTimer(); });
    core_.Devices.ReleaseAll();
    RunReleaseStep(log, QStringLiteral("Splash lists"), [this] { core_.ResetSplashExchange(); });
    RunReleaseStep(log, QStringLiteral("records"), [this] { core_.ReleaseRecords(); });
    RunReleaseStep(log, QStringLiteral("layout timer"), [this] { DisplayLibrary->ReleaseLayoutDelayTimer(); });
    RunReleaseStep(log, QStringLiteral("database"), [this] { ReleaseDatabase(); });
    DebugLog(QStringLiteral("FormClose:"));
}

void TForm1::FormDestroy(QObject* Sender)
{
    Q_UNUSED(Sender);
    core_.ReleaseSettingsStore();
}

void TForm1::FormActivate(QObject* Sender)
{
    Q_UNUSED(Sender);
    if (Commdialog && Commdialog->isVisible())
        Commdialog->raise();
    if (AboutForm)
        AboutForm->ZipDLLDirectory = core_.ZipDLLDirectory;
}

// Runs every 30 s while the console link is operational, so the computer
// neither sleeps nor stops while a meet is timed.
void TForm1::AvoidStandbyTimer(QObject* Sender)
{
    Q_UNUSED(Sender);
    Link().AvoidStandbyTimer();
}

// Blanks the boards, the display library's data and the classification rows;
// the boards only while the console link is operational. Each driver blanks
// its own output.
void TForm1::ClearDisplayBoards()
{
    Boards->BoardsCleared({ ConsoleLink->Operational(), ReactivateDisplayTimer && ReactivateDisplayTimer->isActive() });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    if (closedByExit_) {
        event->accept();
        return;
    }
    bool CanClose = true;
    FormCloseQuery(this, CanClose);
    if (!CanClose) {
        event->ignore();
        return;
    }
    FormClose(this);
    event->accept();
    QCoreApplication::quit();
}

void TForm1::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate(this);
}
