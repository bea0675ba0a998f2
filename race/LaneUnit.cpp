/*
 * Builds and drives the panel of one lane. Values from race control go through the setters to
 * labels, gauges and menus; clicks and menu choices go the other way, to the callbacks the owner
 * has installed, each tested before it is called. Several controls hold the state themselves: the
 * shown background is the enabled state, the counter holds the touches and the checked menu item
 * is the status. The controls and menus must be built before FormCreate, which sets them all to
 * their starting values. Times are counted in tenths of a millisecond, timer intervals in
 * milliseconds.
 */
#include "race/LaneUnit.h"

#include "foundations/KeTools.h"
#include "platform/AppException.h"
#include "platform/LocaleService.h"
#include "platform/MessageBoxService.h"
#include "race/LanePanelLayout.h"
#include "race/LaneTimeText.h"

#include <QAction>
#include <QActionGroup>
#include <QContextMenuEvent>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace {

// The background of the whole panel: water with the lane ropes for an enabled
// lane, grey for a disabled one.
class LaneBackground : public QWidget {
public:
    LaneBackground(bool enabled, QWidget* parent) : QWidget(parent), enabled_(enabled) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect r = rect();
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        if (enabled_) {
            gradient.setColorAt(0.0, QColor(214, 236, 255));
            gradient.setColorAt(0.5, QColor(178, 216, 248));
            gradient.setColorAt(1.0, QColor(214, 236, 255));
        } else {
            gradient.setColorAt(0.0, QColor(226, 226, 226));
            gradient.setColorAt(0.5, QColor(200, 200, 200));
            gradient.setColorAt(1.0, QColor(226, 226, 226));
        }
        painter.fillRect(r, gradient);
        // Lane ropes: floats along the top and bottom edges.
        const int floatWidth = std::max(4, r.width() / 120);
        const int ropeHeight = std::max(2, r.height() / 24);
        // The step is 1008 / 120 = 8 pixels on a panel of the design width. The lower limit of 4
        // keeps it above zero on a panel narrower than 120 pixels, where a step of 0 would never
        // end the loop.
        for (int x = 0, i = 0; x < r.width(); x += floatWidth, ++i) {
            QColor colour = enabled_ ? (i % 2 ? QColor(220, 40, 40) : QColor(250, 250, 250))
                                     : (i % 2 ? QColor(160, 160, 160) : QColor(240, 240, 240));
            painter.fillRect(x, 0, floatWidth, ropeHeight, colour);
            painter.fillRect(x, r.height() - ropeHeight, floatWidth, ropeHeight, colour);
        }
    }

private:
    bool enabled_;
};

// The mark of a pool end whose timing bus does not serve the lane.
QPixmap busAbsentPixmap()
{
    QPixmap pixmap(48, 44);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(235, 235, 235));
    painter.setPen(QPen(QColor(120, 120, 120), 2));
    painter.drawRoundedRect(QRectF(4, 4, 40, 36), 4, 4);
    painter.setPen(QPen(QColor(200, 30, 30), 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(12, 10, 36, 34);
    painter.drawLine(36, 10, 12, 34);
    return pixmap;
}

// The mark of the touch pad that took the last touch (or the finish).
QPixmap lastTouchPixmap()
{
    QPixmap pixmap(48, 44);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(30, 160, 60));
    painter.setPen(QPen(QColor(10, 90, 30), 2));
    painter.drawEllipse(QRectF(6, 4, 36, 36));
    painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(14, 22), QPointF(21, 30), QPointF(34, 14)}));
    return pixmap;
}

QFont timeFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    return font;
}

QFont textFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void setFontSize(QWidget* widget, const QFont& base, int points)
{
    QFont font = base;
    // A very small panel can ask for a size of 0, but QFont takes only sizes above zero.
    font.setPointSize(std::max(1, points));
    widget->setFont(font);
}

// A label's background: painted (opaque) or not (the panel shows through).
void setBackground(QWidget* widget, const QColor& colour, bool opaque)
{
    // The colour and the painting are separate: a colour can be stored in the palette while the
    // label stays see-through. Several methods below read the painting flag back as state.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(opaque);
}

// Changes the colour and keeps the label painted or see-through as it was.
void setBackgroundColour(QWidget* widget, const QColor& colour)
{
    setBackground(widget, colour, widget->autoFillBackground());
}

void setOpaque(QWidget* widget, bool opaque)
{
    widget->setAutoFillBackground(opaque);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QLabel* makePicture(QWidget* parent, const char* name, const QPixmap& pixmap)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(pixmap);
    // The drawing has a fixed size of 48 x 44; the label stretches it to the place FormResize
    // gives it.
    label->setScaledContents(true);
    label->hide();
    return label;
}

QTimer* makeTimer(QObject* parent, const char* name, int interval)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setInterval(interval);
    return timer;
}

QAction* makeItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

QAction* makeStatusItem(QMenu* menu, QActionGroup* group, const char* name, const QString& caption)
{
    QAction* action = makeItem(menu, name, caption);
    action->setCheckable(true);
    group->addAction(action);
    return action;
}

} // namespace

TLane::TLane(QWidget* owner) : QWidget(owner)
{
    buildControls();
    buildMenus();
    FormCreate(this);
}

TLane::~TLane() = default;

