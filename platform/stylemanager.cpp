#include "stylemanager.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <iterator>

namespace TStyleManager {
namespace {

// The colours a style chooses; the rest of the palette is derived from them.
struct TStyleColors {
    const char* Name;
    bool Dark;
    QRgb Window;      // forms, panels, the ribbon
    QRgb Text;        // text on Window and Base
    QRgb Base;        // edits, lists, grids
    QRgb Button;
    QRgb Highlight;   // selection and accent
    QRgb HighlightedText;
    QRgb Link;
};

// Numbered as "StyleIndex" of Option.ini.
constexpr TStyleColors Styles[] = {
    {"Aqua Light Slate", false, 0xE4E9EE, 0x1E2A36, 0xF7F9FB, 0xD5DDE5, 0x336E9F, 0xFFFFFF, 0x1F5F9A},
    {"Glow", true, 0x1D2127, 0xE6EDF3, 0x14171C, 0x2A3038, 0x2FB5D2, 0x0B1014, 0x6FD3EA},
    {"Lavender Classico", false, 0xEAE6F2, 0x2A2238, 0xFAF8FD, 0xDCD5EA, 0x7A5FB0, 0xFFFFFF, 0x5B3F96},
    {"Sky", false, 0xE3F0FA, 0x14314A, 0xFFFFFF, 0xCFE3F4, 0x1F6FB2, 0xFFFFFF, 0x1565A8},
    {"Windows10", false, 0xF0F0F0, 0x000000, 0xFFFFFF, 0xE1E1E1, 0x0067C0, 0xFFFFFF, 0x0066CC},
    {"Windows10 Dark", true, 0x2B2B2B, 0xF0F0F0, 0x1E1E1E, 0x3A3A3A, 0x0067C0, 0xFFFFFF, 0x5AB0F0},
    {"Windows10 Purple", false, 0xF1EEF5, 0x1F1529, 0xFFFFFF, 0xE2DAEC, 0x6B2FA0, 0xFFFFFF, 0x5A2590},
    {"Aqua Graphite", true, 0x2E3338, 0xE8ECEF, 0x23272B, 0x3C4248, 0x1FA3B8, 0x0A0F12, 0x5CCDE0},
    {"Cyan NIght", false, 0xDDEFF2, 0x0E2A30, 0xF6FCFD, 0xC6E4E9, 0x00838F, 0xFFFFFF, 0x006A74},
    {"Golden Graphite", true, 0x2F2D29, 0xF0EBDD, 0x24221F, 0x3E3B35, 0xC9A227, 0x1A1608, 0xE3C45A},
    {"Luna", false, 0xECE9D8, 0x1B1B1B, 0xFFFFFF, 0xDDD9C3, 0x316AC5, 0xFFFFFF, 0x0B4DB0},
    {"Ruby Graphite", true, 0x2D2A2B, 0xF2E9EA, 0x221F20, 0x3D3839, 0xC2185B, 0xFFFFFF, 0xF06292},
    {"Silver", false, 0xEEEFF1, 0x1C1D20, 0xFFFFFF, 0xDFE1E5, 0x5A6E8C, 0xFFFFFF, 0x3D5478},
};
constexpr int StyleCount = int(std::size(Styles));
constexpr int FallbackStyle = 4;  // "Windows10"

QColor Blend(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(float(a.redF() * (1 - t) + b.redF() * t), float(a.greenF() * (1 - t) + b.greenF() * t),
                            float(a.blueF() * (1 - t) + b.blueF() * t));
}

// Fusion with one change: Fusion outlines the square of a check box (and of a checkable list
// item) and the circle of a radio button in a shade of the window colour, which on a dark
// ground all but disappears; there the outline is drawn again in a grey between the text and
// the ground.
class TStyle : public QProxyStyle {
public:
    static constexpr const char* Name = "QuorvatelFusion";
    TStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { setObjectName(QString::fromLatin1(Name)); }

    void drawPrimitive(PrimitiveElement AElement, const QStyleOption* AOption, QPainter* APainter,
                       const QWidget* AWidget) const override
    {
        QProxyStyle::drawPrimitive(AElement, AOption, APainter, AWidget);
        const bool radio = AElement == PE_IndicatorRadioButton;
        if ((AElement != PE_IndicatorCheckBox && !radio) || !AOption || !APainter)
            return;
        const QColor ground = AOption->palette.window().color();
        const QColor text = AOption->palette.windowText().color();
        // Light grounds keep Fusion's outline, and a box with keyboard focus its highlight.
        if (ground.lightness() >= text.lightness() ||
            ((AOption->state & State_HasFocus) && (AOption->state & State_KeyboardFocusChange)))
            return;
        APainter->save();
        APainter->setRenderHint(QPainter::Antialiasing, true);
        APainter->setPen(Blend(text, ground, (AOption->state & State_Enabled) ? 0.45 : 0.7));
        APainter->setBrush(Qt::NoBrush);
        if (radio) {
            // Over Fusion's own circle: its middle and radius.
            const int width = AOption->rect.width();
            const double radius = (width + (width + 1) % 2) / 2.0 - 1;
            APainter->drawEllipse(QPointF(AOption->rect.center() + QPoint(1, 1)), radius, radius);
        } else {
            APainter->translate(0.5, 0.5);
            APainter->drawRect(AOption->rect.adjusted(0, 0, -1, -1));
        }
        APainter->restore();
    }
};

QString& Active()
{
    static QString name;
    return name;
}

} // namespace

const QStringList& StyleNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const TStyleColors& style : Styles)
            list << QString::fromUtf8(style.Name);
        return list;
    }();
    return names;
}

int IndexOfStyle(const QString& name)
{
    return StyleNames().indexOf(name);
}

bool IsDarkStyle(int index)
{
    return index >= 0 && index < StyleCount && Styles[index].Dark;
}

QPalette StylePalette(int index)
{
    const TStyleColors& s = Styles[index >= 0 && index < StyleCount ? index : FallbackStyle];
    const QColor window(s.Window), text(s.Text), base(s.Base), button(s.Button);
    // Bevel shades lean away from the ground: lighter on light styles, darker on dark ones.
    const QColor light = s.Dark ? button.lighter(130) : button.lighter(115);
    const QColor dark = s.Dark ? window.darker(160) : button.darker(150);
    const QColor mid = s.Dark ? button.lighter(115) : button.darker(120);
    QPalette palette(text, button, light, dark, mid, text, text, base, window);
    palette.setColor(QPalette::AlternateBase, s.Dark ? base.lighter(125) : window);
    palette.setColor(QPalette::Highlight, QColor(s.Highlight));
    palette.setColor(QPalette::HighlightedText, QColor(s.HighlightedText));
    palette.setColor(QPalette::Link, QColor(s.Link));
    palette.setColor(QPalette::LinkVisited, QColor(s.Link).darker(s.Dark ? 90 : 120));
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor::fromRgbF(text.redF(), text.greenF(), text.blueF(), 0.6f));
    // Disabled text steps back towards the ground but stays legible.
    const QColor disabled = Blend(text, window, 0.45);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabled);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, mid);
    return palette;
}

bool TrySetStyle(const QString& name)
{
    const int index = IndexOfStyle(name);
    if (index < 0)
        return false;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (QApplication::style()->objectName() != QLatin1String(TStyle::Name))
            QApplication::setStyle(new TStyle);
        QApplication::setPalette(StylePalette(index));
    }
    Active() = name;
    return true;
}

QString ActiveStyleName()
{
    return Active();
}

} // namespace TStyleManager
