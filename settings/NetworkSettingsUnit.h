#pragma once

#include <QDialog>

class TNetworkSettingsForm : public QDialog {
    Q_OBJECT
public:
    explicit TNetworkSettingsForm(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TNetworkSettingsForm* NetworkSettingsForm;