void TLane::buildControls()
{
    // The resize comes before the controls exist. That works because a widget that is not yet
    // visible gets its resize event later, before it is first shown, so FormResize does not run
    // here on unset pointers.
    resize(1008, 72);
    setAttribute(Qt::WA_OpaquePaintEvent, false);

    LaneImageEnabled = new LaneBackground(true, this);
    LaneImageEnabled->setObjectName(QStringLiteral("LaneImageEnabled"));
    LaneImageDisabled = new LaneBackground(false, this);
    LaneImageDisabled->setObjectName(QStringLiteral("LaneImageDisabled"));
    // The enabled background is left unhidden, so the panel counts as enabled at this point.
    // SetLaneEnabled(false) in FormCreate therefore finds a change and does its full work.
    LaneImageDisabled->hide();

    BusDisabledPictureL = makePicture(this, "BusDisabledPictureL", busAbsentPixmap());
    BusDisabledPictureR = makePicture(this, "BusDisabledPictureR", busAbsentPixmap());
    OrskPictureL = makePicture(this, "OrskPictureL", lastTouchPixmap());
    OrskPictureR = makePicture(this, "OrskPictureR", lastTouchPixmap());

    StartBlockLL = makeLabel(this, "StartBlockLL", QStringLiteral("0"));
    StartBlockRL = makeLabel(this, "StartBlockRL", QStringLiteral("0"));
    StartdiffL = makeLabel(this, "StartdiffL", QStringLiteral("-"));
    StartdiffR = makeLabel(this, "StartdiffR", QStringLiteral("-"));
    // The warning colour is stored now but not painted. The highlight setters later only switch
    // the painting on or off.
    setBackground(StartdiffL, warningColor(), false);
    setBackground(StartdiffR, warningColor(), false);

    NameL = makeLabel(this, "NameL");
    NameL->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ClubNatL = makeLabel(this, "ClubNatL");
    ClubNatL->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    StatusL = makeLabel(this, "StatusL");
    {
        QPalette palette = StatusL->palette();
        palette.setColor(QPalette::WindowText, QColor(255, 0, 128));
        StatusL->setPalette(palette);
    }

    MainL = makeLabel(this, "MainL", QStringLiteral("Main"));
    SecondL = makeLabel(this, "SecondL", QStringLiteral("Second"));

    BlockTimeL = new QProgressBar(this);
    BlockTimeL->setObjectName(QStringLiteral("BlockTimeL"));
    BlockTimeR = new QProgressBar(this);
    BlockTimeR->setObjectName(QStringLiteral("BlockTimeR"));
    for (QProgressBar* gauge : {BlockTimeL, BlockTimeR}) {
        gauge->setOrientation(Qt::Vertical);
        gauge->setTextVisible(false);
        // A starting range only: setGauge replaces the maximum with each new block time, so that
        // the bar starts full.
        gauge->setRange(0, 100000);
        gauge->setValue(0);
    }

    const auto makeButton = [this](const char* name, const QString& caption) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        return button;
    };
    MBL1 = makeButton("MBL1", QStringLiteral("MB1"));
    MBL2 = makeButton("MBL2", QStringLiteral("MB2"));
    MBL3 = makeButton("MBL3", QStringLiteral("MB3"));
    MBR1 = makeButton("MBR1", QStringLiteral("MB1"));
    MBR2 = makeButton("MBR2", QStringLiteral("MB2"));
    MBR3 = makeButton("MBR3", QStringLiteral("MB3"));

    LapTimeL = makeLabel(this, "LapTimeL");
    TotalTimeL = makeLabel(this, "TotalTimeL");
    ManualTimeL = makeLabel(this, "ManualTimeL");
    setBackground(LapTimeL, lapTimeColor(), true);
    setBackground(TotalTimeL, totalTimeColor(), false);
    setBackground(ManualTimeL, manualTimeColor(), false);
    for (QLabel* label : {LapTimeL, TotalTimeL, ManualTimeL})
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    StatusPanel = new QFrame(this);
    StatusPanel->setObjectName(QStringLiteral("StatusPanel"));
    StatusPanel->setFrameShape(QFrame::Panel);
    StatusPanel->setFrameShadow(QFrame::Raised);
    setBackground(StatusPanel, statusPanelColor(), true);
    TouchesL = makeLabel(StatusPanel, "TouchesL", QStringLiteral("0"));
    TouchesL->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    DistanceL = makeLabel(StatusPanel, "DistanceL");
    DistanceL->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    RankL = makeLabel(StatusPanel, "RankL");
    RankL->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    TouchesUD = new UpDownCounter(this);
    TouchesUD->setObjectName(QStringLiteral("TouchesUD"));
    TouchesUD->setMinimum(0);
    // The flag allow lives only for this call. TouchesUDChangingEx moves the counter and the label
    // itself when the change is accepted.
    TouchesUD->onChanging = [this](int newValue, UpDownCounter::Direction direction) {
        bool allow = true;
        TouchesUDChangingEx(TouchesUD, allow, static_cast<short>(newValue), direction);
    };

    BlockTimeMainTimer = makeTimer(this, "BlockTimeMainTimer", 500);
    // The main and turn gauges have a timer each, because the blocks at both ends can count down
    // independently. The 500 ms match the 5000 units that gaugeTick takes off.
    BlockTimeTurnTimer = makeTimer(this, "BlockTimeTurnTimer", 500);
    OverLapTimeTimer = makeTimer(this, "OverLapTimeTimer", 1000);
    TakeManualAutomaticTimer = makeTimer(this, "TakeManualAutomaticTimer", 500);
    StartDiffTimeMainTimer = makeTimer(this, "StartDiffTimeMainTimer", 1000);
    StartDiffTimeTurnTimer = makeTimer(this, "StartDiffTimeTurnTimer", 1000);
    connect(BlockTimeMainTimer, &QTimer::timeout, this, [this] { BlockTimeMainTimerTimer(BlockTimeMainTimer); });
    connect(BlockTimeTurnTimer, &QTimer::timeout, this, [this] { BlockTimeTurnTimerTimer(BlockTimeTurnTimer); });
    connect(OverLapTimeTimer, &QTimer::timeout, this, [this] { OverLapTimeTimerTimer(OverLapTimeTimer); });
    connect(TakeManualAutomaticTimer, &QTimer::timeout, this,
            [this] { TakeManualAutomaticTimerTimer(TakeManualAutomaticTimer); });

    // Mouse: the pictures, the names and the lane numbers report to the panel.
    for (QWidget* control : std::initializer_list<QWidget*>{LaneImageEnabled, LaneImageDisabled, NameL, ClubNatL,
                                                             StatusL, BusDisabledPictureL, BusDisabledPictureR,
                                                             StartBlockLL, StartBlockRL})
        control->installEventFilter(this);

    // Right clicks on the times, the status panel and the counter open the
    // times menu; everything else falls through to the panel's lane menu.
    for (QWidget* control : std::initializer_list<QWidget*>{LapTimeL, TotalTimeL, ManualTimeL, StatusPanel, TouchesL,
                                                             DistanceL, RankL, TouchesUD}) {
        control->setContextMenuPolicy(Qt::CustomContextMenu);
        // The popup needs screen coordinates, while the signal gives a point within the control. A
        // disabled lane does not get this menu.
        connect(control, &QWidget::customContextMenuRequested, this, [this, control](const QPoint& at) {
            if (GetLaneEnabled())
                EditTimesPopup->popup(control->mapToGlobal(at));
        });
    }

    // Stacking: the backgrounds at the bottom, the bus marks above the
    // pictures, the counter and buttons on top.
    LaneImageEnabled->lower();
    LaneImageDisabled->lower();
    TouchesUD->raise();
}

