#pragma once

// A picture, which may span several rows. The picture keeps the bytes it was loaded from, so
// that a save writes them back unchanged.

#include "ganttbasebars.h"

class TGanttImageBar : public TGanttBaseBar {
public:
    TGanttImageBar(TDateTime AStartDate, TDateTime AEndDate, TGanttRow* ARow);

    bool AllowMultiRow() const override { return true; }
    bool AllowConnections() const override { return true; }
    void Assign(const TGanttBaseBar& ASource) override;
    bool SameValues(const TGanttBaseBar& AOther) const override;

    int GetWidth() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    bool Proportional() const { return FProportional; }
    void SetProportional(bool Value) { FProportional = Value; }
    TPicture& Picture() { return FPicture; }
    const TPicture& Picture() const { return FPicture; }
    void SetPicture(const TPicture& Value) { FPicture.Assign(Value); }
    // Free data that project files store with the bar.
    const QString& StringData1() const { return FStringData1; }
    void SetStringData1(const QString& Value) { FStringData1 = Value; }

private:
    TPicture FPicture;
    bool FProportional = true;
    QString FStringData1;
};
