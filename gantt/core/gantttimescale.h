#pragma once

// The time-scale bands above the chart area (months above days, for example). Each band
// counts in its own unit, but shows a visible unit that moves with the zoom of the time axis
// views. While painting, the time-scale painter asks a band for the label of every unit,
// records each drawn unit here for hit tests and hot tracking, and records the x of every
// vertical line it draws.

#include <QString>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "colors.h"
#include "datetime.h"
#include "fonts.h"
#include "ganttconsts.h"
#include "geometry.h"
#include "object.h"
#include "ganttcollection.h"

class TCustomGanttChart;
class TGanttTimeScale;
class TGanttTimeScales;

// One unit of a band that the last paint drew; where it was drawn and whether the mouse is over
// it are the chart's paint layout's (PaintedTimeUnit).
class TGanttTimeScaleTimeUnit : public TObject {
public:
    TGanttTimeScaleTimeUnit(TGanttTimeScale* ATimeScale, TDateTime ADate) : FDate(ADate), FTimeScale(ATimeScale) {}

    // The unit's start.
    TDateTime Date() const { return FDate; }
    TGanttTimeScale* TimeScale() const { return FTimeScale; }
    // The band's chart; nil for a free-standing band.
    TCustomGanttChart* Owner() const;

private:
    TDateTime FDate;
    TGanttTimeScale* FTimeScale;
};

class TGanttTimeScale : public TObject {
public:
    // Slots of the vertical-line list: a new band has 1000; a full list grows by 100.
    static constexpr int FreeHorzPos = -20000;
    static constexpr int InitialHorzPosSlots = 1000;
    static constexpr int HorzPosGrowth = 100;

    // A band of the collection (which adds it to its list; use TGanttTimeScales::Add or
    // Insert), or a free-standing band without a chart.
    explicit TGanttTimeScale(TGanttTimeScales* Collection = nullptr);
    ~TGanttTimeScale() override;
    TGanttTimeScale(const TGanttTimeScale&) = delete;
    TGanttTimeScale& operator=(const TGanttTimeScale&) = delete;

    TGanttTimeScales* Collection() const { return FCollection; }
    // The chart of the collection; nil for a free-standing band.
    TCustomGanttChart* Owner() const;
    // Position in the collection; -1 for a free-standing band.
    int Index() const;
    // "Timescale 0 (tmDay)".
    QString GetDisplayName() const;