void TLane::buildMenus()
{
    EditLanePopup = new QMenu(this);
    EditLanePopup->setObjectName(QStringLiteral("EditLanePopup"));
    EditLanePopup->setToolTipsVisible(true);
    EditCompetitor = makeItem(EditLanePopup, "EditCompetitor", QStringLiteral("&Edit Competitor"));
    ClearCompetitor1 = makeItem(EditLanePopup, "ClearCompetitor1", QStringLiteral("&Clear Competitor"));
    LaneEnable = makeItem(EditLanePopup, "LaneEnable", QStringLiteral("&Lane Enabled"));
    LaneEnable->setCheckable(true);
    LaneEnable->setChecked(true);
    EditLanePopup->addSeparator()->setObjectName(QStringLiteral("N1"));
    EditTimes = makeItem(EditLanePopup, "EditTimes", QStringLiteral("Edit &Times"));
    StatusMenuEditLane = EditLanePopup->addMenu(QStringLiteral("&Status"));
    StatusMenuEditLane->setObjectName(QStringLiteral("StatusMenuEditLane"));
    StatusMenuEditLane->menuAction()->setObjectName(QStringLiteral("StatusMenuEditLane"));
    StatusMenuEditLane->setToolTipsVisible(true);
    // A QActionGroup lets only one of its items be checked. The same four statuses appear in two
    // menus with a group each, and SetStatus and StatusChanged keep the two in step.
    auto* editLaneGroup = new QActionGroup(this);
    StatusOKEditLane = makeStatusItem(StatusMenuEditLane, editLaneGroup, "StatusOKEditLane", QStringLiteral("OK"));
    StatusDSQEditLane = makeStatusItem(StatusMenuEditLane, editLaneGroup, "StatusDSQEditLane", QStringLiteral("DSQ"));
    StatusDNFEditLane = makeStatusItem(StatusMenuEditLane, editLaneGroup, "StatusDNFEditLane", QStringLiteral("DNF"));
    StatusDNSEditLane = makeStatusItem(StatusMenuEditLane, editLaneGroup, "StatusDNSEditLane", QStringLiteral("DNS"));
    StatusOKEditLane->setChecked(true);

    EditTimesPopup = new QMenu(this);
    EditTimesPopup->setObjectName(QStringLiteral("EditTimesPopup"));
    EditTimesPopup->setToolTipsVisible(true);
    Replacewithm1 = makeItem(EditTimesPopup, "Replacewithm1", QStringLiteral("Take &manual time"));
    // Stays disabled until SetManualTime gets a time above zero or a touch is counted.
    Replacewithm1->setEnabled(false);
    Restorelasttime1 = makeItem(EditTimesPopup, "Restorelasttime1", QStringLiteral("Restore &last time"));
    Timeisok1 = makeItem(EditTimesPopup, "Timeisok1", QStringLiteral("Time is &ok"));
    Timeisok1->setEnabled(false);
    EditTimesPopup->addSeparator()->setObjectName(QStringLiteral("N2"));
    EditTimes1 = makeItem(EditTimesPopup, "EditTimes1", QStringLiteral("Edit &times"));
    EditTimesPopup->addSeparator()->setObjectName(QStringLiteral("N3"));
    touchpp = makeItem(EditTimesPopup, "touchpp", QStringLiteral("Touch +"));
    Touchmm = makeItem(EditTimesPopup, "Touchmm", QStringLiteral("Touch --"));
    StatusMenu = EditTimesPopup->addMenu(QStringLiteral("&Status"));
    StatusMenu->setObjectName(QStringLiteral("StatusMenu"));
    StatusMenu->menuAction()->setObjectName(QStringLiteral("StatusMenu"));
    StatusMenu->setToolTipsVisible(true);
    auto* timesGroup = new QActionGroup(this);
    StatusOK = makeStatusItem(StatusMenu, timesGroup, "StatusOK", QStringLiteral("OK"));
    StatusDSQ = makeStatusItem(StatusMenu, timesGroup, "StatusDSQ", QStringLiteral("DSQ"));
    StatusDNF = makeStatusItem(StatusMenu, timesGroup, "StatusDNF", QStringLiteral("DNF"));
    StatusDNS = makeStatusItem(StatusMenu, timesGroup, "StatusDNS", QStringLiteral("DNS"));
    StatusOK->setChecked(true);

    connect(EditCompetitor, &QAction::triggered, this, [this] { EditCompetitorClick(EditCompetitor); });
    connect(ClearCompetitor1, &QAction::triggered, this, [this] { ClearCompetitor1Click(ClearCompetitor1); });
    connect(LaneEnable, &QAction::triggered, this, [this] { LaneEnableClick(LaneEnable); });
    connect(EditTimes, &QAction::triggered, this, [this] { EditTimesClick(EditTimes); });
    connect(Replacewithm1, &QAction::triggered, this, [this] { Replacewithm1Click(Replacewithm1); });
    connect(Restorelasttime1, &QAction::triggered, this, [this] { Restorelasttime1Click(Restorelasttime1); });
    connect(Timeisok1, &QAction::triggered, this, [this] { Timeisok1Click(Timeisok1); });
    connect(EditTimes1, &QAction::triggered, this, [this] { EditTimes1Click(EditTimes1); });
    connect(touchpp, &QAction::triggered, this, [this] { touchppClick(touchpp); });
    connect(Touchmm, &QAction::triggered, this, [this] { TouchmmClick(Touchmm); });
    // The triggered signal comes from a user's choice and not from setChecked. SetStatus can
    // therefore check items without running StatusChanged and reporting the status back to the
    // owner.
    for (QAction* item : {StatusOKEditLane, StatusDSQEditLane, StatusDNFEditLane, StatusDNSEditLane, StatusOK, StatusDSQ,
                          StatusDNF, StatusDNS})
        connect(item, &QAction::triggered, this, [this, item] { StatusChanged(item); });
}

// ---------------------------------------------------------------------------
// Creation

void TLane::FormCreate(QObject*)
{
    // An exception ends in ErrorText and a message box and does not leave the constructor, so the
    // panel exists even if its starting values were not all set.
    try {
        MainBusEnabled = false;
        SecondBusEnabled = false;
        LaneNumber = 0;
        LaneID = 0;
        SetLaneEnabled(false);
        SimulatorEnabled = false;
        MainSideLeft = true;
        for (QPushButton* button : {MBL1, MBL2, MBL3, MBR1, MBR2, MBR3}) {
            // Old connections to this panel are dropped first, so running FormCreate again would
            // not make one click call the handler twice.
            QObject::disconnect(button, &QPushButton::clicked, this, nullptr);
            const bool left = button == MBL1 || button == MBL2 || button == MBL3;
            connect(button, &QPushButton::clicked, this,
                    [this, button, left] { left ? MBLClick(button) : MBRClick(button); });
        }
        // The owner installs its callbacks after construction; whatever was set before this point
        // is lost. While they are empty, the resets in this method report nothing.
        OnBeforeTouchesChanged = nullptr;
        OnLaneEnabledChanged = nullptr;
        OnTimeSimulated = nullptr;
        OnEditCompetitor = nullptr;
        OnClearCompetitor = nullptr;
        OnEraseBlockTime = nullptr;
        OnReplaceWithManualEvent = nullptr;
        OnTouchesWarningEvent = nullptr;
        OnDiffTimeWarningEvent = nullptr;
        OnRestoreLastTimeEvent = nullptr;
        OnTimeIsOkEvent = nullptr;
        OnEditTimes = nullptr;
        OnLaneStatusChanged = nullptr;
        OnLapOverTime = nullptr;
        OnNewRecord = nullptr;
        TimeInSecondsMode = false;
        PrecisionStartblock = 2;
        PrecisionManualButtons = 2;
        PrecisionTouchpads = 2;
        MonitorLapTimes = true;
        // 100000 units are 10 seconds: the margin by which a lap may run over before SetLapTime's
        // timer reports it.
        LapOverTime = 100000;
        TakeManualAutomatic = false;
        ShowNewRecord = false;
        TakeManualAutomaticTimer->stop();
        TakeManualAutomaticTimer->setInterval(500);
        // Comes last because it ends in ClearLane, which writes the times with the precisions and
        // the seconds mode set above.
        ResetPictures();
    } catch (const std::exception& error) {
        ErrorText = standardErrorText(error, QStringLiteral("TLane::FormCreate"));
        platform::messageBoxService().show(ErrorText, QString(), platform::MB_OK);
    } catch (...) {
        ErrorText = unknownErrorText(QStringLiteral("TLane::FormCreate"));
        platform::messageBoxService().show(ErrorText, QString(), platform::MB_OK);
    }
}

// ---------------------------------------------------------------------------
// Colours

QColor TLane::backgroundOf(const QWidget* control)
{
    return control->palette().color(QPalette::Window);
}

bool TLane::isOpaque(const QWidget* control)
{
    return control->autoFillBackground();
}

// ---------------------------------------------------------------------------
// Enabled state, buses and ends

bool TLane::GetLaneEnabled() const
{
    // Uses isHidden and not isVisible: isVisible is also false while the window around the panel
    // is not shown, which would make each lane look disabled.
    return !LaneImageEnabled->isHidden();
}

