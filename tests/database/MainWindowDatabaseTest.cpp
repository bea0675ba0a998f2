#include "foundations/RegTools.h"
#include "platform/FileDialogService.h"
#include "shell/Unit1.h"
#include "tests/support/ScriptedMessageBox.h"

#include <QAction>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

namespace {

class AnsweringFileDialogs final : public platform::FileDialogService {
public:
    AnsweringFileDialogs() { platform::setFileDialogService(this); }
    ~AnsweringFileDialogs() override { platform::setFileDialogService(nullptr); }

    std::deque<QString> answers;
    QStringList calls;

    QString getOpenFileName(const QString& caption, const QString&, const QString& filter) override
    {
        return answer(caption + " | " + filter);
    }
    QString getSaveFileName(const QString& caption, const QString&, const QString& filter) override
    {
        return answer(caption + " | " + filter);
    }
    QString getExistingDirectory(const QString&, const QString&) override { return {}; }

private:
    QString answer(const QString& call)
    {
        calls << call;
        if (answers.empty())
            return {};
        QString next = answers.front();
        answers.pop_front();
        return next;
    }
};

TEST(MainWindowDatabase, MenuItemsCreateAndOpenThroughTheWindowsDialogs)
{
    QTemporaryDir dir;
    TRegTools::SetStoreFileName(dir.filePath("Tarvelon.reg"));
    testsupport::ScriptedMessageBox boxes;
    AnsweringFileDialogs dialogs;
    {
        TForm1 form;
        form.FormCreate(&form);
        form.CommonDocumentsDir = dir.path();
        ASSERT_TRUE(form.Database);

        dialogs.answers = {dir.filePath("Spring")};
        form.NewFile->trigger();
        EXPECT_TRUE(form.windowTitle().endsWith(" - Spring.tdb")) << form.windowTitle().toStdString();
        EXPECT_EQ(form.SendSQLQry("SELECT COUNT(*) FROM Nation").value(0, 0).asInteger(), 210);

        QFile text(dir.filePath("notes.tdb"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("no database");
        text.close();
        dialogs.answers = {dir.filePath("notes.tdb"), ""};
        boxes.expect(platform::IDOK);
        form.Open1->trigger();
        ASSERT_EQ(boxes.shown().size(), 1u);
        EXPECT_EQ(form.ErrorText, boxes.shown()[0].text);
        EXPECT_FALSE(form.Database->isOpen());
        EXPECT_EQ(dialogs.calls,
                  (QStringList{"save new Tarvelon database | Tarvelon database (*.tdb)",
                               "open existing Tarvelon database | Tarvelon database (*.tdb)",
                               "open existing Tarvelon database | Tarvelon database (*.tdb)"}));

        // A failed statement reaches the window's error text.
        boxes.expect(platform::IDOK);
        EXPECT_FALSE(form.SendSQLCmd("DELETE FROM Meet"));
        EXPECT_TRUE(form.ErrorText.endsWith(" Command:DELETE FROM Meet"));

        form.FormClose(&form);
        EXPECT_FALSE(form.Database);
        form.FormDestroy(&form);
    }
    TRegTools::SetStoreFileName(QString());
}

} // namespace
