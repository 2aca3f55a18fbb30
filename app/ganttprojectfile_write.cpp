// The writer: every node of the document from the chart, attribute by attribute in the order
// files are known by.

#include <QImage>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <unordered_map>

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
#include "imageencode.h"
#include "imagelist.h"
#include "mathutil.h"
#include "pertchartview.h"
#include "xmldocument.h"

using namespace projectfile;

namespace {

// Texts the writer needs over and over, made once per save: colours, the locale's dates, the
// names of font groups, people's places in the list.
class TTexts {
public:
    // Looks the colour up first and converts it with ColourText only on a miss. The returned view
    // points into the QByteArray held by the map, and unordered_map keeps references to its
    // elements valid across rehashing, so the view stays usable for as long as this TTexts lives.
    std::string_view Colour(TColor v)
    {
        auto it = FColours.find(v);
        if (it == FColours.end())
            it = FColours.emplace(v, ColourText(v).toLatin1()).first;
        return View(it->second);
    }
    // Caches the locale text of each distinct date value, so rows and assignments that share a
    // date format it once. The reference stays valid for the life of this object, for the same
    // reason as the colour cache.
    const QString& LocalDate(TDateTime v)
    {
        auto it = FLocalDates.find(v);
        if (it == FLocalDates.end())
            it = FLocalDates.emplace(v, FDateFormat.Text(v)).first;
        return it->second;
    }
    // "<prefix>Charset" ... "<prefix>Style"; prefixes are literals, known by their address.
    const std::array<QByteArray, 9>& FontNames(const char* prefix)
    {
        // The key is the pointer itself, not the characters. Two equal prefixes stored at
        // different addresses get two entries, which costs memory but gives the same names.
        auto it = FFontNames.find(prefix);
        if (it == FFontNames.end()) {
            // Builds all nine names in FontSuffixes order. Font's writer path reads them by index
            // 0 to 8, so this order and the order of those writes must agree.
            std::array<QByteArray, 9> names;
            for (size_t i = 0; i < names.size(); ++i)
                names[i] = QByteArray(prefix) + FontSuffixes[i];
            it = FFontNames.emplace(prefix, std::move(names)).first;
        }
        return it->second;
    }
    // The map is filled from the list on the first call and reused after that, so the list must
    // not change during one save. With an empty list the map stays empty, the loop runs again on
    // each call, and every person gets -1.
    int PersonIndex(const THumanResource* people, const THuman* h)
    {
        // When the same person appears twice in the list, emplace keeps the first index and
        // ignores the later one.
        if (FPeople.empty())
            for (int i = 0; i < people->Count(); ++i)
                FPeople.emplace(people->GetItem(i), i);
        const auto it = FPeople.find(h);
        // A person who is not in the list, such as one held only by a bar, gets -1.
        return it == FPeople.end() ? -1 : it->second;
    }

    // The index order here is the order of the nine font attributes in the file, and both branches
    // of Font write them in this order.
    static constexpr const char* FontSuffixes[9] = {"Charset", "Color",   "Height", "Name", "Orientation",
                                                    "Pitch",   "Quality", "Size",   "Style"};
    // A non-owning view of the bytes. It is valid only while b lives and is not modified, which is
    // why the callers pass buffers held by the caches or by the caller.
    static std::string_view View(const QByteArray& b) { return {b.constData(), static_cast<size_t>(b.size())}; }

private:
    // Latin-1 colour texts keyed by colour value, built lazily by Colour.
    std::unordered_map<TColor, QByteArray> FColours;
    // Locale date texts keyed by the exact date value, so two dates that differ only in a fraction
    // of a second get separate entries.
    std::unordered_map<TDateTime, QString> FLocalDates;
    // The nine attribute names of each font group, keyed by prefix address.
    std::unordered_map<const char*, std::array<QByteArray, 9>> FFontNames;
    // Each person's position in the people list, filled on the first PersonIndex call.
    std::unordered_map<const THuman*, int> FPeople;
    // The formatter behind LocalDate, created once for each save.
    TLocalDateFormat FDateFormat;
};

// The identifiers of an enumeration as bytes.
template <typename E>
std::string_view EnumBytes(E v)
{
    // One table per enumeration type, built on first use and kept for the rest of the program. The
    // typed null pointer only selects the EnumIdents overload for E.
    static const std::vector<QByteArray> names = [] {
        std::vector<QByteArray> bytes;
        for (const QString& name : EnumIdents(static_cast<const E*>(nullptr)))
            bytes.push_back(name.toLatin1());
        return bytes;
    }();
    // A value beyond the identifier table yields an empty view, so the attribute is written with
    // no text rather than failing.
    const size_t i = static_cast<size_t>(v);
    return i < names.size() ? TTexts::View(names[i]) : std::string_view();
}

// Zero-padded decimal digits of a number that is not negative.
char* PutDigits(char* p, int v, int width)
{
    // Twelve bytes cover the ten digits of the largest int. Digits are collected least significant
    // first and then copied out in reverse.
    char digits[12];
    int n = 0;
    // A do-while loop, so zero still writes a single "0".
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    // Pads with leading zeros up to width but never truncates. For example, 7 with width 2 becomes
    // "07", and 12345 with width 4 stays "12345". No terminator is written; the caller tracks the
    // end through the returned pointer.
    for (; width > n; --width)
        *p++ = '0';
    while (n > 0)
        *p++ = digits[--n];
    return p;
}

// DateText into a buffer; false for values whose parts are not all positive, which go the
// long way.
bool SortableDate(TDateTime v, char (&buffer)[40], std::string_view& text)
{
    // The result has the form year-month-day with a four-digit year and two-digit month and day. A
    // time part of two-digit hours, minutes and seconds is added after a space only when the value
    // is not at exact midnight.
    int y, m, d, h, n, s, ms;
    DecodeDate(v, y, m, d);
    DecodeTime(v, h, n, s, ms);
    // Any part that is zero or negative where a positive value is required sends the caller to
    // DateText instead, so this fast path never has to format such values.
    if (y <= 0 || m <= 0 || d <= 0 || h < 0 || n < 0 || s < 0 || ms < 0)
        return false;
    char* p = PutDigits(buffer, y, 4);
    *p++ = '-';
    p = PutDigits(p, m, 2);
    *p++ = '-';
    p = PutDigits(p, d, 2);
    // Milliseconds count toward deciding whether a time part is written, but they are not
    // themselves written. A value that is midnight plus a few milliseconds therefore gets "
    // 00:00:00".
    if (h != 0 || n != 0 || s != 0 || ms != 0) {
        *p++ = ' ';
        p = PutDigits(p, h, 2);
        *p++ = ':';
        p = PutDigits(p, n, 2);
        *p++ = ':';
        p = PutDigits(p, s, 2);
    }
    // The longest output, a ten-digit year plus the time part, stays well inside the 40-byte
    // buffer.
    text = std::string_view(buffer, static_cast<size_t>(p - buffer));
    return true;
}

// Appends attributes to one element, either a node of a tree (the chart and the columns,
// whose attributes and children are made in turns) or the element a writer has open.
class TOut {
public:
    // Tree form: N is set, while W and X stay null. C falls back to uncached ColourText, and Font
    // takes its tree branch.
    explicit TOut(TXmlNode* ANode) : N(ANode) {}
    // Writer form: N stays null, so only writer calls work. The caches in ATexts serve colours and
    // font names.
    TOut(TXmlWriter& AWriter, TTexts& ATexts) : W(&AWriter), X(&ATexts) {}