void TLane::SetLaneEnabled(bool enabled)
{
    // Without a change nothing is done, so repeated calls neither reset colours nor stop the
    // gauges.
    if (GetLaneEnabled() == enabled)
        return;
    LaneImageEnabled->setVisible(enabled);
    LaneImageDisabled->setVisible(!enabled);
    EditCompetitor->setEnabled(enabled);
    LaneEnable->setChecked(enabled);
    if (enabled) {
        // The marks are set again from the stored flags, since their visibility depends on the bus
        // and not on the lane being enabled.
        SetMainBusEnabled(MainBusEnabled);
        SetSecondBusEnabled(SecondBusEnabled);
        setOpaque(TotalTimeL, true);
    } else {
        setBackgroundColour(LapTimeL, lapTimeColor());
        setBackground(TotalTimeL, totalTimeColor(), false);
        setBackground(ManualTimeL, manualTimeColor(), false);
        // A disabled lane must not go on counting down; a time of 0 also stops the gauge's timer.
        SetBlockTimeMain(0);
        SetBlockTimeTurn(0);
    }
    StatusPanel->setEnabled(enabled);
    // The stored flag is passed in again because the colour of the status panel depends on the
    // enabled state. Enabling a lane whose warning still stands therefore also calls
    // OnTouchesWarningEvent again.
    SetTouchesWarning(TouchesWarning);
    // The backgrounds and the bus marks are left out on purpose of the click: they must still take
    // the mouse on a disabled lane, or a click could not enable it again.
    for (QWidget* control : std::initializer_list<QWidget*>{LapTimeL, TotalTimeL, ManualTimeL, StartBlockLL,
                                                             StartBlockRL, StartdiffL, StartdiffR, NameL, ClubNatL,
                                                             StatusL, TouchesL, DistanceL, RankL, MainL, SecondL,
                                                             BlockTimeL, BlockTimeR, TouchesUD})
        control->setEnabled(enabled);
}

// The picture marks a bus that is absent, so it shows when enabled is false. Which picture belongs
// to the main end depends on MainSideLeft, so after a change of side both bus setters have to run
// again.
void TLane::SetMainBusEnabled(bool enabled)
{
    MainBusEnabled = enabled;
    (MainSideLeft ? BusDisabledPictureL : BusDisabledPictureR)->setVisible(!enabled);
}

void TLane::SetSecondBusEnabled(bool enabled)
{
    SecondBusEnabled = enabled;
    (MainSideLeft ? BusDisabledPictureR : BusDisabledPictureL)->setVisible(!enabled);
}

void TLane::SetMainSideLeft(bool left)
{
    MainSideLeft = left;
    // Takes the places from the pictures as they are laid out now, so the pictures need their
    // geometry first; FormResize keeps to that order. Only the x position of the two captions
    // changes.
    const QRect mainPlace = (left ? OrskPictureL : OrskPictureR)->geometry();
    const QRect secondPlace = (left ? OrskPictureR : OrskPictureL)->geometry();
    MainL->move(mainPlace.left(), MainL->y());
    SecondL->move(secondPlace.left(), SecondL->y());
    // Each call sets a different picture. Together they rewrite both, so no mark is left over from
    // the former side.
    SetSecondBusEnabled(SecondBusEnabled);
    SetMainBusEnabled(MainBusEnabled);
}

void TLane::SetSimulatorEnabled(bool enabled)
{
    SimulatorEnabled = enabled;
    for (QPushButton* button : {MBL1, MBL2, MBL3, MBR1, MBR2, MBR3})
        button->setVisible(enabled);
}

void TLane::SetTakeManualAutomaticTime(int ms)
{
    TakeManualAutomaticTimer->setInterval(std::max(0, ms));
}

// ---------------------------------------------------------------------------
// Texts

void TLane::SetLaneNumber(int number)
{
    // This number is also what the callbacks hand to the owner to name the lane.
    LaneNumber = number;
    StartBlockLL->setText(QString::number(number));
    StartBlockRL->setText(StartBlockLL->text());
}

QString TLane::GetCompetitorName() const
{
    return NameL->text();
}

void TLane::SetCompetitorName(const QString& name)
{
    NameL->setText(name);
}

QString TLane::GetClubNation() const
{
    return ClubNatL->text();
}

void TLane::SetClubNation(const QString& clubNation)
{
    ClubNatL->setText(clubNation);
}

void TLane::SetDistanceText(const QString& text)
{
    DistanceL->setText(text);
}

void TLane::SetRank(int rank)
{
    Rank = rank;
    // A negative rank shows a question mark, 0 shows nothing and 3 shows "3.".
    if (rank < 0)
        RankL->setText(QStringLiteral("?"));
    else if (rank == 0)
        RankL->clear();
    else
        RankL->setText(QString::number(rank) + QLatin1Char('.'));
}

// ---------------------------------------------------------------------------
// Times

void TLane::showTime(QLabel* label, TTimeValue time, int precision)
{
    label->setText(laneTimeText(time, precision, TimeInSecondsMode, platform::localeSeparators()));
}

void TLane::SetLapTime(TTimeValue time)
{
    // The timer belongs to the lap before this one; it must not report a lap that has just ended.
    OverLapTimeTimer->stop();
    if (time < 0) {
        showTime(LapTimeL, time, PrecisionTouchpads);
        // A missing lap breaks the chain: with PreviousLap at 0 the next lap is not compared with
        // anything.
        PreviousLap = 0;
    } else {
        showTime(LapTimeL, time, PrecisionTouchpads);
        if (MonitorLapTimes) {
            // The counter has to hold the new touch count already, which is why RefreshLanePanel
            // calls SetTouches before SetLapTime.
            const int touches = GetTouches();
            if (touches > 0 && touches < GetMaxTouches() && time > 0) {
                // Allows the next lap as long as this one plus the margin. A lap of 30 s is 300000
                // units; with 100000 added and divided by 10 the timer runs for 40000 ms. The sum
                // is made in 64 bits so that it cannot overflow.
                const qint64 interval = (static_cast<qint64>(time) + LapOverTime) / 10;
                OverLapTimeTimer->setInterval(static_cast<int>(std::clamp<qint64>(interval, 0, INT32_MAX)));
                OverLapTimeTimer->start();
            }
            // A lap far shorter than the one before is reported at once: 450000 followed by 300000
            // differs by 150000, more than a margin of 100000. The handler also stops the timer
            // started just above, so the lap is not reported twice.
            if (touches > 1 && PreviousLap > 0
                && static_cast<qint64>(PreviousLap) - time > static_cast<qint64>(LapOverTime))
                OverLapTimeTimerTimer(this);
        }
        PreviousLap = time;
    }
    LapTime = time;
}

QString TLane::GetTotalTimeText() const
{
    return TotalTimeL->text();
}

void TLane::SetTotalTime(TTimeValue time)
{
    showTime(TotalTimeL, time, PrecisionTouchpads);
    TotalTime = time;
}

void TLane::SetManualTime(TTimeValue time)
{
    showTime(ManualTimeL, time, PrecisionManualButtons);
    // Only a time above zero can be taken over, so 0 and the negative "no time" disable the menu
    // item. A timer already running is left alone; its handler tests ManualTime itself.
    if (time <= 0) {
        Replacewithm1->setEnabled(false);
    } else {
        Replacewithm1->setEnabled(true);
        // A running timer is not started again, so further button presses do not push the decision
        // back.
        if (!TakeManualAutomaticTimer->isActive())
            TakeManualAutomaticTimer->start();
    }
    ManualTime = time;
}

// ---------------------------------------------------------------------------
// Start differences and start-block gauges

QLabel* TLane::mainStartDiffLabel() const
{
    // Main and turn name the pool ends, L and R the sides of the panel. This helper and the three
    // after it do the mapping, so the other methods can work with the ends alone.
    return MainSideLeft ? StartdiffL : StartdiffR;
}

QLabel* TLane::turnStartDiffLabel() const
{
    return MainSideLeft ? StartdiffR : StartdiffL;
}

QProgressBar* TLane::mainGauge() const
{
    return MainSideLeft ? BlockTimeL : BlockTimeR;
}

QProgressBar* TLane::turnGauge() const
{
    return MainSideLeft ? BlockTimeR : BlockTimeL;
}

void TLane::SetStartDiffMain(TTimeValue value)
{
    // A highlighted label keeps its text, so the value that caused the highlight stays readable.
    // The new value is still stored below.
    if (!isOpaque(mainStartDiffLabel()))
        mainStartDiffLabel()->setText(laneStartDiffText(value, PrecisionStartblock));
    StartDiffMain = value;
}

