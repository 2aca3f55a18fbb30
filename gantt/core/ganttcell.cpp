/*
 * Grid cells of a Gantt chart. Each cell holds text, alignment, word wrap, font, colour and a
 * value, which is a number, a date or a heap-held QVariant as tracked by FValueKind. A cell's home
 * is either its row or, for a cell without a row, its chart tagged with the LooseCell bit. The
 * owner reached through that home is told of changes made through the setters, except while it
 * loads. MakeCells places many cells in shared memory blocks, and TGanttCellFree finds a cell's
 * block from its slot number to release it. The free functions at the end cut long text down to
 * what a cell can show.
 */
#include "ganttcell.h"

#include <algorithm>

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <cmath>

#include "autodatevalues.h"
#include "ganttdatetext.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "storabletext.h"

namespace {

// While MakeCells makes a block, the font its cells start with, looked up once for all of
// them: the font lookups are most of what making a cell costs.
thread_local const TSharedFont* BlockFont = nullptr;

TSharedFont LookUpCellFont(const TCustomGanttChart* AOwner)
{
    if (AOwner && AOwner->OptionsView())
        return TSharedFont(AOwner->OptionsView()->DefaultCellOptions()->Font());
    return TSharedFont();
}

// Given to the member at once: left to its default, it would look up a font of its own first.
TSharedFont DefaultCellFont(const TCustomGanttChart* AOwner)
{
    return BlockFont ? *BlockFont : LookUpCellFont(AOwner);
}

} // namespace

// A cell made for a row keeps the row pointer as its home; one without a row keeps the chart
// pointer with the LooseCell bit set, which needs that bit to be zero in a chart address.
TGanttCell::TGanttCell(TCustomGanttChart* AOwner, TGanttRow* ARow)
    : FHome(ARow ? reinterpret_cast<uintptr_t>(ARow) : reinterpret_cast<uintptr_t>(AOwner) | LooseCell),
      FFont(DefaultCellFont(AOwner))
{
    // A row's cell must belong to the row's chart, because Owner() reads the chart from the row.
    Q_ASSERT(!ARow || ARow->GetOwner() == AOwner);
    if (AOwner && AOwner->OptionsView())
        FColor = AOwner->OptionsView()->DefaultCellOptions()->Color();
}

TGanttCell::~TGanttCell()
{
    if (TCustomGanttChart* owner = Owner()) {
        owner->DestroyObjCheck(this);
        owner->TreeEditorDestroyObjCheck(this);
    }
    ResetValue();
}

namespace {

// The head of a block of cells: how many of its cells live. The cells follow it.
struct TCellBlockHead {
    uint32_t Live = 0;
};
// Rounds the head up to a multiple of the cell alignment so the first cell is aligned: a 4-byte
// head with 8-byte alignment takes (4 + 7) / 8 * 8 = 8 bytes.
constexpr size_t CellBlockHeadSize = (sizeof(TCellBlockHead) + alignof(TGanttCell) - 1) / alignof(TGanttCell) * alignof(TGanttCell);
// A slot is kept in a byte.
constexpr int MaxCellsPerBlock = 255;

} // namespace

// Appends ACount cells to AInto in blocks of at most 255, so 600 cells take blocks of 255, 255 and
// 90; a count of zero or below makes nothing.
void TGanttCell::MakeCells(TCustomGanttChart* AOwner, TGanttRow* ARow, int ACount, std::vector<TGanttCellPtr>& AInto)
{
    AInto.reserve(AInto.size() + static_cast<size_t>(std::max(ACount, 0)));
    // Looked up once and lent to every constructor through BlockFont; the guard restores the
    // previous pointer on return or throw, so a nested call leaves the outer one intact.
    const TSharedFont font = LookUpCellFont(AOwner);
    struct TBlockFontGuard {
        const TSharedFont* Outer = BlockFont;
        ~TBlockFontGuard() { BlockFont = Outer; }
    } guard;
    BlockFont = &font;
    while (ACount > 0) {
        const int count = std::min(ACount, MaxCellsPerBlock);
        ACount -= count;
        auto* block = static_cast<std::byte*>(::operator new(CellBlockHeadSize + count * sizeof(TGanttCell)));
        auto* head = new (block) TCellBlockHead;
        for (int i = 0; i < count; ++i) {
            TGanttCell* cell;
            try {
                cell = new (block + CellBlockHeadSize + i * sizeof(TGanttCell)) TGanttCell(AOwner, ARow);
            } catch (...) {
                // The cells made so far free the block with the last of them.
                if (head->Live == 0)
                    ::operator delete(block);
                throw;
            }
            // Slot 0 is kept for cells made alone with new, so block slots run 1..255.
            cell->FSlot = static_cast<uint8_t>(i + 1);
            ++head->Live;
            AInto.emplace_back(cell);
        }
    }
}

