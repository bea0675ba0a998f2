/*
 * Builds the main window in code and ties it to the program core that outlives it. The constructor
 * takes its state from the core, creates helper objects that refer back to the window, then makes
 * the widgets, menus, timers and file dialogs before connecting race control, boards and exchange.
 * Small local functions create and name the controls, so that they can be found by object name.
 * The first real show runs FormShow once, and the destructor releases devices, link and boards
 * while the widgets still exist.
 */
#include "shell/Unit1.h"

#include "database/navigation/EditorSessions.h"
#include "database/navigation/NavigationControl.h"
#include "platform/FileDialogs.h"
#include "platform/StatusBar.h"
#include "platform/WidgetHint.h"
#include "shell/StatusPanels.h"
#include "shell/MainWindowLayout.h"
#include "shell/MainWindowLevelEditors.h"
#include "boards/BoardHub.h"
#include "shell/MainWindowRecordsAndClassification.h"
#include "shell/Application.h"
#include "shell/DebugUnit.h"
#include "shell/MainWindowConsoleLink.h"
#include "exchange/SplashRequests.h"
#include "timing/HandTimerLink.h"
#include "shell/MainWindowSplash.h"
#include "shell/HandTimerInfo.h"
#include "shell/MainWindowHandTimer.h"
#include "timing/QuibControl.h"
#include "timing/ConsoleLinkController.h"
#include "shell/MainWindowHeatHandOver.h"
#include "shell/MainWindowRace.h"
#include "shell/MainWindowDisplayOutputs.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QUdpSocket>
#include <QVBoxLayout>

#include <tuple>

// May be null, and the destructor clears it only when it points to the window being destroyed. A
// second window, such as the temporary one built for the reference language file, therefore leaves
// it alone.
TForm1* Form1 = nullptr;

namespace {

// Returns the widget in its own type, so a control can be created, named and stored in one
// expression. Without a hint none is set, which lets a caller add one later, as is done for the
// team point arrows.
template <typename Widget>
Widget* named(Widget* widget, const char* name, const QString& hint = {})
{
    widget->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        platform::setHint(widget, hint);
    return widget;
}

// The parent owns the label. The geometry is only a starting position for labels that a layout
// takes over later.
QLabel* label(QWidget* parent, const char* name, const QString& caption, const QString& hint, QRect geometry)
{
    auto* widget = named(new QLabel(caption, parent), name, hint);
    widget->setGeometry(geometry);
    return widget;
}

// Auto-raise draws the button flat until the mouse is over it.
QToolButton* speedButton(QWidget* parent, const char* name, const QString& caption, const QString& hint,
                         QRect geometry)
{
    auto* button = named(new QToolButton(parent), name, hint);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setGeometry(geometry);
    return button;
}

// Creates the action as a child of the menu, which deletes it. The hint is stored twice because Qt
// uses the status tip for the status bar and the tool tip for a pop-up text. No slot is connected
// here; that is up to the caller.
QAction* item(QWidget* menu, const char* name, const QString& caption, const QString& hint)
{
    auto* action = new QAction(caption, menu);
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    menu->addAction(action);
    return action;
}

// A submenu of a menu bar or menu; its item (menuAction) carries the item's name.
QMenu* submenu(QWidget* parent, const char* name, const QString& caption, const QString& hint, QAction*& itemOut)
{
    auto* menu = new QMenu(caption, parent);
    // The menu and its item need different object names: for "File1" the item is called File1 and
    // the menu File1Menu, so a search for the item's name does not meet the menu.
    menu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
    QAction* action = menu->menuAction();
    action->setObjectName(QString::fromLatin1(name));
    action->setStatusTip(hint);
    action->setToolTip(hint);
    // The parent must be a menu bar or a menu, since anything that is not a menu bar is cast to
    // QMenu without a check. Adding the menu does not transfer ownership; the parent passed to its
    // constructor has it.
    if (auto* bar = qobject_cast<QMenuBar*>(parent))
        bar->addMenu(menu);
    else
        static_cast<QMenu*>(parent)->addMenu(menu);
    itemOut = action;
    return menu;
}

// The timer repeats until stopped. One started here cannot fire before control returns to the
// event loop, so a window under construction is not called back halfway.
QTimer* timer(QObject* parent, const char* name, int interval, bool enabled)
{
    auto* t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    if (enabled)
        t->start();
    return t;
}

// The dialog type is a template parameter because open and save dialogs are filled in the same
// way. The filter alternates description and pattern, separated by a bar.
template <typename Dialog>
Dialog* fileDialog(QObject* parent, const char* name, const QString& filter, const QString& title,
                   const QString& defaultExt)
{
    auto* dialog = new Dialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->Filter = filter;
    dialog->Title = title;
    dialog->DefaultExt = defaultExt;
    return dialog;
}

// An up-down control bound to an edit: its arrows step the number in the edit.
QSpinBox* upDown(QWidget* parent, const char* name, QLineEdit* buddy, QRect geometry)
{
    auto* spin = named(new QSpinBox(parent), name);
    // Stepping stops at 0 and 999, so the arrows never produce negative points.
    spin->setRange(0, 999);
    spin->setGeometry(geometry);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Hides the spin box's own number, so that only its arrows are seen beside the edit.
    spin->setStyleSheet(QStringLiteral("QSpinBox { color: transparent; background: transparent; border: none; }"));
    // The edit's textChanged comes straight back to the spin box, where the value is found equal
    // and the circle ends. The edit is the context object, so the connection goes when it is
    // deleted.
    QObject::connect(spin, &QSpinBox::valueChanged, buddy,
                     [buddy](int value) { buddy->setText(QString::number(value)); });
    QObject::connect(buddy, &QLineEdit::textChanged, spin, [spin](const QString& text) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        // Empty or non-numeric text leaves the spin box at its last number, so the next arrow
        // click continues from there.
        if (ok && value != spin->value()) {
            // Without the blocker the spin box would write the number back while the user types:
            // "012" would become "12" under the cursor. With it the text stays and the spin box
            // silently holds 12, so an arrow up gives 13.
            const QSignalBlocker block(spin);
            spin->setValue(value);
        }
    });
    return spin;
}

