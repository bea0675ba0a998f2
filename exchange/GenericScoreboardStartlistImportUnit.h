#pragma once

#include "exchange/TextImportDialog.h"

// The Hy-Tek generic scoreboard start list ("startlist.slx") before it is
// imported: the operator may edit the text; "Import" reads the box's lines.
class TGenericScoreboardStartlistImportForm : public TTextImportDialog {
    Q_OBJECT
public:
    explicit TGenericScoreboardStartlistImportForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
    // Fills ImportMeet from the box; false (and shown) when a line cannot be read.
    bool ImportStartlist();

    // The number of the pool's first lane (0 or 1).
    int FirstLane = 1;
    QString LanguageFileName;

protected:
    bool Parse() override { return ImportStartlist(); }
};

extern TGenericScoreboardStartlistImportForm* GenericScoreboardStartlistImportForm;