    // The general text path for any string. P is used only where the text is known to need no
    // entities.
    TOut& S(const char* name, QStringView v)
    {
        if (W)
            W->Attribute(name, v);
        else
            N->AppendAttribute(name, v.toString());
        return *this;
    }
    // A text that needs no entities.
    TOut& P(const char* name, std::string_view v)
    {
        // Both branches hand over bytes with their length, so the view does not need a terminator.
        if (W)
            W->PlainAttribute(name, v);
        else
            N->AppendAttributeUtf8(name, QByteArray(v.data(), static_cast<qsizetype>(v.size())));
        return *this;
    }
    // True is written as "-1" and false as "0".
    TOut& B(const char* name, bool v) { return P(name, v ? "-1" : "0"); }
    TOut& I(const char* name, int v)
    {
        // Sixteen bytes hold the eleven characters of the most negative int.
        char buffer[16];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
        return P(name, std::string_view(buffer, static_cast<size_t>(end - buffer)));
    }
    TOut& F(const char* name, double v)
    {
        // Whole numbers (rates, units, whole-day lags) have no separator or exponent.
        if (v == std::trunc(v) && std::fabs(v) < 1e15 && !(v == 0 && std::signbit(v))) {
            char buffer[24];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(v)).ptr;
            return P(name, std::string_view(buffer, static_cast<size_t>(end - buffer)));
        }
        return S(name, FloatText(v));
    }
    TOut& D(const char* name, TDateTime v)
    {
        char buffer[40];
        std::string_view text;
        // Dates the fast path accepts are written through P; all others are written by DateText
        // through S.
        return SortableDate(v, buffer, text) ? P(name, text) : S(name, DateText(v));
    }
    // A signed day count, written as a date.
    TOut& Days(const char* name, double v) { return D(name, v); }
    // With the text cache available the colour is converted once per save. In tree form every call
    // converts again.
    TOut& C(const char* name, TColor v) { return X ? P(name, X->Colour(v)) : S(name, ColourText(v)); }
    template <typename E>
    TOut& E_(const char* name, E v) { return P(name, EnumBytes(v)); }
    // The nine members of a font group, "<prefix>Charset" ... "<prefix>Style"; with
    // AReplace an existing group is overwritten in place (tree nodes only).
    TOut& Font(const char* prefix, const TFont& f, bool AReplace = false)
    {
        // Writer path: the nine names come from the cache. The style set is built by hand in the
        // form "[a,b]", and an empty set gives "[]".
        if (W) {
            const std::array<QByteArray, 9>& n = X->FontNames(prefix);
            char style[80];
            char* p = style;
            *p++ = '[';
            // Only the first four TFontStyle values are tested. A comma goes before every name
            // except the first, which is detected by p still sitting just after the opening
            // bracket.
            for (int i = 0; i < 4; ++i)
                if (f.Style.Contains(static_cast<TFontStyle>(i))) {
                    if (p != style + 1)
                        *p++ = ',';
                    const std::string_view name = EnumBytes(static_cast<TFontStyle>(i));
                    p = std::copy(name.begin(), name.end(), p);
                }
            *p++ = ']';
            // The writes follow the FontSuffixes order, so n[i] names the i-th attribute of the
            // group.
            I(n[0].constData(), f.Charset);
            P(n[1].constData(), X->Colour(f.Color));
            I(n[2].constData(), f.Height());
            S(n[3].constData(), f.Name);
            I(n[4].constData(), f.Orientation);
            P(n[5].constData(), EnumBytes(f.Pitch));
            P(n[6].constData(), EnumBytes(f.Quality));
            I(n[7].constData(), f.Size());
            return P(n[8].constData(), std::string_view(style, static_cast<size_t>(p - style)));
        }
        // Tree path: the same nine members in the same order, built with the text helpers and a
        // fresh name for each member.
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
            const QByteArray name = QByteArray(prefix) + suffix;
            // SetAttribute is used only when AReplace is true, which lets one node's font group be
            // rewritten on each pass; otherwise the attributes are appended.
            if (AReplace)
                N->SetAttribute(std::string_view(name.constData(), static_cast<size_t>(name.size())), value);
            else
                N->AppendAttribute(std::string_view(name.constData(), static_cast<size_t>(name.size())), value);
        }
        return *this;
    }
    // The target node in tree form, and null in writer form.
    TXmlNode* N = nullptr;
    // The open writer in writer form, and null in tree form; Font and S choose their branch by
    // testing it.
    TXmlWriter* W = nullptr;
    // The per-save caches, present only in writer form.
    TTexts* X = nullptr;
};

// An element of the writer, open for its lifetime.
class TElement : public TOut {
public:
    // Opens the element at construction. Every caller adds all of an element's attributes before
    // constructing a TElement for one of its children.
    TElement(TXmlWriter& AWriter, TTexts& ATexts, const char* AName) : TOut(AWriter, ATexts) { AWriter.Open(AName); }
    // Closes through W, so a TElement exists only in writer form.
    ~TElement() { W->Close(); }
    // Copying is deleted so that each opened element is closed exactly once.
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;
};

QString PictureOf(const TPicture& p)
{
    // The bytes as read, also those of a picture that does not decode.
    return PictureText(p);
}

// A glyph: what it was read from, or else its image as PNG.
QString GlyphText(const TPicture& ASource, const QImage& AImage)
{
    // Kept() selects the bytes the picture was read from. Otherwise the current image is encoded
    // as PNG, so a glyph made in the program is still stored.
    return ASource.Kept() ? PictureText(ASource) : PictureText(EncodeImage(AImage, "PNG"));
}

// The five options that the default image, milestone, progress, summary and text bars have in
// common, named prefix plus option. The task bar writes its own set because BrushStyle falls
// between BorderWidth and Color.
void WriteBarOptions(TOut& o, const char* prefix, const TGanttDefaultBarOptions& b)
{
    const QByteArray p(prefix);
    o.B(p + "ApplyOptions", b.ApplyOptions())
        .B(p + "Border", b.Border())
        .C(p + "BorderColor", b.BorderColor())
        .I(p + "BorderWidth", b.BorderWidth())
        .C(p + "Color", b.Color());
}

