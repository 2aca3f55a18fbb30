#pragma once

// Texts that name rows by their number (the before-work cells: «2,5», «7FS+3», «2,3SS») follow
// the rows when the tree changes shape. A moved row is a copy of the old one, so the rows are
// followed through the operation: each copy takes the number of its source, and a row that is
// freed is taken out of the texts.

#include <QString>
#include <functional>
#include <unordered_map>

class TCustomGanttChart;
class TGanttRow;

// The text with every row number n written as ANumber(n), ascending; a number that maps to 0
// goes, and a lag form or notation left without rows becomes empty. A text in none of these
// forms, or whose numbers all stay, comes back unchanged.
QString RenumberRowReferences(const QString& AText, const std::function<int(int)>& ANumber);

// The rows of one chart as they were numbered when the tracker was made.
class TRowNumberTracker {
public:
    explicit TRowNumberTracker(const TCustomGanttChart* AChart);

    // ANew was copied from ASource, subtree included: each copy keeps its source's number.
    void Copied(const TGanttRow* ASource, const TGanttRow* ANew);
    // ARow and its subtree are about to be freed.
    void Freeing(const TGanttRow* ARow);
    // Once the row lists are rebuilt: every before-work cell of AChart names the rows by their
    // present numbers.
    void Apply(TCustomGanttChart* AChart) const;

private:
    std::unordered_map<const TGanttRow*, int> FOldNumber;
    int FOldCount = 0;
};

// Whether the chart has a column whose cells name rows by number.
bool HasRowNumberColumn(const TCustomGanttChart* AChart);
