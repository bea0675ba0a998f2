#include "exchange/ExportLenexUnit.h"
#include "tests/support/NumberedLanguageFile.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ExportLenFormSection, TheWindowTakesItsLinesAndAShortFileChangesNothing)
{
    testsupport::ScriptedMessageBox boxes;
    QTemporaryDir dir;
    TExportLenForm form;
    boxes.expect(platform::IDOK);
    form.FormCreate(&form, testsupport::writeNumberedLanguageFile(dir.path(), 1368));
    EXPECT_EQ(boxes.texts(), QStringList({"Wrong Language File, not completely loaded"}));
    EXPECT_EQ(form.windowTitle(), "Export Lenex");

    // The change of language runs the handler again on the same window.
    const QString full = testsupport::writeNumberedLanguageFile(dir.path(), 1369);
    for (QObject* sender : {static_cast<QObject*>(&form), static_cast<QObject*>(nullptr)}) {
        form.FormCreate(sender, full);
        EXPECT_EQ(form.statusTip(), "1331");
        EXPECT_EQ(form.windowTitle(), "1332");
        EXPECT_EQ(form.CancelB->text(), "1333");
        EXPECT_EQ(form.ExportMeetingL->toolTip(), "1338");
        EXPECT_EQ(form.LenexL->text(), "1367");
        EXPECT_EQ(form.LenexL->toolTip(), "1368");
    }
}

} // namespace
