/*
 * Gives each test a main window and its settings dialogs on a store file in a temporary directory,
 * and plays the operator on them. A modal dialog blocks its caller, so the operator's actions are
 * queued on a zero timer first and run inside the dialog's event loop. After the dialog closes,
 * the stored-value readers look a field up in the settings table and read its key from the store.
 */
#include "tests/settings/SettingsDialogFixture.h"

#include "settings/SettingsTable.h"
#include "settings/SettingsWriter.h"
#include "tests/support/TestMainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

void SettingsDialogFixture::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    // Must come before `OpenSettingsStore`, so that the window opens the temporary file.
    TRegTools::SetStoreFileName(dir.filePath(QStringLiteral("Tarvelon.reg")));
    form = std::make_unique<testsupport::TestMainWindow>();
    form->Core().OpenSettingsStore({});
    // The store starts with every value the dialog's OK writes.
    settings::storeSettingsDialogFields(*form->Tools, form->Settings);
    advanced = std::make_unique<TAdvancedSettings>();
    // The program reaches its dialogs through these global pointers, so they are set to the
    // fixture's instances before `FormCreate` runs.
    AdvancedSettings = advanced.get();
    advanced->FormCreate(advanced.get());
    dialog = std::make_unique<TSettingsForm>();
    SettingsForm = dialog.get();
    dialog->FormCreate(dialog.get());
    // A timing device is installed and present: no port warnings.
    dialog->setUsbProbe({[] { return 1; }, [] { return 1; }, [] { return 0; }, [] { return 1; }});
}

void SettingsDialogFixture::TearDown()
{
    // The dialogs go before the main window they work with, and the store name is reset last, once
    // nothing built on it is left.
    dialog.reset();
    advanced.reset();
    form.reset();
    TRegTools::SetStoreFileName(QString());
}

void SettingsDialogFixture::whenShown(const std::function<void()>& operate)
{
    QTimer::singleShot(0, qApp, [operate] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) {
            // No dialog is modal yet, so it queues itself again and looks on the next pass of the
            // event loop.
            whenShown(operate);
            return;
        }
        operate();
    });
}

void SettingsDialogFixture::runSettings(const std::function<void(TSettingsForm&)>& operate)
{
    whenShown([this, operate] {
        operate(*dialog);
        // Closing a dialog left open lets `Settings1Click` return, so the test fails instead of
        // hanging.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the operation left the dialog open";
            dialog->reject();
        }
    });
    form->Settings1Click(form->Settings1);
}

namespace {

const settings::SettingDefinition& rowOf(const std::function<bool(const settings::SettingDefinition&)>& match)
{
    for (const settings::SettingDefinition& row : settings::settingsTable()) {
        if (match(row))
            return row;
    }
    throw std::runtime_error("no such field");
}

template <typename T>
const settings::SettingDefinition& rowOfField(T TSettings::*field)
{
    // Fields are matched by member pointer. The type is checked first because `std::get` throws
    // when the row holds a field of another type.
    return rowOf([field](const settings::SettingDefinition& row) {
        return std::holds_alternative<T TSettings::*>(row.field) && std::get<T TSettings::*>(row.field) == field;
    });
}

} // namespace

int SettingsDialogFixture::storedInteger(int TSettings::*field)
{
    const auto& row = rowOfField(field);
    return TRegTools().ReadInteger(settings::keyPath(row.key), row.name, -999);
}

int SettingsDialogFixture::storedBool(bool TSettings::*field)
{
    // Read as an integer so that a missing value, -999, stays distinct from false (0) and true
    // (1).
    const auto& row = rowOfField(field);
    return TRegTools().ReadInteger(settings::keyPath(row.key), row.name, -999);
}

float SettingsDialogFixture::storedFloat(float TSettings::*field)
{
    const auto& row = rowOfField(field);
    return TRegTools().ReadFloat(settings::keyPath(row.key), row.name, -999.0f);
}

QByteArray SettingsDialogFixture::storeBytes() const
{
    // A file that cannot be opened gives an empty array, the same as an empty file.
    QFile file(dir.filePath(QStringLiteral("Tarvelon.reg")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void SettingsDialogFixture::type(QWidget* edit, const QString& text)
{
    edit->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->selectAll();
        line->setCursorPosition(0);
        if (line->inputMask().isEmpty())
            QTest::keyClick(line, Qt::Key_Backspace);
        // With the whole text selected, the first accepted character replaces it.
        line->selectAll();
    }
    QTest::keyClicks(edit, text);
}

void SettingsDialogFixture::key(QWidget* widget, int key, Qt::KeyboardModifiers modifiers)
{
    widget->setFocus();
    QTest::keyClick(widget, static_cast<Qt::Key>(key), modifiers);
}

void SettingsDialogFixture::choose(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    // `setCurrentIndex` does not emit `activated`, which Qt keeps for the user's own choice, so it
    // is emitted here.
    emit box->activated(index);
}

void SettingsDialogFixture::click(QWidget* button)
{
    // Clicks near the left edge, where a check box or radio button has its indicator; the middle
    // of a wide one can lie outside the area that reacts.
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(8, button->height() / 2));
}