void TGanttCellFree::operator()(TGanttCell* ACell) const
{
    if (!ACell)
        return;
    const int slot = ACell->FSlot;
    if (slot == 0) {
        delete ACell;
        return;
    }
    // Steps back from the cell to the block start: the cell in slot 3 lies two cell sizes plus the
    // head size past it.
    auto* block = reinterpret_cast<std::byte*>(ACell) - (slot - 1) * sizeof(TGanttCell) - CellBlockHeadSize;
    ACell->~TGanttCell();
    auto* head = reinterpret_cast<TCellBlockHead*>(block);
    // The block is released only with its last live cell.
    if (--head->Live == 0)
        ::operator delete(block);
}

TCustomGanttChart* TGanttCell::Owner() const
{
    // A tagged home is the chart with the tag bit masked off; otherwise the home is a row, and a
    // zero home gives no owner.
    if (FHome & LooseCell)
        return reinterpret_cast<TCustomGanttChart*>(FHome & ~LooseCell);
    return FHome ? reinterpret_cast<const TGanttRow*>(FHome)->GetOwner() : nullptr;
}

QVariant TGanttCell::Value() const
{
    // Dates come back through TAutoDateValues::Of; vkNone gives an invalid QVariant.
    switch (FValueKind) {
    case vkNumber: return QVariant(FNumber);
    case vkDate: return TAutoDateValues::Of(FDate);
    case vkOther: return *FOther;
    default: return QVariant();
    }
}

void TGanttCell::ResetValue()
{
    if (FValueKind == vkOther)
        delete FOther;
    FValueKind = vkNone;
    FNumber = 0;
}

bool TGanttCell::SameValue(const TGanttCell& AOther) const
{
    // Different kinds, and any vkOther, are compared through Value(); equal plain kinds compare
    // fields directly, and two empty cells are equal.
    if (FValueKind != AOther.FValueKind || FValueKind == vkOther)
        return Value() == AOther.Value();
    switch (FValueKind) {
    case vkNumber: return FNumber == AOther.FNumber;
    case vkDate: return FDate == AOther.FDate;
    default: return true;
    }
}

void TGanttCell::SetDateValue(TDateTime ADate, const QString& AText)
{
    ResetValue();
    FDate = ADate;
    FValueKind = vkDate;
    FText = AText;
    Changed();
}

void TGanttCell::Assign(const TGanttCell* Source)
{
    if (!Source || Source == this)
        return;
    // The home and slot are not copied, so the cell stays in its own row and block, and no change
    // notice is sent.
    FText = Source->FText;
    FVertAlign = Source->FVertAlign;
    FHorzAlign = Source->FHorzAlign;
    // The new QVariant is made before this cell's value is reset, so if the copy throws the cell
    // keeps its old value.
    QVariant* other = Source->FValueKind == vkOther ? new QVariant(*Source->FOther) : nullptr;
    ResetValue();
    FValueKind = Source->FValueKind;
    if (other)
        FOther = other;
    else
        FNumber = Source->FNumber;
    FFont = Source->FFont;
    FColor = Source->FColor;
    // Rows are copied with this for undo snapshots and row moves: without it every undo
    // would reset the cells' word wrap.
    FWordWrap = Source->FWordWrap;
}

void TGanttCell::Changed()
{
    TCustomGanttChart* owner = Owner();
    // Skipped while the chart loads, so reading a file does not call Update once per cell.
    if (owner && !owner->IsLoading())
        owner->Update();
}

void TGanttCell::SetText(const QString& Value)
{
    FText = Value;
    Changed();
}

void TGanttCell::SetVertAlignment(TCellVerticalAlign Value)
{
    FVertAlign = static_cast<uint8_t>(Value);
    Changed();
}

void TGanttCell::SetHorzAlignment(TCellHorzAlign Value)
{
    FHorzAlign = static_cast<uint8_t>(Value);
    Changed();
}