// Keeps the top area as wide as the client area.
class TopAreaFollower : public QObject {
public:
    TopAreaFollower(QWidget* top, QObject* parent)
        : QObject(parent),
          top_(top)
    {
    }
    // Reacts when the watched widget has already taken its new size, so its width is current. The
    // height is kept as it is. The event is passed on, so the watched widget still handles it
    // itself.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            top_->setGeometry(0, 0, static_cast<QWidget*>(watched)->width(), top_->height());
        return QObject::eventFilter(watched, event);
    }

private:
    // Not owned; it must stay alive as long as resize events can arrive.
    QWidget* top_;
};

// A right click on the control opens the level's popup menu.
void attachPopup(QWidget* control, QMenu* menu)
{
    // The custom policy makes Qt send a signal instead of opening a menu of its own, such as the
    // one a text field has.
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the point in the control's coordinates, while popup expects screen
    // coordinates. Unlike exec, popup returns at once, so the handler does not block.
    QObject::connect(control, &QWidget::customContextMenuRequested, menu,
                     [control, menu](const QPoint& at) { menu->popup(control->mapToGlobal(at)); });
}

} // namespace

// The core must already have its Race object, which is dereferenced here. Members are initialised
// in the order the class declares them, whatever the order of this list, so Splash has to be
// declared before SplashRequests, which is taken from it. The helpers created in this list receive
// a window that has no widgets yet; they may keep the reference but must not touch controls in
// their constructors. The log callback is set first, so that lines written during the rest of the
// set-up reach the debug window.
TForm1::TForm1(TProgramCore& core, QWidget* parent)
    : QMainWindow(parent)
    , Boards(core.Boards)
    , LinkController(core.Link)
    , TimeNotStoredHeatID(core.Race->TimeNotStoredHeatID)
    , EndingHeat(core.Race->EndingHeat)
    , Tools(core.Tools)
    , Settings(core.Settings)
    , Messages(core.Messages)
    , ErrorText(core.ErrorText)
    , DebugLogFile(core.DebugLogFile)
    , Database(core.Database)
    , CurrentRecords(core.CurrentRecords)
    , LanguageFileName(core.LanguageFileName)
    , SkorvidFileName(core.SkorvidFileName)
    , ControllerState(core.Race->ControllerState)
    , Runs(core.Race->Runs)
    , ConsoleLink(std::make_unique<TMainWindowConsoleLink>(*this))
    , RaceControl(RaceControlOfCore(core))
    , DisplayOutputs(std::make_unique<TMainWindowDisplayOutputs>(*this))
    , RecordsAndClassification(std::make_unique<TMainWindowRecordsAndClassification>(*this))
    , Splash(std::make_unique<TMainWindowSplash>(*this, core.SplashExchange))
    , SplashRequests(Splash->NameRequests())
    , LevelEditors(std::make_unique<TMainWindowLevelEditors>(*this))
    , CurrentMessages(std::make_unique<TCurrentMessagesWindow>())
    , core_(core)
{
    // The program log is shown in the debug window too.
    core_.ShowLogLine = ShowLogLineInDebugWindow;
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tarvelon"));
    resize(1024, 832);

    // The top area is a child of this plain widget and not in a layout of it, so its width has to
    // be followed by hand; layOutTopArea installs the filter for that.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);
    auto* top = new QWidget(client);
    top->setObjectName(QStringLiteral("TopArea"));
    top->setGeometry(0, 0, 1024, mainlayout::kTopAreaHeight);

    // The five panels match the values 0 to 4 of StatusPanel; a new panel needs both the
    // enumeration and this number changed.
    StatusBar1 = named(new platform::TStatusBar(5, this), "StatusBar1",
                       QStringLiteral("Shows  the hint; Race status; Timing Status; Evaluation status; Current time"));
    StatusBar1->setPanelText(HintPanel, QStringLiteral("Hint"));
    StatusBar1->setPanelText(RaceStatePanel, QStringLiteral("Race status: undefined"));
    StatusBar1->setPanelText(TimingStatusPanel, QStringLiteral("Timing status: not connected"));
    StatusBar1->setPanelText(EvaluationPanel, QStringLiteral("Evaluation Status: not defined"));
    StatusBar1->setPanelText(ClockPanel, QStringLiteral("Time"));
    setStatusBar(StatusBar1);

    // Navigation comes first because the race controls attach its popup menus. The layout follows
    // both, since it places the widgets the two have created.
    createNavigation(top);
    createRaceControls(top);
    layOutTopArea(client, top);
    // The menu items must exist before the connect calls that follow can use them, and the same
    // holds for the timers and dialogs.
    createMainMenu();
    ConnectPrintMenu();
    ConnectRecordsMenu();
    createTimers();
    createFileDialogs();
    ConnectRaceControl();
    CreateBoards();
    listDevices();
    ConnectSplashExchange();
    // Created here and not in the initialiser list, so these helpers meet a window whose controls,
    // menus and timers already exist.
    HeatHandOver = std::make_unique<TMainWindowHeatHandOver>(*this);
    HandTimer = MakeFormHandTimerLink(*this);
    AttachRace();
    ConnectKeyboardRaceControl();
}

