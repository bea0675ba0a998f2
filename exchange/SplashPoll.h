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
// poll: a block Splash is still writing, lines Splash added after the file
// was read, and a results request whose answer the outgoing file could not
// take; such a request is answered again at every poll until its answer is
// written. A meet download that fails to import is answered
// "DOWNLOAD EVENT;ABORT".
//
// Files that cannot be written are told once, when it starts, in the log and
// to the operator (notice), and once in the log when they can be written
// again. So is a folder that went away, which the status bar shows while it
// is gone; the exchange goes on by itself when it is back.
class TSplashPoll {
public:
    TSplashPoll(TSplashExchange& exchange, TSplashImports& imports, TSplashResults& results,
                std::function<void(const QString& text)> showStatus, std::function<void(const QString& text)> notice);

    // One tick of the poll timer: stops it, processes the incoming file when
    // it changed since its last processing (or, while the import window is
    // up, answers a waiting download "DOWNLOAD EVENT;BUSY"), and starts the
    // timer again while the exchange is enabled.
    void Tick(const TSplashPollInputs& inputs, QTimer& timer);
    // Processes the lines just read from the incoming file. True when a meet
    // download block was handled.
    bool ProcessSplashFile(const TSplashPollInputs& inputs);

private:
    bool FolderPresent(const TSplashPollInputs& inputs);
    void AnswerBusy();
    QString TakeMeetDownload(const QString& content, const TSplashPollInputs& inputs);
    void ImportNames(const QString& block, const TSplashPollInputs& inputs);
    void AnswerResults(const QString& line, QStringList& unanswered);
    void AppendToSplash(const QString& line, bool answer);
    void OutgoingWritten(bool written, const QString& failure, const QString& error);
    void IncomingEmptied(bool emptied, const QString& error);

    TSplashExchange& exchange_;
    TSplashImports& imports_;
    TSplashResults& results_;
    std::function<void(const QString&)> showStatus_;
    std::function<void(const QString&)> notice_;
    // Requests whose answers are still to be written; logged once.
    QStringList unanswered_;
    // The outgoing file could not be written, the incoming one not emptied.
    bool outgoingFailing_ = false;
    bool incomingFailing_ = false;
};
