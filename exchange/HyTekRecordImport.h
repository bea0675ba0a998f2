#pragma once

#include "platform/LogSink.h"

#include <QString>

#include <memory>

class CompetitionDatabase;

// What the import of a Hy-Tek record file sees of the main window.
class THyTekRecordImportView {
public:
    virtual ~THyTekRecordImportView() = default;

    // The file the operator chooses in the record file's dialog; empty when cancelled.
    virtual QString ChooseFile() = 0;
    // An error in a message box with OK.
    virtual void ShowError(const QString& text) = 0;
    // The busy cursor on or off.
    virtual void SetBusy(bool busy) = 0;
};

// The import of one record list from a Hy-Tek record file (.rec) into table
// Records of the competition database, whole or not at all; the operator is
// told why a file could not be read or stored, and when it ended early.
class THyTekRecordImport {
public:
    struct Parts {
        CompetitionDatabase* database; // null while there is none
        std::unique_ptr<THyTekRecordImportView> view;
        LogSink log;
    };

    explicit THyTekRecordImport(Parts parts);

    void ImportChosenFile();

private:
    void log(const QString& line) const;

    Parts parts_;
};