// Runs while the child widgets are still alive: after this body the members are destroyed, and
// only then does QMainWindow delete its children. The core is used throughout, so it has to
// outlive the window.
TForm1::~TForm1()
{
    // Whatever the close left is released here; the members then close the logs.
    FormDestroy(this);
    // The devices, the link and the boards' drivers work for this window: they go with it.
    core_.Devices.RemoveAll();
    // Released in the body rather than left to the members, so that the link goes before the
    // boards and both go before the race is detached.
    LinkController.reset();
    Boards.reset();
    DetachRace();
    // Kept until here so that lines logged by the steps above can still reach the debug window.
    core_.ShowLogLine = nullptr;
    TApplication::setOnException(nullptr);
    if (Form1 == this)
        Form1 = nullptr;
}

// Gathers the window's collaborators for code that needs several of them. The pointers are
// dereferenced without a check, so this must not be called before they are set, nor after the
// destructor has begun to reset them.
TNeighbours TForm1::Neighbours() const
{
    return { *ConsoleLink, *RaceControl, *DisplayOutputs, *Boards, *RecordsAndClassification, *SplashRequests,
        *LevelEditors, *CurrentMessages };
}

// Arranges existing widgets in two rows, navigation above race controls. From here on the layout
// decides positions, and the coordinates given at creation no longer count. Hidden widgets take no
// room in it.
void TForm1::layOutTopArea(QWidget* client, QWidget* top)
{
    auto* rows = new QVBoxLayout(top);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    auto* navigation = new QHBoxLayout;
    navigation->setSpacing(2);
    // The last number is the combo box's share of the width. With 600 pixels left for the four
    // boxes, the 12 shares of 50 give 150, 150, 200 and 100, as far as their minimum widths allow.
    const std::tuple<QToolButton*, QComboBox*, QToolButton*, int> levels[] = {
        {PMeetButton, MeetComboBox, NMeetButton, 3},
        {PSessionButton, SessionComboBox, NSessionButton, 3},
        {PEventButton, EventComboBox, NEventButton, 4},
        {PHeatButton, HeatComboBox, NHeatButton, 2},
    };
    for (const auto& [previous, combo, next, stretch] : levels) {
        navigation->addWidget(previous);
        navigation->addWidget(combo, stretch);
        navigation->addWidget(next);
        // A wider gap sets one level's group of buttons and box apart from the next.
        navigation->addSpacing(6);
    }
    rows->addLayout(navigation);

    // A lower limit keeps the labels beside the running time from shifting as its text changes
    // length.
    RunTimeL->setMinimumWidth(110);
    for (QLineEdit* edit : {TeamPointsHomeE, TeamPointsGuestE})
        edit->setFixedWidth(40);
    // Just wide enough for the arrows, since the number is shown in the edit.
    for (QSpinBox* spin : {TeamPointsHomeUD, TeamPointsGuestUD})
        spin->setFixedWidth(18);
    auto* race = new QHBoxLayout;
    race->setSpacing(6);
    // The list names its element type because it mixes labels with other widgets in the second
    // loop below, where no common type could be deduced.
    for (QWidget* widget : std::initializer_list<QWidget*>{RunTimeL, HeatL, OfLabel, CntHeatL, NumTouchesL, TouchesL,
                                                           AmountDistanceL, DistanceL})
        race->addWidget(widget);
    // The only stretching widget of this row: the record text takes the space the others leave,
    // and gives it up again when the team points are shown.
    race->addWidget(RecordL, 1);
    for (QWidget* widget : std::initializer_list<QWidget*>{TeamPointsHomeL, TeamPointsHomeE, TeamPointsHomeUD,
                                                           TeamPointsGuestL, TeamPointsGuestE, TeamPointsGuestUD,
                                                           FalseStartB, EndHeatB, ManualStartB})
        race->addWidget(widget);
    rows->addLayout(race);

    // The top area spans the client area's width; the lane panels below it are
    // placed by the window's own layout.
    top->setFixedHeight(mainlayout::kTopAreaHeight);
    // The fixed height set above is what the follower keeps when it adjusts the width. The client
    // owns the follower, and Qt drops an event filter by itself when it is deleted.
    auto* follower = new TopAreaFollower(top, client);
    client->installEventFilter(follower);
}