void TLane::SetStartDiffTurn(TTimeValue value)
{
    if (!isOpaque(turnStartDiffLabel()))
        turnStartDiffLabel()->setText(laneStartDiffText(value, PrecisionStartblock));
    StartDiffTurn = value;
}

bool TLane::GetStartDiffMainHighlight() const
{
    // The highlight has no field of its own; the label's painting flag is the state.
    return isOpaque(mainStartDiffLabel());
}

void TLane::SetStartDiffMainHighlight(bool highlight)
{
    setOpaque(mainStartDiffLabel(), highlight);
}

bool TLane::GetStartDiffTurnHighlight() const
{
    return isOpaque(turnStartDiffLabel());
}

void TLane::SetStartDiffTurnHighlight(bool highlight)
{
    setOpaque(turnStartDiffLabel(), highlight);
}

TTimeValue TLane::GetBlockTimeMain() const
{
    // The bar's value is the only store of the block time, so the answer shrinks while the gauge
    // counts down.
    return mainGauge()->value();
}

TTimeValue TLane::GetBlockTimeTurn() const
{
    return turnGauge()->value();
}

// The gauge is drawn with the window's next paint, not at once: a burst of
// records must not wait for each bar to be painted (a progress bar would
// paint itself at once when its value reaches its maximum).
void TLane::setGauge(QProgressBar* gauge, QTimer* timer, TTimeValue time)
{
    timer->stop();
    // A time below one tick of half a second could not be counted down and is treated as none, as
    // is any time on a disabled lane.
    if (!GetLaneEnabled() || time < 5000)
        time = 0;
    // With updates switched off, setValue cannot paint at once. Switching them on again below asks
    // for a normal, later paint.
    gauge->setUpdatesEnabled(false);
    if (time > 0) {
        timer->start();
        // The maximum must be raised before the value is set, because a progress bar ignores a
        // value above its maximum: 150000 would be lost on a bar that ends at 100000.
        gauge->setMaximum(time);
    }
    gauge->setValue(time);
    gauge->setUpdatesEnabled(true);
}

void TLane::SetBlockTimeMain(TTimeValue time)
{
    setGauge(mainGauge(), BlockTimeMainTimer, time);
}

void TLane::SetBlockTimeTurn(TTimeValue time)
{
    setGauge(turnGauge(), BlockTimeTurnTimer, time);
}

void TLane::gaugeTick(QProgressBar* gauge, bool main)
{
    // Takes half a second off per tick. A time of 12000 goes to 7000 and then to 2000, which is
    // below one tick, so the gauge ends at the second tick.
    gauge->setValue(std::max(0, gauge->value() - 5000));
    if (gauge->value() >= 5000)
        return;
    QLabel* label = main ? mainStartDiffLabel() : turnStartDiffLabel();
    // Setting 0 goes through setGauge, which stops the timer; otherwise it would go on ticking on
    // an empty bar.
    if (main)
        SetBlockTimeMain(0);
    else
        SetBlockTimeTurn(0);
    // The start difference disappears together with the gauge, unless it is highlighted.
    if (!isOpaque(label))
        label->setText(QStringLiteral("-"));
}

void TLane::BlockTimeMainTimerTimer(QObject*)
{
    gaugeTick(mainGauge(), true);
}

void TLane::BlockTimeTurnTimerTimer(QObject*)
{
    gaugeTick(turnGauge(), false);
}

// ---------------------------------------------------------------------------
// Touch counter

int TLane::GetTouches() const
{
    return TouchesUD->position();
}

int TLane::GetMaxTouches() const
{
    return TouchesUD->maximum();
}

void TLane::SetTouches(int touches)
{
    // Takes the same path as a click on the counter, so OnBeforeTouchesChanged can refuse the
    // change here too. A count out of range or equal to the present one skips it, and only the
    // marks are refreshed.
    if (touches >= 0 && touches <= GetMaxTouches() && touches != GetTouches()) {
        bool allow = true;
        TouchesUDChangingEx(TouchesUD, allow, static_cast<short>(touches),
                            touches > GetTouches() ? UpDownCounter::Up : UpDownCounter::Down);
    }
    UpdateLastTouchPictures(touches);
}

void TLane::SetMaxTouches(int maxTouches)
{
    // Anything outside 1 to 400 becomes 400, so 0 means the widest range and not a race without
    // touches. The limit also keeps each count within the short that TouchesUDChangingEx takes.
    if (maxTouches <= 0 || maxTouches > 400)
        maxTouches = 400;
    TouchesUD->setMaximum(maxTouches);
    UpdateLastTouchPictures(GetTouches());
}

void TLane::TouchesUDChangingEx(QObject*, bool& AllowChange, short NewValue, UpDownCounter::Direction Direction)
{
    // The owner is asked before anything moves and can clear AllowChange.
    if (OnBeforeTouchesChanged)
        OnBeforeTouchesChanged(this, LaneNumber, NewValue, AllowChange);
    // A refused change writes the label again from the counter, so both still show the old count.
    if (Direction == UpDownCounter::None || !AllowChange) {
        TouchesL->setText(QString::number(GetTouches()));
        return;
    }
    TouchesUD->setPosition(NewValue);
    TouchesL->setText(QString::number(NewValue));
    UpdateLastTouchPictures(NewValue);
    // Below the maximum the lane is still racing. Reaching the maximum is the finish: no further
    // touch can be added, the last time can be restored, and the total is compared with the
    // records.
    if (NewValue < GetMaxTouches()) {
        Restorelasttime1->setEnabled(false);
        touchpp->setEnabled(true);
    } else {
        Restorelasttime1->setEnabled(true);
        touchpp->setEnabled(false);
        CheckNewRecord();
    }
    Touchmm->setEnabled(NewValue > 0);
    Replacewithm1->setEnabled(NewValue > 0);
}

void TLane::UpdateLastTouchPictures(int n)
{
    const int m = GetMaxTouches();
    QLabel* mainMark = MainSideLeft ? OrskPictureL : OrskPictureR;
    QLabel* secondMark = MainSideLeft ? OrskPictureR : OrskPictureL;
    // The mark of the second end needs both buses, since the touch before the finish is taken at
    // the far end.
    const bool bothBuses = MainBusEnabled && SecondBusEnabled;
    // With a maximum of 4 and both buses in use, touch 3 marks the second end, touch 4 marks both
    // ends, and lower counts mark neither. With a single touch the test m > 1 keeps the mark away
    // at 0 touches, before the lane has touched at all.
    if (n == m) {
        mainMark->setVisible(true);
        secondMark->setVisible(bothBuses);
    } else if (n == m - 1 && m > 1 && bothBuses) {
        mainMark->setVisible(false);
        secondMark->setVisible(true);
    } else {
        mainMark->setVisible(false);
        secondMark->setVisible(false);
    }
}

// ---------------------------------------------------------------------------
// Warnings

void TLane::updateTimeIsOkItem()
{
    Timeisok1->setEnabled(TouchesWarning || DiffTimeWarning);
}

void TLane::SetTouchesWarning(bool warning)
{
    // On a disabled lane only the grey colour is set and nothing is reported. The flag is still
    // stored below, so SetLaneEnabled can bring the warning back.
    if (!GetLaneEnabled()) {
        setBackgroundColour(StatusPanel, statusPanelDisabledColor());
    } else if (warning) {
        setBackgroundColour(StatusPanel, warningColor());
        Timeisok1->setEnabled(true);
        if (OnTouchesWarningEvent)
            OnTouchesWarningEvent(this, LaneNumber);
    } else {
        setBackgroundColour(StatusPanel, statusPanelColor());
        // The item serves both warnings, so it stays enabled while the other one stands.
        Timeisok1->setEnabled(DiffTimeWarning);
    }
    // Stored last, so the callback above still finds the old value.
    TouchesWarning = warning;
}