void WriteDateLines(TXmlNode* node, TOut& o, const TGanttChart* c)
{
    // The count sits on the chart node, and each line becomes a "DateLines" child carrying its own
    // index, written in list order.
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
}

// The time axes of the Gantt and the AOA view, the view shown and the chart's outer size.
void WriteViews(TOut& o, TGanttChart* c)
{
    // The Gantt and AOA views are written into a single run of chart attributes, Gantt first,
    // followed by the chart's graph type and sizes.
    TGanttChartView* gv = c->GanttChartView();
    TAOAChartView2* av = c->AOAChartView();
    // ganttEnd starts at the view's start date. It is passed with the chart's width to
    // GanttViewDateAbs, and the date it holds afterwards is written as the Gantt end date.
    TDateTime ganttEnd = gv->StartDate();
    c->GanttViewDateAbs(c->width(), ganttEnd);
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
        .I("GanttChart_Height", c->height());
}

void WriteIndicatorColumn(TOut& o, const TGanttIndicatorColumn* ic)
{
    // All attributes of the indicator column go onto the chart node under its prefix, including
    // its two fonts: one for the header and one for the rows.
    o.B("GanttChart_IndicatorColumn_AllowResize", ic->AllowResize())
        .B("GanttChart_IndicatorColumn_AutoWidth", ic->AutoWidth())
        .S("GanttChart_IndicatorColumn_Caption", ic->Caption())
        .C("GanttChart_IndicatorColumn_Color", ic->Color())
        .Font("GanttChart_IndicatorColumn_Font_", ic->Font())
        .Font("GanttChart_IndicatorColumn_FontRow_", ic->FontRow())
        .C("GanttChart_IndicatorColumn_HeaderColor", ic->HeaderColor())
        .E_("GanttChart_IndicatorColumn_HorzAlignment", ic->HorzAlignment())
        .I("GanttChart_IndicatorColumn_MaxWidth", ic->MaxWidth())
        .I("GanttChart_IndicatorColumn_MinWidth", ic->MinWidth())
        .E_("GanttChart_IndicatorColumn_NodeCollapserAlign", ic->NodeCollapserAlign())
        .E_("GanttChart_IndicatorColumn_Numeration", ic->Numeration())
        .B("GanttChart_IndicatorColumn_Printable", ic->Printable())
        .I("GanttChart_IndicatorColumn_TreeNodeIndentWidth", ic->TreeNodeIndentWidth())
        .B("GanttChart_IndicatorColumn_UseRowColorAsColor", ic->UseRowColorAsColor())
        .E_("GanttChart_IndicatorColumn_VertAlignment", ic->VertAlignment())
        .B("GanttChart_IndicatorColumn_Visible", ic->Visible())
        .I("GanttChart_IndicatorColumn_Width", ic->Width());
}

void WriteLegendAndSchedule(TOut& o, const TGanttLegend* lg, const TGanttOptionsSchedule* os)
{
    // The legend's values are read as fields, while the schedule options are read through calls.
    // Both are written to the chart node in this order.
    o.C("GanttChart_Legend_BorderColor", lg->BorderColor)
        .I("GanttChart_Legend_BorderWidth", lg->BorderWidth)
        .C("GanttChart_Legend_Color", lg->Color)
        .E_("GanttChart_Legend_Position", lg->Position)
        .B("GanttChart_Legend_Visible", lg->Visible)
        .B("GanttChart_OptionsSchedule_ScheduleBarsToWorkingTimes", os->ScheduleBarsToWorkingTimes())
        .E_("GanttChart_OptionsSchedule_SnapToTime", os->SnapToTime())
        .B("GanttChart_OptionsSchedule_UpdateCriticalPath", os->UpdateCriticalPath());
}