// Creates the four levels meet, session, event and heat, each with a back button, a selection box,
// a forward button and a popup menu. It stores them in members that createRaceControls and
// layOutTopArea use, so it has to run before both.
void TForm1::createNavigation(QWidget* top)
{
    // Shares the top edge and height of 24 among the four boxes. The starting positions run from 4
    // to 1018 and so fit the window's initial width of 1024.
    const auto combo = [top](const char* name, const QString& hint, int x, int width) {
        auto* box = named(new QComboBox(top), name, hint);
        box->setGeometry(x, 4, width, 24);
        return box;
    };
    PMeetButton = speedButton(top, "PMeetButton", QStringLiteral("<"), QStringLiteral("previous meet"), {4, 4, 22, 24});
    MeetComboBox = combo("MeetComboBox", QStringLiteral("choose a meet"), 28, 200);
    NMeetButton = speedButton(top, "NMeetButton", QStringLiteral(">"), QStringLiteral("next meet"), {230, 4, 22, 24});
    PSessionButton =
        speedButton(top, "PSessionButton", QStringLiteral("<"), QStringLiteral("previous session"), {256, 4, 22, 24});
    SessionComboBox = combo("SessionComboBox", QStringLiteral("choose a session"), 280, 200);
    NSessionButton =
        speedButton(top, "NSessionButton", QStringLiteral(">"), QStringLiteral("next session"), {482, 4, 22, 24});
    PEventButton = speedButton(top, "PEventButton", QStringLiteral("<"), QStringLiteral("previous event"), {508, 4, 22, 24});
    EventComboBox = combo("EventComboBox", QStringLiteral("choose an event"), 532, 260);
    NEventButton = speedButton(top, "NEventButton", QStringLiteral(">"), QStringLiteral("next event"), {794, 4, 22, 24});
    PHeatButton = speedButton(top, "PHeatButton", QStringLiteral("<"), QStringLiteral("previous heat"), {820, 4, 22, 24});
    HeatComboBox = combo("HeatComboBox", QStringLiteral("choose a heat"), 844, 150);
    NHeatButton = speedButton(top, "NHeatButton", QStringLiteral(">"), QStringLiteral("next heat"), {996, 4, 22, 24});

    // The popups belong to the window and not to a control, because several controls open the same
    // one.
    const auto popup = [this](const char* name) { return named(new QMenu(this), name); };
    MeetPopup = popup("MeetPopup");
    MeetEdit = item(MeetPopup, "MeetEdit", QStringLiteral("&Edit meeting"), QStringLiteral("edit meeting data"));
    NextMeeting = item(MeetPopup, "NextMeeting", QStringLiteral("&Next meet"), QStringLiteral("go to the next meet"));
    PriorMeeting =
        item(MeetPopup, "PriorMeeting", QStringLiteral("&Prior meet"), QStringLiteral("go to the previous meet"));
    AddMeetingPopup =
        item(MeetPopup, "AddMeetingPopup", QStringLiteral("&Add meeting"), QStringLiteral("add an empty meeting"));
    SessionPopup = popup("SessionPopup");
    SessionEdit =
        item(SessionPopup, "SessionEdit", QStringLiteral("&Edit session"), QStringLiteral("change session data"));
    SessionNext =
        item(SessionPopup, "SessionNext", QStringLiteral("&Next session"), QStringLiteral("go to the next session"));
    SessionPrior = item(SessionPopup, "SessionPrior", QStringLiteral("&Prior session"),
                        QStringLiteral("go to the previous session"));
    AddSessionPopup =
        item(SessionPopup, "AddSessionPopup", QStringLiteral("&Add session"), QStringLiteral("add a new session to this meeting"));
    EventPopupPopup = popup("EventPopupPopup");
    EventEdit =
        item(EventPopupPopup, "EventEdit", QStringLiteral("&Edit event"), QStringLiteral("Edit current event"));
    EventNext =
        item(EventPopupPopup, "EventNext", QStringLiteral("&Next event"), QStringLiteral("go to the next event"));
    EventPrior =
        item(EventPopupPopup, "EventPrior", QStringLiteral("&Prior event"), QStringLiteral("go to the previous event"));
    AddEventPopup =
        item(EventPopupPopup, "AddEventPopup", QStringLiteral("&Add event"), QStringLiteral("Add a new event to this session"));
    EditAgeGroup1 = item(EventPopupPopup, "EditAgeGroup1", QStringLiteral("Edit Age &Group"),
                         QStringLiteral("Edit age group for this event"));
    HeatPopup = popup("HeatPopup");
    HeatEdit = item(HeatPopup, "HeatEdit", QStringLiteral("&Edit heat"), QStringLiteral("edit current heat"));
    HeatNext = item(HeatPopup, "HeatNext", QStringLiteral("&Next heat"), QStringLiteral("go to the next heat"));
    HeatPrior = item(HeatPopup, "HeatPrior", QStringLiteral("&Prior heat"), QStringLiteral("go to the previous heat"));
    AddHeatPopup = item(HeatPopup, "AddHeatPopup", QStringLiteral("&Add heat"), QStringLiteral("add a new heat to this event"));

    // The casts give the braced list one element type; without them the compiler could not deduce
    // it from a mix of combo box and tool button pointers.
    for (QWidget* control : {static_cast<QWidget*>(MeetComboBox), static_cast<QWidget*>(PMeetButton),
                             static_cast<QWidget*>(NMeetButton)})
        attachPopup(control, MeetPopup);
    for (QWidget* control : {static_cast<QWidget*>(SessionComboBox), static_cast<QWidget*>(PSessionButton),
                             static_cast<QWidget*>(NSessionButton)})
        attachPopup(control, SessionPopup);
    for (QWidget* control : {static_cast<QWidget*>(EventComboBox), static_cast<QWidget*>(PEventButton),
                             static_cast<QWidget*>(NEventButton)})
        attachPopup(control, EventPopupPopup);
    for (QWidget* control : {static_cast<QWidget*>(HeatComboBox), static_cast<QWidget*>(PHeatButton),
                             static_cast<QWidget*>(NHeatButton)})
        attachPopup(control, HeatPopup);
}

