/*
 * Drives the advanced settings dialog in two ways: opened by its button from a running settings
 * dialog, and as the fixture's own `advanced` dialog that is filled and read directly. On the
 * first way a value passes through two OKs, from the advanced dialog into the settings dialog's
 * record and from there into the program's settings and the store, and a Cancel at either level
 * stops it. Operations on a shown dialog are registered with whenShown before the dialog opens,
 * because a modal exec returns only after it has closed.
 */
#include "platform/UpDownEdit.h"
#include "settings/DialogRules.h"
#include "tests/settings/SettingsDialogFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using AdvancedSettingsDialog = SettingsDialogFixture;

// Opens the advanced dialog from the settings dialog's button.
void openAdvanced(TSettingsForm& d, const std::function<void(TAdvancedSettings&)>& operate)
{
    // `operate` is captured by value, so the registered step holds its own copy until the click
    // below opens the dialog.
    SettingsDialogFixture::whenShown([operate] {
        operate(*AdvancedSettings);
        // An operation is expected to end with OK or Cancel. If it doesn't, the failure is
        // recorded and reject closes the dialog so that the test can go on.
        if (AdvancedSettings->isVisible()) {
            ADD_FAILURE() << "the operation left the advanced dialog open";
            AdvancedSettings->reject();
        }
    });
    d.AdvancedSettingsB->click();
}

// A touch-pad delay typed beyond the arrows is stored as typed; the next
// opening cuts it to what the arrows reach, and so does a stored 3.00 s.
TEST_F(AdvancedSettingsDialog, ChannelDelaysBeyondTheArrowsAreCutOnTheNextOpening)
{
    runSettings([&](TSettingsForm& d) {
        openAdvanced(d, [&](TAdvancedSettings& a) {
            type(a.DelayTimeTP->edit(), QStringLiteral("9.99"));
            EXPECT_EQ(a.DelayTimeTP->edit()->displayText(), QStringLiteral("9.99"));
            EXPECT_EQ(a.DelayTimeTP->upDown()->position(), 255);
            click(a.OKB);
        });
        // Delays are stored in units of 1/10000 s, so 9.99 s becomes 99900.
        EXPECT_EQ(d.GetSettings().DelayTimeTouchpads, 99900);
        click(d.OKB);
    });
    EXPECT_EQ(storedInteger(&TSettings::DelayTimeTouchpads), 99900);

    // 3.00 s lies above the 255 steps of 0.01 s that the arrows reach; the 9.00 s of DelayTimeC0
    // has to pass uncut.
    form->Settings.DelayTimeTouchpads = 30000;
    form->Settings.DelayTimeC0 = 90000;
    runSettings([&](TSettingsForm& d) {
        openAdvanced(d, [&](TAdvancedSettings& a) {
            EXPECT_EQ(a.DelayTimeTP->edit()->displayText(), QStringLiteral("2.55"));
            EXPECT_EQ(a.DelayTimeC0->edit()->displayText(), QStringLiteral("9.00"));
            click(a.OKB);
        });
        click(d.OKB);
    });
    // OK stores what was shown, so opening and confirming without typing is enough to turn 30000
    // into 25500.
    EXPECT_EQ(storedInteger(&TSettings::DelayTimeTouchpads), 25500);
    EXPECT_EQ(storedInteger(&TSettings::DelayTimeC0), 90000);
}

