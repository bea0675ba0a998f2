#include "shell/Unit1.h"

#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "platform/ApplicationTitle.h"
#include "platform/FileDialogs.h"
#include "platform/IniFile.h"
#include "platform/MessageBoxService.h"
#include "platform/StatusBar.h"
#include "settings/SettingValues.h"
#include "settings/SettingsLoader.h"
#include "shell/Application.h"
#include "shell/GlobalSettingsFile.h"
#include "shell/InstanceCheck.h"
#include "shell/MainWindowSplash.h"
#include "shell/WindowSettingValues.h"
#include "timing/ShowMessageNBUnit.h"

#include <QAction>
#include <QDir>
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
        Messages.reset();
        // A run again starts from the caption without the version added last time.
        if (!ProgramCaption.isEmpty() && windowTitle() == ProgramCaption)
            setWindowTitle(captionBeforeVersion_);
        Tools = std::make_unique<TRegTools>();
        // A settings file that cannot be used is reported once, with the file
        // and the reason; the store then goes on in memory and the start-up
        // with it.
        TRegTools::SetStoreFaultHandler([window = QPointer<TForm1>(this)](const QString& text) {
            if (window)
                window->DebugLog(text);
            showPlainMessage(text);
        });
        if (DebugLogFile.GetFileName().isEmpty())
            DebugLogFile.Open(KeLog::DefaultFileName());
        CommonDocumentsDir = Tools->GetCommonDocumentsDir();
        HandshakeQuestionOpen = false;
        ShowResultOnLumarPending = false;

        // Settings, with the values the window applies at once.
        const settings::SettingsEnvironment environment = mainWindowEnvironment(*this);
        Settings = settings::loadSettings(*Tools, environment);
        settings::writeMissingDefaults(*Tools, environment, Settings);
        settings::SettingValues values(*Tools, environment, Settings);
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
        ScoreboardFileTime = 0.0;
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
        LayoutDelayTimer = std::make_unique<QTimer>();
        LayoutDelayTimer->setObjectName(QStringLiteral("LayoutDelayTimer"));
        LayoutDelayTimer->setInterval(std::max(0, Settings.TimeToWaitForLaneLayout));
        connect(LayoutDelayTimer.get(), &QTimer::timeout, this, [this] { SwitchToLaneOrientedLayout(); });
        EndHeatBClickDelayTimer->stop();
        EndHeatBClickDelayTimer->setInterval(std::max(0, Settings.MaxDiffTouchpadManual / 10));
        PendingDTPAnswers = 0;

        // The [Files] section of the global settings file.
        const TIniFile ini(globalSettingsFileName(CommonDocumentsDir));
        const GlobalFiles files = readGlobalFiles(ini, KeTools::GetExeDir(), CommonDocumentsDir);
        LanguageFileName = files.LanguageFileName;
        HelpFileName = files.HelpFileName;
        ZipDLLDirectory = files.ZipDLLDirectory;
        SkorvidFileName = files.SkorvidFileName;
        PrintTeamEventResultReportFileName = files.PrintTeamEventResultReportFileName;
        PrintEventResultReportFileName = files.PrintEventResultReportFileName;
        PrintHeatResultReportFileName = files.PrintHeatResultReportFileName;
        TApplication::HelpFile = HelpFileName;
        DebugLog(QStringLiteral("Global settings file: ") + ini.FileName());
        DebugLog(QStringLiteral("Language file: ") + LanguageFileName);
        DebugLog(QStringLiteral("Help file: ") + HelpFileName);
        DebugLog(QStringLiteral("Zip library folder: ") + ZipDLLDirectory);
        DebugLog(QStringLiteral("Skorvid file: ") + SkorvidFileName);

        // Running time and the values kept elsewhere.
        RunTimeTimer->setInterval(std::max(1, values.readInteger(kRuntimeInterval)));
        values.readInteger(kHintShortPause);
        values.readInteger(kHintPause);
        values.readInteger(kHintHidePause);
        WinGrodanLastFile = values.readText(kWinGrodanLastExchangeFile);
        if (values.readInteger(kAvoidLumarDaytimeOnRaceStopped) != 0)
            AvoidLumarDayTimeOnRaceStoped->start();
        else
            AvoidLumarDayTimeOnRaceStoped->stop();

        for (auto& record : CurrentRecords)
            record = std::make_unique<TRecord>();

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
        PrintTeamEventResultReportFileName =
            defaultReportTemplate(PrintTeamEventResultReportFileName, Messages[167], CommonDocumentsDir);
        PrintEventResultReportFileName =
            defaultReportTemplate(PrintEventResultReportFileName, Messages[166], CommonDocumentsDir);
        PrintHeatResultReportFileName =
            defaultReportTemplate(PrintHeatResultReportFileName, Messages[188], CommonDocumentsDir);
        DebugLog(QStringLiteral("Report templates: ") + PrintTeamEventResultReportFileName + QStringLiteral(", ")
                 + PrintEventResultReportFileName + QStringLiteral(", ") + PrintHeatResultReportFileName);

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
        CheckTaktorConnected->stop();
        SearchForHardwareTimeoutTimer->stop();
        LifeTickTimeout->stop();
        FalseStartB->setEnabled(false);
        EndHeatB->setEnabled(false);
        ComState = TComState::ComUndefined;
        ControllerState = TControllerState::Undefined;
        LastConsoleCommand.clear();
        FSBBeepCount = 0;
        DeviceType = 0;
        FirmwareFileName.clear();
        ConsoleVersion.clear();
        ConsoleDayTime = KeTools::GetDayTime();
        ConsoleTimeOffset = 0;
        StatusBar1->setFocusPolicy(Qt::NoFocus);
        ForgetCurrentIds();
        Splash->Exchange.Reset();

        // The Splash exchange files; a failure here leaves the rest of the start-up running.
        try {
            if (!Settings.SplashExchangeDirectory.isEmpty() && Settings.SplashExchangeEnabled) {
                const QString directory = resolveSettingsPath(Settings.SplashExchangeDirectory, CommonDocumentsDir);
                if (!QDir(directory).exists())
                    QDir().mkdir(directory);
                values.readText(kSplashExchangeShareName);
                Splash->Exchange.SetFolder(directory);
            } else {
                Splash->Exchange.SetFolder(QString());
            }
        } catch (const std::exception& error) {
            ErrorText = guardText(error, QStringLiteral("Exception occured on Splash settings: "));
            DebugLog(ErrorText);
            showPlainMessage(ErrorText);
        }

        DeleteWrongTimesAtStart = true;
        LifeTickTime = 0;
        UseSkorvid = false;
        SkorvidLayout = -1;

        // The ports, boards, links and the display library.
        CreateDevices();
    } catch (const std::exception& error) {
        ErrorText = guardText(error, QStringLiteral("Exception occured: TForm1::FormCreate"));
        DebugLog(ErrorText);
        showPlainMessage(ErrorText);
    }
}
