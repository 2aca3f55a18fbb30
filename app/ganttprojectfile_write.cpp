// The writer: every node of the document from the chart, attribute by attribute in the order
// files are known by.

#include <QBuffer>
#include <QImage>
#include <cmath>

#include "ganttbasebars.h"
#include "ganttcalendar.h"
#include "ganttcalendars.h"
#include "ganttcell.h"
#include "ganttchart.h"
#include "ganttchartview.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttdatelines.h"
#include "gantteditors.h"
#include "ganttimagebars.h"
#include "ganttindicator.h"
#include "ganttindicatoritems.h"
#include "ganttlegend.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttprojectfile.h"
#include "ganttrows.h"
#include "ganttsplitter.h"
#include "gantttextbars.h"
#include "gantttimescale.h"
#include "humanresource.h"
#include "imagelist.h"
#include "mathutil.h"
#include "pertchartview.h"
#include "xmldocument.h"

using namespace projectfile;

namespace {

// Appends attributes to one element; every name is new there.
class TOut {
public:
    explicit TOut(TXmlNode* ANode) : N(ANode) {}
    TOut& S(const char* name, const QString& v) { N->AppendAttribute(name, v); return *this; }
    TOut& B(const char* name, bool v) { return S(name, BoolText(v)); }
    TOut& I(const char* name, int v) { return S(name, IntText(v)); }
    TOut& F(const char* name, double v) { return S(name, FloatText(v)); }
    TOut& D(const char* name, TDateTime v) { return S(name, DateText(v)); }
    TOut& C(const char* name, TColor v) { return S(name, ColourText(v)); }
    template <typename E>
    TOut& E_(const char* name, E v) { return S(name, EnumText(v)); }
    // The nine members of a font group, "<prefix>Charset" ... "<prefix>Style"; with
    // AReplace an existing group is overwritten in place.
    TOut& Font(const QByteArray& prefix, const TFont& f, bool AReplace = false)
    {
        const std::pair<const char*, QString> members[] = {
            {"Charset", IntText(f.Charset)},
            {"Color", ColourText(f.Color)},
            {"Height", IntText(f.Height())},
            {"Name", f.Name},
            {"Orientation", IntText(f.Orientation)},
            {"Pitch", EnumText(f.Pitch)},
            {"Quality", EnumText(f.Quality)},
            {"Size", IntText(f.Size())},
            {"Style", SetText(f.Style)},
        };
        for (const auto& [suffix, value] : members) {
            const QByteArray name = prefix + suffix;
            if (AReplace)
                N->SetAttribute(std::string_view(name.constData(), static_cast<size_t>(name.size())), value);
            else
                N->AppendAttribute(std::string_view(name.constData(), static_cast<size_t>(name.size())), value);
        }
        return *this;
    }
    TXmlNode* N;
};

QByteArray ImageBytes(const QImage& image, const char* format)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QString PictureOf(const TPicture& p)
{
    return PictureText(p.Empty() ? QByteArray() : p.Bytes());
}

void WriteBarOptions(TOut& o, const char* prefix, const TGanttDefaultBarOptions& b)
{
    const QByteArray p(prefix);
    o.B(p + "ApplyOptions", b.ApplyOptions)
        .B(p + "Border", b.Border)
        .C(p + "BorderColor", b.BorderColor)
        .I(p + "BorderWidth", b.BorderWidth)
        .C(p + "Color", b.Color);
}

void WriteChart(TXmlNode* root, TGanttChart* c)
{
    TXmlNode* node = root->AddChild("GanttChart");
    TOut o(node);
    TGanttChartView* gv = c->GanttChartView();
    TAOAChartView2* av = c->AOAChartView();
    TGanttIndicatorColumn* ic = c->IndicatorColumn();
    TGanttOptionsView* ov = c->OptionsView();
    TGanttDefaultTaskBarOptions* tb = ov->DefaultTaskBarOptions();
    TGantTDefaultSummaryBarOptions* sb = ov->DefaultSummaryBarOptions();
    TGanttDefaultTextBarOptions* xb = ov->DefaultTextBarOptions();
    TPertChartView* pv = c->PertChartView();
    TGanttSplitter* sp = c->Splitter();
    TDateTime ganttEnd = gv->StartDate();
    c->GanttViewDateAbs(c->width(), ganttEnd);

    o.C("GanttChart_Color", c->Color());
    o.I("GanttChart_DateLines_Count", c->DateLines()->Count());
    for (int i = 0; i < c->DateLines()->Count(); ++i) {
        const TGanttDateLine* d = c->DateLines()->GetItem(i);
        TOut(node->AddChild("DateLines"))
            .I("GanttChart_DateLines_Index", i)
            .S("GanttChart_DateLines_Caption", d->Caption())
            .C("GanttChart_DateLines_Color", d->Color())
            .D("GanttChart_DateLines_Date", d->Date())
            .E_("GanttChart_DateLines_DateLineType", d->DateLineType())
            .Font("GanttChart_DateLines_Font_", d->Font())
            .E_("GanttChart_DateLines_PenStyle", d->PenStyle())
            .B("GanttChart_DateLines_ShowDateAsCaption", d->ShowDateAsCaption())
            .E_("GanttChart_DateLines_TextHorzAlignment", d->TextHorzAlignment())
            .E_("GanttChart_DateLines_TextOrientation", d->TextOrientation())
            .E_("GanttChart_DateLines_TextVertPosition", d->TextVertPosition())
            .B("GanttChart_DateLines_Visible", d->Visible())
            .I("GanttChart_DateLines_Width", d->Width());
    }
    o.E_("GanttChart_GanttChartView_DragNewBarType", gv->DragNewBarType())
        .D("GanttChart_GanttChartView_StartDate", gv->StartDate())
        .D("GanttChart_GanttChartView_EndDate", ganttEnd)
        .I("GanttChart_GanttChartView_GanttCellWidth", gv->GanttCellWidth())
        .D("GanttChart_GanttChartView_ScrollRangeStart", gv->ScrollRangeStart())
        .D("GanttChart_GanttChartView_ScrollRangeEnd", gv->ScrollRangeEnd())
        .E_("GanttChart_GanttChartView_TimeMode", gv->TimeMode())
        .I("GanttChart_GanttChartView_GanttDaySpace", gv->GanttDaySpace())
        .I("GanttChart_GanttChartView_AOADaySpace", gv->AOADaySpace())
        .I("GanttChart_GanttChartView_DaySpace", gv->DaySpace())
        .E_("GanttChart_AOAChartView_DragNewBarType", av->DragNewBarType())
        .D("GanttChart_AOAChartView_StartDate", av->StartDate())
        .D("GanttChart_AOAChartView_EndDate", av->StartDate())
        .I("GanttChart_AOAChartView_GanttCellWidth", av->GanttCellWidth())
        .D("GanttChart_AOAChartView_ScrollRangeStart", av->ScrollRangeStart())
        .D("GanttChart_AOAChartView_ScrollRangeEnd", av->ScrollRangeEnd())
        .E_("GanttChart_AOAChartView_TimeMode", av->TimeMode())
        .I("GanttChart_AOAChartView_DaySpace", av->DaySpace())
        .E_("GanttChart_GraphType", c->GraphType())
        .I("GanttChart_HeaderHeight", c->HeaderHeight())
        .I("GanttChart_Height", c->height())
        .B("GanttChart_IndicatorColumn_AllowResize", ic->AllowResize)
        .B("GanttChart_IndicatorColumn_AutoWidth", ic->AutoWidth())
        .S("GanttChart_IndicatorColumn_Caption", ic->Caption())
        .C("GanttChart_IndicatorColumn_Color", ic->Color())
        .Font("GanttChart_IndicatorColumn_Font_", ic->Font())
        .Font("GanttChart_IndicatorColumn_FontRow_", ic->FontRow())
        .C("GanttChart_IndicatorColumn_HeaderColor", ic->HeaderColor())
        .E_("GanttChart_IndicatorColumn_HorzAlignment", ic->HorzAlignment())
        .I("GanttChart_IndicatorColumn_MaxWidth", ic->MaxWidth())
        .I("GanttChart_IndicatorColumn_MinWidth", ic->MinWidth())
        .E_("GanttChart_IndicatorColumn_NodeCollapserAlign", ic->NodeCollapserAlign)
        .E_("GanttChart_IndicatorColumn_Numeration", ic->Numeration())
        .B("GanttChart_IndicatorColumn_Printable", ic->Printable())
        .I("GanttChart_IndicatorColumn_TreeNodeIndentWidth", ic->TreeNodeIndentWidth())
        .B("GanttChart_IndicatorColumn_UseRowColorAsColor", ic->UseRowColorAsColor)
        .E_("GanttChart_IndicatorColumn_VertAlignment", ic->VertAlignment())
        .B("GanttChart_IndicatorColumn_Visible", ic->Visible())
        .I("GanttChart_IndicatorColumn_Width", ic->Width())
        .C("GanttChart_Legend_BorderColor", c->Legend()->BorderColor)
        .I("GanttChart_Legend_BorderWidth", c->Legend()->BorderWidth)
        .C("GanttChart_Legend_Color", c->Legend()->Color)
        .E_("GanttChart_Legend_Position", c->Legend()->Position)
        .B("GanttChart_Legend_Visible", c->Legend()->Visible)
        .B("GanttChart_OptionsSchedule_ScheduleBarsToWorkingTimes", c->OptionsSchedule()->ScheduleBarsToWorkingTimes)
        .E_("GanttChart_OptionsSchedule_SnapToTime", c->OptionsSchedule()->SnapToTime)
        .B("GanttChart_OptionsSchedule_UpdateCriticalPath", c->OptionsSchedule()->UpdateCriticalPath)
        .C("GanttChart_OptionsView_ColorHot", ov->ColorHot())
        .C("GanttChart_OptionsView_ColorHotDarker", ov->ColorHotDarker())
        .C("GanttChart_OptionsView_ColorSelected", ov->ColorSelected())
        .I("GanttChart_OptionsView_DefaultRowHeight", ov->DefaultRowHeight)
        .B("GanttChart_OptionsView_DrawGridLinesSoft", ov->DrawGridLinesSoft())
        .C("GanttChart_OptionsView_GridLineBorderColor", ov->GridLineBorderColor())
        .C("GanttChart_OptionsView_GridLineColor", ov->GridLineColor())
        .C("GanttChart_OptionsView_GridLineSoftColor", ov->GridLineSoftColor())
        .C("GanttChart_OptionsView_GridProgressSplitLineColor", ov->GridProgressSplitLineColor)
        .S("GanttChart_OptionsView_NoDataToDisplay", ov->NoDataToDisplay)
        .B("GanttChart_OptionsView_ProgressBarMaxHeight", ov->ProgressBarMaxHeight)
        .C("GanttChart_OptionsView_SelectionRangeColor", ov->SelectionRangeColor())
        .B("GanttChart_OptionsView_ShowBarButtons", ov->ShowBarButtons)
        .B("GanttChart_OptionsView_ShowVerticalGridLines", ov->ShowVerticalGridLines)
        .B("GanttChart_OptionsView_TaskBarMaxHeight", ov->TaskBarMaxHeight)
        .C("GanttChart_OptionsView_CriticalPathOptions_Color", ov->CriticalPathOptions()->Color)
        .E_("GanttChart_OptionsView_CriticalPathOptions_PenStyle", ov->CriticalPathOptions()->PenStyle)
        .B("GanttChart_OptionsView_CriticalPathOptions_Visible", ov->CriticalPathOptions()->Visible)
        .C("GanttChart_OptionsView_DefaultCellOptions_Color", ov->DefaultCellOptions()->Color)
        .Font("GanttChart_OptionsView_DefaultCellOptions_Font_", ov->DefaultCellOptions()->Font())
        .B("GanttChart_OptionsView_DefaultCellOptions_UseFontForEditor", ov->DefaultCellOptions()->UseFontForEditor);
    WriteBarOptions(o, "GanttChart_OptionsView_DefaultImageBarOptions_", *ov->DefaultImageBarOptions());
    WriteBarOptions(o, "GanttChart_OptionsView_DefaultMileStoneBarOptions_", *ov->DefaultMileStoneBarOptions());
    WriteBarOptions(o, "GanttChart_OptionsView_DefaultProgressBarOptions_", *ov->DefaultProgressBarOptions());
    WriteBarOptions(o, "GanttChart_OptionsView_DefaultSummaryBarOptions_", *sb);
    o.B("GanttChart_OptionsView_DefaultTaskBarOptions_ApplyOptions", tb->ApplyOptions)
        .B("GanttChart_OptionsView_DefaultTaskBarOptions_Border", tb->Border)
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_BorderColor", tb->BorderColor)
        .I("GanttChart_OptionsView_DefaultTaskBarOptions_BorderWidth", tb->BorderWidth)
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_BrushStyle", tb->BrushStyle)
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_Color", tb->Color)
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_DrawStyle", tb->DrawStyle)
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_GradientDirection", tb->GradientDirection)
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_GradientEndColor", tb->GradientEndColor)
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_GradientStartColor", tb->GradientStartColor)
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_PatternColor", tb->PatternColor)
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_ProgressColor", tb->ProgressColor)
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_MileStoneTaskBarColor", tb->MileStoneTaskBarColor)
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_TextTop", tb->TextTop)
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_TextBottom", tb->TextBottom)
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_TextLeft", tb->TextLeft)
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_TextRight", tb->TextRight)
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_TextCenter", tb->TextCenter)
        .E_("GanttChart_OptionsView_DefaultSummaryBarOptions_TextTop", sb->TextTop)
        .E_("GanttChart_OptionsView_DefaultSummaryBarOptions_TextBottom", sb->TextBottom)
        .E_("GanttChart_OptionsView_DefaultSummaryBarOptions_TextLeft", sb->TextLeft)
        .E_("GanttChart_OptionsView_DefaultSummaryBarOptions_TextRight", sb->TextRight)
        .E_("GanttChart_OptionsView_DefaultSummaryBarOptions_TextCenter", sb->TextCenter);
    WriteBarOptions(o, "GanttChart_OptionsView_DefaultTextBarOptions_", *xb);
    o.Font("GanttChart_OptionsView_DefaultTextBarOptions_Font_", xb->Font())
        .B("GanttChart_OptionsView_DefaultTextBarOptions_ShowTitle", xb->ShowTitle)
        .Font("GanttChart_OptionsView_DefaultTextBarOptions_TitleFont_", xb->TitleFont())
        .B("GanttChart_OptionsView_DefaultTextBarOptions_Transparent", xb->Transparent)
        .Font("GanttChart_OptionsView_DefaultAOABarOptions_TaskNameFont_", ov->DefaultAOABarOptions()->TaskNameFont())
        .B("GanttChart_OptionsView_DefaultAOABarOptions_ShowTaskName", ov->DefaultAOABarOptions()->ShowTaskName)
        .B("GanttChart_PertChartView_AutoCreateNewRow", pv->AutoCreateNewRow)
        .B("GanttChart_PertChartView_AutoCreatePertBars", pv->AutoCreatePertBars)
        .B("GanttChart_PertChartView_AutoExpand", pv->AutoExpand)
        .E_("GanttChart_PertChartView_DragPertBarType", pv->DragPertBarType)
        .I("GanttChart_PertChartView_MaxHeight", pv->MaxHeight)
        .I("GanttChart_PertChartView_MaxWidth", pv->MaxWidth)
        .S("GanttChart_PertChartView_PertCaption", pv->PertCaption())
        .C("GanttChart_PertChartView_PertGridColor", pv->PertGridColor)
        .S("GanttChart_PertChartView_PertSubCaption", pv->PertSubCaption())
        .B("GanttChart_PertChartView_ShowPertGrid", pv->ShowPertGrid)
        .I("GanttChart_PertChartView_SpacingX", pv->SpacingX)
        .I("GanttChart_PertChartView_SpacingY", pv->SpacingY)
        .C("GanttChart_Splitter_Color", sp->Color())
        .C("GanttChart_Splitter_ColorHot", sp->ColorHot())
        .C("GanttChart_Splitter_DotColor", sp->DotColor())
        .C("GanttChart_Splitter_DotColorHot", sp->DotColorHot())
        .B("GanttChart_Splitter_Fixed", sp->Fixed)
        .I("GanttChart_Splitter_OpenPercent", static_cast<int>(std::nearbyint(sp->OpenPercent())))
        .I("GanttChart_Splitter_Width", sp->Width())
        .I("GanttChart_TimeScales_Count", c->TimeScales()->Count());
    for (int i = 0; i < c->TimeScales()->Count(); ++i) {
        const TGanttTimeScale* t = c->GetGanttTimeScale(i);
        // The chart node holds the last band's font; each band also keeps its own, so that a
        // reopened project shows every band in its own font.
        o.Font("GanttChart_TimeScales_Font_", t->Font(), true);
        TOut(node->AddChild("TimeScales"))
            .I("GanttChart_TimeScales_Index", i)
            .C("GanttChart_TimeScales_Color", t->Color())
            .S("GanttChart_TimeScales_DisplayFormat", t->DisplayFormat())
            .B("GanttChart_TimeScales_DrawHorzLine", t->DrawHorzLine())
            .B("GanttChart_TimeScales_DrawVertLine", t->DrawVertLine())
            .B("GanttChart_TimeScales_FontAutoSize", t->FontAutoSize())
            .I("GanttChart_TimeScales_Height", t->Height())
            .B("GanttChart_TimeScales_HotTracked", t->HotTracked())
            .B("GanttChart_TimeScales_ShowHint", t->ShowHint())
            .E_("GanttChart_TimeScales_TimeFormat", t->TimeFormat())
            .E_("GanttChart_TimeScales_TimeMode", t->TimeMode())
            .B("GanttChart_TimeScales_Visible", t->Visible())
            .Font("GanttChart_TimeScales_Font_", t->Font());
    }
    o.I("GanttChart_TreeWidth", c->TreeWidth()).I("GanttChart_Width", c->width());
    THumanResource* people = c->HumanResource();
    o.I("GanttChart_HumanResource_Count", people->Count());
    for (int i = 0; i < people->Count(); ++i) {
        const THuman* h = people->GetItem(i);
        TXmlNode* hn = node->AddChild("HumanResource");
        TOut ho(hn);
        ho.I("GanttChart_HumanResource_Index", i)
            .I("GanttChart_HumanResource_Human_Id", h->Id())
            .S("GanttChart_HumanResource_Human_Name", h->Name())
            .S("GanttChart_HumanResource_Human_Job", h->Job())
            .S("GanttChart_HumanResource_Human_Phone", h->Phone())
            .S("GanttChart_HumanResource_Human_Email", h->Email())
            .F("GanttChart_HumanResource_Human_StandardRate", h->StandardRate())
            .S("GanttChart_HumanResource_Human_Description", h->Description());
        const TAssignmentTasks* tasks = h->AssignmentTasks();
        if (tasks->Count() == 0)
            continue;
        ho.I("HumanResource_AssignmentTasksCount", tasks->Count());
        for (int k = 0; k < tasks->Count(); ++k) {
            const TAssignmentTask* t = tasks->GetItem(k);
            TOut(hn->AddChild("HumanResource_AssignmentTasks"))
                .I("HumanResource_AssignmentTasks_Index", k)
                .I("HumanResource_AssignmentTasks_ID", t->ID())
                .S("HumanResource_AssignmentTasks_GUID", GuidText(t->TaskBar_GUID()))
                .S("HumanResource_AssignmentTasks_TaskName", t->TaskName())
                .F("HumanResource_AssignmentTasks_Units", t->Units())
                .S("HumanResource_AssignmentTasks_StartDate", LocalDateText(t->StartDate()))
                .S("HumanResource_AssignmentTasks_EndDate", LocalDateText(t->EndDate()))
                .S("HumanResource_AssignmentTasks_Description", t->Description())
                .B("HumanResource_AssignmentTasks_IsCompleted", t->IsCompleted());
        }
    }
}

void WriteComboBlock(TOut& o, const TComboBoxSettings& s, bool AStyle)
{
    o.B("ColCellEditor_AutoCloseUp", s.AutoCloseUp)
        .B("ColCellEditor_AutoComplete", s.AutoComplete)
        .I("ColCellEditor_AutoCompleteDelay", s.AutoCompleteDelay)
        .B("ColCellEditor_AutoDropDown", s.AutoDropDown)
        .I("ColCellEditor_DropDownCount", s.DropDownCount)
        .I("ColCellEditor_ItemHeight", s.ItemHeight);
    if (AStyle)
        o.E_("ColCellEditor_Style", s.Style);
    for (int i = 0; i < s.Items.size(); ++i)
        TOut(o.N->AddChild("ColCellEditor_Items")).I("ItemIndex", i).S("ItemCaption", s.Items[i]);
}

void WriteAutoDateBlock(TOut& o, const TAutoDateEditProperties& e)
{
    o.E_("ColCellEditor_DateFormat", e.DateFormat)
        .E_("ColCellEditor_DisplayMode", e.DisplayMode)
        .S("ColCellEditor_Format", e.Format)
        .B("ColCellEditor_HandleTaskBars", e.HandleTaskBars)
        .E_("ColCellEditor_Kind", e.Kind)
        .B("ColCellEditor_ShowCalWeeks", e.ShowCalWeeks)
        .S("CellEditor_IncludeBars", SetText(e.IncludeBars));
}

void WriteColumns(TXmlNode* root, TGanttChart* c, TImageList* images)
{
    for (int i = 0; i < c->Columns()->Count(); ++i) {
        TGanttColumn* col = c->Columns()->GetItem(i);
        TOut o(root->AddChild("Col"));
        const TGanttColumnEditorType kind = col->PropertySelector();
        o.I("ColIndex", i)
            .B("ColAllowCaptionEditing", col->AllowCaptionEditing)
            .B("ColAllowResize", col->AllowResize)
            .B("ColAutoWidthe", col->AutoWidth)
            .S("ColBarTextKey", col->BarTextKey)
            .S("ColCaption", col->Caption())
            .E_("Col_PropertySelector", kind)
            .I("ColCellEditor", static_cast<int>(kind))
            .E_("ColCellEditor_Type", kind);
        TEditorProperties* editor = col->CellEditor();
        if (auto* e = dynamic_cast<TSingleLineTextEditorProperties*>(editor))
            o.B("ColCellEditor_AutoComplete", e->AutoComplete);
        else if (auto* e = dynamic_cast<TTaskNameEditorProperties*>(editor))
            o.B("ColCellEditor_AutoComplete", e->AutoComplete);
        else if (auto* e = dynamic_cast<TMultiLineTextEditorProperties*>(editor))
            o.E_("ColCellEditor_ScrollBars", e->ScrollBars);
        else if (auto* e = dynamic_cast<TAutoDateEditProperties*>(editor))
            WriteAutoDateBlock(o, *e);
        else if (auto* e = dynamic_cast<TDateTimeEditorProperties*>(editor))
            o.E_("ColCellEditor_Kind", e->Kind)
                .E_("ColCellEditor_DateFormat", e->DateFormat)
                .S("ColCellEditor_Format", e->Format)
                .B("ColCellEditor_ShowCalWeeks", e->ShowCalWeeks);
        else if (auto* e = dynamic_cast<TComboBoxEditorProperties*>(editor))
            WriteComboBlock(o, *e, true);
        else if (auto* e = dynamic_cast<TBeforeWorkEditorProperties*>(editor))
            WriteComboBlock(o, *e, true);
        else if (auto* e = dynamic_cast<TSpinEditEditorProperties*>(editor))
            o.I("MaxValue", e->MaxValue)
                .B("MaxValueAssigned", e->MaxValueAssigned)
                .I("MinValue", e->MinValue)
                .B("MinValueAssigned", e->MinValueAssigned);
        else if (auto* e = dynamic_cast<TButtonEditEditorProperties*>(editor))
            o.B("ColCellEditor_AutoComplete", e->AutoComplete).S("ColCellEditor_ButtonCaption", e->ButtonCaption);
        else if (auto* e = dynamic_cast<TIndicatorEditorProperties*>(editor)) {
            o.E_("DrawStyle", e->DrawStyle)
                .B("DefaultVisibleh", e->DefaultVisible)
                .B("DrawVerticalLines", e->DrawVerticalLines)
                .B("ShowInactiveGlyph", e->ShowInactiveGlyph);
            for (int k = 0; k < e->Items()->Count(); ++k) {
                const TIndicatorItem* item = e->GetItem(k);
                TOut(o.N->AddChild("ColCellEditor_Items"))
                    .I("ItemIndex", k)
                    .S("ItemCaption", item->Caption)
                    .S("ItemGlpyh", PictureText(ImageBytes(item->Glpyh(), "PNG")))
                    .S("ItemGlyphInactive", PictureText(ImageBytes(item->GlyphInactive(), "PNG")));
            }
        } else if (auto* e = dynamic_cast<TAutoDurationEditorProperties*>(editor))
            o.B("ColCellEditor_AsWorkingTime", e->AsWorkingTime)
                .B("ColCellEditor_HandleTaskBars", e->HandleTaskBars)
                .S("CellEditor_IncludeBars", SetText(e->IncludeBars));
        else if (auto* e = dynamic_cast<TCurrencyEditorProperties*>(editor))
            o.S("ColCellEditor_Currency", e->Currency);
        else if (auto* e = dynamic_cast<TImageComboBoxEditorProperties*>(editor)) {
            o.B("ColCellEditor_AutoCloseUp", e->AutoCloseUp)
                .B("ColCellEditor_AutoComplete", e->AutoComplete)
                .I("ColCellEditor_AutoCompleteDelay", e->AutoCompleteDelay)
                .B("ColCellEditor_AutoDropDown", e->AutoDropDown)
                .I("ColCellEditor_DropDownCount", e->DropDownCount)
                .I("ColCellEditor_ItemHeight", e->ItemHeight)
                .B("ColCellEditor_ShowCaption", e->ShowCaption);
            if (images)
                e->SetImages(images);
            const int count = images ? images->Count() : 0;
            for (int k = 0; k < count; ++k) {
                TOut io(o.N->AddChild("ColCellEditor_Images"));
                io.I("ItemIndex", k).S("ItemCaption", k < e->Items.size() ? e->Items[k] : QString());
                const QImage image = images->GetImage(k);
                if (image.isNull()) {
                    io.S("Image", QStringLiteral("None"));
                    continue;
                }
                io.I("Image_Width", image.width()).I("Image_Height", image.height()).S("Image", PictureText(ImageBytes(image, "BMP")));
            }
        }
        o.C("Col_Color", col->Color())
            .S("Col_ColumnHintOptions_HintDescription", col->ColumnHintOptions().HintDescription)
            .S("Col_ColumnHintOptions_HintTitle", col->ColumnHintOptions().HintTitle)
            .B("Col_ColumnHintOptions_ShowHint", col->ColumnHintOptions().ShowHint)
            .B("Col_ColumnMenueOptions_Filtering", col->ColumnMenueOptions().Filtering)
            .B("Col_ColumnMenueOptions_Sorting", col->ColumnMenueOptions().Sorting)
            .E_("Col_DefaultCellHorizontalAlignmen", col->DefaultCellHorizontalAlignment())
            .E_("Col_DefaultCellVerticalAlignment", col->DefaultCellVerticalAlignment())
            .Font("Col_Font_", col->Font())
            .S("Col_HeaderGlyph", PictureText(ImageBytes(col->HeaderGlyph(), "PNG")))
            .E_("Col_HeaderGlyphVertAlignmnet", col->HeaderGlyphVertAlignmnet())
            .E_("Col_HeaderGlyphHorzAlignmnet", col->HeaderGlyphHorzAlignmnet())
            .E_("Col_HorzAlignment", col->HorzAlignment())
            .E_("Col_VertAlignment", col->VertAlignment())
            .B("Col_Printable", col->Printable())
            .E_("Col_SortOrder", col->SortOrder())
            .B("Col_ReadOnly", col->ReadOnly())
            .B("Col_Visible", col->Visible())
            .I("Col_Width", col->Width());
    }
}

const char* EditorClassName(const TEditorProperties* e)
{
    if (!e)
        return nullptr;
    switch (e->EditorType()) {
    case TGanttColumnEditorType::etSingleLineText: return "TSingleLineTextEditorProperties";
    case TGanttColumnEditorType::etMultiLineText: return "TMultiLineTextEditorProperties";
    case TGanttColumnEditorType::etDateTime:
    case TGanttColumnEditorType::etAutoStart:
    case TGanttColumnEditorType::etAutoEnd: return "TDateTimeEditorProperties";
    case TGanttColumnEditorType::etComboBox: return "TComboBoxEditorProperties";
    case TGanttColumnEditorType::etSpinEdit: return "TSpinEditEditorProperties";
    case TGanttColumnEditorType::etButtonEdit: return "TButtonEditEditorProperties";
    case TGanttColumnEditorType::etIndicator: return "TIndicatorEditorProperties";
    case TGanttColumnEditorType::etCurrencyEdit: return "TCurrencyEditorProperties";
    case TGanttColumnEditorType::etImageComboBox: return "TImageComboBoxEditorProperties";
    case TGanttColumnEditorType::etBeforeWork: return "TBeforeWorkEditorProperties";
    case TGanttColumnEditorType::etTaskName: return "TTaskNameEditorProperties";
    case TGanttColumnEditorType::etAutoDuration: return nullptr;
    }
    return nullptr;
}

void WriteText(TOut& o, const char* name, const QString& text, bool flags, bool taskName, bool duration)
{
    o.S(name, text);
    if (!flags)
        return;
    o.B((QByteArray(name) + "TaskName").constData(), taskName);
    o.B((QByteArray(name) + "DurationText").constData(), duration);
}

void WriteBar(TXmlNode* rowNode, int index, const TGanttBaseBar* b, const THumanResource* people)
{
    TXmlNode* node = rowNode->AddChild("Bar");
    TOut o(node);
    const TGanttBarType kind = b->BarType();
    const bool flags = kind == TGanttBarType::btTaskBar || kind == TGanttBarType::btSummaryBar;
    o.I("BarIndex", index)
        .D("StartDate", b->StartDate())
        .D("EndDate", b->EndDate())
        .E_("BarType", kind)
        .S("GUID", GuidText(b->GUID()))
        .B("Locked", b->Locked())
        .I("Height", b->Height())
        .C("Color", b->Color())
        .I("Tag", b->Tag())
        .B("Border", b->Border())
        .I("BorderWidth", b->BorderWidth())
        .C("BorderColor", b->BorderColor());
    if (kind != TGanttBarType::btTaskBar)
        o.B("AutomaticScheduling", b->AutomaticScheduling());
    const TGanttTextSettings* ts = b->TextSettings();
    WriteText(o, "TextLeft", ts->TextLeft, flags, ts->TextLeftTaskName, ts->TextLeftDurationText);
    WriteText(o, "TextCenter", ts->TextCenter, flags, ts->TextCenterTaskName, ts->TextCenterDurationText);
    WriteText(o, "TextRight", ts->TextRight, flags, ts->TextRightTaskName, ts->TextRightDurationText);
    WriteText(o, "TextBottom", ts->TextBottom, flags, ts->TextBottomTaskName, ts->TextBottomDurationText);
    WriteText(o, "TextTop", ts->TextTop, flags, ts->TextTopTaskName, ts->TextTopDurationText);
    o.Font("TextSettings_Font_", ts->Font())
        .B("Hint", b->Hint())
        .B("DefaultHint", b->DefaultHint())
        .S("HintTitle", b->HintTitle())
        .S("HintDescription", b->HintDescription());
    if (const auto* t = dynamic_cast<const TGanttTaskBar*>(b)) {
        o.E_("DrawStyle", t->DrawOptions.DrawStyle)
            .E_("GradientDirection", t->DrawOptions.GradientDirection)
            .C("GradientStartColor", t->DrawOptions.GradientStartColor)
            .C("GradientEndColor", t->DrawOptions.GradientEndColor)
            .E_("BrushStyle", t->DrawOptions.BrushStyle)
            .C("PatternColor", t->DrawOptions.PatternColor)
            .C("ProgressColor", t->DrawOptions.ProgressColor)
            .I("Progress", t->Progress())
            .S("BufferTimeLeft", DayCountText(t->BufferTimeLeft()))
            .S("BufferTimeRight", DayCountText(t->BufferTimeRight()))
            .C("MileStoneTaskBarColor", t->MileStoneTaskBarColor())
            .S("StartGlyph", PictureOf(t->StartGlyph()))
            .S("EndGlyph", PictureOf(t->EndGlyph()))
            .E_("StartShape", t->StartShape())
            .C("StartShapeColor", t->StartShapeColor())
            .E_("StartShapeAlignment", t->StartShapeAlignment())
            .E_("EndShape", t->EndShape())
            .C("EndShapeColor", t->EndShapeColor())
            .E_("EndShapeAlignment", t->EndShapeAlignment());
        for (int n = 0; n < t->AssignedHumansCount(); ++n) {
            const THuman* h = t->GetAssignedHuman(n);
            TOut(node->AddChild("BarAssignedHumans"))
                .I("AssignedHuman_Index", people->IndexOf(h))
                .S("AssignedHuman_TaskBar_GUID", GuidText(t->GUID()))
                .I("AssignedHuman_ID", h->Id())
                .S("AssignedHuman_Name", h->Name())
                .S("AssignedHuman_Job", h->Job())
                .S("AssignedHuman_Phone", h->Phone())
                .S("AssignedHuman_Email", h->Email())
                .F("AssignedHuman_StandardRate", h->StandardRate())
                .S("AssignedHuman_Description", h->Description());
        }
    } else if (const auto* m = dynamic_cast<const TGanttMileStoneBar*>(b)) {
        o.S("Picture", PictureOf(m->Picture())).I("GlpyhTag", m->GlpyhTag());
    } else if (const auto* t = dynamic_cast<const TGanttTextBar*>(b)) {
        o.I("Width", t->GetWidth())
            .S("Title", t->Title())
            .B("ShowTitle", t->ShowTitle())
            .S("Text", t->Text())
            .Font("Font_", t->Font())
            .Font("TitleFont_", t->TitleFont())
            .B("Transparent", t->Transparent())
            .I("VerticalRowOffset", t->VerticalRowOffset())
            .E_("WidthMode", t->WidthMode());
    } else if (const auto* im = dynamic_cast<const TGanttImageBar*>(b)) {
        o.I("Width", im->GetWidth())
            .B("Proportional", im->Proportional())
            .S("Picture", PictureOf(im->Picture()))
            .S("StringData1", im->StringData1())
            .I("VerticalRowOffset", im->VerticalRowOffset())
            .E_("WidthMode", im->WidthMode());
    }
}

// Per absolute row the number of rows below it: the depth-first list holds them right after
// the row, up to the next row that is not deeper.
std::vector<int> DescendantCounts(const TGanttChart* c)
{
    const int n = c->AbsoluteRowCount();
    std::vector<int> counts(static_cast<size_t>(n), 0);
    std::vector<int> open;
    for (int i = 0; i <= n; ++i) {
        const int level = i < n ? c->GetAbsoluteGanttRow(i)->Level() : -1;
        while (!open.empty() && c->GetAbsoluteGanttRow(open.back())->Level() >= level) {
            counts[static_cast<size_t>(open.back())] = i - open.back() - 1;
            open.pop_back();
        }
        open.push_back(i);
    }
    return counts;
}

void WriteRows(TXmlNode* root, TGanttChart* c)
{
    int levelCounters[100] = {};
    const std::vector<int> descendantCounts = DescendantCounts(c);
    auto descendantsOf = [&](const TGanttRow* r) { return descendantCounts[static_cast<size_t>(r->AbsoluteIndex())]; };
    const int columns = c->Columns()->Count();
    const THumanResource* people = c->HumanResource();
    for (int i = 0; i < c->AbsoluteRowCount(); ++i) {
        const TGanttRow* r = c->GetAbsoluteGanttRow(i);
        TXmlNode* node = root->AddChild("Row");
        TOut o(node);
        o.I("RowIndex", i)
            .I("Tag", r->Tag)
            .I("Tag2", r->Tag2)
            .I("Tag3", r->Tag3)
            .I("Tag4", r->Tag4)
            .I("ID", r->FID)
            .B("Visible", r->Visible())
            .I("RowHeight", r->Height())
            .B("AutomaticScheduling", r->AutomaticScheduling())
            .S("Note", r->Note())
            .B("Collapsed", r->Collapsed())
            .B("Filtered", r->Filtered())
            .C("Color", r->Color())
            .S("StartDate", LocalDateText(r->GetStartDate()))
            .S("EndDate", LocalDateText(r->GetEndDate()))
            .B("AllowResize", r->AllowResize())
            .E_("DurationDisplayMode", r->DurationDisplayMode())
            .I("VisibleIndex", r->VisibleIndex())
            .B("MileStoneTaskBar", r->MileStoneTaskBar());
        if (r->BarCount() > 0) {
            o.I("BarCount", r->BarCount());
            for (int k = 0; k < r->BarCount(); ++k)
                WriteBar(node, k, r->GetBar(k), people);
        }
        const TGanttRow* parent = r->Parent();
        auto parentAttributes = [&] {
            if (!parent)
                return;
            const int descendants = descendantsOf(parent);
            o.I("Parent_Level", parent->Level())
                .I("Parent_AbsoluteIndex", parent->AbsoluteIndex())
                .I("Parent_AbsoluteStartIndex", parent->GetFirstChild()->AbsoluteIndex())
                .I("Parent_AbsoluteEndIndex", parent->AbsoluteIndex() + descendants)
                .I("Parent_ChildCount", parent->ChildCount())
                .I("Parent_AllChildRows", descendants);
        };
        if (r->IsGroupRow()) {
            o.S("IsGroupRow", QStringLiteral("True")).S("Number", r->GetNumber());
            if (r->Level() <= 99)
                o.I(QByteArray("Level" + QByteArray::number(r->Level()) + "_Index").constData(), ++levelCounters[r->Level()]);
            parentAttributes();
            const int descendants = descendantsOf(r);
            o.I("Level", r->Level())
                .I("AbsoluteIndex", r->AbsoluteIndex())
                .S("HierarchicalNumber", r->HierarchicalNumber())
                .S("ContinuousNumber", r->ContinuousNumber())
                .I("GetFirstChild_AbsoluteIndex", r->GetFirstChild()->AbsoluteIndex())
                .I("GetLastChild_AbsoluteIndex", r->GetLastChild()->AbsoluteIndex())
                .I("AbsoluteStartIndex", r->AbsoluteIndex() + 1)
                .I("AbsoluteEndIndex", r->AbsoluteIndex() + descendants)
                .I("ChildCount", r->ChildCount())
                .I("AllChildRows", descendants);
        } else {
            o.S("IsGroupRow", QStringLiteral("False")).S("Number", r->GetNumber());
            parentAttributes();
            o.I("Level", r->Level())
                .I("AbsoluteIndex", r->AbsoluteIndex())
                .S("HierarchicalNumber", r->HierarchicalNumber())
                .S("ContinuousNumber", r->ContinuousNumber());
        }
        for (int k = 0; k < columns && k < r->CellCount(); ++k) {
            const TGanttCell* cell = r->GetGanttCell(k);
            TXmlNode* cn = node->AddChild("Cell");
            TOut co(cn);
            co.I("CellIndex", k)
                .S("CellText", cell->Text())
                .E_("Cell_VertAlignment", cell->VertAlignment())
                .E_("Cell_HorzAlignment", cell->HorzAlignment())
                .B("CellWordWrap", cell->WordWrap())
                .C("CellColor", cell->Color())
                .Font("Cell_Font_", cell->Font());
            const TEditorProperties* editor = c->Columns()->GetItem(k)->CellEditor();
            if (const char* name = EditorClassName(editor))
                co.S("CellEditor", QString::fromLatin1(name));
            if (const auto* combo = dynamic_cast<const TImageComboBoxEditorProperties*>(editor)) {
                const QString value = cell->Value().isNull() ? QString() : cell->Value().toString();
                int itemIndex = -1;
                for (int n = 0; n < combo->Items.size(); ++n)
                    if (combo->Items[n].compare(value, Qt::CaseInsensitive) == 0) {
                        itemIndex = n;
                        break;
                    }
                TOut(cn->AddChild("CellImageComboBox")).S("value", value).I("ItemIndex", itemIndex);
            }
        }
    }
}

void WriteLinks(TXmlNode* root, TGanttChart* c)
{
    TGanttDataController* dc = c->DataController();
    for (int i = 0; i < dc->ConnectionsCount(); ++i) {
        const TBarConnection* link = dc->GetConnection(i);
        TOut o(root->AddChild("GanttConnection"));
        o.I("Index", i).S("BarFromGUID", GuidText(link->BarFromGUID()));
        const TGanttBaseBar* from = link->BarFrom();
        if (!from || !from->Row())
            continue;
        const int fromRow = from->Row()->AbsoluteIndex();
        o.I("BarFromIndex", dc->FindBarIndexByGUID(fromRow, from->GUID())).S("BarToGUID", GuidText(link->BarToGUID()));
        const TGanttBaseBar* to = link->BarTo();
        if (!to || !to->Row())
            continue;
        const int toRow = to->Row()->AbsoluteIndex();
        o.I("BarToIndex", dc->FindBarIndexByGUID(toRow, to->GUID()))
            .E_("ConnectionType", link->ConnectionType())
            .S("MinDistance", DayCountText(link->MinDistance()))
            .B("DistanceFixed", link->DistanceFixed())
            .B("Valid", link->Valid())
            .B("IsPartOfCriticalPath", link->IsPartOfCriticalPath())
            .C("Color", link->Color());
        const TGanttBarType fromKind = from->BarType();
        if (fromKind >= TGanttBarType::btTaskBar && fromKind <= TGanttBarType::btPertBar)
            o.E_("BarFrom_BarType", fromKind);
        o.I("BarFrom_Row_AbsoluteIndex", fromRow).I("BarTo_Row_AbsoluteIndex", toRow);
        // The lag as a number too: the date form loses the sign of lags between -1 and 0.
        o.F("MinDistanceDays", link->MinDistance());
    }
}

void WriteCalendar(TXmlNode* root, TGanttChart* c)
{
    TGanttCalendar* calendar = c->BaseCalendar();
    for (int k = 0; k < calendar->Count(); ++k) {
        const TDateCategory* category = calendar->GetCategory(k);
        if (!category)
            continue;
        for (int e = 0; e < category->Count(); ++e) {
            const TBaseDateException* exception = category->Exception(e);
            if (!exception)
                continue;
            for (int n = 0; n < exception->ExceptionListCount(); ++n) {
                const TExceptionListElement element = exception->ExceptionList(n);
                TOut(root->AddChild("Calendar_DateCategory"))
                    .I("Index", k)
                    .S("Name", category->Name())
                    .S("ACaption", element.ACaption)
                    .F("AStart", element.AStart)
                    .F("AEnd", element.AEnd)
                    .B("AWorking", element.AWorking);
            }
        }
    }
}

}  // namespace

QByteArray TGanttProjectFile::WriteDocument() const
{
    TXmlDocument doc;
    TXmlNode* root = doc.SetRoot("GanttData");
    WriteChart(root, FChart);
    WriteColumns(root, FChart, FSharedImages);
    WriteRows(root, FChart);
    WriteLinks(root, FChart);
    WriteCalendar(root, FChart);
    for (size_t i = 0; i < PrintElementNames.size(); ++i) {
        TXmlNode* node = root->AddChild(PrintElementNames[i]);
        for (const auto& [name, value] : FPrintSettings[i])
            node->AppendAttributeUtf8(std::string_view(name.constData(), static_cast<size_t>(name.size())), value);
    }
    return doc.SaveToBytes();
}
