#pragma once

#include <QString>

#include <functional>

class QTimer;
class TSplashExchange;
class TSplashResults;

// The Lenex imports as the Splash poll uses them. Each import attaches the
// import's tables to the competition database for its run and refreshes what
// the program shows of the database afterwards, also after a failure.
class TSplashImports {
public:
    virtual ~TSplashImports() = default;
    // The Lenex import window is up (a file import runs): nothing is processed meanwhile.
    virtual bool ImportWindowVisible() const = 0;
    // The meet of a download block, as a whole Lenex document. False when it
    // was not imported; may throw.
    virtual bool ImportMeeting(const QString& document) = 0;
    // The entries of one heat (a names block) into the current meet, session
    // and event. False when they were not imported; may throw.
    virtual bool ImportNames(const QString& block) = 0;
};

// What a poll reads of the program, at the moment it runs.
struct TSplashPollInputs {
    bool exchangeEnabled = false;
    bool automaticImport = false;
    bool heatRunning = false;
    // The main window's texts: "Waiting for Splash", "Splash connected:",
    // "Error importing events from Splash", "Error importing names from Splash".
    QString waitingText;
    QString connectedText;
    QString meetFailedText;
    QString namesFailedText;
};

// The poll of the incoming Splash file and the processing of what Splash
// wrote: the meet of the last download block is imported and answered, every
// names block is imported, results requests are answered, Splash's version is
// shown; the file is emptied and the program's version line appended to the
// outgoing file.
//
// What the processing cannot finish stays in the incoming file for the next
// poll: a block Splash is still writing, and lines Splash added after the
// file was read. A meet download that fails to import is answered
// "DOWNLOAD EVENT;ABORT".
class TSplashPoll {
public:
    TSplashPoll(TSplashExchange& exchange, TSplashImports& imports, TSplashResults& results,
                std::function<void(const QString& text)> showStatus);

    // One tick of the poll timer: stops it, processes the incoming file when
    // it changed since its last processing (or, while the import window is
    // up, answers a waiting download "DOWNLOAD EVENT;BUSY"), and starts the
    // timer again while the exchange is enabled.
    void Tick(const TSplashPollInputs& inputs, QTimer& timer);
    // Processes the lines just read from the incoming file. True when a meet
    // download block was handled.
    bool ProcessSplashFile(const TSplashPollInputs& inputs);

private:
    void AnswerBusy();
    QString TakeMeetDownload(const QString& content, const TSplashPollInputs& inputs);
    void ImportNames(const QString& block, const TSplashPollInputs& inputs);
    void AppendToSplash(const QString& line);

    TSplashExchange& exchange_;
    TSplashImports& imports_;
    TSplashResults& results_;
    std::function<void(const QString&)> showStatus_;
};