    // Setting the unit also makes it the visible unit and records the Gantt view's unit, the
    // reference for later zooms.
    TGanttChartTimeMode TimeMode() const { return FTimeMode; }
    void SetTimeMode(TGanttChartTimeMode Value);
    int Height() const { return FHeight; }
    void SetHeight(int Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value);
    bool DrawHorzLine() const { return FDrawHorzLine; }
    void SetDrawHorzLine(bool Value);
    bool DrawVertLine() const { return FDrawVertLine; }
    void SetDrawVertLine(bool Value);
    bool FontAutoSize() const { return FFontAutoSize; }
    void SetFontAutoSize(bool Value);
    TGanttTimeFormat TimeFormat() const { return FTimeFormat; }
    void SetTimeFormat(TGanttTimeFormat Value);
    // When not empty, labels are this date-time format (formatdatetime.h) in every unit.
    const QString& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& Value);
    // Stored only; the painter and the hint read them.
    bool HotTracked() const { return FHotTracked; }
    void SetHotTracked(bool Value) { FHotTracked = Value; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool Value) { FShowHint = Value; }

    // The unit shown: TimeMode shifted by as many units as the view's unit moved since
    // TimeMode was set, within tmHour .. tmYear.
    TGanttChartTimeMode VisibleTimeMode() const { return FVisibleTimeMode; }
    TGanttChartTimeMode GanttChartViewTimeMode() const { return FGanttChartViewTimeMode; }
    // A time axis view now shows AViewTimeMode.
    void ApplyViewTimeMode(TGanttChartTimeMode AViewTimeMode);

    // Written by the painter: how many units it drew in the last paint.
    int VisibleTimeUnits() const { return FVisibleTimeUnits; }
    void SetVisibleTimeUnits(int Value) { FVisibleTimeUnits = Value; }

    // Label of the unit that starts at ADateTime when the band shows ATimeMode.
    QString GetUnitText(TGanttChartTimeMode ATimeMode, TDateTime ADateTime) const;
    // Hint of the unit that starts at ADateTime, by the visible unit. All empty for a band
    // outside a chart.
    void GetHintInfo(TDateTime ADateTime, QString& ATitle, QString& AStateTag, QString& ADescription) const;

    // Drawn units. An equal unit (same rectangle and date) is recorded once; its rectangle goes
    // to the chart's paint layout.
    TGanttTimeScaleTimeUnit* AddTimeUnit(const TRect& ARect, TDateTime ADateTime);
    // Forgets every recorded unit; the chart drops its references to them first.
    void ClearTimeUnits();
    // A paint records its units between these two calls. A unit drawn again unchanged keeps
    // its object, so that the chart's hot object survives a repaint; a unit not drawn again
    // is forgotten as ClearTimeUnits forgets it. So the list always holds the units of the
    // last paint, however often the axis scrolls.
    void BeginTimeUnitPass();
    void EndTimeUnitPass();
    int TimeUnitCount() const { return static_cast<int>(FGanttTimeScaleUnitList.size()); }
    TGanttTimeScaleTimeUnit* TimeUnit(int Index) const { return FGanttTimeScaleUnitList.at(Index).get(); }

    // x positions of the vertical lines drawn in the current paint.
    void AddHorzPos(int X);
    bool HorzPosExists(int X) const;
    void ClearHorzPos();
    int HorzPosSlots() const { return static_cast<int>(FHorzPos.size()); }

private:
    friend class TGanttTimeScales;
    // The chart repaints (when the band belongs to one).
    void Changed();
    // The unit is no longer drawn: the chart lets go of it and forgets its layout.
    void ForgetUnit(TGanttTimeScaleTimeUnit* AUnit);

    struct UnitKey {
        TRect Rect;
        TDateTime Date;
        bool operator==(const UnitKey&) const = default;
    };
    struct UnitKeyHash {
        size_t operator()(const UnitKey& k) const;
    };

    TGanttTimeScales* FCollection = nullptr;
    TGanttChartTimeMode FTimeMode = TGanttChartTimeMode::tmDay;
    int FHeight = 20;
    TColor FColor = 0xFFFFFF;
    bool FVisible = true;
    TFont FFont;
    bool FDrawHorzLine = true;
    bool FDrawVertLine = true;
    std::vector<int> FHorzPos;
    int FHorzPosUsed = 0;
    std::unordered_set<int> FHorzPosSet;
    bool FFontAutoSize = true;
    TGanttTimeFormat FTimeFormat = TGanttTimeFormat::tmfDayShort;
    QString FDisplayFormat;
    bool FHotTracked = true;
    bool FShowHint = true;
    int FVisibleTimeUnits = 0;
    TGanttChartTimeMode FVisibleTimeMode = TGanttChartTimeMode::tmDay;
    TGanttChartTimeMode FGanttChartViewTimeMode = TGanttChartTimeMode::tmDay;
    std::vector<std::unique_ptr<TGanttTimeScaleTimeUnit>> FGanttTimeScaleUnitList;
    // Each recorded unit by its key, with whether the running pass drew it.
    struct TUnitEntry {
        TGanttTimeScaleTimeUnit* Unit = nullptr;
        bool Drawn = false;
    };
    std::unordered_map<UnitKey, TUnitEntry, UnitKeyHash> FUnitKeys;
    bool FInUnitPass = false;
};

class TGanttTimeScales : public TGanttChartCollection<TGanttTimeScale, TGanttTimeScales> {
public:
    explicit TGanttTimeScales(TCustomGanttChart* AOwner) : TGanttChartCollection(AOwner) {}
};
