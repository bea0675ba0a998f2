/*
 * Builds the about box from labels, turns presses on four of them into actions, and runs the
 * support request. The constructor creates the widgets with English texts; FormCreate then makes
 * the settings store and overlays the chosen language. Presses arrive through eventFilter, which
 * hands them to the click handlers, and the page links go on to openLink. The support request
 * packs an archive, shows it, and then opens a mail whose body combines Messages with the texts in
 * the hardware labels, so those labels must be filled before the operator asks for support.
 */
#include "shell/AboutUnit.h"

#include "foundations/KeOS.h"
#include "foundations/KeTools.h"
#include "foundations/RegTools.h"
#include "language/LanguageChoice.h"
#include "language/LanguageLoaders.h"
#include "platform/MessageBoxService.h"
#include "platform/ShellOpen.h"
#include "platform/WaitCursor.h"
#include "platform/WidgetHint.h"
#include "shell/AboutTexts.h"
#include "shell/SupportArchive.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// May be null; showInFileManager tests it before borrowing the translated error title.
TAboutForm* AboutForm = nullptr;

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& caption, const QString& hint = {})
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    platform::setHint(label, hint);
    return label;
}

// The file manager shows the archive selected; without one on the session
// bus the archive's folder is opened.
void showInFileManager(const QString& archivePath)
{
    const QString folder = QFileInfo(archivePath).absolutePath();
    // Captures the folder by value, because the lambda can run from the bus reply after this
    // function has returned.
    auto openFolder = [folder] {
        if (!platform::shellOpenService().open(folder))
            platform::messageBoxService().show(QStringLiteral("Could not open ") + folder,
                                               AboutForm ? AboutForm->Messages[7] : QStringLiteral("Error"),
                                               platform::MB_OK | platform::MB_ICONERROR);
    };
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolder();
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(archivePath).toString()} << QString();
    // The call is asynchronous, so the window does not freeze while the file manager starts. The
    // watcher belongs to the application rather than to the form, so a reply is still handled
    // after the form is gone.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, qApp, [openFolder](QDBusPendingCallWatcher* done) {
        if (done->isError())
            openFolder();
        // The watcher is the sender of the signal being handled, so its deletion has to wait for
        // the event loop.
        done->deleteLater();
    });
}

} // namespace

