#pragma once

#include "platform/LogSink.h"

#include <QDialog>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class TRegTools;

// The about box: the program's version, the timing device in use, and the
// support desk (the support archive and mail, the maker's pages and the
// remote-maintenance download).
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    explicit TAboutForm(QWidget* parent = nullptr);
    ~TAboutForm() override;

    // The window's creation handler; safe to run again on a change of
    // language. Loads the window's section of the language file.
    void FormCreate(QObject* Sender);
    void FormCreate(QObject* Sender, const QString& languageFileName);
    void FormDestroy(QObject* Sender);
    // Escape and Ctrl+Break close with Cancel, Enter with OK; true when handled.
    bool FormShortCut(int key, Qt::KeyboardModifiers modifiers);

    void OrskPictureClick(QObject* Sender);
    void BugreportsMouseDown(QObject* Sender, Qt::MouseButton button);
    void StartTeamViewerLClick(QObject* Sender);
    // Packs the support archive and opens the support mail.
    void BugreportsLClick(QObject* Sender);

    static constexpr int MessageCount = 12;
    std::array<QString, MessageCount> Messages;
    // The settings store; made by FormCreate, released by FormDestroy.
    std::unique_ptr<TRegTools> Tools;
    // Where the zip library lies, as the main window knows it.
    QString ZipDLLDirectory;
    // The program log: its file is packed, its sink takes the archive's log lines.
    QString LogFileName;
    LogSink Log;
    // Shows the finished archive to the operator; the desktop's file manager
    // unless replaced.
    std::function<void(const QString& archivePath)> ShowArchive;

    QLabel* OrskPicture = nullptr;
    QLabel* SWVersionL = nullptr;
    QLabel* SWVL = nullptr;
    QLabel* HWTypeL = nullptr;
    QLabel* HWTL = nullptr;
    QLabel* HWVersionL = nullptr;
    QLabel* HWVL = nullptr;
    QLabel* StartTeamViewerL = nullptr;
    QLabel* Bugreports = nullptr;
    QLabel* BugreportsL = nullptr;
    QPushButton* OKB = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void resetMessages();
    // Opens a link; a failure is shown naming the address.
    void openLink(const QString& address, bool busyCursor);
    void showOpenFailure(const QString& address);
    void write(const QString& line) const;
};

extern TAboutForm* AboutForm;
