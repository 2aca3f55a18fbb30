#include "ganttcell.h"

#include <algorithm>

#include <QClipboard>
#include <QDateTime>
#include <QGuiApplication>
#include <QLocale>
#include <QMimeData>
#include <cmath>

#include "ganttdatetext.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsuite.h"

TGanttCell::TGanttCell(TCustomGanttChart* AOwner, TGanttRow* ARow)
    : FHome(ARow ? reinterpret_cast<uintptr_t>(ARow) : reinterpret_cast<uintptr_t>(AOwner) | LooseCell)
{
    Q_ASSERT(!ARow || ARow->GetOwner() == AOwner);
    if (AOwner && AOwner->OptionsView()) {
        const TGanttDefaultCellOptions* defaults = AOwner->OptionsView()->DefaultCellOptions();
        FFont = defaults->Font();
        FColor = defaults->Color;
    }
}

TGanttCell::~TGanttCell()
{
    if (TCustomGanttChart* owner = Owner()) {
        owner->DestroyObjCheck(this);
        owner->TreeEditorDestroyObjCheck(this);
    }
}

TCustomGanttChart* TGanttCell::Owner() const
{
    if (FHome & LooseCell)
        return reinterpret_cast<TCustomGanttChart*>(FHome & ~LooseCell);
    return FHome ? reinterpret_cast<const TGanttRow*>(FHome)->GetOwner() : nullptr;
}

const QVariant& TGanttCell::NoValue()
{
    static const QVariant none;
    return none;
}

void TGanttCell::Assign(const TGanttCell* Source)
{
    if (!Source || Source == this)
        return;
    FText = Source->FText;
    FVertAlign = Source->FVertAlign;
    FHorzAlign = Source->FHorzAlign;
    FValue = Source->FValue ? std::make_unique<QVariant>(*Source->FValue) : nullptr;
    FFont = Source->FFont;
    FColor = Source->FColor;
    // Rows are copied with this for undo snapshots and row moves: without it every undo
    // would reset the cells' word wrap.
    FWordWrap = Source->FWordWrap;
}

void TGanttCell::Changed()
{
    TCustomGanttChart* owner = Owner();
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
    FVertAlign = Value;
    Changed();
}

void TGanttCell::SetHorzAlignment(TCellHorzAlign Value)
{
    FHorzAlign = Value;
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
    if (!AValue.isValid())
        FValue.reset();
    else if (FValue)
        *FValue = AValue;
    else
        FValue = std::make_unique<QVariant>(AValue);
    QString text;
    if (ValueToText(AValue, text))
        FText = text;
    Changed();
}

TCellProperties TGanttCell::GetCellProperties() const
{
    TCellProperties result;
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

void TGanttCell::ClearContent()
{
    FText.clear();
    FValue.reset();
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
    if (data && data->hasText())
        SetText(clipboard->text());
}

qsizetype VisibleTextLimit(int AWidth, int AHeight, int ALineHeight)
{
    const qsizetype lines = std::max(AHeight, 0) / std::max(ALineHeight, 1) + 2;
    return lines * (static_cast<qsizetype>(std::max(AWidth, 0)) + 1);
}

QString VisibleTextPart(const QString& AText, qsizetype ALimit, TCellVerticalAlign AAlign)
{
    if (AText.size() <= ALimit)
        return AText;
    switch (AAlign) {
    case TCellVerticalAlign::cvaBottom: return AText.right(ALimit);
    case TCellVerticalAlign::cvaCenter: return AText.mid((AText.size() - ALimit) / 2, ALimit);
    default: return AText.left(ALimit);
    }
}