void TLane::SetDiffTimeWarning(bool warning)
{
    if (warning) {
        // This colour is more than a sign for the operator: TakeManualAutomaticTimerTimer reads it
        // and leaves a manual time alone while it is set.
        setBackground(ManualTimeL, warningColor(), true);
        Timeisok1->setEnabled(true);
        if (OnDiffTimeWarningEvent)
            OnDiffTimeWarningEvent(this, LaneNumber);
    } else {
        setBackground(ManualTimeL, manualTimeColor(), false);
        Timeisok1->setEnabled(TouchesWarning);
    }
    DiffTimeWarning = warning;
}

// ---------------------------------------------------------------------------
// Status

void TLane::SetStatus(LaneStatus status)
{
    const int value = static_cast<int>(status);
    // A value outside 1 to 3 checks the OK items, since the index must stay within the two arrays.
    const int index = (value >= 1 && value <= 3) ? value : 0;
    QAction* const times[4] = {StatusOK, StatusDSQ, StatusDNF, StatusDNS};
    QAction* const lane[4] = {StatusOKEditLane, StatusDSQEditLane, StatusDNFEditLane, StatusDNSEditLane};
    // Checks the item in both menus. GetStatus reads only the times menu, but the operator can
    // open either.
    times[index]->setChecked(true);
    lane[index]->setChecked(true);
    ShowStatus(status);
}

LaneStatus TLane::GetStatus() const
{
    if (StatusDSQ->isChecked())
        return LaneStatus::DSQ;
    if (StatusDNF->isChecked())
        return LaneStatus::DNF;
    if (StatusDNS->isChecked())
        return LaneStatus::DNS;
    return LaneStatus::None;
}

void TLane::ShowStatus(LaneStatus status)
{
    // An unknown status leaves the text as it is
    if (status == LaneStatus::None)
        StatusL->clear();
    else if (!LaneStatusText(status).isEmpty())
        StatusL->setText(LaneStatusText(status));
}

void TLane::StatusChanged(QObject* Sender)
{
    QAction* const times[4] = {StatusOK, StatusDSQ, StatusDNF, StatusDNS};
    QAction* const lane[4] = {StatusOKEditLane, StatusDSQEditLane, StatusDNFEditLane, StatusDNSEditLane};
    const bool fromTimes = std::find(std::begin(times), std::end(times), Sender) != std::end(times);
    const bool fromLane = std::find(std::begin(lane), std::end(lane), Sender) != std::end(lane);
    // Copies the choice from the menu that was used to the other one. This has to happen before
    // GetStatus is called, because a choice in the lane menu is not yet visible in the times menu
    // that GetStatus reads.
    for (int i = 0; i < 4; ++i) {
        if (fromTimes && times[i]->isChecked())
            lane[i]->setChecked(true);
        if (!fromTimes && lane[i]->isChecked())
            times[i]->setChecked(true);
    }
    if ((fromTimes || fromLane) && OnLaneStatusChanged)
        OnLaneStatusChanged(this, LaneNumber, GetStatus());
    // The status is read again after the callback, so a status the owner has changed meanwhile is
    // the one shown.
    ShowStatus(GetStatus());
}

// ---------------------------------------------------------------------------
// Records

const TRecord& TLane::SetRecord(int index, const TRecord& record)
{
    TRecord& slot = CurrentRecords.at(static_cast<size_t>(index));
    slot = record;
    // The reference is to the stored copy and not to the argument, so it does not depend on how
    // long the argument lives.
    return slot;
}

void TLane::CheckNewRecord()
{
    if (!ShowNewRecord) {
        setBackground(TotalTimeL, totalTimeColor(), false);
        return;
    }
    // Without a total there is nothing to compare; a time of 0 would beat each record.
    if (TotalTime <= 0)
        return;
    for (int i = 0; i < 3; ++i) {
        const int recordTime = CurrentRecords[static_cast<size_t>(i)].RecordTime;
        // Slots without a time are skipped, and an equal time is no record. A total of 600000
        // against records of 590000, 610000 and 0 reports only index 1. The loop goes on after a
        // hit, as one swim can beat several records.
        if (recordTime > 0 && TotalTime < recordTime) {
            setBackground(TotalTimeL, newRecordColor(), true);
            if (OnNewRecord)
                OnNewRecord(this, LaneNumber, i);
        }
    }
}

// ---------------------------------------------------------------------------
// Clearing

void TLane::ClearLane()
{
    SetTouchesWarning(false);
    SetDiffTimeWarning(false);
    for (QLabel* label : {StartdiffL, StartdiffR}) {
        label->setText(QStringLiteral("-"));
        // The highlight is removed along with the text; a label left highlighted would refuse the
        // next start difference.
        setOpaque(label, false);
    }
    SetLapTime(0);
    SetTotalTime(0);
    SetManualTime(0);
    // If the count is not 0 yet, this goes through TouchesUDChangingEx, and the owner is asked as
    // for any other change.
    SetTouches(0);
    SetBlockTimeMain(0);
    SetBlockTimeTurn(0);
    StartDiffMain = 0;
    StartDiffTurn = 0;
    // Resets the menus and the text without calling OnLaneStatusChanged, so clearing the panel
    // does not by itself write a status.
    SetStatus(LaneStatus::None);
    SetRank(0);
    StartDiffTimeMainTimer->stop();
    StartDiffTimeTurnTimer->stop();
    PreviousLap = 0;
    setBackground(TotalTimeL, totalTimeColor(), false);
}

void TLane::ResetPictures()
{
    OrskPictureL->hide();
    OrskPictureR->hide();
    // Both marks are shown because FormCreate starts with both buses off; SetMainBusEnabled and
    // SetSecondBusEnabled hide them later.
    BusDisabledPictureL->show();
    BusDisabledPictureR->show();
    BlockTimeL->setValue(0);
    BlockTimeR->setValue(0);
    ClearLane();
}

// ---------------------------------------------------------------------------
// Timers

void TLane::OverLapTimeTimerTimer(QObject*)
{
    if (OnLapOverTime)
        OnLapOverTime(this, LaneNumber);
    // A QTimer repeats until it is stopped, so this makes it one report per lap. SetLapTime starts
    // it again.
    OverLapTimeTimer->stop();
}

void TLane::TakeManualAutomaticTimerTimer(QObject* Sender)
{
    // One decision for each start of the timer; SetManualTime starts it again with a later press.
    TakeManualAutomaticTimer->stop();
    if (!TakeManualAutomatic || ManualTime <= 0)
        return;
    // Decides whether the manual time belongs to a new touch. It must lie more than half a lap
    // after the last total: with a lap of 300000 and a total of 900000 the limit is 1050000, so
    // 905000 is the press for the touch already timed and 1200000 is a touch the pad missed.
    // Without lap and total this is the first touch, and the time is taken.
    if (LapTime > 0 || TotalTime > 0) {
        // A total without a lap gives no measure for the next touch, so nothing is taken over.
        if (LapTime <= 0)
            return;
        if (static_cast<qint64>(LapTime / 2) + TotalTime >= ManualTime)
            return;
    }
    // While the difference warning is shown, the choice between the two times is left to the
    // operator.
    if (backgroundOf(ManualTimeL) == warningColor())
        return;
    Replacewithm1Click(Sender);
}

// ---------------------------------------------------------------------------
// Popup commands

void TLane::EditCompetitorClick(QObject*)
{
    if (OnEditCompetitor)
        OnEditCompetitor(this, LaneNumber);
}

void TLane::ClearCompetitor1Click(QObject*)
{
    if (OnClearCompetitor)
        OnClearCompetitor(this, LaneNumber);
}

