#pragma once

#include <QDialog>

class TAdvancedSettings : public QDialog {
    Q_OBJECT
public:
    explicit TAdvancedSettings(QWidget* parent = nullptr);

    // The window's creation handler; safe to run again on a change of language.
    void FormCreate(QObject* Sender);
};

extern TAdvancedSettings* AdvancedSettings;
