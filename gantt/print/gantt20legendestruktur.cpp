/*
 * Reads a legend file into TLegendHandler and answers the layout questions the drawer asks.
 * LoadFromBytes splits the bytes where the first image block begins and decodes the part before it
 * as INI text. It reads the Legende, RowN, Cell_R<i>_C<j> and BorderN sections into local copies,
 * then walks the image blocks and attaches each decoded BMP to the cells naming its id. Every
 * failed check throws through Fail before the copies reach Legende and Borders. Cell positions
 * come from RowTopPosition and CellLeftPosition, the latter following the row's alignment and
 * DrawWidth.
 */
#include "gantt20legendestruktur.h"

#include <QBuffer>
#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QStringDecoder>
#include <QtEndian>
#include <climits>
#include <cstring>
#include <optional>

#include "ganttresources.h"
#include "inifiles.h"
#include "mathutil.h"

namespace {

// Image block layout: one length byte, then the header text, zero-padded to this size.
constexpr int BlockHeaderSize = 51;
// One less than BlockHeaderSize: the length byte plus at most 50 header characters fill the 51
// bytes.
constexpr int MaxHeaderTextLength = 50;
// Sizes, widths and heights of a legend, in legend pixels, and other bounded values.
constexpr int MaxExtent = 100000;
constexpr int MaxPenWidth = 1000;
constexpr int MaxFontSize = 200;
// Negative counts are accepted and give no spaces, since MakeEmptyCharString returns an empty
// string for them.
constexpr int MaxLeadingSpaces = 1000;

// The hourglass while a file is read, restored however the read ends.
class TWaitCursor {
public:
    TWaitCursor()
    {
        // Only a GUI application has an override cursor; with a plain core application, or none,
        // nothing is set.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            FSet = true;
        }
    }
    ~TWaitCursor()
    {
        if (FSet)
            QGuiApplication::restoreOverrideCursor();
    }
    TWaitCursor(const TWaitCursor&) = delete;
    TWaitCursor& operator=(const TWaitCursor&) = delete;

private:
    // Records whether the constructor pushed a cursor, so that the destructor pops exactly what
    // was pushed.
    bool FSet = false;
};

[[noreturn]] void Fail(ELegendFileError::TKind AKind, const QString& AFileName)
{
    // lfeDamaged, and any kind not named here, maps to the damaged message.
    const TResId id = AKind == ELegendFileError::lfeTooLarge ? TResId::rsLegendFileTooLarge
                    : AKind == ELegendFileError::lfeCannotOpen ? TResId::rsLegendFileCannotOpen
                                                               : TResId::rsLegendFileDamaged;
    throw ELegendFileError(AKind, ResStr(id).arg(AFileName));
}

bool StartsWithAt(const QByteArray& ABytes, qsizetype APos, const char* AText)
{
    const qsizetype n = static_cast<qsizetype>(qstrlen(AText));
    return APos >= 0 && APos + n <= ABytes.size() && std::memcmp(ABytes.constData() + APos, AText, n) == 0;
}

// Where the image blocks begin: the first line that starts with a block header (length
// byte, "IMGDATA"); the file's size when there is none. A line begins at the file's start
// or after LF (LF and a zero byte in UTF-16 text).
qsizetype ImageBlocksStart(const QByteArray& ABytes)
{
    for (qsizetype p = ABytes.indexOf("IMGDATA"); p >= 0; p = ABytes.indexOf("IMGDATA", p + 1)) {
        // The byte before "IMGDATA" would be the block's length byte.
        const qsizetype start = p - 1;
        if (start < 0)
            continue;
        const auto n = static_cast<unsigned char>(ABytes[start]);
        // A length byte of 0 or above 50 cannot head a block, so that occurrence is passed over.
        if (n == 0 || n > MaxHeaderTextLength)
            continue;
        // In UTF-16LE text an LF is followed by a zero byte, so the length byte then sits two
        // bytes after the LF.
        const bool lineStart = start == 0 || ABytes[start - 1] == '\n' ||
                               (start >= 2 && ABytes[start - 1] == '\0' && ABytes[start - 2] == '\n');
        if (lineStart)
            return start;
    }
    return ABytes.size();
}