// Uses the heat and event popups, so createNavigation must have run. Some starting positions
// overlap, for instance the record label and the home team's points; the layout separates them
// later.
void TForm1::createRaceControls(QWidget* top)
{
    RunTimeL = label(top, "RunTimeL", QStringLiteral("0:00.00"), QStringLiteral("running time of the heat"),
                     {4, 32, 110, 24});
    // Starts from the label's current font and changes only size and weight, so the family stays
    // that of the application.
    QFont big = RunTimeL->font();
    big.setPointSize(14);
    big.setBold(true);
    RunTimeL->setFont(big);
    HeatL = label(top, "HeatL", QStringLiteral("Heat"), QStringLiteral("current heat"), {120, 34, 36, 20});
    OfLabel = label(top, "OfLabel", QStringLiteral("of"), QStringLiteral("heats of the event"), {158, 34, 16, 20});
    CntHeatL = label(top, "CntHeatL", QStringLiteral("0"), QStringLiteral("number of heats of the event"),
                     {176, 34, 24, 20});
    NumTouchesL = label(top, "NumTouchesL", QStringLiteral("Touches:"), QStringLiteral("touches per lane"),
                        {202, 34, 52, 20});
    TouchesL = label(top, "TouchesL", QStringLiteral("0"), QStringLiteral("touches per lane"), {256, 34, 56, 20});
    AmountDistanceL = label(top, "AmountDistanceL", QStringLiteral("Distance:"), QStringLiteral("distance of the event"),
                            {316, 34, 60, 20});
    DistanceL = label(top, "DistanceL", QStringLiteral("0"), QStringLiteral("distance of the event"),
                      {378, 34, 70, 20});
    RecordL = label(top, "RecordL", QString(), QStringLiteral("records of the current event"), {452, 34, 300, 20});
    // The heat and distance labels open the same menus as the heat and event boxes, giving the
    // user a second place to right-click.
    attachPopup(HeatL, HeatPopup);
    attachPopup(AmountDistanceL, EventPopupPopup);
    attachPopup(DistanceL, EventPopupPopup);

    FalseStartB = named(new QPushButton(QStringLiteral("False start"), top), "FalseStartB",
                        QStringLiteral("delete start time"));
    FalseStartB->setGeometry(760, 32, 80, 24);
    EndHeatB = named(new QPushButton(QStringLiteral("End heat"), top), "EndHeatB", QStringLiteral("end of this heat"));
    EndHeatB->setGeometry(844, 32, 80, 24);
    ManualStartB = named(new QPushButton(QStringLiteral("Start"), top), "ManualStartB",
                         QStringLiteral("start the heat manually"));
    ManualStartB->setGeometry(928, 32, 80, 24);

    TeamPointsHomeL = label(top, "TeamPointsHomeL", QStringLiteral("Home:"), QStringLiteral("team points of the home team"),
                            {574, 34, 40, 20});
    TeamPointsHomeE = named(new QLineEdit(QStringLiteral("0"), top), "TeamPointsHomeE",
                            QStringLiteral("team points of the home team"));
    TeamPointsHomeE->setGeometry(614, 32, 40, 24);
    // The edit must exist first, because the arrows are bound to it. Both start at 0, so they
    // agree without an initial update.
    TeamPointsHomeUD = upDown(top, "TeamPointsHomeUD", TeamPointsHomeE, {654, 32, 18, 24});
    TeamPointsGuestL = label(top, "TeamPointsGuestL", QStringLiteral("Guest:"),
                             QStringLiteral("team points of the guest team"), {676, 34, 40, 20});
    TeamPointsGuestE = named(new QLineEdit(QStringLiteral("0"), top), "TeamPointsGuestE",
                             QStringLiteral("team points of the guest team"));
    TeamPointsGuestE->setGeometry(716, 32, 40, 24);
    TeamPointsGuestUD = upDown(top, "TeamPointsGuestUD", TeamPointsGuestE, {756, 32, 18, 24});
    // The arrows are created without a hint, so theirs is added here; their wording differs from
    // that of the edit they belong to.
    for (auto [spin, hint] : {std::pair{TeamPointsHomeUD, QStringLiteral("change the team points of the home team")},
                              std::pair{TeamPointsGuestUD, QStringLiteral("change the team points of the guest team")}})
        platform::setHint(spin, hint);
    // Starts with the team points out of sight. They keep their place in the row, so showing them
    // later needs no change to the layout.
    for (QWidget* w : std::initializer_list<QWidget*>{TeamPointsHomeL, TeamPointsHomeE, TeamPointsHomeUD,
                                                      TeamPointsGuestL, TeamPointsGuestE, TeamPointsGuestUD})
        w->hide();
}

