#include "shell/Unit1.h"

#include "foundations/Constants.h"
#include "foundations/KeTools.h"
#include "platform/MessageBoxService.h"
#include "platform/ShellOpen.h"
#include "platform/StatusBar.h"
#include "race/LaneUnit.h"
#include "shell/Application.h"
#include "shell/GlobalSettingsFile.h"
#include "shell/MainWindowLayout.h"
#include "shell/WindowSettingValues.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QScreen>

namespace {

// The rectangle that holds every screen.
QRect desktopRect()
{
    QRect desktop;
    for (const QScreen* screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    return desktop;
}

} // namespace

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize(this);
}

void TForm1::FormResize(QObject*)
{
    if (Closing)
        return;
    const QWidget* client = centralWidget() ? centralWidget() : this;
    const int statusBarHeight = StatusBar1 && StatusBar1->isVisibleTo(this) ? StatusBar1->height() : 0;
    // The lane area is the client area of the window: the central widget and
    // the status bar below it.
    const int clientWidth = client->width();
    const int clientHeight = client->height() + statusBarHeight;
    const int height = mainlayout::lanePanelHeight(clientHeight, statusBarHeight, Settings.NumberOfLanes);
    for (int i = 0; i < mainlayout::kLanePanelCount; ++i) {
        TLane* lane = LanePanels[static_cast<size_t>(i)];
        if (!lane)
            continue;
        const mainlayout::LaneRow row = mainlayout::laneRow(i, height, Settings.NumberOfLanes, Settings.CountLanesFrom,
                                                            Settings.InversCountingDirection,
                                                            Settings.FinishBusOnFirstLane);
        lane->setGeometry(0, row.top, clientWidth, row.height);
        lane->SetMainSideLeft(row.mainSideLeft);
    }
    if (Tools && windowState() == Qt::WindowNoState && isVisible()) {
        try {
            settings::SettingValues values = mainWindowSettingValues(*this);
            values.writeInteger(kControlWindowWidth, frameGeometry().width());
            values.writeInteger(kControlWindowHeight, frameGeometry().height());
        } catch (const std::exception& error) {
            // The size is only a convenience for the next start.
            DebugLog(standardErrorText(error, QStringLiteral("TForm1::FormResize")));
        }
    }
    if (StatusBar1) {
        const QList<int> widths = mainlayout::statusBarPanelWidths(clientWidth);
        for (int i = 0; i < widths.size() && i < StatusBar1->panelCount(); ++i)
            StatusBar1->setPanelWidth(i, widths[i]);
    }
}

void TForm1::RestoreWindowPlacement()
{
    if (!Tools)
        return;
    // Both sizes default to the window's present one.
    settings::SettingValues values = mainWindowSettingValues(*this);
    QPoint topLeft(values.readInteger(kControlWindowLeft), values.readInteger(kControlWindowTop));
    if (windowState() == Qt::WindowNoState) {
        const int width = values.readInteger(kControlWindowWidth);
        const int height = values.readInteger(kControlWindowHeight);
        // The stored size is the outer size; the frame is what the window
        // adds around its contents.
        const QSize frame = frameGeometry().size() - geometry().size();
        resize(std::max(1, width - frame.width()), std::max(1, height - frame.height()));
    }
    const QRect desktop = desktopRect();
    if (desktop.isValid())
        topLeft = mainlayout::keepOnDesktop(topLeft, desktop);
    move(topLeft);
}

void TForm1::HelpClick(QObject*)
{
    // The help file opens where the desktop has a viewer for it; where it
    // is missing or nothing opens it (.chm files on most Linux desktops) the
    // user guide beside the program opens instead.
    const QString& help = TApplication::HelpFile;
    if (!help.isEmpty() && QFileInfo(help).isFile() && platform::shellOpenService().open(help))
        return;
    const QString guide = userGuidePath(KeTools::GetExeDir());
    if (!platform::shellOpenService().open(guide))
        platform::showProgramMessage(QStringLiteral("The user guide cannot be opened on this computer: ") + guide);
}
