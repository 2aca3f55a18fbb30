/*
 * Declares the text bar, a free text box with an optional title. It may span several rows and
 * refuses connections. Title, text, transparency and title visibility are plain fields behind
 * getters and setters. The two fonts are owned by the bar and filled through Assign, so later
 * changes to the font that was passed in do not reach it.
 */
#pragma once

// A free text box with a title, which may span several rows.

#include "ganttbasebars.h"

class TGanttTextBar : public TGanttBaseBar {
public:
    TGanttTextBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);

    bool AllowMultiRow() const override { return true; }
    bool AllowConnections() const override { return false; }
    void Assign(const TGanttBaseBar& ASource) override;
    bool SameValues(const TGanttBaseBar& AOther) const override;

    int GetWidth() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& Value) { FTitle = Value; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value) { FText = Value; }
    bool ShowTitle() const { return FShowTitle; }
    void SetShowTitle(bool Value) { FShowTitle = Value; }
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value) { FTransparent = Value; }
    // The setters copy the font's values.
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& Value) { FFont.Assign(Value); }
    const TFont& TitleFont() const { return FTitleFont; }
    void SetTitleFont(const TFont& Value) { FTitleFont.Assign(Value); }

private:
    // The title is shown unless it is switched off.
    bool FShowTitle = true;
    QString FTitle;
    TFont FTitleFont;
    QString FText;
    TFont FFont;
    bool FTransparent = false;
};