// Creates the whole menu tree and then connects those items whose handlers are the window's own
// methods. The print and record connections are made by separate calls that the constructor issues
// afterwards. An item added here does nothing until something connects it.
void TForm1::createMainMenu()
{
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);

    // The returned menu is kept only locally, to be filled; the member File1 receives the item
    // that opens it, through the last argument. The other submenus follow the same pattern.
    QMenu* file = submenu(MainMenu1, "File1", QStringLiteral("&File"), QStringLiteral("file operations"), File1);
    Open1 = item(file, "Open1", QStringLiteral("&Open"), QStringLiteral("open an existing competition database"));
    NewFile = item(file, "NewFile", QStringLiteral("&New"), QStringLiteral("create a new competition database"));
    QMenu* print = submenu(file, "Print1", QStringLiteral("&Print"), QStringLiteral("print results"), Print1);
    CurrentHeatK7 = item(print, "CurrentHeatK7", QStringLiteral("&Current heat on K7"),
                         QStringLiteral("prints current heat on controller printer"));
    PrintCurrentEvent1 = item(print, "PrintCurrentEvent1", QStringLiteral("Current &Event"),
                              QStringLiteral("prints the result of the current event"));
    // Differs from the current heat's shortcut only by Ctrl: Alt+P prints the event, Ctrl+Alt+P
    // the heat.
    PrintCurrentEvent1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_P));
    ResultofCurrentHeat1 = item(print, "ResultofCurrentHeat1", QStringLiteral("&Result of current heat"),
                                QStringLiteral("prints the result of the current heat"));
    ResultofCurrentHeat1->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    ProtocolOfCurrentHeat1 = item(print, "ProtocolOfCurrentHeat1", QStringLiteral("&Protocol of current heat"),
                                  QStringLiteral("Prints the protocol of all times in this heat"));
    Exit1 = item(file, "Exit1", QStringLiteral("E&xit"), QStringLiteral("close the application"));
    Exit1->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

    QMenu* import = submenu(MainMenu1, "Import2", QStringLiteral("&Import"), QStringLiteral("import data"), Import2);
    QMenu* importFile = submenu(import, "File2", QStringLiteral("&File"), QStringLiteral("import from a file"), File2);
    Lenex1 = item(importFile, "Lenex1", QStringLiteral("&Lenex"), QStringLiteral("import a Lenex 3.0 file"));
    GrodanSL = item(importFile, "GrodanSL", QStringLiteral("&WinGrodan start list"),
                    QStringLiteral("import a WinGrodan start list"));
    HyTekGenericEventSchedule1 = item(importFile, "HyTekGenericEventSchedule1", QStringLiteral("Hy-Tek &event schedule"),
                                      QStringLiteral("import a generic event schedule of Hy-Tek software"));
    HyTekGenericScoreboardstartlist1 =
        item(importFile, "HyTekGenericScoreboardstartlist1", QStringLiteral("Hy-Tek &scoreboard start list"),
             QStringLiteral("import a generic scoreboard start list of Hy-Tek software"));
    HyTekRecordImport = item(importFile, "HyTekRecordImport", QStringLiteral("Hy-Tek &records"),
                             QStringLiteral("import a record file of Hy-Tek software"));
    QMenu* importNetwork =
        submenu(import, "Network1", QStringLiteral("&Network"), QStringLiteral("import over the network"), Network1);
    AskSplashForNames = item(importNetwork, "AskSplashForNames", QStringLiteral("Ask &Splash for names"),
                             QStringLiteral("send a command to splash to resend names"));
    HyTekImportNetwork = item(importNetwork, "HyTekImportNetwork", QStringLiteral("&Hy-Tek"),
                              QStringLiteral("import the start list shared by Hy-Tek software"));
    HyTekImportNetwork->setEnabled(false);  // no action behind it

    QMenu* exportMenu = submenu(MainMenu1, "Export1", QStringLiteral("&Export"), QStringLiteral("export data"), Export1);
    QMenu* exportFile = submenu(exportMenu, "File3", QStringLiteral("&File"), QStringLiteral("export to a file"), File3);
    Lenex2 = item(exportFile, "Lenex2", QStringLiteral("&Lenex"), QStringLiteral("export a Lenex 3.0 file"));
    Lenex2->setEnabled(false);  // no action behind it
    HyTekExportFile = item(exportFile, "HyTekExportFile", QStringLiteral("&Hy-Tek result"),
                           QStringLiteral("export generic file sharing result to Hy-Tek software"));
    QMenu* exportNetwork =
        submenu(exportMenu, "Network2", QStringLiteral("&Network"), QStringLiteral("export over the network"), Network2);
    StatusToSplash = item(exportNetwork, "StatusToSplash", QStringLiteral("&Status to Splash"),
                          QStringLiteral("resend the current status to splash software"));
    HyTekExportNetwork = item(exportNetwork, "HyTekExportNetwork", QStringLiteral("&Hy-Tek"),
                              QStringLiteral("share the result with Hy-Tek software"));
    HyTekExportNetwork->setEnabled(false);  // no action behind it

    QMenu* edit = submenu(MainMenu1, "Edit1", QStringLiteral("&Edit"), QStringLiteral("edit data"), Edit1);
    CorrectStarttime1 = item(edit, "CorrectStarttime1", QStringLiteral("Correct &Start time"),
                             QStringLiteral("correct the start time of the current heat"));
    QMenu* editReport =
        submenu(edit, "EditReport1", QStringLiteral("Edit &report"), QStringLiteral("edit the printouts"), EditReport1);
    PrintEvent1 = item(editReport, "PrintEvent1", QStringLiteral("Print &Event"), QStringLiteral("Change the event printout"));
    PrintTeamEvent1 = item(editReport, "PrintTeamEvent1", QStringLiteral("Print &Team event"),
                           QStringLiteral("Change the Team printout"));
    PrintHeat1 = item(editReport, "PrintHeat1", QStringLiteral("Print  &Current heat"),
                      QStringLiteral("Change the printout of the current heat report"));
    RecordLists1 =
        item(edit, "RecordLists1", QStringLiteral("Record &lists"), QStringLiteral("edit the record lists"));

    QMenu* options = submenu(MainMenu1, "Options1", QStringLiteral("&Options"), QStringLiteral("options"), Options1);
    Settings1 = item(options, "Settings1", QStringLiteral("&Settings"), QStringLiteral("change hardware settings here"));
    NetworkSettings = item(options, "NetworkSettings", QStringLiteral("&Network settings"),
                           QStringLiteral("change network and exchange settings here"));
    options->addSeparator();
    ChangePaper1 = item(options, "ChangePaper1", QStringLiteral("&Change paper"),
                        QStringLiteral("activate/deactivate printer"));
    // Qt flips a checkable item before it reports the click, so an unchecked item arrives checked
    // in the handler, which turns it back to unchecked. That does not call the handler again,
    // because setChecked emits toggled and not triggered.
    ChangePaper1->setCheckable(true);
    connect(ChangePaper1, &QAction::triggered, this, [this] {
        // The console's answer sets the check mark, not the click.
        ChangePaper1->setChecked(!ChangePaper1->isChecked());
        // Called after the mark is restored, so the handler sees the state from before the click.
        ChangePaper1Click(ChangePaper1);
    });
    IntermissionControl1 = item(options, "IntermissionControl1", QStringLiteral("&Intermission control"),
                                QStringLiteral("show texts and times on the display board between heats"));
    Deactivatedisplayboard1 = item(options, "Deactivatedisplayboard1", QStringLiteral("Deactivate display &board"),
                                   QStringLiteral("switch the display board off and on"));
    Deactivatedisplayboard1->setCheckable(true);
    ShowClassification1 = item(options, "ShowClassification1", QStringLiteral("Show c&lassification"),
                               QStringLiteral("show the classification of the current event"));
    options->addSeparator();
    LoadLanguage1 =
        item(options, "LoadLanguage1", QStringLiteral("Load &Language"), QStringLiteral("load a language file"));

    // Three similar names meet here: the local help is the menu, Help1 the item that opens it, and
    // Help the entry inside it.
    QMenu* help = submenu(MainMenu1, "Help1", QStringLiteral("&Help"), QStringLiteral("help"), Help1);
    Help = item(help, "Help", QStringLiteral("&Help"), QStringLiteral("Load help with shortcut F1"));
    Help->setShortcut(QKeySequence(Qt::Key_F1));
    connect(Help, &QAction::triggered, this, [this] { HelpClick(Help); });
    Debug1 = item(help, "Debug1", QStringLiteral("&Debug"), QStringLiteral("open the debug dialog"));
    // A click flips this mark at once. Setting it again each time the menu opens corrects it when
    // the debug window was opened or closed by other means.
    Debug1->setCheckable(true);
    CheckForUpdatesM = item(help, "CheckForUpdatesM", QStringLiteral("&Update Tarvelon"),
                            QStringLiteral("Check for software updates on the internet"));
    Flashupdate1 = item(help, "Flashupdate1", QStringLiteral("&Flash update"),
                        QStringLiteral("firmware update of timing device"));
    About1 = item(help, "About1", QStringLiteral("&About"), QStringLiteral("about this program"));

    // The Debug item's check mark follows the debug window each time the menu opens.
    connect(help, &QMenu::aboutToShow, this, [this] { Help1Click(Help1); });
    // The lambdas pass the item itself as the sender, because the handlers take one while the
    // triggered signal carries only the checked state.
    connect(Debug1, &QAction::triggered, this, [this] { Debug1Click(Debug1); });
    connect(About1, &QAction::triggered, this, [this] { About1Click(About1); });
    connect(CheckForUpdatesM, &QAction::triggered, this, [this] { CheckForUpdatesMClick(CheckForUpdatesM); });
    connect(Settings1, &QAction::triggered, this, [this] { Settings1Click(Settings1); });
    connect(NetworkSettings, &QAction::triggered, this, [this] { NetworkSettingsClick(NetworkSettings); });
    connect(Lenex1, &QAction::triggered, this, [this] { Lenex1Click(Lenex1); });
    connect(GrodanSL, &QAction::triggered, this, [this] { GrodanSLClick(GrodanSL); });
    connect(HyTekGenericEventSchedule1, &QAction::triggered, this,
            [this] { HyTekGenericEventSchedule1Click(HyTekGenericEventSchedule1); });
    connect(HyTekGenericScoreboardstartlist1, &QAction::triggered, this,
            [this] { HyTekGenericScoreboardstartlist1Click(HyTekGenericScoreboardstartlist1); });
    connect(HyTekExportFile, &QAction::triggered, this, [this] { HyTekExportFileClick(HyTekExportFile); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(Exit1); });
    connect(LoadLanguage1, &QAction::triggered, this, [this] { LoadLanguage1Click(LoadLanguage1); });
    connect(Flashupdate1, &QAction::triggered, this, [this] { Flashupdate1Click(Flashupdate1); });
}