void TLane::LaneEnableClick(QObject*)
{
    // Works from the enabled state and not from the item's check mark, which Qt has already
    // toggled by now; SetLaneEnabled sets the mark again to match.
    SetLaneEnabled(!GetLaneEnabled());
}

void TLane::EditTimesClick(QObject*)
{
    if (OnEditTimes)
        OnEditTimes(this, LaneNumber);
}

void TLane::EditTimes1Click(QObject*)
{
    if (OnEditTimes)
        OnEditTimes(this, LaneNumber);
}

void TLane::Replacewithm1Click(QObject* Sender)
{
    // The sender passed on is the menu item or the timer and not the panel, unlike in the other
    // callbacks, so a receiver must not take it for a TLane.
    if (OnReplaceWithManualEvent)
        OnReplaceWithManualEvent(Sender, LaneNumber);
    if (GetTouches() >= GetMaxTouches()) {
        // CheckNewRecord paints the total when a record is beaten but does not take the colour
        // away when none is. It is removed first, in case the time replaced was a record and the
        // new one is not.
        setBackground(TotalTimeL, totalTimeColor(), false);
        CheckNewRecord();
    }
}

void TLane::Restorelasttime1Click(QObject*)
{
    if (OnRestoreLastTimeEvent)
        OnRestoreLastTimeEvent(this, LaneNumber);
}

void TLane::Timeisok1Click(QObject*)
{
    if (OnTimeIsOkEvent)
        OnTimeIsOkEvent(this, LaneNumber);
}

void TLane::touchppClick(QObject*)
{
    // No range test is needed here or in TouchmmClick, because SetTouches does not move the
    // counter below 0 or above the maximum.
    SetTouches(GetTouches() + 1);
}

void TLane::TouchmmClick(QObject*)
{
    SetTouches(GetTouches() - 1);
}

QMenu* TLane::PopupMenuOf(QWidget* control) const
{
    // The same controls that buildControls connects to the times menu; a control added there
    // belongs in this list too.
    for (const QWidget* timesControl : std::initializer_list<const QWidget*>{
             LapTimeL, TotalTimeL, ManualTimeL, StatusPanel, TouchesL, DistanceL, RankL, TouchesUD})
        if (control == timesControl)
            return EditTimesPopup;
    return EditLanePopup;
}

// ---------------------------------------------------------------------------
// Mouse and simulator

bool TLane::simulatorReady() const
{
    return OnTimeSimulated && SimulatorEnabled && GetLaneEnabled();
}

void TLane::simulate(int channel, bool leftEnd, bool upper, int touchNr)
{
    if (!simulatorReady())
        return;
    // The letter tells the receiver the end and the direction: S or T by isLeftMain, upper case
    // for a press and lower case for a release. 'S' is 83, and 83 - 65 + 97 = 115 is 's'.
    char source = isLeftMain(leftEnd) ? 'S' : 'T';
    if (!upper)
        source = static_cast<char>(source - 'A' + 'a');
    OnTimeSimulated(this, LaneNumber, channel, source, touchNr, 1, KeTools::GetDayTime());
}

void TLane::FormMouseDown(QObject* Sender, Qt::MouseButton Button, int X, int)
{
    if (Button == Qt::LeftButton) {
        const int w = width(); // the background pictures cover the whole panel
        const bool inZone = laneBusZoneAt(X, w) != 0;
        // X counts from the left edge of the control that was clicked. For the two name labels
        // that is not the panel's edge, so a click there is not taken for a click on a bus zone.
        if (inZone && SimulatorEnabled && Sender != NameL && Sender != ClubNatL) {
            // Within a zone the click belongs to the simulator: the method returns without
            // switching the lane even if no receiver is installed. This path also serves a bus
            // mark that is hidden, as the click then lands on the background.
            if (OnTimeSimulated) {
                if (X < width() / 2)
                    BusDisabledPictureLMouseDown(Sender);
                else
                    BusDisabledPictureRMouseDown(Sender);
            }
            return;
        }
        SetLaneEnabled(!GetLaneEnabled());
        if (OnLaneEnabledChanged)
            OnLaneEnabledChanged(this, LaneNumber, GetLaneEnabled());
    } else if (Button == Qt::RightButton) {
        // Only for a disabled lane; an enabled one gets its menu from contextMenuEvent, and
        // opening it here as well would show it twice.
        if (!GetLaneEnabled())
            EditLanePopup->popup(QCursor::pos());
    }
}

void TLane::FormMouseUp(QObject* Sender, Qt::MouseButton Button, int X, int)
{
    if (Button != Qt::LeftButton)
        return;
    const int w = width();
    // Tests the same conditions as the press, so a release is simulated only where a press could
    // be. The enabled state is not touched on release.
    if (laneBusZoneAt(X, w) != 0 && SimulatorEnabled && Sender != NameL && Sender != ClubNatL && OnTimeSimulated) {
        if (laneBusZoneAt(X, w) == 1)
            BusDisabledPictureLMouseUp(Sender);
        else
            BusDisabledPictureRMouseUp(Sender);
    }
}

void TLane::busMarkDown(QObject*, bool leftEnd)
{
    // While a block time is counting down, a click erases it on both gauges and simulates no
    // touch.
    if (GetBlockTimeMain() != 0 || GetBlockTimeTurn() != 0) {
        SetBlockTimeMain(0);
        SetBlockTimeTurn(0);
        if (OnEraseBlockTime)
            OnEraseBlockTime(this, LaneNumber);
        return;
    }
    // A press stands for the next touch and a release for the last one counted. At 2 touches the
    // press reports touch 3, and once the counter has gone to 3 the release reports touch 3 as
    // well.
    simulate(0, leftEnd, true, GetTouches() + 1);
}

void TLane::busMarkUp(QObject*, bool leftEnd)
{
    if (GetTouches() > 0)
        simulate(0, leftEnd, false, GetTouches());
}

void TLane::BusDisabledPictureLMouseDown(QObject* Sender)
{
    busMarkDown(Sender, true);
}

void TLane::BusDisabledPictureLMouseUp(QObject* Sender)
{
    busMarkUp(Sender, true);
}

void TLane::BusDisabledPictureRMouseDown(QObject* Sender)
{
    busMarkDown(Sender, false);
}

void TLane::BusDisabledPictureRMouseUp(QObject* Sender)
{
    busMarkUp(Sender, false);
}

void TLane::startBlockDown(bool leftEnd)
{
    // Start blocks use channel 4, the bus marks channel 0 and the manual buttons channels 1 to 3.
    simulate(4, leftEnd, true, GetTouches() + 1);
}

void TLane::startBlockUp(bool leftEnd)
{
    if (GetTouches() > 0)
        simulate(4, leftEnd, false, GetTouches());
}

void TLane::StartBlockLLMouseDown(QObject*)
{
    startBlockDown(true);
}

void TLane::StartBlockLLMouseUp(QObject*)
{
    startBlockUp(true);
}

void TLane::StartBlockRLMouseDown(QObject*)
{
    startBlockDown(false);
}

void TLane::StartBlockRLMouseUp(QObject*)
{
    startBlockUp(false);
}

void TLane::MBLClick(QObject* Sender)
{
    const int channel = Sender == MBL1 ? 1 : Sender == MBL2 ? 2 : 3;
    simulate(channel, true, true, GetTouches() + 1);
}

void TLane::MBRClick(QObject* Sender)
{
    const int channel = Sender == MBR1 ? 1 : Sender == MBR2 ? 2 : 3;
    simulate(channel, false, true, GetTouches() + 1);
}

