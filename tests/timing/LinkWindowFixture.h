#pragma once

#include "foundations/RegTools.h"
#include "platform/StatusBar.h"
#include "shell/DebugUnit.h"
#include "shell/Unit1.h"
#include "tests/support/ConsoleSimulator.h"
#include "tests/support/ScopedServices.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/timing/FakeDevices.h"
#include "timing/CommDialogUnit.h"
#include "timing/ConsoleLinkController.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace linkwindow {

// The main window's start-up on a settings store of its own, after the debug
// and communication windows, with the console simulator on the other side
// and no serial device but what a test adds. Beeps are recorded; a message
// box nobody expected fails the test. The window is closed as the program
// closes it.
class LinkWindowFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRegTools::SetStoreFileName(folder.filePath(QStringLiteral("Tarvelon.reg")));
        machine::setMachineDevices(&devices);
        debugWindow = std::make_unique<TDebugForm>();
        DebugForm = debugWindow.get();
        commWindow = std::make_unique<TCommdialog>();
        Commdialog = commWindow.get();
    }
    void TearDown() override
    {
        if (form) {
            form->FormClose(form.get());
            form->FormDestroy(form.get());
            form.reset();
        }
        Form1 = nullptr;
        Commdialog = nullptr;
        DebugForm = nullptr;
        machine::setMachineDevices(nullptr);
        TRegTools::SetStoreFileName(QString());
    }

    QString panel(int index) const { return form->StatusBar1->panelText(index); }
    // The window's console link, where its state and timers are.
    TConsoleLinkController& link() { return form->Link(); }
    // The logged lines without their time of day.
    QStringList log() const
    {
        QStringList lines;
        for (const QString& line : debugWindow->DebugMemo->toPlainText().split(QLatin1Char('\n')))
            lines << line.section(QLatin1Char('\t'), 1);
        return lines;
    }

    QTemporaryDir folder;
    FakeDevices devices;
    testsupport::ScopedBeepRecorder beeps;
    testsupport::ScriptedMessageBox boxes;
    testsupport::ConsoleSimulator console;
    std::unique_ptr<TDebugForm> debugWindow;
    std::unique_ptr<TCommdialog> commWindow;
    std::unique_ptr<TForm1> form;
};

} // namespace linkwindow
