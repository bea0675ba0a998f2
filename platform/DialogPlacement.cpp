#include "platform/DialogPlacement.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace platform {

void centreOnOwner(QWidget& dialog, const QWidget* owner)
{
    QRect area;
    if (owner && owner->isVisible())
        area = owner->frameGeometry();
    else if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    // The size the dialog will be shown with: the one its layout asks for when
    // it was never given one, and never below its layout's minimum.
    if (!dialog.isVisible()) {
        if (!dialog.testAttribute(Qt::WA_Resized))
            dialog.adjustSize();
        else if (QLayout* layout = dialog.layout())
            layout->activate();
    }
    QRect placed(QPoint(0, 0), dialog.frameGeometry().size());
    placed.moveCenter(area.center());
    dialog.move(placed.topLeft());
}

} // namespace platform