// The view options: colours and grid, the critical path, default cells and every default bar
// kind.
void WriteViewOptions(TOut& o, TGanttOptionsView* ov)
{
    // The three default bar option groups are fetched once because each one is written in more
    // than one place below.
    TGanttDefaultTaskBarOptions* tb = ov->DefaultTaskBarOptions();
    TGantTDefaultSummaryBarOptions* sb = ov->DefaultSummaryBarOptions();
    TGanttDefaultTextBarOptions* xb = ov->DefaultTextBarOptions();
    // The attribute order on the chart node follows the order of these calls. The summary bar's
    // shared options come first, and its text positions come later, after the task bar's options.
    o.C("GanttChart_OptionsView_ColorHot", ov->ColorHot())
        .C("GanttChart_OptionsView_ColorHotDarker", ov->ColorHotDarker())
        .C("GanttChart_OptionsView_ColorSelected", ov->ColorSelected())
        .I("GanttChart_OptionsView_DefaultRowHeight", ov->DefaultRowHeight())
        .B("GanttChart_OptionsView_DrawGridLinesSoft", ov->DrawGridLinesSoft())
        .C("GanttChart_OptionsView_GridLineBorderColor", ov->GridLineBorderColor())
        .C("GanttChart_OptionsView_GridLineColor", ov->GridLineColor())
        .C("GanttChart_OptionsView_GridLineSoftColor", ov->GridLineSoftColor())
        .C("GanttChart_OptionsView_GridProgressSplitLineColor", ov->GridProgressSplitLineColor())
        .S("GanttChart_OptionsView_NoDataToDisplay", ov->NoDataToDisplay())
        .B("GanttChart_OptionsView_ProgressBarMaxHeight", ov->ProgressBarMaxHeight())
        .C("GanttChart_OptionsView_SelectionRangeColor", ov->SelectionRangeColor())
        .B("GanttChart_OptionsView_ShowBarButtons", ov->ShowBarButtons())
        .B("GanttChart_OptionsView_ShowVerticalGridLines", ov->ShowVerticalGridLines())
        .B("GanttChart_OptionsView_TaskBarMaxHeight", ov->TaskBarMaxHeight())
        .C("GanttChart_OptionsView_CriticalPathOptions_Color", ov->CriticalPathOptions()->Color())
        .E_("GanttChart_OptionsView_CriticalPathOptions_PenStyle", ov->CriticalPathOptions()->PenStyle())
        .B("GanttChart_OptionsView_CriticalPathOptions_Visible", ov->CriticalPathOptions()->Visible())
        .C("GanttChart_OptionsView_DefaultCellOptions_Color", ov->DefaultCellOptions()->Color())
        .Font("GanttChart_OptionsView_DefaultCellOptions_Font_", ov->DefaultCellOptions()->Font())
        .B("GanttChart_OptionsView_DefaultCellOptions_UseFontForEditor", ov->DefaultCellOptions()->UseFontForEditor());
    // Four bar kinds share the five-attribute block. Their order here, image, milestone, progress
    // and then summary, is their order in the file.
    WriteBarOptions(o, "GanttChart_OptionsView_DefaultImageBarOptions_", *ov->DefaultImageBarOptions());
    WriteBarOptions(o, "GanttChart_OptionsView_DefaultMileStoneBarOptions_", *ov->DefaultMileStoneBarOptions());
    WriteBarOptions(o, "GanttChart_OptionsView_DefaultProgressBarOptions_", *ov->DefaultProgressBarOptions());
    WriteBarOptions(o, "GanttChart_OptionsView_DefaultSummaryBarOptions_", *sb);
    // The task bar's options, written out in full. Its first five options match the shared block
    // except that BrushStyle comes between BorderWidth and Color.
    o.B("GanttChart_OptionsView_DefaultTaskBarOptions_ApplyOptions", tb->ApplyOptions())
        .B("GanttChart_OptionsView_DefaultTaskBarOptions_Border", tb->Border())
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_BorderColor", tb->BorderColor())
        .I("GanttChart_OptionsView_DefaultTaskBarOptions_BorderWidth", tb->BorderWidth())
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_BrushStyle", tb->BrushStyle())
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_Color", tb->Color())
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_DrawStyle", tb->DrawStyle())
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_GradientDirection", tb->GradientDirection())
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_GradientEndColor", tb->GradientEndColor())
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_GradientStartColor", tb->GradientStartColor())
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_PatternColor", tb->PatternColor())
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_ProgressColor", tb->ProgressColor())
        .C("GanttChart_OptionsView_DefaultTaskBarOptions_MileStoneTaskBarColor", tb->MileStoneTaskBarColor())
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_TextTop", tb->TextTop())
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_TextBottom", tb->TextBottom())
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_TextLeft", tb->TextLeft())
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_TextRight", tb->TextRight())
        .E_("GanttChart_OptionsView_DefaultTaskBarOptions_TextCenter", tb->TextCenter())
        .E_("GanttChart_OptionsView_DefaultSummaryBarOptions_TextTop", sb->TextTop())
        .E_("GanttChart_OptionsView_DefaultSummaryBarOptions_TextBottom", sb->TextBottom())
        .E_("GanttChart_OptionsView_DefaultSummaryBarOptions_TextLeft", sb->TextLeft())
        .E_("GanttChart_OptionsView_DefaultSummaryBarOptions_TextRight", sb->TextRight())
        .E_("GanttChart_OptionsView_DefaultSummaryBarOptions_TextCenter", sb->TextCenter());
    // The text bar's shared block is followed by its own two fonts and flags. The AOA bar's
    // task-name font and flag close the view options.
    WriteBarOptions(o, "GanttChart_OptionsView_DefaultTextBarOptions_", *xb);
    o.Font("GanttChart_OptionsView_DefaultTextBarOptions_Font_", xb->Font())
        .B("GanttChart_OptionsView_DefaultTextBarOptions_ShowTitle", xb->ShowTitle())
        .Font("GanttChart_OptionsView_DefaultTextBarOptions_TitleFont_", xb->TitleFont())
        .B("GanttChart_OptionsView_DefaultTextBarOptions_Transparent", xb->Transparent())
        .Font("GanttChart_OptionsView_DefaultAOABarOptions_TaskNameFont_", ov->DefaultAOABarOptions()->TaskNameFont())
        .B("GanttChart_OptionsView_DefaultAOABarOptions_ShowTaskName", ov->DefaultAOABarOptions()->ShowTaskName());
}

void WritePertViewAndSplitter(TOut& o, const TPertChartView* pv, const TGanttSplitter* sp)
{
    // The PERT view's settings are followed by the splitter's settings on the same chart node.
    o.B("GanttChart_PertChartView_AutoCreateNewRow", pv->AutoCreateNewRow())
        .B("GanttChart_PertChartView_AutoCreatePertBars", pv->AutoCreatePertBars())
        .B("GanttChart_PertChartView_AutoExpand", pv->AutoExpand())
        .E_("GanttChart_PertChartView_DragPertBarType", pv->DragPertBarType())
        .I("GanttChart_PertChartView_MaxHeight", pv->MaxHeight())
        .I("GanttChart_PertChartView_MaxWidth", pv->MaxWidth())
        .S("GanttChart_PertChartView_PertCaption", pv->PertCaption())
        .C("GanttChart_PertChartView_PertGridColor", pv->PertGridColor())
        .S("GanttChart_PertChartView_PertSubCaption", pv->PertSubCaption())
        .B("GanttChart_PertChartView_ShowPertGrid", pv->ShowPertGrid())
        .I("GanttChart_PertChartView_SpacingX", pv->SpacingX())
        .I("GanttChart_PertChartView_SpacingY", pv->SpacingY())
        .C("GanttChart_Splitter_Color", sp->Color())
        .C("GanttChart_Splitter_ColorHot", sp->ColorHot())
        .C("GanttChart_Splitter_DotColor", sp->DotColor())
        .C("GanttChart_Splitter_DotColorHot", sp->DotColorHot())
        .B("GanttChart_Splitter_Fixed", sp->Fixed)
        .I("GanttChart_Splitter_OpenPercent", static_cast<int>(std::nearbyint(sp->OpenPercent())))
        .I("GanttChart_Splitter_Width", sp->Width());
}

void WriteTimeScales(TXmlNode* node, TOut& o, TGanttChart* c)
{
    // The band count is written to the chart node. Each band becomes a "TimeScales" child, and its
    // font also overwrites the chart node's TimeScales font group on every pass. With no bands,
    // the chart node gets no such font group.
    o.I("GanttChart_TimeScales_Count", c->TimeScales()->Count());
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
}

void WritePeople(TXmlNode* node, TOut& o, TTexts& x, THumanResource* people)
{
    // The people count is written to the chart node. Each person becomes a "HumanResource" child,
    // and that person's task assignments become grandchildren beneath it.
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
        // A person with no assignments gets neither the count attribute nor any assignment
        // children.
        if (tasks->Count() == 0)
            continue;
        ho.I("HumanResource_AssignmentTasksCount", tasks->Count());
        for (int k = 0; k < tasks->Count(); ++k) {
            const TAssignmentTask* t = tasks->GetItem(k);
            // Assignment dates are written as cached locale texts, not in the sortable form that D
            // produces.
            TOut(hn->AddChild("HumanResource_AssignmentTasks"))
                .I("HumanResource_AssignmentTasks_Index", k)
                .I("HumanResource_AssignmentTasks_ID", t->ID())
                .S("HumanResource_AssignmentTasks_GUID", GuidText(t->TaskBar_GUID()))
                .S("HumanResource_AssignmentTasks_TaskName", t->TaskName())
                .F("HumanResource_AssignmentTasks_Units", t->Units())
                .S("HumanResource_AssignmentTasks_StartDate", x.LocalDate(t->StartDate()))
                .S("HumanResource_AssignmentTasks_EndDate", x.LocalDate(t->EndDate()))
                .S("HumanResource_AssignmentTasks_Description", t->Description())
                .B("HumanResource_AssignmentTasks_IsCompleted", t->IsCompleted());
        }
    }
}