// The INI text: UTF-16 after its byte-order mark, UTF-8 when it decodes as such, else the
// 8-bit Western code page.
QString DecodeText(const QByteArray& ABytes)
{
    // Only the little-endian byte-order mark is recognised, and it is skipped.
    if (ABytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder.decode(ABytes.mid(2));
    }
    if (ABytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(ABytes.mid(3));
    // A stateful decoder is used so that invalid UTF-8 can be detected with hasError.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString text = utf8.decode(ABytes);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(ABytes);
}

// A decimal number of at most AMaxDigits digits at APos; advances APos.
std::optional<qint64> ReadDigits(const QByteArray& AText, qsizetype& APos, int AMaxDigits)
{
    qint64 value = 0;
    const qsizetype start = APos;
    while (APos < AText.size() && AText[APos] >= '0' && AText[APos] <= '9') {
        // Refuses a digit beyond AMaxDigits: with 9, "1234567890" fails at its tenth digit. Nine
        // digits keep an id within int, and ten keep a size far from overflowing qint64.
        if (APos - start >= AMaxDigits)
            return std::nullopt;
        value = value * 10 + (AText[APos] - '0');
        ++APos;
    }
    if (APos == start)
        return std::nullopt;
    return value;
}

// A BMP whose size in its header lies within bounds, decoded.
std::optional<QImage> DecodeBmp(const QByteArray& ABytes)
{
    // File header (14 bytes), then the info header's size and the width and height.
    if (ABytes.size() < 26 || !ABytes.startsWith("BM"))
        return std::nullopt;
    const auto* d = reinterpret_cast<const uchar*>(ABytes.constData());
    // An info header of 12 bytes has unsigned 16-bit sizes at offsets 18 and 20. Others have
    // signed 32-bit sizes at 18 and 22, where a negative height means top-down rows. The 26-byte
    // minimum covers the read at 22.
    const quint32 infoSize = qFromLittleEndian<quint32>(d + 14);
    qint64 width = 0;
    qint64 height = 0;
    if (infoSize == 12) {
        width = qFromLittleEndian<quint16>(d + 18);
        height = qFromLittleEndian<quint16>(d + 20);
    } else {
        width = qFromLittleEndian<qint32>(d + 18);
        height = qFromLittleEndian<qint32>(d + 22);
    }
    // The declared size is checked before QImageReader decodes anything: width 1 to 4096, height
    // nonzero with magnitude at most 4096.
    if (width <= 0 || width > TLegendLimits::MaxImageSide || height == 0 || height < -TLegendLimits::MaxImageSide ||
        height > TLegendLimits::MaxImageSide)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(ABytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "bmp");
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

int BoundedInteger(const TMemIniFile& AIni, const QString& ASection, const QString& AKey, int ADefault, int AMin,
                   int AMax, const QString& AFileName)
{
    const int v = AIni.ReadInteger(ASection, AKey, ADefault);
    // A missing key gives ADefault, which is range-checked too. Out of range, Fail throws, so this
    // never returns a bad value.
    if (v < AMin || v > AMax)
        Fail(ELegendFileError::lfeDamaged, AFileName);
    return v;
}

} // namespace

TLegendHandler::TLegendHandler()
{
    // The defaults must exist before the table copies its background colour, border colour and
    // width from them.
    InitDefaultSettings();
    Legende.BackgroundColor = DefaultSettings.LegendeBackgroundColor;
    Legende.BorderColor = DefaultSettings.BorderColor;
    Legende.BorderWidth = DefaultSettings.BorderWidth;
}

void TLegendHandler::InitDefaultSettings()
{
    // LoadFromBytes takes its missing-key defaults from RowHeight, CellWidth, CellColor,
    // BorderColor, BorderWidth, LegendeBackgroundColor, LegendBorderColor and LegendBorderWidth.
    // Its font and alignment defaults are literals in the loader.
    DefaultSettings.LegendeBackgroundColor = 0xFFF8F0;
    DefaultSettings.RowHeight = 40;
    DefaultSettings.RulerColor = 0xEFEFEF;
    DefaultSettings.RowAlignment = TRowAlignment::raLeft;
    DefaultSettings.NormalRowColor = 0xD6D6D6;
    DefaultSettings.FocusedRowColor = 0xFFC1C1;
    DefaultSettings.CellWidth = 100;
    DefaultSettings.CellColor = 0xD2FFFF;
    DefaultSettings.CellHorzAlignment = TCellHorzAlignment::chaCenter;
    DefaultSettings.CellVertAlignment = TCellVertAlignment::cvaCenter;
    DefaultSettings.CellFont = QStringLiteral("Segoe UI");
    DefaultSettings.CellFontSize = 11;
    DefaultSettings.CellFontColor = 0;
    DefaultSettings.BorderColor = 0;
    DefaultSettings.BorderWidth = 0;
    DefaultSettings.LegendBorderColor = 0;
    DefaultSettings.LegendBorderWidth = 5;
}

void TLegendHandler::LoadFromIniFile(const QString& IniFileName)
{
    // The wait cursor stays until this returns or throws.
    const TWaitCursor wait;
    QFile file(IniFileName);
    if (!file.open(QIODevice::ReadOnly))
        Fail(ELegendFileError::lfeCannotOpen, IniFileName);
    LoadFromBytes(file.readAll(), IniFileName);
}

void TLegendHandler::LoadFromBytes(const QByteArray& ABytes, const QString& AFileName)
{
    const qsizetype blocksStart = ImageBlocksStart(ABytes);
    // Only the bytes before the image blocks are INI text; the blocks may hold any byte.
    const TMemIniFile ini(DecodeText(ABytes.left(blocksStart)));
    const QString& f = AFileName;

    // Read into a new table; it replaces this one only when the whole file was read.
    TLegend legend;
    std::vector<TLegendBorder> borders;
    const QString head = QStringLiteral("Legende");
    legend.BorderColor = ini.ReadInteger(head, QStringLiteral("BorderColor"), DefaultSettings.BorderColor);
    legend.BorderWidth =
        BoundedInteger(ini, head, QStringLiteral("BorderWidth"), DefaultSettings.BorderWidth, 0, MaxExtent, f);
    legend.BackgroundColor =
        ini.ReadInteger(head, QStringLiteral("BackGroundColor"), DefaultSettings.LegendeBackgroundColor);
    const int rows = ini.ReadInteger(head, QStringLiteral("Rows"), 0);
    const int borderCount = ini.ReadInteger(head, QStringLiteral("Borders"), 0);
    // Negative counts make the loops below run zero times.
    if (rows > TLegendLimits::MaxRows || borderCount > TLegendLimits::MaxBorders)
        Fail(ELegendFileError::lfeTooLarge, f);

    int totalCells = 0;
    for (int i = 0; i < rows; ++i) {
        const QString section = QStringLiteral("Row%1").arg(i);
        TLegendRow row;
        const int cells = ini.ReadInteger(section, QStringLiteral("Cells"), 0);
        // totalCells accumulates across rows, and a negative count adds nothing and reads no
        // cells. With rows of 600 cells, sixteen rows make 9600, and the seventeenth reaches 10200
        // and is refused.
        if (cells > TLegendLimits::MaxCellsPerRow || (cells > 0 && (totalCells += cells) > TLegendLimits::MaxCells))
            Fail(ELegendFileError::lfeTooLarge, f);
        row.Height =
            BoundedInteger(ini, section, QStringLiteral("Height"), DefaultSettings.RowHeight, 0, MaxExtent, f);
        switch (ini.ReadInteger(section, QStringLiteral("Alignment"), 0)) {
        case 1: row.Alignment = TRowAlignment::raRight; break;
        case 2: row.Alignment = TRowAlignment::raCenter; break;
        case 3: row.Alignment = TRowAlignment::raStretch; break;
        default: row.Alignment = TRowAlignment::raLeft; break;
        }
        row.SplitAt = ini.ReadInteger(section, QStringLiteral("SpliAt"), 0);
        for (int j = 0; j < cells; ++j) {
            const QString cs = QStringLiteral("Cell_R%1_C%2").arg(i).arg(j);
            TLegendCell cell;
            cell.Width = BoundedInteger(ini, cs, QStringLiteral("Width"), DefaultSettings.CellWidth, 0, MaxExtent, f);
            QString text = ini.ReadString(cs, QStringLiteral("Text"), QString());
            // The marker becomes CR LF, which LegendWordWrap treats as a line break.
            text.replace(QLatin1String("<ZUMB_>"), QLatin1String("\r\n"));
            // INT_MIN as the lower bound admits any negative count. FuehrendeLeerzeichen=3 with
            // Text "Ab" gives "   Ab".
            const int spaces =
                BoundedInteger(ini, cs, QStringLiteral("FuehrendeLeerzeichen"), 0, INT_MIN, MaxLeadingSpaces, f);
            cell.Text = MakeEmptyCharString(spaces) + text;
            cell.Color = ini.ReadInteger(cs, QStringLiteral("Color"), DefaultSettings.CellColor);
            // Codes: 1 centre, 2 right; 0 or anything else gives left. VAlignment uses the same
            // codes for centre, bottom and top.
            switch (ini.ReadInteger(cs, QStringLiteral("HAlignment"), 0)) {
            case 1: cell.HorzAlignment = TCellHorzAlignment::chaCenter; break;
            case 2: cell.HorzAlignment = TCellHorzAlignment::chaRight; break;
            default: cell.HorzAlignment = TCellHorzAlignment::chaLeft; break;
            }
            switch (ini.ReadInteger(cs, QStringLiteral("VAlignment"), 0)) {
            case 1: cell.VertAlignment = TCellVertAlignment::cvaCenter; break;
            case 2: cell.VertAlignment = TCellVertAlignment::cvaBottom; break;
            default: cell.VertAlignment = TCellVertAlignment::cvaTop; break;
            }
            cell.Font.Name = ini.ReadString(cs, QStringLiteral("FontName"), QStringLiteral("Segoe UI"));
            cell.Font.SetSize(BoundedInteger(ini, cs, QStringLiteral("FontSize"), 7, -MaxFontSize, MaxFontSize, f));
            cell.Font.Color = ini.ReadInteger(cs, QStringLiteral("FontColor"), 0);
            TFontStyles style;
            if (ini.ReadBool(cs, QStringLiteral("FontBold"), false))
                style.Include(TFontStyle::fsBold);
            if (ini.ReadBool(cs, QStringLiteral("FontItalic"), false))
                style.Include(TFontStyle::fsItalic);
            if (ini.ReadBool(cs, QStringLiteral("FontUnderline"), false))
                style.Include(TFontStyle::fsUnderline);
            cell.Font.Style = style;
            cell.UseImage = ini.ReadBool(cs, QStringLiteral("UseImage"), false);
            // Without UseImage the id is -1. Block ids are read from digits and are never
            // negative, so -1 matches no block.
            cell.CellImagePOSID = cell.UseImage ? ini.ReadInteger(cs, QStringLiteral("CellImageID"), -1) : -1;
            row.Cells.push_back(std::move(cell));
        }
        legend.LegendRow.push_back(std::move(row));
    }
    for (int k = 0; k < borderCount; ++k) {
        const QString section = QStringLiteral("Border%1").arg(k);
        TLegendBorder border;
        // Missing corner keys default to 0, not -1, so a bare border section spans cell 0 of row 0
        // and is drawn.
        border.StartRow = ini.ReadInteger(section, QStringLiteral("StartRow"), 0);
        border.StartCell = ini.ReadInteger(section, QStringLiteral("StartCell"), 0);
        border.EndRow = ini.ReadInteger(section, QStringLiteral("EndRow"), 0);
        border.EndCell = ini.ReadInteger(section, QStringLiteral("EndCell"), 0);
        border.Color = ini.ReadInteger(section, QStringLiteral("Color"), DefaultSettings.LegendBorderColor);
        border.Width = BoundedInteger(ini, section, QStringLiteral("Width"), DefaultSettings.LegendBorderWidth, 0,
                                      MaxPenWidth, f);
        borders.push_back(border);
    }

    // The image blocks, one after the other up to the end of the file.
    int blocks = 0;
    qsizetype p = blocksStart;
    // Each block takes 51 header bytes plus its data, and the blocks must fill the rest of the
    // file exactly.
    while (p < ABytes.size()) {
        if (++blocks > TLegendLimits::MaxImages)
            Fail(ELegendFileError::lfeTooLarge, f);
        if (ABytes.size() - p < BlockHeaderSize)
            Fail(ELegendFileError::lfeDamaged, f);
        const int n = static_cast<unsigned char>(ABytes[p]);
        if (n == 0 || n > MaxHeaderTextLength)
            Fail(ELegendFileError::lfeDamaged, f);
        // The header must read IMGDATA, digits, SIZE, digits, "<". For "IMGDATA3SIZE1024<" at p,
        // id 3 takes the 1024 bytes starting at p + 51.
        const QByteArray header = ABytes.mid(p + 1, n);
        qsizetype h = 0;
        if (!StartsWithAt(header, h, "IMGDATA"))
            Fail(ELegendFileError::lfeDamaged, f);
        h += 7;
        const std::optional<qint64> id = ReadDigits(header, h, 9);
        if (!id || !StartsWithAt(header, h, "SIZE"))
            Fail(ELegendFileError::lfeDamaged, f);
        h += 4;
        const std::optional<qint64> size = ReadDigits(header, h, 10);
        if (!size || !StartsWithAt(header, h, "<"))
            Fail(ELegendFileError::lfeDamaged, f);
        const qsizetype dataStart = p + BlockHeaderSize;
        // The size is compared with the bytes left before any slicing, so the data never reaches
        // past the file's end.
        if (*size > ABytes.size() - dataStart)
            Fail(ELegendFileError::lfeDamaged, f);
        const QByteArray data = ABytes.mid(dataStart, static_cast<qsizetype>(*size));
        p = dataStart + static_cast<qsizetype>(*size);

        bool wanted = false;
        // Only blocks some cell refers to are decoded. Others are skipped unchecked, and a later
        // block with the same id replaces an earlier one.
        for (const TLegendRow& row : legend.LegendRow)
            for (const TLegendCell& cell : row.Cells)
                wanted = wanted || cell.CellImagePOSID == *id;
        if (!wanted)
            continue;
        const std::optional<QImage> image = DecodeBmp(data);
        // A referenced block that is not a BMP within bounds refuses the whole file.
        if (!image)
            Fail(ELegendFileError::lfeDamaged, f);
        for (TLegendRow& row : legend.LegendRow)
            for (TLegendCell& cell : row.Cells)
                if (cell.CellImagePOSID == *id) {
                    cell.CellImage = *image;
                    cell.UseImage = true;
                }
    }

    // Committed only here, after every row, border and block was read.
    Legende = std::move(legend);
    Borders = std::move(borders);
}

int TLegendHandler::CellCount(int Row) const
{
    return HasRow(Row) ? static_cast<int>(Legende.LegendRow[static_cast<size_t>(Row)].Cells.size()) : 0;
}

int TLegendHandler::RowTopPosition(int Row) const
{
    int top = 0;
    // A Row past the end sums all heights, and a negative Row gives 0.
    for (int i = 0; i < Row && i < RowCount(); ++i)
        top += Legende.LegendRow[static_cast<size_t>(i)].Height;
    return top;
}

int TLegendHandler::RowWidth(int Row) const
{
    if (!HasRow(Row))
        return 0;
    int width = 0;
    for (const TLegendCell& cell : Legende.LegendRow[static_cast<size_t>(Row)].Cells)
        width += cell.Width;
    return width;
}

int TLegendHandler::CellLeftPosition(int Row, int Cell) const
{
    if (!HasRow(Row))
        return 0;
    const TLegendRow& row = Legende.LegendRow[static_cast<size_t>(Row)];
    const int count = static_cast<int>(row.Cells.size());
    // Sums the widths of cells from..to-1, clamped to the row.
    auto sum = [&](int from, int to) {
        int s = 0;
        for (int c = std::max(from, 0); c < std::min(to, count); ++c)
            s += row.Cells[static_cast<size_t>(c)].Width;
        return s;
    };
    switch (row.Alignment) {
    case TRowAlignment::raLeft: return sum(0, Cell);
    // The last cell ends at DrawWidth - LeftOffset - 1. With DrawWidth 1000, LeftOffset 0 and
    // widths 100 and 200, cell 0 starts at 999 - 300 = 699 and cell 1 at 999 - 200 = 799.
    case TRowAlignment::raRight: return DrawWidth - LeftOffset - 1 - sum(Cell, count);
    case TRowAlignment::raCenter:
        // With the same numbers, (1000 - 0 - 300 - 1) / 2 = 349.5 rounds half to even to 350, so
        // cell 1 starts at 450.
        return RoundHalfEven((DrawWidth - LeftOffset - RowWidth(Row) - 1) / 2.0) + sum(0, Cell);
    case TRowAlignment::raStretch: return 0;
    }
    return 0;
}

TRect TLegendHandler::GetCellRect(int Row, int Cell) const
{
    // For a row outside the table, or a cell outside the row, the unset sides keep their
    // default-constructed values before the inset.
    TRect r;
    if (HasRow(Row)) {
        r.Top = RowTopPosition(Row);
        r.Bottom = r.Top + Legende.LegendRow[static_cast<size_t>(Row)].Height;
        if (Cell >= 0 && Cell < CellCount(Row)) {
            r.Left = CellLeftPosition(Row, Cell);
            r.Right = r.Left + Legende.LegendRow[static_cast<size_t>(Row)].Cells[static_cast<size_t>(Cell)].Width;
        }
    }
    // Shrinks each side by the border width: Top 40 and Bottom 80 with width 2 become 42 and 78.
    r.Inflate(-Legende.BorderWidth, -Legende.BorderWidth);
    return r;
}

QString TLegendHandler::GetAutoText(const QString& AInput) const
{
    return AInput;
}

QString TLegendHandler::MakeEmptyCharString(int ACount)
{
    return ACount > 0 ? QString(ACount, QLatin1Char(' ')) : QString();
}
