#include "shell/Unit1.h"

#include "boards/DisplayLibraryDriver.h"
#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "platform/ApplicationTitle.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxService.h"
#include "platform/StatusBar.h"
#include "race/RaceController.h"
#include "settings/SettingValues.h"
#include "shell/Application.h"
#include "shell/InstanceCheck.h"
#include "shell/MainWindowSplash.h"
#include "shell/WindowSettingValues.h"
#include "timing/ShowMessageNBUnit.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

void showPlainMessage(const QString& text)
{
    platform::messageBoxService().show(text, platform::applicationTitle(), platform::MB_OK);
}

// The text of an exception caught by a start-up guard: the full text where the
// throw site is known, else the guard's prefix followed by the message.
QString guardText(const std::exception& error, const QString& prefix)
{
    if (const auto* own = dynamic_cast<const AppException*>(&error))
        return own->standardText();
    return prefix + QString::fromLocal8Bit(error.what());
}

} // namespace

// The first start-up stage: texts, settings, the global settings file, the
// language, the refusal of a second copy, the caption, the lane panels and the
// idle state of the race. It opens no port and no database (that is the second
// stage); every object it creates is created anew when it runs again after a
// change of language.
void TForm1::FormCreate(QObject* Sender)
{
    TApplication::setOnException([this](QObject* sender, const std::exception* error) {
        if (error)
            CatchAppException(sender, *error);
        else
            CatchUnknownException(sender);
    });
    try {
        if (Sender == this)
            KeTools::ScaleForm(this);
        Closing = false;
        ResetRun();
        ClearFirstBlockTimes();
        core_.ResetTexts();
        // A run again starts from the caption without the version added last time.
        if (!ProgramCaption.isEmpty() && windowTitle() == ProgramCaption)
            setWindowTitle(captionBeforeVersion_);
        // A settings file that cannot be used is reported once, with the file
        // and the reason; the store then goes on in memory and the start-up
        // with it.
        core_.OpenSettingsStore([window = QPointer<TForm1>(this)](const QString& text) {
            if (window)
                window->DebugLog(text);
            showPlainMessage(text);
        });
        core_.OpenProgramLog();
        core_.FindDocumentsFolder();
        Race().LumarResultPending = false;

        // Settings, with the values the window applies at once.
        core_.LoadSettings(mainWindowEnvironment(*this));
        settings::SettingValues values = core_.Values();
        for (QWidget* control : std::initializer_list<QWidget*>{TeamPointsHomeL, TeamPointsGuestL, TeamPointsHomeE,
                                                                 TeamPointsHomeUD, TeamPointsGuestE, TeamPointsGuestUD})
            if (control)
                control->setVisible(Settings.ShowTeamPoints);
        AskSplashForNames->setEnabled(Settings.SplashExchangeEnabled);
        HyTekAutoImportTimer->setSingleShot(false);
        if (Settings.HyTekAutoImport) {
            HyTekAutoImportTimer->start();
            OpenGenericScoreboardStartlistDlg->FileName = Settings.HyTekScoreboardFile;
        } else {
            HyTekAutoImportTimer->stop();
        }
        switch (values.readInteger(kControlWindowState)) {
        case 1:
            setWindowState(Qt::WindowMinimized);
            break;
        case 2:
            setWindowState(Qt::WindowMaximized);
            break;
        default:
            setWindowState(Qt::WindowNoState);
            break;
        }

        // Timers.
        DisplayLibrary->CreateLayoutDelayTimer();
        EndHeatBClickDelayTimer->stop();
        EndHeatBClickDelayTimer->setInterval(std::max(0, Settings.MaxDiffTouchpadManual / 10));

        // The [Files] section of the global settings file.
        core_.ReadGlobalFiles();
        TApplication::HelpFile = core_.HelpFileName;

        // Running time and the values kept elsewhere.
        RunTimeTimer->setInterval(std::max(1, values.readInteger(kRuntimeInterval)));
        values.readInteger(kHintShortPause);
        values.readInteger(kHintPause);
        values.readInteger(kHintHidePause);
        core_.ReadExchangeValues();
        if (values.readInteger(kAvoidLumarDaytimeOnRaceStopped) != 0)
            AvoidLumarDayTimeOnRaceStoped->start();
        else
            AvoidLumarDayTimeOnRaceStoped->stop();

        core_.CreateRecords();

        // The main window's texts in the chosen language.
        LoadLanguageFile();

        // A second copy of the program stops here, before it creates anything
        // that could reach a port, a board or the database.
        if (shell::anotherInstanceRunning()) {
            DebugLog(Messages[197]);
            showPlainMessage(Messages[197]);
            TApplication::Terminate();
            return;
        }

        GermanPrinterText = LanguageFileName.toUpper().contains(QStringLiteral("DEUTSCH"));
        core_.CompleteReportTemplates();

        captionBeforeVersion_ = windowTitle();
        setWindowTitle(KeTools::AppendVersion(windowTitle()));
        ProgramCaption = windowTitle();

        const int labelFont = 864 / std::max(1, logicalDpiY());
        for (QLabel* label : {NumTouchesL, AmountDistanceL, DistanceL, TouchesL, HeatL, OfLabel, CntHeatL}) {
            QFont font = label->font();
            font.setPointSize(std::max(1, labelFont));
            label->setFont(font);
        }

        CreateLanePanels();
        FormResize(this);

        // The database components, wired but closed, and the navigation on them.
        CreateDatabase();
        ConnectNavigation(*Database, Settings, [this](int lane) {
            return lane >= 0 && lane < static_cast<int>(LanePanels.size()) ? LanePanels[static_cast<size_t>(lane)]
                                                                             : nullptr;
        });

        // Idle race state.
        FalseStartB->setEnabled(false);
        EndHeatB->setEnabled(false);
        ControllerState = TControllerState::Undefined;
        StatusBar1->setFocusPolicy(Qt::NoFocus);
        ForgetCurrentIds();
        core_.ResetSplashExchange();

        // The Splash exchange files; a failure here leaves the rest of the start-up running.
        try {
            core_.PrepareSplashExchangeFiles();
        } catch (const std::exception& error) {
            ErrorText = guardText(error, QStringLiteral("Exception occured on Splash settings: "));
            DebugLog(ErrorText);
            showPlainMessage(ErrorText);
        }

        DisplayLibrary->Reset();

        // The ports, boards, links and the display library.
        core_.Devices.CreateAll();
    } catch (const std::exception& error) {
        ErrorText = guardText(error, QStringLiteral("Exception occured: TForm1::FormCreate"));
        DebugLog(ErrorText);
        showPlainMessage(ErrorText);
    }
}
