#include "standarddialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

#include "editcontrols.h"

// --- Standard dialogs -----------------------------------------------------------------------
namespace {

TStandardDialogs QtDialogs()
{
    TStandardDialogs d;
    d.PickColor = [](QWidget* parent, TColor& color) {
        QColor c = QColorDialog::getColor(ColorToQColor(color), parent);
        if (!c.isValid())
            return false;
        color = QColorToColor(c);
        return true;
    };
    d.PickFont = [](QWidget* parent, TFont& font) {
        bool ok = false;
        QFont f = QFontDialog::getFont(&ok, font.ToQFont(), parent);
        if (ok)
            font = FontFromQFont(f, font);
        return ok;
    };
    d.PickPictureFile = [](QWidget* parent, QString& fileName) {
        QString name = QFileDialog::getOpenFileName(
            parent, QString(), QString(), QStringLiteral("*.png *.jpg *.jpeg *.bmp *.gif *.ico;;*"));
        if (name.isEmpty())
            return false;
        fileName = name;
        return true;
    };
    return d;
}

} // namespace

TStandardDialogs& StandardDialogs()
{
    static TStandardDialogs hooks = QtDialogs();
    return hooks;
}

TStandardDialogsGuard::TStandardDialogsGuard(const TStandardDialogs& AHooks) : FPrevious(StandardDialogs())
{
    TStandardDialogs& hooks = StandardDialogs();
    if (AHooks.PickColor)
        hooks.PickColor = AHooks.PickColor;
    if (AHooks.PickFont)
        hooks.PickFont = AHooks.PickFont;
    if (AHooks.PickPictureFile)
        hooks.PickPictureFile = AHooks.PickPictureFile;
}

TStandardDialogsGuard::~TStandardDialogsGuard()
{
    StandardDialogs() = FPrevious;
}

