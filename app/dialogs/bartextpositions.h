#pragma once

// The five texts drawn around a bar (left, top, right, bottom, centre) as a dialog edits them:
// a field per position, and where the dialog offers them the boxes "Task Name" and "Dauer",
// which make the position follow the row's task name or duration.

#include <QWidget>
#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class TGanttTextSettings;

class TBarTextPositions : public QWidget {
    Q_OBJECT
public:
    static constexpr int Count = 5;
    TBarTextPositions(QWidget* AParent, bool AWithFlags);

    // The bar's current task-name and duration texts, read when a box is ticked and on write.
    std::function<QString()> TaskNameText;
    std::function<QString()> DurationText;

    void ShowData(const TGanttTextSettings& ASettings);
    // With boxes: each position as the task name (flags True, False) when "Task Name" is
    // ticked, else as the duration text (False, True) when "Dauer" is ticked, else as the
    // field's text (False, False). Without boxes only the texts are written.
    void AssignTo(TGanttTextSettings& ASettings) const;

    std::array<QLineEdit*, Count> Edits{};
    std::array<QCheckBox*, Count> TaskNameBoxes{};
    std::array<QCheckBox*, Count> DurationBoxes{};

private:
    bool FWithFlags;
};