bool TLane::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if (!press && !release)
        return QWidget::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // A disabled control does not take the mouse: the click falls through to
    // the panel itself.
    if (!widget || !widget->isEnabled())
        return false;
    // The cast is valid because only press and release events get this far.
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    const Qt::MouseButton button = mouse->button();
    if (watched == BusDisabledPictureL || watched == BusDisabledPictureR) {
        if (button != Qt::LeftButton)
            return false;
        const bool left = watched == BusDisabledPictureL;
        if (press)
            left ? BusDisabledPictureLMouseDown(watched) : BusDisabledPictureRMouseDown(watched);
        else
            left ? BusDisabledPictureLMouseUp(watched) : BusDisabledPictureRMouseUp(watched);
        // Taking the event matters: an event the label leaves unhandled goes on to the panel, and
        // mousePressEvent would then act on the same click a second time.
        return true;
    }
    if (watched == StartBlockLL || watched == StartBlockRL) {
        if (button != Qt::LeftButton)
            return false;
        const bool left = watched == StartBlockLL;
        if (press)
            left ? StartBlockLLMouseDown(watched) : StartBlockRLMouseDown(watched);
        else
            left ? StartBlockLLMouseUp(watched) : StartBlockRLMouseUp(watched);
        return true;
    }
    // Whatever is left is a background, a name or the status text; their presses are treated like
    // a press on the panel.
    if (press) {
        FormMouseDown(watched, button, at.x(), at.y());
        return true;
    }
    if (watched == LaneImageEnabled || watched == LaneImageDisabled) {
        FormMouseUp(watched, button, at.x(), at.y());
        return true;
    }
    return false;
}

// Gets the clicks that the watched controls let through, such as those on a disabled label. Here X
// counts from the panel's own edge.
void TLane::mousePressEvent(QMouseEvent* event)
{
    FormMouseDown(this, event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TLane::mouseReleaseEvent(QMouseEvent* event)
{
    FormMouseUp(this, event->button(), event->position().toPoint().x(), event->position().toPoint().y());
}

void TLane::contextMenuEvent(QContextMenuEvent* event)
{
    // A disabled lane opens its menu on the press of the right button.
    if (GetLaneEnabled())
        EditLanePopup->popup(event->globalPos());
}

// ---------------------------------------------------------------------------
// Layout

void TLane::resizeEvent(QResizeEvent*)
{
    FormResize(this);
}

void TLane::FormResize(QObject*)
{
    // On a visible panel the resize call below comes back here through resizeEvent. The inner call
    // returns at once, and the outer one goes on with the geometry it has already worked out for
    // the new height.
    if (resizing_)
        return;
    const LanePanelGeometry g = layoutLanePanel(width(), height(), logicalDpiY(), SimulatorEnabled, MainSideLeft);
    if (!g.apply)
        return;
    resizing_ = true;
    if (g.clientHeight != height())
        resize(width(), g.clientHeight);

    const QFont times = timeFont();
    const QFont texts = textFont();
    LaneImageEnabled->setGeometry(g.laneImage);
    LaneImageDisabled->setGeometry(g.laneImage);
    TouchesUD->setGeometry(g.touchesUD);
    StatusPanel->setGeometry(g.statusPanel);
    TouchesL->setGeometry(g.touchesL);
    DistanceL->setGeometry(g.distanceL);
    RankL->setGeometry(g.rankL);
    StartBlockLL->setGeometry(g.startBlockLL);
    StartBlockRL->setGeometry(g.startBlockRL);
    NameL->setGeometry(g.nameL);
    ClubNatL->setGeometry(g.clubNatL);
    StatusL->setGeometry(g.statusL);
    OrskPictureL->setGeometry(g.orskPictureL);
    BusDisabledPictureL->setGeometry(g.orskPictureL);
    OrskPictureR->setGeometry(g.orskPictureR);
    BusDisabledPictureR->setGeometry(g.orskPictureR);
    MainL->setGeometry(g.mainL);
    SecondL->setGeometry(g.secondL);
    // Must follow the geometry of the pictures and of the two captions, since it moves the
    // captions to the x positions of the pictures.
    SetMainSideLeft(MainSideLeft);
    BlockTimeL->setGeometry(g.blockTimeL);
    BlockTimeR->setGeometry(g.blockTimeR);
    QPushButton* const left[3] = {MBL1, MBL2, MBL3};
    QPushButton* const right[3] = {MBR1, MBR2, MBR3};
    for (int i = 0; i < 3; ++i) {
        left[i]->setGeometry(g.mbl[i]);
        right[i]->setGeometry(g.mbr[i]);
        setFontSize(left[i], texts, g.fontBusLabel);
        setFontSize(right[i], texts, g.fontBusLabel);
    }
    StartdiffL->setGeometry(g.startdiffL);
    StartdiffR->setGeometry(g.startdiffR);
    LapTimeL->setGeometry(g.lapTimeL);
    TotalTimeL->setGeometry(g.totalTimeL);
    ManualTimeL->setGeometry(g.manualTimeL);

    for (QLabel* label : {LapTimeL, TotalTimeL, ManualTimeL})
        setFontSize(label, times, g.fontTimes);
    setFontSize(StartdiffL, times, g.fontStartDiff);
    setFontSize(StartdiffR, times, g.fontStartDiff);
    setFontSize(DistanceL, texts, g.fontDistance);
    setFontSize(RankL, texts, g.fontDistance);
    setFontSize(TouchesL, texts, g.fontTouches);
    setFontSize(StartBlockLL, texts, g.fontStartBlock);
    setFontSize(StartBlockRL, texts, g.fontStartBlock);
    setFontSize(NameL, texts, g.fontName);
    setFontSize(ClubNatL, texts, g.fontName);
    setFontSize(StatusL, texts, g.fontStatus);
    // The status font grows with the panel's height, its place only with the
    // width: the label is made as wide as the widest status text. It grows to
    // the left, up to the start-block gauge on its right, and the name ends
    // where it begins, so neither covers the other.
    int statusWidth = g.statusL.width();
    // The width is measured with the font set just above; measured earlier it would fit the old
    // panel size.
    for (LaneStatus status : {LaneStatus::DSQ, LaneStatus::DNF, LaneStatus::DNS})
        statusWidth = std::max(statusWidth, StatusL->fontMetrics().horizontalAdvance(LaneStatusText(status))
                                                + 2 * StatusL->margin() + 2);
    // With a status place at 700, a gauge at 750 and a text 70 wide, the label starts at min(700,
    // 680) = 680 and ends at the gauge. A name that starts at 300 and is 390 wide is then cut to
    // 380.
    const int statusLeft = std::min(g.statusL.left(), g.blockTimeR.left() - statusWidth);
    StatusL->setGeometry(statusLeft, g.statusL.top(), statusWidth, g.statusL.height());
    if (statusLeft < g.nameL.left() + g.nameL.width())
        NameL->resize(std::max(0, statusLeft - g.nameL.left()), g.nameL.height());
    setFontSize(MainL, texts, g.fontBusLabel);
    setFontSize(SecondL, texts, g.fontBusLabel);
    // Each way out after the flag is set must come through here; with the flag left on, later size
    // changes would no longer be laid out.
    resizing_ = false;
}

// ---------------------------------------------------------------------------
// What race control sets directly

void TLane::ShowManualTimeText(const QString& text)
{
    // Changes only the text. ManualTime, the menu item and the automatic takeover keep to the last
    // SetManualTime, which also overwrites this text when it is called next.
    ManualTimeL->setText(text);
}

void TLane::StartStartDiffTimer(bool mainEnd)
{
    (mainEnd ? StartDiffTimeMainTimer : StartDiffTimeTurnTimer)->start();
}

void TLane::StopStartDiffTimer(bool mainEnd)
{
    (mainEnd ? StartDiffTimeMainTimer : StartDiffTimeTurnTimer)->stop();
}
