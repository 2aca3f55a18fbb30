#include "ganttconsts.h"

namespace {
TFont MakeDefaultFont(int size)
{
    TFont f;
    if (IsFontInstalled(QStringLiteral("Segoe UI"))) {
        f.Name = QStringLiteral("Segoe UI");
        f.Charset = DEFAULT_CHARSET;
    }
    f.Color = clBlack;
    f.SetSize(size);
    return f;
}
} // namespace

const TFont& DefaultTitleFont() { static const TFont f = MakeDefaultFont(12); return f; }
const TFont& DefaultTextFont() { static const TFont f = MakeDefaultFont(9); return f; }
const TFont& DefaultCellFont() { static const TFont f = MakeDefaultFont(11); return f; }