void TGanttCell::SetWordWrap(bool Value)
{
    FWordWrap = Value;
    Changed();
}

void TGanttCell::SetFont(const TFont& Value)
{
    FFont = Value;
    Changed();
}

void TGanttCell::SetColor(TColor Value)
{
    FColor = Value;
    Changed();
}

bool TGanttCell::ValueToText(const QVariant& AValue, QString& AText)
{
    if (AValue.isNull() || !AValue.isValid())
        return false;
    // Integers print in full, Bool prints as -1 or 0, and a QDateTime shows only its date;
    // unlisted types return false and leave AText as it was.
    switch (AValue.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::Char:
        AText = QString::number(AValue.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UChar:
        AText = QString::number(AValue.toULongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        AText = FloatToStr(AValue.toDouble());
        return true;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        AText = ShortDateText(AValue.toDate());
        return true;
    case QMetaType::Bool:
        AText = AValue.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
        return true;
    case QMetaType::QString:
        AText = AValue.toString();
        return true;
    case QMetaType::QByteArray:
        AText = QString::fromLocal8Bit(AValue.toByteArray());
        return true;
    default:
        return false;
    }
}

void TGanttCell::SetValue(const QVariant& AValue)
{
    // An existing vkOther QVariant is reused by assignment for any valid non-double value. A
    // double always becomes vkNumber, and an invalid QVariant leaves the cell empty. A QDate is
    // held as vkOther; only SetDateValue makes vkDate.
    if (FValueKind == vkOther && AValue.isValid() && AValue.typeId() != QMetaType::Double) {
        *FOther = AValue;
    } else {
        ResetValue();
        if (AValue.typeId() == QMetaType::Double) {
            FNumber = AValue.toDouble();
            FValueKind = vkNumber;
        } else if (AValue.isValid()) {
            FOther = new QVariant(AValue);
            FValueKind = vkOther;
        }
    }
    QString text;
    // The text changes only when the value converts, so SetValue(true) sets it to -1 while an
    // unlisted type keeps the old text.
    if (ValueToText(AValue, text))
        FText = text;
    Changed();
}

TCellProperties TGanttCell::GetCellProperties() const
{
    TCellProperties result;
    // A cell without a row reports -1 for all three indices.
    result.VisibleRowIndex = -1;
    result.AbsoluteRowIndex = -1;
    result.ColumnIndex = -1;
    const TGanttRow* row = Row();
    if (!row)
        return result;
    result.VisibleRowIndex = row->VisibleIndex();
    result.AbsoluteRowIndex = row->AbsoluteIndex();
    result.ColumnIndex = row->IndexOfCell(this);
    return result;
}

// Empties text and value without calling Changed.
void TGanttCell::ClearContent()
{
    FText.clear();
    ResetValue();
}

void TGanttCell::Copy() const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(FText);
}

void TGanttCell::cut()
{
    Copy();
    ClearContent();
}

void TGanttCell::Paste()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QMimeData* data = clipboard->mimeData();
    // Only text is pasted, passed through StorableText before SetText stores it.
    if (data && data->hasText())
        SetText(StorableText(clipboard->text()));
}

qsizetype VisibleTextLimit(int AWidth, int AHeight, int ALineHeight)
{
    // Allows two lines beyond those that fit, with width + 1 characters per line: width 50, height
    // 40 and line height 16 give (40 / 16 + 2) * 51 = 204. Negative sizes count as 0 and the line
    // height as at least 1, so there is no division by zero.
    const qsizetype lines = std::max(AHeight, 0) / std::max(ALineHeight, 1) + 2;
    return lines * (static_cast<qsizetype>(std::max(AWidth, 0)) + 1);
}

QString VisibleTextPart(const QString& AText, qsizetype ALimit, TCellVerticalAlign AAlign)
{
    if (AText.size() <= ALimit)
        return AText;
    // Keeps the part the alignment shows: the end for bottom, the middle for centre, otherwise the
    // start; 10 characters limited to 4 and centred give mid(3, 4).
    switch (AAlign) {
    case TCellVerticalAlign::cvaBottom: return AText.right(ALimit);
    case TCellVerticalAlign::cvaCenter: return AText.mid((AText.size() - ALimit) / 2, ALimit);
    default: return AText.left(ALimit);
    }
}
