#pragma once

#include "exchange/TextImportDialog.h"

// The Hy-Tek generic event schedule ("generic.sch") before it is imported:
// the operator may edit the text; "Import" reads the box's lines.
class TGenericEventScheduleImportForm : public TTextImportDialog {
    Q_OBJECT
public:
    explicit TGenericEventScheduleImportForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
    // Fills ImportMeet from the box; false (and shown) when a line cannot be read.
    bool ImportSchedule();

    // A relay longer than this (the pool length) looks for its legs in the event text.
    double RelayDistanceLimit = 50.0;
    QString LanguageFileName;

protected:
    bool Parse() override { return ImportSchedule(); }
};

extern TGenericEventScheduleImportForm* GenericEventScheduleImportForm;
