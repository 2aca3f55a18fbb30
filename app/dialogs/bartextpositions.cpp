/*
 * Builds the five-row editor for the texts drawn around a bar and moves its values to and from a
 * TGanttTextSettings. Each row holds a label, a line edit and, when AWithFlags is set, a task-name
 * box and a duration box. Row i is tied to the settings through kPositions[i], which holds
 * pointers to members for that position's text and its two flags. ShowData loads rows with the
 * boxes' signals blocked, and AssignTo writes them back. In AssignTo a ticked box replaces the
 * field's text with the TaskNameText or DurationText callback.
 */
#include "bartextpositions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "ganttbasebars.h"
#include "ganttresources.h"

namespace {

// Guarantees the widget arrays and the member-pointer table are the same size, so kPositions[i] is
// valid for every row index.
static_assert(TBarTextPositions::Count == BarTextPositionCount);
const TBarTextPosition* const kPositions = BarTextPositions;

// Each name becomes a suffix of an object name, so row 0 gives "Edit_TextLeft",
// "CheckBox_TaskNameLeft" and "CheckBox_DurationLeft". This table, the labels and kPositions are
// all indexed by i, so they must list the positions in the same order.
const char* const kNames[TBarTextPositions::Count] = {"Left", "Top", "Right", "Bottom", "Center"};

} // namespace

TBarTextPositions::TBarTextPositions(QWidget* AParent, bool AWithFlags) : QWidget(AParent), FWithFlags(AWithFlags)
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    const TResId labels[Count] = {TResId::rsDlgLeft, TResId::rsDlgUp, TResId::rsDlgRight, TResId::rsDlgDown,
                                  TResId::rsDlgCenterColon};
    for (int i = 0; i < Count; ++i) {
        const QString name = QString::fromLatin1(kNames[i]);
        grid->addWidget(new QLabel(ResStr(labels[i]), this), i, 0);
        Edits[i] = new QLineEdit(this);
        Edits[i]->setObjectName(QStringLiteral("Edit_Text") + name);
        grid->addWidget(Edits[i], i, 1);
        // Without flags both box arrays keep their nullptr entries, so ShowData and AssignTo test
        // FWithFlags before they touch a box.
        if (!AWithFlags)
            continue;
        TaskNameBoxes[i] = new QCheckBox(ResStr(TResId::rsDlgTaskName), this);
        TaskNameBoxes[i]->setObjectName(QStringLiteral("CheckBox_TaskName") + name);
        DurationBoxes[i] = new QCheckBox(ResStr(TResId::rsHintDuration), this);
        DurationBoxes[i]->setObjectName(QStringLiteral("CheckBox_Duration") + name);
        grid->addWidget(TaskNameBoxes[i], i, 2);
        grid->addWidget(DurationBoxes[i], i, 3);
        // Ticking one box fills the field from the bar and unticks the other; unticking
        // changes nothing.
        connect(TaskNameBoxes[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            Edits[i]->setText(TaskNameText ? TaskNameText() : QString());
            DurationBoxes[i]->setChecked(false);
        });
        connect(DurationBoxes[i], &QCheckBox::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            Edits[i]->setText(DurationText ? DurationText() : QString());
            TaskNameBoxes[i]->setChecked(false);
        });
    }
    // Only the edit column takes spare width, so the labels and boxes keep their natural size.
    grid->setColumnStretch(1, 1);
}

void TBarTextPositions::ShowData(const TGanttTextSettings& ASettings)
{
    for (int i = 0; i < Count; ++i) {
        if (FWithFlags) {
            // Blocking stops the toggled handlers from running while stored flags are loaded.
            // Without it, loading a true Duration after a true TaskName would untick TaskName and
            // overwrite the field. With it, both boxes show exactly as stored, even when both
            // flags are true.
            QSignalBlocker b1(TaskNameBoxes[i]), b2(DurationBoxes[i]);
            TaskNameBoxes[i]->setChecked(ASettings.*kPositions[i].TaskName);
            DurationBoxes[i]->setChecked(ASettings.*kPositions[i].Duration);
        }
        Edits[i]->setText(ASettings.*kPositions[i].Text);
    }
}

void TBarTextPositions::AssignTo(TGanttTextSettings& ASettings) const
{
    for (int i = 0; i < Count; ++i) {
        const TBarTextPosition& f = kPositions[i];
        // The order of the branches gives the task name priority. A row left with both boxes
        // ticked by ShowData is written as the task name, with flags true and false. The callbacks
        // are called at write time, so the stored text is the bar's text at that moment, not what
        // the field shows.
        if (!FWithFlags) {
            ASettings.*f.Text = Edits[i]->text();
        } else if (TaskNameBoxes[i]->isChecked()) {
            ASettings.*f.Text = TaskNameText ? TaskNameText() : QString();
            ASettings.*f.TaskName = true;
            ASettings.*f.Duration = false;
        } else if (DurationBoxes[i]->isChecked()) {
            ASettings.*f.Text = DurationText ? DurationText() : QString();
            ASettings.*f.TaskName = false;
            ASettings.*f.Duration = true;
        } else {
            ASettings.*f.Text = Edits[i]->text();
            ASettings.*f.TaskName = false;
            ASettings.*f.Duration = false;
        }
    }
}