// Creates the window's timers as its children, mostly stopped; only HyTekAutoImportTimer and
// SwitchToStandardLayoutTimer run from the start. EndHeatBClickDelayTimer is different: it points
// into the core's race object, so the window must neither delete it nor use it beyond the core's
// life.
void TForm1::createTimers()
{
    TimeTimer = timer(this, "TimeTimer", 1000, false);
    RunTimeTimer = timer(this, "RunTimeTimer", 100, false);
    SplashLiveTick = timer(this, "SplashLiveTick", 750, false);
    RepeatAskNamesTimer = timer(this, "RepeatAskNamesTimer", 250, false);
    AvoidLumarDayTimeOnRaceStoped = timer(this, "AvoidLumarDayTimeOnRaceStoped", 1000, false);
    // Fires every 3000 ms from the start, whether or not there is anything to import; that
    // decision is left to its handler.
    HyTekAutoImportTimer = timer(this, "HyTekAutoImportTimer", 3000, true);
    ReactivateDisplayTimer = timer(this, "ReactivateDisplayTimer", 5000, false);
    SwitchToStandardLayoutTimer = timer(this, "SwitchToStandardLayoutTimer", 1000, true);
    // The end-of-heat delay is race control's own timer.
    EndHeatBClickDelayTimer = &core_.Race->EndHeatDelayTimer;
    // Only three timers get their handler here. The others stay without one in this method, so
    // starting them has no effect until they are connected.
    connect(SwitchToStandardLayoutTimer, &QTimer::timeout, this,
            [this] { SwitchToStandardLayoutTimerTimer(SwitchToStandardLayoutTimer); });
    connect(TimeTimer, &QTimer::timeout, this, [this] { TimeTimerTimer(); });
    connect(HyTekAutoImportTimer, &QTimer::timeout, this, [this] { HyTekAutoImportTimerTimer(HyTekAutoImportTimer); });
}

