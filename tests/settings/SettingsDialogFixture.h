#pragma once

#include "foundations/RegTools.h"
#include "settings/AdvancedSettingsUnit.h"
#include "settings/NetworkSettingsUnit.h"
#include "settings/Settings.h"
#include "settings/SettingsUnit.h"
#include "shell/Unit1.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QByteArray>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

class QWidget;

// The main window with the three dialogs as the program creates them, on a
// settings store of its own. An unexpected message box fails the test.
class SettingsDialogFixture : public ::testing::Test {
public:
    // Runs `operate` on the next modal dialog to open (nested dialogs too).
    static void whenShown(const std::function<void()>& operate);

protected:
    void SetUp() override;
    void TearDown() override;

    // Runs Options, Settings; `operate` acts as the operator while the dialog
    // is open and must close it.
    void runSettings(const std::function<void(TSettingsForm&)>& operate);
    // A field's value as the store holds it now (-999 when missing).
    int storedInteger(int TSettings::*field);
    int storedBool(bool TSettings::*field);
    float storedFloat(float TSettings::*field);
    QByteArray storeBytes() const;

    // The operator's input.
    static void type(QWidget* edit, const QString& text);
    static void key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void choose(class QComboBox* box, int index);
    static void click(QWidget* button);

    QTemporaryDir dir;
    testsupport::ScriptedMessageBox boxes;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TSettingsForm> dialog;
    std::unique_ptr<TAdvancedSettings> advanced;
};
