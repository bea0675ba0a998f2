#pragma once

#include <QLabel>
#include <QStatusBar>
#include <QString>

#include <vector>

// A status bar made of fixed panels addressed by index, each with its own text
// and width, plus the one-line simple text shown instead of the panels while
// SimplePanel is on.
namespace platform {

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(int panelCount, QWidget* parent = nullptr);

    int panelCount() const { return static_cast<int>(panels_.size()); }
    // Out-of-range indexes read as empty and are ignored on write.
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    int panelWidth(int index) const;
    void setPanelWidth(int index, int width);

    QString simpleText() const { return simpleText_; }
    void setSimpleText(const QString& text);
    bool simplePanel() const { return simplePanel_; }
    void setSimplePanel(bool on);

private:
    QLabel* panel(int index) const;

    std::vector<QLabel*> panels_;
    QLabel* simple_ = nullptr;
    QString simpleText_;
    bool simplePanel_ = false;
};

} // namespace platform