void WriteChart(TXmlNode* root, TTexts& x, TGanttChart* c)
{
    // The order of the calls below is the order of the chart node's attributes. The DateLines,
    // TimeScales and HumanResource children are added between them, so reordering these calls
    // changes the file.
    TXmlNode* node = root->AddChild("GanttChart");
    TOut o(node);
    o.C("GanttChart_Color", c->Color());
    WriteDateLines(node, o, c);
    WriteViews(o, c);
    WriteIndicatorColumn(o, c->IndicatorColumn());
    WriteLegendAndSchedule(o, c->Legend(), c->OptionsSchedule());
    WriteViewOptions(o, c->OptionsView());
    WritePertViewAndSplitter(o, c->PertChartView(), c->Splitter());
    WriteTimeScales(node, o, c);
    // The tree and chart widths come after the time scales and before the people.
    o.I("GanttChart_TreeWidth", c->TreeWidth()).I("GanttChart_Width", c->width());
    WritePeople(node, o, x, c->HumanResource());
}

void WriteComboBlock(TOut& o, const TComboBoxSettings& s, bool AStyle)
{
    // The combo settings shared by the combo-box and before-work editors. The items become
    // children of the column node, so the TOut passed in must be in tree form.
    o.B("ColCellEditor_AutoCloseUp", s.AutoCloseUp)
        .B("ColCellEditor_AutoComplete", s.AutoComplete)
        .I("ColCellEditor_AutoCompleteDelay", s.AutoCompleteDelay)
        .B("ColCellEditor_AutoDropDown", s.AutoDropDown)
        .I("ColCellEditor_DropDownCount", s.DropDownCount)
        .I("ColCellEditor_ItemHeight", s.ItemHeight);
    // Both callers pass true, so Style is always written for these editors.
    if (AStyle)
        o.E_("ColCellEditor_Style", s.Style);
    for (int i = 0; i < s.Items.size(); ++i)
        TOut(o.N->AddChild("ColCellEditor_Items")).I("ItemIndex", i).S("ItemCaption", s.Items[i]);
}

void WriteAutoDateBlock(TOut& o, const TAutoDateEditProperties& e)
{
    // The auto-date editor's settings. The set of included bars is written as set text.
    o.E_("ColCellEditor_DateFormat", e.DateFormat())
        .E_("ColCellEditor_DisplayMode", e.DisplayMode())
        .S("ColCellEditor_Format", e.Format())
        .B("ColCellEditor_HandleTaskBars", e.HandleTaskBars())
        .E_("ColCellEditor_Kind", e.Kind())
        .B("ColCellEditor_ShowCalWeeks", e.ShowCalWeeks())
        .S("CellEditor_IncludeBars", SetText(e.IncludeBars()));
}

