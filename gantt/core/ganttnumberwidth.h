#pragma once

#include <QString>
#include <array>

#include "fonts.h"

class TCanvas;

// The widest of many row numbers ("17", "3.12.4") in the canvas's current font, shaping few
// of them. In a font whose pairs of digits and dots advance by the sums of their own advances
// (no kerning, no joined forms among them), such a number is as wide as the rounded sum of its
// characters' advances, so a number whose sum is no larger than that of one measured before is
// no wider. Other texts, and every text in another kind of font, are measured one by one.
class TWidestNumber {
public:
    // Starts over: nothing taken in yet. The advances stay known while the font and the
    // device's resolution stay.
    void Clear();
    // Takes a text in, written in the canvas's current font (the one of the texts before it,
    // else Clear first).
    void Add(TCanvas& ACanvas, const QString& AText);
    // The width of the widest text taken in since Clear.
    int Widest() const { return FWidest; }

private:
    // The advances of the digits and the dot in the canvas's font, and whether their pairs
    // add up; true when they may be used.
    bool TakeAdvances(TCanvas& ACanvas);
    // The sum of the advances of a text of digits and dots; -1 for any other text.
    double Sum(const QString& AText) const;

    std::array<double, 11> FAdvance{};
    bool FAdditive = false;
    bool FKnown = false;
    TFont FFont;
    int FDpi = 0;
    // Texts measured one by one since Clear; small lists never take the advances.
    int FMeasured = 0;
    // The largest sum among the texts measured since Clear; -1 before the first.
    double FWidestSum = -1;
    int FWidest = 0;
};