// Prepares the dialogs once and keeps them as children of the window, so no file is asked for here
// and each use finds the same object with its settings.
void TForm1::createFileDialogs()
{
    // Shared by the open and save dialogs, so both offer the same file type.
    const QString database = QStringLiteral("Tarvelon database|*.tdb");
    OpenDatabaseDialog = fileDialog<platform::TOpenDialog>(this, "OpenDatabaseDialog", database,
                                                           QStringLiteral("open existing Tarvelon database"),
                                                           QStringLiteral("tdb"));
    SaveDatabaseDialog = fileDialog<platform::TSaveDialog>(this, "SaveDatabaseDialog", database,
                                                           QStringLiteral("save new Tarvelon database"),
                                                           QStringLiteral("tdb"));
    // One description can cover several patterns, divided by a semicolon; in the language filter
    // below, a second description and pattern pair follows instead.
    OpenFirmwareDialog = fileDialog<platform::TOpenDialog>(this, "OpenFirmwareDialog",
                                                           QStringLiteral("Firmware|*.exe; *.bin"),
                                                           QStringLiteral("choose firmware for timing device"), {});
    OpenLanguageDlg = fileDialog<platform::TOpenDialog>(this, "OpenLanguageDlg",
                                                        QStringLiteral("Language files|*.lng|All Files|*.*"),
                                                        QStringLiteral("choose new language file"), QStringLiteral("lng"));
    ImportLenexDialog = fileDialog<platform::TOpenDialog>(this, "ImportLenexDialog",
                                                          QStringLiteral("Lenex files|*.lef; *.lxf"),
                                                          QStringLiteral("choose lenex file for import"), {});
    OpenGrodanStartListDialog = fileDialog<platform::TOpenDialog>(
        this, "OpenGrodanStartListDialog", QStringLiteral("Text Files|*.txt"), {}, QStringLiteral(".txt"));
    // The filter names one exact file and no wildcard, so the dialog offers only generic.sch; the
    // start list dialog does the same with startlist.slx.
    OpenGenericEventScheduleDlg = fileDialog<platform::TOpenDialog>(
        this, "OpenGenericEventScheduleDlg", QStringLiteral("Generic event schedule|generic.sch"), {},
        QStringLiteral(".sch"));
    OpenGenericScoreboardStartlistDlg = fileDialog<platform::TOpenDialog>(
        this, "OpenGenericScoreboardStartlistDlg", QStringLiteral("Scoreboard startlist (GNNET)|startlist.slx"), {},
        QStringLiteral(".slx"));
    OpenHytekRecFile = fileDialog<platform::TOpenDialog>(this, "OpenHytekRecFile", QStringLiteral("Hy-Tek .rec|*.rec"),
                                                         QStringLiteral("Import Hy-Tek record file"),
                                                         QStringLiteral("rec"));
}

// Runs the start-up step when the window first appears, not in the constructor. A window that is
// built but never shown, as for the reference language file, therefore keeps its built-in texts.
void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored, and does not count as the first one.
    if (!shownOnce_ && !event->spontaneous()) {
        // Set before the call, so that a further show event raised inside FormShow does not start
        // it a second time.
        shownOnce_ = true;
        FormShow(this);
    }
}