void WriteColumns(TXmlNode* root, TGanttChart* c, TImageList* images)
{
    // Each column becomes a "Col" node under the root, carrying its index. The editor kind is
    // written three times: as its identifier, as its number, and as its identifier again.
    for (int i = 0; i < c->Columns()->Count(); ++i) {
        TGanttColumn* col = c->Columns()->GetItem(i);
        TOut o(root->AddChild("Col"));
        const TGanttColumnEditorType kind = col->PropertySelector();
        o.I("ColIndex", i)
            .B("ColAllowCaptionEditing", col->AllowCaptionEditing())
            .B("ColAllowResize", col->AllowResize())
            .B("ColAutoWidthe", col->AutoWidth())
            .S("ColBarTextKey", col->BarTextKey())
            .S("ColCaption", col->Caption())
            .E_("Col_PropertySelector", kind)
            .I("ColCellEditor", static_cast<int>(kind))
            .E_("ColCellEditor_Type", kind);
        TEditorProperties* editor = col->CellEditor();
        // The first cast that matches selects the editor's block, so a derived editor type must be
        // tested before any base type listed in this chain. A null editor matches no cast and gets
        // no block.
        if (auto* e = dynamic_cast<TSingleLineTextEditorProperties*>(editor))
            o.B("ColCellEditor_AutoComplete", e->AutoComplete());
        else if (auto* e = dynamic_cast<TTaskNameEditorProperties*>(editor))
            o.B("ColCellEditor_AutoComplete", e->AutoComplete());
        else if (auto* e = dynamic_cast<TMultiLineTextEditorProperties*>(editor))
            o.E_("ColCellEditor_ScrollBars", e->ScrollBars());
        else if (auto* e = dynamic_cast<TAutoDateEditProperties*>(editor))
            WriteAutoDateBlock(o, *e);
        else if (auto* e = dynamic_cast<TDateTimeEditorProperties*>(editor))
            o.E_("ColCellEditor_Kind", e->Kind())
                .E_("ColCellEditor_DateFormat", e->DateFormat())
                .S("ColCellEditor_Format", e->Format())
                .B("ColCellEditor_ShowCalWeeks", e->ShowCalWeeks());
        else if (auto* e = dynamic_cast<TComboBoxEditorProperties*>(editor))
            WriteComboBlock(o, *e, true);
        else if (auto* e = dynamic_cast<TBeforeWorkEditorProperties*>(editor))
            WriteComboBlock(o, *e, true);
        else if (auto* e = dynamic_cast<TSpinEditEditorProperties*>(editor))
            o.I("MaxValue", e->MaxValue())
                .B("MaxValueAssigned", e->MaxValueAssigned())
                .I("MinValue", e->MinValue())
                .B("MinValueAssigned", e->MinValueAssigned());
        else if (auto* e = dynamic_cast<TButtonEditEditorProperties*>(editor))
            o.B("ColCellEditor_AutoComplete", e->AutoComplete()).S("ColCellEditor_ButtonCaption", e->ButtonCaption());
        else if (auto* e = dynamic_cast<TIndicatorEditorProperties*>(editor)) {
            // The indicator editor writes its settings, then one child per item with its caption
            // and both glyphs, each glyph either as kept or re-encoded.
            o.E_("DrawStyle", e->DrawStyle())
                .B("DefaultVisibleh", e->DefaultVisible())
                .B("DrawVerticalLines", e->DrawVerticalLines())
                .B("ShowInactiveGlyph", e->ShowInactiveGlyph());
            for (int k = 0; k < e->Items()->Count(); ++k) {
                const TIndicatorItem* item = e->GetItem(k);
                TOut(o.N->AddChild("ColCellEditor_Items"))
                    .I("ItemIndex", k)
                    .S("ItemCaption", item->Caption())
                    .S("ItemGlpyh", GlyphText(item->GlyphSource(), item->Glpyh()))
                    .S("ItemGlyphInactive", GlyphText(item->GlyphInactiveSource(), item->GlyphInactive()));
            }
        } else if (auto* e = dynamic_cast<TAutoDurationEditorProperties*>(editor))
            o.B("ColCellEditor_AsWorkingTime", e->AsWorkingTime())
                .B("ColCellEditor_HandleTaskBars", e->HandleTaskBars())
                .S("CellEditor_IncludeBars", SetText(e->IncludeBars()));
        else if (auto* e = dynamic_cast<TCurrencyEditorProperties*>(editor))
            o.S("ColCellEditor_Currency", e->Currency());
        else if (auto* e = dynamic_cast<TImageComboBoxEditorProperties*>(editor)) {
            // The image combo writes its combo settings inline, followed by one
            // "ColCellEditor_Images" child per image in the shared list.
            o.B("ColCellEditor_AutoCloseUp", e->AutoCloseUp())
                .B("ColCellEditor_AutoComplete", e->AutoComplete())
                .I("ColCellEditor_AutoCompleteDelay", e->AutoCompleteDelay())
                .B("ColCellEditor_AutoDropDown", e->AutoDropDown())
                .I("ColCellEditor_DropDownCount", e->DropDownCount())
                .I("ColCellEditor_ItemHeight", e->ItemHeight())
                .B("ColCellEditor_ShowCaption", e->ShowCaption());
            // Writing also hands the shared image list to the editor when one exists.
            if (images)
                e->SetImages(images);
            // Without a shared list no image children are written.
            const int count = images ? images->Count() : 0;
            for (int k = 0; k < count; ++k) {
                TOut io(o.N->AddChild("ColCellEditor_Images"));
                // An image beyond the editor's captions gets an empty caption.
                io.I("ItemIndex", k).S("ItemCaption", k < e->Items().size() ? e->Items()[k] : QString());
                const QImage image = images->StoredImage(k);
                // When the list has no image to show at this index, the picture goes out as stored
                // in the list.
                if (image.isNull()) {
                    // A picture the list could not show goes back as the file held it.
                    const TPicture kept = images->Kept(k);
                    // Width and height are written only when a kept picture exists, and they are
                    // the list's own size.
                    if (kept.Kept())
                        io.I("Image_Width", images->Width()).I("Image_Height", images->Height());
                    io.S("Image", PictureText(kept));
                    continue;
                }
                // A normal image is written with its own size and encoded as BMP.
                io.I("Image_Width", image.width()).I("Image_Height", image.height()).S("Image", PictureText(EncodeImage(image, "BMP")));
            }
        }
        // After the editor block come the settings every column has: colour, hint and menu
        // options, alignments, font and header glyph.
        o.C("Col_Color", col->Color())
            .S("Col_ColumnHintOptions_HintDescription", col->ColumnHintOptions().HintDescription())
            .S("Col_ColumnHintOptions_HintTitle", col->ColumnHintOptions().HintTitle())
            .B("Col_ColumnHintOptions_ShowHint", col->ColumnHintOptions().ShowHint())
            .B("Col_ColumnMenueOptions_Filtering", col->ColumnMenueOptions().Filtering())
            .B("Col_ColumnMenueOptions_Sorting", col->ColumnMenueOptions().Sorting())
            .E_("Col_DefaultCellHorizontalAlignmen", col->DefaultCellHorizontalAlignment())
            .E_("Col_DefaultCellVerticalAlignment", col->DefaultCellVerticalAlignment())
            .Font("Col_Font_", col->Font())
            .S("Col_HeaderGlyph", GlyphText(col->HeaderGlyphSource(), col->HeaderGlyph()))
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
    // With no editor, the cell gets no CellEditor attribute.
    if (!e)
        return nullptr;
    switch (e->EditorType()) {
    case TGanttColumnEditorType::etSingleLineText: return "TSingleLineTextEditorProperties";
    case TGanttColumnEditorType::etMultiLineText: return "TMultiLineTextEditorProperties";
    // The date-time, auto-start and auto-end editors all share a single class name.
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
    // The auto-duration editor has no class name, so its cells are written without CellEditor.
    case TGanttColumnEditorType::etAutoDuration: return nullptr;
    }
    // Enumeration values not listed above also get no name.
    return nullptr;
}

void WriteText(TOut& o, const char* name, const QString& text, bool flags, bool taskName, bool duration)
{
    // The text is always written. The two flags are written only when flags is true.
    o.S(name, text);
    if (!flags)
        return;
    // The flag name is the base name plus a suffix. The buffer must hold the longest name plus
    // "DurationText" and a terminator. The callers' longest name, "TextBottom", needs 23 bytes.
    char flag[64];
    const size_t length = std::strlen(name);
    std::memcpy(flag, name, length);
    // For example, "TextLeft" produces "TextLeftTaskName" and then "TextLeftDurationText".
    std::strcpy(flag + length, "TaskName");
    o.B(flag, taskName);
    std::strcpy(flag + length, "DurationText");
    o.B(flag, duration);
}

void WriteBar(TXmlWriter& w, TTexts& x, int index, const TGanttBaseBar* b, const THumanResource* people)
{
    // Every bar becomes a "Bar" element inside the open "Row". Its attributes all come before any
    // child element.
    TElement o(w, x, "Bar");
    const TGanttBarType kind = b->BarType();
    // Only task and summary bars carry the TaskName and DurationText flags on their texts.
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
    // Task bars are the only kind written without AutomaticScheduling.
    if (kind != TGanttBarType::btTaskBar)
        o.B("AutomaticScheduling", b->AutomaticScheduling());
    const TGanttTextSettings ts = b->TextSettings();
    // The five text positions go out in the order left, center, right, bottom, top, which is the
    // order of the attributes in the file.
    WriteText(o, "TextLeft", ts.TextLeft, flags, ts.TextLeftTaskName, ts.TextLeftDurationText);
    WriteText(o, "TextCenter", ts.TextCenter, flags, ts.TextCenterTaskName, ts.TextCenterDurationText);
    WriteText(o, "TextRight", ts.TextRight, flags, ts.TextRightTaskName, ts.TextRightDurationText);
    WriteText(o, "TextBottom", ts.TextBottom, flags, ts.TextBottomTaskName, ts.TextBottomDurationText);
    WriteText(o, "TextTop", ts.TextTop, flags, ts.TextTopTaskName, ts.TextTopDurationText);
    o.Font("TextSettings_Font_", ts.Font())
        .B("Hint", b->Hint())
        .B("DefaultHint", b->DefaultHint())
        .S("HintTitle", b->HintTitle())
        .S("HintDescription", b->HintDescription());
    // Each bar kind adds its own block. The first cast that matches wins, and a bar that matches
    // none stops after the hint attributes.
    if (const auto* t = dynamic_cast<const TGanttTaskBar*>(b)) {
        o.E_("DrawStyle", t->DrawOptions().DrawStyle)
            .E_("GradientDirection", t->DrawOptions().GradientDirection)
            .C("GradientStartColor", t->DrawOptions().GradientStartColor)
            .C("GradientEndColor", t->DrawOptions().GradientEndColor)
            .E_("BrushStyle", t->DrawOptions().BrushStyle)
            .C("PatternColor", t->DrawOptions().PatternColor)
            .C("ProgressColor", t->DrawOptions().ProgressColor)
            .I("Progress", t->Progress())
            .Days("BufferTimeLeft", t->BufferTimeLeft())
            .Days("BufferTimeRight", t->BufferTimeRight())
            .C("MileStoneTaskBarColor", t->MileStoneTaskBarColor())
            .S("StartGlyph", PictureOf(t->StartGlyph()))
            .S("EndGlyph", PictureOf(t->EndGlyph()))
            .E_("StartShape", t->StartShape())
            .C("StartShapeColor", t->StartShapeColor())
            .E_("StartShapeAlignment", t->StartShapeAlignment())
            .E_("EndShape", t->EndShape())
            .C("EndShapeColor", t->EndShapeColor())
            .E_("EndShapeAlignment", t->EndShapeAlignment());
        // Each call writes one "BarAssignedHumans" child of the bar. The index is the person's
        // position in the people list, or -1, and the bar's own GUID is repeated in every child.
        auto person = [&](int index, const TStoredPerson& p) {
            TElement(w, x, "BarAssignedHumans")
                .I("AssignedHuman_Index", index)
                .S("AssignedHuman_TaskBar_GUID", GuidText(t->GUID()))
                .I("AssignedHuman_ID", p.Id)
                .S("AssignedHuman_Name", p.Name)
                .S("AssignedHuman_Job", p.Job)
                .S("AssignedHuman_Phone", p.Phone)
                .S("AssignedHuman_Email", p.Email)
                .F("AssignedHuman_StandardRate", p.StandardRate)
                .S("AssignedHuman_Description", p.Description);
        };
        // The list's people with the bar's own copy of their fields where it has one, then
        // the persons of no list, each as the file they came from stored them.
        for (const THuman* h : t->AssignedHumans()) {
            // The bar's stored copy of a person, when it has one, wins over the person's current
            // fields in the list.
            const TStoredPerson* copy = t->StoredCopyOf(h);
            // A person assigned to the bar but absent from the list gets index -1 from
            // PersonIndex.
            person(x.PersonIndex(people, h),
                   copy ? *copy
                        : TStoredPerson{h->ID(), h->Id(), h->Name(), h->Job(), h->Phone(), h->Email(),
                                        h->Description(), h->StandardRate()});
        }
        // Stored persons whose ListItem is negative belong to no list. They are written after the
        // listed ones, each with index -1.
        for (const TStoredPerson& p : t->StoredPeople())
            if (p.ListItem < 0)
                person(-1, p);
    } else if (const auto* m = dynamic_cast<const TGanttMileStoneBar*>(b)) {
        // A milestone bar writes its picture and glyph tag.
        o.S("Picture", PictureOf(m->Picture())).I("GlpyhTag", m->GlpyhTag());
    } else if (const auto* t = dynamic_cast<const TGanttTextBar*>(b)) {
        // A text bar writes its width, title, text, both fonts and layout settings.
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
        // An image bar writes its width, picture, string data and layout settings.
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
    // Runs a stack of rows still waiting for their subtree to end. A row is closed as soon as a
    // row at the same or a shallower level arrives, and its count is the number of rows in
    // between.
    const int n = c->AbsoluteRowCount();
    std::vector<int> counts(static_cast<size_t>(n), 0);
    std::vector<int> open;
    // The extra pass at i equal to n uses level -1, which closes every row still open. For
    // example, levels 0, 1, 1, 0 give counts 2, 0, 0 and 0.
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

void WriteRows(TXmlWriter& w, TTexts& x, TGanttChart* c)
{
    // A running count of group rows for each level across the whole chart, not reset under a new
    // parent. The second group row at level 1 anywhere gets Level1_Index 2. The array covers
    // levels 0 to 99.
    int levelCounters[100] = {};
    const std::vector<int> descendantCounts = DescendantCounts(c);
    // Looks a row up by its absolute index, which must equal the row's position in the absolute
    // list that DescendantCounts walked.
    auto descendantsOf = [&](const TGanttRow* r) { return descendantCounts[static_cast<size_t>(r->AbsoluteIndex())]; };
    const int columns = c->Columns()->Count();
    const THumanResource* people = c->HumanResource();
    for (int i = 0; i < c->AbsoluteRowCount(); ++i) {
        const TGanttRow* r = c->GetAbsoluteGanttRow(i);
        // Each row's element carries all of its attributes first, then its "Bar" children, then
        // its "Cell" children.
        TElement o(w, x, "Row");
        o.I("RowIndex", i)
            .I("Tag", r->Tag())
            .I("Tag2", r->Tag2())
            .I("Tag3", r->Tag3())
            .I("Tag4", r->Tag4())
            .I("ID", r->ID())
            .B("Visible", r->Visible())
            .I("RowHeight", r->Height())
            .B("AutomaticScheduling", r->AutomaticScheduling())
            .S("Note", r->Note())
            .B("Collapsed", r->Collapsed())
            .B("Filtered", r->Filtered())
            .C("Color", r->Color())
            .S("StartDate", x.LocalDate(r->GetStartDate()))
            .S("EndDate", x.LocalDate(r->GetEndDate()))
            .B("AllowResize", r->AllowResize())
            .E_("DurationDisplayMode", r->DurationDisplayMode())
            .I("VisibleIndex", r->VisibleIndex())
            .B("MileStoneTaskBar", r->MileStoneTaskBar());
        // A row without bars gets no BarCount attribute.
        if (r->BarCount() > 0)
            o.I("BarCount", r->BarCount());
        const TGanttRow* parent = r->Parent();
        // Top-level rows have no parent and get no Parent attributes.
        auto parentAttributes = [&] {
            if (!parent)
                return;
            // The parent's end index is its own index plus its descendant count, which is the last
            // row of its subtree. A parent at 4 with 3 descendants ends at 7.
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
            // Levels above 99 fall outside the counters and get no LevelN_Index attribute.
            if (r->Level() <= 99)
                o.I(("Level" + std::to_string(r->Level()) + "_Index").c_str(), ++levelCounters[r->Level()]);
            parentAttributes();
            // A group row's start index is the row right after it, and its end index is the last
            // row of its own subtree.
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
            // Ordinary rows write their parent attributes and numbering but no child indexes.
            o.S("IsGroupRow", QStringLiteral("False")).S("Number", r->GetNumber());
            parentAttributes();
            o.I("Level", r->Level())
                .I("AbsoluteIndex", r->AbsoluteIndex())
                .S("HierarchicalNumber", r->HierarchicalNumber())
                .S("ContinuousNumber", r->ContinuousNumber());
        }
        for (int k = 0; k < r->BarCount(); ++k)
            WriteBar(w, x, k, r->GetBar(k), people);
        // Cells are limited to whichever is smaller, the chart's column count or the row's cell
        // count, so the column lookup below always finds a column.
        for (int k = 0; k < columns && k < r->CellCount(); ++k) {
            const TGanttCell* cell = r->GetGanttCell(k);
            TElement co(w, x, "Cell");
            co.I("CellIndex", k)
                .S("CellText", cell->Text())
                .E_("Cell_VertAlignment", cell->VertAlignment())
                .E_("Cell_HorzAlignment", cell->HorzAlignment())
                .B("CellWordWrap", cell->WordWrap())
                .C("CellColor", cell->Color())
                .Font("Cell_Font_", cell->Font());
            // The editor comes from the cell's column, not from the cell.
            const TEditorProperties* editor = c->Columns()->GetItem(k)->CellEditor();
            if (const char* name = EditorClassName(editor))
                co.P("CellEditor", name);
            // For an image combo, the cell's value is matched to a caption ignoring case. The
            // first match gives ItemIndex, and no match or a null value leaves -1.
            if (const auto* combo = dynamic_cast<const TImageComboBoxEditorProperties*>(editor)) {
                const QString value = cell->Value().isNull() ? QString() : cell->Value().toString();
                int itemIndex = -1;
                for (int n = 0; n < combo->Items().size(); ++n)
                    if (combo->Items()[n].compare(value, Qt::CaseInsensitive) == 0) {
                        itemIndex = n;
                        break;
                    }
                // Written as a child of the open "Cell", after all of the cell's attributes.
                TElement(w, x, "CellImageComboBox").S("value", value).I("ItemIndex", itemIndex);
            }
        }
    }
}

void WriteLinks(TXmlWriter& w, TTexts& x, TGanttChart* c)
{
    TGanttDataController* dc = c->DataController();
    // Each connection becomes a "GanttConnection" element, in the data controller's order.
    for (int i = 0; i < dc->ConnectionsCount(); ++i) {
        const TBarConnection* link = dc->GetConnection(i);
        TElement o(w, x, "GanttConnection");
        o.I("Index", i).S("BarFromGUID", GuidText(link->BarFromGUID()));
        const TGanttBaseBar* from = link->BarFrom();
        // A connection whose source bar is missing or has no row keeps only Index and BarFromGUID.
        if (!from || !from->Row())
            continue;
        const int fromRow = from->Row()->AbsoluteIndex();
        // The bar index is found by GUID within the source bar's row, looked up by that row's
        // absolute index.
        o.I("BarFromIndex", dc->FindBarIndexByGUID(fromRow, from->GUID())).S("BarToGUID", GuidText(link->BarToGUID()));
        const TGanttBaseBar* to = link->BarTo();
        // A connection whose target is missing or has no row also stops, after BarFromIndex and
        // BarToGUID.
        if (!to || !to->Row())
            continue;
        const int toRow = to->Row()->AbsoluteIndex();
        o.I("BarToIndex", dc->FindBarIndexByGUID(toRow, to->GUID()))
            .E_("ConnectionType", link->ConnectionType())
            .Days("MinDistance", link->MinDistance())
            .B("DistanceFixed", link->DistanceFixed())
            .B("Valid", link->Valid())
            .B("IsPartOfCriticalPath", link->IsPartOfCriticalPath())
            .C("Color", link->Color());
        const TGanttBarType fromKind = from->BarType();
        // The source bar's type is written only for kinds between btTaskBar and btPertBar in
        // enumeration order.
        if (fromKind >= TGanttBarType::btTaskBar && fromKind <= TGanttBarType::btPertBar)
            o.E_("BarFrom_BarType", fromKind);
        o.I("BarFrom_Row_AbsoluteIndex", fromRow).I("BarTo_Row_AbsoluteIndex", toRow);
        // The lag as a number too: the date form loses the sign of lags between -1 and 0.
        o.F("MinDistanceDays", link->MinDistance());
    }
}

void WriteCalendar(TXmlWriter& w, TTexts& x, TGanttChart* c)
{
    TGanttCalendar* calendar = c->BaseCalendar();
    // Walks every category, each exception in it, and each element of that exception's list,
    // writing one flat "Calendar_DateCategory" element per list element. Null categories and null
    // exceptions are skipped.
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
                // Index is the category's position, so all elements of one category share the same
                // Index and Name.
                TElement(w, x, "Calendar_DateCategory")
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
    // Starts from an empty buffer.
    return WriteDocumentInto({});
}

// The caller's buffer is moved into the writer, so its allocation can be reused, and the finished
// bytes are returned through Take.
QByteArray TGanttProjectFile::WriteDocumentInto(QByteArray ABuffer) const
{
    // The chart and the columns are built as a tree (their attributes and children are made
    // in turns); rows, links and the calendar, the bulk of a project, go straight out.
    TTexts x;
    // One TTexts serves the whole save, so its caches are shared by the tree part and the streamed
    // part.
    TXmlDocument head;
    TXmlNode* headRoot = head.SetRoot("GanttData");
    // The chart node is built first, then one "Col" node per column, all under a root that is
    // itself never written.
    WriteChart(headRoot, x, FChart);
    WriteColumns(headRoot, FChart, FSharedImages);

    TXmlWriter w(std::move(ABuffer));
    // The root is opened by hand, and the tree's children are copied into it in order: the chart
    // first, then the columns.
    w.Open("GanttData");
    for (int i = 0; i < headRoot->ChildCount(); ++i)
        w.Node(*headRoot->Child(i));
    // The rows, then the links, then the calendar follow, in the order the file holds them.
    WriteRows(w, x, FChart);
    WriteLinks(w, x, FChart);
    WriteCalendar(w, x, FChart);
    // Each print element is opened under its name, and its settings supply the attribute pairs
    // through the callback. The views passed in point into buffers that live for the length of
    // each call.
    for (size_t i = 0; i < PrintElementNames.size(); ++i) {
        w.Open(PrintElementNames[i]);
        FPrintSettings[i].Write(
            [&w](const QByteArray& AName, const QByteArray& AText) { w.Attribute(TTexts::View(AName), TTexts::View(AText)); });
        w.Close();
    }
    return w.Take();
}