// Sets every text to its English default, so the box can be shown even if no language file is ever
// loaded. The settings store is not made here but in FormCreate.
TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));
    setToolTip(QStringLiteral("About Tarvelon"));
    setStatusTip(QStringLiteral("About Tarvelon"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    OrskPicture = makeLabel(this, "OrskPicture", QStringLiteral("Orsk-Timing"),
                            QStringLiteral("Click to load Orsk-Timing homepage"));
    QFont logo = OrskPicture->font();
    logo.setPointSize(logo.pointSize() + 8);
    logo.setBold(true);
    OrskPicture->setFont(logo);
    OrskPicture->setAlignment(Qt::AlignCenter);
    OrskPicture->setCursor(Qt::PointingHandCursor);

    SWVersionL = makeLabel(this, "SWVersionL", QStringLiteral("Software version:"));
    SWVL = makeLabel(this, "SWVL", QStringLiteral("???"));
    HWTypeL = makeLabel(this, "HWTypeL", QStringLiteral("Hardware type:"));
    HWTL = makeLabel(this, "HWTL", QStringLiteral("No hardware detected"));
    HWVersionL = makeLabel(this, "HWVersionL", QStringLiteral("Hardware version:"));
    HWVL = makeLabel(this, "HWVL", QStringLiteral("No hardware connected"));
    for (QLabel* value : {SWVL, HWTL, HWVL})
        value->setWordWrap(true);

    StartTeamViewerL = makeLabel(this, "StartTeamViewerL", QStringLiteral("Help me via remote maintenance"),
                                 QStringLiteral("Starts a remote maintenance software; Internet connection is necessary"));
    StartTeamViewerL->setCursor(Qt::PointingHandCursor);
    const QString mailHint = QStringLiteral("Click here to send bug report via e-mail to Orsk-Timing");
    Bugreports = makeLabel(this, "Bugreports", QStringLiteral("Please send bug reports to:"), mailHint);
    Bugreports->setCursor(Qt::WhatsThisCursor);
    BugreportsL = makeLabel(this, "BugreportsL", about::kSupportMailAddress, mailHint);
    BugreportsL->setCursor(Qt::PointingHandCursor);

    OKB = new QPushButton(QStringLiteral("OK"), this);
    OKB->setObjectName(QStringLiteral("OKB"));
    OKB->setDefault(true);
    connect(OKB, &QPushButton::clicked, this, &QDialog::accept);

    // A QLabel has no clicked signal, so the form watches the labels' events itself. A label
    // missing from this list would never reach its handler in eventFilter.
    for (QLabel* clickable : {OrskPicture, Bugreports, BugreportsL, StartTeamViewerL})
        clickable->installEventFilter(this);

    auto* versions = new QGridLayout;
    versions->setColumnStretch(1, 1);
    const std::array<std::pair<QLabel*, QLabel*>, 3> rows{
        {{SWVersionL, SWVL}, {HWTypeL, HWTL}, {HWVersionL, HWVL}}};
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        versions->addWidget(rows[static_cast<std::size_t>(row)].first, row, 0, Qt::AlignTop);
        versions->addWidget(rows[static_cast<std::size_t>(row)].second, row, 1, Qt::AlignTop);
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(OrskPicture);
    layout->addSpacing(8);
    layout->addLayout(versions);
    layout->addSpacing(8);
    layout->addWidget(StartTeamViewerL);
    layout->addSpacing(8);
    layout->addWidget(Bugreports);
    layout->addWidget(BugreportsL);
    layout->addStretch(1);
    layout->addWidget(OKB, 0, Qt::AlignHCenter);
    setMinimumSize(302, 320);
    resize(minimumSize());

    // Set here and not in FormCreate, so a replacement installed by the caller survives a change
    // of language.
    ShowArchive = showInFileManager;
    resetMessages();
}

TAboutForm::~TAboutForm() = default;

// The position of each text is a contract with its users: 0 to 3 and 8 start the lines of the
// support mail, 5 and 6 report language file trouble, 7 is the title of error boxes and 9 reports
// a failed settings export. Inserting an entry in the middle would shift all of these.
void TAboutForm::resetMessages()
{
    Messages = {
        QStringLiteral("I use operating System:"),
        QStringLiteral("Taktor driver version:"),
        QStringLiteral("Device used:"),
        QStringLiteral("Device program version:"),
        QStringLiteral("Could not load Language File"),
        QStringLiteral("Error loading language File"),
        QStringLiteral("Wrong language File, not completely loaded"),
        QStringLiteral("Error"),
        QStringLiteral("Please attach this support file:"),
        QStringLiteral("Could not create settings file. Please try again. Please answer security question with yes."),
        QString(),
        QString(),
    };
}

void TAboutForm::FormCreate(QObject* Sender)
{
    FormCreate(Sender, language::ChosenLanguageFile());
}

void TAboutForm::FormCreate(QObject* Sender, const QString& languageFileName)
{
    // Scaling is done only when the form itself is the sender. Any other sender gets the texts
    // reloaded without the form being scaled a second time.
    if (Sender == this)
        KeTools::ScaleForm(this);
    Tools = std::make_unique<TRegTools>();
    // Goes back to English before each load, so no text of the previous language remains where the
    // new file has no entry or does not exist.
    resetMessages();
    if (!languageFileName.isEmpty() && QFileInfo::exists(languageFileName)) {
        try {
            // A negative result and an exception are reported with different texts. Neither ends
            // the creation; the steps below still run.
            if (language::LoadLanguageCodeAboutForm(this, Messages, languageFileName) < 0)
                platform::messageBoxService().show(Messages[6], QApplication::applicationDisplayName(),
                                                   platform::MB_OK);
        } catch (const std::exception&) {
            platform::messageBoxService().show(Messages[5], QApplication::applicationDisplayName(), platform::MB_OK);
        }
    }
    // Emptied on each run, so the caller has to set the directory after FormCreate, and again
    // after a change of language.
    ZipDLLDirectory.clear();
    BugreportsL->setStyleSheet(QStringLiteral("color: blue;"));
    QFont underlined = BugreportsL->font();
    underlined.setUnderline(true);
    BugreportsL->setFont(underlined);
}

// Releases only the store. BugreportsLClick makes a new one if it is used after this.
void TAboutForm::FormDestroy(QObject*)
{
    Tools.reset();
}

bool TAboutForm::FormShortCut(int key, Qt::KeyboardModifiers modifiers)
{
    // Ctrl+Break can arrive as Pause or as Cancel with Ctrl held. Pause without Ctrl is not a
    // break and falls through to the end.
    const bool breakKey = (modifiers & Qt::ControlModifier) && (key == Qt::Key_Pause || key == Qt::Key_Cancel);
    if (key == Qt::Key_Escape || key == Qt::Key_Cancel || breakKey) {
        reject();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        accept();
        return true;
    }
    return false;
}

// Keys that FormShortCut does not handle keep the normal dialog behaviour.
void TAboutForm::keyPressEvent(QKeyEvent* event)
{
    if (!FormShortCut(event->key(), event->modifiers()))
        QDialog::keyPressEvent(event);
}

// Returning true swallows the press. Bugreports consumes every button, although its handler acts
// only on the right one; the other labels react to the left button alone, and their remaining
// presses go on to QDialog.
bool TAboutForm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        // The cast relies on the event type tested just above.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (watched == Bugreports) {
            BugreportsMouseDown(Bugreports, mouse->button());
            return true;
        }
        if (mouse->button() == Qt::LeftButton) {
            if (watched == OrskPicture)
                OrskPictureClick(OrskPicture);
            else if (watched == BugreportsL)
                BugreportsLClick(BugreportsL);
            else if (watched == StartTeamViewerL)
                StartTeamViewerLClick(StartTeamViewerL);
            else
                return QDialog::eventFilter(watched, event);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutForm::write(const QString& line) const
{
    // Calling an empty std::function would throw, so without a sink the line is dropped.
    if (Log)
        Log(line);
}

void TAboutForm::showOpenFailure(const QString& address)
{
    platform::messageBoxService().show(QStringLiteral("Could not open ") + address, Messages[7],
                                       platform::MB_OK | platform::MB_ICONERROR);
}

void TAboutForm::openLink(const QString& address, bool busyCursor)
{
    if (busyCursor)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool opened = platform::shellOpenService().open(address);
    // The cursor is restored before the result is looked at, so the failure box does not appear
    // under a wait cursor.
    if (busyCursor)
        QApplication::restoreOverrideCursor();
    if (!opened)
        showOpenFailure(address);
}

void TAboutForm::OrskPictureClick(QObject*)
{
    openLink(about::kHomePageAddress, true);
}

void TAboutForm::BugreportsMouseDown(QObject*, Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        openLink(about::kSupportPageAddress, true);
}

void TAboutForm::StartTeamViewerLClick(QObject*)
{
    openLink(about::kRemoteMaintenanceAddress, false);
}

// Runs in a fixed order: build the archive, stop if the settings were not exported, show the
// archive, then open the mail. The mail comes last because its body names the finished archive's
// path.
void TAboutForm::BugreportsLClick(QObject*)
{
    // The store is missing before FormCreate and after FormDestroy, but both the archive and the
    // driver version query need it.
    if (!Tools)
        Tools = std::make_unique<TRegTools>();
    TSupportArchive::Result result;
    // The wait cursor and the archive object live only inside this block, so both are destroyed
    // before any message box opens. An exception is logged here and does not reach the caller.
    try {
        const platform::WaitCursor waiting;
        TSupportArchive archive(*Tools, Log, LogFileName);
        archive.ZipDLLDirectory = ZipDLLDirectory;
        result = archive.Build();
    } catch (const std::exception& error) {
        // The zip object's temporary folder could not be made.
        write(standardErrorText(error, QStringLiteral("TAboutForm::BugreportsLClick")));
    }
    // Ends the request before a mail is opened that would ask the operator to attach the file.
    if (!result.settingsExported) {
        platform::messageBoxService().show(Messages[9], QApplication::applicationDisplayName(), platform::MB_OK);
        return;
    }

    // An empty function skips the display, and the mail is still opened.
    if (ShowArchive)
        ShowArchive(result.archivePath);

    KeOS os;
    // The link carries only text, so the last line asks the operator to attach the archive by hand
    // and gives its path.
    const QStringList body{
        Messages[0] + os.GetOSName(),
        Messages[1] + Tools->GetFtdiDriverVersion(),
        Messages[2] + HWTL->text(),
        Messages[3] + HWVL->text(),
        Messages[8] + QLatin1Char(' ') + result.archivePath,
    };
    const QString link =
        about::mailLink(about::kSupportMailAddress, QStringLiteral("Bugreport ") + SWVL->text(), body);
    // The failure box names just the mail address, because the full link with its encoded body
    // would be unreadable.
    if (!platform::shellOpenService().open(link))
        showOpenFailure(about::kSupportMailAddress);
}