TEST_F(AdvancedSettingsDialog, TypedNumbersAndListEntries)
{
    TSettings record = form->Settings;
    record.VideoBaudrate = 2400; // not in the video list
    advanced->SetSettings(record);
    // Nothing is selected for an unlisted rate, yet the last check of this test gets 2400 back: an
    // empty selection must not overwrite the record.
    EXPECT_EQ(advanced->VideoBaudCB->currentIndex(), -1);
    EXPECT_EQ(advanced->VideoDisplayTime->edit()->text(), QStringLiteral("5"));
    EXPECT_FALSE(advanced->VideoDisplayTime->isEnabled());

    // Numbers outside the range go to the nearer limit (5000 to 3000, 100 to 200), and text that
    // is no number gives the default 1800, not the value typed before it. Seconds are multiplied
    // by 10000, so 0.35 gives 3500.
    const struct {
        platform::TNumberEntry* entry;
        const char* typed;
        int TSettings::*field;
        int stored;
    } cases[] = {
        {advanced->FrequencyStartSignal, "5000", &TSettings::FrequencyOfStartSignal, 3000},
        {advanced->FrequencyStartSignal, "100", &TSettings::FrequencyOfStartSignal, 200},
        {advanced->FrequencyStartSignal, "abc", &TSettings::FrequencyOfStartSignal, 1800},
        {advanced->EventInfoAddress, "30", &TSettings::EventInfoAddress, 26},
        {advanced->TimingWindowStartBlocks, "3", &TSettings::TimingWindowStartBlocks, 30000},
        {advanced->StartSoundLength, "0.35", &TSettings::StartSoundLength, 3500},
        {advanced->InversDelayTimeMB, "1.5", &TSettings::DelayTimeManualButtonsInvers, 15000},
    };
    for (const auto& c : cases) {
        type(c.entry->edit(), QString::fromLatin1(c.typed));
        EXPECT_EQ(advanced->GetSettings().*c.field, c.stored) << c.typed;
    }
    choose(advanced->TriggerDirectionMBCB, 2); // same text as the first entry
    // The entry's index is stored, which is why two entries with the same text stay distinct.
    EXPECT_EQ(advanced->GetSettings().TriggerDirectionManualButtons, 2);
    choose(advanced->PrinterBaudCB, 3);
    EXPECT_EQ(advanced->GetSettings().PrinterBaudrate, 19200);
    choose(advanced->PrinterModeCB, 0);
    EXPECT_EQ(advanced->GetSettings().PrinterRacetime, 0);
    click(advanced->PrinterHandshakeCB);
    EXPECT_EQ(advanced->GetSettings().PrinterHandshake, 1);
    EXPECT_EQ(advanced->GetSettings().VideoBaudrate, 2400);
}

// Default fills the dialog with the defaults, Cancel then hands back nothing
// and OK hands back exactly the defaults; fields of other dialogs pass through.
TEST_F(AdvancedSettingsDialog, DefaultThenCancelOrOk)
{
    TSettings record = form->Settings;
    // 2500 and the cleared ShowNewRecord differ from the defaults 1800 and true, so defaults that
    // slipped through a Cancel would show.
    record.FrequencyOfStartSignal = 2500;
    record.DelayTimeStartBlocks = 2000;
    record.ShowNewRecord = false;
    record.UseK7ForPrintResult = true;
    record.NumberOfLanes = 6;
    form->Settings = record;
    runSettings([&](TSettingsForm& d) {
        openAdvanced(d, [&](TAdvancedSettings& a) {
            click(a.DefaultB);
            EXPECT_EQ(a.FrequencyStartSignal->edit()->text(), QStringLiteral("1800"));
            EXPECT_TRUE(a.ShowNewRecordCB->isChecked());
            click(a.CancelB);
        });
        EXPECT_EQ(d.GetSettings(), record);
        openAdvanced(d, [&](TAdvancedSettings& a) {
            click(a.DefaultB);
            click(a.OKB);
        });
        EXPECT_EQ(d.GetSettings(), settings::withAdvancedDefaults(record));
        EXPECT_TRUE(d.GetSettings().UseK7ForPrintResult);
        EXPECT_EQ(d.GetSettings().NumberOfLanes, 6);
        click(d.CancelB);
    });
    // Cancel in the settings dialog also drops what the advanced dialog had already handed over
    // with its OK.
    EXPECT_EQ(form->Settings, record);
}

TEST_F(AdvancedSettingsDialog, EnterInAnEditIsOk)
{
    advanced->SetSettings(form->Settings);
    whenShown([&] {
        type(advanced->DelayTimeSB->edit(), QStringLiteral("0.2"));
        key(advanced->DelayTimeSB->edit(), Qt::Key_Enter);
    });
    EXPECT_EQ(advanced->exec(), QDialog::Accepted);
    EXPECT_EQ(advanced->GetSettings().DelayTimeStartBlocks, 2000);
}

} // namespace
